#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QModelIndex;
class QPushButton;
struct AVAudioStreamInfo;
struct CIInput;

// Shows the video and audio properties of one list entry and exports them,
// with the entry's trim, effect, crop, watermark and zoom settings, as text.
class CXVIDEOEDITOR_EXPORT CxVideoItemPropertyDlg : public OmDialogBase
{
    Q_OBJECT
public:
    // The lines of the export, in their order.
    enum Line {
        VideoEncoder = 0,
        Resolution,
        FrameRate,
        VideoBitrate,
        AudioEncoder,
        SampleRate,
        Channels,
        AudioBitrate,
        InFile,
        TrimLength,
        TrimTimeStart,
        TrimTimeOffset,
        EffectBrightness,
        EffectContrast,
        EffectHue,
        EffectSaturation,
        EffectVolume,
        EffectDeinterlace,
        CropH,
        CropW,
        CropX,
        CropY,
        MarkTransparency,
        MarkW,
        MarkX,
        MarkY,
        MarkFile,
        Zoom,
        LineCount
    };

    explicit CxVideoItemPropertyDlg(QWidget* parent = nullptr);
    ~CxVideoItemPropertyDlg() override;

    // False for an index without entry or input record; the labels then keep "N/A".
    bool init(const QModelIndex& index);

    // "%1 fps" with a whole rate, or one with three decimals; empty without a rate.
    static QString frameRateText(int numerator, int denominator);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void saveProperty();

private:
    void retranslateUi();
    // The audio stream the entry converts; false when it has none.
    static bool chosenAudioStream(const CIInput& input, AVAudioStreamInfo& stream);
    QLabel* addRow(QGridLayout* grid, int row, const char* tagName, const char* valueName);
    bool writeProperty(const QString& path) const;

    QGroupBox* m_pVideoBox = nullptr;
    QGroupBox* m_pAudioBox = nullptr;
    QLabel* m_pTags[9] = {};
    QLabel* m_pLblVideoCodec = nullptr;
    QLabel* m_pLblResolution = nullptr;
    QLabel* m_pLblAspectRatio = nullptr;
    QLabel* m_pLblFrameRate = nullptr;
    QLabel* m_pLblVideoBitrate = nullptr;
    QLabel* m_pLblAudioCodec = nullptr;
    QLabel* m_pLblSampleRate = nullptr;
    QLabel* m_pLblChannels = nullptr;
    QLabel* m_pLblAudioBitrate = nullptr;
    QPushButton* m_pBtnExport = nullptr;
    QPushButton* m_pBtnOK = nullptr;
    QString m_texts[LineCount];
};
