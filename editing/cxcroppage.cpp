/*
 * Keeps the crop spin boxes, the source viewer's focus rectangle and the record's crop rectangle
 * in step, along with zoom mode and aspect choice. A typed value is limited to the source, offered
 * to the viewer, and stored as the viewer accepted it; a rectangle reported by the viewer goes
 * straight to the record and the spin boxes. Changes to the crop or zoom are announced with
 * cropChanged, those to the aspect choice with aspectChanged. While m_bGuard is raised the slots
 * ignore signals caused by the page itself. The spin box ranges come from fill, so it has to run
 * again when the source size changes.
 */
#include "cxcroppage.h"

#include "cxpagetools.h"
#include "cxvideoeditorexform.h"
#include "omvideooperationviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

using CxPageTools::Guard;
using CxPageTools::inclusiveRect;
using CxPageTools::selectData;

namespace {
// Shared with the form, so that the spin box ranges and the checks in the width and height slots
// use one minimum.
constexpr int kMinCrop = CxVideoEditorExForm::MinCropSide;
}

// The page keeps plain pointers to the form and the record and uses them in its slots, so both
// must stay alive for as long as the controls can send signals.
CxCropPage::CxCropPage(QObject* parent, CxVideoEditorExForm* form, CIInput* input)
    : QObject(parent)
    , ui(form)
    , m_pInput(input)
{
    connect(ui->spinCropLeft, qOverload<int>(&QSpinBox::valueChanged), this, &CxCropPage::onSpinCropLeftChanged);
    connect(ui->spinCropTop, qOverload<int>(&QSpinBox::valueChanged), this, &CxCropPage::onSpinCropTopChanged);
    connect(ui->spinCropWidth, qOverload<int>(&QSpinBox::valueChanged), this, &CxCropPage::onSpinCropWidthChanged);
    connect(ui->spinCropHeight, qOverload<int>(&QSpinBox::valueChanged), this, &CxCropPage::onSpinCropHeightChanged);
    connect(ui->cmbZoomMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxCropPage::onZoomModeCurrendIndexChanged);
    connect(ui->chkKeepAspectRatio, &QCheckBox::stateChanged, this, &CxCropPage::onKeepAspectRatioStateChanged);
    connect(ui->cmbAspectRatioMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxCropPage::onAspectRatioModeCurrentIndexChanged);
    connect(ui->frmOrgVideoViewer, &OmVideoOperationViewer::focusRectChanged, this,
            &CxCropPage::onOrgVideoFocusRectChanged);
}

void CxCropPage::retranslate(bool loaded)
{
    ui->label_22->setText(tr("Crop Area Size:"));
    ui->label_12->setText(tr("X"));
    ui->chkKeepAspectRatio->setText(tr("Keep Aspect Ratio:"));
    ui->label_13->setText(tr("Position of Crop Area:"));
    ui->label_10->setText(tr("Left Margin:"));
    ui->label_11->setText(tr("Top Margin:"));
    ui->label_9->setText(tr("Zoom Mode:"));
    ui->spinCropWidth->setAccessibleName(tr("Crop Area Width"));
    ui->spinCropHeight->setAccessibleName(tr("Crop Area Height"));
    ui->cmbAspectRatioMode->setAccessibleName(tr("Aspect Ratio"));
    {
        // The first entry added to an empty combo box becomes current. Without the guard that
        // alone would store the modes Original and Letterbox over the user's choice.
        Guard guard(m_bGuard);
        const int aspect = m_nCropAspectMode;
        ui->cmbAspectRatioMode->clear();
        ui->cmbAspectRatioMode->addItem(tr("Original"), 0);
        ui->cmbAspectRatioMode->addItem(tr("Crop area"), 1);
        ui->cmbAspectRatioMode->addItem(QStringLiteral("16:9"), 2);
        ui->cmbAspectRatioMode->addItem(QStringLiteral("4:3"), 3);
        selectData(ui->cmbAspectRatioMode, aspect);
        // Read from the record, since the list loses its selection when cleared. The entry data
        // are the record's codes and do not follow the row order: row 2, Pan & Scan, stands for 4.
        const int zoom = m_pInput->zoomMode;
        ui->cmbZoomMode->clear();
        ui->cmbZoomMode->addItem(tr("Letterbox"), 1);
        ui->cmbZoomMode->addItem(tr("Medium"), 5);
        ui->cmbZoomMode->addItem(tr("Pan & Scan"), 4);
        ui->cmbZoomMode->addItem(tr("Full"), 0);
        // Until an input is loaded, Letterbox is shown and the record's zoom mode is not
        // consulted.
        selectData(ui->cmbZoomMode, loaded ? zoom : 1);
    }
}

