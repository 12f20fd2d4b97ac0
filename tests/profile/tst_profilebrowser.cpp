// The browser's list model and delegate, and the browser itself driven
// through its combo box's popup.
#include "browserfixture.h"
#include "openbrowser.h"
#include "productparams.h"
#include "recordingstyle.h"
#include "cxprofilebox.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofileitemdelegate.h"
#include "cxprofileitemmodel.h"
#include "cxprofilemodel.h"
#include "cxprofileusergroup.h"
#include "cxprofileview.h"
#include "omautoscrolllistview.h"
#include "omresourcemgr.h"
#include "omscrollbutton.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QtTest>


// The first cases use the list model and delegate alone; those built on OpenBrowser drive a real
// popup, where focus, hover and closing may lag behind the input and are therefore polled with the
// QTRY macros.
class TestProfileBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void itemModelWithoutSource();
    void itemModelListsOneRow();
    void itemModelFollowsItsSource();
    void delegatePaintsPictureAndEntryText();
    void delegateLeavesUnknownRowsAlone();

    void preparePopupShowsCurrentProfile();
    void preparePopupWithInvalidIndexChangesNothing();
    void popupOpensWhereThereIsRoom();
    void searchFocusShowsAllProfiles();
    void searchIsLiteralAndCaseInsensitive_data();
    void searchIsLiteralAndCaseInsensitive();
    void clearSearchButton();
    void returnInSearchBoxDoesNothing();
    void hoverShowsGroupAfterDelay();
    void hoverOnTheWayToProfilesKeepsGroup();
    void keyboardMovesBetweenLists();
    void returnPicksHighlightedProfile();
    void about3DRowFollowsFlaggedGroup();
    void about3DLinkText_data();
    void about3DLinkText();
    void scrollButtonsFollowTheList();
    void strayClicksKeepPopupOpen();
    void clickingCurrentProfileSignalsAgain();
    void itemViewOperationsForwardToLists();
    void languageChangeRebuildsTexts();
    void sizeFollowsZoomAndModelMustBeCatalogue();
};

// Gives all cases the same metrics and colours; delegatePaintsPictureAndEntryText() swaps the
// style and must put this one back.
void TestProfileBrowser::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TestProfileBrowser::itemModelWithoutSource()
{
    CxProfileItemModel list;
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.columnCount(), 0);
    QVERIFY(!list.index(0, 0).isValid());
    // Passing on the invalid index checks that data() copes with it rather than looking up a row.
    QVERIFY(!list.data(list.index(0, 0)).isValid());

    // A root the source cannot show lists nothing, not the top-level rows.
    BrowserFixture catalogue;
    BrowserFixture other;
    list.setSourceModel(catalogue.model());
    // The index belongs to another catalogue's model, so it means nothing to this source even
    // though the group exists in both.
    list.setRootIndex(other.groupIndex(BrowserFixture::General));
    QCOMPARE(list.rowCount(), 0);
    QVERIFY(!list.index(0, 0).isValid());
}

// The list model flattens one level of the catalogue: the children of its root index, or the
// groups while no root is set.
void TestProfileBrowser::itemModelListsOneRow()
{
    BrowserFixture catalogue;
    CxProfileItemModel list;
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    list.setSourceModel(catalogue.model());
    // Setting the source is announced as one reset.
    QCOMPARE(resets.size(), 1);

    // Until a root is set: the groups.
    QCOMPARE(BrowserFixture::names(&list),
             QStringList({ "All Profiles", "Recent Used", "General Video", "HD Video", "Web Video",
                           "3D Video", "Audio", "User Defined" }));

    const QModelIndex hd = catalogue.groupIndex(BrowserFixture::HD);
    list.setRootIndex(hd);
    list.setRootIndex(hd);
    // One reset for the source and one for each setRootIndex() call: setting the same root again
    // is not skipped.
    QCOMPARE(resets.size(), 3);
    QCOMPARE(BrowserFixture::names(&list), catalogue.names(BrowserFixture::HD));

    // Rows carry the catalogue's identifiers and resolve to the same entries.
    for (int row = 0; row < list.rowCount(); ++row) {
        const QModelIndex mine = list.index(row, 0);
        const QModelIndex theirs = catalogue.model()->index(row, 0, hd);
        // Equal identifiers let code that holds a row of this list find the catalogue's entry
        // without a search.
        QCOMPARE(mine.internalId(), theirs.internalId());
        QCOMPARE(mine.data(Qt::ToolTipRole), theirs.data(Qt::ToolTipRole));
        // The list is flat, so a row has no children, whatever the source holds below it.
        QCOMPARE(list.rowCount(mine), 0);
    }
    // One past the last row, and then a child of a row: both must give an invalid index.
    QVERIFY(!list.index(list.rowCount(), 0).isValid());
    QVERIFY(!list.index(0, 0, list.index(0, 0)).isValid());
}

