/*
 * Checks the cell delegates of the conversion list by measuring their rectangles, sending them
 * clicks and keys, and reading pixel colours from grabs of the viewport. Each test builds its own
 * ViewFixture, fills its model with TextEntry objects and asks the view for the delegate of a
 * column. applySkin gives the pictures of the skin plain colours, so a single pixel tells which
 * button is drawn and in which state. The zoom, the product switches and the mouse position
 * outlive a test, so they are set before they matter and put back afterwards.
 */
#include "viewfixture.h"

#include "cxprofilebox.h"
#include "cxvideoitem3dflagsdelegate.h"
#include "cxvideoiteminputdelegate.h"
#include "cxvideoitemoperationdelegate.h"
#include "cxvideoitemoutputdelegate.h"
#include "cxvideoitemprofiledelegate.h"
#include "omresourcemgr.h"

#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QValidator>

namespace {

const QString nameKey = QString::fromLatin1(CxVideoModelItem::cxvideo_column_name);
const QString outputKey = QString::fromLatin1(CxVideoModelItem::cxvideo_column_output);
const QString profileKey = QString::fromLatin1(CxVideoModelItem::cxvideo_column_profile);

// An entry that answers the text columns, can be renamed and may refuse profiles.
class TextEntry : public FakeEntry
{
public:
    TextEntry(CxVideoModel* model, const QString& name, ItemType type = Type_VideoItem)
        : FakeEntry(model, name, type)
    {
    }
    QVariant columnData(const QString& key, int role) override
    {
        // Display and edit role give the same text, so an editor opens with what the cell shows.
        // Keys not in texts fall through to FakeEntry.
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && texts.contains(key))
            return texts.value(key);
        return FakeEntry::columnData(key, role);
    }
    bool setColumnData(const QString& key, const QVariant& value, int role) override
    {
        // A rename is logged and also stored, so renames holds one element per write while texts
        // holds the latest name. A test can thus tell a second write of the same name from no
        // write.
        if (key == outputKey && role == Qt::EditRole) {
            renames.append(value.toString());
            texts.insert(key, value.toString());
            return true;
        }
        return FakeEntry::setColumnData(key, value, role);
    }
    Qt::ItemFlags columnFlags(const QString& key) override
    {
        if ((key == outputKey || key == profileKey) && editable)
            return Qt::ItemIsEditable;
        return FakeEntry::columnFlags(key);
    }
    bool setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skip, bool silent,
                         QString& error) override
    {
        // A refusal counts the attempt but leaves m_profileIndex alone, so a test can see both
        // that the editor asked and that the entry kept its old profile.
        if (refuseProfiles) {
            ++m_profileResets;
            return false;
        }
        return FakeEntry::setProfileIndex(index, profile, skip, silent, error);
    }

    // Answers by column key. Tests fill it directly, without any notification to the model.
    QHash<QString, QString> texts;
    QStringList renames;
    // When false, the output and profile columns get FakeEntry's flags instead of the editable
    // one.
    bool editable = true;
    bool refuseProfiles = false;
};

