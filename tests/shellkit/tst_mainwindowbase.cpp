// The main-window base: the window-position store, the standard menus and
// the interaction switch.
#include "ommainwindowbase.h"
#include "ommodalscript.h"
#include "omproductinfo.h"
#include "omsettings.h"
#include "shellkit.h"
#include "testhome.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

class TstMainWindowBase : public QObject
{
    Q_OBJECT

private slots:
    // Only checks the home; each window slot sets up the state it needs by itself.
    void initTestCase();
    void init();
    void storedPlaceAndSizeComeBack();
    void withoutStoreTheWindowIsCentred();
    void standardMenus_data();
    void standardMenus();
    void interactionSwitch();

private:
    static void storeGeometry(const QRect& rect);
    TestHome m_home;
};

void TstMainWindowBase::initTestCase()
{
    QVERIFY(m_home.isValid());
}

// Qt Test calls this before each slot and each data row. Overwriting the stored geometry with an
// empty value keeps a position saved by one slot from reaching the next.
void TstMainWindowBase::init()
{
    OmSettings::instance()->setApplicationParam("MainWindow/Geometry", QByteArray());
}

// Saves through a window of its own, which is gone on return, so the caller's window can only get
// the rectangle from the store. Waiting for exposure lets the platform apply the geometry before
// it is saved.
void TstMainWindowBase::storeGeometry(const QRect& rect)
{
    OmMainWindowBase window;
    window.setGeometry(rect);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.saveWindowPos();
}

void TstMainWindowBase::storedPlaceAndSizeComeBack()
{
    storeGeometry(QRect(20, 30, 700, 500));
    OmMainWindowBase window;
    window.setCentralWidget(new QWidget);
    // Gives the window some other size first, so the 700 by 500 checked below has to come from the
    // store.
    window.adjustSize();
    window.loadDefaultWindowPos(0, 0, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), QRect(20, 30, 700, 500));
}

void TstMainWindowBase::withoutStoreTheWindowIsCentred()
{
    OmMainWindowBase window;
    window.resize(300, 200);
    window.loadDefaultWindowPos(0, 0, false);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Centres are whole pixels and get rounded, so a small difference is allowed: one pixel off on
    // both axes still gives a length of 2.
    QVERIFY((window.frameGeometry().center() - centre).manhattanLength() <= 2);
    // With nothing stored, the pair 0, 0 led to centring, while 40, 50 is taken as the exact
    // position.
    window.loadDefaultWindowPos(40, 50, false);
    QCOMPARE(window.pos(), QPoint(40, 50));
}

void TstMainWindowBase::standardMenus_data()
{
    QTest::addColumn<bool>("aboutShown");
    QTest::newRow("about shown") << true;
    QTest::newRow("about hidden") << false;
}

void TstMainWindowBase::standardMenus()
{
    QFETCH(bool, aboutShown);
    Shellkit::setAboutIcnShow(aboutShown);
    OmMainWindowBase window;
    auto* bar = new QMenuBar;
    QMenu* help = bar->addMenu("&Help");
    help->setObjectName("menuHelp");
    window.setMenuBar(bar);
    window.appendStandardMenus(bar);
    // Puts the shared switch back for later rows and slots. The visibility check comes after this,
    // so the action must have kept the state it got when the menus were appended.
    Shellkit::setAboutIcnShow(true);

    // The bar already had a menu with this object name; a count of 1 shows that the standard
    // entries joined it and no second one was added.
    QCOMPARE(bar->findChildren<QMenu*>("menuHelp").size(), 1);
    auto* language = help->findChild<QMenu*>("menuLanguage");
    QVERIFY(language);
    QVERIFY(!language->actions().isEmpty());
    QCOMPARE(language->actions().first()->data().toString(), QString("en"));
    QVERIFY(language->actions().first()->isChecked());
    auto* about = help->findChild<QAction*>("actionAbout");
    QVERIFY(about);
    QVERIFY(help->actions().contains(about));
    QCOMPARE(about->isVisible(), aboutShown);

    // The rights line stands on a line of its own below name and version.
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(m_home.path() + "/product.ini"));
    QFile product(m_home.path() + "/product.ini");
    QVERIFY(product.open(QIODevice::WriteOnly));
    product.write("[Product]\nName=Transcoder\nVersion=0.1.0\nCompany=Makers\nFoundingYear=2024\n");
    // Closing flushes the text to disk, which has to happen before reload reads the file.
    product.close();
    OmProductInfo::instance()->reload();
    OmModalScript::setEnabled(true);
    OmModalScript::clear();
    // Queues the answer before the trigger, because the box runs inside trigger() and nothing
    // could answer it afterwards.
    OmModalScript::pushButton(QMessageBox::Ok);
    about->trigger();
    OmModalScript::setEnabled(false);
    QCOMPARE(OmModalScript::log().size(), 1);
    QCOMPARE(OmModalScript::log().first().text, QString("Transcoder 0.1.0\n\u00A9 2024 Makers"));
}

void TstMainWindowBase::interactionSwitch()
{
    OmMainWindowBase window;
    auto* content = new QMainWindow;
    window.setCentralWidget(content);
    // The menu bar belongs to the inner QMainWindow, not to the outer window, so the switch is
    // checked on both the central widget and this bar.
    window.postCreateDerivedMainWindow(false, true, content->menuBar());
    window.setMainWindowInteractionEnabled(false);
    QVERIFY(!window.centralWidget()->isEnabled());
    QVERIFY(!content->menuBar()->isEnabled());
    window.setMainWindowInteractionEnabled(true);
    QVERIFY(window.centralWidget()->isEnabled());
    QVERIFY(content->menuBar()->isEnabled());
}

int main(int argc, char** argv)
{
    // The application object must exist before any widget is made, and being declared first it is
    // also destroyed after the test object.
    QApplication app(argc, argv);
    TstMainWindowBase test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowbase.moc"
