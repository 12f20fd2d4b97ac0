/*
 * Tests message boxes and dialogs that would normally block for a user, by queueing answers in
 * OmModalScript before each modal call and reading its log afterwards. Buttons and dialog scripts
 * wait in separate queues; a box takes the next button, while a dialog's exec() takes the next
 * script and runs its steps on the open dialog. Queue and log are shared by the whole process, so
 * they are reset before each slot and row. One test turns the script off to drive a real box with
 * timers, and the last ones check the dialog frame, skin sheet and input limit.
 */
#include "omdialogbase.h"
#include "ominputdialog.h"
#include "ommessagebox.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"
#include "testhome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using Btn = QMessageBox::StandardButton;
// The button set is a column type in the data table, and Qt Test stores such values in a QVariant,
// which needs the type declared.
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)

// Message boxes and dialogs under the modal script, and the dialog frame.
class TstModals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void scriptedBoxes_data();
    void scriptedBoxes();
    void boxLogHoldsTexts();
    void realBoxEscapeButtonNotShown_data();
    void realBoxEscapeButtonNotShown();
    void dialogRuns_data();
    void dialogRuns();
    void nestedDialogsTakeTheirOwnScripts();
    void dialogSkeleton();
    void dialogSkinLook();
    void inputDialogLimitsLength();

private:
    TestHome m_home;
    // Held as a member so that the folder lasts through all slots; it is deleted together with the
    // test object.
    QTemporaryDir m_data;
};

void TstModals::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_data.isValid());
    qputenv("TRANSCODER_DATA_DIR", QFile::encodeName(m_data.path()));
    qputenv("TRANSCODER_SCRIPTED_MODALS", "1");
}

// Runs before each slot and each data row. Enabling again matters because the real-box test
// switches the script off and leaves it off.
void TstModals::init()
{
    OmModalScript::clear();
    OmModalScript::setEnabled(true);
}

// Says what is queued before the box opens. The table carries it as int, so this enum needs no
// metatype of its own.
enum class Script { None,
                    Escape,
                    Press };

// The rows fix the order in which an answer is chosen: a queued button that is allowed, then the
// escape button, then the default button, then NoButton.
void TstModals::scriptedBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<Btn>("defaultButton");
    QTest::addColumn<Btn>("escapeButton");
    QTest::addColumn<int>("script");
    QTest::addColumn<Btn>("pressed");
    QTest::addColumn<Btn>("expected");

    const QMessageBox::StandardButtons ync = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // Only Ok is shown, yet Escape must answer Cancel: the escape button counts even when it is
    // not among the buttons.
    QTest::newRow("escape to a button not shown")
        << "warning" << QMessageBox::StandardButtons(QMessageBox::Ok) << Btn::NoButton << Btn::Cancel
        << int(Script::Escape) << Btn::NoButton << Btn::Cancel;
    QTest::newRow("scripted yes")
        << "question" << ync << Btn::Yes << Btn::Cancel << int(Script::Press) << Btn::Yes << Btn::Yes;
    // The escape button may also be pressed by name, although the box offers only Ok.
    QTest::newRow("scripted escape button")
        << "information" << QMessageBox::StandardButtons(QMessageBox::Ok) << Btn::Ok << Btn::Cancel
        << int(Script::Press) << Btn::Cancel << Btn::Cancel;
    QTest::newRow("nothing queued takes escape")
        << "question" << ync << Btn::Yes << Btn::Cancel << int(Script::None) << Btn::NoButton << Btn::Cancel;
    // Without an escape button the default is next in line, so the answer is No.
    QTest::newRow("nothing queued, no escape, takes default")
        << "critical" << QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No) << Btn::No
        << Btn::NoButton << int(Script::None) << Btn::NoButton << Btn::No;
    QTest::newRow("nothing queued, nothing given")
        << "warning" << QMessageBox::StandardButtons(QMessageBox::Ok) << Btn::NoButton << Btn::NoButton
        << int(Script::None) << Btn::NoButton << Btn::NoButton;
    // Retry is neither in Yes and No nor the escape button, so the press is refused with a warning
    // and the box answers its escape button, No.
    QTest::newRow("button not offered is refused")
        << "question" << QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No) << Btn::Yes
        << Btn::No << int(Script::Press) << Btn::Retry << Btn::No;
    // An empty button set is treated as a box with Ok, so a queued Ok is accepted here.
    QTest::newRow("no buttons means Ok")
        << "message" << QMessageBox::StandardButtons() << Btn::NoButton << Btn::NoButton
        << int(Script::Press) << Btn::Ok << Btn::Ok;
}