// Only the two members change here; the controls show them after fill has run.
void CxCropPage::load(const CxCropHelper& theirs)
{
    m_bKeepAspect = theirs.keepAspect;
    m_nCropAspectMode = theirs.aspectMode;
}

CxCropHelper CxCropPage::helper() const
{
    CxCropHelper crop;
    crop.keepAspect = m_bKeepAspect;
    crop.aspectMode = m_nCropAspectMode;
    return crop;
}

bool CxCropPage::isChanged(const CIInput& theirs, const CxCropHelper& theirCrop) const
{
    const CIInput& ours = *m_pInput;
    return ours.crop.left != theirs.crop.left || ours.crop.top != theirs.crop.top
           || ours.crop.width != theirs.crop.width || ours.crop.height != theirs.crop.height
           || ours.zoomMode != theirs.zoomMode || m_bKeepAspect != theirCrop.keepAspect
           || (m_bKeepAspect && m_nCropAspectMode != theirCrop.aspectMode);
}

void CxCropPage::fill()
{
    // Setting a range can itself change a spin box's value, and without the guard such a passing
    // value would reach the record.
    Guard guard(m_bGuard);
    const int w = sourceWidth();
    const int h = sourceHeight();
    ui->chkKeepAspectRatio->setChecked(m_bKeepAspect);
    ui->cmbAspectRatioMode->setEnabled(m_bKeepAspect);
    selectData(ui->cmbAspectRatioMode, m_nCropAspectMode);
    selectData(ui->cmbZoomMode, m_pInput->zoomMode);
    // Ranges come before values because setValue limits to the range in force. The left margin
    // stops kMinCrop short of the source width, which leaves room for the smallest crop. For a
    // source smaller than the minimum, qMax keeps the ranges valid: the margin is fixed at 0 and
    // the size at kMinCrop.
    ui->spinCropLeft->setRange(0, qMax(0, w - kMinCrop));
    ui->spinCropWidth->setRange(kMinCrop, qMax(kMinCrop, w));
    ui->spinCropTop->setRange(0, qMax(0, h - kMinCrop));
    ui->spinCropHeight->setRange(kMinCrop, qMax(kMinCrop, h));
    const CICrop& c = m_pInput->crop;
    ui->spinCropLeft->setValue(c.left);
    ui->spinCropWidth->setValue(c.width);
    ui->spinCropTop->setValue(c.top);
    ui->spinCropHeight->setValue(c.height);
    ui->frmOrgVideoViewer->onFocusRectChanged(inclusiveRect(c.left, c.top, c.width, c.height));
}

void CxCropPage::onProcKeepAspectRatio(bool bInit)
{
    if (!m_pInput)
        return;
    // Both sizes are passed because the mode may refer to either: the source for Original, the
    // present crop for Crop area. The members and the record must therefore be up to date before
    // this call.
    CxPageTools::applyKeepAspect(ui->frmOrgVideoViewer, m_bKeepAspect, m_nCropAspectMode,
                                 QSize(sourceWidth(), sourceHeight()),
                                 QSize(m_pInput->crop.width, m_pInput->crop.height), bInit);
}

