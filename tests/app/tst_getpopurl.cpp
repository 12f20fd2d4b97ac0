// The start-up query for the preview page against a small HTTP server on
// 127.0.0.1 inside the test: good replies, failures and hostile answers.
#include "getpopurl.h"
#include "omproductinfo.h"
#include "omsettings.h"
#include "testhome.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Points at the TestHome on main's stack. writeProduct() uses it without a null check, so main
// sets it before the tests run.
TestHome* g_home = nullptr;

// Answers every request with the reply set last; "slow" never answers.
class TinyServer : public QObject
{
public:
    TinyServer()
    {
        // The lambdas run on the test's own thread, so the server only makes progress while an
        // event loop spins, as it does inside ask().
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied here.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                ++connections;
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces. They are gathered until the blank line that
                    // ends the head, which is all a GET sends. In slow mode the handler returns
                    // even then and leaves the socket open, so the client meets silence and not a
                    // closed connection.
                    request += s->readAll();
                    if (!request.contains("\r\n\r\n") || slow)
                        return;
                    if (trickle) {
                        // A byte now and then: never silent for long, never done.
                        auto* timer = new QTimer(s);
                        // The lambda is copied into the connection, so the byte count lives on the
                        // heap and goes when the connection does.
                        auto sent = std::make_shared<int>(0);
                        connect(timer, &QTimer::timeout, s, [this, s, sent] {
                            if (*sent < reply.size())
                                s->write(reply.mid((*sent)++, 1));
                            else
                                s->disconnectFromHost();
                        });
                        // At one byte every 20 ms, the reply of about 150 bytes in the trickling
                        // test needs close to 3 seconds.
                        timer->start(20);
                        return;
                    }
                    s->write(reply);
                    s->disconnectFromHost();
                });
            }
        });
        // No port is given, so the system picks a free one. A failed listen shows as port 0, which
        // init() checks.
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    // Builds the whole reply at once, with a length that counts the body's bytes. It also resets
    // slow and the gathered request, so slow has to be set after this call. The trickle flag and
    // the connection count stay as they are.
    void answer(int status, const QByteArray& body)
    {
        reply = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found")
                + "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: close\r\n\r\n" + body;
        slow = false;
        request.clear();
    }

    QByteArray reply;
    QByteArray request;
    bool slow = false;
    bool trickle = false;
    // Counts accepted sockets over the server's whole life. init() makes a new server for every
    // test and data row, so the count starts at 0 there.
    int connections = 0;

private:
    QTcpServer m_server;
};

void writeProduct(const QByteArray& prefix, const QByteArray& fallback)
{
    // A new name each time: a rewrite of equal size within a second is read stale.
    static int serial = 0;
    // The serial number is raised before use, giving product-1.ini, product-2.ini and so on within
    // one run of the program.
    const QString path = g_home->path(QStringLiteral("product-%1.ini").arg(++serial));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("[Product]\nName=Transcoder\nID=transcoder linux&1\n[Params]\nQueryUrlPrefix=\"" + prefix
                + "\"\nPreviewUrl=\"" + fallback + "\"\n");
    f.close();
    // The file is closed and the variable points at it before reload(), so the reload can find the
    // complete new text.
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(path));
    OmProductInfo::instance()->reload();
}

// Gives an empty string when nothing is stored, which is what the failure rows expect.
QString storedUrl()
{
    return OmSettings::instance()->applicationParam(QStringLiteral("Urls/PreviewUrl")).toString();
}

} // namespace

class TestGetPopUrl : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void answers_data();
    void answers();
    void goodAnswerIsKeptForLaterRuns();
    void emptyPrefixSendsNothing();
    void tricklingServerMeetsOneDeadline();

private:
    QString ask(int timeoutMs = 3000);
    TinyServer* m_server = nullptr;
};

// Runs before every test function and every data row. Clearing the settings keeps an address
// stored by one row from answering for the next.
void TestGetPopUrl::init()
{
    OmSettings::instance()->clear();
    delete m_server;
    m_server = new TinyServer;
    QVERIFY(m_server->port() != 0);
    writeProduct("http://127.0.0.1:" + QByteArray::number(m_server->port()) + "/q?id=", "https://example.org/fallback");
}

// One run's query: the address it would open.
QString TestGetPopUrl::ask(int timeoutMs)
{
    GetPopUrl query;
    query.setTimeout(timeoutMs);
    // The spy is connected before the request goes out. wait() counts only signals that come after
    // it begins, so the query has to report from the event loop, even when it sends nothing.
    QSignalSpy done(&query, &GetPopUrl::ReplyFinished);
    query.request();
    if (!done.wait(15000))
        return QStringLiteral("<no signal>");
    // A short extra wait gives a wrongly repeated signal time to show up in the count.
    QTest::qWait(50);
    if (done.count() != 1)
        return QStringLiteral("<signalled %1 times>").arg(done.count());
    const QString first = query.takePreviewUrl();
    // Opened once a run.
    return query.takePreviewUrl().isEmpty() ? first : QStringLiteral("<twice>");
}

