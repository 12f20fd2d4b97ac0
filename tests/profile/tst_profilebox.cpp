// The profile combo box: picks from its browser, the recent list, the
// locked single-profile mode and how it paints the current profile.
#include "browserfixture.h"
#include "cxprofilebox.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileview.h"
#include "omautoscrolllistview.h"
#include "openbrowser.h"
#include "productparams.h"
#include "recordingstyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // The counter does not own the widget, and Qt drops the filter by itself when either object is
    // destroyed.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on, so the widget still paints while it is being counted.
        return false;
    }
    int count = 0;
};

// Splits an index's identifier into its group (high 16 bits) and its profile (low 16 bits):
// 0x00030001 reads as (3, 1).
QPair<int, int> ids(const QModelIndex& index)
{
    // Narrowing to 32 unsigned bits first keeps the shift free of sign bits and of the upper half
    // of a 64-bit identifier.
    const quint32 id = quint32(index.internalId());
    return qMakePair(int(id >> 16), int(id & 0xFFFF));
}

// Where a colour shows in a picture, give or take its antialiased edge.
QRect areaOf(const QImage& image, const QColor& colour)
{
    // A null rectangle united with a pixel becomes that pixel, so no match at all leaves the
    // result null, which callers can test with isEmpty().
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by at most 5: for a red of 40, 35 to 45 still counts. The
            // result is a bounding box, so one stray pixel of a similar colour would widen it.
            if (qAbs(c.red() - colour.red()) < 6 && qAbs(c.green() - colour.green()) < 6
                && qAbs(c.blue() - colour.blue()) < 6)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

const QColor kVideoTile(40, 110, 200);

} // namespace

// Qt Test runs initTestCase() once before the other slots and calls each slot once for every row
// of its _data partner. Each slot builds its own fixture, so none relies on what another left
// behind.
class TestProfileBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void pickRecordsRecentUse();
    void pickInRecentUsesRecordedGroup_data();
    void pickInRecentUsesRecordedGroup();
    void lockedBoxShowsOneProfile_data();
    void lockedBoxShowsOneProfile();
    void switchReadsAsNumberOne_data();
    void switchReadsAsNumberOne();
    void unchangedValuesEmitAndPaintNothing();
    void groupRowIsStoredButNotSelected();
    void iconNameModePaintsNameAndIcon();
    void largeIconModePaintsCentredIconOnly_data();
    void largeIconModePaintsCentredIconOnly();
    void rowsAboveCurrentProfileMayGo();
};

// Fusion is drawn by Qt itself, so arrow widths and colours do not follow the desktop's native
// theme.
void TestProfileBox::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TestProfileBox::pickRecordsRecentUse()
{
    OpenBrowser b(BrowserFixture::General, 3);
    QVERIFY(b.open());
    QSignalSpy changed(b.box, &CxProfileBox::currentItemIndexChanged);

    QVERIFY(b.clickProfile(QStringLiteral("MP4 Video (H.264)")));
    // The popup may close after the click has been handled, so its state is polled rather than
    // read once.
    QTRY_VERIFY(!b.popupVisible());
    QCOMPARE(changed.size(), 1);
    // The first emission's first argument, unpacked from its QVariant; General Video is group 3
    // here.
    QCOMPARE(ids(changed.at(0).at(0).value<QModelIndex>()), qMakePair(3, 1));
    QCOMPARE(b.box->currentItemIndex(), b.catalogue.index(BrowserFixture::General, 1));
    const CxProfileRecentGroup* recent = b.catalogue.model()->groupRecentUsed();
    QCOMPARE(recent->entryAt(0), qMakePair(3, 1));
    QCOMPARE(b.catalogue.names(BrowserFixture::Recent).value(0), QStringLiteral("MP4 Video (H.264)"));

    // Something else was used since; picking the current profile again
    // signals nothing but brings it back to the front.
    b.catalogue.model()->addRecentUsedProfile(b.catalogue.index(BrowserFixture::Audio, 41));
    // Confirms that the other profile really is in front; otherwise the order checked at the end
    // would prove nothing.
    QCOMPARE(recent->entryAt(0), qMakePair(7, 41));
    b.box->showPopup();
    QVERIFY(b.popupVisible());
    QCOMPARE(b.lstItem->currentIndex().data().toString(), QStringLiteral("MP4 Video (H.264)"));
    QVERIFY(b.clickProfile(QStringLiteral("MP4 Video (H.264)")));
    QTRY_VERIFY(!b.popupVisible());
    // Still the one emission from the first pick: the box signals changes, while the recent list
    // records uses.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(recent->entryAt(0), qMakePair(3, 1));
    QCOMPARE(recent->entryAt(1), qMakePair(7, 41));
}