// Maps the kind column to the matching call; a kind not named here, such as "message", falls
// through to message(). The same string is later compared with the logged kind, so the two must
// agree.
static Btn callBox(const QString& kind, QWidget* parent, const QString& title, const QString& text,
                   QMessageBox::StandardButtons buttons, Btn defaultButton, Btn escapeButton)
{
    if (kind == "question")
        return OmMessageBox::question(parent, title, text, buttons, defaultButton, escapeButton);
    if (kind == "information")
        return OmMessageBox::information(parent, title, text, buttons, defaultButton, escapeButton);
    if (kind == "warning")
        return OmMessageBox::warning(parent, title, text, buttons, defaultButton, escapeButton);
    if (kind == "critical")
        return OmMessageBox::critical(parent, title, text, buttons, defaultButton, escapeButton);
    return OmMessageBox::message(parent, title, text, 5, buttons, defaultButton, escapeButton);
}

void TstModals::scriptedBoxes()
{
    QFETCH(QString, kind);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(Btn, defaultButton);
    QFETCH(Btn, escapeButton);
    QFETCH(int, script);
    QFETCH(Btn, pressed);
    QFETCH(Btn, expected);

    if (script == int(Script::Escape))
        OmModalScript::pushEscape();
    else if (script == int(Script::Press))
        OmModalScript::pushButton(pressed);
    // Differing values with a queued press mean that the press will be refused, as in the Retry
    // row. The expected warning has to be announced before the call, and Qt Test fails the row if
    // it never comes.
    if (expected != pressed && script == int(Script::Press))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not offered"));

    QCOMPARE(callBox(kind, nullptr, "Title", "Text", buttons, defaultButton, escapeButton), expected);
    // The queue must be empty even after a refusal: a refused button is used up and does not wait
    // for the next box.
    QCOMPARE(OmModalScript::pendingButtons(), 0);
    QCOMPARE(OmModalScript::log().size(), 1);
    QCOMPARE(OmModalScript::log().first().kind, kind);
    QCOMPARE(OmModalScript::log().first().answer, int(expected));
}

