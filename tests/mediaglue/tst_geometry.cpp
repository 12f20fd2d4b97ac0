// The picture geometry of the edits as plain numbers: the zoom modes between
// the usual aspects, 3D frame and eye sizes, crop clamping, output aspects and
// rates, and the effect values.
#include "geometry.h"

#include <QtTest>

using namespace mg;

// Runs the plain-number functions of geometry.h against tables of inputs and expected results,
// without video, frames or an application object. Four of the checks come in pairs: a _data slot
// fills a table, and Qt Test then runs the slot of the same name once per row, which fetches the
// columns, calls the function and compares. The other two state their cases inline. Ratio and Rect
// have to be registered as metatypes before a table can store them in a column, and the toString
// specializations below let a failed comparison print them.
Q_DECLARE_METATYPE(mg::Ratio)
Q_DECLARE_METATYPE(mg::Rect)

namespace QTest {
// QCOMPARE calls this when a comparison fails and releases the text with delete[], hence qstrdup
// and not a pointer into the temporary QByteArray. A rectangle prints as "10,20 100x80".
template <>
char* toString(const mg::Rect& r)
{
    return qstrdup(QByteArray::number(r.x) + "," + QByteArray::number(r.y) + " " + QByteArray::number(r.width) + "x"
                   + QByteArray::number(r.height));
}
template <>
char* toString(const mg::Ratio& r)
{
    return qstrdup(QByteArray::number(r.num) + "/" + QByteArray::number(r.den));
}
} // namespace QTest

class TestGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs these slots by name alone: the table of zoomModes has to be called
    // zoomModes_data, so rename both together.
    void zoomModes_data();
    void zoomModes();
    void stereoLayouts_data();
    void stereoLayouts();
    void cropIsClamped_data();
    void cropIsClamped();
    void outputAspects();
    void frameRates_data();
    void frameRates();
    void valuesNoEncoderTakes_data();
    void valuesNoEncoderTakes();
    void effectValues();
};