// Each row records profile 12 under some group and names the group the pick should land in. A
// group that cannot show the profile gives way to "All Profiles".
void TestProfileBox::pickInRecentUsesRecordedGroup_data()
{
    QTest::addColumn<int>("recordedGroup");
    QTest::addColumn<int>("expectedGroup");
    QTest::newRow("recorded group shows it") << int(BrowserFixture::HD) << int(BrowserFixture::HD);
    QTest::newRow("recorded group is gone") << 99 << int(BrowserFixture::All);
    QTest::newRow("recorded group no longer shows it")
        << int(BrowserFixture::Audio) << int(BrowserFixture::All);
    QTest::newRow("recorded as the recent group")
        << int(BrowserFixture::Recent) << int(BrowserFixture::All);
}

// An entry of the recent list remembers the group it was used from. Picking it there must lead to
// a real home for the profile, not to the recent list's own row.
void TestProfileBox::pickInRecentUsesRecordedGroup()
{
    QFETCH(int, recordedGroup);
    QFETCH(int, expectedGroup);
    OpenBrowser b(BrowserFixture::General, 1);
    // As a recent file from an older catalogue could have it.
    b.catalogue.model()->groupRecentUsed()->addEntry(recordedGroup, 12);
    QVERIFY(b.open());
    QSignalSpy changed(b.box, &CxProfileBox::currentItemIndexChanged);

    QVERIFY(b.clickGroup(BrowserFixture::Recent));
    QCOMPARE(b.shownNames(), QStringList({ "[HD] MP4 1080p" }));
    QVERIFY(b.clickProfile(QStringLiteral("[HD] MP4 1080p")));
    QTRY_VERIFY(!b.popupVisible());

    QCOMPARE(changed.size(), 1);
    // Profile 12 is listed in more than one group, so the group half matters as much as the
    // profile half.
    QCOMPARE(ids(b.box->currentItemIndex()), qMakePair(expectedGroup, 12));
    QCOMPARE(b.box->currentItemIndex(), b.catalogue.index(expectedGroup, 12));
    // The pick is recorded under the group it was resolved to: after a recorded (99, 12), the
    // front entry names "All Profiles" and 12.
    QCOMPARE(b.catalogue.model()->groupRecentUsed()->entryAt(0), qMakePair(expectedGroup, 12));

    // The next popup shows the profile where it now belongs.
    b.box->showPopup();
    QCOMPARE(b.shownGroupID(), expectedGroup);
    QCOMPARE(b.lstItem->currentIndex().data().toString(), QStringLiteral("[HD] MP4 1080p"));
}

void TestProfileBox::lockedBoxShowsOneProfile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("iconSize");
    QTest::newRow("icon and name") << int(CxProfileBox::ShowIconName)
                                   << QStringLiteral("MP4 Video (H.264)") << QSize(16, 16);
    QTest::newRow("large icon") << int(CxProfileBox::ShowLargeIcon) << QString() << QSize(48, 48);
}

void TestProfileBox::lockedBoxShowsOneProfile()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QSize, iconSize);
    // Set before the box gets its model, because the box is expected to be locked as soon as
    // setProfileModel() returns. As the first local it also outlives the window and its box.
    ProductParams params({ { QStringLiteral("ProfileChangeDisabled"), QStringLiteral("1") } });
    BrowserFixture catalogue;
    QWidget window;
    // The window owns the box. It is declared after the catalogue and so destroyed first, which
    // keeps the box from outliving the model it was given.
    auto* box = new CxProfileBox(&window);
    box->setGeometry(10, 10, 300, 60);
    box->setShowMode(mode);
    QVERIFY(box->setProfileModel(catalogue.model(), catalogue.index(BrowserFixture::General, 1)));
    // A locked box works on a model of its own; this difference is also how
    // switchReadsAsNumberOne() recognises the mode.
    QVERIFY(box->model() != catalogue.model());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy changed(box, &CxProfileBox::currentItemIndexChanged);
    box->showPopup();
    QVERIFY(box->view()->isVisible());
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), text);
    QCOMPARE(box->itemIcon(0).availableSizes().value(0), iconSize);
    // The single entry carries no user data, and no profile browser stands behind the popup.
    QVERIFY(!box->itemData(0).isValid());
    QVERIFY(!box->profileView());

    // Choosing the one entry changes nothing.
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(box->currentItemIndex(), catalogue.index(BrowserFixture::General, 1));
    QVERIFY(!box->profileView());

    // The box still shows the profile.
    const QImage shot = box->grab().toImage();
    // Both rows ask for at least 13 pixels: min(16, 16) - 3 and min(48, 16) - 3. The 3 allows for
    // the blended rim that areaOf() skips.
    QVERIFY(areaOf(shot, kVideoTile).width() >= qMin(iconSize.width(), 16) - 3);

    // Without a current profile nothing opens.
    box->setCurrentItemIndex(QModelIndex());
    box->showPopup();
    QVERIFY(!box->view()->isVisible());
}

