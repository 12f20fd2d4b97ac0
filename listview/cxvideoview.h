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
class CxVideoModel;
class QPainter;

// The tree view of the conversion list. The skin's style sheet sets its
// look through the properties; the list model takes its default entry
// pictures from here.
class CXVIDEOEDITOR_EXPORT CxVideoView : public QTreeView
{
    Q_OBJECT
    Q_PROPERTY(QString thumbVideoImage READ thumbVideoImage WRITE setThumbVideoImage)
    Q_PROPERTY(QString thumbAudioImage READ thumbAudioImage WRITE setThumbAudioImage)
    Q_PROPERTY(QString thumbMergeImage READ thumbMergeImage WRITE setThumbMergeImage)
    Q_PROPERTY(QString thumbTrimImage READ thumbTrimImage WRITE setThumbTrimImage)
    Q_PROPERTY(QString thumbTrimMergeImage READ thumbTrimMergeImage WRITE setThumbTrimMergeImage)
    Q_PROPERTY(QString thumbDVDImage READ thumbDVDImage WRITE setThumbDVDImage)
    Q_PROPERTY(QString thumbBDImage READ thumbBDImage WRITE setThumbBDImage)
    Q_PROPERTY(QString thumbCueImage READ thumbCueImage WRITE setThumbCueImage)
    Q_PROPERTY(QString thumbChapterImage READ thumbChapterImage WRITE setThumbChapterImage)
    Q_PROPERTY(QString thumbVideoImageSmall READ thumbVideoImageSmall WRITE setThumbVideoImageSmall)
    Q_PROPERTY(QString thumbAudioImageSmall READ thumbAudioImageSmall WRITE setThumbAudioImageSmall)
    Q_PROPERTY(QString thumbMergeImageSmall READ thumbMergeImageSmall WRITE setThumbMergeImageSmall)
    Q_PROPERTY(QString thumbTrimImageSmall READ thumbTrimImageSmall WRITE setThumbTrimImageSmall)
    Q_PROPERTY(QString thumbTrimMergeImageSmall READ thumbTrimMergeImageSmall WRITE setThumbTrimMergeImageSmall)
    Q_PROPERTY(QString thumbDVDImageSmall READ thumbDVDImageSmall WRITE setThumbDVDImageSmall)
    Q_PROPERTY(QString thumbBDImageSmall READ thumbBDImageSmall WRITE setThumbBDImageSmall)
    Q_PROPERTY(QString thumbCueImageSmall READ thumbCueImageSmall WRITE setThumbCueImageSmall)
    Q_PROPERTY(QString thumbChapterImageSmall READ thumbChapterImageSmall WRITE setThumbChapterImageSmall)
    Q_PROPERTY(QString viewBgImage READ viewBgImage WRITE setViewBgImage)
    Q_PROPERTY(QString viewBgBrush READ viewBgBrush WRITE setViewBgBrush)
    Q_PROPERTY(QString itemBgImage READ itemBgImage WRITE setItemBgImage)
    Q_PROPERTY(QString openItemBgTopImage READ openItemBgTopImage WRITE setOpenItemBgTopImage)
    Q_PROPERTY(QString firstSubItemBgImage READ firstSubItemBgImage WRITE setFirstSubItemBgImage)
    Q_PROPERTY(QString subItemBgImage READ subItemBgImage WRITE setSubItemBgImage)
    Q_PROPERTY(QString openItemBgBottomImage READ openItemBgBottomImage WRITE setOpenItemBgBottomImage)
    Q_PROPERTY(QString itemBranchOpenImage READ itemBranchOpenImage WRITE setItemBranchOpenImage)
    Q_PROPERTY(QString itemBranchCloseImage READ itemBranchCloseImage WRITE setItemBranchCloseImage)
    Q_PROPERTY(QString itemSeperatorLine READ itemSeperatorLine WRITE setItemSeperatorLine)
    Q_PROPERTY(QString listItemPlayImage READ listItemPlayImage WRITE setListItemPlayImage)
    Q_PROPERTY(QString listItemPauseImage READ listItemPauseImage WRITE setListItemPauseImage)
    Q_PROPERTY(QString reportItemPlayImage READ reportItemPlayImage WRITE setReportItemPlayImage)
    Q_PROPERTY(QString reportItemPauseImage READ reportItemPauseImage WRITE setReportItemPauseImage)
    Q_PROPERTY(QString itemProfileSettingImage READ itemProfileSettingImage WRITE setItemProfileSettingImage)
    Q_PROPERTY(QString itemDeleteImage READ itemDeleteImage WRITE setItemDeleteImage)
    Q_PROPERTY(QString itemMoveUpImage READ itemMoveUpImage WRITE setItemMoveUpImage)
    Q_PROPERTY(QString itemMoveDownImage READ itemMoveDownImage WRITE setItemMoveDownImage)
    Q_PROPERTY(QString itemCheckboxImage READ itemCheckboxImage WRITE setItemCheckboxImage)
    Q_PROPERTY(QString itemBgImageBorder READ itemBgImageBorder WRITE setItemBgImageBorder)
    Q_PROPERTY(QString openItemBgTopImageBorder READ openItemBgTopImageBorder WRITE setOpenItemBgTopImageBorder)
    Q_PROPERTY(QString firstSubItemBgImageBorder READ firstSubItemBgImageBorder WRITE setFirstSubItemBgImageBorder)
    Q_PROPERTY(QString subItemBgImageBorder READ subItemBgImageBorder WRITE setSubItemBgImageBorder)
    Q_PROPERTY(QString openItemBgBottomImageBorder READ openItemBgBottomImageBorder WRITE setOpenItemBgBottomImageBorder)
    Q_PROPERTY(int itemOffsetY READ itemOffsetY WRITE setItemOffsetY)
    Q_PROPERTY(int subItemOffsetY READ subItemOffsetY WRITE setSubItemOffsetY)
    Q_PROPERTY(int itemSeperatorMargin READ itemSeperatorMargin WRITE setItemSeperatorMargin)
    Q_PROPERTY(int subItemSeperatorMargin READ subItemSeperatorMargin WRITE setSubItemSeperatorMargin)
    Q_PROPERTY(QColor itemFontColor READ itemFontColor WRITE setItemFontColor)
    Q_PROPERTY(QColor itemFontColorH READ itemFontColorH WRITE setItemFontColorH)
    Q_PROPERTY(QColor itemFontColorS READ itemFontColorS WRITE setItemFontColorS)
    Q_PROPERTY(QColor itemFontColorI READ itemFontColorI WRITE setItemFontColorI)
    Q_PROPERTY(QColor reportItemFontColor READ reportItemFontColor WRITE setReportItemFontColor)
    Q_PROPERTY(QColor reportItemFontColorH READ reportItemFontColorH WRITE setReportItemFontColorH)
    Q_PROPERTY(QColor reportItemFontColorS READ reportItemFontColorS WRITE setReportItemFontColorS)
    Q_PROPERTY(QColor reportItemFontColorI READ reportItemFontColorI WRITE setReportItemFontColorI)
    Q_PROPERTY(QColor profileFontColor READ profileFontColor WRITE setProfileFontColor)
    Q_PROPERTY(QColor profileFontColorI READ profileFontColorI WRITE setProfileFontColorI)
    Q_PROPERTY(QString thumbOutput2DImage READ thumbOutput2DImage WRITE setThumbOutput2DImage)
    Q_PROPERTY(QString thumbOutput3DImage READ thumbOutput3DImage WRITE setThumbOutput3DImage)
    Q_PROPERTY(QString thumbOutputAudioImage READ thumbOutputAudioImage WRITE setThumbOutputAudioImage)
    Q_PROPERTY(QString thumbOutput2DImageSmall READ thumbOutput2DImageSmall WRITE setThumbOutput2DImageSmall)
    Q_PROPERTY(QString thumbOutput3DImageSmall READ thumbOutput3DImageSmall WRITE setThumbOutput3DImageSmall)
    Q_PROPERTY(QString thumbOutputAudioImageSmall READ thumbOutputAudioImageSmall WRITE setThumbOutputAudioImageSmall)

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