// Two lists on different groups and a filter stacked on one of them watch the same catalogue while
// a profile is added and removed.
void TestProfileBrowser::itemModelFollowsItsSource()
{
    BrowserFixture catalogue;
    CxProfileModel* model = catalogue.model();
    CxProfileItemModel all;
    all.setSourceModel(model);
    all.setRootIndex(catalogue.groupIndex(BrowserFixture::All));
    CxProfileItemModel user;
    user.setSourceModel(model);
    user.setRootIndex(catalogue.groupIndex(BrowserFixture::User));
    QSortFilterProxyModel filter;
    filter.setSourceModel(&all);
    filter.setFilterRegularExpression(CxProfileView::searchPattern(QStringLiteral("my")));

    // From here on the testers check each change signal against the rows the model reports. They
    // are declared after the models they watch and so are destroyed before them.
    QAbstractItemModelTester allTester(&all, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester userTester(&user, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester filterTester(&filter,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int allRows = all.rowCount();

    auto* pUserGroup = model->groupUserDefined();
    // The item gets its model, identifier and name before it is added, because the filter judges a
    // row by its text when the row is inserted.
    auto* pNew = new CxProfileItem(model);
    pNew->setModel(model);
    pNew->setProfileID(pUserGroup->takeNextProfileID());
    pNew->setNativeName(QStringLiteral("My second phone"));
    QVERIFY(model->addUserProfile(pNew).isValid());
    // A new user profile is listed under "All Profiles" as well as in its own group.
    QCOMPARE(all.rowCount(), allRows + 1);
    QCOMPARE(BrowserFixture::names(&user),
             QStringList({ "My C++ lectures", "Phone (small screen)", "My second phone" }));
    // "Phone (small screen)" has no "my" in it and stays filtered out.
    QCOMPARE(BrowserFixture::names(&filter),
             QStringList({ "My C++ lectures", "My second phone" }));

    // Puts the profile into the recent group too, so that the removal has to take it out of
    // several groups at once.
    model->addRecentUsedProfile(catalogue.index(BrowserFixture::User, 10000));
    QVERIFY(model->removeUserProfile(catalogue.profile(10000)));
    // One row added and one removed brings the count back to where it began.
    QCOMPARE(all.rowCount(), allRows);
    QCOMPARE(BrowserFixture::names(&user),
             QStringList({ "Phone (small screen)", "My second phone" }));
    QCOMPARE(BrowserFixture::names(&filter), QStringList({ "My second phone" }));
}

void TestProfileBrowser::delegatePaintsPictureAndEntryText()
{
    BrowserFixture catalogue;
    CxProfileItemDelegate delegate;
    delegate.setModel(catalogue.model());
    CxProfileItemModel list;
    list.setSourceModel(catalogue.model());
    list.setRootIndex(catalogue.groupIndex(BrowserFixture::General));
    QSortFilterProxyModel filter;
    filter.setSourceModel(&list);

    // QApplication takes ownership of the style and deletes it when the next one is set, so the
    // recorded items must be read before Fusion is restored below.
    auto* style = new RecordingStyle;
    QApplication::setStyle(style);
    // There is no view to fill in the option, so everything the delegate reads from it is set by
    // hand, with font metrics that match the font.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 56);
    option.state = QStyle::State_Enabled;
    option.palette = QApplication::palette();
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);

    // A profile row, through the filter: the large picture and no text.
    QImage image(300, 56, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // An index of the filter has internal data of its own, not the catalogue's identifier, so the
    // delegate has to find the profile through the proxy.
    const QModelIndex profileRow = filter.index(0, 0);
    delegate.paint(&painter, option, profileRow);
    // A group row of the catalogue itself: the small picture.
    option.rect = QRect(0, 0, 300, 24);
    delegate.paint(&painter, option, catalogue.groupIndex(BrowserFixture::HD));
    // The painter has to let go of the image before its pixels are read.
    painter.end();

    QCOMPARE(style->items.size(), 2);
    // The style is handed no text for the row; the name is drawn apart from it, which is why the
    // pixels are searched below.
    QVERIFY(style->items.at(0).text.isEmpty());
    QCOMPARE(style->items.at(0).decorationSize, QSize(48, 48));
    QCOMPARE(style->items.at(0).icon.availableSizes().value(0), QSize(48, 48));
    QVERIFY(style->items.at(1).text.isEmpty());
    // Group rows use the small picture, 20 pixels instead of 48.
    QCOMPARE(style->items.at(1).decorationSize, QSize(20, 20));
    QApplication::setStyle(QStringLiteral("Fusion"));

    // The entry drew its name right of the picture.
    bool inked = false;
    // The search starts at x = 60, right of the 48 pixel picture and its margin, and stops at the
    // first dark pixel on the white ground.
    for (int x = 60; x < 300 && !inked; ++x) {
        for (int y = 2; y < 26 && !inked; ++y)
            inked = qGray(image.pixel(x, y)) < 128;
    }
    QVERIFY(inked);

    option.rect = QRect(0, 0, 300, 10);
    // The height comes from the picture and not from the 10 pixel rectangle: 48 + 8 = 56 for a
    // profile, 20 + 4 = 24 for a group.
    QCOMPARE(delegate.sizeHint(option, profileRow).height(), 48 + 8);
    QCOMPARE(delegate.sizeHint(option, catalogue.groupIndex(BrowserFixture::HD)).height(), 20 + 4);
}

void TestProfileBrowser::delegateLeavesUnknownRowsAlone()
{
    BrowserFixture catalogue;
    CxProfileItemDelegate delegate;
    delegate.setModel(catalogue.model());
    // Identifier 0 names no profile of the fixture.
    QStringListModel strangers({ QStringLiteral("Nobody") });
    const QModelIndex row = strangers.index(0, 0);

    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 40);
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    // For a row it cannot resolve, the delegate answers just as Qt's plain delegate would.
    QCOMPARE(delegate.sizeHint(option, row), QStyledItemDelegate().sizeHint(option, row));

    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The copy shares its pixels until the painter writes to the first image, which then detaches,
    // so this one stays white.
    QImage before = image;
    QPainter painter(&image);
    delegate.paint(&painter, option, row);
    // A valid catalogue index is no use to a delegate that was given no model; it paints nothing
    // either.
    CxProfileItemDelegate withoutModel;
    withoutModel.paint(&painter, option, catalogue.index(BrowserFixture::General, 1));
    painter.end();
    QCOMPARE(image, before);
}

// Opening the popup prepares it from the box's current profile: search emptied, group listed, row
// made current and the profile list focused.
void TestProfileBrowser::preparePopupShowsCurrentProfile()
{
    OpenBrowser b(BrowserFixture::General, 3);
    QVERIFY(b.open());
    QVERIFY(b.editSearch->text().isEmpty());
    QCOMPARE(b.lstGroup->currentIndex(), b.groupRow(BrowserFixture::General));
    QCOMPARE(b.shownNames(), b.catalogue.names(BrowserFixture::General));
    QCOMPARE(b.lstItem->currentIndex().data().toString(), QStringLiteral("AVI Video (Xvid)"));
    // Focus arrives with the popup window's activation, so it is waited for.
    QTRY_COMPARE(QApplication::focusWidget(), b.lstItem);

    // It drops down below the box, whole.
    const QRect popup = b.view->window()->frameGeometry();
    // The popup's top edge lies on the first pixel row below the box, with the left edges aligned.
    QCOMPARE(popup.top(), b.box->mapToGlobal(QPoint(0, b.box->height())).y());
    QCOMPARE(popup.left(), b.box->mapToGlobal(QPoint(0, 0)).x());
    QVERIFY(b.view->width() >= 449 && b.view->height() >= 362);

    // Searched, wandered off, closed: the next popup starts afresh.
    b.editSearch->setFocus();
    QTest::keyClicks(b.editSearch, QStringLiteral("audio"));
    // Moves the group list away from the box's profile as well, so that both the search text and
    // the group have something to be reset from.
    b.lstGroup->setCurrentIndex(b.groupRow(BrowserFixture::Audio));
    b.box->hidePopup();
    QTRY_VERIFY(!b.popupVisible());
    b.box->showPopup();
    QVERIFY(b.popupVisible());
    QVERIFY(b.editSearch->text().isEmpty());
    // Hiding the popup picked nothing, so the box still holds the AVI profile and the popup goes
    // back to it.
    QCOMPARE(b.shownGroupID(), int(BrowserFixture::General));
    QCOMPARE(b.shownNames(), b.catalogue.names(BrowserFixture::General));
    QCOMPARE(b.lstItem->currentIndex().data().toString(), QStringLiteral("AVI Video (Xvid)"));
    QTRY_COMPARE(QApplication::focusWidget(), b.lstItem);
}

// An invalid index makes preparePopup() return with the search text, the listed profiles and the
// current group as they were.
void TestProfileBrowser::preparePopupWithInvalidIndexChangesNothing()
{
    OpenBrowser b(BrowserFixture::HD, 12);
    QVERIFY(b.open());
    // The text gives the browser a state that a real preparation would have wiped, as
    // preparePopupShowsCurrentProfile() shows.
    b.editSearch->setText(QStringLiteral("1080"));
    const QStringList shown = b.shownNames();
    b.view->preparePopup(QModelIndex());
    QCOMPARE(b.editSearch->text(), QStringLiteral("1080"));
    QCOMPARE(b.shownNames(), shown);
    QCOMPARE(b.lstGroup->currentIndex(), b.groupRow(BrowserFixture::HD));
}

void TestProfileBrowser::popupOpensWhereThereIsRoom()
{
    OpenBrowser b;
    const QRect screen = b.window.screen()->availableGeometry();
    // This leaves about 150 pixels below the window's top, far less than the popup's minimum
    // height of 362, so it cannot drop down.
    b.window.move(screen.left() + 20, screen.bottom() - 150);
    QVERIFY(b.open());
    const QRect popup = b.view->window()->frameGeometry();
    // QRect::bottom() is the last row inside the rectangle, so one more gives the edge that must
    // meet the top of the box.
    QCOMPARE(popup.bottom() + 1, b.box->mapToGlobal(QPoint(0, 0)).y());
    QVERIFY(screen.contains(popup));
}

// The search works on "All Profiles" whatever group was shown before. Focusing the box switches to
// that group, and choosing a group leaves the search.
void TestProfileBrowser::searchFocusShowsAllProfiles()
{
    OpenBrowser b(BrowserFixture::Audio, 41);
    QVERIFY(b.open());
    QCOMPARE(b.shownGroupID(), int(BrowserFixture::Audio));

    // Even with an empty box, focusing it lists every profile.
    b.editSearch->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(b.shownGroupID(), int(BrowserFixture::All));
    QCOMPARE(b.shownNames(), b.catalogue.names(BrowserFixture::All));
    // The highlight in the group list moves along with the listed profiles.
    QCOMPARE(b.lstGroup->selectionModel()->selectedIndexes(),
             QModelIndexList({ b.groupRow(BrowserFixture::All) }));

    QTest::keyClicks(b.editSearch, QStringLiteral("webm"));
    QCOMPARE(b.shownNames(),
             QStringList({ "[HD] WebM VP9 1080p", "WebM Video (VP9)", "WebM Video (VP8)" }));

    // A click on a group shows it unfiltered; the text stays in the box.
    QVERIFY(b.clickGroup(BrowserFixture::Web));
    QCOMPARE(b.shownGroupID(), int(BrowserFixture::Web));
    QCOMPARE(b.shownNames(), b.catalogue.names(BrowserFixture::Web));
    QCOMPARE(b.editSearch->text(), QStringLiteral("webm"));

    // Back in the box, the kept text filters "All Profiles" again.
    b.lstGroup->setFocus();
    // Focusing a widget that already has the focus sends no event, which is why the group list is
    // given it first.
    b.editSearch->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(b.shownGroupID(), int(BrowserFixture::All));
    // The same three names that "webm" found before, without typing again.
    QCOMPARE(b.shownNames().size(), 3);
}

// The expected names stand in the order of "All Profiles". Several texts have a meaning in regular
// expressions, which shows whether they are escaped.
void TestProfileBrowser::searchIsLiteralAndCaseInsensitive_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QStringList mp4 = { "MP4 Video (H.264)", "[HD] MP4 720p", "[HD] MP4 1080p",
                              "MP4 Fast Start for the Web", "3D MP4 Side by Side",
                              "3D MP4 Top and Bottom", "3D MP4 Red/Cyan Anaglyph" };
    QTest::newRow("small letters") << "mp4" << mp4;
    QTest::newRow("capitals") << "MP4" << mp4;
    QTest::newRow("surrounding blanks") << "  Mp4 " << mp4;
    // Unescaped, "C++" would be a quantified "C" and match any name with that letter in it.
    QTest::newRow("plus signs") << "C++" << QStringList({ "My C++ lectures" });
    // Unescaped, this would be a set of the letters H and D and match far more than the four names
    // with the tag.
    QTest::newRow("brackets") << "[HD]"
                              << QStringList({ "[HD] MP4 720p", "[HD] MP4 1080p",
                                               "[HD] MKV H.265 1080p", "[HD] WebM VP9 1080p" });
    // Unescaped, a lone parenthesis is not a valid pattern at all.
    QTest::newRow("open parenthesis")
        << "(" << QStringList({ "MP4 Video (H.264)", "MKV Video (H.265)", "AVI Video (Xvid)", "WebM Video (VP9)", "WebM Video (VP8)", "AAC Audio (M4A)", "Phone (small screen)" });
    QTest::newRow("parenthesised") << "(vp8)" << QStringList({ "WebM Video (VP8)" });
    QTest::newRow("star") << "*" << QStringList();
    QTest::newRow("dot is a dot") << "H.26"
                                  << QStringList({ "MP4 Video (H.264)", "MKV Video (H.265)",
                                                   "[HD] MKV H.265 1080p" });
    // The text is \d{3} once C++ has read the escape. As a pattern it would find the 264 in
    // "H.264"; taken literally it finds nothing.
    QTest::newRow("backslash and braces") << "\\d{3}" << QStringList();
    QTest::newRow("slash") << "red/cyan" << QStringList({ "3D MP4 Red/Cyan Anaglyph" });
}

void TestProfileBrowser::searchIsLiteralAndCaseInsensitive()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    OpenBrowser b;
    QVERIFY(b.open());
    b.editSearch->setFocus();
    // The switch to "All Profiles" has to be over before typing starts, or the names could still
    // be those of the first group.
    QTRY_COMPARE(b.shownGroupID(), int(BrowserFixture::All));
    // Sent key by key, so the box also passes through partial texts such as "[" on the way to
    // "[HD]".
    QTest::keyClicks(b.editSearch, text);
    // Blanks are ignored for matching only; the box keeps the text as it was typed.
    QCOMPARE(b.editSearch->text(), text);
    QCOMPARE(b.shownNames(), expected);

    // Blanks alone list everything.
    b.editSearch->setText(QStringLiteral("   "));
    QCOMPARE(b.shownNames(), b.catalogue.names(BrowserFixture::All));
}