// RGB32 has no transparency, so the colour put in is the colour later read from a grab. A plain
// picture also keeps its colour when it is scaled.
QImage solid(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The bounding box of the pixels of colour inside area.
QRect extentOf(const QImage& image, const QRect& area, const QColor& colour)
{
    // Starts null, and uniting a null rectangle with a pixel gives that pixel, so no special first
    // step is needed. If no pixel matches, the result stays null, which callers use as "not
    // drawn". The match is exact, so blended edge pixels would not count.
    QRect box;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. The area has
    // to lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a _data partner once per
// row of it. cleanup() follows each of these runs, even a failed one, while initTestCase() runs
// once before them all.
class TestCxVideoItemDelegates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void rowHeights_data();
    void rowHeights();
    void inputGeometry_data();
    void inputGeometry();
    void overlayAndCheckPictures();
    void checkBoxClicksAndSpace();
    void clicksOnTheNameCell();
    void operationButtonGeometry_data();
    void operationButtonGeometry();
    void operationButtonsFollowTheEntry();
    void outputLines();
    void outputNameEditor();
    void profileEditorAppliesAtOnce();
    void profileEditorOfARemovedEntry();
    void profileLockLeavesNoEditor();
    void typeBadges_data();
    void typeBadges();
    void delegatesPerColumn();

private:
    // Returns the path of a one-colour PNG, creating it on first use.
    QString picture(const QString& name, const QSize& size, const QColor& colour);
    void applySkin(CxVideoView* view);
    TextEntry* addEntry(CxVideoModel* model, CxVideoModelItem* parent, const QString& name,
                        CxVideoModelItem::ItemType type = CxVideoModelItem::Type_VideoItem);
    // Hover forms depend on where the real cursor is, so tests that read normal colours first move
    // it off the list.
    static void awayFromTheList() { QCursor::setPos(QPoint(-500, -500)); }

    // Holds the skin pictures and the files of the product switches for the whole run, and is
    // removed with the test object.
    QTemporaryDir m_dir;
};

void TestCxVideoItemDelegates::initTestCase()
{
    // The style supplies measures such as the check box size, so one fixed style keeps the
    // expected numbers independent of the desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QVERIFY(m_dir.isValid());
    // The last argument is the profile lock. It stays off except in profileLockLeavesNoEditor,
    // because under the lock neither profile editors nor Type badges exist.
    QVERIFY(setProductSwitches(m_dir, true, false));
}

void TestCxVideoItemDelegates::cleanup()
{
    // Both ways of zooming are undone here and not at the end of the tests, because a failed
    // QVERIFY or QCOMPARE returns at once and would leave the zoom to the next test.
    OmResourceMgr::instance()->setZoomDPI(0);
    qunsetenv("TRANSCODER_ZOOM_DPI");
}

QString TestCxVideoItemDelegates::picture(const QString& name, const QSize& size, const QColor& colour)
{
    const QString path = m_dir.filePath(name + QStringLiteral(".png"));
    // The name alone decides whether the file is made, so a name must stand for one size and one
    // colour. A second call with the same name and another colour would return the first picture.
    if (!QFile::exists(path))
        solid(size, colour).save(path, "PNG");
    return path;
}

void TestCxVideoItemDelegates::applySkin(CxVideoView* view)
{
    const QSize button(16, 16);
    // Makes one picture per name and joins the paths with '*', the form in which the view takes
    // the states of a button. Names and colours are matched by position, so there must be a colour
    // for each name.
    auto list = [this](const QStringList& names, const QList<QColor>& colours, const QSize& size) {
        QStringList paths;
        for (int i = 0; i < names.size(); ++i)
            paths.append(picture(names.at(i), size, colours.at(i)));
        return paths.join(QLatin1Char('*'));
    };
    view->setListItemPlayImage(list({ "play", "playH" }, { Qt::green, Qt::darkGreen }, QSize(20, 20)));
    view->setListItemPauseImage(list({ "pause", "pauseH" }, { Qt::blue, Qt::darkBlue }, QSize(20, 20)));
    view->setReportItemPlayImage(list({ "rplay", "rplayH" }, { Qt::green, Qt::darkGreen }, QSize(10, 10)));
    view->setReportItemPauseImage(list({ "rpause", "rpauseH" }, { Qt::blue, Qt::darkBlue }, QSize(10, 10)));
    // The order is checked, unchecked, partly checked; yellow therefore marks the partly checked
    // box in overlayAndCheckPictures.
    view->setItemCheckboxImage(list({ "c", "u", "p" }, { Qt::black, Qt::white, Qt::yellow }, QSize(8, 8)));
    // The buttons list normal, hover and, for the two move buttons, disabled. The red values 1 to
    // 10 are all different, so a pixel of (7, 0, 0) can only be the disabled move up picture.
    view->setItemProfileSettingImage(list({ "ps", "psH" }, { QColor(1, 0, 0), QColor(2, 0, 0) }, button));
    view->setItemDeleteImage(list({ "del", "delH" }, { QColor(3, 0, 0), QColor(4, 0, 0) }, button));
    view->setItemMoveUpImage(list({ "up", "upH", "upD" }, { QColor(5, 0, 0), QColor(6, 0, 0), QColor(7, 0, 0) }, button));
    view->setItemMoveDownImage(list({ "dn", "dnH", "dnD" }, { QColor(8, 0, 0), QColor(9, 0, 0), QColor(10, 0, 0) }, button));
    // List mode badges use 200 and the small report mode ones 150, so typeBadges would notice a
    // badge taken from the wrong set.
    view->setThumbOutput2DImage(picture("b2", QSize(10, 10), QColor(200, 0, 0)));
    view->setThumbOutput3DImage(picture("b3", QSize(10, 10), QColor(0, 200, 0)));
    view->setThumbOutputAudioImage(picture("ba", QSize(10, 10), QColor(0, 0, 200)));
    view->setThumbOutput2DImageSmall(picture("s2", QSize(7, 6), QColor(150, 0, 0)));
    view->setThumbOutput3DImageSmall(picture("s3", QSize(7, 6), QColor(0, 150, 0)));
    view->setThumbOutputAudioImageSmall(picture("sa", QSize(7, 6), QColor(0, 0, 150)));
}

TextEntry* TestCxVideoItemDelegates::addEntry(CxVideoModel* model, CxVideoModelItem* parent, const QString& name,
                                              CxVideoModelItem::ItemType type)
{
    auto* entry = new TextEntry(model, name, type);
    entry->setThumbnail(solid(QSize(160, 120), Qt::red));
    entry->setDecorationThumbnail(solid(QSize(48, 36), Qt::red));
    // The cast is unchecked, so parent has to be a container: the root item or a group. Position
    // -1 appends, which lets tests count rows in the order of their addEntry calls.
    static_cast<CxVideoModelItemContainer*>(parent)->insertItemNotify(entry, -1);
    return entry;
}

void TestCxVideoItemDelegates::rowHeights_data()
{
    QTest::addColumn<QByteArray>("zoom");
    QTest::addColumn<QList<int>>("heights"); // first level, child, band row, report

    // The first two heights and the report height follow the zoom, rounded down: 58 x 1.25 = 72.5
    // gives 72. The band row is the child height plus a fixed 12, so 72 + 12 = 84 and not 72 + 15.
    QTest::newRow("1.0") << QByteArray("1.0") << QList<int> { 76, 58, 70, 40 };
    QTest::newRow("1.25") << QByteArray("1.25") << QList<int> { 95, 72, 84, 50 };
    QTest::newRow("1.5") << QByteArray("1.5") << QList<int> { 114, 87, 99, 60 };
}

void TestCxVideoItemDelegates::rowHeights()
{
    QFETCH(QByteArray, zoom);
    QFETCH(QList<int>, heights);
    // The zoom comes through the environment here, not through setZoomDPI(), so it has to be set
    // before the fixture builds its view.
    qputenv("TRANSCODER_ZOOM_DPI", zoom);
    ViewFixture f(800, 600);
    QVERIFY(f.ready);
    // The third number is the 12 pixels that the last child of an open group gains at its bottom.
    f.view->setOpenItemBgBottomImageBorder(QStringLiteral("0,0,12,0"));
    FakeGroup* group = addFakeGroup(&f.model, f.model.rootItem(), QStringLiteral("group"));
    addEntry(&f.model, group, QStringLiteral("one"));
    addEntry(&f.model, group, QStringLiteral("two"));
    f.view->expand(f.row(0));
    // Lets pending layout work finish, so that visualRect() answers for the expanded rows.
    QCoreApplication::processEvents();

    const QModelIndex child0 = f.model.index(0, 0, f.row(0));
    const QModelIndex child1 = f.model.index(1, 0, f.row(0));
    QCOMPARE(f.view->visualRect(f.row(0)).height(), heights.at(0));
    QCOMPARE(f.view->visualRect(child0).height(), heights.at(1));
    QCOMPARE(f.view->visualRect(child1).height(), heights.at(2));

    // Report mode has one height for groups and children and adds no band, so the last child is as
    // high as the rest.
    f.view->setViewMode(CxVideoView::ReportMode);
    QCoreApplication::processEvents();
    for (const QModelIndex& index : { f.row(0), child0, child1 })
        QCOMPARE(f.view->visualRect(index).height(), heights.at(3));
}

void TestCxVideoItemDelegates::inputGeometry_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("list");
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<QSize>("childThumb");
    QTest::addColumn<QSize>("play");
    QTest::addColumn<int>("areaWidth");

    // The area is the picture's width plus 10 pixels that do not grow with the zoom: 80 + 10 = 90
    // and 120 + 10 = 130. Report mode follows the same rule, with 48 + 10 = 58 and 72 + 10 = 82.
    QTest::newRow("list 1.0") << 1.0 << true << QSize(80, 60) << QSize(64, 48) << QSize(20, 20) << 90;
    QTest::newRow("list 1.5") << 1.5 << true << QSize(120, 90) << QSize(96, 72) << QSize(30, 30) << 130;
    QTest::newRow("report 1.0") << 1.0 << false << QSize(48, 36) << QSize(48, 36) << QSize(10, 10) << 58;
    // The model keeps small pictures at 48 x 36 times the zoom.
    QTest::newRow("report 1.5") << 1.5 << false << QSize(72, 54) << QSize(72, 54) << QSize(15, 15) << 82;
}

