// The profile record: pictures and row geometry, GPU badges, copying, taking
// values back from the engine records, and translation of stored texts.
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofileusergroup.h"
#include "mediaglue_records.h"
#include "mgtext.h"
#include "omresourcemgr.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// The two badge colours differ from each other, from the white background and from the black text,
// so the painting test can find and count badge pixels by exact colour.
const QRgb CudaColour = qRgb(0, 200, 0);
const QRgb AtiColour = qRgb(0, 0, 200);

// Returns the path of the written file, or an empty string if saving fails. The suffix in the name
// picks the file format; the callers here use png, which is lossless, so a colour read back from a
// painted badge equals the one filled in. A name used again overwrites the earlier picture.
QString writePicture(const QString& folder, const QString& name, const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    return image.save(path) ? path : QString();
}

// Translates one source text of the catalogue's context, as a shipped
// catalogue translation would.
class OneTextTranslator : public QTranslator
{
public:
    OneTextTranslator(const QString& source, const QString& translation)
        : m_source(source)
        , m_translation(translation)
    {
    }
    // A QTranslator with no catalogue loaded counts as empty, and installTranslator() returns
    // false for an empty one. The tests verify that result, so this has to say false.
    bool isEmpty() const override { return false; }
    // Compares the source text after decoding it as UTF-8, so a lookup matches only if the profile
    // hands over its stored text in that encoding and under this context. The disambiguation and
    // the plural number are ignored.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "CxProfile_Profile") == 0 && QString::fromUtf8(sourceText) == m_source)
            return m_translation;
        // A null string means "not translated here", so Qt goes on to other translators and
        // finally to the source text itself.
        return QString();
    }

private:
    QString m_source;
    QString m_translation;
};

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name plus _data. Tests share the temporary folder and the zoom held by the resource manager
// singleton; the profiles, models and engine records are built anew inside each test.
class TestProfileItem : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. A failure here stops the rest from running, which is right
    // because the picture tests need a folder to write to.
    void initTestCase();
    // Runs after each test function and after each data row, also when the row has failed.
    void cleanup();

    void pictureScaledByZoom_data();
    void pictureScaledByZoom();
    void rowHeight_data();
    void rowHeight();
    void paintedRowGeometry_data();
    void paintedRowGeometry();

    void gpuCodecPredicates_data();
    void gpuCodecPredicates();

    void copyKeepsNameIdAndModel();
    void copyFromNullChangesNothing();
    void adjustByOutputTakesEngineValues();
    void adjustByOutputEmptyAndFullCodecFields_data();
    void adjustByOutputEmptyAndFullCodecFields();
    void adjustByOutputNeedsBothRecords_data();
    void adjustByOutputNeedsBothRecords();

    void storedTextsTranslateFromUtf8();
    void userProfileNameIsNeverTranslated();

private:
    // Removed with its contents when the test object is destroyed. Rows reuse names such as
    // large.png, so a picture lasts only until the next row writes its own.
    QTemporaryDir m_dir;
};

void TestProfileItem::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestProfileItem::cleanup()
{
    // The zoom belongs to a process-wide singleton, so without this reset a row at 1.5 would pass
    // its zoom on to later tests that never set one, such as the copy tests.
    OmResourceMgr::instance()->setZoomDPI(0);
}

// Expected sizes are the source sides times the zoom, rounded to the nearest pixel: 25 * 1.5 =
// 37.5 gives 38. The 40x20 row checks that width and height are scaled alike, to 60x30.
void TestProfileItem::pictureScaledByZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("design resolution") << 1.0 << QSize(32, 32) << QSize(32, 32);
    QTest::newRow("32 at 1.5") << 1.5 << QSize(32, 32) << QSize(48, 48);
    QTest::newRow("25 at 1.5 rounds half up") << 1.5 << QSize(25, 25) << QSize(38, 38);
    QTest::newRow("wide picture keeps its shape") << 1.5 << QSize(40, 20) << QSize(60, 30);
}

