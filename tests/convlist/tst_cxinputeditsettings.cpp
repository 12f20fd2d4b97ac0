/*
 * Checks how a media input item takes in edited settings and what it then holds. init() ties the
 * model to the profile catalogue, loadVideo() and loadSound() fill an item from hand-made media
 * info, and editedRecord() copies the item's record and changes it as an editor would. Tests of
 * the record pass such a copy, together with crop and watermark helpers, into the item and read
 * the result back from the item's own record and helpers, so an item has to be loaded before its
 * record is copied. The record names a watermark picture by a number, which MgWatermarkPaths turns
 * back into a path.
 */
#include "listfixture.h"

#include "cxmediainputitem.h"
#include "cxvideomodel.h"
#include "mgwatermarkpaths.h"
#include "omsettings.h"

#include <QTest>

// How an input takes edited settings back, how a watermark is placed on a
// known output size, how a profile's 3D settings reach the record, and the
// life of the text watermark's picture file.
class TestCxInputEditSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refusedWithoutSettings_data();
    void refusedWithoutSettings();
    void videoSourceTakesEveryPart();
    void soundOnlySourceTakesVolumeAnd3D();
    void threeDFlagFollowsTheOutputType();
    void applyWatermark_data();
    void applyWatermark();
    void applyProfile3D();
    void textPictureFile();
    void sharedTextPictureSurvives();
    void handleOutlivesTheItem();

private:
    void loadVideo(CxMediaInputItem& item);
    void loadSound(CxMediaInputItem& item);
    CIInput editedRecord(const CxMediaInputItem& item, int flags) const;

    // Qt Test runs all tests on one object of this class, so the model and the catalogue are
    // shared. Profiles added by one test are still there for the tests after it.
    CxVideoModel m_model;
    TestCatalogue m_catalogue;
};

// Qt Test calls this before each test and before each row of a test with data.
void TestCxInputEditSettings::init()
{
    m_model.setProfileModel(&m_catalogue.model);
}

// A failed QVERIFY returns from this helper alone. The calling test is marked as failed but goes
// on with an item that is not loaded.
void TestCxInputEditSettings::loadVideo(CxMediaInputItem& item)
{
    QVERIFY(item.loadFromMediaInfo(QStringLiteral("/v/hd.mp4"), makeMediaInfo(10, 1920, 1080, { { 1, 2, "aac" } }),
                                   QImage(), false));
}

// The zero width and height, with one sound stream, make this a source without video.
void TestCxInputEditSettings::loadSound(CxMediaInputItem& item)
{
    QVERIFY(item.loadFromMediaInfo(QStringLiteral("/a/song.mp3"), makeMediaInfo(10, 0, 0, { { 0, 2, "mp3" } }),
                                   QImage(), false));
}

// An editor's record with every part changed.
CIInput TestCxInputEditSettings::editedRecord(const CxMediaInputItem& item, int flags) const
{
    // Starting from the item's own record keeps the fields not set below equal to the item's, so a
    // difference found later comes from the edit. The cast is needed because input() is called
    // here on a const item.
    CIInput edited = *const_cast<CxMediaInputItem&>(item).input();
    edited.editFlags = flags;
    // The first two members take braces of their own. The tests read them back as x = 10 and a
    // height of 200.
    edited.crop = { { 10 }, { 20 }, 300, 200 };
    edited.zoomMode = 4;
    // The effect values are sums of powers of two, so a double holds them exactly and they can be
    // compared without a tolerance.
    edited.effect.brightness = 0.5;
    edited.effect.contrast = 0.25;
    edited.effect.hue = 0.125;
    edited.effect.saturation = 2;
    edited.effect.deinterlace = 1;
    edited.effect.volume = 512;
    edited.watermark.x = 7;
    edited.watermark.width = 70;
    edited.watermark.transparency = 80;
    edited.video3D.outputType = 12;
    edited.video3D.depth = 5;
    edited.video3D.switchLeftRight = 1;
    return edited;
}

