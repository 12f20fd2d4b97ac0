/*
 * Checks what CxVideoView gives to a CxVideoModel, namely its columns and its pictures, and how
 * style sheets reach the view's properties. The set-up points TRANSCODER_DATA_DIR at a temporary
 * directory, asks the resource manager for its root and writes small pictures below it, each
 * filled with a colour of its own. A test can then tell from a single pixel which file a picture
 * was loaded from. The views are created after that, inside the tests, and the clean-up puts the
 * earlier value of the variable back.
 */
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoview.h"
#include "omresourcemgr.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The folder is created first because saving does not create it; mkpath() also succeeds when it is
// already there. The result is false if either step fails.
bool writePicture(const QString& path, const QColor& colour)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(colour);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && picture.save(path, "PNG");
}

// A null picture becomes an invalid colour, so "no picture" can be an expected value like any
// other. One pixel is enough because writePicture() fills the whole area, and PNG keeps colours
// exactly.
QColor colourOf(const QImage& picture)
{
    return picture.isNull() ? QColor() : picture.pixelColor(0, 0);
}

} // namespace

class TestCxVideoView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingTheModelShowsTheViewColumns();
    void fallbackPictures_data();
    void fallbackPictures();
    void skinPictures();
    void skinPropertiesKeepTheirNames_data();
    void skinPropertiesKeepTheirNames();
    void modelTakesThePicturesOfItsView();

private:
    QTemporaryDir m_data;
    QByteArray m_previousDataDir;
    // Ends with a slash, so file names are appended as they are.
    QString m_pictures;
};

void TestCxVideoView::initTestCase()
{
    QVERIFY(m_data.isValid());
    m_previousDataDir = qgetenv("TRANSCODER_DATA_DIR");
    // Has to come before the resource root is asked for on the next line, as the pictures are
    // meant to end up below this directory.
    qputenv("TRANSCODER_DATA_DIR", QFile::encodeName(m_data.path()));
    m_pictures = OmResourceMgr::instance()->productResourceRoot() + QStringLiteral("/CxVideoEditor/");
    // There is deliberately no picture for chapters and none for trim merge: the first must come
    // out null, the second falls back to merge.png.
    const struct
    {
        const char* file;
        QColor colour;
    } files[] = {
        { "video.png", Qt::red },
        { "audio.png", Qt::green },
        { "merge.png", Qt::blue },
        { "trim.png", Qt::cyan },
        { "DVD.png", Qt::magenta },
        { "BD.png", Qt::yellow },
        { "cue.png", Qt::gray },
    };
    for (const auto& f : files)
        QVERIFY(writePicture(m_pictures + QLatin1String(f.file), f.colour));
}

void TestCxVideoView::cleanupTestCase()
{
    qputenv("TRANSCODER_DATA_DIR", m_previousDataDir);
}

void TestCxVideoView::settingTheModelShowsTheViewColumns()
{
    CxVideoView view;
    CxVideoModel model;
    // Watches the model while the view sets its columns; in Fatal mode a breach of the item model
    // rules aborts the test run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The model has no columns of its own; they arrive with view.setModel().
    QCOMPARE(model.columnCount(), 0);

    view.setModel(&model);
    QCOMPARE(view.cxVideoModel(), &model);
    QCOMPARE(view.model(), &model);
    const QStringList expected = { "File Name", "Original Length", "Duration", "Profile",
                                   "Operation", "Output Name", "Type" };
    // The cast is needed because QCOMPARE wants both sides to have the same type, and the size of
    // a list is not an int in Qt 6.
    QCOMPARE(model.columnCount(), int(expected.size()));
    for (int column = 0; column < expected.size(); ++column)
        QCOMPARE(QString::fromLatin1(model.columnKey(column)), expected.at(column));
    // The view hands over the key constants themselves.
    QCOMPARE(model.columnKey(0), CxVideoModelItem::cxvideo_column_name);

    // Any other kind of model is refused and the bound one stays.
    QStandardItemModel other;
    view.setModel(&other);
    QCOMPARE(view.model(), &model);
    // A null pointer is refused like a foreign model, so setModel() cannot be used to unbind the
    // view.
    view.setModel(nullptr);
    QCOMPARE(view.cxVideoModel(), &model);

    CxVideoModel second;
    // Another CxVideoModel does replace the bound one and gets the seven columns as well.
    view.setModel(&second);
    QCOMPARE(view.cxVideoModel(), &second);
    QCOMPARE(second.columnCount(), 7);
}