void TestProfileItem::pictureScaledByZoom()
{
    QFETCH(double, zoom);
    QFETCH(QSize, source);
    QFETCH(QSize, expected);
    const QString path = writePicture(m_dir.path(), QStringLiteral("p.png"), source, qRgb(9, 9, 9));
    QVERIFY(!path.isEmpty());
    // Set before the pictures are assigned, so the expected sizes hold whether scaling happens on
    // loading or on reading.
    OmResourceMgr::instance()->setZoomDPI(zoom);

    CxProfileItem profile;
    profile.setIcon(path);
    profile.setIconLarge(path);
    QCOMPARE(profile.icon().size(), expected);
    QCOMPARE(profile.iconLarge().size(), expected);
    // Both pictures come from the same file, so this fixes the size of showIcon() but not which of
    // the two it returns.
    QCOMPARE(profile.showIcon().size(), expected);

    // The profile already holds a good small picture here. A path that cannot be loaded must leave
    // a null picture, not the earlier one.
    profile.setIcon(m_dir.path() + QStringLiteral("/missing.png"));
    QVERIFY(profile.icon().isNull());
}

// Without a large picture the height is 40 times the zoom with the fraction dropped: 40 * 1.33 =
// 53.2 gives 53. With one it is the zoomed picture plus 8 pixels times the zoom: 48 + 8 = 56 at
// 1.0.
void TestProfileItem::rowHeight_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("largeSide"); // 0: no large picture
    QTest::addColumn<int>("height");
    QTest::newRow("no picture, 1.0") << 1.0 << 0 << 40;
    QTest::newRow("no picture, 1.5") << 1.5 << 0 << 60;
    QTest::newRow("no picture, 1.25 truncates") << 1.25 << 0 << 50;
    QTest::newRow("no picture, 1.33 truncates") << 1.33 << 0 << 53;
    QTest::newRow("48 picture, 1.0") << 1.0 << 48 << 56;
    // The 32 pixel picture grows to 48 and the 8 pixel margin to 12, so the row is 60 high.
    QTest::newRow("32 picture, 1.5") << 1.5 << 32 << 48 + 12;
}

void TestProfileItem::rowHeight()
{
    QFETCH(double, zoom);
    QFETCH(int, largeSide);
    QFETCH(int, height);
    OmResourceMgr::instance()->setZoomDPI(zoom);
    CxProfileItem profile;
    if (largeSide > 0)
        profile.setIconLarge(writePicture(m_dir.path(), QStringLiteral("large.png"),
                                          QSize(largeSide, largeSide), qRgb(1, 2, 3)));
    QCOMPARE(profile.preferredHeight(QStyleOptionViewItem(), QModelIndex()), height);
    // The width hint is 0 in every row, with or without a picture and at any of these zooms.
    QCOMPARE(profile.preferredWidth(QStyleOptionViewItem(), QModelIndex()), 0);
}

// Columns run from 0 to 299. Badges are 16 wide and fill up from the right: the last one starts at
// 281 and ends at 296, a second one starts at 265 and touches it. The name ends two columns before
// the first badge, so 265 gives 263 and 281 gives 279; with no badge it runs to 299.
void TestProfileItem::paintedRowGeometry_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("largeSide"); // before zooming
    QTest::addColumn<int>("profileID");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("nameRight");
    QTest::addColumn<int>("cudaLeft"); // -1: no badge
    QTest::addColumn<int>("atiLeft");
    QTest::addColumn<int>("alignment");

    // A 300 pixel cell with a 48 pixel large picture. Right-aligned rows pin
    // the right edges to the pixel.
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    QTest::newRow("both badges, 1.0") << 1.0 << 48 << 5 << "libx264" << 263 << 265 << 281 << left;
    // The 32 pixel picture becomes 48 at 1.5, so the row matches the one at 1.0 in every figure.
    // That shows that the text offset, the gaps and the badges do not grow with the zoom.
    QTest::newRow("both badges, 1.5") << 1.5 << 32 << 5 << "libx264" << 263 << 265 << 281 << left;
    QTest::newRow("both badges, right") << 1.0 << 48 << 5 << "libx264" << 263 << 265 << 281 << right;
    // When the ATI badge is refused, the CUDA badge takes the rightmost place instead of leaving a
    // gap there.
    QTest::newRow("ati refused for this id") << 1.0 << 48 << 213 << "libx264" << 279 << 281 << -1 << right;
    QTest::newRow("no badge for other codecs") << 1.0 << 48 << 5 << "mpeg4" << 299 << -1 << -1 << right;
}