void TestCxVideoItemDelegates::inputGeometry()
{
    QFETCH(double, zoom);
    QFETCH(bool, list);
    QFETCH(QSize, thumb);
    QFETCH(QSize, childThumb);
    QFETCH(QSize, play);
    QFETCH(int, areaWidth);
    // Set before the fixture, so the view and the pictures of applySkin are loaded at this zoom.
    OmResourceMgr::instance()->setZoomDPI(zoom);
    ViewFixture f(900, 600);
    QVERIFY(f.ready);
    applySkin(f.view.get());
    // Two different offsets, so that a child placed with the first-level offset can be told apart
    // from a correct one.
    f.view->setItemOffsetY(3);
    f.view->setSubItemOffsetY(2);
    FakeGroup* group = addFakeGroup(&f.model, f.model.rootItem(), QStringLiteral("group"));
    group->setThumbnail(solid(QSize(160, 120), Qt::red));
    group->setDecorationThumbnail(solid(QSize(48, 36), Qt::red));
    addEntry(&f.model, group, QStringLiteral("child"));
    TextEntry* bare = addEntry(&f.model, f.model.rootItem(), QStringLiteral("no picture"));
    bare->setThumbnail(QImage());
    f.view->expand(f.row(0));
    if (!list)
        f.view->setViewMode(CxVideoView::ReportMode);
    QCoreApplication::processEvents();
    auto* delegate = qobject_cast<CxVideoItemInputDelegate*>(f.view->itemDelegateForColumn(0));
    QVERIFY(delegate);

    const QModelIndex child = f.model.index(0, 0, f.row(0));
    for (const QModelIndex& index : { f.row(0), child }) {
        QStyleOptionViewItem option;
        option.initFrom(f.view->viewport());
        option.rect = f.view->visualRect(index);
        int checkWidth = 0;
        // checkRect() comes first because it also sets checkWidth, the space reserved for the box,
        // and thumbnailRect() needs this to know where the picture area begins. The reserved space
        // is wider than the box itself.
        const QRect check = delegate->checkRect(option, index, checkWidth);
        QVERIFY(checkWidth > check.width());
        QRect thumbnail;
        QRect playRect;
        const int width = delegate->thumbnailRect(index, option.rect, checkWidth, thumbnail, playRect);
        const bool first = index == f.row(0);
        QCOMPARE(thumbnail.size(), first ? thumb : childThumb);
        QCOMPARE(playRect.size(), play);
        QCOMPARE(playRect.center(), thumbnail.center());
        // List mode moves the picture down from the middle of the row, by 3 on the first level and
        // 2 for a child. Report mode ignores both offsets.
        const int offset = list ? (first ? 3 : 2) : 0;
        // A child's picture is 64 wide before zoom, so at 1.5 its area is 96 + 10 = 106.
        if (list)
            QCOMPARE(width, first ? areaWidth : int(64 * zoom) + 10);
        else
            QCOMPARE(width, areaWidth);
        const int x0 = option.rect.left() + checkWidth;
        // The middle of an area of width w starting at x0 is (2 * x0 + w - 1) / 2. With x0 = 20
        // and w = 90 that is 129 / 2 = 64. The report branch is the same sum, as its width is
        // thumb.width() + 10. The checks below allow one pixel for rounding.
        const int centreX = list ? (2 * x0 + width - 1) / 2 : (2 * x0 + thumb.width() + 9) / 2;
        QVERIFY(qAbs(thumbnail.center().x() - centreX) <= 1);
        QVERIFY(qAbs(thumbnail.center().y() - ((option.rect.top() + option.rect.bottom()) / 2 + offset)) <= 1);
    }
    // Without a picture the texts start right after the check box.
    QRect thumbnail(1, 1, 5, 5);
    // Both rectangles start with a recognisable value, so the checks can tell a cleared one from
    // one left alone: the thumbnail becomes null, while the play rectangle keeps what the caller
    // put in.
    QRect playRect(1, 1, 5, 5);
    QCOMPARE(delegate->thumbnailRect(f.row(1), f.view->visualRect(f.row(1)), 20, thumbnail, playRect), 0);
    QVERIFY(thumbnail.isNull());
    QCOMPARE(playRect, QRect(1, 1, 5, 5));
}

