#pragma once

#include "cxvideoeditor_global.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QTreeView>

class CxCheckBoxHeaderView;
class CxVideoItem3DFlagsDelegate;
class CxVideoItemInputDelegate;
class CxVideoItemOperationDelegate;
class CxVideoItemOutputDelegate;
class CxVideoItemProfileDelegate;
class CxVideoModel;
class QPainter;

// The skin's properties, one table a kind. A row names the property, the
// same name capitalised (the setter is set<Name>) and where the value is
// kept; the tables make the Q_PROPERTY lines the style sheets address
// (qproperty-<name>) and the accessors, here and in cxvideoview.cpp.

// The default entry pictures, a path each, kept in m_thumbs[<Name>];
// img<Name>() gives the picture, else the program's own.
#define CXVIDEOVIEW_THUMBS(X) \
    X(thumbVideoImage, ThumbVideoImage) \
    X(thumbAudioImage, ThumbAudioImage) \
    X(thumbMergeImage, ThumbMergeImage) \
    X(thumbTrimImage, ThumbTrimImage) \
    X(thumbTrimMergeImage, ThumbTrimMergeImage) \
    X(thumbDVDImage, ThumbDVDImage) \
    X(thumbBDImage, ThumbBDImage) \
    X(thumbCueImage, ThumbCueImage) \
    X(thumbChapterImage, ThumbChapterImage) \
    X(thumbVideoImageSmall, ThumbVideoImageSmall) \
    X(thumbAudioImageSmall, ThumbAudioImageSmall) \
    X(thumbMergeImageSmall, ThumbMergeImageSmall) \
    X(thumbTrimImageSmall, ThumbTrimImageSmall) \
    X(thumbTrimMergeImageSmall, ThumbTrimMergeImageSmall) \
    X(thumbDVDImageSmall, ThumbDVDImageSmall) \
    X(thumbBDImageSmall, ThumbBDImageSmall) \
    X(thumbCueImageSmall, ThumbCueImageSmall) \
    X(thumbChapterImageSmall, ThumbChapterImageSmall)

// Picture lists ("normal;hover;…"), kept in m_imageLists[List<Name>], with
// the fewest pictures a list must name.
#define CXVIDEOVIEW_IMAGE_LISTS(X) \
    X(viewBgImage, ViewBgImage, 1) \
    X(viewBgBrush, ViewBgBrush, 1) \
    X(itemBgImage, ItemBgImage, 3) \
    X(openItemBgTopImage, OpenItemBgTopImage, 3) \
    X(firstSubItemBgImage, FirstSubItemBgImage, 3) \
    X(subItemBgImage, SubItemBgImage, 3) \
    X(openItemBgBottomImage, OpenItemBgBottomImage, 3) \
    X(itemBranchOpenImage, ItemBranchOpenImage, 3) \
    X(itemBranchCloseImage, ItemBranchCloseImage, 3) \
    X(itemSeperatorLine, ItemSeperatorLine, 3) \
    X(listItemPlayImage, ListItemPlayImage, 2) \
    X(listItemPauseImage, ListItemPauseImage, 2) \
    X(reportItemPlayImage, ReportItemPlayImage, 2) \
    X(reportItemPauseImage, ReportItemPauseImage, 2) \
    X(itemProfileSettingImage, ItemProfileSettingImage, 2) \
    X(itemDeleteImage, ItemDeleteImage, 2) \
    X(itemMoveUpImage, ItemMoveUpImage, 3) \
    X(itemMoveDownImage, ItemMoveDownImage, 3) \
    X(itemCheckboxImage, ItemCheckboxImage, 3)

// Borders of the row backgrounds, "top,right,bottom,left", kept in m_borders[n].
#define CXVIDEOVIEW_BORDERS(X) \
    X(itemBgImageBorder, ItemBgImageBorder, 0) \
    X(openItemBgTopImageBorder, OpenItemBgTopImageBorder, 1) \
    X(firstSubItemBgImageBorder, FirstSubItemBgImageBorder, 2) \
    X(subItemBgImageBorder, SubItemBgImageBorder, 3) \
    X(openItemBgBottomImageBorder, OpenItemBgBottomImageBorder, 4)

// Offsets and margins in pixels, and text colours, kept in a member each; a
// change repaints.
#define CXVIDEOVIEW_NUMBERS(X) \
    X(itemOffsetY, ItemOffsetY, m_nItemOffsetY) \
    X(subItemOffsetY, SubItemOffsetY, m_nSubItemOffsetY) \
    X(itemSeperatorMargin, ItemSeperatorMargin, m_nItemSeperatorMargin) \
    X(subItemSeperatorMargin, SubItemSeperatorMargin, m_nSubItemSeperatorMargin)