// Paints the row through paintItem(), draws the same row by hand from the expected edges, and
// compares the two pixel by pixel. Separate checks on the badges then pin their place, size and
// number.
void TestProfileItem::paintedRowGeometry()
{
    QFETCH(double, zoom);
    QFETCH(int, largeSide);
    QFETCH(int, profileID);
    QFETCH(QString, codec);
    QFETCH(int, nameRight);
    QFETCH(int, cudaLeft);
    QFETCH(int, atiLeft);
    QFETCH(int, alignment);

    OmResourceMgr::instance()->setZoomDPI(zoom);
    CxProfileModel model;
    // Badges keep their own size whatever the zoom.
    model.setCUDAIcon(writePicture(m_dir.path(), QStringLiteral("cuda.png"), QSize(16, 16), CudaColour));
    model.setATIIcon(writePicture(m_dir.path(), QStringLiteral("ati.png"), QSize(16, 16), AtiColour));

    CxProfileItem profile;
    profile.setModel(&model);
    profile.setProfileID(profileID);
    profile.videoCodecName = codec;
    profile.setIconLarge(writePicture(m_dir.path(), QStringLiteral("large.png"),
                                      QSize(largeSide, largeSide), qRgb(0, 0, 0)));
    // The hand-drawn layout starts its text at column 58, which is this width plus 10. If scaling
    // changed, the failure shows here and not as an obscure pixel difference.
    QCOMPARE(profile.iconLarge().width(), 48);
    // Both texts are repeated to be far wider than the cell, so they are elided and a wrong right
    // edge changes the drawn pixels.
    profile.setNativeName(QStringLiteral("Long profile name, elided before the badges: ").repeated(4));
    profile.setNativeDescription(QStringLiteral("and its description, which runs under them ").repeated(4));

    const QRect cell(0, 0, 300, 60);
    QImage image(cell.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = cell;
    option.textElideMode = Qt::ElideRight;
    option.displayAlignment = Qt::Alignment(alignment);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QFont font = painter.font();
        // A size in pixels keeps the text independent of the screen's resolution. The same size is
        // used for the hand-drawn row, as the comparison is exact.
        font.setPixelSize(12);
        painter.setFont(font);
        profile.paintItem(&painter, option, QModelIndex());
    }

    const int middle = (cell.top() + cell.bottom()) / 2;
    const int badgeTop = (cell.top() + middle) / 2 - 8;

    // The same row drawn by hand at the places the layout must give.
    QImage expected(cell.size(), QImage::Format_RGB32);
    // The large picture is left out on purpose of the comparison: paintItem() must keep room for
    // it but not draw it, since its black pixels would differ from the white ones here.
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setPixelSize(12);
        // The painter given to paintItem() has a normal weight, so the bold name and the normal
        // description are weights that paintItem() must set itself.
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        const QRect nameRect(QPoint(58, 0), QPoint(nameRight, middle));
        painter.drawText(nameRect, alignment,
                         painter.fontMetrics().elidedText(profile.name(), Qt::ElideRight,
                                                          nameRight - 58 + 1));
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        const QRect descriptionRect(QPoint(58, middle), QPoint(299, 59));
        painter.drawText(descriptionRect, alignment,
                         painter.fontMetrics().elidedText(profile.description(), Qt::ElideRight,
                                                          300 - 58));
        if (cudaLeft >= 0)
            painter.drawPixmap(cudaLeft, badgeTop, model.cudaIcon());
        if (atiLeft >= 0)
            painter.drawPixmap(atiLeft, badgeTop, model.atiIcon());
    }
    // Stops at the first difference and reports its column and line, which usually tells which
    // part of the layout moved.
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (image.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
        }
    }
    auto isBadge = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return pixel == CudaColour || pixel == AtiColour;
    };

    // The test macros return from the lambda only, so a failure is recorded while the test
    // function goes on. The neighbouring columns are compared with the badge's own colour, not
    // with white, because two badges touch: 265 + 16 is already the first column of the ATI badge.
    auto checkBadge = [&](int left, QRgb colour) {
        for (int y = badgeTop; y < badgeTop + 16; ++y) {
            QCOMPARE(image.pixel(left, y), colour);
            QCOMPARE(image.pixel(left + 15, y), colour);
            QVERIFY(image.pixel(left - 1, y) != colour);
            QVERIFY(image.pixel(left + 16, y) != colour);
        }
        QVERIFY(image.pixel(left, badgeTop - 1) != colour);
        QVERIFY(image.pixel(left, badgeTop + 16) != colour);
    };
    if (cudaLeft >= 0)
        checkBadge(cudaLeft, CudaColour);
    if (atiLeft >= 0)
        checkBadge(atiLeft, AtiColour);
    int badgePixels = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            badgePixels += isBadge(x, y) ? 1 : 0;
    // Each whole badge gives 16 * 16 = 256 pixels, so two give 512. The count also catches a badge
    // drawn where the row expects none, or one partly covered by text.
    QCOMPARE(badgePixels, 256 * ((cudaLeft >= 0 ? 1 : 0) + (atiLeft >= 0 ? 1 : 0)));
}

