/*
 * Shows a CxVideoModel as a tree in one of two layouts: a list without header, whose rows are
 * painted from skin pictures, and a report with a header whose column widths are remembered.
 * setModel connects the model's signals, installs a delegate per column and mirrors the model's
 * check state in the header. Columns are addressed by key, and column() turns a key into a
 * section, or -1. m_bLayoutGuard is lowered while the code itself moves or resizes sections, so
 * that those changes are not saved as the user's widths. The trigger functions select a row and
 * emit a command signal 200 ms later if that row is still the sole selection. Painting goes from
 * drawRow, which lays the row background, to drawBranches and the column delegates.
 */
#include "cxvideoview.h"

#include "cxcheckboxheaderview.h"
#include "cxfiledrop.h"
#include "cxprofilebox.h"
#include "cxvideoitem3dflagsdelegate.h"
#include "cxvideoiteminputdelegate.h"
#include "cxvideoitemoperationdelegate.h"
#include "cxvideoitemoutputdelegate.h"
#include "cxvideoitemprofiledelegate.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxviewlog.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

namespace {

// The program's own picture for each kind of default thumbnail, in the order
// of the large forms; a small form uses the file of its large form. The
// chapter pictures have none.
const char* const fallbackFiles[] = {
    "video.png",
    "audio.png",
    "merge.png",
    "trim.png",
    "merge.png",
    "DVD.png",
    "BD.png",
    "cue.png",
    nullptr,
};
// Counts the null entry too, giving 9. thumbImage takes a thumb number modulo this count, so the
// small forms must follow the large ones in the same order.
constexpr int kindCount = int(sizeof(fallbackFiles) / sizeof(fallbackFiles[0]));

} // namespace

// Ends with a null pointer, because setShownColumns is given the bare array without a length.
const char* const CxVideoView::shownColumnKeys[] = {
    CxVideoModelItem::cxvideo_column_name,
    CxVideoModelItem::cxvideo_column_duration,
    CxVideoModelItem::cxvideo_column_trimmed_length,
    CxVideoModelItem::cxvideo_column_profile,
    CxVideoModelItem::cxvideo_column_operation,
    CxVideoModelItem::cxvideo_column_output,
    CxVideoModelItem::cxvideo_column_3dflags,
    nullptr
};

// Runs before there is a model: column() gives -1 until setModel, so the arranging code has to
// cope with missing columns.
CxVideoView::CxVideoView(QWidget* parent)
    : QTreeView(parent)
{
    // An unset border is a null QRect, whose right and bottom are -1. paintItemBackground and
    // drawRow raise such values to 0.
    for (QRect& border : m_borders)
        border = QRect();

    m_pHeader = new CxCheckBoxHeaderView(Qt::Horizontal, this);
    m_pHeader->setObjectName(QStringLiteral("cxCheckBoxHeaderView"));
    m_pHeader->setVideoView(this);
    setHeader(m_pHeader);

    // Both switches are read once here. Delegates, column order and widths depend on them, so a
    // later change of a switch would not reach this view.
    m_bZenith = OmProductInfo::productSwitch("zenithProduct");
    m_bProfileLock = OmProductInfo::productSwitch("ProfileChangeDisabled");

    connect(m_pHeader, &CxCheckBoxHeaderView::checkStateChanged, this, &CxVideoView::onHeaderCheckStateChanged);

    m_pInputDelegate = new CxVideoItemInputDelegate(this);
    m_pInputDelegate->setVideoView(this);
    m_pProfileDelegate = new CxVideoItemProfileDelegate(this);
    m_pProfileDelegate->setVideoView(this);
    m_pOutputDelegate = new CxVideoItemOutputDelegate(this);
    m_pOutputDelegate->setVideoView(this);
    // With the profile lock no delegate is made for this column; installDelegates tests for a null
    // delegate for this reason.
    if (!m_bProfileLock) {
        m_p3DFlagsDelegate = new CxVideoItem3DFlagsDelegate(this);
        m_p3DFlagsDelegate->setVideoView(this);
    }
    m_pOperationDelegate = new CxVideoItemOperationDelegate(this);
    m_pOperationDelegate->setVideoView(this);
    // New row heights are laid out once the announcing is over: one layout
    // for all the rows announced, since a disc brings thousands at once and
    // a layout per row would cost the square of their number.
    connect(m_pInputDelegate, &QAbstractItemDelegate::sizeHintChanged, this, [this] { scheduleDelayedItemsLayout(); });

    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setMouseTracking(true);

    // The edit triggers below the selection setup cover double click and the edit key; this
    // connection opens the profile editor on a single click.
    connect(this, &QAbstractItemView::clicked, this, &CxVideoView::profileItemEdit);
    // resizeListView and restoreReportViewState work out widths that fill the viewport themselves;
    // a stretched last section would override the width they give it.
    m_pHeader->setStretchLastSection(false);
    connect(m_pHeader, &QHeaderView::sectionResized, this, &CxVideoView::onHeaderSectionResized);

    setViewMode(ListMode);

    connect(this, &QTreeView::collapsed, this, &CxVideoView::onItemCollapsed);
    connect(this, &QTreeView::expanded, this, &CxVideoView::onItemExpanded);
}

CxVideoView::~CxVideoView() = default;

// Takes only a CxVideoModel. Null, a model of another class and the model already in use are
// ignored, so a model can be replaced but not taken away through this call.
void CxVideoView::setModel(QAbstractItemModel* model)
{
    auto* videoModel = qobject_cast<CxVideoModel*>(model);
    if (!videoModel || videoModel == m_pModel)
        return;
    // Without this the replaced model, if it lives on, would keep driving the header check box and
    // the row layout of this view.
    if (m_pModel) {
        disconnect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CxVideoView::onModelRowsInserted);
        disconnect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CxVideoView::onModelRowsRemoved);
        disconnect(m_pModel, &QAbstractItemModel::dataChanged, this, &CxVideoView::onModelDataChanged);
        disconnect(m_pModel, &QAbstractItemModel::headerDataChanged, this, &CxVideoView::onModelHeaderDataChanged);
    }
    // The reset below gives every section a default size; that is no user's choice.
    const bool guard = m_bLayoutGuard;
    m_bLayoutGuard = false;
    // Set ahead of the base call, since column() and the overrides that QTreeView::setModel can
    // reach read m_pModel.
    m_pModel = videoModel;
    QTreeView::setModel(videoModel);
    resizeListView();
    // Qt runs slots in the order of connection. Connecting after QTreeView::setModel lets the base
    // class take in new or removed rows before these slots look at the view.
    connect(videoModel, &QAbstractItemModel::rowsInserted, this, &CxVideoView::onModelRowsInserted);
    connect(videoModel, &QAbstractItemModel::rowsRemoved, this, &CxVideoView::onModelRowsRemoved);
    connect(videoModel, &QAbstractItemModel::dataChanged, this, &CxVideoView::onModelDataChanged);
    // The root's check state is announced on the name column's header section.
    connect(videoModel, &QAbstractItemModel::headerDataChanged, this, &CxVideoView::onModelHeaderDataChanged);

    // The delegates and the check section are looked up by column key, so the model is told its
    // columns first.
    videoModel->setShownColumns(shownColumnKeys);
    installDelegates();

    m_pHeader->setCheckSection(column(CxVideoModelItem::cxvideo_column_name));
    m_bLayoutGuard = guard;
    // Called directly because setViewMode returns at once when the mode does not change, and the
    // new model's columns still have to be arranged.
    changeShowViewMode(m_viewMode);
    onModelDataChangedImpl();
}