// "01" locks the box, so the value is read as a number and not compared as text; "2" does not, so
// being non-zero is not enough.
void TestProfileBox::switchReadsAsNumberOne_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("locked");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("01") << "01" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("text") << "yes" << false;
}

void TestProfileBox::switchReadsAsNumberOne()
{
    QFETCH(QString, value);
    QFETCH(bool, locked);
    ProductParams params({ { QStringLiteral("ProfileChangeDisabled"), value } });
    BrowserFixture catalogue;
    CxProfileBox box;
    box.setProfileModel(catalogue.model(), catalogue.index(BrowserFixture::Web, 21));
    // No window is needed, since the choice of model is made without showing the box.
    QCOMPARE(box.model() != catalogue.model(), locked);
}

void TestProfileBox::unchangedValuesEmitAndPaintNothing()
{
    BrowserFixture catalogue;
    QWidget window;
    auto* box = new CxProfileBox(&window);
    box->setGeometry(10, 10, 300, 30);
    const QModelIndex avi = catalogue.index(BrowserFixture::General, 3);
    box->setProfileModel(catalogue.model(), avi);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changed(box, &CxProfileBox::currentItemIndexChanged);
    PaintCounter paints(box);
    // Lets the paints caused by showing the window arrive before the count is zeroed, so that
    // later counts belong to the calls below.
    QTest::qWait(50);
    paints.count = 0;

    // Both setters get the value already in force; the box starts in ShowIconName mode.
    box->setCurrentItemIndex(avi);
    box->setShowMode(CxProfileBox::ShowIconName);
    // Widget updates are painted from the event loop, so an unwanted repaint would show up only
    // after waiting.
    QTest::qWait(50);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(paints.count, 0);

    box->setShowMode(CxProfileBox::ShowLargeIcon);
    QTRY_VERIFY(paints.count > 0);
    paints.count = 0;
    box->setCurrentItemIndex(catalogue.index(BrowserFixture::General, 4));
    // A total of one also shows that the change of mode before it emitted nothing.
    QCOMPARE(changed.size(), 1);
    QTRY_VERIFY(paints.count > 0);
}

// The box keeps two positions: currentItemIndex(), which may be any catalogue index, and the combo
// box's own currentIndex(), a top-level row that follows the group of the last profile set.
void TestProfileBox::groupRowIsStoredButNotSelected()
{
    BrowserFixture catalogue;
    CxProfileBox box;
    box.setProfileModel(catalogue.model(), catalogue.index(BrowserFixture::HD, 11));
    QCOMPARE(box.currentIndex(), catalogue.groupIndex(BrowserFixture::HD).row());
    QSignalSpy changed(&box, &CxProfileBox::currentItemIndexChanged);

    const QModelIndex audio = catalogue.groupIndex(BrowserFixture::Audio);
    box.setCurrentItemIndex(audio);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(box.currentItemIndex(), audio);
    // The group index is stored and signalled, yet the combo row stays on HD Video.
    QCOMPARE(box.currentIndex(), catalogue.groupIndex(BrowserFixture::HD).row());

    box.setCurrentItemIndex(QModelIndex());
    // Clearing the index counts as a change too, but again leaves the combo row alone.
    QCOMPARE(changed.size(), 2);
    QVERIFY(!box.currentItemIndex().isValid());
    QCOMPARE(box.currentIndex(), catalogue.groupIndex(BrowserFixture::HD).row());
}

