#pragma once

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <initializer_list>

class OmVideoOperationViewer;

// Small helpers the editing panels and their pages share.
namespace CxPageTools {

// Sets a flag for the life of a scope, so that a page's own slots ignore
// the signals it raises while it writes into its controls.
class Guard
{
public:
    explicit Guard(bool& flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~Guard() { m_flag = m_old; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

inline void selectData(QComboBox* combo, int data)
{
    const int row = combo->findData(data);
    if (row >= 0)
        combo->setCurrentIndex(row);
}

// The viewers take rectangles with inclusive right and bottom edges.
inline QRect inclusiveRect(int left, int top, int width, int height)
{
    return QRect(QPoint(left, top), QPoint(left + width - 1, top + height - 1));
}

// A percentage (0 to 200) as the record's volume, 256 = 100 %, rounded up.
inline int volumeFromPercent(int percent)
{
    return (percent * 256 + 99) / 100;
}

// The record's volume as a percentage, truncated.
inline int percentFromVolume(int volume)
{
    return (volume * 100) >> 8;
}

// A new or reset watermark's text look.
inline QFont defaultMarkFont()
{
    return QFont(QStringLiteral("Arial"), 48, QFont::Bold);
}

inline QColor defaultMarkColor()
{
    return QColor(255, 255, 255, 255);
}

// The watermark controls' enable states; both panels' forms name them alike.
template <typename Form>
void updateWatermarkControls(const Form& f)
{
    const bool enabled = f.chkWatermarkEnable->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> { f.radioWatermarkText, f.radioWatermarkPic, f.spinWatermarkLeft,
                                                        f.spinWatermarkTop, f.spinWatermarkWidth, f.spinWatermarkHeight,
                                                        f.spinWatermarkTransparent })
        w->setEnabled(enabled);
    const bool text = enabled && f.radioWatermarkText->isChecked();
    f.edtWatermarkText->setEnabled(text);
    f.btnWatermarkTextFont->setEnabled(text);
    f.btnWatermarkTextColor->setEnabled(text);
    const bool picture = enabled && f.radioWatermarkPic->isChecked();
    f.edtWatermarkPic->setEnabled(picture);
    f.btnWatermarkPicSel->setEnabled(picture);
}

// A picture's size in frame pixels, so that it keeps its shape once the
// frame is shown at its display aspect: one side shrinks. Without an aspect
// or a frame the size stays.
inline void fitToDisplayAspect(int& width, int& height, int aspectWidth, int aspectHeight, int frameWidth,
                               int frameHeight)
{
    if (aspectWidth == 0 || aspectHeight == 0 || frameWidth <= 0 || frameHeight <= 0)
        return;
    const double stretch = double(frameHeight) * aspectWidth / (double(frameWidth) * aspectHeight);
    if (stretch > 1.0)
        width = int(width / stretch);
    else
        height = int(height * stretch);
}

// The crop rectangle's aspect rule for a crop aspect mode: the source frame,
// the crop area's own shape, 16:9 or 4:3; other modes leave the viewer alone.
void applyKeepAspect(OmVideoOperationViewer* viewer, bool keep, int mode, QSize source, QSize crop, bool init);

} // namespace CxPageTools
