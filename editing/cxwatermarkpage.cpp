/*
 * Edits one watermark in a working copy and keeps the record, the form's controls and the
 * rectangle in the output viewer in step. A user's change goes into the record, is shown in the
 * other views under a guard that mutes their handlers, and leaves through one common exit that
 * also picks the picture in use. Text is drawn into a PNG file, so both kinds of mark reach the
 * record as a picture. To show an entry, load its mark and set the frame size before filling the
 * page.
 */
#include "cxwatermarkpage.h"

#include "cxpagetools.h"
#include "cxvideoeditorexform.h"
#include "cxwatermarkpicture.h"
#include "mgpicturefile.h"
#include "ommodalscript.h"
#include "omvideooperationviewer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

using CxPageTools::Guard;
using CxPageTools::inclusiveRect;

namespace {

void setDefaultLook(CxWatermarkHelper& mark)
{
    mark.font = CxPageTools::defaultMarkFont();
    mark.color = CxPageTools::defaultMarkColor();
}

} // namespace

CxWatermarkPage::CxWatermarkPage(QWidget* owner, CxVideoEditorExForm* form, CIInput* input, const COOutput* output)
    : QObject(owner)
    , m_pOwner(owner)
    , ui(form)
    , m_pInput(input)
    , m_pOutput(output)
{
    m_mark.enabled = false;
    m_mark.isText = true;
    setDefaultLook(m_mark);
    // The helper's file is made once here, rewritten by each drawing and removed in the
    // destructor.
    m_mark.createTextMarkFile();
    ui->edtWatermarkText->installEventFilter(this);

    connect(ui->chkWatermarkEnable, &QCheckBox::stateChanged, this, &CxWatermarkPage::onChkWatermarkEnableStateChanged);
    connect(ui->radioWatermarkText, &QRadioButton::toggled, this, &CxWatermarkPage::onRadioWatermarkTextToggled);
    connect(ui->radioWatermarkPic, &QRadioButton::toggled, this, &CxWatermarkPage::onRadioWatermarkPicToggled);
    // textEdited comes only from the user's own edits, not from setText, so this handler needs no
    // guard check.
    connect(ui->edtWatermarkText, &QLineEdit::textEdited, this, &CxWatermarkPage::onEdtWatermarkTextEdited);
    connect(ui->btnWatermarkTextFont, &QToolButton::clicked, this, &CxWatermarkPage::onBtnWatermarkTextFontClicked);
    connect(ui->btnWatermarkTextColor, &QToolButton::clicked, this, &CxWatermarkPage::onBtnWatermarkTextColorClicked);
    connect(ui->btnWatermarkPicSel, &QToolButton::clicked, this, &CxWatermarkPage::onBtnWatermarkPicSelClicked);
    connect(ui->spinWatermarkLeft, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxWatermarkPage::onSpinWatermarkLeftChanged);
    connect(ui->spinWatermarkTop, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxWatermarkPage::onSpinWatermarkTopChanged);
    connect(ui->spinWatermarkWidth, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxWatermarkPage::onSpinWatermarkWidthChanged);
    connect(ui->spinWatermarkHeight, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxWatermarkPage::onSpinWatermarkHeightChanged);
    connect(ui->spinWatermarkTransparent, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxWatermarkPage::onSpinWatermarkTransparentChanged);
    connect(ui->frmOutVideoViewer, &OmVideoOperationViewer::focusRectChanged, this,
            &CxWatermarkPage::onOutVideoFocusRectChanged);
}

CxWatermarkPage::~CxWatermarkPage()
{
    m_mark.removeTextMarkFile();
}

void CxWatermarkPage::load(const CxWatermarkHelper& theirs)
{
    // The pointer that came with the entry's record is dropped; setActivePath sets one for this
    // page's helper.
    m_pInput->watermark.imagePath = 0;
    m_mark.enabled = theirs.enabled;
    m_mark.isText = theirs.isText;
    m_mark.text = theirs.text;
    m_mark.font = theirs.font;
    m_mark.color = theirs.color;
    const bool copied = m_mark.copyTextMarkFile(theirs);
    m_mark.picturePath = theirs.picturePath;
    // Cleared before the redraw, which sets it again if the file cannot be written.
    m_bTextMarkFailed = false;
    // Without a picture of its own the entry's text is drawn again, so the
    // previous entry's text never shows here; the rectangle stays as stored.
    if (!copied && m_mark.isText && !m_mark.text.isEmpty()) {
        // With this flag makeTextMarkPicture returns after drawing, before it would size the mark
        // anew.
        m_bColorPick = true;
        makeTextMarkPicture();
        m_bColorPick = false;
    }
    setActivePath();
    m_mark.takePlaceFrom(theirs);
}

