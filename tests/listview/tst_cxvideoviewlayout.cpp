/*
 * Checks how the list view lays out its columns and draws its pictures: the columns and widths of
 * list and report mode, the parsing of border and picture texts, and the pixels that come out.
 * Tests that depend on product switches or zoom set them before they build a ViewFixture, and
 * cleanup puts the plain values back afterwards. Widths are compared as exact pixel counts, so
 * they rest on a fixed style and a viewport of known size. Picture tests use solid colours from
 * files or from an image in memory and read single pixels back.
 */
#include "viewfixture.h"

#include "omresourcemgr.h"

#include <QCursor>
#include <QPainter>

namespace {

// kOriginal is the cxvideo_column_duration key and kDuration the cxvideo_column_trimmed_length
// key, so the two are easily swapped when a width check is added.
const char* const kName = CxVideoModelItem::cxvideo_column_name;
const char* const kOriginal = CxVideoModelItem::cxvideo_column_duration;
const char* const kDuration = CxVideoModelItem::cxvideo_column_trimmed_length;
const char* const kProfile = CxVideoModelItem::cxvideo_column_profile;
const char* const kOperation = CxVideoModelItem::cxvideo_column_operation;
const char* const kOutput = CxVideoModelItem::cxvideo_column_output;
const char* const kType = CxVideoModelItem::cxvideo_column_3dflags;

// Returns the path of the written PNG, or an empty string if saving failed. The tests join these
// paths with * into picture lists, where an empty path would count as an empty part. RGB32 and PNG
// lose nothing of a solid colour, so a pixel read back can be compared exactly.
QString solidPicture(const QTemporaryDir& dir, const QString& name, const QColor& colour, QSize size = QSize(8, 8))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    return picture.save(path, "PNG") ? path : QString();
}

} // namespace

class TestCxVideoViewLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void columnsOfEachMode_data();
    void columnsOfEachMode();
    void listWidthsFillTheViewport_data();
    void listWidthsFillTheViewport();
    void reportWidthsAreKeptAsMinimums();
    void reportStateWithoutWidthsFallsBackToDefaults();
    void borderText_data();
    void borderText();
    void imageListsNeedTheirParts();
    void selectedRowUsesTheThirdPicture();
    void nineSliceCorners();
    void bandGoesUnderTheLastVisibleRow();

private:
    QTemporaryDir m_dir;
};

void TestCxVideoViewLayout::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QVERIFY(m_dir.isValid());
    OmResourceMgr::instance()->setZoomDPI(1.0);
}

// Runs after each data row as well, also when a check failed half way, so a zenith switch or a
// zoom of 1.25 does not reach the next test.
void TestCxVideoViewLayout::cleanup()
{
    QVERIFY(setProductSwitches(m_dir, false, false));
    OmResourceMgr::instance()->setZoomDPI(1.0);
}

void TestCxVideoViewLayout::columnsOfEachMode_data()
{
    QTest::addColumn<bool>("zenith");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("report");

    QTest::newRow("plain") << false
                           << QStringList { "File Name", "Output Name", "Profile", "Operation" }
                           << QStringList { "File Name", "Original Length", "Duration", "Profile", "Output Name" };
    QTest::newRow("zenith") << true
                            << QStringList { "File Name", "Output Name", "Type", "Profile", "Operation" }
                            << QStringList { "File Name", "Duration", "Profile", "Output Name", "Type" };
}

void TestCxVideoViewLayout::columnsOfEachMode()
{
    QFETCH(bool, zenith);
    QFETCH(QStringList, list);
    QFETCH(QStringList, report);
    // The switches come first, because the view built on the next line has to start with them.
    QVERIFY(setProductSwitches(m_dir, zenith, false));
    ViewFixture f;
    QVERIFY(f.ready);
    QCOMPARE(f.view->viewMode(), CxVideoView::ListMode);
    QVERIFY(f.view->header()->isHidden());
    QCOMPARE(f.shownColumns(), list);

    f.view->setViewMode(CxVideoView::ReportMode);
    QVERIFY(!f.view->header()->isHidden());
    QCOMPARE(f.shownColumns(), report);
    f.view->setViewMode(CxVideoView::ListMode);
    QCOMPARE(f.shownColumns(), list);
    f.view->setViewMode(CxVideoView::ReportMode);
    QCOMPARE(f.shownColumns(), report);
}