// The button is enabled, and has a tooltip, just as long as the search box holds text, however
// that text came or went.
void TestProfileBrowser::clearSearchButton()
{
    OpenBrowser b;
    QVERIFY(b.open());
    auto* clean = qobject_cast<QToolButton*>(b.part("btnCleanSearch"));
    QVERIFY(clean);
    QVERIFY(!clean->isEnabled());
    QVERIFY(clean->toolTip().isEmpty());
    QCOMPARE(b.editSearch->toolTip(), QStringLiteral("Input the profile's name you want to search"));

    b.editSearch->setFocus();
    QTest::keyClicks(b.editSearch, QStringLiteral("wav"));
    QVERIFY(clean->isEnabled());
    QCOMPARE(clean->toolTip(), QStringLiteral("Clear search box"));
    QCOMPARE(b.shownNames(), QStringList({ "WAV Audio" }));

    QTest::mouseClick(clean, Qt::LeftButton);
    // The click lands inside the popup and must not close it as a pick would.
    QVERIFY(b.popupVisible());
    QVERIFY(b.editSearch->text().isEmpty());
    QVERIFY(!clean->isEnabled());
    QVERIFY(clean->toolTip().isEmpty());
    // Clearing the text leaves the browser on "All Profiles", now unfiltered, and does not return
    // it to the earlier group.
    QCOMPARE(b.shownNames(), b.catalogue.names(BrowserFixture::All));

    // Deleting the text by hand does the same.
    QTest::keyClicks(b.editSearch, QStringLiteral("x"));
    QVERIFY(clean->isEnabled());
    QTest::keyClick(b.editSearch, Qt::Key_Backspace);
    QVERIFY(!clean->isEnabled());
    QVERIFY(clean->toolTip().isEmpty());
}