void CxVideoView::installDelegates()
{
    // Clears each section first, so that a delegate does not stay on a section that now holds
    // another column.
    for (int section = 0; section < m_pModel->columnCount(); ++section)
        setItemDelegateForColumn(section, nullptr);
    auto install = [this](const char* key, QAbstractItemDelegate* delegate) {
        // A key the model does not place gives a negative section and is skipped, as is a delegate
        // that was not created. Such a column is painted by the view's default delegate.
        const int section = column(key);
        if (section >= 0 && delegate)
            setItemDelegateForColumn(section, delegate);
    };
    install(CxVideoModelItem::cxvideo_column_name, m_pInputDelegate);
    if (m_bProfileDelegate)
        install(CxVideoModelItem::cxvideo_column_profile, m_pProfileDelegate);
    install(CxVideoModelItem::cxvideo_column_operation, m_pOperationDelegate);
    install(CxVideoModelItem::cxvideo_column_output, m_pOutputDelegate);
    install(CxVideoModelItem::cxvideo_column_3dflags, m_p3DFlagsDelegate);
}

CxVideoModel* CxVideoView::cxVideoModel() const
{
    return m_pModel;
}

CxCheckBoxHeaderView* CxVideoView::checkBoxHeader() const
{
    return m_pHeader;
}

int CxVideoView::column(const char* key) const
{
    // Callers take a negative result as "no such column" and leave that column out, which also
    // makes them work without a model.
    return m_pModel ? m_pModel->keyColumn(key) : -1;
}

CxVideoView::ViewMode CxVideoView::viewMode() const
{
    return m_viewMode;
}

void CxVideoView::setViewMode(ViewMode mode)
{
    if (mode == m_viewMode)
        return;
    // Must come before the columns are rearranged and before m_viewMode changes:
    // saveReportViewState reads the live widths and returns at once outside ReportMode.
    if (m_viewMode == ReportMode)
        saveReportViewState();
    changeShowViewMode(mode);
    m_viewMode = mode;
    updateSizeHints(QModelIndex());
}

void CxVideoView::hideProfileColumn()
{
    // The section itself is not hidden: the flag keeps its delegate from being installed. It is
    // read in installDelegates, which setModel runs, so set it before the model.
    m_bProfileDelegate = false;
}

void CxVideoView::setSectionWidth(int section, int width)
{
    // Accepts a section of -1, so a caller can pass the result of column() unchecked. A negative
    // width becomes 0.
    if (section >= 0)
        m_pHeader->resizeSection(section, qMax(0, width));
}

void CxVideoView::changeShowViewMode(ViewMode mode)
{
    // Hiding and moving sections can emit sectionResized. The old guard value is kept and put
    // back, not simply set to true, because setModel calls this with the guard already lowered.
    const bool guard = m_bLayoutGuard;
    m_bLayoutGuard = false;
    auto show = [this](const char* key, bool shown) {
        const int section = column(key);
        if (section >= 0)
            setColumnHidden(section, !shown);
    };
    // Moves a column to a visual position. Calls must go from left to right: a move to a position
    // shifts the sections behind it but leaves the ones before it alone, so places already filled
    // stay filled.
    auto place = [this](const char* key, int visual) {
        const int section = column(key);
        if (section < 0)
            return;
        const int from = m_pHeader->visualIndex(section);
        if (from != visual && from >= 0)
            m_pHeader->moveSection(from, visual);
    };
    if (mode == ListMode) {
        m_pHeader->hide();
        if (m_pModel) {
            show(CxVideoModelItem::cxvideo_column_duration, false);
            show(CxVideoModelItem::cxvideo_column_trimmed_length, false);
            show(CxVideoModelItem::cxvideo_column_operation, true);
            if (!m_bZenith)
                show(CxVideoModelItem::cxvideo_column_3dflags, false);
            else if (m_bProfileLock)
                show(CxVideoModelItem::cxvideo_column_3dflags, true);
            // Hidden sections keep a visual index too. Filling the places from 0 upwards pushes
            // the hidden duration columns behind the shown ones.
            place(CxVideoModelItem::cxvideo_column_name, 0);
            place(CxVideoModelItem::cxvideo_column_output, 1);
            if (m_bZenith) {
                if (!m_bProfileLock)
                    place(CxVideoModelItem::cxvideo_column_3dflags, 2);
                place(CxVideoModelItem::cxvideo_column_profile, 3);
                place(CxVideoModelItem::cxvideo_column_operation, 4);
            } else {
                place(CxVideoModelItem::cxvideo_column_profile, 2);
                place(CxVideoModelItem::cxvideo_column_operation, 3);
            }
            // resizeListView lowers the guard for its own changes and puts back the value it
            // finds.
            m_bLayoutGuard = guard;
            resizeListView();
        }
    } else if (mode == ReportMode) {
        m_pHeader->show();
        if (m_pModel) {
            if (m_bZenith) {
                show(CxVideoModelItem::cxvideo_column_duration, false);
            } else {
                show(CxVideoModelItem::cxvideo_column_duration, true);
                show(CxVideoModelItem::cxvideo_column_3dflags, false);
            }
            show(CxVideoModelItem::cxvideo_column_trimmed_length, true);
            show(CxVideoModelItem::cxvideo_column_operation, false);
            m_bLayoutGuard = guard;
            // Restoring needs the viewport of the shown header.
            restoreReportViewState();
        }
    }
    m_bLayoutGuard = guard;
    viewport()->update();
}

// Shares the viewport width among the list columns. With zoom 1, width 600, indentation 20 and no
// zenith switch, profile is 82, operation 36 and reserve 145; output gets (600 - 145 - 36 - 82) /
// 2 = 168 and name the remaining 314, so the widths add up to 600.
void CxVideoView::resizeListView()
{
    if (!m_pModel)
        return;
    const double z = OmResourceMgr::instance()->getZoomDPI();
    const int width = viewport()->width();
    // Under the profile lock the 3D flags column has no width, so it takes nothing from the others
    // even though it is not hidden.
    const int type = m_bZenith && !m_bProfileLock ? int(40 * z + 10) : 0;
    const int profile = int(72 * z + 10);
    const int operation = int(16 * z + 20);
    const int reserve = int(indentation() + 125 * z);
    // A narrow viewport leaves the two name columns no room rather than a negative one.
    const int output = qMax(0, (width - reserve - operation - profile - type) / 2);
    // Taken as the remainder, so the odd pixel lost in halving goes to the name. At width 200 in
    // the example above output falls to 0 and name gets 82.
    const int name = qMax(0, width - output - operation - profile - type);

    const bool guard = m_bLayoutGuard;
    m_bLayoutGuard = false;
    setSectionWidth(column(CxVideoModelItem::cxvideo_column_name), name);
    setSectionWidth(column(CxVideoModelItem::cxvideo_column_output), output);
    if (m_bZenith)
        setSectionWidth(column(CxVideoModelItem::cxvideo_column_3dflags), type);
    setSectionWidth(column(CxVideoModelItem::cxvideo_column_profile), profile);
    setSectionWidth(column(CxVideoModelItem::cxvideo_column_operation), operation);
    m_bLayoutGuard = guard;
}