void TestCxVideoView::fallbackPictures_data()
{
    using Getter = QImage (CxVideoView::*)();
    // QFETCH checks the column's type, so the alias must name the same type here and in
    // fallbackPictures(). The casts in the rows turn each member pointer into exactly that type.
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QColor>("expected"); // invalid: a null picture

    QTest::newRow("video") << Getter(&CxVideoView::imgThumbVideoImage) << QColor(Qt::red);
    // The small variants have no files of their own here and give the same picture as the large
    // ones.
    QTest::newRow("video, small") << Getter(&CxVideoView::imgThumbVideoImageSmall) << QColor(Qt::red);
    QTest::newRow("audio") << Getter(&CxVideoView::imgThumbAudioImage) << QColor(Qt::green);
    QTest::newRow("merge") << Getter(&CxVideoView::imgThumbMergeImage) << QColor(Qt::blue);
    QTest::newRow("trim") << Getter(&CxVideoView::imgThumbTrimImageSmall) << QColor(Qt::cyan);
    // Blue is the colour of merge.png; trim merge does not use trim.png, which would be cyan.
    QTest::newRow("trim merge") << Getter(&CxVideoView::imgThumbTrimMergeImage) << QColor(Qt::blue);
    QTest::newRow("trim merge, small") << Getter(&CxVideoView::imgThumbTrimMergeImageSmall) << QColor(Qt::blue);
    QTest::newRow("DVD") << Getter(&CxVideoView::imgThumbDVDImage) << QColor(Qt::magenta);
    QTest::newRow("Blu-ray") << Getter(&CxVideoView::imgThumbBDImageSmall) << QColor(Qt::yellow);
    QTest::newRow("CUE") << Getter(&CxVideoView::imgThumbCueImage) << QColor(Qt::gray);
    QTest::newRow("chapter has no file") << Getter(&CxVideoView::imgThumbChapterImage) << QColor();
    QTest::newRow("chapter, small") << Getter(&CxVideoView::imgThumbChapterImageSmall) << QColor();
}

void TestCxVideoView::fallbackPictures()
{
    using Getter = QImage (CxVideoView::*)();
    QFETCH(Getter, getter);
    QFETCH(QColor, expected);
    CxVideoView view;
    // The view is new and has no style sheet, so what the getter returns can only be the fallback
    // picture.
    QCOMPARE(colourOf((view.*getter)()), expected);
}

void TestCxVideoView::skinPictures()
{
    QTemporaryDir skin;
    QVERIFY(skin.isValid());
    const QString chapter = skin.filePath(QStringLiteral("chapter.png"));
    const QString video = skin.filePath(QStringLiteral("video.png"));
    QVERIFY(writePicture(chapter, Qt::darkGreen));
    QVERIFY(writePicture(video, Qt::darkRed));

    CxVideoView view;
    view.setStyleSheet(QStringLiteral("CxVideoView { qproperty-thumbChapterImage: \"%1\"; }").arg(chapter));
    // Style sheet properties are applied when a widget is polished, which otherwise happens around
    // its first showing. This forces it without a window.
    view.ensurePolished();
    QCOMPARE(view.thumbChapterImage(), chapter);
    QCOMPARE(colourOf(view.imgThumbChapterImage()), QColor(Qt::darkGreen));
    // The large and the small picture are separate properties, so setting one must not fill the
    // other.
    QVERIFY(view.imgThumbChapterImageSmall().isNull());

    view.setThumbVideoImage(video);
    QCOMPARE(colourOf(view.imgThumbVideoImage()), QColor(Qt::darkRed));
    // A picture that cannot be read leaves the previous one.
    view.setThumbVideoImage(skin.filePath(QStringLiteral("missing.png")));
    QCOMPARE(colourOf(view.imgThumbVideoImage()), QColor(Qt::darkRed));
    // No skin picture was set for audio, so the one that stays after the failed load is the
    // fallback, green.
    view.setThumbAudioImage(skin.filePath(QStringLiteral("missing.png")));
    QCOMPARE(colourOf(view.imgThumbAudioImage()), QColor(Qt::green));

    // The picture handed out is the caller's own.
    QImage copy = view.imgThumbVideoImage();
    // Changing the copy must not reach the view's picture. QImage shares its pixels between copies
    // until one of them is written to, and fill() detaches this one first.
    copy.fill(Qt::white);
    QCOMPARE(colourOf(view.imgThumbVideoImage()), QColor(Qt::darkRed));
}

