/*
 * Builds the two-pane popup out of nested Qt widgets and keeps the group list, the profile list
 * and the search box in step. The group list shows the catalogue model directly, while the profile
 * list shows one group through CxProfileItemModel with a filter proxy on top, so an index has to
 * be translated whenever it crosses between the panes. Hovering, clicking, key moves and searching
 * all end in showGroupItems, which picks the listed group and sets the filter. A picked profile
 * goes back through catalogueIndexOf, becomes the current entry and is announced with
 * currentItemIndexChanged. Stored indexes are looked up again by their internal id before use,
 * because their rows may have shifted. setModel has to supply a catalogue before the panes have
 * anything to list.
 */
#include "cxprofileview.h"

#include "cxprofilegroup.h"
#include "cxprofileallgroup.h"
#include "cxprofileitem.h"
#include "cxprofileitemdelegate.h"
#include "cxprofileitemmodel.h"
#include "cxprofilemodel.h"
#include "omautoscrolllistview.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omscrollbutton.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Milliseconds between the pointer entering a group row and showGroup reading the selection.
constexpr int kHoverDelayMs = 500;

// The cast needs a real key event, so both callers in eventFilter test for ShortcutOverride or
// KeyPress first. Qt::Key_Enter is the keypad key, Qt::Key_Return the main one.
bool isReturnKey(const QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The object name lets a style sheet address the frame, so renaming one can break a skin that
// selects by it.
QFrame* newFrame(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

// Passing the owner to the constructor installs the layout on that widget, so no setLayout call
// follows. Spacing and margins are zeroed because the style's defaults would leave gaps between
// the nested panes.
template <typename Layout>
Layout* newLayout(const char* name, QWidget* owner)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

OmScrollButton* newScrollButton(const char* name, Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new OmScrollButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Both lists are set up here alike: one selected row at a time, no editing in place. showGroup and
// the Return handling in eventFilter rely on the single selection.
OmAutoScrollListView* newList(const char* name, QWidget* parent)
{
    auto* list = new OmAutoScrollListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    list->setMinimumSize(0, 0);
    list->setFrameShape(QFrame::NoFrame);
    // The scroll buttons stand in for the scroll bars.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

// A table of borrowed pointers, filled once by setupUi. The widgets and layouts belong to their Qt
// parents, so freeing this struct deletes none of them.
struct CxProfileView::Form
{
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* layoutWidget = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frmLstGroup = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    OmScrollButton* btnLstGroupUp = nullptr;
    QFrame* scrollMapLeft = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    OmAutoScrollListView* lstGroup = nullptr;
    OmScrollButton* btnLstGroupDown = nullptr;
    QFrame* frmSearch = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLineEdit* editSearch = nullptr;
    QToolButton* btnCleanSearch = nullptr;
    QFrame* frmLstItem = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    OmScrollButton* btnLstItemUp = nullptr;
    QFrame* scrollMapRight = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmAutoScrollListView* lstItem = nullptr;
    QFrame* frmAbout3DUrl = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* labelAbout3DUrl = nullptr;
    OmScrollButton* btnLstItemDown = nullptr;

    void setupUi(CxProfileView* view);
};

void CxProfileView::Form::setupUi(CxProfileView* view)
{
    if (view->objectName().isEmpty())
        view->setObjectName(QStringLiteral("CxProfileView"));
    // The constructor multiplies this height by the zoom factor for the scaled minimum, so the
    // resize must come before that.
    view->resize(449, 362);
    view->setMinimumSize(449, 362);

    horizontalLayout_2 = newLayout<QHBoxLayout>("horizontalLayout_2", view);
    splitter = new QSplitter(Qt::Horizontal, view);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(3);
    // Keeps the user from dragging either pane down to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    horizontalLayout_2->addWidget(splitter);

    layoutWidget = new QWidget(splitter);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    verticalLayout_3 = newLayout<QVBoxLayout>("verticalLayout_3", layoutWidget);

    frmLstGroup = newFrame("frmLstGroup", layoutWidget);
    frmLstGroup->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    frmLstGroup->setMinimumSize(180, 0);
    verticalLayout_4 = newLayout<QVBoxLayout>("verticalLayout_4", frmLstGroup);
    btnLstGroupUp = newScrollButton("btnLstGroupUp", Qt::UpArrow, frmLstGroup);
    verticalLayout_4->addWidget(btnLstGroupUp);
    scrollMapLeft = newFrame("scrollMapLeft", frmLstGroup);
    verticalLayout_2 = newLayout<QVBoxLayout>("verticalLayout_2", scrollMapLeft);
    lstGroup = newList("lstGroup", scrollMapLeft);
    verticalLayout_2->addWidget(lstGroup);
    verticalLayout_4->addWidget(scrollMapLeft);
    btnLstGroupDown = newScrollButton("btnLstGroupDown", Qt::DownArrow, frmLstGroup);
    verticalLayout_4->addWidget(btnLstGroupDown);
    verticalLayout_3->addWidget(frmLstGroup);

    frmSearch = newFrame("frmSearch", layoutWidget);
    horizontalLayout = newLayout<QHBoxLayout>("horizontalLayout", frmSearch);
    editSearch = new QLineEdit(frmSearch);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setClearButtonEnabled(false);
    horizontalLayout->addWidget(editSearch);
    btnCleanSearch = new QToolButton(frmSearch);
    btnCleanSearch->setObjectName(QStringLiteral("btnCleanSearch"));
    btnCleanSearch->setAutoRaise(true);
    // A skin may give its own picture.
    btnCleanSearch->setIcon(view->style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr,
                                                        btnCleanSearch));
    horizontalLayout->addWidget(btnCleanSearch);
    verticalLayout_3->addWidget(frmSearch);

    frmLstItem = newFrame("frmLstItem", splitter);
    frmLstItem->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    frmLstItem->setMinimumSize(260, 0);
    verticalLayout_5 = newLayout<QVBoxLayout>("verticalLayout_5", frmLstItem);
    btnLstItemUp = newScrollButton("btnLstItemUp", Qt::UpArrow, frmLstItem);
    verticalLayout_5->addWidget(btnLstItemUp);
    scrollMapRight = newFrame("scrollMapRight", frmLstItem);
    verticalLayout = newLayout<QVBoxLayout>("verticalLayout", scrollMapRight);
    lstItem = newList("lstItem", scrollMapRight);
    verticalLayout->addWidget(lstItem);
    verticalLayout_5->addWidget(scrollMapRight);
    frmAbout3DUrl = newFrame("frmAbout3DUrl", frmLstItem);
    horizontalLayout_3 = newLayout<QHBoxLayout>("horizontalLayout_3", frmAbout3DUrl);
    // The spacer takes the free width and pushes the link label to the right edge.
    horizontalLayout_3->addItem(new QSpacerItem(101, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    labelAbout3DUrl = new QLabel(frmAbout3DUrl);
    labelAbout3DUrl->setObjectName(QStringLiteral("labelAbout3DUrl"));
    labelAbout3DUrl->setTextFormat(Qt::RichText);
    // The label opens a clicked link itself through the desktop, so no linkActivated slot is
    // connected.
    labelAbout3DUrl->setOpenExternalLinks(true);
    horizontalLayout_3->addWidget(labelAbout3DUrl);
    verticalLayout_5->addWidget(frmAbout3DUrl);
    btnLstItemDown = newScrollButton("btnLstItemDown", Qt::DownArrow, frmLstItem);
    verticalLayout_5->addWidget(btnLstItemDown);

    // Both panes already have the splitter as parent; adding them again settles their order, left
    // then right, which the stretch factor indexes below and the sizes in fitPopupToCatalogue
    // count on.
    splitter->addWidget(layoutWidget);
    splitter->addWidget(frmLstItem);
    splitter->setStretchFactor(0, 0);
    // Extra width goes to the profile pane when the popup grows, and the group pane keeps its
    // size.
    splitter->setStretchFactor(1, 1);

    // Tab visits both lists before the search box, although the box sits under the group list.
    // Each call places the second widget right after the first, so the chain has to be built in
    // this order.
    QWidget::setTabOrder(btnLstGroupUp, lstGroup);
    QWidget::setTabOrder(lstGroup, btnLstGroupDown);
    QWidget::setTabOrder(btnLstGroupDown, btnLstItemUp);
    QWidget::setTabOrder(btnLstItemUp, lstItem);
    QWidget::setTabOrder(lstItem, btnLstItemDown);
    QWidget::setTabOrder(btnLstItemDown, editSearch);
    QWidget::setTabOrder(editSearch, btnCleanSearch);
}

// The form comes first because everything after it reaches into its widgets; the models and the
// delegate must exist before the lists are given them. The group list stays without a model until
// setModel.
CxProfileView::CxProfileView(QWidget* parent)
    : QAbstractItemView(parent)
    , m_pForm(new Form)
{
    m_pForm->setupUi(this);
    // Nothing is drawn or scrolled by the view itself.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    retranslateForm();
    // Must follow retranslateForm, which writes the bare caption into the label; this call
    // replaces it with the link or hides the label. changeEvent keeps the same order.
    updateAbout3DLink();

    m_pForm->frmAbout3DUrl->hide();
    m_pForm->btnCleanSearch->setEnabled(false);
    // retranslateForm set the tool tip while the button was still enabled, so it is worked out
    // again now that the button is disabled.
    updateCleanSearchButton();

    // Scales the form's height by the zoom factor: 362 at a factor of 1.5 gives a minimum of 543.
    setMinimumHeight(int(OmResourceMgr::instance()->getZoomDPI() * height()));

    // Qt reports entered rows without a pressed button only when the mouse is tracked, and the
    // hover handling depends on those reports.
    m_pForm->lstGroup->setAttribute(Qt::WA_MouseTracking);
    m_pForm->lstItem->setAttribute(Qt::WA_MouseTracking);

    m_pItemModel = new CxProfileItemModel(this);
    m_pFilterModel = new QSortFilterProxyModel(this);
    // The chain runs catalogue, item model, filter, list. A row number from the list therefore
    // means nothing to the catalogue until catalogueIndexOf has mapped it.
    m_pFilterModel->setSourceModel(m_pItemModel);
    m_pFilterModel->setFilterKeyColumn(0);

    m_pDelegate = new CxProfileItemDelegate(this);
    // One delegate serves both lists. setItemDelegate takes no ownership, so the view as parent is
    // what deletes it.
    m_pForm->lstGroup->setItemDelegate(m_pDelegate);
    m_pForm->lstItem->setItemDelegate(m_pDelegate);
    m_pForm->lstItem->setModel(m_pFilterModel);

    for (QObject* watched :
         std::initializer_list<QObject*> { m_pForm->editSearch, m_pForm->btnLstGroupDown,
                                           m_pForm->btnLstGroupUp, m_pForm->btnLstItemDown,
                                           m_pForm->btnLstItemUp, m_pForm->frmSearch,
                                           m_pForm->frmAbout3DUrl, m_pForm->lstItem })
        watched->installEventFilter(this);

    // The slots are connected by hand although some carry auto-connect names. A call to
    // QMetaObject::connectSlotsByName on this view would make on_editSearch_textChanged and
    // on_btnCleanSearch_clicked run twice per signal.
    Form* f = m_pForm;
    // Needed besides currentChanged: clicking the group that is already current changes nothing
    // there, yet the pane may be showing another group after a hover or a search.
    connect(f->lstGroup, &QAbstractItemView::clicked, this, &CxProfileView::on_profileGroup_clicked);
    connect(f->lstGroup, &OmAutoScrollListView::enteredSignal, this,
            &CxProfileView::on_profileGroup_entered);
    connect(f->lstGroup, &OmAutoScrollListView::cursorMoveRight, this,
            &CxProfileView::on_profileGroup_more);
    connect(f->lstItem, &QAbstractItemView::clicked, this, &CxProfileView::on_profileItem_clicked);
    connect(f->lstItem, &OmAutoScrollListView::enteredSignal, this,
            &CxProfileView::on_profileItem_entered);
    connect(f->lstItem, &OmAutoScrollListView::cursorMoveLeft, this,
            &CxProfileView::on_profileItem_parent);
    connect(f->editSearch, &QLineEdit::textChanged, this, &CxProfileView::on_editSearch_textChanged);
    connect(f->btnCleanSearch, &QToolButton::clicked, this, &CxProfileView::on_btnCleanSearch_clicked);
    // The lists report whether there is more to scroll in a direction, and the matching button is
    // enabled or disabled with that.
    connect(f->lstGroup, &OmAutoScrollListView::needAutoScrollUp, f->btnLstGroupUp,
            &QWidget::setEnabled);
    connect(f->lstGroup, &OmAutoScrollListView::needAutoScrollDown, f->btnLstGroupDown,
            &QWidget::setEnabled);
    connect(f->lstItem, &OmAutoScrollListView::needAutoScrollUp, f->btnLstItemUp,
            &QWidget::setEnabled);
    connect(f->lstItem, &OmAutoScrollListView::needAutoScrollDown, f->btnLstItemDown,
            &QWidget::setEnabled);
    connect(f->btnLstGroupUp, &OmScrollButton::clicked, this, &CxProfileView::on_btnGroupPageUp);
    connect(f->btnLstGroupDown, &OmScrollButton::clicked, this, &CxProfileView::on_btnGroupPageDown);
    connect(f->btnLstItemUp, &OmScrollButton::clicked, this, &CxProfileView::on_btnItemPageUp);
    connect(f->btnLstItemDown, &OmScrollButton::clicked, this, &CxProfileView::on_btnItemPageDown);
}

CxProfileView::~CxProfileView()
{
    delete m_pForm;
}

// Run at construction and on each language change. It overwrites the link label with plain text,
// so callers follow it with updateAbout3DLink.
void CxProfileView::retranslateForm()
{
    m_pForm->editSearch->setToolTip(tr("Input the profile's name you want to search"));
    setAccessibleName(tr("Select Profile"));
    m_pForm->lstGroup->setAccessibleName(tr("Groups"));
    m_pForm->lstItem->setAccessibleName(tr("Profiles"));
    m_pForm->editSearch->setAccessibleName(tr("Search"));
    // Named even while disabled, when its tool tip is empty.
    m_pForm->btnCleanSearch->setAccessibleName(tr("Clear search box"));
    m_pForm->btnCleanSearch->setText(QString());
    m_pForm->labelAbout3DUrl->setText(tr("Learn more about 3D format"));
    updateCleanSearchButton();
}

// A disabled button gets no tool tip. Call this after every change of the button's enabled state,
// as Qt does not tie the two together.
void CxProfileView::updateCleanSearchButton()
{
    QToolButton* button = m_pForm->btnCleanSearch;
    button->setToolTip(button->isEnabled() ? tr("Clear search box") : QString());
}

// Gives an empty string for an address without a scheme or host, or with another scheme such as
// file; updateAbout3DLink takes that as the sign to hide the label.
QString CxProfileView::about3DLinkText(const QString& address, const QString& caption)
{
    // The address comes from the product file; only a web address becomes a
    // link, and nothing of it can leave the attribute.
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    // Both texts go into one arg call, which fills the markers in a single pass. With two chained
    // calls an encoded %2F in the address would be mistaken for the %2 marker and receive the
    // caption.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(QString::fromLatin1(url.toEncoded()).toHtmlEscaped(), caption.toHtmlEscaped());
}

// Sets the label alone; the frame around it is shown or hidden by showGroupItems. The link is
// visible when the address is usable and the listed group carries the flag.
void CxProfileView::updateAbout3DLink()
{
    const QString text = about3DLinkText(
        OmProductInfo::instance()->extendParam(QStringLiteral("about3DUrl"), QString()),
        tr("Learn more about 3D format"));
    m_pForm->labelAbout3DUrl->setText(text);
    // Without an address there is nothing to learn more from.
    m_pForm->labelAbout3DUrl->setVisible(!text.isEmpty());
}

// Escaping makes typed punctuation literal: "a.b" finds "A.B" but not "axb", and a lone "(" is no
// broken pattern. Blank input gives the empty pattern, which the filter proxy takes as no filter.
QRegularExpression CxProfileView::searchPattern(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QRegularExpression();
    return QRegularExpression(QRegularExpression::escape(trimmed),
                              QRegularExpression::CaseInsensitiveOption);
}

// A null model fails the cast too, so a catalogue once set stays until another one replaces it.
// Setting the same one again returns early and so does not connect the group list a second time.
void CxProfileView::setModel(QAbstractItemModel* model)
{
    auto* pModel = qobject_cast<CxProfileModel*>(model);
    if (!pModel || pModel == m_pModel)
        return;
    QAbstractItemView::setModel(model);
    // Set before the lists get the model, since showGroupItems and the index lookups read this
    // member.
    m_pModel = pModel;
    m_pDelegate->setModel(pModel);
    m_pItemModel->setSourceModel(pModel);
    m_pForm->lstGroup->setModel(pModel);
    // setModel on a list creates a fresh selection model, so this connection has to be made after
    // it and made again for each new catalogue.
    connect(m_pForm->lstGroup->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CxProfileView::on_profileGroup_currentChanged);
    // Until a profile is made current the right pane shows every profile
    // rather than the group rows.
    if (CxProfileAllGroup* pAll = pModel->groupAll())
        showGroupItems(pModel->groupModelIndex(pAll), false, QString());
}

CxProfileModel* CxProfileView::profileModel() const
{
    return m_pModel;
}

// Returns the entry at its present row; the stored index itself is left as it was taken.
QModelIndex CxProfileView::currentItemIndex() const
{
    return currentRowOf(m_currentItemIndex);
}

// The lookup goes by the internal id, not by the row: an entry stored at row 5 is found at row 4
// once a row above it is gone. An invalid index or one of another model comes back untouched,
// which is why callers check isValid and model afterwards.
QModelIndex CxProfileView::currentRowOf(const QModelIndex& index) const
{
    if (!m_pModel || !index.isValid() || index.model() != m_pModel)
        return index;
    return m_pModel->modelIndexByModelIndexID(quint32(index.internalId()));
}

// The profile list holds one group at a time, so the result is invalid for a profile of any other
// group and for one the filter hides. Call showGroupItems for the profile's group first.
QModelIndex CxProfileView::itemRowOf(const QModelIndex& catalogueIndex) const
{
    const QModelIndex fresh = currentRowOf(catalogueIndex);
    if (!fresh.isValid() || fresh.model() != m_pModel)
        return QModelIndex();
    const QModelIndex root = m_pItemModel->rootIndex();
    // Compared by internal id because the stored root may still carry an outdated row.
    if (!root.isValid() || fresh.parent().internalId() != root.internalId())
        return QModelIndex();
    // The item model numbers its rows as the group does, so the catalogue row can be used
    // directly; the filter then turns it into the visible row.
    return m_pFilterModel->mapFromSource(m_pItemModel->index(fresh.row(), fresh.column()));
}

// The way back from itemRowOf. If the filter leaves rows 1 and 4 of a group, the list's second row
// maps to row 4 of the item model and so to child 4 of that group.
QModelIndex CxProfileView::catalogueIndexOf(const QModelIndex& filterIndex) const
{
    if (!m_pModel || !filterIndex.isValid() || filterIndex.model() != m_pFilterModel)
        return QModelIndex();
    const QModelIndex row = m_pFilterModel->mapToSource(filterIndex);
    // The root is looked up again because it serves as the parent below, and the group itself may
    // have moved since it was listed.
    const QModelIndex root = currentRowOf(m_pItemModel->rootIndex());
    if (!row.isValid() || !root.isValid())
        return QModelIndex();
    return m_pModel->index(row.row(), row.column(), root);
}

// The ordinary comparison of QModelIndex includes the row, so an index taken before a row shift
// would look like another entry. Two invalid indexes count as the same, one invalid index differs
// from a valid one.
bool CxProfileView::isSameEntry(const QModelIndex& a, const QModelIndex& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.model() == b.model() && a.internalId() == b.internalId();
}

void CxProfileView::setCurrentItemIndex(const QModelIndex& index)
{
    if (isSameEntry(index, m_currentItemIndex))
        return;
    // Stored before the checks: an invalid or foreign index still replaces the current entry,
    // while both lists keep what they show.
    m_currentItemIndex = index;
    const QModelIndex fresh = currentRowOf(index);
    if (!fresh.isValid() || fresh.model() != m_pModel)
        return;
    // A group row stands for its group, with no profile marked.
    const bool isProfile = fresh.parent().isValid();
    const QModelIndex group = isProfile ? fresh.parent() : fresh;
    m_pForm->lstGroup->setCurrentIndex(group);
    // Changing the current group already lists it through currentChanged, but no signal comes when
    // that group was current before. The explicit call also drops the filter, without which
    // itemRowOf could miss the profile.
    showGroupItems(group, false, QString());
    m_pForm->lstItem->setCurrentIndex(isProfile ? itemRowOf(fresh) : QModelIndex());
}

// Has no shortcut for an unchanged entry, unlike setCurrentItemIndex, because hovering or
// searching may have left the lists elsewhere since the last popup. The stored current entry is
// not touched.
void CxProfileView::preparePopup(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QModelIndex fresh = currentRowOf(index);
    if (!fresh.isValid() || fresh.model() != m_pModel)
        return;
    // Clearing emits textChanged when there was text, and that slot disables the clear button and
    // resets the filter.
    m_pForm->editSearch->clear();
    const bool isProfile = fresh.parent().isValid();
    const QModelIndex group = isProfile ? fresh.parent() : fresh;
    showGroupItems(group, false, QString());
    m_pForm->lstGroup->setFocus(Qt::OtherFocusReason);
    m_pForm->lstGroup->setCurrentIndex(group);
    // Taken after the group has been listed and made current, since a row mapped earlier would
    // belong to the previous contents. It is invalid for a group row, which clears the current
    // profile.
    const QModelIndex row = isProfile ? itemRowOf(fresh) : QModelIndex();
    // The profile list is focused last, so the keyboard ends up there.
    m_pForm->lstItem->setFocus(Qt::OtherFocusReason);
    m_pForm->lstItem->setCurrentIndex(row);
    m_pForm->lstItem->scrollTo(row, QAbstractItemView::EnsureVisible);
}

// Measures every row's text first, then derives pane widths from the present geometry, so the
// popup must already be laid out. A view that is its own window has no popup to widen and is left
// alone.
void CxProfileView::fitPopupToCatalogue(int maximumWidth)
{
    QWidget* popup = window();
    if (!m_pModel || !popup || popup == this)
        return;
    // The widths the rows paint their texts in (the rows' own layout: the
    // picture, 10 pixels, then the text), measured in the lists' fonts.
    QFont groupFont = m_pForm->lstGroup->font();
    // Widths are taken in bold, so that names drawn in bold fit.
    groupFont.setWeight(QFont::Bold);
    const QFontMetrics groupMetrics(groupFont);
    // Looked up in the context of CxProfileGroup, so the translated word is measured and not the
    // English one.
    const QString tag = QLatin1Char(' ') + QCoreApplication::translate("CxProfileGroup", "New");
    int groupText = 0;
    if (CxProfileGroup* root = m_pModel->rootGroup()) {
        for (int i = 0; i < root->groupCount(); ++i) {
            const CxProfileGroup* group = root->groupByIndex(i);
            if (!group)
                continue;
            int width = group->icon().width() + 10 + groupMetrics.horizontalAdvance(group->name());
            if (group->getFlags() & 1)
                width += groupMetrics.horizontalAdvance(tag);
            // Room for the arrow picture is added to each group, whether or not it is drawn at the
            // moment.
            groupText = qMax(groupText, width + m_pModel->moreIcon().width());
        }
    }
    QFont nameFont = m_pForm->lstItem->font();
    QFont descriptionFont = nameFont;
    nameFont.setWeight(QFont::Bold);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics descriptionMetrics(descriptionFont);
    // Room for the badge pictures that are switched on, plus 4 pixels. It is added to the name
    // line and not to the description.
    const int badges = (m_pModel->cudaShow() ? m_pModel->cudaIcon().width() : 0)
                       + (m_pModel->atiShow() ? m_pModel->atiIcon().width() : 0) + 4;
    int itemText = 0;
    if (CxProfileAllGroup* all = m_pModel->groupAll()) {
        for (int i = 0; i < all->itemCount(); ++i) {
            const CxProfileItem* profile = all->item(i);
            if (!profile)
                continue;
            const int text = qMax(nameMetrics.horizontalAdvance(profile->name()) + badges,
                                  descriptionMetrics.horizontalAdvance(profile->description()));
            itemText = qMax(itemText, profile->iconLarge().width() + 10 + text);
        }
    }
    // Everything around the two lists' rows stays as it is; a scroll bar
    // may come and go with the rows.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // What the pane needs beyond its rows: pane width minus viewport width, plus a scroll bar's
    // width. A pane of 270 with a viewport of 260 and a bar of 17 gives 27.
    const int groupChrome = m_pForm->layoutWidget->width() - m_pForm->lstGroup->viewport()->width() + scrollBar;
    const int itemChrome = m_pForm->frmLstItem->width() - m_pForm->lstItem->viewport()->width() + scrollBar;
    const int around = popup->width() - m_pForm->layoutWidget->width() - m_pForm->frmLstItem->width();
    // A pane does not shrink below its present width. A text of 200 with 17 around it asks for
    // 221, which replaces a pane of 180.
    const int groupPane = qMax(m_pForm->layoutWidget->width(), groupText + groupChrome + 4);
    const int itemPane = qMax(m_pForm->frmLstItem->width(), itemText + itemChrome + 4);
    // With 10 pixels around, a group pane of 221 and a profile pane of 361 the popup wants 592. A
    // maximum of 500 cuts that, and the profile pane takes the loss: 500 - 10 - 221 = 269.
    const int wanted = qMin(maximumWidth, around + groupPane + itemPane);
    // The present width can exceed the wanted one only when it is above the maximum; the popup is
    // not narrowed then.
    if (wanted > popup->width())
        popup->resize(wanted, popup->height());
    // Set after the resize, so that the splitter divides the new width. The lower bound of 0
    // covers a maximum too small for the group pane.
    m_pForm->splitter->setSizes({ groupPane, qMax(0, wanted - around - groupPane) });
}

// Works without a model or with an invalid group too: the link row is hidden then. The text counts
// only when filtered is true; otherwise an earlier filter is removed.
void CxProfileView::showGroupItems(const QModelIndex& groupIndex, bool filtered,
                                   const QString& text)
{
    m_pItemModel->setRootIndex(groupIndex);
    const CxProfileGroup* pGroup = m_pModel ? m_pModel->groupByModelIndex(groupIndex) : nullptr;
    // The same flag bit that adds the "New" tag in fitPopupToCatalogue.
    m_pForm->frmAbout3DUrl->setVisible(pGroup && (pGroup->getFlags() & 1) != 0);
    m_pFilterModel->setFilterRegularExpression(searchPattern(filtered ? text : QString()));
}

void CxProfileView::on_profileGroup_clicked(const QModelIndex& idxGroup)
{
    showGroupItems(idxGroup, false, QString());
}

void CxProfileView::on_profileGroup_currentChanged(const QModelIndex& current, const QModelIndex&)
{
    // A reset of the catalogue leaves no current group: keep what is shown.
    if (current.isValid())
        showGroupItems(current, false, QString());
}

// Hovering moves the selection but not the current index, so no currentChanged follows and the
// profiles stay until the delay has passed. The timer carries no group: showGroup uses whatever is
// selected when it fires.
void CxProfileView::on_profileGroup_entered(const QModelIndex& idxGroup)
{
    if (!idxGroup.isValid())
        return;
    m_pForm->lstGroup->setFocus();
    m_pForm->lstGroup->selectionModel()->select(idxGroup, QItemSelectionModel::ClearAndSelect);
    QTimer::singleShot(kHoverDelayMs, this, &CxProfileView::showGroup);
}

// Runs after the hover delay, when the selection may have changed or been lost in a model reset;
// without exactly one selected group nothing is done.
void CxProfileView::showGroup()
{
    const QModelIndexList selected = m_pForm->lstGroup->selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return;
    OmAutoScrollListView* lstItem = m_pForm->lstItem;
    // Once the pointer has reached the profiles, the highlight returns to the group they belong to
    // and the list is left unchanged under the pointer.
    if (lstItem->rect().contains(lstItem->mapFromGlobal(QCursor::pos()))) {
        // The pointer crossed other groups on its way to the profiles.
        m_pForm->lstGroup->selectionModel()->select(currentRowOf(m_pItemModel->rootIndex()),
                                                    QItemSelectionModel::ClearAndSelect);
        return;
    }
    showGroupItems(selected.first(), false, QString());
}

// Moves the keyboard to the profiles. The current row is selected again because hovering may have
// left the highlight on another one; on_profileItem_parent does the same on the way back.
void CxProfileView::on_profileGroup_more()
{
    OmAutoScrollListView* lstItem = m_pForm->lstItem;
    lstItem->setFocus();
    lstItem->scrollTo(lstItem->currentIndex(), QAbstractItemView::EnsureVisible);
    lstItem->selectionModel()->select(lstItem->currentIndex(), QItemSelectionModel::ClearAndSelect);
}

void CxProfileView::on_profileItem_entered(const QModelIndex& idxFilter)
{
    if (!idxFilter.isValid())
        return;
    m_pForm->lstItem->setFocus();
    m_pForm->lstItem->selectionModel()->select(idxFilter, QItemSelectionModel::ClearAndSelect);
}

void CxProfileView::on_profileItem_parent()
{
    OmAutoScrollListView* lstGroup = m_pForm->lstGroup;
    lstGroup->setFocus();
    lstGroup->scrollTo(lstGroup->currentIndex(), QAbstractItemView::EnsureVisible);
    lstGroup->selectionModel()->select(lstGroup->currentIndex(), QItemSelectionModel::ClearAndSelect);
}

// Also serves the Return key through eventFilter. An index that maps to no catalogue entry, such
// as the one an empty list gives, ends here without a signal.
void CxProfileView::on_profileItem_clicked(const QModelIndex& idxFilter)
{
    const QModelIndex picked = catalogueIndexOf(idxFilter);
    if (!picked.isValid())
        return;
    // The catalogue index is taken before this call, which relists the group without a filter and
    // so can change what the filter's rows mean. Picking the current profile again returns early
    // in there, but the signal below is still emitted.
    setCurrentItemIndex(picked);
    emit currentItemIndexChanged(picked);
}

// Filters the group that is listed at the moment; the switch to all profiles happened when the box
// received the focus, in eventFilter.
void CxProfileView::on_editSearch_textChanged(const QString& strSearchText)
{
    m_pForm->btnCleanSearch->setEnabled(!strSearchText.isEmpty());
    updateCleanSearchButton();
    m_pFilterModel->setFilterRegularExpression(searchPattern(strSearchText));
}

void CxProfileView::on_btnCleanSearch_clicked()
{
    // The textChanged signal does the rest: it removes the filter and disables the button.
    m_pForm->editSearch->clear();
}

void CxProfileView::on_btnGroupPageDown()
{
    m_pForm->lstGroup->on_btnPageDown_clicked();
}

void CxProfileView::on_btnGroupPageUp()
{
    m_pForm->lstGroup->on_btnPageUp_clicked();
}

void CxProfileView::on_btnItemPageDown()
{
    m_pForm->lstItem->on_btnPageDown_clicked();
}

void CxProfileView::on_btnItemPageUp()
{
    m_pForm->lstItem->on_btnPageUp_clicked();
}

// Returning true ends the event here; the other paths hand it to the base class, so the watched
// widget still gets its normal handling.
bool CxProfileView::eventFilter(QObject* watched, QEvent* event)
{
    Form* f = m_pForm;
    const QEvent::Type type = event->type();

    if (watched == f->editSearch) {
        if (type == QEvent::FocusIn && m_pModel) {
            if (CxProfileAllGroup* pAll = m_pModel->groupAll()) {
                const QModelIndex all = m_pModel->groupModelIndex(pAll);
                // Text left from an earlier search is applied again, so the list matches the box
                // as soon as it has the focus.
                showGroupItems(all, true, f->editSearch->text());
                // Marks where the listed profiles come from; the current
                // group stays, so that keys and clicks go on from there.
                f->lstGroup->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
            }
        } else if (type == QEvent::ShortcutOverride && isReturnKey(event)) {
            // Accepting the override makes Qt deliver Return to the search box as an ordinary key
            // press instead of triggering a shortcut.
            event->accept();
            return true;
        }
        return QAbstractItemView::eventFilter(watched, event);
    }

    if (watched == f->lstItem && type == QEvent::KeyPress && isReturnKey(event)) {
        // Return picks the highlighted profile, as a click would.
        const QModelIndexList selected = f->lstItem->selectionModel()->selectedIndexes();
        // The selected row comes before the current one, because hovering moves only the selection
        // and the highlighted profile is the one meant.
        on_profileItem_clicked(selected.size() == 1 ? selected.first() : f->lstItem->currentIndex());
        return true;
    }

    if (type == QEvent::Enter || type == QEvent::Leave) {
        // Entering a button starts the scrolling of its list and leaving it stops it, so both
        // events must reach the same call.
        const bool on = type == QEvent::Enter;
        if (watched == f->btnLstGroupUp)
            f->lstGroup->autoScrollUp(on);
        else if (watched == f->btnLstGroupDown)
            f->lstGroup->autoScrollDown(on);
        else if (watched == f->btnLstItemUp)
            f->lstItem->autoScrollUp(on);
        else if (watched == f->btnLstItemDown)
            f->lstItem->autoScrollDown(on);
        return QAbstractItemView::eventFilter(watched, event);
    }

    if ((watched == f->frmSearch || watched == f->frmAbout3DUrl)
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
            || type == QEvent::MouseButtonDblClick)) {
        // A plain frame ignores mouse events and Qt would pass them on to its parents; a click
        // beside the search box or the link ends here instead.
        event->accept();
        return true;
    }
    return QAbstractItemView::eventFilter(watched, event);
}

void CxProfileView::changeEvent(QEvent* event)
{
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Rewrites the link label as bare text, so the link has to be built again afterwards.
        retranslateForm();
        updateAbout3DLink();
    }
}

void CxProfileView::focusInEvent(QFocusEvent* event)
{
    // The combo box focuses its view when the popup opens: the keyboard
    // belongs to the profile list then, as the popup was prepared.
    m_pForm->lstItem->setFocus(event->reason());
}

// The entry's type decides which list is asked. An identifier the catalogue does not know gives an
// empty rectangle.
QRect CxProfileView::visualRect(const QModelIndex& index) const
{
    const CxProfileModelItem* pEntry =
        m_pModel && index.isValid() ? m_pModel->modelItemByModelIndexID(quint32(index.internalId()))
                                    : nullptr;
    if (!pEntry)
        return QRect();
    if (pEntry->itemType() == CxProfileModelItem::Type_Group) {
        const QModelIndex fresh = currentRowOf(index);
        return m_pForm->lstGroup->visualRect(fresh).translated(m_pForm->lstGroup->pos());
    }
    if (pEntry->itemType() == CxProfileModelItem::Type_Item)
        return m_pForm->lstItem->visualRect(itemRowOf(index)).translated(m_pForm->lstItem->pos());
    return QRect();
}

// For a profile both lists move: the left one to its group, the right one to the profile.
void CxProfileView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const CxProfileModelItem* pEntry =
        m_pModel && index.isValid() ? m_pModel->modelItemByModelIndexID(quint32(index.internalId()))
                                    : nullptr;
    if (!pEntry)
        return;
    const QModelIndex fresh = currentRowOf(index);
    if (pEntry->itemType() == CxProfileModelItem::Type_Group) {
        m_pForm->lstGroup->scrollTo(fresh, hint);
    } else if (pEntry->itemType() == CxProfileModelItem::Type_Item) {
        m_pForm->lstGroup->scrollTo(fresh.parent(), hint);
        // When another group is listed or the filter hides the profile, the mapped index is
        // invalid and the list does not scroll.
        m_pForm->lstItem->scrollTo(itemRowOf(fresh), hint);
    }
}

QModelIndex CxProfileView::indexAt(const QPoint& point) const
{
    if (m_pForm->lstGroup->rect().contains(point))
        return m_pForm->lstGroup->indexAt(point);
    // The group list's indexes are catalogue indexes already, while a profile row has to be mapped
    // back through the filter.
    if (m_pForm->lstItem->rect().contains(point))
        return catalogueIndexOf(m_pForm->lstItem->indexAt(point));
    return QModelIndex();
}

// The inner lists handle the cursor keys themselves, so the outer view offers no target to move
// to.
QModelIndex CxProfileView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    return QModelIndex();
}

int CxProfileView::horizontalOffset() const
{
    return 0;
}

// The outer view does not scroll, so both offsets stay 0; the inner lists keep their own scroll
// positions.
int CxProfileView::verticalOffset() const
{
    return 0;
}

bool CxProfileView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

// Left empty because the visible selection lives in the selection models of the two inner lists.
void CxProfileView::setSelection(const QRect&, QItemSelectionModel::SelectionFlags)
{
}

// Unites the rectangles of all cells in the selection, taking rows and columns relative to the
// view's own root index. Without a model or a selection the region is empty.
QRegion CxProfileView::visualRegionForSelection(const QItemSelection& selection) const
{
    if (selection.isEmpty() || !model())
        return QRegion(QRect());
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            for (int column = range.left(); column <= range.right(); ++column)
                region += visualRect(model()->index(row, column, rootIndex()));
        }
    }
    return region;
}
