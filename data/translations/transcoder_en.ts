<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
        <source>Failed to save the file &quot;%1&quot;.</source>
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
    <name>CxDVDChapterItemContainer</name>
    <message>
        <source>Chapters</source>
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
        <source>Failed to save the file &quot;%1&quot;.</source>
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
</context>
<context>
    <name>CxMediaOutputItemContainer</name>
    <message>
        <source>Outputs</source>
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
</context>
<context>
    <name>MainWindowBase</name>
    <message>
        <source>Are you sure to quit?</source>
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
</TS>