void TestCxInputEditSettings::refusedWithoutSettings_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("withCrop");
    QTest::addColumn<bool>("withWatermark");

    // Both rows also ask for Edit3D, which needs no helper. That part could be taken, so the rows
    // show that one missing helper refuses the whole update and not just its own part.
    QTest::newRow("crop without crop settings") << (EditCrop | Edit3D) << false << true;
    QTest::newRow("watermark without its settings") << (EditWatermark | Edit3D) << true << false;
}

void TestCxInputEditSettings::refusedWithoutSettings()
{
    QFETCH(int, flags);
    QFETCH(bool, withCrop);
    QFETCH(bool, withWatermark);

    CxMediaInputItem item(&m_model, nullptr);
    loadVideo(item);
    // Taken before the call, so that the refusal can be compared with the state it found.
    const CIInput before = *item.input();
    const CIInput edited = editedRecord(item, flags);
    CxCropHelper crop;
    CxWatermarkHelper watermark;
    QVERIFY(!item.updateInputData(&edited, withCrop ? &crop : nullptr, withWatermark ? &watermark : nullptr));
    // The whole record is compared byte by byte. A part written before the missing helper was
    // noticed would show up here.
    QVERIFY(std::memcmp(&before, item.input(), sizeof(CIInput)) == 0);
    // Without a record there is nothing to take, even when both helpers are given.
    QVERIFY(!item.updateInputData(nullptr, &crop, &watermark));
}

void TestCxInputEditSettings::videoSourceTakesEveryPart()
{
    CxMediaInputItem item(&m_model, nullptr);
    loadVideo(item);
    CxCropHelper crop;
    crop.keepAspect = false;
    crop.aspectMode = CropAspect16x9;
    CxWatermarkHelper mark;
    mark.enabled = true;
    mark.isText = true;
    mark.text = QStringLiteral("(c) me");
    mark.color = Qt::yellow;
    QVERIFY(mark.createTextMarkFile());
    // Known bytes replace the new file's content, so the copy made by the item can be told by what
    // it holds.
    QVERIFY(touchFile(mark.textMarkFile, "drawn text"));
    // These fractions belong to the helper. The record has its own rectangle, with x = 7 and width
    // = 70, and the two must not be mixed up.
    mark.x = 0.1;
    mark.y = 0.2;
    mark.width = 0.3;
    mark.height = 0.4;

    const CIInput edited = editedRecord(item, EditEffect | EditCrop | EditWatermark | Edit3D);
    QVERIFY(item.updateInputData(&edited, &crop, &mark));
    const CIInput& record = *item.input();
    QCOMPARE(record.crop.x, 10);
    QCOMPARE(record.crop.height, 200);
    QCOMPARE(record.zoomMode, 4);
    QCOMPARE(record.effect.brightness, 0.5);
    QCOMPARE(record.effect.saturation, 2.0);
    QCOMPARE(record.effect.deinterlace, 1);
    QCOMPARE(record.effect.volume, 512);
    // The rectangle comes from the edited record as it stands. It is not worked out again from the
    // helper's fraction of 0.1.
    QCOMPARE(record.watermark.x, 7);
    QCOMPARE(record.watermark.width, 70);
    QCOMPARE(record.watermark.transparency, 80);
    QCOMPARE(record.video3D.outputType, 12);
    QCOMPARE(record.editFlags & Edit3D, int(Edit3D));
    QVERIFY(!item.cxCropHelper()->keepAspect);
    QCOMPARE(item.cxCropHelper()->aspectMode, int(CropAspect16x9));

    // The item draws from its own copy of the text picture.
    const CxWatermarkHelper& own = *item.cxWatermarkHelper();
    QVERIFY(own.enabled);
    QCOMPARE(own.text, QStringLiteral("(c) me"));
    QCOMPARE(own.color, QColor(Qt::yellow));
    QCOMPARE(own.height, 0.4);
    QVERIFY(own.textMarkFile != mark.textMarkFile);
    QCOMPARE(fileBytes(own.textMarkFile), QByteArray("drawn text"));
    // The record must name the item's copy and not the editor's file, which is removed on the next
    // line.
    QCOMPARE(MgWatermarkPaths::path(record.watermark.imagePath), own.textMarkFile.toUtf8());
    mark.removeTextMarkFile();

    // A text mark without text, and a disabled mark, give the engine nothing.
    mark.text.clear();
    QVERIFY(item.updateInputData(&edited, &crop, &mark));
    QCOMPARE(item.input()->watermark.imagePath, 0u);
    mark.isText = false;
    // Nothing is created at this path. A picture mark passes its path on as given, while a text
    // mark goes through a file of the item's own.
    mark.picturePath = QStringLiteral("/pictures/logo.png");
    QVERIFY(item.updateInputData(&edited, &crop, &mark));
    QCOMPARE(MgWatermarkPaths::path(item.input()->watermark.imagePath), QByteArray("/pictures/logo.png"));
    mark.enabled = false;
    QVERIFY(item.updateInputData(&edited, &crop, &mark));
    QCOMPARE(item.input()->watermark.imagePath, 0u);
}