void TestGeometry::zoomModes_data()
{
    // Column names and types have to match the QFETCH lines in zoomModes(), and each row streams
    // its values in this order. A mismatch shows only at run time.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("region");
    QTest::addColumn<Ratio>("sar");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<Ratio>("aspect");
    QTest::addColumn<Rect>("keep");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QPoint>("pad");

    const Ratio square { 1, 1 }, wide { 16, 9 }, normal { 4, 3 };
    // 4:3 into 16:9
    QTest::newRow("4:3 full") << 0 << QSize(640, 480) << square << QSize(640, 360) << wide << Rect { 0, 0, 640, 480 }
                              << QSize(640, 360) << QPoint(0, 0);
    // Mode 1 fits the whole picture inside the frame: 360 rows at 4:3 are 480 columns, and the 160
    // left over split into 80 on each side.
    QTest::newRow("4:3 letterbox") << 1 << QSize(640, 480) << square << QSize(640, 360) << wide << Rect { 0, 0, 640, 480 }
                                   << QSize(480, 360) << QPoint(80, 0);
    // Mode 4 fills the frame and cuts instead: 640 columns at 16:9 need 360 of the 480 rows, so 60
    // go at the top and 60 at the bottom.
    QTest::newRow("4:3 pan and scan") << 4 << QSize(640, 480) << square << QSize(640, 360) << wide
                                      << Rect { 0, 60, 640, 360 } << QSize(640, 360) << QPoint(0, 0);
    // The mean of both factors: 87.5 % of the width filled, 6/7 of the height kept.
    QTest::newRow("4:3 medium") << 5 << QSize(640, 480) << square << QSize(640, 360) << wide << Rect { 0, 34, 640, 412 }
                                << QSize(560, 360) << QPoint(40, 0);
    // 16:9 into 4:3
    QTest::newRow("16:9 letterbox") << 1 << QSize(1280, 720) << square << QSize(640, 480) << normal
                                    << Rect { 0, 0, 1280, 720 } << QSize(640, 360) << QPoint(0, 60);
    QTest::newRow("16:9 pan and scan") << 4 << QSize(1280, 720) << square << QSize(640, 480) << normal
                                       << Rect { 160, 0, 960, 720 } << QSize(640, 480) << QPoint(0, 0);
    // Fitting scales by 640/1280 = 0.5, filling by 480/720 = 0.667; the mean is 0.5833. Height
    // becomes 720 * 0.5833 = 420, padded by 30. Of the width, 640 / 0.5833 = 1097.1 columns are
    // visible, kept as 1098; the offset (1280 - 1098) / 2 = 91 goes down to the even 90.
    QTest::newRow("16:9 medium") << 5 << QSize(1280, 720) << square << QSize(640, 480) << normal
                                 << Rect { 90, 0, 1098, 720 } << QSize(640, 420) << QPoint(0, 30);
    // Equal aspects: nothing cut or padded in any mode.
    QTest::newRow("equal letterbox") << 1 << QSize(320, 240) << square << QSize(640, 480) << normal
                                     << Rect { 0, 0, 320, 240 } << QSize(640, 480) << QPoint(0, 0);
    // Both factors are 2 here, so their mean is 2 as well and mode 5 gives the same plan as
    // letterbox.
    QTest::newRow("equal medium") << 5 << QSize(320, 240) << square << QSize(640, 480) << normal << Rect { 0, 0, 320, 240 }
                                  << QSize(640, 480) << QPoint(0, 0);
    // A PAL frame with 64:45 pixels is 16:9 on screen.
    QTest::newRow("anamorphic into 16:9") << 1 << QSize(720, 576) << Ratio { 64, 45 } << QSize(1280, 720) << wide
                                          << Rect { 0, 0, 720, 576 } << QSize(1280, 720) << QPoint(0, 0);
    // The pixel aspect has to count before fitting: 720 * 64/45 = 1024, and 1024x576 needs 360
    // rows at 640 columns. Taken as square pixels, the picture would be 5:4 and be padded at the
    // sides instead.
    QTest::newRow("anamorphic into 4:3") << 1 << QSize(720, 576) << Ratio { 64, 45 } << QSize(640, 480) << normal
                                         << Rect { 0, 0, 720, 576 } << QSize(640, 360) << QPoint(0, 60);
    // Without a frame aspect the frame's pixels are square; odd results land on even numbers.
    QTest::newRow("odd sizes") << 1 << QSize(333, 250) << square << QSize(302, 170) << Ratio {} << Rect { 0, 0, 333, 250 }
                               << QSize(226, 170) << QPoint(38, 0);
}

void TestGeometry::zoomModes()
{
    QFETCH(int, mode);
    QFETCH(QSize, region);
    QFETCH(Ratio, sar);
    QFETCH(QSize, frame);
    QFETCH(Ratio, aspect);
    QFETCH(Rect, keep);
    QFETCH(QSize, scaled);
    QFETCH(QPoint, pad);
    const ZoomPlan p = zoomGeometry(mode, region.width(), region.height(), sar, frame.width(), frame.height(), aspect);
    QCOMPARE(p.keep, keep);
    QCOMPARE(QSize(p.scaledWidth, p.scaledHeight), scaled);
    QCOMPARE(QPoint(p.padX, p.padY), pad);
    // The plan hands the requested frame size back unchanged, whatever was cut or padded.
    QCOMPARE(QSize(p.frameWidth, p.frameHeight), frame);
    // Also guards the table itself against odd expectations. The kept rectangle is left out on
    // purpose of the check, since "odd sizes" keeps a width of 333.
    QVERIFY(p.scaledWidth % 2 == 0 && p.scaledHeight % 2 == 0 && p.padX % 2 == 0 && p.padY % 2 == 0);
}