void TestProfileBox::iconNameModePaintsNameAndIcon()
{
    BrowserFixture catalogue;
    RecordingStyle style;
    CxProfileBox box;
    // QWidget::setStyle() takes no ownership, so the style has to be declared before the box and
    // thereby outlive it.
    box.setStyle(&style);
    box.resize(300, 30);
    box.setProfileModel(catalogue.model(), catalogue.index(BrowserFixture::Web, 23));
    // Rendering into a pixmap makes the style record its options without the box being shown.
    box.grab();
    QVERIFY(!style.comboLabels.isEmpty());
    QCOMPARE(style.comboLabels.last().currentText, QStringLiteral("MP4 Fast Start for the Web"));
    QCOMPARE(style.comboLabels.last().currentIcon.availableSizes().value(0), QSize(16, 16));

    // A group row names no profile: an empty box.
    style.clear();
    box.setCurrentItemIndex(catalogue.groupIndex(BrowserFixture::Web));
    box.grab();
    QVERIFY(!style.comboLabels.isEmpty());
    // The label is still drawn, only with nothing in it.
    QVERIFY(style.comboLabels.last().currentText.isEmpty());
    QVERIFY(style.comboLabels.last().currentIcon.isNull());
}

// A height of 70 leaves room for the 48 pixel picture; 30 does not, so there the picture has to
// shrink.
void TestProfileBox::largeIconModePaintsCentredIconOnly_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("fullSize");
    QTest::newRow("room for the picture") << 70 << true;
    QTest::newRow("a low box") << 30 << false;
}

void TestProfileBox::largeIconModePaintsCentredIconOnly()
{
    QFETCH(int, height);
    QFETCH(bool, fullSize);
    BrowserFixture catalogue;
    RecordingStyle style;
    CxProfileBox box;
    box.setStyle(&style);
    box.resize(240, height);
    box.setShowMode(CxProfileBox::ShowLargeIcon);
    box.setProfileModel(catalogue.model(), catalogue.index(BrowserFixture::General, 1));
    const QImage shot = box.grab().toImage();

    // In this mode the style draws the frame but is not asked for a label; the picture gets onto
    // the box another way.
    QVERIFY(style.comboLabels.isEmpty());
    QVERIFY(!style.comboFrames.isEmpty());
    QVERIFY(style.comboFrames.last().currentText.isEmpty());

    // The arrow is measured with the option the box itself painted with, so both agree on the
    // geometry.
    QStyleOptionComboBox option = style.comboFrames.last();
    const QRect arrow =
        box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &box);
    QRect room = box.rect();
    // The picture is centred in what the arrow leaves free, not in the whole box. An arrow 20 wide
    // would leave columns 0 to 219 of 240, with the centre at 109.
    room.setRight(room.right() - arrow.width());
    const QRect tile = areaOf(shot, kVideoTile);
    QVERIFY(!tile.isEmpty());
    QVERIFY(qAbs(tile.center().x() - room.center().x()) <= 2);
    QVERIFY(qAbs(tile.center().y() - room.center().y()) <= 2);
    // The tile's antialiased rim is not counted.
    if (fullSize)
        QVERIFY2(tile.height() >= 45 && tile.width() >= 45, qPrintable(QString::number(tile.height())));
    else
        QVERIFY2(tile.height() < height && tile.width() < height, qPrintable(QString::number(tile.height())));
}

// Removing profile 10000 moves 10001 from row 1 to row 0. The box's index has to move along, or it
// would point past the end of the group.
void TestProfileBox::rowsAboveCurrentProfileMayGo()
{
    OpenBrowser b(BrowserFixture::User, 10001);
    QCOMPARE(b.box->currentItemIndex().row(), 1);
    CxProfileModel* model = b.catalogue.model();
    QVERIFY(model->removeUserProfile(b.catalogue.profile(10000)));

    QCOMPARE(b.box->currentItemIndex(), b.catalogue.index(BrowserFixture::User, 10001));
    QCOMPARE(b.box->currentItemIndex().row(), 0);
    // Opened only after the removal, so the popup is prepared from the moved index.
    QVERIFY(b.open());
    QCOMPARE(b.shownNames(), QStringList({ "Phone (small screen)" }));
    QCOMPARE(b.lstItem->currentIndex().data().toString(), QStringLiteral("Phone (small screen)"));
}

// Supplies main() with a QApplication. The generated file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestProfileBox)
#include "tst_profilebox.moc"