void TestCxInputEditSettings::soundOnlySourceTakesVolumeAnd3D()
{
    CxMediaInputItem item(&m_model, nullptr);
    loadSound(item);
    const CIInput before = *item.input();
    CxCropHelper crop;
    crop.aspectMode = CropAspect4x3;
    const CxWatermarkHelper mark = pictureMark(0, 0, 1, 1);
    const CIInput edited = editedRecord(item, EditEffect | EditCrop | EditWatermark | Edit3D);
    QVERIFY(item.updateInputData(&edited, &crop, &mark));

    // The expected record is the old one plus the sound volume and the 3D part. Comparing all
    // bytes proves that crop, zoom, picture effects and watermark were ignored, though their flags
    // were set.
    CIInput expected = before;
    expected.effect.volume = 512;
    expected.video3D.outputType = 12;
    expected.video3D.depth = 5;
    expected.video3D.switchLeftRight = 1;
    expected.editFlags |= Edit3D;
    QVERIFY(std::memcmp(&expected, item.input(), sizeof(CIInput)) == 0);
    // The helpers have to stay at their old values too, or the item would hold a crop and a mark
    // that its record does not have.
    QCOMPARE(item.cxCropHelper()->aspectMode, int(CropAspectOriginal));
    QVERIFY(!item.cxWatermarkHelper()->enabled);
}

void TestCxInputEditSettings::threeDFlagFollowsTheOutputType()
{
    CxMediaInputItem item(&m_model, nullptr);
    loadVideo(item);
    CIInput edited = editedRecord(item, Edit3D);
    // Both helpers may be null, because neither crop nor watermark is asked for.
    QVERIFY(item.updateInputData(&edited, nullptr, nullptr));
    QVERIFY(item.input()->editFlags & Edit3D);
    // The edited record still asks for Edit3D. With an output type of 0 the item clears its own
    // flag, so the flag follows the value and not the request.
    edited.video3D.outputType = 0;
    QVERIFY(item.updateInputData(&edited, nullptr, nullptr));
    QCOMPARE(item.input()->editFlags & Edit3D, 0);
    // The other bits are left as they were.
    QCOMPARE(item.input()->editFlags, EditLoadedDefault & ~Edit3D);
}

void TestCxInputEditSettings::applyWatermark_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("outputWidth");
    QTest::addColumn<int>("outputHeight");
    QTest::addColumn<QRect>("mark");
    QTest::addColumn<double>("keptWidth");

    // An output size of 0 by 0 stands for the source size. On 1920 by 1080, half gives 960 and
    // 540, and a quarter gives 480 and 270.
    QTest::newRow("source size output") << true << 0 << 0 << QRect(960, 540, 480, 270) << 0.25;
    // The same fractions on 1280 by 720 give 640, 360, 320 and 180. The fraction kept in the item
    // stays 0.25, whatever the output size.
    QTest::newRow("720p output") << true << 1280 << 720 << QRect(640, 360, 320, 180) << 0.25;
    // A disabled mark is placed and cleared, and keeps the item's own fractions.
    QTest::newRow("disabled") << false << 1280 << 720 << QRect(640, 360, 320, 180) << 1.0;
}