void TestProfileBrowser::returnInSearchBoxDoesNothing()
{
    OpenBrowser b;
    QVERIFY(b.open());
    // Listens to the view and not to the box, because the box stays silent when the profile picked
    // is already its current one.
    QSignalSpy picked(b.view, &CxProfileView::currentItemIndexChanged);
    const QModelIndex before = b.box->currentItemIndex();
    b.editSearch->setFocus();
    QTest::keyClicks(b.editSearch, QStringLiteral("flac"));
    // Return is the main key and Enter the one on the number pad; Qt reports them as different
    // keys.
    QTest::keyClick(b.editSearch, Qt::Key_Return);
    QTest::keyClick(b.editSearch, Qt::Key_Enter);
    QVERIFY(b.popupVisible());
    QCOMPARE(picked.size(), 0);
    QCOMPARE(b.box->currentItemIndex(), before);
    QCOMPARE(b.editSearch->text(), QStringLiteral("flac"));
}

// Hovering moves the highlight at once, but the profiles follow only after a delay, and the group
// list's current index does not move at all.
void TestProfileBrowser::hoverShowsGroupAfterDelay()
{
    OpenBrowser b(BrowserFixture::General, 1);
    QVERIFY(b.open());
    // visualRect() answers in viewport coordinates, so the pointer is moved over the viewport and
    // not over the list.
    const QPoint hd = b.lstGroup->visualRect(b.groupRow(BrowserFixture::HD)).center();
    b.hover(b.lstGroup->viewport(), hd);

    // Highlighted and focused at once, listed a moment later.
    QTRY_COMPARE(b.lstGroup->selectionModel()->selectedIndexes(),
                 QModelIndexList({ b.groupRow(BrowserFixture::HD) }));
    QCOMPARE(QApplication::focusWidget(), b.lstGroup);
    // Read straight after the highlight moved, while the delay is still running.
    QCOMPARE(b.shownGroupID(), int(BrowserFixture::General));
    QTRY_COMPARE(b.shownGroupID(), int(BrowserFixture::HD));
    QCOMPARE(b.shownNames(), b.catalogue.names(BrowserFixture::HD));
    // The hovered group is highlighted and listed, but the current one stays General Video, the
    // group the popup opened with.
    QCOMPARE(b.lstGroup->currentIndex(), b.groupRow(BrowserFixture::General));
}