void TestGeometry::stereoLayouts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("eye");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("display");
    // The enum travels as int, so it needs neither a metatype nor a toString of its own.
    QTest::addColumn<int>("compose");
    QTest::addColumn<QByteArray>("anaglyph");
    QTest::newRow("2D") << 0 << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << int(StereoLayout::None)
                        << QByteArray();
    // Both eyes keep full size, so the coded frame doubles to 1280 while the display size stays
    // that of one eye.
    QTest::newRow("1 side by side") << 1 << QSize(640, 360) << QSize(640, 360) << QSize(1280, 360) << QSize(640, 360)
                                    << int(StereoLayout::SideBySide) << QByteArray();
    // Here the frame keeps its size and each eye is squeezed to half the width.
    QTest::newRow("2 half width") << 2 << QSize(640, 360) << QSize(320, 360) << QSize(640, 360) << QSize(640, 360)
                                  << int(StereoLayout::SideBySide) << QByteArray();
    QTest::newRow("3 top and bottom") << 3 << QSize(640, 360) << QSize(640, 360) << QSize(640, 720) << QSize(640, 360)
                                      << int(StereoLayout::TopBottom) << QByteArray();
    QTest::newRow("4 half height") << 4 << QSize(640, 360) << QSize(640, 180) << QSize(640, 360) << QSize(640, 360)
                                   << int(StereoLayout::TopBottom) << QByteArray();
    QTest::newRow("10 red/green") << 10 << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << QSize(640, 360)
                                  << int(StereoLayout::Anaglyph) << QByteArray("arcg");
    QTest::newRow("12 red/cyan") << 12 << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << QSize(640, 360)
                                 << int(StereoLayout::Anaglyph) << QByteArray("arcc");
    QTest::newRow("19 yellow/blue") << 19 << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << QSize(640, 360)
                                    << int(StereoLayout::Anaglyph) << QByteArray("aybc");
    // One past the last anaglyph code in the table: an unknown code falls back to plain 2D rather
    // than failing.
    QTest::newRow("20 is 2D") << 20 << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << QSize(640, 360) << int(StereoLayout::None)
                              << QByteArray();
    // Half sizes stay even.
    QTest::newRow("2 odd half") << 2 << QSize(718, 240) << QSize(358, 240) << QSize(716, 240) << QSize(716, 240)
                                << int(StereoLayout::SideBySide) << QByteArray();
}

void TestGeometry::stereoLayouts()
{
    QFETCH(int, code);
    QFETCH(QSize, size);
    QFETCH(QSize, eye);
    QFETCH(QSize, frame);
    QFETCH(QSize, display);
    QFETCH(int, compose);
    QFETCH(QByteArray, anaglyph);
    const StereoLayout l = stereoLayout(code, size.width(), size.height());
    QCOMPARE(QSize(l.eyeWidth, l.eyeHeight), eye);
    QCOMPARE(QSize(l.frameWidth, l.frameHeight), frame);
    QCOMPARE(QSize(l.displayWidth, l.displayHeight), display);
    QCOMPARE(int(l.compose), compose);
    // A null and an empty QByteArray compare equal, so layouts without an anaglyph mode pass
    // either way.
    QCOMPARE(QByteArray(l.anaglyph), anaglyph);
}

void TestGeometry::cropIsClamped_data()
{
    QTest::addColumn<Rect>("crop");
    QTest::addColumn<Rect>("result");
    QTest::newRow("inside") << Rect { 10, 20, 100, 80 } << Rect { 10, 20, 100, 80 };
    QTest::newRow("odd numbers go down to even") << Rect { 11, 21, 101, 81 } << Rect { 10, 20, 100, 80 };
    // The offset stays and the size gives way: 320 - 300 = 20 columns and 240 - 200 = 40 rows
    // remain.
    QTest::newRow("past the edge is cut") << Rect { 300, 200, 100, 100 } << Rect { 300, 200, 20, 40 };
    // The smallest crop is 16x16. It would not fit at 316,236, so the offset moves back to 320 -
    // 16 = 304 and 240 - 16 = 224.
    QTest::newRow("too small grows inwards") << Rect { 316, 236, 4, 4 } << Rect { 304, 224, 16, 16 };
    // Only the offset is raised to 0; the width stays 100 and is not reduced by the 20 columns
    // that lay outside.
    QTest::newRow("negative offsets") << Rect { -20, -10, 100, 100 } << Rect { 0, 0, 100, 100 };
    // A crop without area means the whole frame, not the 16x16 minimum.
    QTest::newRow("no width is no crop") << Rect { 10, 10, 0, 100 } << Rect { 0, 0, 320, 240 };
    QTest::newRow("larger than the frame") << Rect { 0, 0, 1000, 1000 } << Rect { 0, 0, 320, 240 };
}