void TestCxInputEditSettings::applyWatermark()
{
    QFETCH(bool, enabled);
    QFETCH(int, outputWidth);
    QFETCH(int, outputHeight);
    QFETCH(QRect, mark);
    QFETCH(double, keptWidth);

    CxMediaInputItem item(&m_model, nullptr);
    loadVideo(item);
    CxWatermarkHelper picture = pictureMark(0.5, 0.5, 0.25, 0.25);
    picture.enabled = enabled;
    CIInput source = *item.input();
    // The transparency is read from the record passed in, while the place comes from the helper's
    // fractions.
    source.watermark.transparency = 30;
    // An old picture is put in first. Without it the disabled row could not tell a cleared picture
    // from one that was never set.
    item.input()->watermark.imagePath = MgWatermarkPaths::intern("/pictures/old.png");

    item.applyWatermark(&source, &picture, outputWidth, outputHeight);
    const AVWaterMark& placed = item.input()->watermark;
    QCOMPARE(QRect(placed.x, placed.y, placed.width, placed.height), mark);
    QCOMPARE(placed.transparency, 30);
    QCOMPARE(placed.imagePath != 0, enabled);
    QCOMPARE(item.cxWatermarkHelper()->enabled, enabled);
    QCOMPARE(item.cxWatermarkHelper()->width, keptWidth);

    // Nothing happens to a source without video.
    CxMediaInputItem sound(&m_model, nullptr);
    loadSound(sound);
    // The item has no frame to place a mark on, so its rectangle must stay empty even with a valid
    // output size.
    sound.applyWatermark(&source, &picture, outputWidth, outputHeight);
    QCOMPARE(sound.input()->watermark.width, 0);
}

void TestCxInputEditSettings::applyProfile3D()
{
    CxProfileItem* flat = m_catalogue.add(1, QStringLiteral("Flat"));
    CxProfileItem* anaglyph = m_catalogue.add(2, QStringLiteral("Anaglyph"));
    anaglyph->a3DOutput = 12;
    anaglyph->a3DDepth = 5;
    anaglyph->a3DSwitchLR = true;

    CxMediaInputItem item(&m_model, nullptr);
    loadVideo(item);
    // The profile can be given by index or, as further down, by pointer. One of the two is enough.
    QVERIFY(item.applyProfile3D(m_catalogue.index(anaglyph), nullptr));
    // The reference stays bound to the item's record, so the checks after the second call read the
    // new values through it.
    const AVVideo3D& video3D = item.input()->video3D;
    QCOMPARE(item.input()->editFlags & Edit3D, int(Edit3D));
    QCOMPARE(video3D.outputType, 12);
    QCOMPARE(video3D.depth, 5);
    QCOMPARE(video3D.switchLeftRight, 1);
    // A profile without 3D has to reset depth and eye order as well as the type, or the values 5
    // and 1 from the first profile would linger.
    QVERIFY(item.applyProfile3D(QModelIndex(), flat));
    QCOMPARE(item.input()->editFlags & Edit3D, 0);
    QCOMPARE(video3D.outputType, 0);
    QCOMPARE(video3D.depth, 0);
    QCOMPARE(video3D.switchLeftRight, 0);
    QVERIFY(!item.applyProfile3D(QModelIndex(), nullptr));
}

