/*
 * Shows one profile picked from a tree of groups, and lets the browser popup change it. The pick
 * is held as a model index whose internal identifier carries the group ID in its upper 16 bits and
 * the profile ID in its lower 16; lookups go by that identifier, since rows can shift. A click in
 * the view comes back through a slot that closes the popup, turns a pick from the recent list into
 * one in an ordinary group where it can, stores it and then records it as recently used. Painting
 * reads the stored pick, not the combo box's own current row, which stands for a group.
 */
#include "cxprofilebox.h"

#include "cxprofilemodel.h"
#include "cxprofilemodelitem.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileview.h"
#include "omproductinfo.h"

#include <QApplication>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

CxProfileBox::CxProfileBox(QWidget* parent)
    : QComboBox(parent)
{
}

CxProfileBox::~CxProfileBox() = default;

bool CxProfileBox::isProfileChangeDisabled()
{
    return OmProductInfo::instance()->extendSwitch(QStringLiteral("ProfileChangeDisabled"));
}

void CxProfileBox::setShowMode(int mode)
{
    if (mode == m_nShowMode)
        return;
    m_nShowMode = mode;
    update();
}

int CxProfileBox::showMode() const
{
    return m_nShowMode;
}

bool CxProfileBox::setProfileModel(CxProfileModel* model, const QModelIndex& index)
{
    // The model is remembered even when profile change is disabled, because painting looks the
    // current profile up in it. Where it is also installed in the combo box, that comes before the
    // index is set, which selects a row by number.
    m_pModel = model;
    if (!isProfileChangeDisabled() && model)
        QComboBox::setModel(model);
    setCurrentItemIndex(index);
    return true;
}

CxProfileModel* CxProfileBox::profileModel() const
{
    return m_pModel;
}

CxProfileView* CxProfileBox::profileView() const
{
    return m_pView;
}

QModelIndex CxProfileBox::currentItemIndex() const
{
    const QModelIndex& stored = m_currentItemIndex;
    if (!m_pModel || !stored.isValid() || stored.model() != m_pModel)
        return stored;
    // For example, 0x00050012 is profile 18 in group 5. A lower half equal to GroupRowMark names
    // the group's own row, which is looked up by the whole identifier instead.
    const quint32 id = quint32(stored.internalId());
    if ((id & 0xFFFF) == CxProfileModel::GroupRowMark)
        return m_pModel->modelIndexByModelIndexID(id);
    return m_pModel->pickedProfileIndex(int(id >> 16), int(id & 0xFFFF));
}

void CxProfileBox::setCurrentItemIndex(const QModelIndex& index)
{
    // Setting the entry already held does nothing, so a view that reports the index back cannot
    // start a loop of signals.
    if (CxProfileView::isSameEntry(index, m_currentItemIndex))
        return;
    m_currentItemIndex = index;
    const QModelIndex parent = index.parent();
    // The combo box's own current row is the row of the group holding the profile; an index
    // without a parent leaves that row as it was.
    if (parent.isValid())
        setCurrentIndex(parent.row());
    if (m_pView)
        m_pView->setCurrentItemIndex(index);
    emit currentItemIndexChanged(index);
    update();
}

CxProfileModelItem* CxProfileBox::currentEntry() const
{
    if (!m_pModel || !m_currentItemIndex.isValid())
        return nullptr;
    CxProfileModelItem* pEntry =
        m_pModel->modelItemByModelIndexID(quint32(m_currentItemIndex.internalId()));
    // A group row has an entry in the model too, but only a profile counts as current, so the
    // painting code never shows a group's name.
    return pEntry && pEntry->itemType() == CxProfileModelItem::Type_Item ? pEntry : nullptr;
}

void CxProfileBox::showPopup()
{
    if (!isProfileChangeDisabled()) {
        if (!m_pView) {
            m_pView = new CxProfileView(this);
            setView(m_pView);
            setMaxVisibleItems(13);
            connect(m_pView, &CxProfileView::currentItemIndexChanged, this,
                    &CxProfileBox::on_view_currentItemIndexChanged);
        }
        // The index is looked up afresh before the popup opens, as rows may have moved since the
        // pick was stored.
        m_pView->preparePopup(currentItemIndex());
        QComboBox::showPopup();
        // The combo box has just made its own row the view's current index;
        // its popup container would take Return on any button of the browser
        // as a pick of that row and close the popup.
        if (QItemSelectionModel* pSelection = m_pView->selectionModel())
            pSelection->clearCurrentIndex();
        // A narrow box (a list row's) must not cut the catalogue's names.
        const QRect screenArea = screen() ? screen()->availableGeometry() : QRect();
        m_pView->fitPopupToCatalogue(screenArea.isValid() ? screenArea.width() : QWIDGETSIZE_MAX);
        placeBrowser();
        return;
    }

    // Profile change disabled: the popup holds the current profile alone.
    const CxProfileModelItem* pEntry = currentEntry();
    if (!pEntry)
        return;
    QIcon icon;
    QString text;
    if (m_nShowMode == ShowIconName) {
        icon = QIcon(pEntry->icon());
        text = pEntry->name();
    } else if (m_nShowMode == ShowLargeIcon) {
        icon = QIcon(pEntry->iconLarge());
    }
    // With profile change disabled, setProfileModel leaves the combo box on its built-in list, so
    // clearing and filling it here does not touch the catalogue.
    clear();
    insertItem(count(), icon, text, QVariant());
    QComboBox::showPopup();
}

