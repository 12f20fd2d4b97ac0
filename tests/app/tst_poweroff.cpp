// Shutting down after a run asks the login manager over the system bus, here
// a stand-in on a private bus of the test's own: once on "Shut Down Now",
// interactively, never on Cancel, and a refusal counts as declined.
#include "convertfixture.h"
#include "cxdesktopservices.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "fakelistentries.h"
#include "ommodalscript.h"
#include "omsettings.h"
#include "transcoderdlg.h"

#include <QtTest>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QLabel>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

using namespace convtest;

namespace {

// The login manager's PowerOff, recorded; answers with an error when told to refuse.
class FakeLogin : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Hands back a copy taken under the lock, so the test thread can read it while the service
    // thread appends to the original.
    QList<bool> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    void setRefusing(bool refuse)
    {
        QMutexLocker lock(&m_mutex);
        m_refuse = refuse;
    }

public slots:
    // Runs on the service thread, where the object lives. The call is noted before the refusal is
    // decided, so a refused request still counts as one call; without the error reply the caller
    // gets an ordinary empty answer.
    void PowerOff(bool interactive)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << interactive;
        if (m_refuse)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not allowed"));
    }

private:
    mutable QMutex m_mutex;
    QList<bool> m_calls;
    // Guarded by the mutex like the list: the test thread sets it and the service thread reads it.
    bool m_refuse = false;
};

} // namespace

class TestPowerOff : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void asksTheLoginManager_data();
    void asksTheLoginManager();

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QString m_address;
    QThread m_serviceThread;
    FakeLogin* m_login = nullptr;
};

// The order matters: the daemon must listen and the address must be in the environment before the
// first use of QDBusConnection::systemBus(), because Qt opens that connection once and keeps it
// for the life of the process.
void TestPowerOff::initTestCase()
{
    OmModalScript::setEnabled(true);
    QVERIFY(m_dir.isValid());
    m_address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"));
    m_bus.start(QStringLiteral("dbus-daemon"), { QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--address=") + m_address });
    QVERIFY(m_bus.waitForStarted());
    // A started process is not yet a listening one; the socket file shows that the daemon has
    // bound its address.
    QTRY_VERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("bus"))));
    // Only ever this bus: the program's system bus is the test's own.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    QCOMPARE(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), m_address);

    // The stand-in answers from its own thread while the dialog waits for the reply.
    m_serviceThread.start();
    // Created without a parent, since an object with a parent cannot be moved to another thread.
    // That leaves its deletion to cleanupTestCase().
    m_login = new FakeLogin;
    m_login->moveToThread(&m_serviceThread);
    // A named connection of its own, apart from the system bus connection the program uses,
    // although both reach the same daemon.
    QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-login"));
    QVERIFY(service.isConnected());
    // The object goes on the connection before the service name is claimed, so a caller that finds
    // the name also finds the object behind it.
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/login1"), m_login, QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.login1")));
    QVERIFY(QDBusConnection::systemBus().isConnected());
}

// Undone from the outside in: the connection goes first so that no new call arrives, then the
// thread is stopped and joined, and only then is the object that lived in it deleted. The daemon
// ends last.
void TestPowerOff::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-login"));
    m_serviceThread.quit();
    m_serviceThread.wait();
    delete m_login;
    m_bus.terminate();
    m_bus.waitForFinished();
}

void TestPowerOff::asksTheLoginManager_data()
{
    QTest::addColumn<bool>("shutDownNow");
    QTest::addColumn<bool>("refuse");
    // The number of requests the row itself should add, not the running total.
    QTest::addColumn<int>("calls");
    QTest::newRow("shut down now") << true << false << 1;
    QTest::newRow("cancel") << false << false << 0;
    QTest::newRow("refused") << true << true << 1;
}

void TestPowerOff::asksTheLoginManager()
{
    QFETCH(bool, shutDownNow);
    QFETCH(bool, refuse);
    QFETCH(int, calls);
    QCOMPARE(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    // The recorder lives through all rows and is not emptied between them. In the third row one
    // call from the first row is already there, so before is 1 and only what follows it is judged.
    const int before = int(m_login->calls().size());
    m_login->setRefusing(refuse);
    OmModalScript::clear();
    // Set before the dialog is built, so that the run about to start ends in the shut-down
    // countdown.
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/DoneAction"), QStringLiteral("Shut Down"));

    QTemporaryDir out;
    CxVideoModel model;
    auto* entry = new RecordEntry(&model, QStringLiteral("clip"), QStringLiteral("00:00:02"));
    entry->inputs.push_back(inputFor(fixture(QStringLiteral("h264_aac.mp4"))));
    entry->outputs.push_back(outputFor(out.filePath(QStringLiteral("clip.mp4"))));
    model.rootItem()->insertItemNotify(entry, -1);

    TranscoderDlg dlg;
    // Stays at -1 if the signal does not come, which tells "not announced" apart from "announced
    // with no call made yet", which is 0.
    int savesBeforeCall = -1;
    connect(&dlg, &TranscoderDlg::aboutToShutDown, this, [&] { savesBeforeCall = int(m_login->calls().size()) - before; });
    // The first action belongs to the progress dialog and only waits for it to close; the second
    // belongs to the countdown that opens during that wait. The guarded pointer turns null if the
    // dialog is destroyed meanwhile.
    OmModalScript::pushDialogAction([](QDialog* d) {
        QPointer<QDialog> guard(d);
        QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->isVisible(), 60000);
    });
    OmModalScript::pushDialogAction([shutDownNow](QDialog* d) {
        d->findChild<QPushButton*>(QString::fromLatin1(shutDownNow ? "btnOK" : "btnCancel"))->click();
    });
    dlg.setOutputDir(out.path());
    dlg.setVideoModel(&model);
    dlg.setTotalLength(2);
    dlg.setConvertList({ model.itemIndex(entry, 0) });
    dlg.show();
    // Started before exec(), whose event loop then carries the run to its end.
    dlg.startConvert();
    dlg.exec();

    const QList<bool> made = m_login->calls().mid(before);
    QCOMPARE(int(made.size()), calls);
    for (bool interactive : made)
        QVERIFY(interactive);
    // Saved first, asked after.
    QCOMPARE(savesBeforeCall, shutDownNow ? 0 : -1);
    // Declined: nothing else is shown; accepted: the session ends, nothing
    // shown either; refused: the user hears it, then how the run ended.
    QStringList boxes;
    // Keeps the message boxes alone; the entries for scripted dialogs are logged under the kind
    // "dialog".
    for (const OmModalScript::Entry& e : OmModalScript::log())
        if (e.kind != QStringLiteral("dialog"))
            boxes << e.text;
    const QStringList told = refuse ? QStringList { QStringLiteral("The computer could not be shut down."),
                                                    QStringLiteral("Conversion is completed.") }
                                    : QStringList();
    QCOMPARE(boxes, told);
    // The setting outlives the dialog, so it is put back for whatever runs next.
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/DoneAction"), QStringLiteral("No Action"));
}

QTEST_MAIN(TestPowerOff)
#include "tst_poweroff.moc"