    QString thumbVideoImage() const;
    void setThumbVideoImage(const QString& path);
    QString thumbAudioImage() const;
    void setThumbAudioImage(const QString& path);
    QString thumbMergeImage() const;
    void setThumbMergeImage(const QString& path);
    QString thumbTrimImage() const;
    void setThumbTrimImage(const QString& path);
    QString thumbTrimMergeImage() const;
    void setThumbTrimMergeImage(const QString& path);
    QString thumbDVDImage() const;
    void setThumbDVDImage(const QString& path);
    QString thumbBDImage() const;
    void setThumbBDImage(const QString& path);
    QString thumbCueImage() const;
    void setThumbCueImage(const QString& path);
    QString thumbChapterImage() const;
    void setThumbChapterImage(const QString& path);
    QString thumbVideoImageSmall() const;
    void setThumbVideoImageSmall(const QString& path);
    QString thumbAudioImageSmall() const;
    void setThumbAudioImageSmall(const QString& path);
    QString thumbMergeImageSmall() const;
    void setThumbMergeImageSmall(const QString& path);
    QString thumbTrimImageSmall() const;
    void setThumbTrimImageSmall(const QString& path);
    QString thumbTrimMergeImageSmall() const;
    void setThumbTrimMergeImageSmall(const QString& path);
    QString thumbDVDImageSmall() const;
    void setThumbDVDImageSmall(const QString& path);
    QString thumbBDImageSmall() const;
    void setThumbBDImageSmall(const QString& path);
    QString thumbCueImageSmall() const;
    void setThumbCueImageSmall(const QString& path);
    QString thumbChapterImageSmall() const;
    void setThumbChapterImageSmall(const QString& path);