void TestCxVideoItemDelegates::overlayAndCheckPictures()
{
    ViewFixture f(800, 400);
    QVERIFY(f.ready);
    applySkin(f.view.get());
    TextEntry* entry = addEntry(&f.model, f.model.rootItem(), QStringLiteral("a"));
    entry->makeInput(QStringLiteral("ufile:/media/a.mp4"));
    TextEntry* other = addEntry(&f.model, f.model.rootItem(), QStringLiteral("b"));
    other->makeInput(QStringLiteral("ufile:/media/b.mp4"));
    QCoreApplication::processEvents();
    // From here on the cursor must be off the list, or the first checks would see hover colours.
    awayFromTheList();
    auto* delegate = qobject_cast<CxVideoItemInputDelegate*>(f.view->itemDelegateForColumn(0));

    QStyleOptionViewItem option;
    option.initFrom(f.view->viewport());
    option.rect = f.view->visualRect(f.row(0));
    int checkWidth = 0;
    const QRect check = delegate->checkRect(option, f.row(0), checkWidth);
    QRect thumbnail;
    QRect play;
    delegate->thumbnailRect(f.row(0), option.rect, checkWidth, thumbnail, play);
    // Each call paints the viewport anew, so a state set on the line before is already in the
    // picture. No event is processed in between, so the hover colour follows the cursor's place at
    // the moment of painting.
    auto colourAt = [&](const QPoint& point) {
        return f.view->viewport()->grab().toImage().pixelColor(point);
    };

    // Neither selected nor hovered: the picture alone.
    QCOMPARE(colourAt(play.center()), QColor(Qt::red));
    f.view->selectItem(f.row(0));
    QCOMPARE(colourAt(play.center()), QColor(Qt::green));
    // Selecting the other row takes the selection away from the first one. The blue pause picture
    // that follows is thus due to the playing state alone.
    f.view->selectItem(f.row(1));
    entry->setPlayState(CxVideoModelItem::PlayStatePlaying);
    QCOMPARE(colourAt(play.center()), QColor(Qt::blue));
    // The mouse on the button shows its hover form.
    QCursor::setPos(f.view->viewport()->mapToGlobal(play.center()));
    QCOMPARE(colourAt(play.center()), QColor(Qt::darkBlue));
    // The cursor still rests on the button, so stopping swaps the pause hover picture for the play
    // hover picture.
    entry->setPlayState(CxVideoModelItem::PlayStateStopped);
    QCOMPARE(colourAt(play.center()), QColor(Qt::darkGreen));
    awayFromTheList();

    // A partly checked entry shows the skin's picture, not the style's box.
    entry->setCheckState(Qt::PartiallyChecked);
    QCOMPARE(colourAt(check.center()), QColor(Qt::yellow));
    entry->setCheckState(Qt::Checked);
    QVERIFY(colourAt(check.center()) != QColor(Qt::yellow));
}

void TestCxVideoItemDelegates::checkBoxClicksAndSpace()
{
    ViewFixture f(800, 400);
    QVERIFY(f.ready);
    TextEntry* entry = addEntry(&f.model, f.model.rootItem(), QStringLiteral("a"));
    QCoreApplication::processEvents();
    auto* delegate = qobject_cast<CxVideoItemInputDelegate*>(f.view->itemDelegateForColumn(0));
    QStyleOptionViewItem option;
    option.initFrom(f.view->viewport());
    option.rect = f.view->visualRect(f.row(0));
    int checkWidth = 0;
    const QPoint box = delegate->checkRect(option, f.row(0), checkWidth).center();

    // A click on a partly checked box checks it; from then on clicks alternate between checked and
    // unchecked.
    entry->setCheckState(Qt::PartiallyChecked);
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(entry->checkState(), Qt::Checked);
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(entry->checkState(), Qt::Unchecked);
    // A double click toggles once per release, not once more for the double click.
    QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(entry->checkState(), Qt::Unchecked);
    QTest::mouseClick(f.view->viewport(), Qt::RightButton, {}, box);
    QCOMPARE(entry->checkState(), Qt::Unchecked);

    // Space acts on the current row and arrives only at a focused view, so both are set first.
    f.view->setFocus();
    f.view->setCurrentIndex(f.row(0));
    QTest::keyClick(f.view.get(), Qt::Key_Space);
    QCOMPARE(entry->checkState(), Qt::Checked);
    QTest::keyClick(f.view.get(), Qt::Key_Space);
    QCOMPARE(entry->checkState(), Qt::Unchecked);
}