// Chooses the record's picture. The pointer stays null while the mark is off, the text is empty,
// has no file or could not be written, or no picture is chosen. Run it after any drawing, since it
// reads m_bTextMarkFailed.
void CxWatermarkPage::setActivePath()
{
    m_pInput->watermark.imagePath = 0;
    m_mark.activePath.clear();
    if (!m_mark.enabled)
        return;
    if (m_mark.isText) {
        if (!m_mark.text.isEmpty() && !m_mark.textMarkFile.isEmpty() && !m_bTextMarkFailed)
            m_pInput->watermark.imagePath = m_mark.setActivePath(m_mark.textMarkFile);
    } else if (!m_mark.picturePath.isEmpty()) {
        m_pInput->watermark.imagePath = m_mark.setActivePath(m_mark.picturePath);
    }
}

// Only stores the size; the boxes take their new limits at the next fill().
void CxWatermarkPage::setFrameSize(int width, int height)
{
    m_nFrameWidth = width;
    m_nFrameHeight = height;
}

void CxWatermarkPage::updateFractions()
{
    // A broken probe gives no frame: the fractions stay as they were.
    if (m_nFrameWidth <= 0 || m_nFrameHeight <= 0)
        return;
    const AVWaterMark& mark = m_pInput->watermark;
    // In a 1920 x 1080 frame a mark at 480, 270 gives 0.25 and 0.25. Without the cast, integer
    // division would give 0.
    m_mark.x = double(mark.x) / m_nFrameWidth;
    m_mark.y = double(mark.y) / m_nFrameHeight;
    m_mark.width = double(mark.width) / m_nFrameWidth;
    m_mark.height = double(mark.height) / m_nFrameHeight;
}

// Place, size and transparency count even while the mark is off. Text, font, color and picture
// count only while it is on, and then only those of the kind in use.
bool CxWatermarkPage::isChanged(const CIInput& theirs, const CxWatermarkHelper& theirMark) const
{
    const AVWaterMark& a = m_pInput->watermark;
    const AVWaterMark& b = theirs.watermark;
    if (m_mark.enabled != theirMark.enabled || a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height
        || a.transparency != b.transparency)
        return true;
    if (!m_mark.enabled)
        return false;
    if (m_mark.isText != theirMark.isText)
        return true;
    if (!m_mark.isText)
        return m_mark.picturePath != theirMark.picturePath;
    return m_mark.text != theirMark.text || m_mark.font != theirMark.font || m_mark.color != theirMark.color;
}

void CxWatermarkPage::fill()
{
    // Without the guard the setters below would run the handlers, which could write half-filled
    // values to the record and emit settingChanged.
    Guard guard(m_bGuard);
    ui->chkWatermarkEnable->setChecked(m_mark.enabled);
    if (m_mark.isText)
        ui->radioWatermarkText->setChecked(true);
    else
        ui->radioWatermarkPic->setChecked(true);
    ui->edtWatermarkText->setText(m_mark.text);
    ui->edtWatermarkPic->setText(m_mark.picturePath);
    const int w = qMax(0, m_nFrameWidth);
    const int h = qMax(0, m_nFrameHeight);
    // Limits go before values, since a spin box clamps what it is given: under an old limit of
    // 640, a left of 1000 would show as 640.
    ui->spinWatermarkLeft->setRange(0, w);
    ui->spinWatermarkWidth->setRange(0, w);
    ui->spinWatermarkTop->setRange(0, h);
    ui->spinWatermarkHeight->setRange(0, h);
    const AVWaterMark& mark = m_pInput->watermark;
    ui->spinWatermarkLeft->setValue(mark.x);
    ui->spinWatermarkTop->setValue(mark.y);
    ui->spinWatermarkWidth->setValue(mark.width);
    ui->spinWatermarkHeight->setValue(mark.height);
    ui->spinWatermarkTransparent->setValue(mark.transparency);
    showRect();
    ui->frmOutVideoViewer->setShowFocusZone(m_mark.enabled);
    updateControls();
}