void CxCropPage::onKeepAspectRatioStateChanged(int nState)
{
    const bool checked = nState == Qt::Checked;
    if (m_bGuard || checked == m_bKeepAspect)
        return;
    ui->cmbAspectRatioMode->setEnabled(checked);
    // Stored before the next call, which reads the member and not the check box.
    m_bKeepAspect = checked;
    onProcKeepAspectRatio(false);
    emit aspectChanged();
}

void CxCropPage::onAspectRatioModeCurrentIndexChanged(int nIndex)
{
    // An index of -1 means that the list has no current entry, so there is no mode to read.
    if (m_bGuard || nIndex < 0)
        return;
    const int mode = ui->cmbAspectRatioMode->itemData(nIndex).toInt();
    if (mode == m_nCropAspectMode)
        return;
    m_nCropAspectMode = mode;
    onProcKeepAspectRatio(false);
    emit aspectChanged();
}

void CxCropPage::onSpinCropLeftChanged(int nVal)
{
    // A reference into the record: if the viewer reports its move through focusRectChanged during
    // the call below, the comparison after it already sees the new value.
    CICrop& c = m_pInput->crop;
    if (m_bGuard || nVal == c.left)
        return;
    // Too large a margin is pulled back so that the crop ends at the source's edge. With a source
    // 1920 wide and a crop of 1280, entering 700 sets 640, and that setValue runs this slot again
    // with a value that fits.
    if (nVal + c.width > sourceWidth()) {
        ui->spinCropLeft->setValue(sourceWidth() - c.width);
        return;
    }
    ui->frmOrgVideoViewer->onFocusLeftChanged(nVal);
    const QRect r = ui->frmOrgVideoViewer->focusRect();
    // The record already holds what the viewer shows, either because the viewer did not move or
    // because its signal has updated the record. The spin box is set to match and nothing further
    // is announced from here.
    if (r.left() == c.left) {
        ui->spinCropLeft->setValue(c.left);
        return;
    }
    c.left = r.left();
    onCropSettingChanged();
}

void CxCropPage::onSpinCropTopChanged(int nVal)
{
    CICrop& c = m_pInput->crop;
    if (m_bGuard || nVal == c.top)
        return;
    // The same limit as for the left margin, taken against the source height.
    if (nVal + c.height > sourceHeight()) {
        ui->spinCropTop->setValue(sourceHeight() - c.height);
        return;
    }
    ui->frmOrgVideoViewer->onFocusTopChanged(nVal);
    const QRect r = ui->frmOrgVideoViewer->focusRect();
    if (r.top() == c.top) {
        ui->spinCropTop->setValue(c.top);
        return;
    }
    c.top = r.top();
    onCropSettingChanged();
}

void CxCropPage::onSpinCropWidthChanged(int nVal)
{
    CICrop& c = m_pInput->crop;
    if (m_bGuard || nVal == c.width)
        return;
    if (nVal < kMinCrop) {
        ui->spinCropWidth->setValue(kMinCrop);
        return;
    }
    // The left edge stays and the width gives way: with the margin at 640 in a source 1920 wide,
    // entering 1500 becomes 1280.
    if (c.left + nVal > sourceWidth()) {
        ui->spinCropWidth->setValue(sourceWidth() - c.left);
        return;
    }
    ui->frmOrgVideoViewer->onFocusWidthChanged(nVal);
    const QRect r = ui->frmOrgVideoViewer->focusRect();
    if (r.width() == c.width) {
        ui->spinCropWidth->setValue(c.width);
        return;
    }
    c.width = r.width();
    {
        // The viewer may have changed the height along with the width, for instance from 1280x720
        // to 640x360 at 16:9. Both values are taken over under the guard, so the height slot does
        // not send a second request to the viewer.
        Guard guard(m_bGuard);
        ui->spinCropWidth->setValue(c.width);
        if (r.height() != c.height) {
            c.height = r.height();
            ui->spinCropHeight->setValue(c.height);
        }
    }
    onCropSettingChanged();
}