void TestCxVideoItemDelegates::clicksOnTheNameCell()
{
    ViewFixture f(800, 500);
    QVERIFY(f.ready);
    applySkin(f.view.get());
    TextEntry* playable = addEntry(&f.model, f.model.rootItem(), QStringLiteral("a"));
    playable->makeInput(QStringLiteral("ufile:/media/a.mp4"));
    addEntry(&f.model, f.model.rootItem(), QStringLiteral("no input"));
    FakeGroup* group = addFakeGroup(&f.model, f.model.rootItem(), QStringLiteral("group"));
    addEntry(&f.model, group, QStringLiteral("child"));
    QCoreApplication::processEvents();
    auto* delegate = qobject_cast<CxVideoItemInputDelegate*>(f.view->itemDelegateForColumn(0));
    // Finds the middle of the play button as the delegate itself computes it, so the clicks keep
    // hitting it if the layout changes.
    auto playPoint = [&](int row) {
        QStyleOptionViewItem option;
        option.initFrom(f.view->viewport());
        option.rect = f.view->visualRect(f.row(row));
        int checkWidth = 0;
        delegate->checkRect(option, f.row(row), checkWidth);
        QRect thumbnail;
        QRect play;
        delegate->thumbnailRect(f.row(row), option.rect, checkWidth, thumbnail, play);
        return play.center();
    };
    QSignalSpy play(f.view.get(), &CxVideoView::triggerCurItemPlay);

    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, playPoint(0));
    // wait() counts only signals sent after it starts. It therefore succeeds only when the view
    // sends this one from the event loop, after the click has been handled. Sending it directly
    // from the click would make this fail.
    QVERIFY(play.wait(1000));
    QCOMPARE(f.view->currentItem(), f.row(0));

    // No input record: nothing to play.
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, playPoint(1));
    // A deferred signal needs time to arrive, so the count is read only after a pause; read at
    // once, it would be 1 whatever happens later.
    QTest::qWait(300);
    QCOMPARE(play.count(), 1);

    // A double click on the name neither expands nor collapses the row.
    const QRect name = f.view->visualRect(f.row(2));
    // Aims near the right end of the cell, to hit the name and not the check box or the picture.
    QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(name.right() - 20, name.center().y()));
    QVERIFY(!f.view->isExpanded(f.row(2)));
}

void TestCxVideoItemDelegates::operationButtonGeometry_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("button");

    QTest::newRow("1.0") << 1.0 << QSize(16, 16);
    QTest::newRow("1.5") << 1.5 << QSize(24, 24);
}

void TestCxVideoItemDelegates::operationButtonGeometry()
{
    QFETCH(double, zoom);
    QFETCH(QSize, button);
    OmResourceMgr::instance()->setZoomDPI(zoom);
    ViewFixture f(800, 400);
    QVERIFY(f.ready);
    applySkin(f.view.get());
    addEntry(&f.model, f.model.rootItem(), QStringLiteral("a"));
    addEntry(&f.model, f.model.rootItem(), QStringLiteral("b"));
    QCoreApplication::processEvents();
    const int column = f.model.keyColumn(CxVideoModelItem::cxvideo_column_operation);
    auto* delegate = qobject_cast<CxVideoItemOperationDelegate*>(f.view->itemDelegateForColumn(column));
    QVERIFY(delegate);

    // A made-up cell, high enough for four buttons at both zooms: 4 x 24 = 96 of 120 pixels.
    const QRect cell(100, 40, 40, 120);
    QRect rects[CxVideoItemOperationDelegate::ButtonCount];
    QVERIFY(delegate->buttonRects(f.row(0), cell, rects));
    const QRect all = rects[0].united(rects[1]).united(rects[2]).united(rects[3]);
    QCOMPARE(all.size(), QSize(button.width(), 4 * button.height()));
    // The buttons are centred as one block. At zoom 1.0 the block is 16 x 64 and covers x 112 to
    // 127 and y 68 to 131, whose centre (119, 99) is also that of the cell.
    QCOMPARE(all.center(), cell.center());
    for (int i = 0; i < CxVideoItemOperationDelegate::ButtonCount; ++i) {
        QCOMPARE(rects[i].size(), button);
        QCOMPARE(rects[i].left(), all.left());
        // No gap and no overlap: each button starts on the pixel row after the one above it.
        if (i > 0)
            QCOMPARE(rects[i].top(), rects[i - 1].bottom() + 1);
    }
}