void TestProfileBrowser::hoverOnTheWayToProfilesKeepsGroup()
{
    OpenBrowser b(BrowserFixture::General, 1);
    QVERIFY(b.open());
    // Crossing "Audio" on the way to the profiles.
    b.hover(b.lstGroup->viewport(),
            b.lstGroup->visualRect(b.groupRow(BrowserFixture::Audio)).center());
    // Waits until the crossing has registered, so that there is a pending switch for the next move
    // to call off.
    QTRY_COMPARE(b.lstGroup->selectionModel()->selectedIndexes().value(0),
                 b.groupRow(BrowserFixture::Audio));
    // Going on to a profile before the delay ends drops the switch to "Audio"; otherwise the
    // target row would vanish from under the pointer.
    const QModelIndex target = b.itemRow(QStringLiteral("AVI Video (Xvid)"));
    b.hover(b.lstItem->viewport(), b.lstItem->visualRect(target).center());
    QTRY_COMPARE(QApplication::focusWidget(), b.lstItem);
    QCOMPARE(b.lstItem->selectionModel()->selectedIndexes(), QModelIndexList({ target }));

    // Well after the delay the profiles are still General Video's, and the
    // group list marks that group again.
    QTest::qWait(900);
    QCOMPARE(b.shownGroupID(), int(BrowserFixture::General));
    QCOMPARE(b.lstGroup->selectionModel()->selectedIndexes(),
             QModelIndexList({ b.groupRow(BrowserFixture::General) }));
}

// Left and Right move the focus between the two lists and highlight the current row of the list
// entered; Up and Down work within a list.
void TestProfileBrowser::keyboardMovesBetweenLists()
{
    OpenBrowser b(BrowserFixture::Web, 22);
    QVERIFY(b.open());
    QTRY_COMPARE(QApplication::focusWidget(), b.lstItem);

    // Left: to the group list's current group.
    QTest::keyClick(b.lstItem, Qt::Key_Left);
    // Read without waiting: the focus moves while the key press is being handled.
    QCOMPARE(QApplication::focusWidget(), b.lstGroup);
    QCOMPARE(b.lstGroup->selectionModel()->selectedIndexes(),
             QModelIndexList({ b.groupRow(BrowserFixture::Web) }));

    // Moving the current group by key lists it at once.
    QTest::keyClick(b.lstGroup, Qt::Key_Down);
    QCOMPARE(b.lstGroup->currentIndex(), b.groupRow(BrowserFixture::ThreeD));
    // Unlike a hover, a key changes the current group, and the profiles follow without delay.
    QCOMPARE(b.shownGroupID(), int(BrowserFixture::ThreeD));
    QTest::keyClick(b.lstGroup, Qt::Key_Up);
    QCOMPARE(b.shownGroupID(), int(BrowserFixture::Web));

    // Right: to the profile list, its current row highlighted.
    b.lstItem->setCurrentIndex(b.itemRow(QStringLiteral("MP4 Fast Start for the Web")));
    // Drops the highlight but keeps the current row, so the highlight checked below can only come
    // from the Right key.
    b.lstItem->clearSelection();
    QTest::keyClick(b.lstGroup, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), b.lstItem);
    QCOMPARE(b.lstItem->selectionModel()->selectedIndexes(),
             QModelIndexList({ b.itemRow(QStringLiteral("MP4 Fast Start for the Web")) }));
    QVERIFY(b.popupVisible());
}

