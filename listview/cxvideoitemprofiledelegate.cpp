/*
 * Shows an entry's profile as a picture or a combo-box look, and lets the user change it through a
 * real profile box. One template box lives as long as the delegate and serves for style and
 * measuring, while createEditor makes a separate box for each edit. A choice reaches the entry by
 * two paths, the box's change signal and setModelData; both end in applyProfile, which skips a
 * profile the entry already has. The signal path depends on setEditorData having recorded the
 * edited index. A product parameter can lock profiles, which turns off both the combo look and the
 * editor.
 */
#include "cxvideoitemprofiledelegate.h"

#include "cxprofilebox.h"
#include "cxprofilemodel.h"
#include "cxprofilemodelitem.h"
#include "cxprofileview.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoview.h"
#include "omproductinfo.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>

namespace {

// Only the number 1 locks; text that is no number converts to 0 and leaves profiles changeable.
bool isProfileLocked()
{
    return OmProductInfo::instance()->extendParam(QStringLiteral("ProfileChangeDisabled")).toUInt() == 1;
}

QString profileKey()
{
    return QString::fromLatin1(CxVideoModelItem::cxvideo_column_profile);
}

} // namespace

CxVideoItemProfileDelegate::CxVideoItemProfileDelegate(QObject* parent)
    : CxVideoItemDelegate(parent)
    , m_pTemplateBox(new CxProfileBox(nullptr))
{
    // The box's enabled state doubles as the lock flag for paint, which draws no combo look while
    // the box is disabled.
    if (isProfileLocked()) {
        m_pTemplateBox->setEnabled(false);
        m_pTemplateBox->hide();
    }
}

CxVideoItemProfileDelegate::~CxVideoItemProfileDelegate()
{
    // The box was made without a parent, so no other object deletes it.
    delete m_pTemplateBox;
}

CxProfileBox* CxVideoItemProfileDelegate::templateBox() const
{
    return m_pTemplateBox;
}

CxProfileModelItem* CxVideoItemProfileDelegate::profileEntry(const QModelIndex& index) const
{
    CxVideoModel* model = videoModel();
    CxProfileModel* catalogue = model ? model->profileModel() : nullptr;
    CxVideoModelItem* item = entry(index);
    if (!catalogue || !item)
        return nullptr;
    // The entry stores an index into the catalogue; its internal id, cut to 32 bits, finds the
    // catalogue item. A group is found as well, hence the type test.
    CxProfileModelItem* profile = catalogue->modelItemByModelIndexID(quint32(item->profileIndex().internalId()));
    return profile && profile->itemType() == CxProfileModelItem::Type_Item ? profile : nullptr;
}

// Needs a view, which both callers test for. Plain and highlighted text get the same colour, so a
// highlight does not recolour the profile's name.
void CxVideoItemProfileDelegate::setBoxPalette(QPalette& palette) const
{
    CxVideoView* view = videoView();
    palette.setColor(QPalette::Active, QPalette::Text, view->profileFontColor());
    palette.setColor(QPalette::Active, QPalette::HighlightedText, view->profileFontColor());
    palette.setColor(QPalette::Inactive, QPalette::Text, view->profileFontColorI());
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, view->profileFontColorI());
}

// Works in two passes: first the background, with the plain picture or base painting where no
// combo look is due, then the combo look for a hot, editable cell.
void CxVideoItemProfileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    CxVideoView* view = videoView();
    CxVideoModel* model = videoModel();
    CxVideoModelItem* item = entry(index);
    CxProfileModelItem* profile = profileEntry(index);
    const bool hot = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    const bool boxEnabled = m_pTemplateBox->isEnabled();
    const bool list = isListMode() && model && item;
    QStyle* style = view ? view->style() : m_pTemplateBox->style();
    const QRect cell = option.rect;
    const int offset = offsetY(index);

    // Draws just the item background: icon and text are taken out of the option, and the given
    // state flags with them.
    auto drawPanel = [&](QStyle::State removed) {
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        panel.state &= ~removed;
        panel.features &= ~(QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay);
        panel.icon = QIcon();
        panel.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, panel.widget);
    };
    if (list) {
        drawPanel(QStyle::State_Selected | QStyle::State_MouseOver);
        // A hot row with an enabled box skips the picture here, because the combo look centres its
        // own copy beside the arrow and the two would overlap.
        if (profile && (!hot || !boxEnabled)) {
            const QPixmap large = profile->iconLarge();
            painter->drawPixmap(centredRect(large.size(), cell.center()).translated(0, offset), large);
        }
    } else if (!hot || !boxEnabled) {
        CxVideoItemDelegate::paint(painter, option, index);
    } else {
        drawPanel(QStyle::State_None);
    }

    // Past this point view, model and item are known to exist; setBoxPalette and the lines after
    // it rely on that.
    if (!item || !view || !model || !model->profileModel() || !(item->columnFlags(profileKey()) & Qt::ItemIsEditable)
        || !hot || !boxEnabled)
        return;
    QStyleOptionComboBox combo;
    combo.state = option.state;
    combo.direction = option.direction;
    combo.fontMetrics = option.fontMetrics;
    combo.palette = option.palette;
    setBoxPalette(combo.palette);
    combo.subControls = QStyle::SC_All;
    const int height = list ? scaled(48) : m_pTemplateBox->sizeHint().height();
    // With a height of 48 in a cell 80 high starting at y 100, the combo starts at 116.
    combo.rect = QRect(cell.left(), cell.top() + (cell.height() - height) / 2, cell.width(), height);
    if (profile) {
        combo.currentIcon = QIcon(profile->icon());
        combo.iconSize = profile->icon().size();
        combo.currentText = profile->name();
    }
    const QPoint mouse = cursorPos();
    const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow, m_pTemplateBox);
    if (arrow.contains(mouse))
        combo.activeSubControls = QStyle::SC_ComboBoxArrow;
    // The row's state made the cell hot, but the combo lights up only under the mouse: on a
    // selected row with the mouse elsewhere it is drawn plain.
    if (combo.rect.contains(mouse))
        combo.state |= QStyle::State_Selected | QStyle::State_MouseOver;
    else
        combo.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    if (list)
        combo.rect.translate(0, offset);
    style->drawComplexControl(QStyle::CC_ComboBox, &combo, painter, m_pTemplateBox);
    if (!list) {
        // Outside list mode the style draws the small icon and name set above; list mode draws the
        // large picture instead.
        style->drawControl(QStyle::CE_ComboBoxLabel, &combo, painter, m_pTemplateBox);
    } else if (profile) {
        const QPixmap large = profile->iconLarge();
        // The arrow's width is taken off: in a combo 160 wide with an arrow of 20, the picture is
        // centred in the left 140.
        const QRect label(combo.rect.left(), combo.rect.top(), combo.rect.width() - arrow.width(), combo.rect.height());
        painter->drawPixmap(centredRect(large.size(), label.center()), large);
    }
}