void CxCropPage::onSpinCropHeightChanged(int nVal)
{
    CICrop& c = m_pInput->crop;
    if (m_bGuard || nVal == c.height)
        return;
    if (nVal < kMinCrop) {
        ui->spinCropHeight->setValue(kMinCrop);
        return;
    }
    // The top edge stays and the height is cut to what remains below it.
    if (c.top + nVal > sourceHeight()) {
        ui->spinCropHeight->setValue(sourceHeight() - c.top);
        return;
    }
    ui->frmOrgVideoViewer->onFocusHeightChanged(nVal);
    const QRect r = ui->frmOrgVideoViewer->focusRect();
    if (r.height() == c.height) {
        ui->spinCropHeight->setValue(c.height);
        return;
    }
    c.height = r.height();
    {
        Guard guard(m_bGuard);
        ui->spinCropHeight->setValue(c.height);
        // The reverse of the width slot: a width that the viewer adjusted is stored and shown
        // without running that slot.
        if (r.width() != c.width) {
            c.width = r.width();
            ui->spinCropWidth->setValue(c.width);
        }
    }
    onCropSettingChanged();
}

void CxCropPage::onOrgVideoFocusRectChanged(const QRect& rcCrop)
{
    if (m_bGuard)
        return;
    {
        // All four record fields are written before any spin box, and the guard keeps the spin box
        // slots from checking a half-updated set or moving the viewer again.
        Guard guard(m_bGuard);
        CICrop& c = m_pInput->crop;
        c.left = rcCrop.left();
        c.top = rcCrop.top();
        // QRect's right and bottom edges belong to the rectangle, hence the 1: left 100 and right
        // 739 give a width of 640.
        c.width = rcCrop.right() - rcCrop.left() + 1;
        c.height = rcCrop.bottom() - rcCrop.top() + 1;
        ui->spinCropLeft->setValue(c.left);
        ui->spinCropTop->setValue(c.top);
        ui->spinCropWidth->setValue(c.width);
        ui->spinCropHeight->setValue(c.height);
    }
    emit cropChanged();
}

// The four spin box slots end here once they have stored an accepted value.
void CxCropPage::onCropSettingChanged()
{
    if (m_bGuard)
        return;
    emit cropChanged();
}

void CxCropPage::onZoomModeCurrendIndexChanged(int nIndex)
{
    if (m_bGuard || nIndex < 0)
        return;
    // The code comes from the entry's data, not its row, so the list can be reordered without
    // changing what is stored.
    m_pInput->zoomMode = ui->cmbZoomMode->itemData(nIndex).toInt();
    emit cropChanged();
}

void CxCropPage::onCropSettingReset()
{
    {
        // The guard covers the whole reset, so signals from the viewer and the controls cannot
        // overwrite the record halfway through.
        Guard guard(m_bGuard);
        const int w = sourceWidth();
        const int h = sourceHeight();
        m_pInput->crop.left = 0;
        m_pInput->crop.top = 0;
        m_pInput->crop.width = w;
        m_pInput->crop.height = h;
        m_pInput->zoomMode = 1;
        m_bKeepAspect = true;
        m_nCropAspectMode = CropAspectOriginal;
        ui->chkKeepAspectRatio->setChecked(true);
        ui->cmbAspectRatioMode->setEnabled(true);
        selectData(ui->cmbAspectRatioMode, CropAspectOriginal);
        // Comes after the record and the aspect members have been reset, since it reads them all.
        onProcKeepAspectRatio(true);
        ui->spinCropLeft->setValue(0);
        ui->spinCropTop->setValue(0);
        ui->spinCropWidth->setValue(w);
        ui->spinCropHeight->setValue(h);
        ui->frmOrgVideoViewer->onFocusRectChanged(QRect(0, 0, w, h));
        selectData(ui->cmbZoomMode, 1);
    }
    // Sent after the guard has ended, as one signal for the whole reset; the aspect choice is
    // reset too, but aspectChanged is not emitted here.
    emit cropChanged();
}
