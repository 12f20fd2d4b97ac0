/*
 * Shows the stream details of one video entry in two groups of labels and exports a longer list of
 * its settings as a text file. The constructor builds the labels with placeholder values; init
 * then reads the entry's input once, filling m_texts for the export and copying the stream details
 * to the labels. Later changes to the entry are not followed. saveProperty asks for a path and
 * leaves the writing to writeProperty, which pairs each text with the key at the same position, so
 * the keys and the line constants must keep one order.
 */
#include "cxvideoitempropertydlg.h"

#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "mediaglue_records.h"
#include "mgtext.h"
#include "mgwatermarkpaths.h"
#include "ommessagebox.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"

#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The keys of the export lines; they are not translated.
const char* const lineKeys[CxVideoItemPropertyDlg::LineCount] = {
    "Video Encoder",
    "Resolution",
    "Frame Rate",
    "Video Bitrate",
    "Audio Encoder",
    "Sample Rate",
    "Channels",
    "Audio Bitrate",
    "In File",
    "Trim Length",
    "Trim Time Start",
    "Trim Time Offset",
    "Effect Brightness",
    "Effect Contrast",
    "Effect Hue",
    "Effect Saturation",
    "Effect Volume",
    "Effect Deinterlace",
    "Crop H",
    "Crop W",
    "Crop X",
    "Crop Y",
    "Mark Transparency",
    "Mark W",
    "Mark X",
    "Mark Y",
    "Mark File",
    "Zoom",
};

// Six significant digits without trailing zeros: 2.50 becomes "2.5", 12.3456789 becomes "12.3457",
// and 1234567 turns into "1.23457e+06".
QString general(double value)
{
    return QString::number(value, 'g', 6);
}

// The starting text of the value labels; it stays visible wherever init has nothing to put in.
const QString notAvailable = QStringLiteral("N/A");

} // namespace

CxVideoItemPropertyDlg::CxVideoItemPropertyDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(contentFrame());
    frame->setObjectName(QStringLiteral("frmProperty"));
    contentLayout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);

    // The names become object names, by which style sheets can address the groups. The layout is
    // created on the group box, so addRow can get the parent for its labels from the grid.
    auto makeGroup = [frame, frameLayout](const char* name) {
        auto* group = new QGroupBox(frame);
        group->setObjectName(QLatin1String(name));
        frameLayout->addWidget(group);
        auto* grid = new QGridLayout(group);
        grid->setSpacing(20);
        grid->setContentsMargins(20, 20, 20, 20);
        return std::make_pair(group, grid);
    };
    auto [videoBox, videoGrid] = makeGroup("groupBox");
    m_pVideoBox = videoBox;
    // The order of the addRow calls matters: tags are stored in call order, video in 0 to 4 and
    // audio in 5 to 8, and retranslateUi assigns its texts by those positions.
    m_pLblVideoCodec = addRow(videoGrid, 0, "lblVideoCodecTag", "lblVideoCodec");
    m_pLblResolution = addRow(videoGrid, 1, "lblResolutionTag", "lblResolution");
    m_pLblAspectRatio = addRow(videoGrid, 2, "lblAspectRatioTag", "lblAspectRatio");
    m_pLblFrameRate = addRow(videoGrid, 3, "lblFrameRateTag", "lblFrameRate");
    m_pLblVideoBitrate = addRow(videoGrid, 4, "lblVideoBitrateTag", "lblVideoBitrate");
    auto [audioBox, audioGrid] = makeGroup("groupBox_2");
    m_pAudioBox = audioBox;
    m_pLblAudioCodec = addRow(audioGrid, 0, "lblAudioCodecTag", "lblAudioCodec");
    m_pLblSampleRate = addRow(audioGrid, 1, "lblSampleRateTag", "lblSampleRate");
    m_pLblChannels = addRow(audioGrid, 2, "lblChannelsTag", "lblChannels");
    m_pLblAudioBitrate = addRow(audioGrid, 3, "lblAudioBitrateTag", "lblAudioBitrate");

    buttonFrame()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(buttonFrame());
    row->addStretch(1);
    m_pBtnExport = new QPushButton(buttonFrame());
    m_pBtnExport->setObjectName(QStringLiteral("btnExport"));
    row->addWidget(m_pBtnExport);
    m_pBtnOK = new QPushButton(buttonFrame());
    m_pBtnOK->setObjectName(QStringLiteral("btnOK"));
    row->addWidget(m_pBtnOK);
    connect(m_pBtnOK, &QPushButton::clicked, this, &CxVideoItemPropertyDlg::accept);
    connect(m_pBtnExport, &QPushButton::clicked, this, &CxVideoItemPropertyDlg::saveProperty);

    // One label per grid column is enough, since a column is as wide as its widest minimum. At a
    // zoom of 1.25 the width is 187.5, cut to 187.
    const int width = int(150 * OmResourceMgr::instance()->getZoomDPI());
    for (QLabel* label : { m_pTags[0], m_pLblVideoCodec, m_pTags[5], m_pLblAudioCodec })
        label->setMinimumWidth(width);

    // Uses the group boxes, the buttons and the nine tags, so it has to follow their creation.
    retranslateUi();
    postCreateDerivedDialog(true, false, nullptr);
}