// Fills the state with weights, not pixels; restoreReportViewState scales them to the viewport.
// Without the zenith switch they add up to 60, so a viewport of 600 gives name 200, duration 60,
// trimmed length 60, profile 160 and output 120.
void CxVideoView::initReportViewState()
{
    m_reportViewState.clear();
    auto add = [this](const char* key, int weight) {
        const int section = column(key);
        if (section >= 0)
            m_reportViewState.append({ section, weight });
    };
    add(CxVideoModelItem::cxvideo_column_name, 20);
    if (!m_bZenith)
        add(CxVideoModelItem::cxvideo_column_duration, 6);
    add(CxVideoModelItem::cxvideo_column_trimmed_length, 6);
    add(CxVideoModelItem::cxvideo_column_profile, 16);
    add(CxVideoModelItem::cxvideo_column_output, 12);
    // The locked column still gets an entry, with weight 0, so that it has a place in the order
    // and restoreReportViewState can set it to no width.
    if (m_bZenith)
        add(CxVideoModelItem::cxvideo_column_3dflags, m_bProfileLock ? 0 : 3);
}

// Records the shown columns from left to right, so an entry's place in the list is the visual
// position it is restored to. Must run while the report's widths are still in the header.
void CxVideoView::saveReportViewState()
{
    if (m_viewMode != ReportMode || !m_pHeader)
        return;
    m_reportViewState.clear();
    qCDebug(lcCxView, "saveReportViewState:");
    int n = 0;
    for (int visual = 0; visual < m_pHeader->count(); ++visual) {
        const int section = m_pHeader->logicalIndex(visual);
        if (section < 0 || m_pHeader->isSectionHidden(section))
            continue;
        const int size = m_pHeader->sectionSize(section);
        m_reportViewState.append({ section, size });
        qCDebug(lcCxView, "%d: %d,%d", n++, section, size);
    }
}

// Applies the saved order and widths, scaled to the viewport. The saved state itself is not
// changed, so repeated resizing scales from the user's widths and not from the last result, and
// rounding does not build up.
void CxVideoView::restoreReportViewState()
{
    auto sum = [this]() {
        qint64 total = 0;
        for (const ColumnWidth& entry : m_reportViewState)
            total += entry.width;
        return total;
    };
    if (m_reportViewState.isEmpty())
        initReportViewState();
    // 64 bits wide, as it adds up widths of any saved size.
    qint64 total = sum();
    // A state saved while every column was squeezed to nothing gives no
    // proportions; the defaults do.
    if (total <= 0) {
        initReportViewState();
        total = sum();
    }
    const int width = viewport()->width();
    if (!m_pHeader || total <= 0)
        return;
    // Resizing with the guard up would save a half restored row of widths over the list that the
    // loop below is still reading.
    const bool guard = m_bLayoutGuard;
    m_bLayoutGuard = false;
    qCDebug(lcCxView, "restoreReportViewState:");
    // The last column takes the rest, except a Type column that the profile
    // lock keeps at no width: then the column before it does.
    const int lockedType = m_bZenith && m_bProfileLock ? column(CxVideoModelItem::cxvideo_column_3dflags) : -1;
    int restIndex = int(m_reportViewState.size()) - 1;
    if (restIndex > 0 && m_reportViewState.at(restIndex).section == lockedType)
        --restIndex;
    int given = 0;
    for (int i = 0; i < m_reportViewState.size(); ++i) {
        const ColumnWidth& entry = m_reportViewState.at(i);
        // Entry i belongs at visual position i. Going upwards keeps the places already set, and
        // sections without an entry end up behind the listed ones.
        const int from = m_pHeader->visualIndex(entry.section);
        if (from >= 0 && from != i)
            m_pHeader->moveSection(from, i);
        int size = 0;
        if (entry.section != lockedType) {
            // The cast cuts fractions, and the rest column takes what that leaves: three equal
            // columns in 100 pixels get 33, 33 and 34.
            size = i == restIndex ? width - given : int(double(entry.width) * width / double(total));
            // The saved width is a lower limit. Saved widths of 200 and 400 grow to 300 and 600 in
            // a viewport of 900, but stay 200 and 400 in one of 300, where the row is then wider
            // than the viewport.
            size = qMax(qMax(size, entry.width), 0);
        }
        m_pHeader->resizeSection(entry.section, size);
        given += size;
        qCDebug(lcCxView, "%d: %d,%d", i, entry.section, size);
    }
    m_bLayoutGuard = guard;
}

void CxVideoView::onHeaderSectionResized(int, int, int)
{
    // With the guard up the change did not come from this class's own arranging, so the new widths
    // become the ones to restore.
    if (m_bLayoutGuard && m_viewMode == ReportMode)
        saveReportViewState();
}

void CxVideoView::resizeEvent(QResizeEvent* event)
{
    // The base class may adjust sections while it handles the new size; those changes must not be
    // saved as the user's.
    const bool guard = m_bLayoutGuard;
    m_bLayoutGuard = false;
    QTreeView::resizeEvent(event);
    m_bLayoutGuard = guard;
    // Compares the size of the view, not of the viewport. A resize event caused by a scroll bar or
    // the header alone leaves the report's columns as they are, whereas list columns are fitted
    // again each time.
    const bool changed = size() != m_lastSize;
    m_lastSize = size();
    if (m_viewMode == ListMode)
        resizeListView();
    else if (m_viewMode == ReportMode && changed)
        restoreReportViewState();
}

// Commands

bool CxVideoView::isSoleSelection(const QModelIndex& index) const
{
    // Entries are compared, not indexes, since selectedRows(0) gives indexes of column 0 and the
    // caller's index may lie in another column.
    if (!m_pModel || !selectionModel())
        return false;
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    return rows.size() == 1 && m_pModel->itemByModelIndex(rows.first()) == m_pModel->itemByModelIndex(index);
}

void CxVideoView::makeCurrent(const QModelIndex& index)
{
    // A row that is already the sole selection is left alone, so no needless selection change is
    // set off.
    if (!isSoleSelection(index))
        QAbstractItemView::setCurrentIndex(index);
}