void TestCxVideoViewLayout::listWidthsFillTheViewport_data()
{
    QTest::addColumn<bool>("zenith");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<int>("viewport");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QList<int>>("widths"); // name, output, type (-1: hidden), profile, operation

    // The widths add up to the viewport: 389 + 243 + 50 + 82 + 36 is 800. In the plain row the 50
    // pixels of the Type column go to the two name columns in equal halves: 389 + 25 is 414 and
    // 243 + 25 is 268.
    QTest::newRow("zenith") << true << false << 800 << 1.0 << QList<int> { 389, 243, 50, 82, 36 };
    QTest::newRow("plain") << false << false << 800 << 1.0 << QList<int> { 414, 268, -1, 82, 36 };
    QTest::newRow("zenith, profile lock") << true << true << 800 << 1.0 << QList<int> { 414, 268, 0, 82, 36 };
    QTest::newRow("zoom 1.25") << false << false << 800 << 1.25 << QList<int> { 418, 242, -1, 100, 40 };
    // Too narrow for the fixed columns: the name columns get nothing, never less.
    QTest::newRow("narrow") << false << false << 100 << 1.0 << QList<int> { 0, 0, -1, 82, 36 };
}

void TestCxVideoViewLayout::listWidthsFillTheViewport()
{
    QFETCH(bool, zenith);
    QFETCH(bool, lock);
    QFETCH(int, viewport);
    QFETCH(double, zoom);
    QFETCH(QList<int>, widths);
    QVERIFY(setProductSwitches(m_dir, zenith, lock));
    OmResourceMgr::instance()->setZoomDPI(zoom);
    ViewFixture f(viewport);
    QVERIFY(f.ready);
    // Pins the indentation and viewport width first, so a differing style fails here and not as an
    // odd width further down.
    QCOMPARE(f.view->indentation(), 20);
    QCOMPARE(f.view->viewport()->width(), viewport);

    QCOMPARE(f.width(kName), widths.at(0));
    QCOMPARE(f.width(kOutput), widths.at(1));
    if (widths.at(2) < 0)
        QVERIFY(f.hidden(kType));
    else
        QCOMPARE(f.width(kType), widths.at(2));
    QCOMPARE(f.width(kProfile), widths.at(3));
    QCOMPARE(f.width(kOperation), widths.at(4));

    // Every resize recomputes the widths, and a report round trip leaves them.
    f.view->setViewMode(CxVideoView::ReportMode);
    if (lock)
        QCOMPARE(f.width(kType), 0);
    f.view->setViewMode(CxVideoView::ListMode);
    f.view->resize(viewport + 100, 400);
    QCOMPARE(f.width(kProfile), widths.at(3));
    QVERIFY(f.width(kName) >= widths.at(0));
}

void TestCxVideoViewLayout::reportWidthsAreKeptAsMinimums()
{
    ViewFixture f(600);
    QVERIFY(f.ready);
    f.view->setViewMode(CxVideoView::ReportMode);
    const QList<const char*> keys = { kName, kOriginal, kDuration, kProfile, kOutput };
    auto widths = [&]() {
        QList<int> result;
        for (const char* key : keys)
            result.append(f.width(key));
        return result;
    };
    QCOMPARE(widths(), (QList<int> { 200, 60, 60, 160, 120 }));

    // The user widens the name column: shrinking keeps every column.
    f.view->header()->resizeSection(f.model.keyColumn(kName), 300);
    // The columns now need 700 pixels, so at 500 they run past the edge of the view and none is
    // squeezed.
    f.view->resize(500, 400);
    QCOMPARE(widths(), (QList<int> { 300, 60, 60, 160, 120 }));
    // Growing shares the room in proportion; the last column takes the rest.
    f.view->resize(1400, 400);
    // 1400 is twice the 700 in use, so each width doubles, the widened name column included.
    QCOMPARE(widths(), (QList<int> { 600, 120, 120, 320, 240 }));

    // Leaving and coming back restores them; list mode meanwhile leaves them alone.
    f.view->setViewMode(CxVideoView::ListMode);
    // List mode puts its own 82 on the same header section, so the 320 of the report has to be
    // remembered apart from the live sizes.
    QCOMPARE(f.width(kProfile), 82);
    f.view->setViewMode(CxVideoView::ReportMode);
    QCOMPARE(widths(), (QList<int> { 600, 120, 120, 320, 240 }));
}

void TestCxVideoViewLayout::reportStateWithoutWidthsFallsBackToDefaults()
{
    ViewFixture f(600);
    QVERIFY(f.ready);
    f.view->setViewMode(CxVideoView::ReportMode);
    // The user squeezes every column away; the saved widths sum to nothing.
    for (const char* key : { kName, kOriginal, kDuration, kProfile, kOutput })
        f.view->header()->resizeSection(f.model.keyColumn(key), 0);
    // With a sum of 0 there is no proportion to share by, so the defaults seen at 600 pixels are
    // scaled to 900, a factor of 1.5: 200 becomes 300, 160 becomes 240 and 120 becomes 180.
    f.view->resize(900, 400);
    QCOMPARE(f.width(kName), 300);
    QCOMPARE(f.width(kProfile), 240);
    QCOMPARE(f.width(kOutput), 180);
}

