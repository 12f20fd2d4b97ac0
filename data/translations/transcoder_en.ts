<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ATISupportNotifyDlg</name>
    <message>
        <source>In order to use the AMD APP technology, you have to install AMD Graphics Driver first. More info, please visit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not show this message again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutoShutDownDlg</name>
    <message>
        <source>System will be shut down in 20 second(s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Shut Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Counting:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shut Down Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System will be shut down in %1 second(s).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConvertErrorDlg</name>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to convert the following file(s):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to export the list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Cx3DPage</name>
    <message>
        <source>Enable 3D Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anaglyph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side by Side(Half-Width)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side by Side(Full)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top and Bottom(Half-Height)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top and Bottom(Full)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Depth:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch Left Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anaglyph Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Depth Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red/cyan anaglyph, monochrome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red/cyan anaglyph, half color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red/cyan anaglyph, full color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red/cyan anaglyph, high quality Dubois</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green/magenta anaglyph, monochrome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green/magenta anaglyph, half color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green/magenta anaglyph, full color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amber/blue anaglyph, monochrome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amber/blue anaglyph, half color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amber/blue anaglyph, full color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxAddDVDProcessingDlg</name>
    <message>
        <source>Load DVD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;span style=&quot; font-weight:600;&quot;&gt;Tips&lt;/span&gt;: Please ensure the smoothness of your network and wait patiently. To reduce CPU usage this software will calculate through cloud technology. Loading time varies roughly from 30 seconds to 5 minutes according to the complexity of the calculation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxAddFileProcessingDlg</name>
    <message>
        <source>Processing:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add File(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning. Please wait a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxAddFileResultDlg</name>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to add the following file(s):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxConvertFileOverwriteDlg</name>
    <message>
        <source>Confirm File Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to followings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxCropPage</name>
    <message>
        <source>Crop Area Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Aspect Ratio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position of Crop Area:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left Margin:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Margin:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop Area Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop Area Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspect Ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan &amp; Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxDVDChapterItemContainer</name>
    <message>
        <source>Chapters</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxDVDParserModeDlg</name>
    <message>
        <source>Select DVD Loading Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select DVD loading mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DVD Navigator Mode (Recommended)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DVD Parser Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deep Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If it fails to load or decode the DVD, please try the other mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not show this message again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxFailureListDlg</name>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save the file &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxFileCannotConvertDlg</name>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not perform conversion for the following file(s):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxFileInputFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supported Audio Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supported Video Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxLoadBDThread</name>
    <message>
        <source>Succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail to load Blu-ray.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not read Blu-ray Drive correctly, load Blu-ray Failed.
Please check your Blu-ray Drive and make sure your computer can identify it, then load again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load Blu-ray.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No valid playlist found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading playlist %1    ( Finished: %2 / Total: %3 )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User canceled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load Blu-ray playlist. It may be a new Blu-ray version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No valid file found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading file %1    ( Finished: %2 / Total: %3 )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load the Blu-ray file. It may be a new Blu-ray version.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxLoadDVDThread</name>
    <message>
        <source>Succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail to load DVD.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyzing DVD ...

Analyzing DVD menu entry...   ( Current: %1 / Total: %2 )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load DVD.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authorizing DVD...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading DVD...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading %1    ( Finished: %2 / Total: %3 )

Loading title %4    ( Finished: %5 / Total: %6 )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No valid title found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not read DVD Drive correctly, load DVD Failed.
Please check your DVD Drive and make sure your computer can identify it, then load again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxLoadFilesThread</name>
    <message>
        <source>Unsupported file formats.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File path is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File doesn&apos;t exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No video and audio found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No audio found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video width or height is less than 16.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insufficient memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No cue item added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file name is not valid text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file name would be too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CUE sheet has more than 99 tracks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CUE sheet&apos;s track times go backwards.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxMediaInputItem</name>
    <message>
        <source>Chapter_%1_%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title_%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlist_%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m2ts_%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File doesn&apos;t exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File path is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load file failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File duration is less than 1 second.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No video and audio track found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No audio track found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video width or height is less than 16.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your current audio output is 5.1 channels or higher, conversion can&apos;t be performed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; doesn&apos;t have a video stream or audio stream, so it cann&apos;t be converted with PSP/PS3 mp4 profiles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; doesn&apos;t have a video stream or audio stream, so it can&apos;t be converted with PSP/PS3 mp4 profiles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; doesn&apos;t have a video stream, so it cann&apos;t be converted with GIF profiles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; doesn&apos;t have a video stream, so it can&apos;t be converted with GIF profiles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For &quot;%1&quot;, its current audio stream codec is wmapro_dmo and its channel is 5.1 Channels, you cannot specify 1 Channel with the profile output audio.Please click &quot;Settings&quot; button and make sure the &quot;Channels&quot; option is not 1 Channel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For &quot;%1&quot;, its current audio stream codec is wmapro_dmo and its channel is 5.1 Channels, you cannot specify 1 Channel with the profile output audio. Please click Settings and make sure the Channel is not 1 Channel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; doesn&apos;t have video stream, DV Profile needs video stream exsiting, so it can&apos;t be converted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; doesn&apos;t have a audio stream, so it cann&apos;t be converted with a audio output profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; doesn&apos;t have a audio stream, so it can&apos;t be converted with a audio output profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For &quot;%1&quot;. Make sure your selected audio track input has the same channels when using 5.1 channels or higher audio output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For &quot;%1&quot;. make sure your selected audio track input has the same channels when using 5.1 channels or higher audio output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxMediaItem</name>
    <message>
        <source>Output profile is empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxMediaOutputItem</name>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are items without profile specified. Please specify profile(s) for them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file path &quot;%1&quot; is too long. Please choose a shorter output folder or output name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &quot;%1&quot; exists, Would you like to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output name &quot;%1&quot; is too long for a file name. Please choose a shorter one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file &quot;%1&quot; would not be in the output folder &quot;%2&quot;. Please check the profile&apos;s file extension.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output name &quot;%1&quot; cannot be used: a file name cannot hold &quot;/&quot;. Please change the output name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxMediaOutputItemContainer</name>
    <message>
        <source>Outputs</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxMergedItem</name>
    <message>
        <source>Output profile is empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxProfileGroup</name>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxProfileModel</name>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxProfileSettingDlg</name>
    <message>
        <source>Profile Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save current profile settings as user defined.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete user defined profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Bitrate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loop Animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable 3D Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anaglyph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side by Side(Half-Width)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side by Side(Full)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top and Bottom(Half-Height)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top and Bottom(Full)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Depth:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Encoder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Encoder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anaglyph Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Depth Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch Left Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have changed some settings. Do you want to save?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Encoder&quot; stands for Video Codec, convert media files to the selected format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Resolution&quot; means the video size in Width(pixels)*Height(pixels).  You can choose a similar size for your playback device screen resolution.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Aspect Ratio&quot; means width to height ratio according to the screen aspect of the playback device. The supported input formats like 4:3, 16:9 or 1.33:1, 1.77:1.Note: For the characteristic of certain encoder itself, the setting may not be applied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set how many frames should be displayed per second (FPS). Higher frame rate increases the smoothness when played back, and usually 25--30 frame per second can provide you with a very good viewing experience.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Video Bitrate&quot; refers to either a constant number of bits used to Encode each second of video, or the average number per second (in kbit/s). The Video Bitrate is bigger, the image quality is better.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Zoom Mode&quot; can deal with the blank edge when the aspect ratio of the original and the output is different.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Encoder&quot; stands for Audio Codec, convert media files to the selected format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Sample Rate&quot; refers to the sampling Frequency of an analog to digital conversion (or analog capture). Sample Rate is measured in samples per second, where 1 Sample per second is equivalent to a sampling frequency of 1Hz. The higher Sample Rate, the better aural effect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In this setting, you can select the number of channals including 1(Mono), 2(Stereo) and 5.1.Note: Your selected audio track input has the same channels when using 5.1 channels or higher audio output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Audio Bitrate&quot; refers to either a constant number of bits used to Encode each second of audio, or the average number per second (in kbit/s). The Audio Bitrate is bigger, the sound quality is better.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the output format from the &quot;Profile&quot; list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this option to turn on 3D settings. Uncheck to turn off 3D settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anaglyph images are used to provide a stereoscopic 3D effect, when viewed with glasses where the two lenses are different (usually chromatically opposite) colors, such as red and cyan. Images are made up of two color layers, superimposed, but offset with respect to each other to produce a depth effect. To view Anaglyph 3D video, all you need is a pair of archetypical 3D glasses. No special hardware or software needed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust 3D Depth to achieve the perfect visual effect and comfort level. The more 3D Depth, the stronger space sense but the lower comfort level.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the viewed frame of left and right eyes to adjust the output effect. Checking this option and unchecking, you can get the opposite space sense.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Loop Animation&quot; is a kind of playing mode that the animation will be played repeatly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side-by-Side(Half-Width) 3D video consists of two halves on the left and right, with the entire frame for the left eye scaled down horizontally to fit the left-half of the frame, and the entire frame for the right eye scaled down horizontally to fit the right side of the frame. More specialized hardware are needed to play Side-by-Side 3D videos, including a 3D PC or 3D TV and a pair of assorted glasses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side-by-Side 3D video consists of the entire frame on the left and right, with the left eye horizontally to fit the left side of the frame, and the right eye horizontally to fit the right side of the frame. More specialized hardware are needed to play Side-by-Side 3D videos, including a 3D PC or 3D TV and a pair of assorted glasses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top and Bottom(Half-Height) 3D video consists of two halves on the top and bottom, with the entire frame for the left eye scaled down vertically to fit the top-half of the frame, and the entire frame for the right eye scaled down vertically to fit the bottom side of the frame. More specialized hardware are needed to play Side-by-Side 3D videos, including a 3D PC or 3D TV and a pair of assorted glasses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top and Bottom 3D video consists of the entire frame on the top and bottom, with the left eye vertically to fit the top side of the frame, and the right eye vertically to fit the bottom side of the frame. More specialized hardware are needed to play Side-by-Side 3D videos, including a 3D PC or 3D TV and a pair of assorted glasses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Loop Animation&quot; is the animation cycle refers to continuous play to the last, and then start playing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Learn more about 3D format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Channel Mono</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Channels Stereo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5.1 Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Channels you selected does not support the Audio Encoder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input valid resolution. Both width and height must be multiples of 2, and range from 64*64 to 1920*1280.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input valid output aspect ratio. Valid input like &quot;16:9&quot;, &quot;1.77:1&quot; or &quot;1.77&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate is larger than %1 kbps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate is smaller than %1 kbps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate must be multiples of 16.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate is larger than 160 kbps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate is smaller than 8 kbps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate is larger than 384 kbps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate is smaller than 32 kbps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red/cyan anaglyph, monochrome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red/cyan anaglyph, half color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red/cyan anaglyph, full color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red/cyan anaglyph, high quality Dubois</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green/magenta anaglyph, monochrome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green/magenta anaglyph, half color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green/magenta anaglyph, full color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amber/blue anaglyph, monochrome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amber/blue anaglyph, half color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amber/blue anaglyph, full color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan &amp; Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input the new profile&apos;s name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input the new profile&apos;s name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name you specified already exists, please input another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No more user defined profiles can be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete user defined profile &quot;%1&quot;, are you sure?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxProfileView</name>
    <message>
        <source>Input the profile&apos;s name you want to search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Learn more about 3D format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxTranscoder</name>
    <message>
        <source>The conversion cannot start: the entry has no input.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversion cannot start: the entry has no such output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversion cannot start: the engine refused it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxTrimEditDialog</name>
    <message>
        <source>Clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set start point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set end point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge into one file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New clip from start and end points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Segment(s) / Total Duration %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have changed some settings, do you want to save?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxTrimItem</name>
    <message>
        <source>Clip-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1-Segment %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output profile is empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxTrimPieceListView</name>
    <message>
        <source>Segment %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxTrimPieceWidget</name>
    <message>
        <source>Thumbnail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideoEditDialog</name>
    <message>
        <source>Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have changed some settings, do you want to save?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideoEditDlg</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have changed some settings. Do you want to save the changes before exiting?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideoEditor</name>
    <message>
        <source>Letterbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan &amp; Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show original picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show rendered picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set start point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set end point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hue:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deinterlacing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Length:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Aspect Ratio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select watermark text font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select watermark text color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select watermark picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create the text watermark.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrast Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturation Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hue Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspect Ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Transparency</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideoEditorEx</name>
    <message>
        <source>3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left/Right Eye Size: 1920*1080</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hue:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deinterlacing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrast Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturation Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hue Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select watermark text font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select watermark text color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select watermark picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Area:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left/Right Eye Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to apply the settings to all items?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideoForm</name>
    <message>
        <source>Merge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge selected items as one output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename output file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all input items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Blu-ray playlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Blu-ray filelist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View current item&apos;s properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current item up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current item down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Video File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Video Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select two or more files and click &quot;Merge&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select DVD Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected DVD folder is invalid, please choose another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disc is invalid, please choose another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select DVD IFO File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DVD Info files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected Blu-ray folder is invalid. Please choose another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Blu-ray Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideoItemPropertyDlg</name>
    <message>
        <source>Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Bitrate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save the file &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideoModel</name>
    <message>
        <source>Add File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not supported file formats.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A codec package that some outputs need is not installed, so those files would get sound only, without picture. Do you want to convert them anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clip-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to set profile for the following file(s):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To load another DVD, the loaded one will be removed. Are you sure to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load DVD Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To load another Blu-ray item, the loaded one will be removed. Are you sure to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading Blu-ray...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyzing Blu-ray...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Blu-ray</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideoPlayer</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open snapshot folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save snapshot as thumbnail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview Volume</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideo_ColumnName_String</name>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimated Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxVideo_ColumnToolTip_String</name>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimated Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxWatermarkPage</name>
    <message>
        <source>Select Picture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxWatermarkPicture</name>
    <message>
        <source>All Supported Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BMP Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GIF Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TGA Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture %1 cannot be used as a watermark: it %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GettingStartedFrm</name>
    <message>
        <source>1. Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to import video and audio files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to import video files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Disc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to load disc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to import files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to edit video file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to edit audio file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Select output format from the &quot;Profile&quot; list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Select output format from the &quot;Profile&quot; list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to convert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4. Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Getting Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Load disc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Disc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add file(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clip current item into one or more segments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit 3D settings for current item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit 3D, crop, effect, watermark, audio settings for current item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit audio setting for current item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit effect settings for current item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit trim settings for current item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit crop settings for current item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable/Disable NVIDIA GPU acceleration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable/Disable AMD APP acceleration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Track:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitle:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit advanced profile settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply current profile setting to all other item(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert checked item(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load &amp;BD Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load BD Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load DVD F&amp;older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load &amp;IFO Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add File(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add File(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3&amp;D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cr&amp;op</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;ffect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;emove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mer&amp;ge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;heck All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U&amp;ncheck All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Trim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not writable, Please select another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save the user defined profiles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to quit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load BD &amp;Disc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load DVD Di&amp;sc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load the profile catalogue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 %3ch (0x%4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 %3 (0x%4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (0x%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Subtitle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Disk space may be inadequate,Are you sure to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check file(s) to convert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please add file(s).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindowBase</name>
    <message>
        <source>Are you sure to quit?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OmFileUtils</name>
    <message>
        <source>The folder %1 could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OmMainWindowBase</name>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionDialog</name>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DVD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshot Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshot Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU Affinity:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable NVIDIA GPU Acceleration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable AMD APP Acceleration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates Automatically:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DVD Loading Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DVD Navigator Mode (Recommended)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DVD Parser Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deep Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show mode selection when loading DVD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Learn more...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have changed some settings. Do you want to save the changes before exiting?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not writable, please select another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Snapshot Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not writable, Please select another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for the snapshot folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the snapshot folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscoderDlg</name>
    <message>
        <source>Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current: 0 / Total: 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Progress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elapsed time: 00:00:00 / Remaining time: 00:00:00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted length of the current file: 00:00:00 / 00:00:00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shut down computer when conversion completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open output folder when conversion completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating File: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current: %1 / Total: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elapsed time: %1 / Remaining time: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted length of the current file: %1 / %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion is completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to stop conversion?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The computer could not be shut down.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Transcoder_Main</name>
    <message>
        <source>Loading language...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shellkit initializing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading skin...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing main window...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brellMessageBox</name>
    <message>
        <source>Failed to load Blu-ray, please try the following solutions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Blu-ray Drive can not be read correctly, please make sure the Blu-ray Drive connection and your computer can identify it correctly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Blu-ray disc may be damaged, please check out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Blu-ray movie maybe the new Blu-ray version, please contact our support team for help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>cxMissingFilesdlg</name>
    <message>
        <source>MissingFiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to add the following file(s):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