// Return in the profile list picks and closes; in the group list it does neither.
void TestProfileBrowser::returnPicksHighlightedProfile()
{
    OpenBrowser b(BrowserFixture::Audio, 41);
    QVERIFY(b.open());
    QSignalSpy changed(b.box, &CxProfileBox::currentItemIndexChanged);
    QTest::keyClick(b.lstItem, Qt::Key_Down);
    // Down moved from profile 41 to 42, the next one in the Audio group, without picking anything
    // yet.
    QCOMPARE(b.lstItem->currentIndex().data().toString(), QStringLiteral("AAC Audio (M4A)"));
    QTest::keyClick(b.lstItem, Qt::Key_Return);
    QTRY_VERIFY(!b.popupVisible());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(b.box->currentItemIndex(), b.catalogue.index(BrowserFixture::Audio, 42));

    // Return in the group list neither picks nor closes.
    b.box->showPopup();
    QVERIFY(b.popupVisible());
    b.lstGroup->setFocus();
    QTest::keyClick(b.lstGroup, Qt::Key_Return);
    QVERIFY(b.popupVisible());
    // Still the single signal from the pick above.
    QCOMPARE(changed.size(), 1);
}

void TestProfileBrowser::about3DRowFollowsFlaggedGroup()
{
    // Set before the browser is built, which is when the link is first made. The address has
    // characters that need escaping in HTML.
    ProductParams params({ { QStringLiteral("about3DUrl"),
                             QStringLiteral("https://example.com/3d?a=1&b=<x>") } });
    OpenBrowser b(BrowserFixture::General, 1);
    QVERIFY(b.open());
    auto* row = qobject_cast<QFrame*>(b.part("frmAbout3DUrl"));
    auto* label = qobject_cast<QLabel*>(b.part("labelAbout3DUrl"));
    // The cast gives null for a part that is absent or of another type, so the case stops here and
    // not on a null pointer.
    QVERIFY(row && label);
    // An address alone is not enough; the row also needs a group that is flagged for it.
    QVERIFY(!row->isVisible());

    QVERIFY(b.clickGroup(BrowserFixture::ThreeD));
    QVERIFY(row->isVisible());
    QVERIFY(label->isVisible());
    // The "&" is written as an HTML entity, while "<x>" is percent-encoded to %3Cx%3E, so the
    // address cannot end the attribute early.
    QCOMPARE(label->text(), QStringLiteral("<a href=\"https://example.com/3d?a=1&amp;b=%3Cx%3E\">"
                                           "Learn more about 3D format</a>"));
    QVERIFY(label->openExternalLinks());

    // A click on the row's frame goes no further: the popup stays.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(b.popupVisible());

    b.editSearch->setFocus();
    // Focusing the search box lists "All Profiles", which is not flagged, and so the row goes.
    QTRY_VERIFY(!row->isVisible());
    b.lstGroup->setCurrentIndex(b.groupRow(BrowserFixture::Audio));
    // Needs no waiting: setting the current group lists it, and updates the row, within the call.
    QVERIFY(!row->isVisible());
    b.lstGroup->setCurrentIndex(b.groupRow(BrowserFixture::ThreeD));
    QVERIFY(row->isVisible());
}

// An accepted address gives a complete link and a refused one an empty text, which keeps the row
// out of sight.
void TestProfileBrowser::about3DLinkText_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    // Holds the closing quote and bracket of the tag, so each expected link is compared to its
    // very end.
    const QString tail = QStringLiteral("\">Learn more</a>");
    QTest::newRow("https") << "https://example.com/3d"
                           << "<a href=\"https://example.com/3d" + tail;
    // Blanks around the address are cut off, while the one inside it becomes %20.
    QTest::newRow("http, blanks") << "  http://example.com/a b "
                                  << "<a href=\"http://example.com/a%20b" + tail;
    // The quote and angle brackets are percent-encoded, so the whole text stays inside the
    // attribute; slashes are left as they are.
    QTest::newRow("markup in the address")
        << "http://example.com/\"><script>x</script>"
        << "<a href=\"http://example.com/%22%3E%3Cscript%3Ex%3C/script%3E" + tail;
    QTest::newRow("ampersand") << "http://example.com/?a=1&b=2"
                               << "<a href=\"http://example.com/?a=1&amp;b=2" + tail;
    // Only http and https addresses that name a host become links; this row and the next two break
    // that rule.
    QTest::newRow("script scheme") << "javascript:alert(1)" << QString();
    QTest::newRow("file") << "file:///etc/passwd" << QString();
    QTest::newRow("no host") << "http://" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestProfileBrowser::about3DLinkText()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    // A static function, so no browser is needed. A null and an empty QString compare equal, so
    // either will do for a refused address.
    QCOMPARE(CxProfileView::about3DLinkText(address, QStringLiteral("Learn more")), expected);
}