// The names the skins' style sheets address as qproperty-<name>; each reads
// back what was written.
void TestCxVideoView::skinPropertiesKeepTheirNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    // No such file exists, on purpose: the property must read back the path as written even though
    // no picture can be loaded from it.
    const QString picture = QStringLiteral("/no/such/picture.png");
    for (const char* name :
         { "thumbVideoImage", "thumbAudioImage", "thumbMergeImage", "thumbTrimImage", "thumbTrimMergeImage",
           "thumbDVDImage", "thumbBDImage", "thumbCueImage", "thumbChapterImage", "thumbVideoImageSmall",
           "thumbAudioImageSmall", "thumbMergeImageSmall", "thumbTrimImageSmall", "thumbTrimMergeImageSmall",
           "thumbDVDImageSmall", "thumbBDImageSmall", "thumbCueImageSmall", "thumbChapterImageSmall",
           "thumbOutput2DImage", "thumbOutput3DImage", "thumbOutputAudioImage", "thumbOutput2DImageSmall",
           "thumbOutput3DImageSmall", "thumbOutputAudioImageSmall" })
        QTest::newRow(name) << QString::fromLatin1(name) << QVariant(picture);
    // These properties take several paths in one string, separated by semicolons; the view must
    // return the string unchanged.
    const QString list = picture + QLatin1Char(';') + picture + QLatin1Char(';') + picture;
    for (const char* name :
         { "viewBgImage", "viewBgBrush", "itemBgImage", "openItemBgTopImage", "firstSubItemBgImage", "subItemBgImage",
           "openItemBgBottomImage", "itemBranchOpenImage", "itemBranchCloseImage", "itemSeperatorLine",
           "listItemPlayImage", "listItemPauseImage", "reportItemPlayImage", "reportItemPauseImage",
           "itemProfileSettingImage", "itemDeleteImage", "itemMoveUpImage", "itemMoveDownImage", "itemCheckboxImage" })
        QTest::newRow(name) << QString::fromLatin1(name) << QVariant(list);
    for (const char* name : { "itemBgImageBorder", "openItemBgTopImageBorder", "firstSubItemBgImageBorder",
                              "subItemBgImageBorder", "openItemBgBottomImageBorder" })
        QTest::newRow(name) << QString::fromLatin1(name) << QVariant(QStringLiteral("1,2,3,4"));
    for (const char* name : { "itemOffsetY", "subItemOffsetY", "itemSeperatorMargin", "subItemSeperatorMargin" })
        QTest::newRow(name) << QString::fromLatin1(name) << QVariant(7);
    for (const char* name : { "itemFontColor", "itemFontColorH", "itemFontColorS", "itemFontColorI",
                              "reportItemFontColor", "reportItemFontColorH", "reportItemFontColorS",
                              "reportItemFontColorI", "profileFontColor", "profileFontColorI" })
        QTest::newRow(name) << QString::fromLatin1(name) << QVariant(QColor(0x12, 0x34, 0x56));
}

void TestCxVideoView::skinPropertiesKeepTheirNames()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    CxVideoView view;
    const QByteArray key = name.toLatin1();
    // Looked up first because setProperty() with an undeclared name creates a dynamic property,
    // which property() would then read back as if all were well. The index is -1 for a name the
    // class does not declare.
    const int index = view.metaObject()->indexOfProperty(key.constData());
    QVERIFY(index >= 0);
    // Compared because setProperty() converts between types where it can, so a property declared
    // with another type could otherwise go unnoticed.
    QCOMPARE(view.metaObject()->property(index).metaType(), value.metaType());
    QVERIFY(view.setProperty(key.constData(), value));
    QCOMPARE(view.property(key.constData()), value);
}

// The model has no pictures of its own: its getters ask the bound view, and return null pictures
// before one is set.
void TestCxVideoView::modelTakesThePicturesOfItsView()
{
    CxVideoModel model;
    QVERIFY(model.imgThumbDVDImageSmall().isNull());
    {
        // Declared in an inner block so that the view is destroyed while the model lives on. The
        // model must notice this by itself, as nothing here unbinds the view.
        CxVideoView view;
        model.setCxVideoView(&view);
        QCOMPARE(model.view(), &view);
        QCOMPARE(colourOf(model.imgThumbDVDImageSmall()), QColor(Qt::magenta));
        QCOMPARE(colourOf(model.imgThumbTrimMergeImage()), QColor(Qt::blue));
        QVERIFY(model.imgThumbChapterImage().isNull());
    }
    // A view that went away gives no pictures rather than a crash.
    QCOMPARE(model.view(), static_cast<CxVideoView*>(nullptr));
    QVERIFY(model.imgThumbVideoImage().isNull());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestCxVideoView)
#include "tst_cxvideoview.moc"