// Selects the row now and emits the command 200 ms later. The command is a pointer to one of the
// view's own signals and carries no index, so the row has to be selected when it fires.
void CxVideoView::delayCommand(const QModelIndex& index, Command command)
{
    makeCurrent(index);
    // The command goes to the receiver's current row when it fires: it is
    // dropped unless that is still the row that was clicked.
    const QPersistentModelIndex clicked(index);
    // Guards against the model being deleted or replaced during the wait. Passing the view as the
    // timer's context drops the call if the view is destroyed first.
    QPointer<CxVideoModel> model = m_pModel;
    QTimer::singleShot(200, this, [this, clicked, model, command]() {
        if (!clicked.isValid() || !model || model != m_pModel)
            return;
        // currentItem() is invalid unless exactly one row is selected, so extending the selection
        // during the wait also drops the command.
        const QModelIndex current = currentItem();
        if (!current.isValid() || !areIndicesOfSameRow(current, clicked))
            return;
        (this->*command)();
    });
}

void CxVideoView::triggerItemPlayEvent(const QModelIndex& index)
{
    if (!m_pModel)
        return;
    CxVideoModelItem* entry = m_pModel->itemByModelIndex(index);
    if (!entry)
        return;
    // Pausing is emitted at once and does not select the row. For a playing row that is not the
    // sole selection nothing is emitted, nor does control fall through to play.
    if (entry->playState() == CxVideoModelItem::PlayStatePlaying) {
        if (isSoleSelection(index))
            emit triggerCurItemPause();
        return;
    }
    // An entry without an input record cannot be started.
    if (entry->input())
        delayCommand(index, &CxVideoView::triggerCurItemPlay);
}

void CxVideoView::triggerItemProfileSetting(const QModelIndex& index)
{
    if (!m_pModel)
        return;
    CxVideoModelItem* entry = m_pModel->itemByModelIndex(index);
    // The & binds tighter than &&, so this reads as "entry exists and its profile column is
    // editable".
    if (entry && entry->columnFlags(QString::fromLatin1(CxVideoModelItem::cxvideo_column_profile)) & Qt::ItemIsEditable)
        delayCommand(index, &CxVideoView::triggerCurItemProfileSetting);
}

void CxVideoView::triggerItemDelete(const QModelIndex& index)
{
    if (!m_pModel)
        return;
    // Chapters leave a disc only with their title.
    if (m_pModel->itemByModelIndex(index) && m_pModel->isRemoveCanPerformed(QModelIndexList { index }))
        delayCommand(index, &CxVideoView::triggerCurItemDelete);
}

void CxVideoView::triggerItemMoveUp(const QModelIndex& index)
{
    if (!m_pModel)
        return;
    // These conditions are tested at the click. When the command fires, delayCommand tests only
    // that the row is still the selected one.
    if (m_pModel->itemByModelIndex(index) && m_pModel->isMoveCanPerformed(index) && !m_pModel->isItemFirstChild(index))
        delayCommand(index, &CxVideoView::triggerCurItemMoveUp);
}

void CxVideoView::triggerItemMoveDown(const QModelIndex& index)
{
    if (!m_pModel)
        return;
    if (m_pModel->itemByModelIndex(index) && m_pModel->isMoveCanPerformed(index) && !m_pModel->isItemLastChild(index))
        delayCommand(index, &CxVideoView::triggerCurItemMoveDown);
}

// Selection

QModelIndexList CxVideoView::selectedItems() const
{
    return selectionModel() ? selectionModel()->selectedRows(0) : QModelIndexList();
}

// This is the one selected row, not Qt's current index: with no row or several rows selected the
// result is invalid.
QModelIndex CxVideoView::currentItem() const
{
    const QModelIndexList rows = selectedItems();
    return rows.size() == 1 ? rows.first() : QModelIndex();
}

// An invalid index is allowed: it skips the scrolling and makes selectItem clear the selection.
void CxVideoView::setCurrentItem(const QModelIndex& index)
{
    if (index.isValid())
        scrollTo(index, QAbstractItemView::EnsureVisible);
    selectItem(index);
}

void CxVideoView::selectItem(const QModelIndex& index)
{
    if (!selectionModel() || !m_pModel)
        return;
    // clearSelection leaves Qt's current index where it was; only the selection goes.
    if (!index.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    // Replaces the selection by the whole row and makes it current in one step.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Looks for the entry among the selected rows, so an index of any column works. The search runs
// through the selection, and drawRow does it for each row it paints in the list layout.
bool CxVideoView::isItemSelected(const QModelIndex& index) const
{
    if (!m_pModel)
        return false;
    const CxVideoModelItem* entry = m_pModel->itemByModelIndex(index);
    if (!entry)
        return false;
    const QModelIndexList rows = selectedItems();
    for (const QModelIndex& row : rows) {
        if (m_pModel->itemByModelIndex(row) == entry)
            return true;
    }
    return false;
}

bool CxVideoView::areIndicesOfSameRow(const QModelIndex& a, const QModelIndex& b) const
{
    if (!m_pModel)
        return false;
    const CxVideoModelItem* entry = m_pModel->itemByModelIndex(a);
    // Two indexes without an entry do not count as the same row.
    return entry && entry == m_pModel->itemByModelIndex(b);
}

QModelIndex CxVideoView::hoverIndex() const
{
    // Asks for the cursor's position at the moment of the call, so the answer also holds after
    // scrolling under a resting mouse.
    return indexAt(viewport()->mapFromGlobal(QCursor::pos()));
}

// Counts the indentation steps before the content: with root decoration a top row gives 1 and its
// child 2, without it 0 and 1. drawRow multiplies this by indentation().
int CxVideoView::levelForIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    int level = rootIsDecorated() ? 1 : 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++level;
    return level;
}

void CxVideoView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Carries the complete selection after the change, not the difference.
    emit selectedItemsChanged(selectedItems());
}

// Mouse, context menu and drops

void CxVideoView::profileItemEdit(const QModelIndex& index)
{
    // Connected to clicked, which comes for each column; other columns and a release of the right
    // button stop here.
    if (!index.isValid() || m_bRightRelease || !m_pModel
        || index.column() != column(CxVideoModelItem::cxvideo_column_profile))
        return;
    // Taking the focus makes an open editor lose it, on which Qt's stock delegates commit and
    // close it, before the next one is opened.
    if (state() == QAbstractItemView::EditingState)
        setFocus(Qt::OtherFocusReason);
    edit(index);
    const QRect cell = visualRect(index);
    // edit() returns no editor, so the box is looked up among the viewport's children as the
    // visible, enabled one that lies over the cell.
    const QList<CxProfileBox*> boxes = viewport()->findChildren<CxProfileBox*>();
    for (CxProfileBox* box : boxes) {
        if (box->isEnabled() && box->isVisible() && box->geometry().intersects(cell)) {
            box->showPopup();
            // The next mouse move over the view then takes the focus back from the box.
            m_bRefocus = true;
            break;
        }
    }
}

void CxVideoView::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
}

void CxVideoView::mouseReleaseEvent(QMouseEvent* event)
{
    // Set before the base call because clicked is emitted from inside it, and profileItemEdit
    // reads this flag.
    m_bRightRelease = event->button() == Qt::RightButton;
    QTreeView::mouseReleaseEvent(event);
}

void CxVideoView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
}