void TestCxVideoViewLayout::borderText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("four numbers") << "4,5,6,7"
                                  << "4,5,6,7";
    // 0,-1,-1,0 is what a border reads as when it was never set. A text with three, five or no
    // numbers is refused as a whole, so not even its leading numbers are taken over.
    QTest::newRow("three numbers leave it") << "4,5,6"
                                            << "0,-1,-1,0";
    QTest::newRow("five numbers leave it") << "1,2,3,4,5"
                                           << "0,-1,-1,0";
    QTest::newRow("empty leaves it") << ""
                                     << "0,-1,-1,0";
    QTest::newRow("a word counts as 0") << "3,x,2,1"
                                        << "3,0,2,1";
}

void TestCxVideoViewLayout::borderText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    CxVideoView view;
    QCOMPARE(view.openItemBottomHeight(), -1);
    view.setOpenItemBgBottomImageBorder(text);
    QCOMPARE(view.openItemBgBottomImageBorder(), expected);
    // The second border goes in through the style sheet, as a quoted qproperty. The view is never
    // shown, so ensurePolished() is what makes the style sheet apply.
    view.setStyleSheet(QStringLiteral("CxVideoView { qproperty-itemBgImageBorder: \"%1\"; }").arg(text));
    view.ensurePolished();
    QCOMPARE(view.itemBgImageBorder(), expected);
}

void TestCxVideoViewLayout::imageListsNeedTheirParts()
{
    const QString a = solidPicture(m_dir, "a.png", Qt::red);
    const QString b = solidPicture(m_dir, "b.png", Qt::green);
    const QString c = solidPicture(m_dir, "c.png", Qt::blue);
    CxVideoView view;
    view.setItemMoveUpImage(a + "*" + b + "*" + c);
    QCOMPARE(view.imgMoveUpImageD().toImage().pixelColor(0, 0), QColor(Qt::blue));
    // Two parts are too few for the move buttons: the pictures stay, the text is kept.
    view.setItemMoveUpImage(c + "*" + c);
    QCOMPARE(view.itemMoveUpImage(), c + "*" + c);
    // The text getter already gives the new value while the picture is still the red one from
    // before, so the two can disagree after a refused list.
    QCOMPARE(view.imgMoveUpImage().toImage().pixelColor(0, 0), QColor(Qt::red));
    // An empty part keeps its picture too.
    view.setItemCheckboxImage(a + "**" + c);
    // The middle part is empty and no picture was set before, so this one stays null while the
    // third part still loads.
    QVERIFY(view.imgCheckedImageU().isNull());
    QCOMPARE(view.imgCheckedImageP().toImage().pixelColor(0, 0), QColor(Qt::blue));
    view.setItemDeleteImage(b + "*" + a);
    QCOMPARE(view.imgDeleteImageH().toImage().pixelColor(0, 0), QColor(Qt::red));
}

void TestCxVideoViewLayout::selectedRowUsesTheThirdPicture()
{
    const QString a = solidPicture(m_dir, "ra.png", Qt::red);
    const QString b = solidPicture(m_dir, "rb.png", Qt::green);
    const QString c = solidPicture(m_dir, "rc.png", Qt::blue);
    const QString d = solidPicture(m_dir, "rd.png", Qt::yellow);
    ViewFixture f;
    QVERIFY(f.ready);
    addFakeEntry(&f.model, f.model.rootItem(), "one");
    addFakeEntry(&f.model, f.model.rootItem(), "two");
    f.view->setItemBgImage(a + "*" + b + "*" + c);
    f.view->setItemBgImageBorder("1,1,1,1");
    f.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.view.get()));
    f.view->selectItem(f.row(1));
    // Parks the mouse near the bottom of the 400 pixel high viewport, below both rows, so that
    // neither shows its hover picture.
    QCursor::setPos(f.view->viewport()->mapToGlobal(QPoint(300, 390)));
    QCoreApplication::processEvents();

    // The branch area of a row without children shows its background.
    auto colourAt = [&](int row) {
        // Only the vertical position is taken from the row's rectangle; x = 3 lies in the
        // indentation to the left of it.
        const QRect rect = f.view->visualRect(f.row(row));
        return f.view->viewport()->grab().toImage().pixelColor(3, rect.center().y());
    };
    QCOMPARE(colourAt(0), QColor(Qt::red));
    QCOMPARE(colourAt(1), QColor(Qt::blue));
    // The row under the mouse shows the second picture.
    QCursor::setPos(f.view->viewport()->mapToGlobal(f.view->visualRect(f.row(0)).center()));
    QCOMPARE(colourAt(0), QColor(Qt::green));
    // A fourth picture is for an inactive window only.
    f.view->setItemBgImage(a + "*" + b + "*" + c + "*" + d);
    QCOMPARE(colourAt(1), QColor(Qt::blue));
    // Activating a second window leaves the row selected but makes the list's window inactive,
    // which brings in the fourth picture.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(colourAt(1), QColor(Qt::yellow));
    // A list of three again drops the fourth: the selected row is blue.
    f.view->setItemBgImage(a + "*" + b + "*" + c);
    // The other window is still active here, so without a fourth picture an inactive selected row
    // falls back to the third.
    QCOMPARE(colourAt(1), QColor(Qt::blue));
}