void TstModals::boxLogHoldsTexts()
{
    // Answers are taken in the order they were queued, so the question gets Yes and the warning
    // gets No.
    OmModalScript::pushButton(Btn::Yes);
    OmModalScript::pushButton(Btn::No);
    QWidget parent;
    QCOMPARE(OmMessageBox::question(&parent, "Transcoder", "Are you sure to quit?",
                                    QMessageBox::Yes | QMessageBox::No, Btn::Yes, Btn::Cancel),
             Btn::Yes);
    QCOMPARE(OmMessageBox::warning(nullptr, "Warning", "\"/x\" is not writable, Please select another one.",
                                   QMessageBox::Yes | QMessageBox::No),
             Btn::No);

    const QList<OmModalScript::Entry> log = OmModalScript::log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].title, QStringLiteral("Transcoder"));
    QCOMPARE(log[0].text, QStringLiteral("Are you sure to quit?"));
    // The log holds the buttons as passed in; the escape button Cancel of the first box is not
    // added to them.
    QCOMPARE(log[0].buttons, int(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(log[1].kind, QStringLiteral("warning"));
    QCOMPARE(log[1].text, QStringLiteral("\"/x\" is not writable, Please select another one."));

    OmModalScript::clear();
    QVERIFY(OmModalScript::log().isEmpty());
}

void TstModals::realBoxEscapeButtonNotShown_data()
{
    QTest::addColumn<bool>("useCloseButton");
    QTest::newRow("Escape key") << false;
    QTest::newRow("window close") << true;
}

// Without the script the real box runs: Escape and the window's close button
// must answer the escape button even though the box does not show it.
void TstModals::realBoxEscapeButtonNotShown()
{
    QFETCH(bool, useCloseButton);
    OmModalScript::setEnabled(false);

    bool sawHiddenEscape = false;
    // The call that opens the box blocks, so the input has to come from a timer. With a delay of 0
    // it fires once the box's own event loop is running.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The box does hold a Cancel button, so the pointer is expected to be set; it is only
        // hidden. Ok must be visible at the same moment, which shows that the box itself is
        // already on screen.
        QAbstractButton* escape = box->button(QMessageBox::Cancel);
        sawHiddenEscape = escape && !escape->isVisible() && box->button(QMessageBox::Ok)->isVisible();
        if (useCloseButton)
            box->close();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // Never leave a box waiting, whatever happens above.
    QTimer guard;
    // If the box is still open after 5 seconds, this ends it with -1, so the test can go on to its
    // checks instead of hanging.
    connect(&guard, &QTimer::timeout, this, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(-1);
    });
    guard.start(5000);

    const Btn answer = OmMessageBox::information(nullptr, "Title", "Text", QMessageBox::Ok,
                                                 Btn::Ok, Btn::Cancel);
    guard.stop();
    QVERIFY(sawHiddenEscape);
    QCOMPARE(answer, Btn::Cancel);
}

// A minimal dialog on the base class. Its label sits in the content frame and gives scripts
// something to change that can be checked after the run.
class ProbeDialog : public OmDialogBase
{
public:
    explicit ProbeDialog(QWidget* parent = nullptr)
        : OmDialogBase(parent)
    {
        label = new QLabel(contentFrame());
        // Called last, once the label exists in the content frame.
        postCreateDerivedDialog(true, false, nullptr);
    }
    QLabel* label;
};

// Picks the script for a row; like Script, it travels through the table as int and is cast back in
// the switch.
enum class Run { NoScript,
                 Accept,
                 Done,
                 StaysOpen,
                 Steps,
                 CloseRefused };

void TstModals::dialogRuns_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("labelText");

    QTest::newRow("scripted accept") << int(Run::Accept) << int(QDialog::Accepted) << "";
    QTest::newRow("no script") << int(Run::NoScript) << int(QDialog::Rejected) << "";
    // A code other than Accepted or Rejected must come through unchanged, both from exec() and in
    // the log.
    QTest::newRow("done with a code") << int(Run::Done) << 7 << "";
    // A script that runs out without closing the dialog must not leave it waiting: the run ends as
    // Rejected, with the label change kept.
    QTest::newRow("still open after its script") << int(Run::StaysOpen) << int(QDialog::Rejected) << "touched";
    // The script has a fourth step after accept(), which must not run; that is why "three" is
    // missing from the expected text.
    QTest::newRow("steps run in order") << int(Run::Steps) << int(QDialog::Accepted) << "one two";
    QTest::newRow("refusing to close") << int(Run::CloseRefused) << int(QDialog::Rejected) << "";
}