void CxWatermarkPage::showRect()
{
    const AVWaterMark& mark = m_pInput->watermark;
    ui->frmOutVideoViewer->onFocusRectChanged(inclusiveRect(mark.x, mark.y, mark.width, mark.height));
}

void CxWatermarkPage::updateControls()
{
    CxPageTools::updateWatermarkControls(*ui);
}

// The common exit of the handlers. The picture is chosen before the signal, so listeners find the
// pointer set. It does nothing under the guard, so callers must let theirs end first.
void CxWatermarkPage::onWatermarkSettingChanged()
{
    if (m_bGuard)
        return;
    setActivePath();
    emit settingChanged();
}

void CxWatermarkPage::onChkWatermarkEnableStateChanged(int state)
{
    if (m_bGuard)
        return;
    m_mark.enabled = state == Qt::Checked;
    ui->frmOutVideoViewer->setShowFocusZone(m_mark.enabled);
    updateControls();
    onWatermarkSettingChanged();
}

// Switching kinds toggles both radio buttons, so this also runs when Text goes off. Both handlers
// arrive at the same isText, and only the button going on sizes the mark.
void CxWatermarkPage::onRadioWatermarkTextToggled(bool checked)
{
    if (m_bGuard)
        return;
    m_mark.isText = checked;
    updateControls();
    if (checked)
        makeTextMarkPicture();
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onRadioWatermarkPicToggled(bool checked)
{
    if (m_bGuard)
        return;
    m_mark.isText = !checked;
    updateControls();
    if (checked)
        fitPictureMark();
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onEdtWatermarkTextEdited(const QString& text)
{
    if (text == m_mark.text)
        return;
    m_mark.text = text;
    makeTextMarkPicture();
    onWatermarkSettingChanged();
}

// Writes the record first, then shows it under the guard, so the box handlers neither refuse the
// size nor emit. Announcing the change is left to the callers.
void CxWatermarkPage::setMarkSize(int width, int height)
{
    AVWaterMark& mark = m_pInput->watermark;
    mark.width = width;
    mark.height = height;
    Guard guard(m_bGuard);
    showRect();
    ui->spinWatermarkWidth->setValue(width);
    ui->spinWatermarkHeight->setValue(height);
}

// Draws the text at its natural size, then sizes the mark to fit the frame. A failed write shows
// in m_bTextMarkFailed, not in the result, which is true on every path.
bool CxWatermarkPage::makeTextMarkPicture()
{
    const QFontMetrics metrics(m_mark.font);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop,
                                              m_mark.text);
    // An empty text leaves the old file in place; setActivePath does not offer it while the text
    // is empty.
    const int w = m_mark.text.isEmpty() ? 0 : bounds.width();
    const int h = m_mark.text.isEmpty() ? 0 : bounds.height();
    if (w > 0 && h > 0 && !m_mark.textMarkFile.isEmpty()) {
        QImage image(w, h, QImage::Format_ARGB32);
        QPainter painter(&image);
        // A new QImage holds undefined pixels. Source mode replaces them with transparent ones;
        // with SourceOver a transparent fill would leave them as they were.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(image.rect(), QColor(0, 0, 0, 0));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setFont(m_mark.font);
        painter.setPen(m_mark.color);
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, m_mark.text);
        painter.end();
        // A picture that could not be written must not be shown stale.
        m_bTextMarkFailed = !image.save(m_mark.textMarkFile, "PNG");
        if (m_bTextMarkFailed)
            qWarning("Cannot write the text watermark %s", qPrintable(m_mark.textMarkFile));
    }
    if (m_bColorPick)
        return true;
    const int frameW = m_nFrameWidth;
    const int frameH = m_nFrameHeight;
    int width = w;
    int height = h;
    CxPageTools::fitToDisplayAspect(width, height, m_pOutput->displayRatioWidth, m_pOutput->displayRatioHeight,
                                    frameW, frameH);
    const AVWaterMark& mark = m_pInput->watermark;
    // The mark keeps its corner and is cut to the room left: at x 1800 in a frame 1920 wide, a
    // width of 300 becomes 120. A corner beyond the frame gives 0.
    width = qMax(0, qMin(width, frameW - mark.x));
    height = qMax(0, qMin(height, frameH - mark.y));
    setMarkSize(width, height);
    return true;
}