void TestGetPopUrl::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("slow");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("stored");
    const QString local = "http://127.0.0.1:1/a";
    const QString fallback = "https://example.org/fallback";
    // The urls element sits below another element here, so its depth under the document element
    // may vary.
    QTest::newRow("good") << 200 << QByteArray("<r><x><urls><PreviewUrl>http://127.0.0.1:1/a</PreviewUrl></urls></x></r>")
                          << false << local << local;
    QTest::newRow("first urls only")
        << 200 << QByteArray("<r><urls><Other/></urls><urls><PreviewUrl>http://h/b</PreviewUrl></urls></r>") << false
        << fallback << QString();
    QTest::newRow("urls is the document element")
        << 200 << QByteArray("<urls><PreviewUrl>http://h/b</PreviewUrl></urls>") << false << fallback << QString();
    // The body would be acceptable with status 200, so the status alone has to cause the refusal.
    QTest::newRow("404") << 404 << QByteArray("<r><urls><PreviewUrl>http://h/c</PreviewUrl></urls></r>") << false
                         << fallback << QString();
    QTest::newRow("malformed") << 200 << QByteArray("<r><urls><PreviewUrl>http://h/d</PreviewUrl>") << false
                               << fallback << QString();
    QByteArray big = "<r><urls><PreviewUrl>http://h/e</PreviewUrl></urls><pad>";
    // The padding alone is as long as the limit, so the markup around it pushes the reply over.
    // The address in it is well formed, which leaves size as the only ground for refusal.
    big += QByteArray(GetPopUrl::MaxReplyBytes, 'x') + "</pad></r>";
    QTest::newRow("oversized") << 200 << big << false << fallback << QString();
    QTest::newRow("timeout") << 200 << QByteArray() << true << fallback << QString();
    QTest::newRow("javascript") << 200 << QByteArray("<r><urls><PreviewUrl>javascript:alert(1)</PreviewUrl></urls></r>")
                                << false << fallback << QString();
    QTest::newRow("file") << 200 << QByteArray("<r><urls><PreviewUrl>file:///etc/passwd</PreviewUrl></urls></r>")
                          << false << fallback << QString();
    QTest::newRow("blank inside") << 200 << QByteArray("<r><urls><PreviewUrl>http://h/a b</PreviewUrl></urls></r>")
                                  << false << fallback << QString();
}

void TestGetPopUrl::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, slow);
    QFETCH(QString, opened);
    QFETCH(QString, stored);
    // answer() resets slow, so the row's own value is set after it.
    m_server->answer(status, body);
    m_server->slow = slow;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ask(slow ? 500 : 3000), opened);
    QCOMPARE(storedUrl(), stored);
    // Exactly one connection also means that a failed query is not tried again.
    QCOMPARE(m_server->connections, 1);
    // The product identifier goes out percent-encoded.
    QVERIFY2(m_server->request.startsWith("GET /q?id=transcoder%20linux%261 HTTP/1.1"), m_server->request.left(60));
}

// Each byte comes well within the timeout, the whole reply long after it:
// the query gives up at its deadline and the fallback opens.
void TestGetPopUrl::tricklingServerMeetsOneDeadline()
{
    m_server->answer(200, "<r><urls><PreviewUrl>http://127.0.0.1:1/a</PreviewUrl></urls></r>");
    m_server->trickle = true;
    QCOMPARE(ask(400), QStringLiteral("https://example.org/fallback"));
    QCOMPARE(storedUrl(), QString());
}

void TestGetPopUrl::goodAnswerIsKeptForLaterRuns()
{
    m_server->answer(200, "<r><urls><PreviewUrl>https://example.org/a</PreviewUrl></urls></r>");
    QCOMPARE(ask(), QString("https://example.org/a"));
    // The query now fails, yet the address kept from the first run is opened in place of the
    // product's fallback.
    m_server->answer(404, "");
    QCOMPARE(ask(), QString("https://example.org/a"));
    // A hostile stored value is never opened, the product's address stands in.
    OmSettings::instance()->setApplicationParam("Urls/PreviewUrl", "javascript:alert(1)");
    QCOMPARE(ask(), QString("https://example.org/fallback"));
    // With the server still answering 404, both the stored value and the product's own address are
    // unacceptable, so nothing is left to open.
    writeProduct("http://127.0.0.1:" + QByteArray::number(m_server->port()) + "/q?id=", "file:///etc/passwd");
    QCOMPARE(ask(), QString());
}

void TestGetPopUrl::emptyPrefixSendsNothing()
{
    writeProduct("", "https://example.org/fallback");
    QCOMPARE(ask(), QString("https://example.org/fallback"));
    // The ftp address names the test server's own port, so an attempt to connect would be counted
    // below.
    writeProduct("ftp://127.0.0.1:" + QByteArray::number(m_server->port()) + "/", "");
    QCOMPARE(ask(), QString());
    QCOMPARE(m_server->connections, 0);
}

int main(int argc, char** argv)
{
    TestHome home;
    g_home = &home;
    // Never a proxy between the test and its own server.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    QApplication app(argc, argv);
    TestGetPopUrl t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_getpopurl.moc"