CxVideoItemPropertyDlg::~CxVideoItemPropertyDlg() = default;

// Returns the value label for the caller to keep; the tag goes into m_pTags, where retranslateUi
// finds it.
QLabel* CxVideoItemPropertyDlg::addRow(QGridLayout* grid, int row, const char* tagName, const char* valueName)
{
    auto* tag = new QLabel(grid->parentWidget());
    tag->setObjectName(QLatin1String(tagName));
    auto* value = new QLabel(notAvailable, grid->parentWidget());
    value->setObjectName(QLatin1String(valueName));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(tag, row, 0);
    grid->addWidget(value, row, 1);
    // Takes the first free slot, by reference so that the array itself is filled. This needs the
    // slots to start out null.
    for (QLabel*& slot : m_pTags) {
        if (!slot) {
            slot = tag;
            break;
        }
    }
    return value;
}

// Sets the fixed texts only. The values from init stay as they are, so a language change loses
// nothing.
void CxVideoItemPropertyDlg::retranslateUi()
{
    setWindowTitle(tr("Properties"));
    m_pVideoBox->setTitle(tr("Video Information"));
    m_pAudioBox->setTitle(tr("Audio Information"));
    // In the order of the addRow calls; "Encoder:" stands twice, once for each group.
    const QString tags[9] = { tr("Encoder:"), tr("Resolution:"), tr("Aspect Ratio:"), tr("Frame Rate:"),
                              tr("Video Bitrate:"), tr("Encoder:"), tr("Sample Rate:"), tr("Channels:"),
                              tr("Audio Bitrate:") };
    for (int i = 0; i < 9; ++i)
        m_pTags[i]->setText(tags[i]);
    m_pBtnExport->setText(tr("Export"));
    m_pBtnOK->setText(tr("OK"));
}

void CxVideoItemPropertyDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// A whole rate is shown without decimals, others with three: 25/1 gives "25 fps" and 30000/1001
// gives "29.970 fps". The result is empty when there is no usable denominator.
QString CxVideoItemPropertyDlg::frameRateText(int numerator, int denominator)
{
    // A probe that gave no rate has nothing to divide by.
    if (denominator <= 0)
        return QString();
    const double rate = double(numerator) / denominator;
    const int whole = numerator / denominator;
    // Compares thousandths, cut off rather than rounded: 300001/10000 is 30.0001, gives 30000 on
    // both sides and is shown as "30 fps". The 64-bit product cannot overflow for a large whole
    // part.
    if (qint64(rate * 1000) == qint64(whole) * 1000)
        return QStringLiteral("%1 fps").arg(whole);
    return QStringLiteral("%1 fps").arg(rate, 0, 'f', 3);
}

// The input's audioStream has two meanings here: with title tracks it is a position among the
// tracks, otherwise a stream index to look for. On false, stream is left untouched.
bool CxVideoItemPropertyDlg::chosenAudioStream(const CIInput& input, AVAudioStreamInfo& stream)
{
    if (input.hasTitleTracks && input.titleTrackCount > 0) {
        // -1 stands for no choice and takes the first track.
        const int track = input.audioStream == -1 ? 0 : input.audioStream;
        // A position past the tracks names no stream.
        const int count = qMin(input.titleTrackCount, int(sizeof(input.titleTracks) / sizeof(input.titleTracks[0])));
        if (track < 0 || track >= count || input.titleTracks[track].mediaInfo.audio_count <= 0)
            return false;
        // A track is represented by its first audio stream.
        stream = input.titleTracks[track].mediaInfo.audios[0];
        return true;
    }
    // Limited to the array's size, so a larger reported count cannot lead the loop past its end.
    const int count = qMin(input.mediaInfo.audio_count, int(sizeof(input.mediaInfo.audios) / sizeof(input.mediaInfo.audios[0])));
    if (count <= 0)
        return false;
    // The first stream is the fallback. With stream indexes 1 and 2, an audioStream of 2 picks the
    // second, while one of 7 matches nothing and keeps the first.
    stream = input.mediaInfo.audios[0];
    for (int i = 0; i < count; ++i) {
        if (input.mediaInfo.audios[i].stream_index == input.audioStream) {
            stream = input.mediaInfo.audios[i];
            break;
        }
    }
    return true;
}