QWidget* CxVideoItemProfileDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                  const QModelIndex&) const
{
    // Without an editor widget the view opens no edit, so a locked profile cannot be changed from
    // this column.
    if (isProfileLocked())
        return nullptr;
    auto* box = new CxProfileBox(parent);
    if (videoView()) {
        QPalette palette = box->palette();
        setBoxPalette(palette);
        box->setPalette(palette);
        box->setShowMode(isListMode() ? CxProfileBox::ShowLargeIcon : CxProfileBox::ShowIconName);
    }
    // Applies a choice as soon as it is made, without waiting for the editor to close.
    connect(box, &CxProfileBox::currentItemIndexChanged, this, &CxVideoItemProfileDelegate::onProfileItemChanged);
    return box;
}

void CxVideoItemProfileDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<CxProfileBox*>(editor);
    const auto* model = qobject_cast<const CxVideoModel*>(index.model());
    CxVideoModelItem* item = model ? model->itemByModelIndex(index) : nullptr;
    if (!box || !item)
        return;
    // onProfileItemChanged has no index of the row, so it is kept here. Being persistent, it
    // follows the row when others move and turns invalid when the row is removed.
    m_editedIndex = index;
    CxProfileModel* catalogue = item->model() ? item->model()->profileModel() : nullptr;
    // Showing the entry's own profile is no choice of the user's.
    const QSignalBlocker blocker(box);
    box->setProfileModel(catalogue, item->profileIndex());
}

void CxVideoItemProfileDelegate::applyProfile(const QModelIndex& index, const QModelIndex& profile,
                                              CxProfileBox* box) const
{
    const auto* model = qobject_cast<const CxVideoModel*>(index.model());
    CxVideoModelItem* item = model ? model->itemByModelIndex(index) : nullptr;
    // The same-profile test makes the second call harmless: after the signal has applied a choice,
    // setModelData brings the same one again when the editor closes.
    if (!item || !model->isItemValid(item) || CxProfileView::isSameEntry(profile, item->profileIndex()))
        return;
    QString error;
    // On refusal the box is reset with its signals blocked; otherwise the reset would count as a
    // new choice and come back here.
    if (!item->setProfileIndex(profile, nullptr, false, false, error) && box) {
        // The entry told the user why; the box shows what the entry kept.
        const QSignalBlocker blocker(box);
        box->setCurrentItemIndex(item->profileIndex());
    }
}

void CxVideoItemProfileDelegate::onProfileItemChanged(const QModelIndex& index)
{
    // The box is the signal's sender. Called directly, the slot has no sender and applyProfile
    // simply has no box to reset.
    if (m_editedIndex.isValid())
        applyProfile(m_editedIndex, index, qobject_cast<CxProfileBox*>(sender()));
}

void CxVideoItemProfileDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<CxProfileBox*>(editor))
        applyProfile(index, box->currentItemIndex(), box);
}

void CxVideoItemProfileDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const
{
    auto* box = qobject_cast<CxProfileBox*>(editor);
    if (!box)
        return;
    const QRect cell = option.rect;
    int mode = CxProfileBox::ShowIconName;
    if (isListMode()) {
        mode = CxProfileBox::ShowLargeIcon;
        // The band is left out of the centring. With a cell from y 100 to 219, a band of 20 and a
        // height of 48, the middle is (100 + 199) / 2 = 149 and the box starts at 125, before the
        // row's offset.
        const int bottom = cell.bottom() - bandHeight(index);
        const int height = scaled(48);
        const int top = (cell.top() + bottom) / 2 - height / 2 + offsetY(index);
        box->setGeometry(cell.left(), top, cell.width(), height);
    } else {
        const int height = box->sizeHint().height();
        box->setGeometry(cell.left(), (cell.top() + cell.bottom()) / 2 - height / 2, cell.width(), height);
    }
    // Set only on a real change, since createEditor has usually chosen the mode already.
    if (box->showMode() != mode)
        box->setShowMode(mode);
}