void TestGeometry::cropIsClamped()
{
    QFETCH(Rect, crop);
    QFETCH(Rect, result);
    // The expected values in the table hold for this 320x240 frame only.
    QCOMPARE(clampCrop(crop, 320, 240), result);
}

void TestGeometry::outputAspects()
{
    // Kept sizes keep the source's display aspect, not its pixel proportions.
    QCOMPARE(keepSizeDisplayAspect(720, 576, Ratio { 16, 9 }), (Ratio { 16, 9 }));
    // Without a source aspect the pixel proportions decide: 720/576 is 5/4. The parentheses around
    // the expected Ratio keep the macro from splitting it at the comma.
    QCOMPARE(keepSizeDisplayAspect(720, 576, Ratio {}), (Ratio { 5, 4 }));
    QCOMPARE(keepSizeDisplayAspect(1920, 1080, Ratio { 32, 18 }), (Ratio { 16, 9 }));
    // The pixel aspect that shows a display aspect on a frame.
    QCOMPARE(outputSampleAspect(Ratio { 16, 9 }, 720, 576), (Ratio { 64, 45 }));
    QCOMPARE(outputSampleAspect(Ratio { 4, 3 }, 640, 480), (Ratio { 1, 1 }));
    // A zero size or an unset aspect gives square pixels instead of a division by zero.
    QCOMPARE(outputSampleAspect(Ratio { 16, 9 }, 0, 576), (Ratio { 1, 1 }));
    QCOMPARE(outputSampleAspect(Ratio { 0, 0 }, 720, 576), (Ratio { 1, 1 }));
    QCOMPARE(reduced(0, 5), Ratio {});
    // The inputs exceed a 32-bit int, so the reduction has to happen in 64 bits before the result
    // is narrowed.
    QCOMPARE(reduced(3000000000LL, 1000000000LL), (Ratio { 3, 1 }));
}

void TestGeometry::frameRates_data()
{
    QTest::addColumn<int>("perMille");
    QTest::addColumn<Ratio>("source");
    QTest::addColumn<Ratio>("rate");
    // The NTSC rates become exact fractions over 1001; 23976/1000 would be slightly off and drift
    // against the source over time.
    QTest::newRow("23.976") << 23976 << Ratio { 25, 1 } << Ratio { 24000, 1001 };
    QTest::newRow("29.97") << 29970 << Ratio { 25, 1 } << Ratio { 30000, 1001 };
    QTest::newRow("59.94") << 59940 << Ratio { 25, 1 } << Ratio { 60000, 1001 };
    QTest::newRow("25") << 25000 << Ratio { 30, 1 } << Ratio { 25, 1 };
    QTest::newRow("12.5") << 12500 << Ratio { 30, 1 } << Ratio { 25, 2 };
    QTest::newRow("keep the source's") << -1 << Ratio { 30000, 1001 } << Ratio { 30000, 1001 };
    QTest::newRow("zero keeps it too") << 0 << Ratio { 50, 2 } << Ratio { 25, 1 };
    // With neither a requested nor a usable source rate, 25 fps is the fallback.
    QTest::newRow("unknown source rate") << -1 << Ratio { 0, 0 } << Ratio { 25, 1 };
    QTest::newRow("zero denominator") << -1 << Ratio { 30, 0 } << Ratio { 25, 1 };
}

void TestGeometry::frameRates()
{
    QFETCH(int, perMille);
    QFETCH(Ratio, source);
    QFETCH(Ratio, rate);
    QCOMPARE(outputFrameRate(perMille, source), rate);
}