void TestCxInputEditSettings::textPictureFile()
{
    CxWatermarkHelper helper;
    QVERIFY(helper.textMarkFile.isEmpty());
    QVERIFY(helper.createTextMarkFile());
    const QString path = helper.textMarkFile;
    QVERIFY(path.startsWith(OmSettings::instance()->outputTempDir() + QLatin1Char('/')));
    QVERIFY(path.endsWith(QStringLiteral(".png")));
    QVERIFY(QFileInfo::exists(path));
    // A second call keeps the name it already has. A new name each time would leave the earlier
    // file behind.
    QVERIFY(helper.createTextMarkFile());
    QCOMPARE(helper.textMarkFile, path);

    CxWatermarkHelper other;
    QVERIFY(other.createTextMarkFile());
    QVERIFY(touchFile(other.textMarkFile, "other picture"));
    // The copy goes into the helper's existing file, so the path held by others stays good while
    // the content changes.
    QVERIFY(helper.copyTextMarkFile(other));
    QCOMPARE(helper.textMarkFile, path);
    QCOMPARE(fileBytes(path), QByteArray("other picture"));

    helper.removeTextMarkFile();
    QVERIFY(!QFileInfo::exists(path));
    // Removing deletes the file but keeps its name in the helper.
    QCOMPARE(helper.textMarkFile, path);
    other.removeTextMarkFile();
    QVERIFY(!helper.copyTextMarkFile(other)); // nothing to copy

    // The item removes its own picture when it goes.
    QString itemFile;
    {
        // The inner block ends the item's life before the file is looked for again.
        CxMediaInputItem item(&m_model, nullptr);
        QVERIFY(item.cxWatermarkHelper()->createTextMarkFile());
        itemFile = item.cxWatermarkHelper()->textMarkFile;
        QVERIFY(QFileInfo::exists(itemFile));
    }
    QVERIFY(!QFileInfo::exists(itemFile));
}

void TestCxInputEditSettings::sharedTextPictureSurvives()
{
    CxMediaInputItem item(&m_model, nullptr);
    loadVideo(item);
    QVERIFY(item.cxWatermarkHelper()->createTextMarkFile());
    const QString file = item.cxWatermarkHelper()->textMarkFile;
    QVERIFY(touchFile(file, "the only copy"));

    // An editor that draws straight into the item's picture hands back
    // settings naming that very file, even spelled another way.
    CxWatermarkHelper editorCopy = *item.cxWatermarkHelper();
    // The added "/./" names the same file with a different string, so comparing the two paths as
    // text would take them for two files.
    editorCopy.textMarkFile = QFileInfo(file).path() + QStringLiteral("/./") + QFileInfo(file).fileName();
    editorCopy.enabled = true;
    editorCopy.text = QStringLiteral("shared");
    const CIInput edited = editedRecord(item, EditWatermark);
    QVERIFY(item.updateInputData(&edited, nullptr, &editorCopy));
    // Source and target are one file here. A copy that clears its target first would lose the
    // picture.
    QCOMPARE(fileBytes(file), QByteArray("the only copy"));
    QCOMPARE(MgWatermarkPaths::path(item.input()->watermark.imagePath), file.toUtf8());
}

void TestCxInputEditSettings::handleOutlivesTheItem()
{
    CIInput copy;
    {
        CxMediaInputItem item(&m_model, nullptr);
        loadVideo(item);
        const CxWatermarkHelper mark = pictureMark(0, 0, 1, 1, QStringLiteral("/pictures/kept.png"));
        const CIInput edited = editedRecord(item, EditWatermark);
        QVERIFY(item.updateInputData(&edited, nullptr, &mark));
        // A plain copy of the record takes the picture's number along, not the path itself. The
        // number must still resolve after the item and its helper are gone, so the path cannot
        // belong to the item.
        copy = *item.input();
    }
    // The conversion driver's copy still names the picture.
    QCOMPARE(MgWatermarkPaths::path(copy.watermark.imagePath), QByteArray("/pictures/kept.png"));
}

// The class is declared in a source file, so the moc output has to be included below. Without it
// the class's meta-object would be undefined at link time.
QTEST_MAIN(TestCxInputEditSettings)
#include "tst_cxinputeditsettings.moc"
