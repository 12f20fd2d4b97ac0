/*
 * Holds the output settings of one profile and draws it as a row of two lines. The values come in
 * through copy or adjustByOutput, and unacceptableValue tells whether their frame rate and size
 * stay within the limits. For painting, rowLayout works out the rectangles and paintItem fills
 * them with the name, the description and the encoder badges. A badge needs both the model's
 * switch for it and a codec that passes the matching support test.
 */
#include "cxprofileitem.h"

#include "cxprofilemodel.h"
#include "mediaglue_records.h"
#include "mgtext.h"
#include "omresourcemgr.h"

#include <QPainter>
#include <QStyleOptionViewItem>

CxProfileItem::CxProfileItem(QObject* parent)
    : CxProfileModelItem(parent)
{
}

CxProfileItem::CxProfileItem(const CxProfileItem* source, QObject* parent)
    : CxProfileModelItem(parent)
{
    copy(source);
}

CxProfileItem::~CxProfileItem() = default;

// A QObject cannot be assigned as a whole, so the values are copied one by one. A new value field
// has to be added here too, or copies silently keep their old value for it.
bool CxProfileItem::copy(const CxProfileItem* source)
{
    if (!source)
        return false;
    if (source == this)
        return true;
    copyEntryData(*source);
    iconFile = source->iconFile;
    iconLargeFile = source->iconLargeFile;
    formatExt = source->formatExt;
    formatName = source->formatName;
    audioFormat = source->audioFormat;
    a3DOutput = source->a3DOutput;
    a3DDepth = source->a3DDepth;
    a3DSwitchLR = source->a3DSwitchLR;
    videoCodecName = source->videoCodecName;
    width = source->width;
    height = source->height;
    keepOriFrameRate = source->keepOriFrameRate;
    frameRate = source->frameRate;
    videoBitRate = source->videoBitRate;
    displayRatioWidth = source->displayRatioWidth;
    displayRatioHeight = source->displayRatioHeight;
    audioCodecName = source->audioCodecName;
    sampleRate = source->sampleRate;
    audioBitRate = source->audioBitRate;
    channel = source->channel;
    extraParam = source->extraParam;
    videoCodecs = source->videoCodecs;
    resolutions = source->resolutions;
    frameRates = source->frameRates;
    videoBitRates = source->videoBitRates;
    audioCodecs = source->audioCodecs;
    sampleRates = source->sampleRates;
    audioBitRates = source->audioBitRates;
    channels = source->channels;
    return true;
}

// The 3D values come from the input record, the others from the output record. Format, extra
// parameters and choice lists are not touched. Both pointers are checked before the first
// assignment, so a failed call changes nothing.
bool CxProfileItem::adjustByOutput(const CIInput* input, const COOutput* output)
{
    if (!input || !output)
        return false;
    videoCodecName = QString::fromLocal8Bit(mgText(output->videoCodec));
    width = output->width;
    height = output->height;
    frameRate = output->frameRate;
    videoBitRate = output->videoBitrate;
    displayRatioWidth = output->displayRatioWidth;
    displayRatioHeight = output->displayRatioHeight;
    audioCodecName = QString::fromLocal8Bit(mgText(output->audioCodec));
    sampleRate = output->sampleRate;
    channel = output->channels;
    audioBitRate = output->audioBitrate;
    a3DOutput = input->video3D.outputType;
    a3DDepth = input->video3D.depth;
    a3DSwitchLR = input->video3D.switchLeftRight != 0;
    return true;
}

bool CxProfileItem::isValidFormatExt(const QString& extension)
{
    // None at all names no other place either; profiles written without one
    // stay readable.
    if (extension.isEmpty())
        return true;
    // The limit of 16 includes the dot. ".mp4" passes, "mp4" fails here for its missing dot, and
    // ".tar.gz" fails in the loop at its second dot.
    if (extension.size() > 16 || extension.at(0) != QLatin1Char('.'))
        return false;
    for (int i = 1; i < extension.size(); ++i) {
        const QChar c = extension.at(i);
        // Compared with ASCII ranges because QChar's own letter and digit tests also accept other
        // scripts.
        const bool asciiAlnum = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!asciiAlnum)
            return false;
    }
    return true;
}

// Spaces around the name do not matter, but case does: " libx264 " matches and "LIBX264" does not.
bool CxProfileItem::isCUDASupportVideoCodec(const QString& codec)
{
    return codec.trimmed() == QLatin1String("libx264");
}

bool CxProfileItem::isATISupportVideoCodec(const QString& codec) const
{
    // These profiles are refused whatever their codec; the others follow the CUDA test. A
    // catalogue built from XML numbers profiles by their position in the file, so reordering that
    // file would move these exceptions to other profiles.
    switch (m_nProfileID) {
    case 37:
    case 213:
    case 265:
    case 269:
    case 270:
    case 287:
        return false;
    default:
        return isCUDASupportVideoCodec(codec);
    }
}

int CxProfileItem::profileID() const
{
    return m_nProfileID;
}