#define CXVIDEOVIEW_COLOURS(X) \
    X(itemFontColor, ItemFontColor, m_itemFontColor) \
    X(itemFontColorH, ItemFontColorH, m_itemFontColorH) \
    X(itemFontColorS, ItemFontColorS, m_itemFontColorS) \
    X(itemFontColorI, ItemFontColorI, m_itemFontColorI) \
    X(reportItemFontColor, ReportItemFontColor, m_reportItemFontColor) \
    X(reportItemFontColorH, ReportItemFontColorH, m_reportItemFontColorH) \
    X(reportItemFontColorS, ReportItemFontColorS, m_reportItemFontColorS) \
    X(reportItemFontColorI, ReportItemFontColorI, m_reportItemFontColorI) \
    X(profileFontColor, ProfileFontColor, m_profileFontColor) \
    X(profileFontColorI, ProfileFontColorI, m_profileFontColorI)

// The output badges, a path each, kept in m_badges[n]; img<Name>() gives the picture.
#define CXVIDEOVIEW_BADGES(X) \
    X(thumbOutput2DImage, ThumbOutput2DImage, 0) \
    X(thumbOutput3DImage, ThumbOutput3DImage, 1) \
    X(thumbOutputAudioImage, ThumbOutputAudioImage, 2) \
    X(thumbOutput2DImageSmall, ThumbOutput2DImageSmall, 3) \
    X(thumbOutput3DImageSmall, ThumbOutput3DImageSmall, 4) \
    X(thumbOutputAudioImageSmall, ThumbOutputAudioImageSmall, 5)

#define CXVIDEOVIEW_THUMB_PROPERTY(name, Name) Q_PROPERTY(QString name READ name WRITE set##Name)
#define CXVIDEOVIEW_TEXT_PROPERTY(name, Name, n) Q_PROPERTY(QString name READ name WRITE set##Name)
#define CXVIDEOVIEW_NUMBER_PROPERTY(name, Name, member) Q_PROPERTY(int name READ name WRITE set##Name)
#define CXVIDEOVIEW_COLOUR_PROPERTY(name, Name, member) Q_PROPERTY(QColor name READ name WRITE set##Name)
#define CXVIDEOVIEW_DECLARE_THUMB(name, Name) \
    QString name() const; \
    void set##Name(const QString& path); \
    QImage img##Name();
#define CXVIDEOVIEW_DECLARE_TEXT(name, Name, n) \
    QString name() const; \
    void set##Name(const QString& text);
#define CXVIDEOVIEW_DECLARE_NUMBER(name, Name, member) \
    int name() const; \
    void set##Name(int value);
#define CXVIDEOVIEW_DECLARE_COLOUR(name, Name, member) \
    QColor name() const; \
    void set##Name(const QColor& colour);
#define CXVIDEOVIEW_DECLARE_BADGE(name, Name, n) \
    QString name() const; \
    void set##Name(const QString& path); \
    QImage img##Name() const;

// The tree view of the conversion list. The skin's style sheet sets its
// look through the properties; the list model takes its default entry
// pictures from here.
class CXVIDEOEDITOR_EXPORT CxVideoView : public QTreeView
{
    Q_OBJECT
    CXVIDEOVIEW_THUMBS(CXVIDEOVIEW_THUMB_PROPERTY)
    CXVIDEOVIEW_IMAGE_LISTS(CXVIDEOVIEW_TEXT_PROPERTY)
    CXVIDEOVIEW_BORDERS(CXVIDEOVIEW_TEXT_PROPERTY)
    CXVIDEOVIEW_NUMBERS(CXVIDEOVIEW_NUMBER_PROPERTY)
    CXVIDEOVIEW_COLOURS(CXVIDEOVIEW_COLOUR_PROPERTY)
    CXVIDEOVIEW_BADGES(CXVIDEOVIEW_TEXT_PROPERTY)

public:
    enum ViewMode {
        ListMode = 1,
        ReportMode = 2
    };
    Q_ENUM(ViewMode)

    explicit CxVideoView(QWidget* parent = nullptr);
    ~CxVideoView() override;

    // The keys of the columns the view shows, in order, ending with nullptr.
    static const char* const shownColumnKeys[];

    // Only a CxVideoModel is taken; it is made to show the view's columns.
    void setModel(QAbstractItemModel* model) override;
    CxVideoModel* cxVideoModel() const;

    ViewMode viewMode() const;
    void setViewMode(ViewMode mode);
    // From the next setModel on the Profile column keeps the default delegate.
    void hideProfileColumn();
    CxCheckBoxHeaderView* checkBoxHeader() const;

    // Called by the column delegates when their buttons are released. A
    // command reaches its signal 200 ms later, and only while the clicked row
    // is still the current one.
    void triggerItemPlayEvent(const QModelIndex& index);
    void triggerItemProfileSetting(const QModelIndex& index);
    void triggerItemDelete(const QModelIndex& index);
    void triggerItemMoveUp(const QModelIndex& index);
    void triggerItemMoveDown(const QModelIndex& index);

