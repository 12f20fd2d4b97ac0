// What both editors offer and accept as a watermark picture: every format in
// the file dialog's filters can be read, and a picture the conversion could
// not draw is refused when chosen, with a message.
#include "cxwatermarkpicture.h"
#include "ommodalscript.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TstWatermarkPicture : public QObject
{
    Q_OBJECT
private slots:
    void offersOnlyWhatItReads();
    void refusesWhatCannotBeDrawn_data();
    void refusesWhatCannotBeDrawn();

private:
    QTemporaryDir m_dir;
};

void TstWatermarkPicture::offersOnlyWhatItReads()
{
    const QStringList filters = CxWatermarkPicture::nameFilters();
    QVERIFY(filters.first().startsWith(QStringLiteral("All Supported Images (")));
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([a-z0-9]+)"));
    QStringList offered;
    for (auto m = pattern.globalMatch(filters.first()); m.hasNext();)
        offered << m.next().captured(1);
    QVERIFY(offered.contains(QStringLiteral("png")));
    QVERIFY(offered.contains(QStringLiteral("tga")));
    QVERIFY(offered.contains(QStringLiteral("jp2")));
    for (const QString& suffix : offered) {
        // A picture Qt writes is written; the others are checked by the conversion test.
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString path = m_dir.filePath(QStringLiteral("offered.") + suffix);
        if (!red.save(path))
            continue;
        OmModalScript::clear();
        QVERIFY2(!CxWatermarkPicture::accept(nullptr, path).isNull(), qPrintable(suffix));
        QCOMPARE(OmModalScript::log().size(), 0);
    }
}

void TstWatermarkPicture::refusesWhatCannotBeDrawn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << "fifo"
                            << "it is not a regular file.";
    QTest::newRow("text named .png") << "text"
                                     << "it is not a picture this program can read.";
    QTest::newRow("missing") << "missing"
                             << "it does not exist.";
}

// The editors' check used to open a FIFO and wait for ever.
void TstWatermarkPicture::refusesWhatCannotBeDrawn()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(kind + QStringLiteral(".png"));
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    if (kind == QLatin1String("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    OmModalScript::clear();
    QVERIFY(CxWatermarkPicture::accept(nullptr, path).isNull());
    const QList<OmModalScript::Entry> boxes = OmModalScript::log();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, QStringLiteral("The picture %1 cannot be used as a watermark: %2").arg(path, reason));
}

QTEST_MAIN(TstWatermarkPicture)
#include "tst_watermarkpicture.moc"