void CxProfileBox::placeBrowser()
{
    // Styles that open combo boxes like menus line the current row up with
    // the box, which for the browser means covering the box with an arbitrary
    // group; it drops down below the box instead, or opens above it when the
    // screen has no room below.
    QWidget* pPopup = m_pView ? m_pView->window() : nullptr;
    // Until the view sits in a popup of its own, its window is the one holding this box, and
    // moving that would shift the user's whole window.
    if (!pPopup || pPopup == window() || !pPopup->isVisible())
        return;
    QRect area = pPopup->frameGeometry();
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect();
    const QPoint below = mapToGlobal(QPoint(0, height()));
    const QPoint above = mapToGlobal(QPoint(0, 0));
    area.moveTopLeft(below);
    if (screenArea.isValid()) {
        // With a screen ending at 1079, a box from 900 to 930 and a popup 300 high, dropping down
        // would end at 1229; there is room above, so the popup takes 600 to 899.
        if (area.bottom() > screenArea.bottom() && above.y() - area.height() >= screenArea.top())
            area.moveBottom(above.y() - 1);
        if (area.right() > screenArea.right())
            area.moveRight(screenArea.right());
        // The left edge is checked after the right one, and the top after the bottom, so a popup
        // larger than the screen keeps its top left corner visible.
        if (area.left() < screenArea.left())
            area.moveLeft(screenArea.left());
        if (area.bottom() > screenArea.bottom())
            area.moveBottom(screenArea.bottom());
        if (area.top() < screenArea.top())
            area.moveTop(screenArea.top());
    }
    pPopup->move(area.topLeft());
}

void CxProfileBox::on_view_currentItemIndexChanged(const QModelIndex& idxItem)
{
    hidePopup();
    QModelIndex picked = idxItem;
    const quint32 id = quint32(idxItem.internalId());
    const int groupID = int((id >> 16) & 0xFFFF);
    const int profileID = int(id & 0xFFFF);
    const CxProfileRecentGroup* pRecent = m_pModel ? m_pModel->groupRecentUsed() : nullptr;
    if (idxItem.isValid() && pRecent && groupID == pRecent->groupID()) {
        // A recent pick stands for the group it was first made in; when that
        // group is gone, any group still showing the profile will do, and
        // failing that the pick is taken as it is.
        const auto inRecent = [&](const QModelIndex& index) {
            return int((quint32(index.internalId()) >> 16) & 0xFFFF) == pRecent->groupID();
        };
        QModelIndex recorded =
            m_pModel->pickedProfileIndex(pRecent->groupIDOf(profileID), profileID);
        if (recorded.isValid() && inRecent(recorded))
            recorded = m_pModel->pickedProfileIndex(-1, profileID);
        if (recorded.isValid() && !inRecent(recorded))
            picked = recorded;
    }
    setCurrentItemIndex(picked);
    // This runs even when the same profile is picked again, and passes the index as looked up
    // after the pick was stored.
    if (m_pModel)
        m_pModel->addRecentUsedProfile(currentItemIndex());
}

void CxProfileBox::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    if (!m_pModel)
        return;
    // The base class has filled in the text and icon of the combo box's current row, which is a
    // group; they are replaced by the profile's, or emptied when there is none.
    const CxProfileModelItem* pEntry = currentEntry();
    if (!pEntry) {
        option->currentIcon = QIcon();
        option->currentText.clear();
        return;
    }
    if (m_nShowMode == ShowIconName) {
        option->currentIcon = QIcon(pEntry->icon());
        option->currentText = pEntry->name();
    } else if (m_nShowMode == ShowLargeIcon) {
        const QPixmap large = pEntry->iconLarge();
        option->currentIcon = QIcon(large);
        option->currentText.clear();
        option->iconSize = large.size();
    }
}

void CxProfileBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    if (m_nShowMode == ShowIconName) {
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    } else if (m_nShowMode == ShowLargeIcon) {
        const QStyle* pStyle = style() ? style() : QApplication::style();
        const QRect arrow =
            pStyle->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
        // The style draws no label in this mode; the picture is centred in the space left of the
        // arrow. A box 200 wide with an arrow of 20 has its right edge moved from 199 to 179.
        QRect target = option.rect;
        target.setRight(target.right() - arrow.width());
        option.currentIcon.paint(&painter, target, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
}