void CxVideoView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pModel) {
        // Repaints the cell under the mouse for the columns whose look can depend on the position
        // inside the cell; the model does not announce such a change.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()
            && (index.column() == column(CxVideoModelItem::cxvideo_column_profile)
                || index.column() == column(CxVideoModelItem::cxvideo_column_name)
                || index.column() == column(CxVideoModelItem::cxvideo_column_operation)))
            update(index);
    }
    // The first move after the popup was opened is used up by taking back the focus and does not
    // reach the base class.
    if (m_bRefocus) {
        setFocus(Qt::OtherFocusReason);
        m_bRefocus = false;
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

bool CxVideoView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        // A context menu on an unselected row selects that row first, while one inside a multiple
        // selection keeps it. On empty space the index is invalid and selectItem clears the
        // selection. This precedes the base call, so the menu meets the final selection.
        const QModelIndex index = indexAt(static_cast<QContextMenuEvent*>(event)->pos());
        if (!isItemSelected(index))
            selectItem(index);
    }
    return QTreeView::viewportEvent(event);
}

void CxVideoView::dragEnterEvent(QDragEnterEvent* event)
{
    // The base class is not called, so its own handling of dragged items takes no part; the leave
    // handler is empty for the same reason, as the base has no drag state to end.
    CxFileDrop::acceptDrag(event);
}

void CxVideoView::dragMoveEvent(QDragMoveEvent* event)
{
    CxFileDrop::acceptDrag(event);
}

void CxVideoView::dragLeaveEvent(QDragLeaveEvent*)
{
}

void CxVideoView::dropEvent(QDropEvent* event)
{
    // takeDrop fills the paths; the signal goes out only when it reports success.
    QStringList paths;
    if (CxFileDrop::takeDrop(event, paths))
        emit fileDropped(paths);
}

void CxVideoView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
}

// Check box mirror and size hints

void CxVideoView::onModelDataChangedImpl()
{
    if (!m_pModel)
        return;
    // An empty list shows as unchecked whatever the model's root says. Entries that are neither
    // all checked nor all unchecked give the partial state.
    Qt::CheckState state = Qt::Unchecked;
    if (m_pModel->rowCount() > 0) {
        if (m_pModel->isVirtualRootChecked())
            state = Qt::Checked;
        else if (!m_pModel->isVirtualRootUnchecked())
            state = Qt::PartiallyChecked;
    }
    // The model already is in this state: only a user's click checks or
    // unchecks the list.
    m_bMirroring = true;
    // If the state changes, the header can call onHeaderCheckStateChanged from within this call,
    // which is why the flag is up around it.
    m_pHeader->setCheckState(state);
    m_bMirroring = false;
    m_pHeader->viewport()->update();
}

void CxVideoView::onHeaderCheckStateChanged(int state)
{
    // A partial state coming from the header changes nothing in the model; only the two definite
    // states do.
    if (!m_pModel || m_bMirroring)
        return;
    if (state == Qt::Checked)
        m_pModel->checkAll();
    else if (state == Qt::Unchecked)
        m_pModel->uncheckAll();
}

void CxVideoView::onModelRowsInserted(const QModelIndex& parent, int, int)
{
    // Added or removed rows can change which row closes a group, and with it row heights, as well
    // as the overall check state.
    updateSizeHints(parent);
    onModelDataChangedImpl();
}

void CxVideoView::onModelRowsRemoved(const QModelIndex& parent, int, int)
{
    updateSizeHints(parent);
    onModelDataChangedImpl();
}

void CxVideoView::onModelDataChanged(const QModelIndex& topLeft, const QModelIndex&)
{
    // Changes of ordinary entries do not touch the header; only the root's own state does.
    if (m_pModel && m_pModel->isItemVirtualRootItem(topLeft))
        onModelDataChangedImpl();
}

void CxVideoView::onModelHeaderDataChanged(Qt::Orientation orientation, int first, int last)
{
    const int name = column(CxVideoModelItem::cxvideo_column_name);
    // A missing name column gives -1, which lies below any first section and so fails the range
    // test.
    if (orientation == Qt::Horizontal && name >= first && name <= last)
        onModelDataChangedImpl();
}

void CxVideoView::onItemCollapsed(const QModelIndex& index)
{
    // Collapsing and expanding change the same row's height, in opposite directions, so both need
    // the same announcement.
    onItemExpanded(index);
}

void CxVideoView::onItemExpanded(const QModelIndex& index)
{
    // The last child gains or loses the bottom band of its group.
    if (m_pModel && !m_pModel->isItemFirstLevelItem(index) && m_pModel->isItemLastChild(index))
        announceSizeHint(index);
}

// Speaks through the name column's delegate, or the default one if that column has none. The
// constructor connects the input delegate's signal to a delayed layout, so several announcements
// end in one layout.
void CxVideoView::announceSizeHint(const QModelIndex& index)
{
    const int name = column(CxVideoModelItem::cxvideo_column_name);
    if (!m_pModel || name < 0)
        return;
    QAbstractItemDelegate* delegate = itemDelegateForColumn(name);
    if (!delegate)
        delegate = itemDelegate();
    if (delegate)
        emit delegate->sizeHintChanged(index.siblingAtColumn(name));
}

void CxVideoView::updateSizeHints(const QModelIndex&)
{
    // The next layout measures every row again: one for all of them. A size
    // hint announced for each row queued a layout of the whole list for each,
    // which made adding many files quadratic.
    if (m_pModel)
        scheduleDelayedItemsLayout();
}

// Painting

bool CxVideoView::isHoverRow(const QModelIndex& index) const
{
    // Compares parent and row but not column, so each cell of the row under the mouse counts as
    // hovered.
    if (selectionBehavior() != QAbstractItemView::SelectRows)
        return false;
    const QModelIndex hover = hoverIndex();
    return hover.isValid() && hover.parent() == index.parent() && hover.row() == index.row();
}

int CxVideoView::openItemBottomHeight() const
{
    // Borders hold margins, so bottom() is the unstretched lower margin of the group's closing
    // picture and serves as the band's height. It is -1 while unset, which drawRow raises to 0.
    return m_borders[4].bottom();
}

// True for the last visible row below a top entry. Take a top entry G with children A and B, where
// B holds B1 and B2: with B open the answer is true for B2 and false for B; with B closed it is
// true for B. Top entries themselves give false.
bool CxVideoView::isItemVisibleGroupLastItem(const QModelIndex& index) const
{
    if (!m_pModel || !index.isValid())
        return false;
    QModelIndex current = index.siblingAtColumn(0);
    if (isExpanded(current) || !m_pModel->isItemLastChild(current))
        return false;
    // Climbs towards the top entry; each ancestor on the way must be the last child too, or rows
    // of the same group follow below.
    for (;;) {
        const QModelIndex parent = current.parent();
        if (!parent.isValid())
            return false;
        if (m_pModel->isItemFirstLevelItem(parent))
            return true;
        if (!m_pModel->isItemLastChild(parent))
            return false;
        current = parent;
    }
}