void TestCxVideoItemDelegates::operationButtonsFollowTheEntry()
{
    ViewFixture f(800, 600);
    QVERIFY(f.ready);
    applySkin(f.view.get());
    addEntry(&f.model, f.model.rootItem(), QStringLiteral("first"));
    addEntry(&f.model, f.model.rootItem(), QStringLiteral("last"));
    // Not editable, so its output and profile cells give FakeEntry's flags. The next row is not
    // changed this way; its missing buttons come from its type.
    addEntry(&f.model, f.model.rootItem(), QStringLiteral("chapter"), CxVideoModelItem::Type_DVDChapter)->editable = false;
    addEntry(&f.model, f.model.rootItem(), QStringLiteral("chapters"), CxVideoModelItem::Type_DVDChapterItemContainer);
    QCoreApplication::processEvents();
    awayFromTheList();
    const int column = f.model.keyColumn(CxVideoModelItem::cxvideo_column_operation);
    auto* delegate = qobject_cast<CxVideoItemOperationDelegate*>(f.view->itemDelegateForColumn(column));
    auto rectsOf = [&](int row, QRect(&rects)[CxVideoItemOperationDelegate::ButtonCount]) {
        delegate->buttonRects(f.row(row), f.view->visualRect(f.model.index(row, column)), rects);
    };
    QRect rects[CxVideoItemOperationDelegate::ButtonCount];

    // A chapter has no delete and no profile button; the Chapters row can
    // neither move nor go.
    rectsOf(2, rects);
    QVERIFY(!rects[CxVideoItemOperationDelegate::ProfileSettingButton].isValid());
    QVERIFY(!rects[CxVideoItemOperationDelegate::DeleteButton].isValid());
    QVERIFY(rects[CxVideoItemOperationDelegate::MoveUpButton].isValid());
    // The array still holds the chapter's buttons, among them a valid move up. The checks below
    // therefore also show that buttonRects() clears the buttons a row does not have.
    rectsOf(3, rects);
    QVERIFY(!rects[CxVideoItemOperationDelegate::DeleteButton].isValid());
    QVERIFY(!rects[CxVideoItemOperationDelegate::MoveUpButton].isValid());
    QVERIFY(!rects[CxVideoItemOperationDelegate::MoveDownButton].isValid());

    // The first row's move up is shown disabled and ignores clicks.
    rectsOf(0, rects);
    const QImage shot = f.view->viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(rects[CxVideoItemOperationDelegate::MoveUpButton].center()), QColor(7, 0, 0));
    QCOMPARE(shot.pixelColor(rects[CxVideoItemOperationDelegate::MoveDownButton].center()), QColor(8, 0, 0));
    QCOMPARE(shot.pixelColor(rects[CxVideoItemOperationDelegate::DeleteButton].center()), QColor(3, 0, 0));
    // The spies are created before the first click, so the disabled button's count covers
    // everything sent from here on.
    QSignalSpy up(f.view.get(), &CxVideoView::triggerCurItemMoveUp);
    QSignalSpy down(f.view.get(), &CxVideoView::triggerCurItemMoveDown);
    QSignalSpy remove(f.view.get(), &CxVideoView::triggerCurItemDelete);
    QSignalSpy setting(f.view.get(), &CxVideoView::triggerCurItemProfileSetting);
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, rects[CxVideoItemOperationDelegate::MoveUpButton].center());
    // The other buttons signal from the event loop, so a move up would also come late; the pause
    // gives it the chance to show itself.
    QTest::qWait(300);
    QCOMPARE(up.count(), 0);
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, rects[CxVideoItemOperationDelegate::MoveDownButton].center());
    QVERIFY(down.wait(1000));
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, rects[CxVideoItemOperationDelegate::ProfileSettingButton].center());
    QVERIFY(setting.wait(1000));
    // The mouse on a button shows its hover form.
    QCursor::setPos(f.view->viewport()->mapToGlobal(rects[CxVideoItemOperationDelegate::DeleteButton].center()));
    QCOMPARE(f.view->viewport()->grab().toImage().pixelColor(rects[CxVideoItemOperationDelegate::DeleteButton].center()),
             QColor(4, 0, 0));
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, rects[CxVideoItemOperationDelegate::DeleteButton].center());
    QVERIFY(remove.wait(1000));
    awayFromTheList();
    // The second row has a row above it, so its move up shows the normal picture, (5, 0, 0), and
    // not the disabled one.
    rectsOf(1, rects);
    QCOMPARE(f.view->viewport()->grab().toImage().pixelColor(rects[CxVideoItemOperationDelegate::MoveUpButton].center()),
             QColor(5, 0, 0));
}

void TestCxVideoItemDelegates::outputLines()
{
    CxVideoModel model;
    // Lives on the stack and is never put into the model, since cellLines() needs only the entry.
    TextEntry entry(&model, QStringLiteral("a"));
    entry.texts = { { outputKey, QStringLiteral("clip") },
                    { QString::fromLatin1(CxVideoModelItem::cxvideo_column_resolution), QStringLiteral("640*480") },
                    { QString::fromLatin1(CxVideoModelItem::cxvideo_column_duration), QStringLiteral("00:01:05") } };
    // The lines are name, size and duration. Without an output record the size line stays empty,
    // although the entry has a resolution text.
    QCOMPARE(CxVideoItemOutputDelegate::cellLines(&entry),
             (QStringList { QStringLiteral("clip"), QString(), QStringLiteral("00:01:05") }));
    COOutput& output = entry.makeOutput();
    // An output record whose size is not set yet falls back to the resolution text. Once it has a
    // width and height, these win: 1280*720 instead of 640*480.
    QCOMPARE(CxVideoItemOutputDelegate::cellLines(&entry).at(1), QStringLiteral("640*480"));
    output.width = 1280;
    output.height = 720;
    QCOMPARE(CxVideoItemOutputDelegate::cellLines(&entry).at(1), QStringLiteral("1280*720"));
}

void TestCxVideoItemDelegates::outputNameEditor()
{
    ViewFixture f(800, 400);
    QVERIFY(f.ready);
    TextEntry* entry = addEntry(&f.model, f.model.rootItem(), QStringLiteral("a"));
    entry->texts.insert(outputKey, QStringLiteral("old"));
    QCoreApplication::processEvents();
    const QModelIndex cell = f.model.index(0, f.model.keyColumn(CxVideoModelItem::cxvideo_column_output));
    f.view->setFocus();
    f.view->edit(cell);
    // Editors are children of the viewport, not of the view itself.
    auto* editor = f.view->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("old"));
    // Centred in the cell at its own height, the cell's width.
    const QRect rect = f.view->visualRect(cell);
    QCOMPARE(editor->geometry().width(), rect.width());
    QVERIFY(qAbs(editor->geometry().center().y() - rect.center().y()) <= 1);

    const QValidator* validator = editor->validator();
    QVERIFY(validator);
    struct
    {
        const char* text;
        bool accepted;
    } cases[] = {
        { "holiday 2024", true },
        { "a:b", false },
        { "a/b", false },
        { "a\\b", false },
        { "a?b", false },
        { "a\"b", false },
        { "a|b", false },
        { "a*b", false },
        { "a<b", false },
        { "a>b", false },
        { "", false },
    };
    // Accepted means Acceptable. An empty name may be a stage of typing, but it must not count as
    // finished.
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        QCOMPARE(validator->validate(text, pos) == QValidator::Acceptable, c.accepted);
    }
    // One character above the limit on the length of a name.
    QString longName(51, QLatin1Char('x'));
    int pos = 0;
    QVERIFY(validator->validate(longName, pos) != QValidator::Acceptable);
    // The line edit drops a key that would make the text invalid, so the colon does not get in.
    QTest::keyClicks(editor, QStringLiteral(":"));
    QVERIFY(!editor->text().contains(QLatin1Char(':')));

    editor->setText(QStringLiteral("  new name  "));
    // Return commits and closes the editor. The spaces around the name are cut before it reaches
    // the entry.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(entry->renames, QStringList { QStringLiteral("new name") });

    f.view->edit(cell);
    editor = f.view->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Only spaces leave nothing after trimming, so no rename is made: the list still holds the one
    // earlier name, and the entry keeps it.
    editor->setText(QStringLiteral("   "));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(entry->renames, QStringList { QStringLiteral("new name") });
}

