#pragma once

#include "cxprofile_global.h"

#include <QAbstractItemView>
#include <QModelIndex>

class CxProfileItemDelegate;
class CxProfileItemModel;
class CxProfileModel;
class QRegularExpression;
class QSortFilterProxyModel;

// The profile combo box's popup: the catalogue's groups on the left with a
// search box under them, the chosen group's profiles on the right with the
// 3D link under them. It is an item view only so that the combo box takes it
// as its view; the item-view operations forward to the two inner lists,
// which do all the work.
class CXPROFILE_EXPORT CxProfileView : public QAbstractItemView
{
    Q_OBJECT
    Q_PROPERTY(QModelIndex currentItemIndex READ currentItemIndex WRITE setCurrentItemIndex)
public:
    explicit CxProfileView(QWidget* parent = nullptr);
    ~CxProfileView() override;

    // Only a catalogue model is taken; anything else is ignored.
    void setModel(QAbstractItemModel* model) override;
    CxProfileModel* profileModel() const;

    QModelIndex currentItemIndex() const;
    // Shows the profile's group and marks the group and the profile as
    // current; emits nothing and moves no focus.
    void setCurrentItemIndex(const QModelIndex& index);
    // Before every popup: an empty search box, the profile's group listed
    // unfiltered, the profile current and focused. An invalid index changes
    // nothing.
    void preparePopup(const QModelIndex& index);
    // The popup window widened, up to maximumWidth, until every group name
    // and every profile's name and description of the catalogue fit their
    // lists; the group list gets the width its names need.
    void fitPopupToCatalogue(int maximumWidth);

    // Whether two catalogue indexes name the same group or profile, whatever
    // rows they were taken at.
    static bool isSameEntry(const QModelIndex& a, const QModelIndex& b);
    // The search text as a filter: a literal, case-insensitive substring of
    // the display name; an empty or blank text matches every name.
    static QRegularExpression searchPattern(const QString& text);
    // The link row's label text for a product address: a link only for an
    // http or https address, empty otherwise.
    static QString about3DLinkText(const QString& address, const QString& caption);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    void currentItemIndexChanged(const QModelIndex& idxItem);

public slots:
    void on_profileGroup_clicked(const QModelIndex& idxGroup);
    void on_profileGroup_entered(const QModelIndex& idxGroup);
    void on_profileGroup_more();
    void on_profileGroup_currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void on_profileItem_clicked(const QModelIndex& idxFilter);
    void on_profileItem_entered(const QModelIndex& idxFilter);
    void on_profileItem_parent();
    void on_editSearch_textChanged(const QString& strSearchText);
    void on_btnCleanSearch_clicked();
    void on_btnGroupPageDown();
    void on_btnGroupPageUp();
    void on_btnItemPageDown();
    void on_btnItemPageUp();

private slots:
    void showGroup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    void showGroupItems(const QModelIndex& groupIndex, bool filtered, const QString& text);
    void updateAbout3DLink();

private:
    struct Form;

    void retranslateForm();
    void updateCleanSearchButton();
    // The index an identifier names now: stored indexes keep their old row
    // when rows above them come or go.
    QModelIndex currentRowOf(const QModelIndex& index) const;
    // The profile list's row (of the filter model) that shows a catalogue profile.
    QModelIndex itemRowOf(const QModelIndex& catalogueIndex) const;
    // The catalogue index of a row of the profile list.
    QModelIndex catalogueIndexOf(const QModelIndex& filterIndex) const;

    Form* m_pForm = nullptr;
    CxProfileModel* m_pModel = nullptr;
    QModelIndex m_currentItemIndex;
    CxProfileItemModel* m_pItemModel = nullptr;
    QSortFilterProxyModel* m_pFilterModel = nullptr;
    CxProfileItemDelegate* m_pDelegate = nullptr;
};