    QModelIndexList selectedItems() const;
    // The one selected row; invalid when none or several are selected.
    QModelIndex currentItem() const;
    void setCurrentItem(const QModelIndex& index);
    void selectItem(const QModelIndex& index);
    bool isItemSelected(const QModelIndex& index) const;
    bool areIndicesOfSameRow(const QModelIndex& a, const QModelIndex& b) const;
    QModelIndex hoverIndex() const;
    int levelForIndex(const QModelIndex& index) const;

    // Whether the row carries the bottom band of an expanded group: it is
    // the visually last row below an expanded first-level entry.
    bool isItemVisibleGroupLastItem(const QModelIndex& index) const;
    // The height of that band; -1 until its border is set.
    int openItemBottomHeight() const;
    // Draws pixmap into target in nine pieces cut by border (left, top,
    // right, bottom as the widths of the edges).
    void paintItemBackground(QPainter* painter, const QRect& target, const QPixmap& pixmap,
                             const QRect& border) const;
    // A border reads and writes as "top,right,bottom,left".
    static QString imageBorderReadHelper(const QRect& border);
    static bool imageBorderWriteHelper(const QString& text, QRect& border);

    // The skin's properties; a default entry picture is the skin's, else the
    // program's own file under the product resource folder (the chapter
    // pictures have no such file).
    CXVIDEOVIEW_THUMBS(CXVIDEOVIEW_DECLARE_THUMB)
    CXVIDEOVIEW_IMAGE_LISTS(CXVIDEOVIEW_DECLARE_TEXT)
    CXVIDEOVIEW_BORDERS(CXVIDEOVIEW_DECLARE_TEXT)
    CXVIDEOVIEW_NUMBERS(CXVIDEOVIEW_DECLARE_NUMBER)
    CXVIDEOVIEW_COLOURS(CXVIDEOVIEW_DECLARE_COLOUR)
    CXVIDEOVIEW_BADGES(CXVIDEOVIEW_DECLARE_BADGE)

    // The pictures of the lists, by state.
    QPixmap imgItemSeperatorLine() const;
    QPixmap imgItemSeperatorLineH() const;
    QPixmap imgItemSeperatorLineS() const;
    QPixmap imgListItemPlayImage() const;
    QPixmap imgListItemPlayImageH() const;
    QPixmap imgListItemPauseImage() const;
    QPixmap imgListItemPauseImageH() const;
    QPixmap imgReportItemPlayImage() const;
    QPixmap imgReportItemPlayImageH() const;
    QPixmap imgReportItemPauseImage() const;
    QPixmap imgReportItemPauseImageH() const;
    QPixmap imgProfileSettingImage() const;
    QPixmap imgProfileSettingImageH() const;
    QPixmap imgDeleteImage() const;
    QPixmap imgDeleteImageH() const;
    QPixmap imgMoveUpImage() const;
    QPixmap imgMoveUpImageH() const;
    QPixmap imgMoveUpImageD() const;
    QPixmap imgMoveDownImage() const;
    QPixmap imgMoveDownImageH() const;
    QPixmap imgMoveDownImageD() const;
    QPixmap imgCheckedImage() const;
    QPixmap imgCheckedImageU() const;
    QPixmap imgCheckedImageP() const;

signals:
    void selectedItemsChanged(const QModelIndexList& rows);
    void fileDropped(const QStringList& paths);
    void triggerCurItemPlay();
    void triggerCurItemPause();
    void triggerCurItemProfileSetting();
    void triggerCurItemDelete();
    void triggerCurItemMoveUp();
    void triggerCurItemMoveDown();
    void triggerCurItemStop();

public slots:
    void profileItemEdit(const QModelIndex& index);

protected slots:
    void onModelRowsInserted(const QModelIndex& parent, int first, int last);
    void onModelRowsRemoved(const QModelIndex& parent, int first, int last);
    void onModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onModelHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void onHeaderCheckStateChanged(int state);
    void onItemCollapsed(const QModelIndex& index);
    void onItemExpanded(const QModelIndex& index);
    void onHeaderSectionResized(int logicalIndex, int oldSize, int newSize);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

    void changeShowViewMode(ViewMode mode);
    void resizeListView();
    void initReportViewState();
    void saveReportViewState();
    void restoreReportViewState();
    void onModelDataChangedImpl();

private:
    enum Thumb {
        ThumbVideoImage = 0,
        ThumbAudioImage,
        ThumbMergeImage,
        ThumbTrimImage,
        ThumbTrimMergeImage,
        ThumbDVDImage,
        ThumbBDImage,
        ThumbCueImage,
        ThumbChapterImage,
        ThumbVideoImageSmall,
        ThumbAudioImageSmall,
        ThumbMergeImageSmall,
        ThumbTrimImageSmall,
        ThumbTrimMergeImageSmall,
        ThumbDVDImageSmall,
        ThumbBDImageSmall,
        ThumbCueImageSmall,
        ThumbChapterImageSmall,
        ThumbCount
    };
    static_assert(ThumbCount == 2 * (ThumbChapterImage + 1), "a small form for every large one");
    struct ThumbPicture
    {
        QString path;
        QImage image;
    };