// The codec name must be exactly libx264 once surrounding blanks are removed, with case taken into
// account. Id 212 stands for a profile that both kinds accept.
void TestProfileItem::gpuCodecPredicates_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("profileID");
    QTest::addColumn<bool>("cuda");
    QTest::addColumn<bool>("ati");
    QTest::newRow("plain") << "libx264" << 212 << true << true;
    QTest::newRow("blanks around") << " \tlibx264 " << 212 << true << true;
    QTest::newRow("capitals") << "LIBX264" << 212 << false << false;
    QTest::newRow("other encoder") << "libx265" << 212 << false << false;
    QTest::newRow("prefix only") << "libx26" << 212 << false << false;
    QTest::newRow("empty") << "" << 212 << false << false;
    // These ids refuse ATI even with the right codec, while CUDA still accepts them.
    for (int id : { 37, 213, 265, 269, 270, 287 })
        QTest::addRow("ati refused for %d", id) << "libx264" << id << true << false;
}

void TestProfileItem::gpuCodecPredicates()
{
    QFETCH(QString, codec);
    QFETCH(int, profileID);
    QFETCH(bool, cuda);
    QFETCH(bool, ati);
    CxProfileItem profile;
    profile.setProfileID(profileID);
    profile.videoCodecName = QStringLiteral("mpeg4"); // the record's own codec plays no part
    // CUDA support is asked of the class and so cannot depend on a profile, whereas the ATI
    // question needs an object because the profile id takes part in the answer.
    QCOMPARE(CxProfileItem::isCUDASupportVideoCodec(codec), cuda);
    QCOMPARE(profile.isATISupportVideoCodec(codec), ati);
}