QString CxVideoView::imageBorderReadHelper(const QRect& border)
{
    // The four margins go out as top, right, bottom, left, the order in which
    // imageBorderWriteHelper reads them.
    return QStringLiteral("%1,%2,%3,%4").arg(border.top()).arg(border.right()).arg(border.bottom()).arg(border.left());
}

// Uses the QRect as four margins, not as an area, so its width and height mean nothing. "4,6,8,2"
// gives top 4, right 6, bottom 8 and left 2. Without exactly four parts the border stays as it
// was; a part that is no number counts as 0.
bool CxVideoView::imageBorderWriteHelper(const QString& text, QRect& border)
{
    if (text.isEmpty())
        return false;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    const int top = parts.at(0).trimmed().toInt();
    const int right = parts.at(1).trimmed().toInt();
    const int bottom = parts.at(2).trimmed().toInt();
    const int left = parts.at(3).trimmed().toInt();
    border.setCoords(left, top, right, bottom);
    return true;
}

// Splits the text at "*" into picture paths, whose places matter to the readers. With fewer parts
// than required the text is stored but the pictures stay.
void CxVideoView::setImageList(ImageListId id, const QString& text, int minimumParts)
{
    ImageList& list = m_imageLists[id];
    list.text = text;
    const QStringList parts = text.split(QLatin1Char('*'));
    if (parts.size() < minimumParts)
        return;
    // Pictures beyond the new list go: a shorter list must not leave, say, a
    // stale "selected while inactive" picture behind.
    QList<QPixmap> pixmaps = list.pixmaps.mid(0, parts.size());
    while (pixmaps.size() < parts.size())
        pixmaps.append(QPixmap());
    for (int i = 0; i < parts.size(); ++i) {
        // A picture that cannot be read keeps the one there was.
        const QPixmap loaded(parts.at(i));
        if (!loaded.isNull())
            pixmaps[i] = loaded;
    }
    list.pixmaps = pixmaps;
    viewport()->update();
}

// A place beyond the list gives a null pixmap, which the painting code skips, so a skin may leave
// pictures out.
QPixmap CxVideoView::listImage(ImageListId id, int n) const
{
    const QList<QPixmap>& pixmaps = m_imageLists[id].pixmaps;
    return n >= 0 && n < pixmaps.size() ? pixmaps.at(n) : QPixmap();
}

// Reads a list as normal, hover, selected, and selected in an inactive window. Selected wins over
// hover, and a missing fourth picture falls back to the third.
QPixmap CxVideoView::stateImage(ImageListId id, bool selected, bool hover, bool active) const
{
    if (selected) {
        const QPixmap inactive = listImage(id, 3);
        return !active && !inactive.isNull() ? inactive : listImage(id, 2);
    }
    return listImage(id, hover ? 1 : 0);
}

void CxVideoView::setBadgePath(ThumbPicture& badge, const QString& path)
{
    // The path is kept even if no picture can be read from it; the image then stays the previous
    // one.
    badge.path = path;
    const QImage loaded(path);
    if (!loaded.isNull())
        badge.image = loaded;
}

// Paints the pixmap in nine pieces so that its corners keep their size. A 100x30 picture with
// margins 10 left and right and 5 top and bottom, in a 300x60 target at 0,0, has its middle of
// 80x20 stretched to x 10 to 289 and y 5 to 54.
void CxVideoView::paintItemBackground(QPainter* painter, const QRect& target, const QPixmap& pixmap,
                                      const QRect& border) const
{
    if (!painter || pixmap.isNull() || !target.isValid())
        return;
    // A border that was never set cuts nothing.
    const int l = qMax(0, border.left()), t = qMax(0, border.top());
    const int r = qMax(0, border.right()), b = qMax(0, border.bottom());
    const int pw = pixmap.width(), ph = pixmap.height();
    // right() and bottom() of a QRect are the last pixels inside it, hence the + 1 and - 1 in the
    // pieces below.
    const int x = target.left(), y = target.top(), x2 = target.right(), y2 = target.bottom();
    // The target is given by its inclusive corners, the source by position and size. Pieces
    // without area, from a zero margin or a target smaller than its margins, are left out.
    auto piece = [&](int tl, int tt, int tr, int tb, int sx, int sy, int sw, int sh) {
        if (tr < tl || tb < tt || sw <= 0 || sh <= 0)
            return;
        painter->drawPixmap(QRect(QPoint(tl, tt), QPoint(tr, tb)), pixmap, QRect(sx, sy, sw, sh));
    };
    piece(x, y, x + l - 1, y + t - 1, 0, 0, l, t);
    piece(x2 - r + 1, y, x2, y + t - 1, pw - r, 0, r, t);
    piece(x, y2 - b + 1, x + l - 1, y2, 0, ph - b, l, b);
    piece(x2 - r + 1, y2 - b + 1, x2, y2, pw - r, ph - b, r, b);
    piece(x + l, y, x2 - r, y + t - 1, l, 0, pw - r - l, t);
    piece(x, y + t, x + l - 1, y2 - b, 0, t, l, ph - b - t);
    piece(x2 - r + 1, y + t, x2, y2 - b, pw - r, t, r, ph - b - t);
    piece(x + l, y2 - b + 1, x2 - r, y2, l, ph - b, pw - r - l, b);
    piece(x + l, y + t, x2 - r, y2 - b, l, t, pw - r - l, ph - b - t);
}

void CxVideoView::paintEvent(QPaintEvent* event)
{
    // The picture is stretched over the viewport and the brush tiled over it, before the rows. The
    // block ends this painter before the base class opens its own on the same viewport, since a
    // widget takes one at a time.
    if (m_viewMode != ReportMode) {
        QPainter painter(viewport());
        const QPixmap background = listImage(ListViewBgImage, 0);
        if (!background.isNull())
            painter.drawPixmap(viewport()->rect(), background);
        const QPixmap brush = listImage(ListViewBgBrush, 0);
        if (!brush.isNull())
            painter.fillRect(viewport()->rect(), QBrush(brush));
    }
    QTreeView::paintEvent(event);
}

