#pragma once

#include "cxprofile_global.h"
#include "cxprofilemodelitem.h"
#include "mgframerate.h"
#include "video3dtype.h"

#include <QRect>
#include <QSize>
#include <QString>

struct CIInput;
struct COOutput;

// One output profile. The value fields are plain data: the catalogue readers
// fill them, the settings dialog edits a copy, and the conversion list copies
// them into the engine's output record.
class CXPROFILE_EXPORT CxProfileItem : public CxProfileModelItem
{
    Q_OBJECT
public:
    explicit CxProfileItem(QObject* parent = nullptr);
    // A record at the defaults that then copies the source's values; the id,
    // name and model are left for the maker to set.
    explicit CxProfileItem(const CxProfileItem* source, QObject* parent = nullptr);
    ~CxProfileItem() override;

    // Takes every value but the id, native name, model and sequence; false,
    // with nothing changed, for a null source.
    bool copy(const CxProfileItem* source);
    // Takes back what an item's engine records hold; false, with nothing
    // changed, unless both records are given.
    bool adjustByOutput(const CIInput* input, const COOutput* output);

    static bool isCUDASupportVideoCodec(const QString& codec);
    // A file extension an output may end with: none, or a dot and up to 15
    // letters and digits. Anything else could lead a path out of its folder.
    static bool isValidFormatExt(const QString& extension);
    bool isATISupportVideoCodec(const QString& codec) const;

    // What no encoder takes: frame rates above 1,000 fps (the rate is kept
    // in thousandths) and frames wider or taller than 16384.
    static constexpr int MaxFrameRate = MgMaxFrameRatePerMille;
    static constexpr int MaxFrameSide = 16384;
    // Why these values cannot be converted to, or empty when they can.
    QString unacceptableValue() const;

    int profileID() const;
    void setProfileID(int id);
    bool is3DProfile() const;

    ItemType itemType() const override;
    int preferredWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int preferredHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;
    QPixmap showIcon() const override;

    // Where a row's parts go: the cell, the width of the large picture the
    // delegate drew at its left, and the sizes of the badges (empty when not
    // shown). The painter uses exactly this.
    struct RowLayout
    {
        QRect nameRect;
        QRect descriptionRect;
        QRect cudaRect; // null when the badge is not shown
        QRect atiRect;
    };
    static RowLayout rowLayout(const QRect& cell, int largeIconWidth, bool cudaShown,
                               const QSize& cudaSize, bool atiShown, const QSize& atiSize);

    QString iconFile;
    QString iconLargeFile;
    QString formatExt;
    QString formatName;
    int audioFormat = 0; // 0 audio and video, 1 audio only, 2 no audio
    int a3DOutput = 0; // a Video3DType code
    int a3DDepth = 0;
    bool a3DSwitchLR = false;
    QString videoCodecName;
    int width = 0;
    int height = 0;
    int keepOriFrameRate = 0;
    int frameRate = 0;
    int videoBitRate = 0;
    int displayRatioWidth = 0;
    int displayRatioHeight = 0;
    QString audioCodecName;
    int sampleRate = 0;
    int audioBitRate = 0;
    int channel = 0;
    QString extraParam;
    // Choice lists: entries joined by ","; "value$label" except resolutions ("W*H").
    QString videoCodecs;
    QString resolutions;
    QString frameRates;
    QString videoBitRates;
    QString audioCodecs;
    QString sampleRates;
    QString audioBitRates;
    QString channels;

private:
    int m_nProfileID = -1;
};