// Gives the values compared by compareValues() contents that differ from a new profile's, so that
// one left out by copy() shows up. Id, name, sequence and model are not touched, as the tests
// treat them separately. A new copied field needs a line here and one in compareValues().
static void fillEveryValue(CxProfileItem& p)
{
    p.setNativeDescription(QStringLiteral("catalogue description"));
    p.setFlags(1);
    p.iconFile = QStringLiteral("small.png");
    p.iconLargeFile = QStringLiteral("large.png");
    p.formatExt = QStringLiteral("mkv");
    p.formatName = QStringLiteral("matroska");
    p.audioFormat = 2;
    p.a3DOutput = ANAGLYPH_RC_DUBOIS;
    p.a3DDepth = 7;
    p.a3DSwitchLR = true;
    p.videoCodecName = QStringLiteral("libx264");
    p.width = 1280;
    p.height = 720;
    p.keepOriFrameRate = 1;
    p.frameRate = 25000;
    p.videoBitRate = 2000;
    p.displayRatioWidth = 16;
    p.displayRatioHeight = 9;
    p.audioCodecName = QStringLiteral("aac");
    p.sampleRate = 48000;
    p.audioBitRate = 128;
    p.channel = 2;
    p.extraParam = QStringLiteral("-loop 0");
    // In these lists a comma separates the entries, and a $ separates the stored value from the
    // text shown for it, as in 2$Stereo. Resolutions are written as width*height without a shown
    // text.
    p.videoCodecs = QStringLiteral("libx264$H.264,mpeg4$MPEG-4");
    p.resolutions = QStringLiteral("0*0,1280*720");
    p.frameRates = QStringLiteral("25000$25");
    p.videoBitRates = QStringLiteral("2000$2000 kbps");
    p.audioCodecs = QStringLiteral("aac$AAC");
    p.sampleRates = QStringLiteral("48000$48000 Hz");
    p.audioBitRates = QStringLiteral("128$128 kbps");
    p.channels = QStringLiteral("2$Stereo");
}

// A failing comparison returns from this helper only; the failure is recorded and the calling test
// continues.
static void compareValues(const CxProfileItem& a, const CxProfileItem& b)
{
    QCOMPARE(a.nativeDescription(), b.nativeDescription());
    QCOMPARE(a.getFlags(), b.getFlags());
    // Equal cache keys mean that both profiles share the same picture data, which is stricter than
    // equal pixels. Null pictures have the key 0, so profiles without pictures also compare equal.
    QCOMPARE(a.icon().cacheKey(), b.icon().cacheKey());
    QCOMPARE(a.iconLarge().cacheKey(), b.iconLarge().cacheKey());
    QCOMPARE(a.iconFile, b.iconFile);
    QCOMPARE(a.iconLargeFile, b.iconLargeFile);
    QCOMPARE(a.formatExt, b.formatExt);
    QCOMPARE(a.formatName, b.formatName);
    QCOMPARE(a.audioFormat, b.audioFormat);
    QCOMPARE(a.a3DOutput, b.a3DOutput);
    QCOMPARE(a.a3DDepth, b.a3DDepth);
    QCOMPARE(a.a3DSwitchLR, b.a3DSwitchLR);
    QCOMPARE(a.videoCodecName, b.videoCodecName);
    QCOMPARE(a.width, b.width);
    QCOMPARE(a.height, b.height);
    QCOMPARE(a.keepOriFrameRate, b.keepOriFrameRate);
    QCOMPARE(a.frameRate, b.frameRate);
    QCOMPARE(a.videoBitRate, b.videoBitRate);
    QCOMPARE(a.displayRatioWidth, b.displayRatioWidth);
    QCOMPARE(a.displayRatioHeight, b.displayRatioHeight);
    QCOMPARE(a.audioCodecName, b.audioCodecName);
    QCOMPARE(a.sampleRate, b.sampleRate);
    QCOMPARE(a.audioBitRate, b.audioBitRate);
    QCOMPARE(a.channel, b.channel);
    QCOMPARE(a.extraParam, b.extraParam);
    QCOMPARE(a.videoCodecs, b.videoCodecs);
    QCOMPARE(a.resolutions, b.resolutions);
    QCOMPARE(a.frameRates, b.frameRates);
    QCOMPARE(a.videoBitRates, b.videoBitRates);
    QCOMPARE(a.audioCodecs, b.audioCodecs);
    QCOMPARE(a.sampleRates, b.sampleRates);
    QCOMPARE(a.audioBitRates, b.audioBitRates);
    QCOMPARE(a.channels, b.channels);
}