    enum ImageListId {
        ListViewBgImage,
        ListViewBgBrush,
        ListItemBgImage,
        ListOpenItemBgTopImage,
        ListFirstSubItemBgImage,
        ListSubItemBgImage,
        ListOpenItemBgBottomImage,
        ListItemBranchOpenImage,
        ListItemBranchCloseImage,
        ListItemSeperatorLine,
        ListListItemPlayImage,
        ListListItemPauseImage,
        ListReportItemPlayImage,
        ListReportItemPauseImage,
        ListItemProfileSettingImage,
        ListItemDeleteImage,
        ListItemMoveUpImage,
        ListItemMoveDownImage,
        ListItemCheckboxImage,
        ImageListCount
    };
    struct ImageList
    {
        QString text;
        QList<QPixmap> pixmaps;
    };
    struct ColumnWidth
    {
        int section;
        int width;
    };
    using Command = void (CxVideoView::*)();

    void setThumbPath(Thumb thumb, const QString& path);
    QImage thumbImage(Thumb thumb);
    void setImageList(ImageListId id, const QString& text, int minimumParts);
    QPixmap listImage(ImageListId id, int n) const;
    // The picture of a row's state: selected, hover or normal.
    QPixmap stateImage(ImageListId id, bool selected, bool hover, bool active) const;
    static void setBadgePath(ThumbPicture& badge, const QString& path);
    int column(const char* key) const;
    bool isHoverRow(const QModelIndex& index) const;
    // Lays the rows out again for new row heights below parent.
    void updateSizeHints(const QModelIndex& parent);
    void announceSizeHint(const QModelIndex& index);
    void delayCommand(const QModelIndex& index, Command command);
    bool isSoleSelection(const QModelIndex& index) const;
    void makeCurrent(const QModelIndex& index);
    void setSectionWidth(int section, int width);
    void installDelegates();

    QPointer<CxVideoModel> m_pModel;
    ThumbPicture m_thumbs[ThumbCount];
    ImageList m_imageLists[ImageListCount];
    QRect m_borders[5];
    ThumbPicture m_badges[6];
    int m_nItemOffsetY = 0;
    int m_nSubItemOffsetY = 0;
    int m_nItemSeperatorMargin = 0;
    int m_nSubItemSeperatorMargin = 0;
    QColor m_itemFontColor = Qt::black;
    QColor m_itemFontColorH = Qt::black;
    QColor m_itemFontColorS = Qt::black;
    QColor m_itemFontColorI = Qt::black;
    QColor m_reportItemFontColor = Qt::black;
    QColor m_reportItemFontColorH = Qt::black;
    QColor m_reportItemFontColorS = Qt::black;
    QColor m_reportItemFontColorI = Qt::black;
    QColor m_profileFontColor = Qt::black;
    QColor m_profileFontColorI = Qt::black;

    CxCheckBoxHeaderView* m_pHeader = nullptr;
    CxVideoItemInputDelegate* m_pInputDelegate = nullptr;
    CxVideoItemProfileDelegate* m_pProfileDelegate = nullptr;
    CxVideoItemOutputDelegate* m_pOutputDelegate = nullptr;
    CxVideoItem3DFlagsDelegate* m_p3DFlagsDelegate = nullptr;
    CxVideoItemOperationDelegate* m_pOperationDelegate = nullptr;
    ViewMode m_viewMode = ViewMode(0);
    bool m_bZenith = false;
    bool m_bProfileLock = false;
    bool m_bProfileDelegate = true;
    bool m_bLayoutGuard = true;
    bool m_bMirroring = false;
    bool m_bRightRelease = false;
    bool m_bRefocus = false;
    QSize m_lastSize;
    QList<ColumnWidth> m_reportViewState;
};

#undef CXVIDEOVIEW_THUMB_PROPERTY
#undef CXVIDEOVIEW_TEXT_PROPERTY
#undef CXVIDEOVIEW_NUMBER_PROPERTY
#undef CXVIDEOVIEW_COLOUR_PROPERTY
#undef CXVIDEOVIEW_DECLARE_THUMB
#undef CXVIDEOVIEW_DECLARE_TEXT
#undef CXVIDEOVIEW_DECLARE_NUMBER
#undef CXVIDEOVIEW_DECLARE_COLOUR
#undef CXVIDEOVIEW_DECLARE_BADGE