void TestGeometry::valuesNoEncoderTakes_data()
{
    QTest::addColumn<Ratio>("rate");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<QString>("error"); // empty: taken
    QTest::newRow("usual") << Ratio { 30000, 1001 } << 1920 << 1080 << 48000 << QString();
    // The limits are inclusive: 1000 fps, 16384 columns and 384000 Hz are taken, one more of each
    // is refused.
    QTest::newRow("1000 fps") << Ratio { 1000, 1 } << 320 << 240 << 48000 << QString();
    QTest::newRow("above 1000 fps") << Ratio { 1001, 1 } << 320 << 240 << 48000 << "frame rate of 1001.000 fps";
    // The rate comes from outputFrameRate() itself, which passes the largest int through as
    // 2147483647/1000; refusing it is left to the range check.
    QTest::newRow("2147483647 per mille") << outputFrameRate(2147483647, Ratio { 25, 1 }) << 320 << 240 << 48000
                                          << "frame rate of 2147483.647 fps";
    QTest::newRow("no rate") << Ratio {} << 320 << 240 << 48000 << "frame rate of 0.000 fps";
    QTest::newRow("16384 wide") << Ratio { 25, 1 } << 16384 << 16 << 48000 << QString();
    QTest::newRow("wider") << Ratio { 25, 1 } << 16385 << 16 << 48000 << "picture size 16385x16";
    QTest::newRow("384 kHz") << Ratio { 25, 1 } << 320 << 240 << 384000 << QString();
    QTest::newRow("above 384 kHz") << Ratio { 25, 1 } << 320 << 240 << 384001 << "sample rate of 384001 Hz";
}

void TestGeometry::valuesNoEncoderTakes()
{
    QFETCH(Ratio, rate);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, sampleRate);
    QFETCH(QString, error);
    // Both checks return an empty text for accepted values, so the joined text is empty only if
    // video and audio both pass.
    const QString reason = videoRangeError(rate, width, height) + audioRangeError(sampleRate);
    if (error.isEmpty())
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    else
        QVERIFY2(reason.contains(error) && reason.contains(QLatin1String("out of range")), qPrintable(reason));
}

void TestGeometry::effectValues()
{
    // Arguments are brightness, contrast, hue and saturation, in that order; the wild case below
    // tells the last two apart.
    const EqValues neutral = mg::effectValues(0, 0, 0, 0);
    QVERIFY(neutral.eqNeutral() && neutral.hueNeutral());
    const EqValues high = mg::effectValues(100, 100, 100, 100);
    QCOMPARE(high.brightness, 0.5);
    QCOMPARE(high.contrast, 2.0);
    QCOMPARE(high.saturation, 2.0);
    QCOMPARE(high.hueDegrees, 180.0);
    const EqValues low = mg::effectValues(-100, -100, -100, -100);
    QCOMPARE(low.brightness, -0.5);
    QCOMPARE(low.contrast, 0.0);
    QCOMPARE(low.hueDegrees, -180.0);
    // Settings out of range or not numbers at all stay within the filters' range.
    const EqValues wild = mg::effectValues(1e9, -1e9, std::nan(""), 300);
    // Settings clamp to -100..100 before mapping, so 1e9 gives the same 0.5 as 100. NaN fails
    // ordinary comparisons and needs its own handling: it counts as neutral, hence a hue of 0.
    QCOMPARE(wild.brightness, 0.5);
    QCOMPARE(wild.contrast, 0.0);
    QCOMPARE(wild.hueDegrees, 0.0);
    QCOMPARE(wild.saturation, 2.0);

    QCOMPARE(volumeFactor(256), 1.0);
    QCOMPARE(volumeFactor(128), 0.5);
    // QCOMPARE allows doubles a relative tolerance, which is nothing at zero, so an expected 0.0
    // has to be met exactly.
    QCOMPARE(volumeFactor(-5), 0.0);
    // The setting counts transparency in percent: 0 is fully opaque, and values above 100 stop at
    // invisible.
    QCOMPARE(watermarkOpacity(0), 1.0);
    QCOMPARE(watermarkOpacity(50), 0.5);
    QCOMPARE(watermarkOpacity(250), 0.0);
    // Even a setting of 0 leaves a shift of 2 pixels, and a huge one stops at half the width, 320
    // of 640.
    QCOMPARE(stereoDisparity(640, 0), 2);
    QCOMPARE(stereoDisparity(640, 40), 64);
    QCOMPARE(stereoDisparity(640, 10000), 320);
}

// The functions need no event loop, so no application object is created. The .moc include has to
// follow because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