void CxVideoView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The skin's backgrounds belong to the list layout; the report keeps Qt's own row painting.
    if (m_viewMode == ReportMode || !m_pModel) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    const int y = opt.rect.top();
    int height = opt.rect.height();
    const bool hover = isHoverRow(index);
    const bool selected = isItemSelected(index);
    const bool active = opt.state & QStyle::State_Active;
    const QModelIndex first = index.siblingAtColumn(0);

    // Top rows use one picture when closed and another when open, each with its own border, so
    // that an open row can join up with the rows below it.
    if (!index.parent().isValid()) {
        const bool open = isExpanded(first);
        const QPixmap image = stateImage(open ? ListOpenItemBgTopImage : ListItemBgImage, selected, hover, active);
        paintItemBackground(painter, opt.rect, image, m_borders[open ? 1 : 0]);
    } else {
        QRect background = opt.rect;
        // The last visible row of a group also carries the group's closing band. A row of 60 with
        // a band of 8 paints its background and cells in the upper 52 pixels and the band in the
        // lower 8.
        const int band = isItemVisibleGroupLastItem(index) ? qMax(0, openItemBottomHeight()) : 0;
        if (band > 0) {
            background.setBottom(background.bottom() - band);
            height -= band;
        }
        // The first row directly under a top entry has a picture of its own; deeper rows and later
        // siblings share the other.
        const bool firstSub = m_pModel->isItemSecondLevelItem(index) && index.row() == 0;
        const QPixmap image = stateImage(firstSub ? ListFirstSubItemBgImage : ListSubItemBgImage, selected, hover, active);
        paintItemBackground(painter, background, image, m_borders[firstSub ? 2 : 3]);
        if (band > 0) {
            const QRect bandRect(opt.rect.left(), background.bottom() + 1, opt.rect.width(), band);
            paintItemBackground(painter, bandRect, listImage(ListOpenItemBgBottomImage, 0), m_borders[4]);
        }
    }

    const QModelIndex hoverCell = hoverIndex();
    // Collected from left to right first, because the position of a cell in the row, such as
    // beginning or end, depends on which sections are shown.
    QList<int> visible;
    for (int visual = 0; visual < m_pHeader->count(); ++visual) {
        const int section = m_pHeader->logicalIndex(visual);
        if (section >= 0 && !m_pHeader->isSectionHidden(section))
            visible.append(section);
    }
    for (int n = 0; n < visible.size(); ++n) {
        const int section = visible.at(n);
        const QModelIndex cell = m_pModel->index(index.row(), section, index.parent());
        if (!cell.isValid())
            continue;
        // A fresh copy for each cell, so that state and palette changes do not carry over to the
        // next.
        QStyleOptionViewItem cellOption = opt;
        if (visible.size() == 1)
            cellOption.viewItemPosition = QStyleOptionViewItem::OnlyOne;
        else if (n == 0)
            cellOption.viewItemPosition = QStyleOptionViewItem::Beginning;
        else if (n == visible.size() - 1)
            cellOption.viewItemPosition = QStyleOptionViewItem::End;
        else
            cellOption.viewItemPosition = QStyleOptionViewItem::Middle;
        if (selectionModel() && selectionModel()->isSelected(cell))
            cellOption.state |= QStyle::State_Selected;
        else
            cellOption.state &= ~QStyle::State_Selected;
        // The whole row is marked when it is hovered as a row; otherwise just the cell under the
        // mouse is.
        if (hover || cell == hoverCell)
            cellOption.state |= QStyle::State_MouseOver;
        else
            cellOption.state &= ~QStyle::State_MouseOver;
        // Applies the model's flags on top of the view's state: in a disabled view the cells stay
        // disabled, and in an enabled one a single cell can still be.
        if (cellOption.state & QStyle::State_Enabled) {
            if (m_pModel->flags(cell) & Qt::ItemIsEnabled) {
                cellOption.palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);
            } else {
                cellOption.palette.setCurrentColorGroup(QPalette::Disabled);
                cellOption.state &= ~QStyle::State_Enabled;
            }
        }
        // Uses the height without the closing band, so the delegates cannot paint into the band.
        QRect rect(m_pHeader->sectionViewportPosition(section), y, m_pHeader->sectionSize(section), height);
        // Section 0 carries the tree's indentation. With an indentation of 20, a child row in a
        // section from 0 to 199 has branches at 0 to 39 and content at 40 to 199; right to left,
        // the branches are at 160 to 199 and the content ends at 159.
        if (section == 0) {
            const int branchWidth = levelForIndex(index) * indentation();
            QRect branches = rect;
            if (isRightToLeft()) {
                branches.setLeft(rect.right() - branchWidth + 1);
                rect.setRight(branches.left() - 1);
            } else {
                branches.setWidth(branchWidth);
                rect.setLeft(branches.right() + 1);
            }
            painter->save();
            // rect was narrowed above, so the section's full area is built again. It keeps the
            // branches from spilling into the next column when the section is narrower than the
            // indentation.
            painter->setClipRect(branches.intersected(QRect(m_pHeader->sectionViewportPosition(section), y,
                                                            m_pHeader->sectionSize(section), height)));
            drawBranches(painter, branches, index);
            painter->restore();
        }
        // The indentation can use up the whole section, and a column can have no width; neither
        // leaves the delegate anything to paint.
        if (rect.width() <= 0)
            continue;
        cellOption.rect = rect;
        // Saving and restoring drops the clip and whatever the delegate changes on the painter, so
        // the next cell starts clean.
        painter->save();
        painter->setClipRect(rect);
        itemDelegateForIndex(cell)->paint(painter, cellOption, cell);
        painter->restore();
    }
}

void CxVideoView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (m_viewMode == ReportMode || !m_pModel) {
        QTreeView::drawBranches(painter, rect, index);
        return;
    }
    const QModelIndex first = index.siblingAtColumn(0);
    // Rows without children get no open or close picture.
    if (m_pModel->rowCount(first) <= 0)
        return;
    // Narrows the area to the indentation step next to the content: branches at 0 to 39 with an
    // indentation of 20 leave 20 to 39. Right to left, it is the left end of the area.
    QRect cell = rect;
    if (isRightToLeft())
        cell.setWidth(indentation());
    else
        cell.setLeft(rect.right() - indentation() + 1);
    const QPixmap image = listImage(isExpanded(first) ? ListItemBranchOpenImage : ListItemBranchCloseImage,
                                    isItemSelected(index) ? 2 : (isHoverRow(index) ? 1 : 0));
    if (image.isNull())
        return;
    // The size in logical pixels, so that a high resolution picture is centred and drawn at its
    // intended size.
    const QSize size = image.deviceIndependentSize().toSize();
    const int left = cell.left() + (cell.width() - size.width()) / 2;
    // Centred, then shifted by a skin offset that differs between top rows and child rows.
    const int top = cell.top() + (cell.height() - size.height()) / 2
                    + (index.parent().isValid() ? m_nSubItemOffsetY : m_nItemOffsetY);
    painter->save();
    painter->setClipRect(cell);
    painter->drawPixmap(QRect(QPoint(left, top), size), image);
    painter->restore();
}

// The skin's accessors, from the tables in cxvideoview.h.
#define CXVIDEOVIEW_DEFINE_THUMB(name, Name) \
    QString CxVideoView::name() const { return m_thumbs[Name].path; } \
    void CxVideoView::set##Name(const QString& path) { setThumbPath(Name, path); } \
    QImage CxVideoView::img##Name() { return thumbImage(Name); }