    // The skin's pictures, else the program's own files under the product
    // resource folder; the chapter pictures have no such file.
    QImage imgThumbVideoImage();
    QImage imgThumbAudioImage();
    QImage imgThumbMergeImage();
    QImage imgThumbTrimImage();
    QImage imgThumbTrimMergeImage();
    QImage imgThumbDVDImage();
    QImage imgThumbBDImage();
    QImage imgThumbCueImage();
    QImage imgThumbChapterImage();
    QImage imgThumbVideoImageSmall();
    QImage imgThumbAudioImageSmall();
    QImage imgThumbMergeImageSmall();
    QImage imgThumbTrimImageSmall();
    QImage imgThumbTrimMergeImageSmall();
    QImage imgThumbDVDImageSmall();
    QImage imgThumbBDImageSmall();
    QImage imgThumbCueImageSmall();
    QImage imgThumbChapterImageSmall();

    QString viewBgImage() const;
    void setViewBgImage(const QString& text);
    QString viewBgBrush() const;
    void setViewBgBrush(const QString& text);
    QString itemBgImage() const;
    void setItemBgImage(const QString& text);
    QString openItemBgTopImage() const;
    void setOpenItemBgTopImage(const QString& text);
    QString firstSubItemBgImage() const;
    void setFirstSubItemBgImage(const QString& text);
    QString subItemBgImage() const;
    void setSubItemBgImage(const QString& text);
    QString openItemBgBottomImage() const;
    void setOpenItemBgBottomImage(const QString& text);
    QString itemBranchOpenImage() const;
    void setItemBranchOpenImage(const QString& text);
    QString itemBranchCloseImage() const;
    void setItemBranchCloseImage(const QString& text);
    QString itemSeperatorLine() const;
    void setItemSeperatorLine(const QString& text);
    QPixmap imgItemSeperatorLine() const;
    QPixmap imgItemSeperatorLineH() const;
    QPixmap imgItemSeperatorLineS() const;
    QString listItemPlayImage() const;
    void setListItemPlayImage(const QString& text);
    QPixmap imgListItemPlayImage() const;
    QPixmap imgListItemPlayImageH() const;
    QString listItemPauseImage() const;
    void setListItemPauseImage(const QString& text);
    QPixmap imgListItemPauseImage() const;
    QPixmap imgListItemPauseImageH() const;
    QString reportItemPlayImage() const;
    void setReportItemPlayImage(const QString& text);
    QPixmap imgReportItemPlayImage() const;
    QPixmap imgReportItemPlayImageH() const;
    QString reportItemPauseImage() const;
    void setReportItemPauseImage(const QString& text);
    QPixmap imgReportItemPauseImage() const;
    QPixmap imgReportItemPauseImageH() const;
    QString itemProfileSettingImage() const;
    void setItemProfileSettingImage(const QString& text);
    QPixmap imgProfileSettingImage() const;
    QPixmap imgProfileSettingImageH() const;
    QString itemDeleteImage() const;
    void setItemDeleteImage(const QString& text);
    QPixmap imgDeleteImage() const;
    QPixmap imgDeleteImageH() const;
    QString itemMoveUpImage() const;
    void setItemMoveUpImage(const QString& text);
    QPixmap imgMoveUpImage() const;
    QPixmap imgMoveUpImageH() const;
    QPixmap imgMoveUpImageD() const;
    QString itemMoveDownImage() const;
    void setItemMoveDownImage(const QString& text);
    QPixmap imgMoveDownImage() const;
    QPixmap imgMoveDownImageH() const;
    QPixmap imgMoveDownImageD() const;
    QString itemCheckboxImage() const;
    void setItemCheckboxImage(const QString& text);
    QPixmap imgCheckedImage() const;
    QPixmap imgCheckedImageU() const;
    QPixmap imgCheckedImageP() const;
    QString itemBgImageBorder() const;
    void setItemBgImageBorder(const QString& text);
    QString openItemBgTopImageBorder() const;
    void setOpenItemBgTopImageBorder(const QString& text);
    QString firstSubItemBgImageBorder() const;
    void setFirstSubItemBgImageBorder(const QString& text);
    QString subItemBgImageBorder() const;
    void setSubItemBgImageBorder(const QString& text);
    QString openItemBgBottomImageBorder() const;
    void setOpenItemBgBottomImageBorder(const QString& text);
    int itemOffsetY() const;
    void setItemOffsetY(int value);
    int subItemOffsetY() const;
    void setSubItemOffsetY(int value);
    int itemSeperatorMargin() const;
    void setItemSeperatorMargin(int value);
    int subItemSeperatorMargin() const;
    void setSubItemSeperatorMargin(int value);
    QColor itemFontColor() const;
    void setItemFontColor(const QColor& colour);
    QColor itemFontColorH() const;
    void setItemFontColorH(const QColor& colour);
    QColor itemFontColorS() const;
    void setItemFontColorS(const QColor& colour);
    QColor itemFontColorI() const;
    void setItemFontColorI(const QColor& colour);
    QColor reportItemFontColor() const;
    void setReportItemFontColor(const QColor& colour);
    QColor reportItemFontColorH() const;
    void setReportItemFontColorH(const QColor& colour);
    QColor reportItemFontColorS() const;
    void setReportItemFontColorS(const QColor& colour);
    QColor reportItemFontColorI() const;
    void setReportItemFontColorI(const QColor& colour);
    QColor profileFontColor() const;
    void setProfileFontColor(const QColor& colour);
    QColor profileFontColorI() const;
    void setProfileFontColorI(const QColor& colour);
    QString thumbOutput2DImage() const;
    void setThumbOutput2DImage(const QString& path);
    QImage imgThumbOutput2DImage() const;
    QString thumbOutput3DImage() const;
    void setThumbOutput3DImage(const QString& path);
    QImage imgThumbOutput3DImage() const;
    QString thumbOutputAudioImage() const;
    void setThumbOutputAudioImage(const QString& path);
    QImage imgThumbOutputAudioImage() const;
    QString thumbOutput2DImageSmall() const;
    void setThumbOutput2DImageSmall(const QString& path);
    QImage imgThumbOutput2DImageSmall() const;
    QString thumbOutput3DImageSmall() const;
    void setThumbOutput3DImageSmall(const QString& path);
    QImage imgThumbOutput3DImageSmall() const;
    QString thumbOutputAudioImageSmall() const;
    void setThumbOutputAudioImageSmall(const QString& path);
    QImage imgThumbOutputAudioImageSmall() const;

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
    // Asks the name column's delegate for new row heights below parent.
    void updateSizeHints(const QModelIndex& parent);
    void announceSizeHint(const QModelIndex& index);
    void delayCommand(const QModelIndex& index, Command command);
    bool isSoleSelection(const QModelIndex& index) const;
    void makeCurrent(const QModelIndex& index);
    void setSectionWidth(int section, int width);
    void paintPlainRowBackground(QPainter* painter, const QStyleOptionViewItem& option, bool firstLevel,
                                 bool selected, bool hover, bool active) const;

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