bool CxWatermarkPage::fitPictureMark(QSize known)
{
    const AVWaterMark& mark = m_pInput->watermark;
    // Read through the checked reader: a FIFO or a device must not block here.
    const QSize size = known.isValid()                ? known
                       : m_mark.picturePath.isEmpty() ? QSize()
                                                      : MgPictureFile::read(m_mark.picturePath).size();
    int width = 0;
    int height = 0;
    // An unreadable picture also ends as a 0 x 0 mark: a null image has size 0 x 0, which QSize
    // counts as valid.
    if (size.isValid() && !m_mark.picturePath.isEmpty()) {
        // Each side is limited by itself, to a quarter of the frame at most. An 800 x 600 picture
        // at 100, 100 in a 1920 x 1080 frame gives min(800, 1820, 480) = 480 and min(600, 980,
        // 270) = 270.
        width = qMax(0, std::min({ size.width(), m_nFrameWidth - mark.x, m_nFrameWidth / 4 }));
        height = qMax(0, std::min({ size.height(), m_nFrameHeight - mark.y, m_nFrameHeight / 4 }));
    }
    setMarkSize(width, height);
    return true;
}

void CxWatermarkPage::onBtnWatermarkTextFontClicked()
{
    QFontDialog dialog(m_mark.font, m_pOwner);
    dialog.setOption(QFontDialog::DontUseNativeDialog, OmModalScript::isEnabled());
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return;
    // Only family, size, weight and italic come from the dialog; other traits stay as in the
    // current font.
    QFont chosen = m_mark.font;
    const QFont picked = dialog.selectedFont();
    chosen.setFamily(picked.family());
    // pointSize() is -1 for a font sized in pixels; the current size is kept then.
    chosen.setPointSize(picked.pointSize() > 0 ? picked.pointSize() : chosen.pointSize());
    chosen.setWeight(picked.weight());
    chosen.setItalic(picked.italic());
    if (chosen == m_mark.font)
        return;
    m_mark.font = chosen;
    makeTextMarkPicture();
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onBtnWatermarkTextColorClicked()
{
    const QColor start = m_mark.color;
    QColorDialog dialog(start, m_pOwner);
    dialog.setOption(QColorDialog::DontUseNativeDialog, OmModalScript::isEnabled());
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return;
    QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return;
    // Done before the comparison, so a choice that differs only in alpha counts as no change.
    chosen.setAlpha(255);
    if (chosen == start || chosen == m_mark.color)
        return;
    m_mark.color = chosen;
    // Keeps the rectangle's size through the redraw. If the flag were left set, later text and
    // font changes would no longer resize the mark.
    m_bColorPick = true;
    makeTextMarkPicture();
    onWatermarkSettingChanged();
    m_bColorPick = false;
}

void CxWatermarkPage::onBtnWatermarkPicSelClicked()
{
    const QStringList filters = CxWatermarkPicture::nameFilters();
    QFileDialog dialog(m_pOwner, tr("Select Picture"), m_mark.picturePath);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (!m_mark.picturePath.isEmpty())
        dialog.selectFile(m_mark.picturePath);
    if (OmModalScript::isEnabled())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty() || path == m_mark.picturePath)
        return;
    const QImage picture = CxWatermarkPicture::accept(m_pOwner, path);
    if (picture.isNull())
        return;
    // Stored before the fit, which gives a 0 x 0 mark for an empty path. Passing the size saves a
    // second read.
    m_mark.picturePath = path;
    ui->edtWatermarkPic->setText(path);
    fitPictureMark(picture.size());
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onSpinWatermarkLeftChanged(int value)
{
    AVWaterMark& mark = m_pInput->watermark;
    if (m_bGuard || value == mark.x)
        return;
    // The right edge may touch the frame but not pass it: with width 400 in a frame of 1920, 1520
    // is taken and 1521 is put back. The setValue runs this handler again, which returns because
    // the value equals mark.x.
    if (value + mark.width > m_nFrameWidth) {
        ui->spinWatermarkLeft->setValue(mark.x);
        return;
    }
    mark.x = value;
    {
        // If the viewer reports the move back through focusRectChanged, the guard makes that
        // handler ignore it. The block ends the guard before the change is announced.
        Guard guard(m_bGuard);
        ui->frmOutVideoViewer->onFocusLeftChanged(value);
    }
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onSpinWatermarkTopChanged(int value)
{
    AVWaterMark& mark = m_pInput->watermark;
    if (m_bGuard || value == mark.y)
        return;
    // The same rule for the bottom edge: a mark 200 high in a 1080 frame goes down to 880.
    if (value + mark.height > m_nFrameHeight) {
        ui->spinWatermarkTop->setValue(mark.y);
        return;
    }
    mark.y = value;
    {
        Guard guard(m_bGuard);
        ui->frmOutVideoViewer->onFocusTopChanged(value);
    }
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onSpinWatermarkWidthChanged(int value)
{
    AVWaterMark& mark = m_pInput->watermark;
    if (m_bGuard || value == mark.width)
        return;
    // The left edge stays, so the widest value taken is the frame width less mark.x.
    if (mark.x + value > m_nFrameWidth) {
        ui->spinWatermarkWidth->setValue(mark.width);
        return;
    }
    mark.width = value;
    {
        Guard guard(m_bGuard);
        showRect();
    }
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onSpinWatermarkHeightChanged(int value)
{
    AVWaterMark& mark = m_pInput->watermark;
    if (m_bGuard || value == mark.height)
        return;
    // At y 880 in a 1080 frame, a height of 200 is taken and 201 is put back.
    if (mark.y + value > m_nFrameHeight) {
        ui->spinWatermarkHeight->setValue(mark.height);
        return;
    }
    mark.height = value;
    {
        Guard guard(m_bGuard);
        showRect();
    }
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onSpinWatermarkTransparentChanged(int value)
{
    if (m_bGuard || value == m_pInput->watermark.transparency)
        return;
    // The rectangle does not change, so there is no frame check and nothing to tell the viewer.
    m_pInput->watermark.transparency = value;
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onOutVideoFocusRectChanged(const QRect& rcWater)
{
    if (m_bGuard)
        return;
    AVWaterMark& mark = m_pInput->watermark;
    mark.x = rcWater.left();
    mark.y = rcWater.top();
    // The rectangle includes its last column and row: left 10 and right 109 make a width of 100.
    mark.width = rcWater.right() - rcWater.left() + 1;
    mark.height = rcWater.bottom() - rcWater.top() + 1;
    {
        // A box clamps a value beyond its range and reports the clamped one; the guard keeps that
        // out of the record.
        Guard guard(m_bGuard);
        ui->spinWatermarkLeft->setValue(mark.x);
        ui->spinWatermarkTop->setValue(mark.y);
        ui->spinWatermarkWidth->setValue(mark.width);
        ui->spinWatermarkHeight->setValue(mark.height);
    }
    onWatermarkSettingChanged();
}

void CxWatermarkPage::onWatermarkSettingReset()
{
    {
        // One guard covers all the setters, so the reset is announced once, by the call after the
        // block.
        Guard guard(m_bGuard);
        AVWaterMark& mark = m_pInput->watermark;
        mark.x = mark.y = mark.width = mark.height = 0;
        mark.transparency = 50;
        mark.imagePath = 0;
        m_mark.enabled = false;
        m_mark.isText = true;
        m_mark.text.clear();
        setDefaultLook(m_mark);
        m_mark.picturePath.clear();
        m_bTextMarkFailed = false;
        ui->chkWatermarkEnable->setChecked(false);
        // The pair is exclusive: unchecking both would leave Picture shown
        // while the mark is back in text mode.
        ui->radioWatermarkText->setChecked(true);
        ui->edtWatermarkText->clear();
        ui->edtWatermarkPic->clear();
        ui->spinWatermarkLeft->setValue(0);
        ui->spinWatermarkTop->setValue(0);
        ui->spinWatermarkWidth->setValue(0);
        ui->spinWatermarkHeight->setValue(0);
        ui->spinWatermarkTransparent->setValue(50);
        ui->frmOutVideoViewer->onFocusRectChanged(QRect(0, 0, 0, 0));
        ui->frmOutVideoViewer->setShowFocusZone(false);
        updateControls();
    }
    onWatermarkSettingChanged();
}

// --- keys ----------------------------------------------------------------------------------

bool CxWatermarkPage::eventFilter(QObject* watched, QEvent* event)
{
    // Return in the text field must not press the dialog's default button.
    if (watched == ui->edtWatermarkText && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Enter is the keypad's key. Returning true stops the event before the text field sees
        // it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QObject::eventFilter(watched, event);
}
