#pragma once

#include "browserfixture.h"

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

class CxProfileBox;
class CxProfileView;
class OmAutoScrollListView;
class QLineEdit;

// A window with a profile box over the browser fixture, whose popup open()
// shows on the given profile, with the browser's parts at hand.
class OpenBrowser
{
public:
    explicit OpenBrowser(int groupID = BrowserFixture::General, int profileID = 3);
    ~OpenBrowser();

    bool open();
    bool popupVisible() const;
    // Names listed in the profile list, and the group they are from.
    QStringList shownNames() const;
    QModelIndex shownRoot() const;
    int shownGroupID() const;
    // The profile list's row showing a name; invalid when none does.
    QModelIndex itemRow(const QString& name) const;
    QModelIndex groupRow(int groupID) const;
    QWidget* part(const char* objectName) const;
    // Moves the pointer over a point of a widget of the popup.
    void hover(QWidget* widget, const QPoint& at) const;
    // Clicks the profile list's row showing a name.
    bool clickProfile(const QString& name) const;
    bool clickGroup(int groupID) const;

    BrowserFixture catalogue;
    QWidget window;
    CxProfileBox* box = nullptr;
    CxProfileView* view = nullptr;
    OmAutoScrollListView* lstGroup = nullptr;
    OmAutoScrollListView* lstItem = nullptr;
    QLineEdit* editSearch = nullptr;
};