// Reports the first limit broken, the frame rate before the size. Rates are in thousandths, so
// 1200000 reads as 1200 fps against a limit of 1000. A value equal to its limit is accepted.
QString CxProfileItem::unacceptableValue() const
{
    if (frameRate > MaxFrameRate)
        return QStringLiteral("the frame rate %1 fps is above %2").arg(frameRate / 1000.0).arg(MaxFrameRate / 1000);
    if (width > MaxFrameSide || height > MaxFrameSide)
        return QStringLiteral("the frame size %1x%2 is above %3").arg(width).arg(height).arg(MaxFrameSide);
    return QString();
}

void CxProfileItem::setProfileID(int id)
{
    m_nProfileID = id;
}

bool CxProfileItem::is3DProfile() const
{
    return (getFlags() & 1) != 0;
}

CxProfileModelItem::ItemType CxProfileItem::itemType() const
{
    return Type_Item;
}

int CxProfileItem::preferredWidth(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return 0;
}

// The large picture plus a margin, or a fixed height without one: at a zoom of 1.5 a 48-pixel
// picture gives 48 + 12 = 60, and no picture gives 60 too.
int CxProfileItem::preferredHeight(const QStyleOptionViewItem&, const QModelIndex&) const
{
    const double zoom = OmResourceMgr::instance()->getZoomDPI();
    const QPixmap large = iconLarge();
    if (large.isNull())
        return int(zoom * 40);
    return large.height() + int(zoom * 8);
}

// Splits the cell into a name line above and a description line below, with the badges at the
// right end of the name line. For a 300 by 60 cell at 0,0, a 48-pixel picture and badges of 30 by
// 12 and 20 by 12, the name spans 58 to 245 and the description 58 to 299. The CUDA badge starts
// at 247,8 and the ATI badge at 277,8.
CxProfileItem::RowLayout CxProfileItem::rowLayout(const QRect& cell, int largeIconWidth,
                                                  bool cudaShown, const QSize& cudaSize,
                                                  bool atiShown, const QSize& atiSize)
{
    const int middle = (cell.top() + cell.bottom()) / 2;
    // A hidden badge counts as width 0, so a single badge moves to the right edge and the name
    // gains the room.
    const int cudaWidth = cudaShown ? cudaSize.width() : 0;
    const int atiWidth = atiShown ? atiSize.width() : 0;
    const int left = largeIconWidth + 10;
    const int nameRight = (cudaShown || atiShown) ? cell.right() - cudaWidth - atiWidth - 4
                                                  : cell.right();
    const int nameLineCentre = (cell.top() + middle) / 2;

    RowLayout layout;
    layout.nameRect = QRect(QPoint(left, cell.top()), QPoint(nameRight, middle));
    layout.descriptionRect = QRect(QPoint(left, middle), QPoint(cell.right(), cell.bottom()));
    if (cudaShown)
        layout.cudaRect = QRect(QPoint(cell.right() - cudaWidth - atiWidth - 2,
                                       nameLineCentre - cudaSize.height() / 2),
                                cudaSize);
    if (atiShown)
        layout.atiRect = QRect(QPoint(cell.right() - atiWidth - 2,
                                      nameLineCentre - atiSize.height() / 2),
                               atiSize);
    return layout;
}

void CxProfileItem::paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex&) const
{
    if (!painter)
        return;
    painter->save();

    const CxProfileModel* pModel = model();
    // The model is tested first. A badge is thus shown just when there is a model, which is why
    // the icon lines below can use the pointer without another check.
    const bool cudaShown = pModel && pModel->cudaShow() && isCUDASupportVideoCodec(videoCodecName);
    const bool atiShown = pModel && pModel->atiShow() && isATISupportVideoCodec(videoCodecName);
    const QPixmap cuda = cudaShown ? pModel->cudaIcon() : QPixmap();
    const QPixmap ati = atiShown ? pModel->atiIcon() : QPixmap();
    const QPixmap large = iconLarge();

    // iconLarge is also what showIcon hands to the delegate, so the width used here matches the
    // picture already drawn and the text starts beyond it.
    const RowLayout layout = rowLayout(option.rect, large.isNull() ? 0 : large.width(),
                                       cudaShown, cuda.size(), atiShown, ati.size());

    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    // The painter's metrics follow its current font, so the font must be set before the text is
    // measured. Bold text elided with normal metrics could run over the badges.
    const QString nameText = painter->fontMetrics().elidedText(name(), option.textElideMode,
                                                               layout.nameRect.width());
    painter->drawText(layout.nameRect, int(option.displayAlignment), nameText);

    font.setWeight(QFont::Normal);
    painter->setFont(font);
    const QString descriptionText = painter->fontMetrics().elidedText(
        description(), option.textElideMode, layout.descriptionRect.width());
    // No pen is set in this method; both lines take the colour the delegate chose for the row's
    // state.
    painter->drawText(layout.descriptionRect, int(option.displayAlignment), descriptionText);

    if (cudaShown)
        painter->drawPixmap(layout.cudaRect.topLeft(), cuda);
    if (atiShown)
        painter->drawPixmap(layout.atiRect.topLeft(), ati);

    painter->restore();
}

QPixmap CxProfileItem::showIcon() const
{
    return iconLarge();
}
