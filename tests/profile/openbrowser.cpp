/*
 * Drives the profile box and its popup through simulated mouse input and reads back what the lists
 * show. The constructor only builds and shows the window; open() must return true before the
 * methods that read or click the lists are used, because it fills the pointers they dereference.
 * Profiles are looked up by name in the list shown, groups by id in the catalogue.
 */
#include "openbrowser.h"

#include "cxprofilebox.h"
#include "cxprofileitemmodel.h"
#include "cxprofilemodel.h"
#include "cxprofileview.h"
#include "omautoscrolllistview.h"

#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QtTest>

OpenBrowser::OpenBrowser(int groupID, int profileID)
{
    window.resize(480, 120);
    box = new CxProfileBox(&window);
    box->setGeometry(10, 10, 300, 30);
    box->setProfileModel(catalogue.model(), catalogue.index(groupID, profileID));
    window.show();
}

OpenBrowser::~OpenBrowser() = default;

bool OpenBrowser::open()
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    box->showPopup();
    view = box->profileView();
    if (!view || !QTest::qWaitForWindowExposed(view->window()))
        return false;
    lstGroup = view->findChild<OmAutoScrollListView*>(QStringLiteral("lstGroup"));
    lstItem = view->findChild<OmAutoScrollListView*>(QStringLiteral("lstItem"));
    editSearch = view->findChild<QLineEdit*>(QStringLiteral("editSearch"));
    return lstGroup && lstItem && editSearch;
}

bool OpenBrowser::popupVisible() const
{
    return view && view->isVisible();
}

QStringList OpenBrowser::shownNames() const
{
    return BrowserFixture::names(lstItem->model());
}

QModelIndex OpenBrowser::shownRoot() const
{
    // The list shows a filter over the profile model, so the root has to be taken from the
    // filter's source; any other arrangement gives an invalid index.
    auto* filter = qobject_cast<QSortFilterProxyModel*>(lstItem->model());
    auto* list = filter ? qobject_cast<CxProfileItemModel*>(filter->sourceModel()) : nullptr;
    return list ? list->rootIndex() : QModelIndex();
}

int OpenBrowser::shownGroupID() const
{
    // The group is in the upper 16 bits: 4 * 65536 gives 4, and an invalid root gives 0.
    return int(shownRoot().internalId() >> 16);
}

QModelIndex OpenBrowser::itemRow(const QString& name) const
{
    const QAbstractItemModel* model = lstItem->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The match is exact and case-sensitive, and the first of several equal names wins.
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    }
    return QModelIndex();
}

QModelIndex OpenBrowser::groupRow(int groupID) const
{
    return catalogue.groupIndex(groupID);
}

QWidget* OpenBrowser::part(const char* objectName) const
{
    return view ? view->findChild<QWidget*>(QLatin1String(objectName)) : nullptr;
}

void OpenBrowser::hover(QWidget* widget, const QPoint& at) const
{
    QTest::mouseMove(widget, at);
}

bool OpenBrowser::clickProfile(const QString& name) const
{
    const QModelIndex row = itemRow(name);
    if (!row.isValid())
        return false;
    // Scrolling comes first, as the rectangle of a row out of view would put the click outside the
    // viewport.
    lstItem->scrollTo(row);
    QTest::mouseClick(lstItem->viewport(), Qt::LeftButton, {}, lstItem->visualRect(row).center());
    return true;
}

bool OpenBrowser::clickGroup(int groupID) const
{
    const QModelIndex row = groupRow(groupID);
    if (!row.isValid())
        return false;
    QTest::mouseClick(lstGroup->viewport(), Qt::LeftButton, {}, lstGroup->visualRect(row).center());
    return true;
}