// Source and target differ in id, name, sequence and model, so each check tells a kept value from
// a copied one. Two models are needed for the same reason.
void TestProfileItem::copyKeepsNameIdAndModel()
{
    CxProfileModel catalogue;
    CxProfileModel other;
    CxProfileItem source;
    source.setModel(&catalogue);
    source.setProfileID(5);
    source.setNativeName(QStringLiteral("MP4 H.264"));
    source.setSequence(3);
    source.setIcon(writePicture(m_dir.path(), QStringLiteral("s.png"), QSize(8, 8), qRgb(1, 1, 1)));
    source.setIconLarge(writePicture(m_dir.path(), QStringLiteral("l.png"), QSize(16, 16), qRgb(2, 2, 2)));
    fillEveryValue(source);

    CxProfileItem user;
    user.setModel(&other);
    user.setProfileID(10003);
    user.setNativeName(QStringLiteral("Mine"));
    user.setSequence(7);
    QVERIFY(user.copy(&source));
    QCOMPARE(user.profileID(), 10003);
    QCOMPARE(user.nativeName(), QStringLiteral("Mine"));
    QCOMPARE(user.getSequence(), 7);
    QCOMPARE(user.model(), &other);
    QVERIFY(!user.icon().isNull());
    compareValues(user, source);
    QVERIFY(user.is3DProfile());

    // The copy constructor leaves id, name and model to its maker.
    CxProfileItem copied(&source);
    QCOMPARE(copied.profileID(), -1);
    QVERIFY(copied.nativeName().isEmpty());
    QVERIFY(!copied.model());
    // The sequence is not taken over either and starts at 0.
    QCOMPARE(copied.getSequence(), 0);
    compareValues(copied, source);
}

void TestProfileItem::copyFromNullChangesNothing()
{
    CxProfileItem target;
    fillEveryValue(target);
    target.setProfileID(10001);
    // The snapshot is itself made by the copy constructor, which leaves the id out. That is why
    // the id is compared with a literal below.
    CxProfileItem before(&target);
    QVERIFY(!target.copy(nullptr));
    compareValues(target, before);
    QCOMPARE(target.profileID(), 10001);

    // The typed pointer selects the constructor that takes a profile; a bare nullptr would not say
    // which pointer is meant, since a model can be passed too. The result must be an ordinary new
    // profile.
    const CxProfileItem* none = nullptr;
    CxProfileItem fresh(none);
    QCOMPARE(fresh.profileID(), -1);
    QCOMPARE(fresh.width, 0);
    QVERIFY(fresh.formatName.isEmpty());
}

// The numbers and codec names differ from those of fillEveryValue(), so a test can tell a value
// taken from the engine from one the profile kept.
static void fillEngineRecords(CIInput& input, COOutput& output)
{
    mgClear(input);
    mgClear(output);
    mgSetText(output.formatName, QByteArray("webm"));
    mgSetText(output.videoCodec, QByteArray("libvpx"));
    mgSetText(output.audioCodec, QByteArray("libvorbis"));
    mgSetText(output.extraParams, QByteArray("-deadline good"));
    output.audioFormat = 1;
    output.width = 640;
    output.height = 360;
    output.frameRate = 29970;
    output.videoBitrate = 800;
    output.displayRatioWidth = 4;
    output.displayRatioHeight = 3;
    output.sampleRate = 44100;
    output.channels = 6;
    output.audioBitrate = 192;
    input.video3D.outputType = SBS_TB_HALF;
    input.video3D.depth = 12;
    // The engine holds this switch as a number and the profile as a bool; 2 is expected to arrive
    // as true.
    input.video3D.switchLeftRight = 2;
}