// Returns false before changing a text or label when the index leads to no input. An input without
// video or audio still succeeds.
bool CxVideoItemPropertyDlg::init(const QModelIndex& index)
{
    const auto* model = qobject_cast<const CxVideoModel*>(index.model());
    CxVideoModelItem* item = index.isValid() && model ? model->itemByModelIndex(index) : nullptr;
    const CIInput* input = item ? item->input() : nullptr;
    if (!input)
        return false;

    QString* t = m_texts;
    QString path = mgPathText(input->path);
    // Only the scheme goes: a folder or file may be named with it too.
    if (path.startsWith(QLatin1String("ufile:")))
        path.remove(0, 6);
    t[InFile] = path;
    // From here on the texts are for the export alone; these settings have no label in the dialog.
    t[TrimLength] = general(input->trimLength);
    t[TrimTimeStart] = general(input->trimStart);
    t[TrimTimeOffset] = general(input->trimOffset);
    t[EffectBrightness] = general(input->effect.brightness);
    t[EffectContrast] = general(input->effect.contrast);
    t[EffectHue] = general(input->effect.hue);
    t[EffectSaturation] = general(input->effect.saturation);
    t[EffectVolume] = QString::number(input->effect.volume);
    t[EffectDeinterlace] = QString::number(input->effect.deinterlace);
    t[CropH] = QString::number(input->crop.height);
    t[CropW] = QString::number(input->crop.width);
    t[CropX] = QString::number(input->crop.left);
    t[CropY] = QString::number(input->crop.top);
    t[MarkTransparency] = QString::number(input->watermark.transparency);
    t[MarkW] = QString::number(input->watermark.width);
    t[MarkX] = QString::number(input->watermark.left);
    t[MarkY] = QString::number(input->watermark.top);
    t[MarkFile] = QString::fromUtf8(MgWatermarkPaths::path(input->watermark.imagePath));
    t[Zoom] = QString::number(input->zoomMode);

    const AVFileMediaInfo& info = input->mediaInfo;
    // Without a video stream these texts and labels keep what they held. Bit rates are divided by
    // 1000, so 4000000 is shown as "4000 kbps".
    if (info.videoStreamCount > 0) {
        t[VideoEncoder] = QString::fromUtf8(mgText(info.videoCodecName));
        t[Resolution] = QStringLiteral("%1*%2").arg(info.width).arg(info.height);
        t[FrameRate] = frameRateText(info.frameRateNumerator, info.frameRateDenominator);
        t[VideoBitrate] = QStringLiteral("%1 kbps").arg(info.videoBitrate / 1000);
        m_pLblVideoCodec->setText(t[VideoEncoder]);
        m_pLblResolution->setText(t[Resolution]);
        // An unknown rate leaves the label's placeholder standing, while the exported line stays
        // empty.
        if (!t[FrameRate].isEmpty())
            m_pLblFrameRate->setText(t[FrameRate]);
        m_pLblVideoBitrate->setText(t[VideoBitrate]);
        // Both sides must be known, or a ratio such as 16:0 would appear. The ratio is shown in
        // the dialog but has no line in the export.
        if (info.displayRatioWidth != 0 && info.displayRatioHeight != 0)
            m_pLblAspectRatio->setText(QStringLiteral("%1:%2").arg(info.displayRatioWidth).arg(info.displayRatioHeight));
    }
    AVAudioStreamInfo stream;
    if (chosenAudioStream(*input, stream)) {
        t[AudioEncoder] = QString::fromUtf8(mgText(stream.codec));
        t[SampleRate] = QStringLiteral("%1 Hz").arg(stream.sample_rate);
        t[Channels] = QString::fromUtf8(mgText(stream.channels_desc));
        t[AudioBitrate] = QStringLiteral("%1 kbps").arg(stream.bit_rate / 1000);
        m_pLblAudioCodec->setText(t[AudioEncoder]);
        m_pLblSampleRate->setText(t[SampleRate]);
        m_pLblChannels->setText(t[Channels]);
        m_pLblAudioBitrate->setText(t[AudioBitrate]);
    }
    return true;
}

bool CxVideoItemPropertyDlg::writeProperty(const QString& path) const
{
    // Written aside and swapped in: a failed write leaves what was there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    // One line per key, with a tab between key and value; a value that was not filled still gets
    // its line.
    for (int i = 0; i < LineCount; ++i)
        out << lineKeys[i] << '\t' << m_texts[i] << '\n';
    // The stream buffers its output, so it must be flushed before its status can tell of a failed
    // write.
    out.flush();
    // commit puts the new file in place and runs only after clean writing; without it the file
    // object discards what it wrote.
    return out.status() == QTextStream::Ok && file.commit();
}

void CxVideoItemPropertyDlg::saveProperty()
{
    QFileDialog dialog(this, tr("Save"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QStringLiteral("property.txt"));
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return;
    // value(0) gives an empty string instead of failing when the dialog returns no file.
    const QString path = dialog.selectedFiles().value(0);
    // Success and an empty path both end silently; only a failed write gets a message.
    if (path.isEmpty() || writeProperty(path))
        return;
    OmMessageBox::warning(this, tr("Save"), tr("Failed to save the file \"%1\".").arg(path));
}