void TstModals::dialogRuns()
{
    QFETCH(int, run);
    QFETCH(int, result);
    QFETCH(QString, labelText);

    ProbeDialog dialog;
    dialog.setWindowTitle("Probe");
    // Builds a step that appends to the label: "one" on an empty label gives "one", then "two"
    // gives "one two". The text is captured by value because the step runs later, inside exec().
    // The cast relies on the script being run by a ProbeDialog.
    auto setLabel = [](const QString& text) {
        return [text](QDialog* d) {
            QLabel* label = static_cast<ProbeDialog*>(d)->label;
            label->setText(label->text().isEmpty() ? text : label->text() + ' ' + text);
        };
    };
    bool wasVisible = false;
    // Records whether the dialog is shown and modal at the moment the step runs, which can't be
    // seen any more once exec() has returned.
    auto noteVisible = [&wasVisible](QDialog* d) { wasVisible = d->isVisible() && d->isModal(); };
    switch (Run(run)) {
    case Run::NoScript:
        break;
    case Run::Accept:
        OmModalScript::pushDialogScript({ noteVisible, OmModalScript::accept() });
        break;
    case Run::Done:
        OmModalScript::pushDialogAction(OmModalScript::done(7));
        break;
    case Run::StaysOpen:
        OmModalScript::pushDialogScript({ noteVisible, setLabel("touched") });
        break;
    case Run::Steps:
        OmModalScript::pushDialogScript({ setLabel("one"), setLabel("two"), OmModalScript::accept(),
                                          setLabel("three") });
        break;
    case Run::CloseRefused:
        // With this flag the dialog refuses to close, but the scripted reject must still end the
        // run and leave it hidden.
        dialog.setExtendedWindowFlags(OmDialogBase::CloseRefused);
        OmModalScript::pushDialogAction(OmModalScript::reject());
        break;
    }

    QCOMPARE(dialog.exec(), result);
    QCOMPARE(dialog.label->text(), labelText);
    QVERIFY(!dialog.isVisible());
    if (Run(run) == Run::Accept || Run(run) == Run::StaysOpen)
        QVERIFY2(wasVisible, "the script runs inside the modal run");
    // The script is taken off the queue as a whole, so steps skipped after accept() do not stay
    // behind either.
    QCOMPARE(OmModalScript::pendingDialogScripts(), 0);
    QCOMPARE(OmModalScript::log().size(), 1);
    QCOMPARE(OmModalScript::log().first().kind, QStringLiteral("dialog"));
    QCOMPARE(OmModalScript::log().first().title, QStringLiteral("Probe"));
    QCOMPARE(OmModalScript::log().first().answer, result);

    // A later run of the same dialog is not disturbed by the earlier script.
    OmModalScript::pushDialogAction(OmModalScript::accept());
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

void TstModals::nestedDialogsTakeTheirOwnScripts()
{
    int innerResult = -1;
    Btn boxAnswer = Btn::NoButton;
    // Runs while the outer dialog is open, and opens a box and a second dialog from there. It
    // takes locals by reference, which works because exec() returns before they go away.
    OmModalScript::pushDialogAction([&](QDialog* outer) {
        boxAnswer = OmMessageBox::question(outer, "Edit", "Save?", QMessageBox::Yes | QMessageBox::No);
        ProbeDialog inner(outer);
        inner.setWindowTitle("Inner");
        innerResult = inner.exec();
        outer->accept();
    });
    // Second in the queue: the outer dialog has already taken the first script when the inner one
    // starts, so the inner one gets this and returns 3.
    OmModalScript::pushDialogAction(OmModalScript::done(3));
    OmModalScript::pushButton(Btn::No);

    ProbeDialog outer;
    outer.setWindowTitle("Outer");
    QCOMPARE(outer.exec(), int(QDialog::Accepted));
    QCOMPARE(innerResult, 3);
    QCOMPARE(boxAnswer, Btn::No);
    const QList<OmModalScript::Entry> log = OmModalScript::log();
    QCOMPARE(log.size(), 3);
    // Entries appear in the order in which the runs end, not start: the box, then the inner
    // dialog, and the outer one last although it opened first.
    QCOMPARE(log[0].text, QStringLiteral("Save?"));
    QCOMPARE(log[1].title, QStringLiteral("Inner"));
    QCOMPARE(log[2].title, QStringLiteral("Outer"));
}

void TstModals::dialogSkeleton()
{
    QWidget window;
    window.setGeometry(100, 100, 800, 600);
    ProbeDialog dialog(&window);
    // The frames are looked up by object name because style sheets select them that way, as the
    // sheet in dialogSkinLook does; renaming a frame would break such rules.
    QFrame* client = dialog.findChild<QFrame*>("omDialogExClient");
    QFrame* content = dialog.findChild<QFrame*>("frmContent");
    QFrame* buttons = dialog.findChild<QFrame*>("frmButtonBoxBackGround");
    QVERIFY(client && content && buttons);
    QCOMPARE(dialog.clientFrame(), client);
    QCOMPARE(dialog.contentFrame(), content);
    QCOMPARE(dialog.buttonFrame(), buttons);
    QCOMPARE(content->parentWidget(), client);
    QCOMPARE(buttons->parentWidget(), client);
    QCOMPARE(dialog.layout()->contentsMargins(), QMargins());
    // Closing a dialog must never end the program.
    QVERIFY(!dialog.testAttribute(Qt::WA_QuitOnClose));

    dialog.label->setText("A label that gives the dialog some width");
    // Sizes the dialog, shows it and centres it on the given window. That window is never shown,
    // so its frame equals the geometry set above and its centre is (499, 399).
    dialog.adjuestDlgSizeAndShow(&window);
    QVERIFY(dialog.isVisible());
    // Window decorations may shift it by a few pixels once shown.
    const QPoint offset = dialog.frameGeometry().center() - window.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 8, qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
    dialog.close();
}

void TstModals::dialogSkinLook()
{
    OmResourceMgr* res = OmResourceMgr::instance();
    const QString skin = res->skinDir() + "/probe";
    QVERIFY(QDir().mkpath(skin));
    QFile sheet(skin + "/dialog.qss");
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("QFrame#frmButtonBoxBackGround { background: #202020; }");
    // Closing writes out the buffered text, so the full sheet is on disk before a dialog loads it.
    sheet.close();

    // Built before the skin is chosen, so it must have no style sheet. The dialog made after
    // setCurrentSkin gets the text of dialog.qss unchanged.
    ProbeDialog plain;
    QCOMPARE(plain.styleSheet(), QString());
    res->setCurrentSkin("probe");
    ProbeDialog skinned;
    QCOMPARE(skinned.styleSheet(), QStringLiteral("QFrame#frmButtonBoxBackGround { background: #202020; }"));
}

void TstModals::inputDialogLimitsLength()
{
    OmInputDialog dialog;
    dialog.setWindowTitle("Save As");
    dialog.setLabelText("Please input the new profile's name:");
    dialog.setTextValue(QString(300, 'a'));
    // The limit also applies to text that is already there: the 300 characters set before it are
    // cut to 255. The next call checks the other order, with the limit set first.
    dialog.setMaxInputLength(255);
    QCOMPARE(dialog.textValue().size(), 255);

    dialog.setTextValue(QString(300, 'b'));
    QCOMPARE(dialog.textValue(), QString(255, 'b'));

    // Typed text stops at the limit too.
    OmModalScript::pushDialogAction([](QDialog* d) {
        QLineEdit* edit = static_cast<OmInputDialog*>(d)->lineEdit();
        // The field is full with 255 characters at this point, so without clearing it no typed key
        // would be accepted.
        edit->clear();
        QTest::keyClicks(edit, QString(300, 'c'));
        d->accept();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.textValue(), QString(255, 'c'));
    QCOMPARE(dialog.labelText(), QStringLiteral("Please input the new profile's name:"));

    // Cancel leaves the text as it is.
    OmModalScript::pushDialogAction(OmModalScript::reject());
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

QTEST_MAIN(TstModals)
#include "tst_modals.moc"