// Starts from a profile filled with other values, so the first block of checks proves replacement
// and the second proves that the rest was left alone.
void TestProfileItem::adjustByOutputTakesEngineValues()
{
    CIInput input;
    COOutput output;
    fillEngineRecords(input, output);
    CxProfileItem profile;
    fillEveryValue(profile);
    profile.setProfileID(44);
    profile.setNativeName(QStringLiteral("Kept"));
    CxProfileItem before(&profile);

    QVERIFY(profile.adjustByOutput(&input, &output));
    QCOMPARE(profile.videoCodecName, QStringLiteral("libvpx"));
    QCOMPARE(profile.audioCodecName, QStringLiteral("libvorbis"));
    QCOMPARE(profile.width, 640);
    QCOMPARE(profile.height, 360);
    QCOMPARE(profile.frameRate, 29970);
    QCOMPARE(profile.videoBitRate, 800);
    QCOMPARE(profile.displayRatioWidth, 4);
    QCOMPARE(profile.displayRatioHeight, 3);
    QCOMPARE(profile.sampleRate, 44100);
    QCOMPARE(profile.channel, 6);
    QCOMPARE(profile.audioBitRate, 192);
    // The profile stores the 3D output as an int, so the cast gives QCOMPARE two values of one
    // type.
    QCOMPARE(profile.a3DOutput, int(SBS_TB_HALF));
    QCOMPARE(profile.a3DDepth, 12);
    QCOMPARE(profile.a3DSwitchLR, true);

    // What the engine records do not carry stays the profile's own.
    QCOMPARE(profile.formatName, before.formatName);
    // The output record has its own format name, audio format and extra parameters, filled here
    // with webm, 1 and -deadline good. adjustByOutput() must still leave the profile's values for
    // these in place.
    QCOMPARE(profile.formatExt, before.formatExt);
    QCOMPARE(profile.audioFormat, before.audioFormat);
    QCOMPARE(profile.extraParam, before.extraParam);
    QCOMPARE(profile.keepOriFrameRate, before.keepOriFrameRate);
    QCOMPARE(profile.videoCodecs, before.videoCodecs);
    QCOMPARE(profile.channels, before.channels);
    QCOMPARE(profile.getFlags(), before.getFlags());
    QCOMPARE(profile.profileID(), 44);
    QCOMPARE(profile.nativeName(), QStringLiteral("Kept"));
}

// The 32 byte row has no terminating zero, and the UTF-8 row turns 10 bytes into 8 characters. A
// row must not be longer than the codec fields, because the test copies it by its own length.
void TestProfileItem::adjustByOutputEmptyAndFullCodecFields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("filled to the last byte") << QByteArray(32, 'a') << QString(32, QLatin1Char('a'));
    QTest::newRow("utf-8") << QByteArray("opus-\xc3\xa9t\xc3\xa9") << QString::fromUtf8("opus-\xc3\xa9t\xc3\xa9");
}

void TestProfileItem::adjustByOutputEmptyAndFullCodecFields()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, expected);
    CIInput input;
    COOutput output;
    fillEngineRecords(input, output);
    // The field may be unterminated; the read must stop at its end.
    std::memset(output.audioCodec, 0, sizeof output.audioCodec);
    // An empty QByteArray still gives a valid pointer, so the empty row copies zero bytes and
    // leaves the field all zero.
    std::memcpy(output.audioCodec, field.constData(), size_t(field.size()));
    std::memset(output.videoCodec, 0, sizeof output.videoCodec);
    std::memcpy(output.videoCodec, field.constData(), size_t(field.size()));
    CxProfileItem profile;
    // Starts with a name, so the empty row shows that an empty engine field clears it and does not
    // keep the old one.
    profile.audioCodecName = QStringLiteral("aac");
    QVERIFY(profile.adjustByOutput(&input, &output));
    QCOMPARE(profile.audioCodecName, expected);
    QCOMPARE(profile.videoCodecName, expected);
    // An empty codec name must not stop the other audio values from being taken.
    QCOMPARE(profile.sampleRate, 44100);
}