void TestCxVideoItemDelegates::profileEditorAppliesAtOnce()
{
    for (const bool list : { true, false }) {
        ViewFixture f(800, 400);
        QVERIFY(f.ready);
        if (!list)
            f.view->setViewMode(CxVideoView::ReportMode);
        IdIndexModel catalogue;
        TextEntry* entry = addEntry(&f.model, f.model.rootItem(), QStringLiteral("a"));
        // Each catalogue index carries its number as internalId, so a profile is recognised by
        // comparing that number.
        entry->m_profileIndex = catalogue.idIndex(3);
        TextEntry* refusing = addEntry(&f.model, f.model.rootItem(), QStringLiteral("b"));
        refusing->m_profileIndex = catalogue.idIndex(3);
        refusing->refuseProfiles = true;
        QCoreApplication::processEvents();
        const int column = f.model.keyColumn(CxVideoModelItem::cxvideo_column_profile);

        f.view->edit(f.model.index(0, column));
        auto* box = f.view->viewport()->findChild<CxProfileBox*>();
        QVERIFY(box);
        QCOMPARE(box->showMode(), list ? int(CxProfileBox::ShowLargeIcon) : int(CxProfileBox::ShowIconName));
        QCOMPARE(box->currentItemIndex().internalId(), quintptr(3));
        // Filling the box with the entry's profile also sets its current item. That must not count
        // as a choice, or opening an editor would write to the entry.
        QCOMPARE(entry->m_profileResets, 0);
        if (list)
            QCOMPARE(box->geometry().height(), 48);
        // A choice in the popup is the entry's at once, before the editor closes.
        box->setCurrentItemIndex(catalogue.idIndex(7));
        QCOMPARE(entry->m_profileIndex.internalId(), quintptr(7));
        QCOMPARE(entry->m_profileResets, 1);
        // Closing it afterwards writes nothing more.
        emit f.view->itemDelegateForColumn(column)->commitData(box);
        emit f.view->itemDelegateForColumn(column)->closeEditor(box);
        QCOMPARE(entry->m_profileResets, 1);

        // A refused profile puts the box back on the entry's own.
        f.view->edit(f.model.index(1, column));
        box = nullptr;
        // A closed editor is hidden at once but deleted later, so the first row's box may still be
        // among the children. The visible one belongs to the second row.
        for (CxProfileBox* candidate : f.view->viewport()->findChildren<CxProfileBox*>())
            if (candidate->isVisible())
                box = candidate;
        QVERIFY(box);
        box->setCurrentItemIndex(catalogue.idIndex(9));
        // The entry was asked once and said no. Putting the box back to 3 changes its current item
        // again, and this must not lead to a second attempt, which would make the count 2.
        QCOMPARE(refusing->m_profileResets, 1);
        QCOMPARE(box->currentItemIndex().internalId(), quintptr(3));
    }
}

void TestCxVideoItemDelegates::profileEditorOfARemovedEntry()
{
    ViewFixture f(800, 400);
    QVERIFY(f.ready);
    IdIndexModel catalogue;
    TextEntry* entry = addEntry(&f.model, f.model.rootItem(), QStringLiteral("a"));
    entry->m_profileIndex = catalogue.idIndex(3);
    TextEntry* other = addEntry(&f.model, f.model.rootItem(), QStringLiteral("b"));
    QCoreApplication::processEvents();
    const int column = f.model.keyColumn(CxVideoModelItem::cxvideo_column_profile);
    f.view->edit(f.model.index(0, column));
    // A guarded pointer, because removing the row may delete the box; it then turns null and the
    // late choice is skipped. Both outcomes are accepted.
    QPointer<CxProfileBox> box = f.view->viewport()->findChild<CxProfileBox*>();
    QVERIFY(box);

    // The entry leaves the list while its box is open: a late choice goes nowhere.
    QVERIFY(f.model.rootItem()->removeItemNotify(entry));
    if (box)
        box->setCurrentItemIndex(catalogue.idIndex(7));
    QCOMPARE(entry->m_profileResets, 0);
    // After the removal this entry has moved up to row 0, where the box was opened. An editor that
    // remembered only the row number would write the late choice here.
    QCOMPARE(other->m_profileResets, 0);
    // A removed entry no longer belongs to the list, so the test has to free it.
    delete entry;
}

void TestCxVideoItemDelegates::profileLockLeavesNoEditor()
{
    // The lock has to be on before the fixture is built, as the view chooses its delegates by it.
    // The inner block then destroys that view before the lock is taken off again.
    QVERIFY(setProductSwitches(m_dir, true, true));
    {
        ViewFixture f(800, 400);
        QVERIFY(f.ready);
        addEntry(&f.model, f.model.rootItem(), QStringLiteral("a"));
        QCoreApplication::processEvents();
        const int column = f.model.keyColumn(CxVideoModelItem::cxvideo_column_profile);
        auto* delegate = qobject_cast<CxVideoItemProfileDelegate*>(f.view->itemDelegateForColumn(column));
        QVERIFY(delegate);
        QVERIFY(!delegate->templateBox()->isEnabled());
        f.view->edit(f.model.index(0, column));
        QVERIFY(!f.view->viewport()->findChild<CxProfileBox*>());
        // No Type badges under the lock.
        QVERIFY(!f.view->itemDelegateForColumn(f.model.keyColumn(CxVideoModelItem::cxvideo_column_3dflags)));
    }
    // The tests that follow need the Type column's delegate, which is absent under the lock.
    QVERIFY(setProductSwitches(m_dir, true, false));
}