// Each list has an up and a down button in place of scroll bars' arrows: enabled while there is
// something left in that direction, one page for a click, continuous scrolling while the pointer
// rests on it.
void TestProfileBrowser::scrollButtonsFollowTheList()
{
    OpenBrowser b(BrowserFixture::ThreeD, 31);
    QVERIFY(b.open());
    auto* itemUp = qobject_cast<OmScrollButton*>(b.part("btnLstItemUp"));
    auto* itemDown = qobject_cast<OmScrollButton*>(b.part("btnLstItemDown"));
    auto* groupUp = qobject_cast<OmScrollButton*>(b.part("btnLstGroupUp"));
    auto* groupDown = qobject_cast<OmScrollButton*>(b.part("btnLstGroupDown"));
    QVERIFY(itemUp && itemDown && groupUp && groupDown);

    // Three profiles and eight groups fit.
    QTRY_VERIFY(!itemDown->isEnabled());
    QVERIFY(!itemUp->isEnabled());
    QVERIFY(!groupUp->isEnabled());
    QVERIFY(!groupDown->isEnabled());

    // Every profile does not.
    QVERIFY(b.clickGroup(BrowserFixture::All));
    QTRY_VERIFY(itemDown->isEnabled());
    QVERIFY(!itemUp->isEnabled());

    // A click scrolls one page.
    QScrollBar* bar = b.lstItem->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QTest::mouseClick(itemDown, Qt::LeftButton);
    // Starting from 0, one page down puts the bar at exactly one page step.
    QCOMPARE(bar->value(), bar->pageStep());
    QTRY_VERIFY(itemUp->isEnabled());

    // Resting the pointer on a button scrolls until the end or until it leaves.
    b.hover(itemDown, itemDown->rect().center());
    QTRY_VERIFY(b.lstItem->isAutoScrolling());
    // Scrolling through the rest of the list can take longer than the macro's default of five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!itemDown->isEnabled(), 20000);
    // The button is switched off when the end is reached, not before, and the scrolling stops with
    // it.
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(!b.lstItem->isAutoScrolling());

    b.hover(itemUp, itemUp->rect().center());
    QTRY_VERIFY(b.lstItem->isAutoScrolling());
    // Some distance has to be covered first, so that the stop below interrupts a scroll that is
    // really under way.
    QTRY_VERIFY(bar->value() < bar->maximum());
    b.hover(b.lstGroup, QPoint(5, 5));
    QTRY_VERIFY(!b.lstItem->isAutoScrolling());
    const int stopped = bar->value();
    // Not yet at the top, so it was the pointer leaving that stopped the scroll and not the end of
    // the list.
    QVERIFY(stopped > 0);
    QTest::qWait(100);
    QCOMPARE(bar->value(), stopped);
}

void TestProfileBrowser::strayClicksKeepPopupOpen()
{
    OpenBrowser b(BrowserFixture::Web, 21);
    QVERIFY(b.open());
    QSignalSpy changed(b.box, &CxProfileBox::currentItemIndexChanged);
    // Remembered because a combo box can take a click or Return in its popup as a choice of its
    // own and change the row without any profile being picked.
    const int comboRow = b.box->currentIndex();
    auto* groupUp = qobject_cast<OmScrollButton*>(b.part("btnLstGroupUp"));
    QTRY_VERIFY(!groupUp->isEnabled());

    // A disabled button, the search row's frame, the empty end of a list.
    // The combo box may close its popup a moment after the click.
    b.hover(groupUp, groupUp->rect().center());
    QTest::mouseClick(groupUp, Qt::LeftButton);
    QTest::qWait(150);
    QVERIFY(b.popupVisible());
    // The point (1, 1) lies in the frame's corner, beside the search box and its button.
    QTest::mouseClick(qobject_cast<QFrame*>(b.part("frmSearch")), Qt::LeftButton, {}, QPoint(1, 1));
    QTest::qWait(150);
    QVERIFY(b.popupVisible());
    // Three pixels above the viewport's lower edge. This relies on the Web group being short
    // enough to leave that strip empty.
    QTest::mouseClick(b.lstItem->viewport(), Qt::LeftButton, {},
                      QPoint(10, b.lstItem->viewport()->height() - 3));
    QTest::qWait(150);
    QVERIFY(b.popupVisible());

    // Return on a button of the popup is no pick either.
    auto* clean = qobject_cast<QToolButton*>(b.part("btnCleanSearch"));
    // The clear button is enabled only while there is text, and a disabled button could not take
    // the focus.
    b.editSearch->setText(QStringLiteral("web"));
    clean->setFocus();
    QTest::keyClick(clean, Qt::Key_Return);
    QTest::qWait(150);
    QVERIFY(b.popupVisible());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(b.box->currentIndex(), comboRow);
}

void TestProfileBrowser::clickingCurrentProfileSignalsAgain()
{
    OpenBrowser b(BrowserFixture::HD, 13);
    QVERIFY(b.open());
    QSignalSpy picked(b.view, &CxProfileView::currentItemIndexChanged);
    const QModelIndex row = b.lstItem->currentIndex();
    QCOMPARE(row.data().toString(), QStringLiteral("[HD] MKV H.265 1080p"));
    QTest::mouseClick(b.lstItem->viewport(), Qt::LeftButton, {},
                      b.lstItem->visualRect(row).center());
    // The view signals each click on a profile, even on the current one. The box decides what is a
    // change, and this is how picking the same profile again can still refresh the recent list.
    QCOMPARE(picked.size(), 1);
    // The click lands on a row of the filtered list, but the signal carries the catalogue's own
    // index.
    QCOMPARE(picked.at(0).at(0).value<QModelIndex>(), b.catalogue.index(BrowserFixture::HD, 13));
    QTRY_VERIFY(!b.popupVisible());
}

