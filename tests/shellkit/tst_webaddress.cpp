// Web addresses from product parameters, settings and replies: only absolute
// http and https addresses reach the browser.
#include "omtrace.h"
#include "omwebaddress.h"
#include "testhome.h"

#include <QtTest>

class TstWebAddress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void acceptance_data();
    void acceptance();
    void openWritesOnlyAcceptedAddresses();

private:
    TestHome m_home;
};

void TstWebAddress::initTestCase()
{
    QVERIFY(m_home.isValid());
}

// Each row is a text and the verdict expected for it. The refused rows cover other schemes, a
// missing host, a relative path, white space inside the address, blank input and excess length.
void TstWebAddress::acceptance_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("http with port and path") << "http://127.0.0.1:8080/start?a=1" << true;
    QTest::newRow("https") << "https://example.org/welcome" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://EXAMPLE.ORG/" << true;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("ftp") << "ftp://example.org/x" << false;
    QTest::newRow("no host") << "http:///path" << false;
    QTest::newRow("relative") << "/start.html" << false;
    QTest::newRow("blank inside") << "http://example.org/a b" << false;
    QTest::newRow("line break inside") << "http://example.org/a\nb" << false;
    QTest::newRow("only blanks") << "   " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("longer than 2 KiB") << "http://example.org/" + QString(2100, 'a') << false;
    // 19 + 2029 gives exactly 2048 characters, which is still accepted: the limit is inclusive.
    QTest::newRow("2 KiB exactly") << "http://example.org/" + QString(2048 - 19, 'a') << true;
}

void TstWebAddress::acceptance()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // The yes/no check and the parsed result must agree for every row, so a caller may use either.
    QCOMPARE(OmWebAddress::isAcceptable(text), accepted);
    QCOMPARE(OmWebAddress::validated(text).isValid(), accepted);
}

void TstWebAddress::openWritesOnlyAcceptedAddresses()
{
    const QString trace = m_home.path("trace.txt");
    // The variable is set before the first open and removed before the file is read, so the trace
    // holds just these three calls.
    qputenv("TRANSCODER_TRACE_FILE", QFile::encodeName(trace));
    QVERIFY(OmWebAddress::open("http://127.0.0.1:9/page"));
    QVERIFY(!OmWebAddress::open("javascript:alert(1)"));
    QVERIFY(!OmWebAddress::open("file:///etc/passwd"));
    qunsetenv("TRANSCODER_TRACE_FILE");
    QFile f(trace);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The whole file is compared, not searched: a refused address that left even one line would
    // fail here.
    QCOMPARE(QString::fromUtf8(f.readAll()), QString("url: http://127.0.0.1:9/page\n"));
}

QTEST_GUILESS_MAIN(TstWebAddress)
#include "tst_webaddress.moc"