void TestCxVideoItemDelegates::typeBadges_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("kind"); // 0 2D, 1 3D, 2 audio
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QSize>("size");

    // The size is the delegate's, not the picture's: at zoom 1.5 a 10 x 10 picture would come to
    // 15 x 15, yet the badge measures 48 x 48. In report mode it is 31 x 27, from a 7 x 6 picture.
    QTest::newRow("list 2D") << true << 0 << QColor(200, 0, 0) << QSize(48, 48);
    QTest::newRow("list 3D") << true << 1 << QColor(0, 200, 0) << QSize(48, 48);
    QTest::newRow("list audio") << true << 2 << QColor(0, 0, 200) << QSize(48, 48);
    QTest::newRow("report 2D") << false << 0 << QColor(150, 0, 0) << QSize(31, 27);
    QTest::newRow("report 3D") << false << 1 << QColor(0, 150, 0) << QSize(31, 27);
    QTest::newRow("report audio") << false << 2 << QColor(0, 0, 150) << QSize(31, 27);
}

void TestCxVideoItemDelegates::typeBadges()
{
    QFETCH(bool, list);
    QFETCH(int, kind);
    QFETCH(QColor, colour);
    QFETCH(QSize, size);
    OmResourceMgr::instance()->setZoomDPI(1.5);
    ViewFixture f(1200, 400);
    QVERIFY(f.ready);
    applySkin(f.view.get());
    TextEntry* entry = addEntry(&f.model, f.model.rootItem(), QStringLiteral("a"));
    CIInput& input = entry->makeInput(QStringLiteral("ufile:/media/a.mp4"));
    // An entry counts as 3D when the edit flag is set and an output type is chosen, so both are
    // filled in.
    if (kind == 1) {
        input.editFlags |= Edit3D;
        input.video3D.outputType = 1;
    }
    // The argument 1 makes an audio output, which selects the audio badge; 2D and 3D both use 0
    // and differ only in the input record.
    entry->makeOutput(kind == 2 ? 1 : 0);
    addEntry(&f.model, f.model.rootItem(), QStringLiteral("no output"));
    if (!list)
        f.view->setViewMode(CxVideoView::ReportMode);
    QCoreApplication::processEvents();
    const int column = f.model.keyColumn(CxVideoModelItem::cxvideo_column_3dflags);
    const QRect cell = f.view->visualRect(f.model.index(0, column));
    const QImage shot = f.view->viewport()->grab().toImage();
    // Measures the badge as it is painted, by its colour. Since each badge has its own colour, a
    // wrong one gives a null rectangle and fails the size check.
    const QRect badge = extentOf(shot, cell, colour);
    QCOMPARE(badge.size(), size);
    QVERIFY(qAbs(badge.center().x() - cell.center().x()) <= 1);
    QVERIFY(qAbs(badge.center().y() - cell.center().y()) <= 1);
    // The second row has no output record, so its cell shows no badge.
    QVERIFY(extentOf(shot, f.view->visualRect(f.model.index(1, column)), colour).isNull());
}

void TestCxVideoItemDelegates::delegatesPerColumn()
{
    ViewFixture f(800, 400);
    QVERIFY(f.ready);
    auto delegateOf = [&f](const char* key) { return f.view->itemDelegateForColumn(f.model.keyColumn(key)); };
    QVERIFY(qobject_cast<CxVideoItemInputDelegate*>(delegateOf(CxVideoModelItem::cxvideo_column_name)));
    QVERIFY(qobject_cast<CxVideoItemProfileDelegate*>(delegateOf(CxVideoModelItem::cxvideo_column_profile)));
    QVERIFY(qobject_cast<CxVideoItemOutputDelegate*>(delegateOf(CxVideoModelItem::cxvideo_column_output)));
    QVERIFY(qobject_cast<CxVideoItemOperationDelegate*>(delegateOf(CxVideoModelItem::cxvideo_column_operation)));
    QVERIFY(qobject_cast<CxVideoItem3DFlagsDelegate*>(delegateOf(CxVideoModelItem::cxvideo_column_3dflags)));
    // Columns that only show text keep the view's default delegate, for which
    // itemDelegateForColumn() returns null.
    QVERIFY(!delegateOf(CxVideoModelItem::cxvideo_column_duration));

    // From the next model on the Profile column keeps the default delegate.
    f.view->hideProfileColumn();
    // Hiding the column does not take its delegate away at once; the change shows only after
    // setModel() below.
    QVERIFY(delegateOf(CxVideoModelItem::cxvideo_column_profile));
    CxVideoModel other;
    f.view->setModel(&other);
    QVERIFY(!f.view->itemDelegateForColumn(other.keyColumn(CxVideoModelItem::cxvideo_column_profile)));
    QVERIFY(f.view->itemDelegateForColumn(other.keyColumn(CxVideoModelItem::cxvideo_column_name)));
    // The second model is destroyed before the fixture, so the view has to be given its first
    // model back or it would be left with a model that is gone.
    f.view->setModel(&f.model);
}

// Creates the application before the test object, so initTestCase() can already set the style.
QTEST_MAIN(TestCxVideoItemDelegates)
#include "tst_cxvideoitemdelegates.moc"