// One name serves both setter and storage: a table entry X gives setX and the list index ListX, so
// the index names must keep to that form.
#define CXVIDEOVIEW_DEFINE_IMAGE_LIST(name, Name, minimumParts) \
    QString CxVideoView::name() const { return m_imageLists[List##Name].text; } \
    void CxVideoView::set##Name(const QString& text) { setImageList(List##Name, text, minimumParts); }
// Text that cannot be split into four parts leaves the border unchanged. By the index, drawRow
// uses 0 for a closed top row, 1 for an open one, 2 for the first child row, 3 for other child
// rows and 4 for the closing band.
#define CXVIDEOVIEW_DEFINE_BORDER(name, Name, n) \
    QString CxVideoView::name() const { return imageBorderReadHelper(m_borders[n]); } \
    void CxVideoView::set##Name(const QString& text) { imageBorderWriteHelper(text, m_borders[n]); }
// The setter asks for a repaint only; it starts no new layout of the rows.
#define CXVIDEOVIEW_DEFINE_NUMBER(name, Name, member) \
    int CxVideoView::name() const { return member; } \
    void CxVideoView::set##Name(int value) \
    { \
        member = value; \
        viewport()->update(); \
    }
#define CXVIDEOVIEW_DEFINE_COLOUR(name, Name, member) \
    QColor CxVideoView::name() const { return member; } \
    void CxVideoView::set##Name(const QColor& colour) \
    { \
        member = colour; \
        viewport()->update(); \
    }
// The getter returns the path last set, while the image getter returns the last picture that could
// be read, so the two can differ.
#define CXVIDEOVIEW_DEFINE_BADGE(name, Name, n) \
    QString CxVideoView::name() const { return m_badges[n].path; } \
    void CxVideoView::set##Name(const QString& path) { setBadgePath(m_badges[n], path); } \
    QImage CxVideoView::img##Name() const { return m_badges[n].image; }

// Each table calls the macro passed to it for its entries, so an entry added to a table gets its
// accessors here without further code. The macros' parameters must match the tables' columns.
CXVIDEOVIEW_THUMBS(CXVIDEOVIEW_DEFINE_THUMB)
CXVIDEOVIEW_IMAGE_LISTS(CXVIDEOVIEW_DEFINE_IMAGE_LIST)
CXVIDEOVIEW_BORDERS(CXVIDEOVIEW_DEFINE_BORDER)
CXVIDEOVIEW_NUMBERS(CXVIDEOVIEW_DEFINE_NUMBER)
CXVIDEOVIEW_COLOURS(CXVIDEOVIEW_DEFINE_COLOUR)
CXVIDEOVIEW_BADGES(CXVIDEOVIEW_DEFINE_BADGE)

#undef CXVIDEOVIEW_DEFINE_THUMB
#undef CXVIDEOVIEW_DEFINE_IMAGE_LIST
#undef CXVIDEOVIEW_DEFINE_BORDER
#undef CXVIDEOVIEW_DEFINE_NUMBER
#undef CXVIDEOVIEW_DEFINE_COLOUR
#undef CXVIDEOVIEW_DEFINE_BADGE

void CxVideoView::setThumbPath(Thumb thumb, const QString& path)
{
    // The path is stored even if nothing can be read from it, so the getter returns the text last
    // set.
    ThumbPicture& picture = m_thumbs[thumb];
    picture.path = path;
    // A path that cannot be read keeps the picture there was.
    const QImage loaded(path);
    if (!loaded.isNull())
        picture.image = loaded;
}

QImage CxVideoView::thumbImage(Thumb thumb)
{
    // Loads the program's own picture at the first request that finds none from the skin, and
    // keeps it, which is why this is not const. If that load fails the image stays null and the
    // next call tries again.
    ThumbPicture& picture = m_thumbs[thumb];
    // Thumb 12 gives 12 % 9 = 3 and so "trim.png", the same file as thumb 3. A null entry means
    // there is no picture to fall back on.
    const char* fallback = fallbackFiles[thumb % kindCount];
    if (picture.image.isNull() && fallback)
        picture.image.load(OmResourceMgr::instance()->productResourceRoot()
                           + QStringLiteral("/CxVideoEditor/") + QLatin1String(fallback));
    return picture.image;
}

// The getters from here to the end give names to fixed places in the skin's picture lists. A place
// that a list does not fill gives a null pixmap, so users have to allow for that.
QPixmap CxVideoView::imgItemSeperatorLine() const
{
    return listImage(ListItemSeperatorLine, 0);
}

QPixmap CxVideoView::imgItemSeperatorLineH() const
{
    return listImage(ListItemSeperatorLine, 1);
}

QPixmap CxVideoView::imgItemSeperatorLineS() const
{
    return listImage(ListItemSeperatorLine, 2);
}

// The list and report layouts have separate play and pause lists, so a skin can give each its own
// pictures.
QPixmap CxVideoView::imgListItemPlayImage() const
{
    return listImage(ListListItemPlayImage, 0);
}

QPixmap CxVideoView::imgListItemPlayImageH() const
{
    return listImage(ListListItemPlayImage, 1);
}

QPixmap CxVideoView::imgListItemPauseImage() const
{
    return listImage(ListListItemPauseImage, 0);
}

QPixmap CxVideoView::imgListItemPauseImageH() const
{
    return listImage(ListListItemPauseImage, 1);
}

QPixmap CxVideoView::imgReportItemPlayImage() const
{
    return listImage(ListReportItemPlayImage, 0);
}

QPixmap CxVideoView::imgReportItemPlayImageH() const
{
    return listImage(ListReportItemPlayImage, 1);
}

QPixmap CxVideoView::imgReportItemPauseImage() const
{
    return listImage(ListReportItemPauseImage, 0);
}

QPixmap CxVideoView::imgReportItemPauseImageH() const
{
    return listImage(ListReportItemPauseImage, 1);
}

QPixmap CxVideoView::imgProfileSettingImage() const
{
    return listImage(ListItemProfileSettingImage, 0);
}

QPixmap CxVideoView::imgProfileSettingImageH() const
{
    return listImage(ListItemProfileSettingImage, 1);
}

QPixmap CxVideoView::imgDeleteImage() const
{
    return listImage(ListItemDeleteImage, 0);
}

QPixmap CxVideoView::imgDeleteImageH() const
{
    return listImage(ListItemDeleteImage, 1);
}

QPixmap CxVideoView::imgMoveUpImage() const
{
    return listImage(ListItemMoveUpImage, 0);
}

QPixmap CxVideoView::imgMoveUpImageH() const
{
    return listImage(ListItemMoveUpImage, 1);
}

// The third place of the list. With a list of just two pictures this is null while the other two
// getters still work.
QPixmap CxVideoView::imgMoveUpImageD() const
{
    return listImage(ListItemMoveUpImage, 2);
}

QPixmap CxVideoView::imgMoveDownImage() const
{
    return listImage(ListItemMoveDownImage, 0);
}

QPixmap CxVideoView::imgMoveDownImageH() const
{
    return listImage(ListItemMoveDownImage, 1);
}

QPixmap CxVideoView::imgMoveDownImageD() const
{
    return listImage(ListItemMoveDownImage, 2);
}

// The order of the pictures in the skin's check box text is fixed by these three getters; changing
// a number here would swap the pictures of existing skins.
QPixmap CxVideoView::imgCheckedImage() const
{
    return listImage(ListItemCheckboxImage, 0);
}

QPixmap CxVideoView::imgCheckedImageU() const
{
    return listImage(ListItemCheckboxImage, 1);
}

QPixmap CxVideoView::imgCheckedImageP() const
{
    return listImage(ListItemCheckboxImage, 2);
}