void TestCxVideoViewLayout::nineSliceCorners()
{
    // Nine cells of 2 x 2 pixels, each its own colour.
    const QColor colours[3][3] = { { Qt::red, Qt::green, Qt::blue },
                                   { Qt::cyan, Qt::magenta, Qt::yellow },
                                   { Qt::black, Qt::gray, Qt::white } };
    QImage source(6, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            source.setPixelColor(x, y, colours[y / 2][x / 2]);
    QRect border;
    QVERIFY(CxVideoView::imageBorderWriteHelper("2,2,2,2", border));

    CxVideoView view;
    QImage target(40, 30, QImage::Format_RGB32);
    // Dark red is none of the nine colours, so pixels that were not painted can be told apart.
    target.fill(Qt::darkRed);
    QPainter painter(&target);
    view.paintItemBackground(&painter, QRect(5, 5, 30, 20), QPixmap::fromImage(source), border);
    painter.end();

    // The rectangle covers x 5 to 34 and y 5 to 24, so these four checks read its corner pixels,
    // while (4, 4) and (35, 25) below lie just outside.
    QCOMPARE(target.pixelColor(5, 5), colours[0][0]);
    QCOMPARE(target.pixelColor(34, 5), colours[0][2]);
    QCOMPARE(target.pixelColor(5, 24), colours[2][0]);
    QCOMPARE(target.pixelColor(34, 24), colours[2][2]);
    QCOMPARE(target.pixelColor(20, 15), colours[1][1]);
    QCOMPARE(target.pixelColor(20, 5), colours[0][1]);
    QCOMPARE(target.pixelColor(4, 4), QColor(Qt::darkRed));
    QCOMPARE(target.pixelColor(35, 25), QColor(Qt::darkRed));

    // A border never set cuts nothing: the whole picture is the centre.
    target.fill(Qt::darkRed);
    painter.begin(&target);
    view.paintItemBackground(&painter, QRect(0, 0, 6, 6), QPixmap::fromImage(source), QRect());
    painter.end();
    QCOMPARE(target.pixelColor(0, 0), colours[0][0]);
    QCOMPARE(target.pixelColor(5, 5), colours[2][2]);
}

void TestCxVideoViewLayout::bandGoesUnderTheLastVisibleRow()
{
    ViewFixture f;
    QVERIFY(f.ready);
    CxVideoModelItem* root = f.model.rootItem();
    FakeGroup* group = addFakeGroup(&f.model, root, "group");
    addFakeEntry(&f.model, root, "single");
    addFakeEntry(&f.model, group, "a");
    FakeGroup* inner = addFakeGroup(&f.model, group, "inner");
    addFakeEntry(&f.model, inner, "b");
    addFakeEntry(&f.model, inner, "c");

    // The indexes are taken after the last insertion, since a plain QModelIndex is not updated
    // when rows change. Expanding alters only the view, so they stay valid below.
    const QModelIndex groupIndex = f.model.itemIndex(group, 0);
    const QModelIndex innerIndex = f.model.itemIndex(inner, 0);
    const QModelIndex a = f.model.index(0, 0, groupIndex);
    const QModelIndex c = f.model.index(1, 0, innerIndex);
    f.view->expand(groupIndex);
    // While inner is closed it is the last row seen under group. Once it opens, its child c takes
    // over and inner no longer counts.
    QVERIFY(f.view->isItemVisibleGroupLastItem(innerIndex));
    QVERIFY(!f.view->isItemVisibleGroupLastItem(a));
    f.view->expand(innerIndex);
    QVERIFY(!f.view->isItemVisibleGroupLastItem(innerIndex));
    QVERIFY(f.view->isItemVisibleGroupLastItem(c));
    QVERIFY(f.view->isItemVisibleGroupLastItem(c.siblingAtColumn(3)));
    QVERIFY(!f.view->isItemVisibleGroupLastItem(f.model.index(0, 0, innerIndex)));
    // A first-level entry carries no band of its own.
    QVERIFY(!f.view->isItemVisibleGroupLastItem(f.row(1)));
    // Levels count from 1 at the top: group is 1, inner 2 and c 3. An invalid index gives -1.
    QCOMPARE(f.view->levelForIndex(c), 3);
    QCOMPARE(f.view->levelForIndex(QModelIndex()), -1);
}

QTEST_MAIN(TestCxVideoViewLayout)
#include "tst_cxvideoviewlayout.moc"