void TestProfileItem::adjustByOutputNeedsBothRecords_data()
{
    QTest::addColumn<bool>("withInput");
    QTest::addColumn<bool>("withOutput");
    QTest::newRow("no input") << false << true;
    QTest::newRow("no output") << true << false;
    QTest::newRow("neither") << false << false;
}

// The update is all or nothing: with one record missing, adjustByOutput() returns false and must
// not take even the values the other record could supply.
void TestProfileItem::adjustByOutputNeedsBothRecords()
{
    QFETCH(bool, withInput);
    QFETCH(bool, withOutput);
    CIInput input;
    COOutput output;
    fillEngineRecords(input, output);
    CxProfileItem profile;
    fillEveryValue(profile);
    CxProfileItem before(&profile);
    QVERIFY(!profile.adjustByOutput(withInput ? &input : nullptr, withOutput ? &output : nullptr));
    compareValues(profile, before);
}

// The translator is installed after the texts are set, so the changed results show that name() and
// description() look the translation up on each call and do not keep an earlier one.
void TestProfileItem::storedTextsTranslateFromUtf8()
{
    const QString video = QString::fromUtf8("Видео");
    const QString description = QString::fromUtf8("説明 – ½");
    CxProfileItem profile;
    profile.setNativeName(video);
    profile.setNativeDescription(description);
    // Without a translation a text in any script comes back as stored.
    QCOMPARE(profile.name(), video);
    QCOMPARE(profile.description(), description);

    OneTextTranslator translator(video, QStringLiteral("Video"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(profile.name(), QStringLiteral("Video"));
    // The translator knows only the other text, so the description still comes back as stored.
    // Once it is set to the known text, it is translated as well, which shows that both use the
    // same context.
    QCOMPARE(profile.description(), description);
    profile.setNativeDescription(video);
    QCOMPARE(profile.description(), QStringLiteral("Video"));
    // The translator is a local object and is taken out before it goes away, so later tests run
    // without it.
    QCoreApplication::removeTranslator(&translator);
}

// Both profiles carry the same text and sit in the same model, so a difference in name() can come
// only from one of them being the user's.
void TestProfileItem::userProfileNameIsNeverTranslated()
{
    const QString video = QString::fromUtf8("Видео");
    CxProfileModel model;
    auto* pUser = new CxProfileUserGroup(3, QStringLiteral("User Defined"), &model);
    pUser->setModel(&model);
    model.appendCachedGroup(pUser);

    auto* pCatalogue = new CxProfileItem(&model);
    pCatalogue->setModel(&model);
    pCatalogue->setProfileID(5);
    pCatalogue->setNativeName(video);
    model.appendCachedItem(pCatalogue);

    auto* pMine = new CxProfileItem(&model);
    pMine->setModel(&model);
    pMine->setProfileID(10000);
    pMine->setNativeName(video);
    pMine->setNativeDescription(video);
    model.addUserProfile(pMine);
    // Confirms the condition the test rests on: if the model did not count this profile as the
    // user's, the name check below would fail for a different reason.
    QVERIFY(model.isUserProfile(pMine));

    OneTextTranslator translator(video, QStringLiteral("Video"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(pCatalogue->name(), QStringLiteral("Video"));
    QCOMPARE(pMine->name(), video);
    // A user's description still passes through translation.
    QCOMPARE(pMine->description(), QStringLiteral("Video"));
    QCoreApplication::removeTranslator(&translator);
}

// Supplies main() with the GUI application object that pixmaps and font drawing need. The moc
// output is included below because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(TestProfileItem)
#include "tst_profileitem.moc"
