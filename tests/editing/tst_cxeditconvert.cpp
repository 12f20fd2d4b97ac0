// A clip edited in the edit dialog as a user edits it (crop, brightness, a
// text watermark and a 3D layout) and converted through the conversion
// driver: the file shows each edit in its stream facts and decoded pictures.

#include "convertfixture.h"
#include "cxtranscoder.h"
#include "editdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace convtest;

namespace {

// Follows one clip from the edit dialog to the converted file and checks the edits where they end
// up. The clip is made with ffmpeg, edited through the dialog's own widgets, applied to the list
// entry, turned into convert rows by the model and run through the driver. The result is then
// probed for its size and sound, and one decoded picture is measured by mean and highest luma in
// rectangles derived from the watermark's recorded position.
int maxLuma(const QImage& image, const QRect& area)
{
    int best = 0;
    // Clipping keeps pixel() inside the image. An area wholly outside gives an empty rectangle,
    // the loops do not run and the result is 0, which would pass a "less than" check without
    // looking at a pixel.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = qMax(best, qGray(image.pixel(x, y)));
    return best;
}

} // namespace

class TestCxEditConvert : public QObject
{
    Q_OBJECT
private slots:
    void convertsWithTheDialogsEdits();
};

void TestCxEditConvert::convertsWithTheDialogsEdits()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Dark grey on the left, white on the right: only the crop keeps the white out.
    const QString source = folder.filePath(QStringLiteral("halves.mp4"));
    // The white clip, 160 wide, is laid over the grey one at x=160 and so covers columns 160 to
    // 319. The sine input supplies the sound that the hasAudio check looks for at the end.
    QVERIFY(ffmpeg({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("color=c=0x282828:s=320x240:r=25:d=2"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                     QStringLiteral("-i"), QStringLiteral("color=c=white:s=160x240:r=25:d=2"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=f=440:d=2"),
                     QStringLiteral("-filter_complex"), QStringLiteral("[0][1]overlay=x=160[v]"), QStringLiteral("-map"),
                     QStringLiteral("[v]"), QStringLiteral("-map"), QStringLiteral("2:a"), QStringLiteral("-c:v"),
                     QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                     QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-t"), QStringLiteral("2"), source }));

    EditStage s;
    CxVideoItem* entry = s.add(source);
    CxVideoEditDialog* d = s.open(entry, CxVideoEditDialog::PageCrop);
    // The ratio is released first so that the width can go to 160 while the height stays whole,
    // which leaves just the dark half of the 320x240 source.
    s.part<QCheckBox>("chkKeepAspectRatio")->setChecked(false);
    s.part<QSpinBox>("spinCropWidth")->setValue(160);
    // Full has to stretch the 160x240 crop over the whole 320x240 output. The later comparison of
    // the left and right parts needs picture content in both, not bars at the sides. Looking the
    // entry up by its text keeps the step independent of its position in the box.
    s.part<QComboBox>("cmbZoomMode")->setCurrentIndex(s.part<QComboBox>("cmbZoomMode")->findText(QStringLiteral("Full")));
    s.part<QToolButton>("btnEffect")->click();
    s.part<QSpinBox>("spinBrightness")->setValue(60);
    s.part<QToolButton>("btnWatermark")->click();
    s.part<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    s.part<QSpinBox>("spinWatermarkTransparent")->setValue(0);
    // Key clicks make the line edit send textEdited as real typing does; setText would not.
    QTest::keyClicks(s.part<QLineEdit>("edtWatermarkText"), QStringLiteral("W"));
    s.part<QToolButton>("btn3D")->click();
    s.part<QCheckBox>("chk3DEnable")->setChecked(true);
    s.part<QRadioButton>("radio3DSide")->setChecked(true);
    s.part<QPushButton>("btnApply")->click();
    s.part<QPushButton>("btnClose")->click();
    QVERIFY(!d->isVisible());

    const CIInput* record = entry->input();
    QCOMPARE(record->video3D.outputType, 1);
    // The mark's place is read from the record instead of being fixed here, as its size follows
    // from the drawn text. The limit on bottom leaves room for the area measured below it: with
    // bottom at 199, that area still has 230 - 199 - 10 = 21 rows.
    const QRect mark(record->watermark.x, record->watermark.y, record->watermark.width, record->watermark.height);
    QVERIFY2(mark.width() > 10 && mark.height() > 10 && mark.bottom() < 200, qPrintable(QStringLiteral("%1x%2")
                                                                                            .arg(mark.width())
                                                                                            .arg(mark.height())));

    QList<QModelIndex> rows;
    double total = 0;
    const QString out = folder.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(s.model.createConvertItemList(rows, total, nullptr, out));
    QCOMPARE(rows.size(), 1);
    CxTranscoder driver;
    driver.setConvertThreadCount(2);
    driver.setTotalConvertLength(total);
    QSignalSpy stopped(&driver, &CxTranscoder::convertStopped);
    QVERIFY(driver.setCurrentItem(rows.constFirst(), 0));
    driver.onConvert();
    // wait() looks for a signal that arrives after it is called, so this depends on the driver
    // never reporting the stop from inside onConvert.
    QVERIFY(stopped.wait(60000));
    // The first flag tells of an error, the second of a cancel; a normal end has both false.
    QCOMPARE(stopped.constFirst().at(0).toBool(), false);
    QCOMPARE(stopped.constFirst().at(1).toBool(), false);

    // The stored path starts with a six-character prefix that the driver expects and that ffprobe
    // and the picture reader must not get.
    const QString file = mgPathText(entry->output(0, false)->path).mid(6);
    const Probe probe = ffprobe(file);
    QVERIFY(probe.ok);
    QCOMPARE(probe.width, 640); // side by side, full size: twice the output width
    QCOMPARE(probe.height, 240);
    QVERIFY(probe.hasAudio);

    const QImage picture = pictureAt(file, 1.0);
    QCOMPARE(picture.size(), QSize(640, 240));
    // These areas lie in the left view, columns 0 to 319, and keep clear of its edges and of its
    // middle at column 160, where blending could blur the result.
    const QRect belowMark(8, mark.bottom() + 10, 300, 230 - mark.bottom() - 10);
    const QRect leftPart(8, belowMark.top(), 140, belowMark.height());
    const QRect rightPart(170, belowMark.top(), 140, belowMark.height());
    // Brightness lifts the grey of 40; the crop keeps the white half out.
    const double left = meanLuma(picture, leftPart);
    const double right = meanLuma(picture, rightPart);
    QVERIFY2(left > 80 && left < 170, qPrintable(QString::number(left)));
    QVERIFY2(qAbs(left - right) < 12, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    // The white text inside its rectangle, none below it; in both views.
    QVERIFY(maxLuma(picture, mark) > 225);
    QVERIFY(maxLuma(picture, belowMark) < 200);
    // The right view starts at column 320, so the mark is looked for there, with 8 pixels more on
    // each side in case the text does not sit exactly 320 columns further on.
    QVERIFY(maxLuma(picture, mark.translated(320, 0).adjusted(-8, 0, 8, 0)) > 225);
}

QTEST_MAIN(TestCxEditConvert)
#include "tst_cxeditconvert.moc"
