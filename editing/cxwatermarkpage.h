#pragma once

#include "cxwatermarkhelper.h"
#include "mediaglue_records.h"

#include <QObject>
#include <QSize>

class CxVideoEditorExForm;
class QRect;
class QWidget;

// The edit panel's Watermark page: its controls, the output viewer's
// rectangle and the panel's working input record, with a watermark helper of
// its own (the text picture lives in the helper's file). Nothing reaches the
// entry here; the panel applies the record and the helper.
class CxWatermarkPage : public QObject
{
    Q_OBJECT
public:
    // owner parents the font, color and picture dialogs.
    CxWatermarkPage(QWidget* owner, CxVideoEditorExForm* form, CIInput* input, const COOutput* output);
    ~CxWatermarkPage() override;

    const CxWatermarkHelper& mark() const { return m_mark; }
    // Takes the entry's mark into the working copy (the record is already copied).
    void load(const CxWatermarkHelper& theirs);
    // The frame the rectangle is placed in, in output pixels.
    void setFrameSize(int width, int height);
    int frameWidth() const { return m_nFrameWidth; }
    int frameHeight() const { return m_nFrameHeight; }
    void fill();
    // The rectangle as fractions of the frame, for the entry and Apply to All.
    void updateFractions();
    bool isChanged(const CIInput& theirs, const CxWatermarkHelper& theirMark) const;

public slots:
    void onChkWatermarkEnableStateChanged(int state);
    void onRadioWatermarkTextToggled(bool checked);
    void onRadioWatermarkPicToggled(bool checked);
    void onEdtWatermarkTextEdited(const QString& text);
    void onBtnWatermarkTextFontClicked();
    void onBtnWatermarkTextColorClicked();
    void onBtnWatermarkPicSelClicked();
    void onSpinWatermarkLeftChanged(int value);
    void onSpinWatermarkTopChanged(int value);
    void onSpinWatermarkWidthChanged(int value);
    void onSpinWatermarkHeightChanged(int value);
    void onSpinWatermarkTransparentChanged(int value);
    void onOutVideoFocusRectChanged(const QRect& rcWater);
    void onWatermarkSettingChanged();
    void onWatermarkSettingReset();

signals:
    // The working record's mark changed (its picture pointer is set).
    void settingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setActivePath();
    void showRect();
    void updateControls();
    bool makeTextMarkPicture();
    // known: the size of the picture when the caller has read it already.
    bool fitPictureMark(QSize known = QSize());
    void setMarkSize(int width, int height);

    QWidget* m_pOwner;
    CxVideoEditorExForm* ui;
    CIInput* m_pInput;
    const COOutput* m_pOutput;
    CxWatermarkHelper m_mark;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    bool m_bGuard = false;
    bool m_bColorPick = false;
    bool m_bTextMarkFailed = false;
};