// The view is one item view to the combo box but shows two lists, so its geometry and current-item
// calls are answered by whichever list holds the index.
void TestProfileBrowser::itemViewOperationsForwardToLists()
{
    OpenBrowser b(BrowserFixture::Web, 23);
    QVERIFY(b.open());
    const QModelIndex profile = b.catalogue.index(BrowserFixture::Web, 23);
    const QModelIndex group = b.groupRow(BrowserFixture::Web);
    const QModelIndex row = b.itemRow(QStringLiteral("MP4 Fast Start for the Web"));

    // The list's rectangle is moved by the list's position to get from its coordinates to those of
    // the view.
    QCOMPARE(b.view->visualRect(group),
             b.lstGroup->visualRect(group).translated(b.lstGroup->pos()));
    QCOMPARE(b.view->visualRect(profile), b.lstItem->visualRect(row).translated(b.lstItem->pos()));
    QVERIFY(b.view->visualRect(QModelIndex()).isNull());
    // A valid profile whose group is not listed has no place on screen, so its rectangle is null
    // as well.
    QVERIFY(b.view->visualRect(b.catalogue.index(BrowserFixture::HD, 11)).isNull());

    QCOMPARE(b.view->indexAt(b.lstGroup->visualRect(group).center()), group);
    QCOMPARE(b.view->indexAt(QPoint(-5, -5)), QModelIndex());

    // Opening the popup selects rows in the lists but leaves the view's own current item unset;
    // the box is what holds the profile.
    QCOMPARE(b.view->currentItemIndex(), QModelIndex());
    // Switches the group first and then the row within it, so a profile from a group that is not
    // shown can be set directly.
    b.view->setCurrentItemIndex(b.catalogue.index(BrowserFixture::Audio, 45));
    QCOMPARE(b.shownGroupID(), int(BrowserFixture::Audio));
    QCOMPARE(b.lstGroup->currentIndex(), b.groupRow(BrowserFixture::Audio));
    QCOMPARE(b.lstItem->currentIndex().data().toString(), QStringLiteral("Opus Audio"));

    // A group row lists that group's profiles, none of them current.
    b.view->setCurrentItemIndex(b.groupRow(BrowserFixture::HD));
    QCOMPARE(b.shownNames(), b.catalogue.names(BrowserFixture::HD));
    QCOMPARE(b.lstGroup->currentIndex(), b.groupRow(BrowserFixture::HD));
    QVERIFY(!b.lstItem->currentIndex().isValid());
}

// A language change makes the view build its texts again, including the link, whose address is
// read afresh at that moment.
void TestProfileBrowser::languageChangeRebuildsTexts()
{
    OpenBrowser b(BrowserFixture::ThreeD, 31);
    QVERIFY(b.open());
    auto* label = qobject_cast<QLabel*>(b.part("labelAbout3DUrl"));
    QVERIFY(label->text().isEmpty());
    // The 3D group is listed, but without an address there is no link to show.
    QVERIFY(!label->isVisible());

    // Set only after the view was built, so the link can appear by no other way than the event
    // below.
    ProductParams params({ { QStringLiteral("about3DUrl"), QStringLiteral("http://example.org/3d") } });
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers before it returns, so the new texts can be read at once.
    QCoreApplication::sendEvent(b.view, &change);
    QCOMPARE(label->text(),
             QStringLiteral("<a href=\"http://example.org/3d\">Learn more about 3D format</a>"));
    QVERIFY(label->isVisible());
    QCOMPARE(b.editSearch->toolTip(), QStringLiteral("Input the profile's name you want to search"));
    // The search box is empty, so rebuilding the texts must not give the clear button a tooltip.
    QVERIFY(qobject_cast<QToolButton*>(b.part("btnCleanSearch"))->toolTip().isEmpty());
}

void TestProfileBrowser::sizeFollowsZoomAndModelMustBeCatalogue()
{
    // The zoom is read while a view is being built. It is shared by the whole process, so it is
    // set back right after the constructor, before the next view and any later case.
    OmResourceMgr::instance()->setZoomDPI(1.5);
    CxProfileView zoomed;
    OmResourceMgr::instance()->setZoomDPI(0);
    // The height follows the zoom, 362 * 1.5 = 543, while the width stays at 449.
    QCOMPARE(zoomed.minimumHeight(), 543);
    QCOMPARE(zoomed.minimumWidth(), 449);
    CxProfileView view;
    QCOMPARE(view.minimumSize(), QSize(449, 362));

    QStringListModel other({ QStringLiteral("Not a profile") });
    // A model that is not the profile catalogue is refused, and the view is left without one.
    view.setModel(&other);
    QVERIFY(!view.model());
    QVERIFY(!view.profileModel());
    auto* lstGroup = view.findChild<OmAutoScrollListView*>(QStringLiteral("lstGroup"));
    auto* lstItem = view.findChild<OmAutoScrollListView*>(QStringLiteral("lstItem"));
    // The group list shows the catalogue directly and so has no model now; the profile list keeps
    // its own model, which is empty.
    QVERIFY(!lstGroup->model());
    QCOMPARE(lstItem->model()->rowCount(), 0);
}

// Creates the QApplication that the widgets need and runs the slots in the order they are
// declared.
QTEST_MAIN(TestProfileBrowser)
#include "tst_profilebrowser.moc"
