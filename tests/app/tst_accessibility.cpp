// Every window of the program read as assistive technology reads it: each
// control a user can reach has a name of its own, the list's headers read
// as they are shown, and the main window is walked with Tab.
#include "atisupportnotifydlg.h"
#include "autoshutdowndlg.h"
#include "brellmessagebox.h"
#include "converterrordlg.h"
#include "cxadddvdprocessingdlg.h"
#include "cxaddfileprocessingdlg.h"
#include "cxaddfileresultdlg.h"
#include "cxconvertfileoverwritedlg.h"
#include "cxdvdparsermodedlg.h"
#include "cxfilecannotconvertdlg.h"
#include "cxmissingfilesdlg.h"
#include "cxprofilebox.h"
#include "cxprofilesettingdlg.h"
#include "cxprofileview.h"
#include "cxtrimeditdialog.h"
#include "cxvideoeditdialog.h"
#include "cxvideoeditdlg.h"
#include "cxvideoitempropertydlg.h"
#include "cxvideomodel.h"
#include "cxvideoplayer.h"
#include "cxvideoview.h"
#include "loadfixture.h"
#include "ominputdialog.h"
#include "ommodalscript.h"
#include "omsettings.h"
#include "optiondialog.h"
#include "programharness.h"
#include "testhome.h"
#include "transcoderdlg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStyle>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Inspect = std::function<void(QWidget* window)>;
// Opens a window as the program shows it, runs inspect on it while it is
// shown, and closes it again.
using WindowFactory = std::function<void(const Inspect& inspect)>;

// A dialog made on its own, shown without a parent.
template <typename Dialog>
WindowFactory dialogOf()
{
    return [](const Inspect& inspect) {
        auto dialog = std::make_unique<Dialog>(nullptr);
        dialog->show();
        if (QTest::qWaitForWindowExposed(dialog.get()))
            inspect(dialog.get());
    };
}

// The preferences, filled as the main window opens them.
void openPreferences(const Inspect& inspect)
{
    OptionDialog dialog;
    dialog.loadSettings();
    dialog.show();
    if (QTest::qWaitForWindowExposed(&dialog))
        inspect(&dialog);
}

// The Blu-ray failure box, as the list shows it.
void openBluRayFailure(const Inspect& inspect)
{
    brellMessageBox box(nullptr);
    box.setWindowTitle(QStringLiteral("Transcoder"));
    box.setIcon(box.style()->standardIcon(QStyle::SP_MessageBoxInformation));
    box.show();
    if (QTest::qWaitForWindowExposed(&box))
        inspect(&box);
}

// The name question of the profile settings' Save As.
void openNameInput(const Inspect& inspect)
{
    OmInputDialog input;
    input.setWindowTitle(QStringLiteral("Save As"));
    input.setLabelText(QStringLiteral("Please input the new profile's name:"));
    input.show();
    if (QTest::qWaitForWindowExposed(&input))
        inspect(&input);
}

// The program's own frame, as it starts.
void openMainWindow(const Inspect& inspect)
{
    QCOMPARE(ProgramHarness::run(inspect), 0);
}

// The frame with a file in its list: the list, its cells and the track
// boxes filled from the file's streams.
void openMainWindowWithFile(const Inspect& inspect)
{
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 auto* box = frame->findChild<CxProfileBox*>("cmbProfile");
                 QVERIFY(model && box);
                 OmModalScript::pushDialogAction(runUntilClosed());
                 model->appendFiles({ QStringLiteral(TRANSCODER_FIXTURE_DIR "/multi.mkv") }, false, box->currentItemIndex(),
                                    frame);
                 QVERIFY(spinUntil([model] { return model->rowCount() > 0; }));
                 auto* view = frame->findChild<CxVideoView*>("cxVideoView");
                 view->setCurrentIndex(model->index(0, 0));
                 QVERIFY(spinUntil([frame] { return frame->findChild<QComboBox*>("cmbAudioTrack")->isEnabled(); }));
                 inspect(frame);
                 OmModalScript::pushButton(QMessageBox::Yes);
                 frame->close();
             }),
             0);
}

// The profile browser, dropped down from the main window's profile box.
void openProfileBrowser(const Inspect& inspect)
{
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* box = frame->findChild<CxProfileBox*>("cmbProfile");
                 QVERIFY(box);
                 box->showPopup();
                 CxProfileView* view = box->profileView();
                 QVERIFY(view && QTest::qWaitForWindowExposed(view->window()));
                 inspect(view->window());
                 box->hidePopup();
             }),
             0);
}

struct WindowRow
{
    const char* name;
    WindowFactory open;
};

// One row for each window and dialog of the program; a new dialog joins
// with a row of its own.
const WindowRow windowRows[] = {
    { "main window", openMainWindow },
    { "main window with a file", openMainWindowWithFile },
    { "profile browser", openProfileBrowser },
    { "progress dialog", dialogOf<TranscoderDlg>() },
    { "shut-down notice", dialogOf<AutoShutDownDlg>() },
    { "conversion errors", dialogOf<ConvertErrorDlg>() },
    { "missing files", dialogOf<cxMissingFilesdlg>() },
    { "adding files", dialogOf<CxAddFileProcessingDlg>() },
    { "files not added", dialogOf<CxAddFileResultDlg>() },
    { "files that cannot convert", dialogOf<CxFileCannotConvertDlg>() },
    { "outputs to overwrite", dialogOf<CxConvertFileOverwriteDlg>() },
    { "profile settings", dialogOf<CxProfileSettingDlg>() },
    { "media properties", dialogOf<CxVideoItemPropertyDlg>() },
    { "segment editor", dialogOf<CxTrimEditDialog>() },
    { "edit dialog", dialogOf<CxVideoEditDialog>() },
    { "preview player", dialogOf<CxVideoPlayer>() },
    { "preferences", openPreferences },
    { "GPU notice", dialogOf<ATISupportNotifyDlg>() },
    { "compact edit dialog", dialogOf<CxVideoEditDlg>() },
    { "DVD loading mode", dialogOf<CxDVDParserModeDlg>() },
    { "disc progress", dialogOf<CxAddDVDProcessingDlg>() },
    { "Blu-ray failure", openBluRayFailure },
    { "profile name input", openNameInput },
};

// Parts of a control that its own interface already speaks for: a box's
// editor, a list's cell editors.
bool isInnerPart(QWidget* widget, QWidget* window)
{
    for (QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up))
            return true;
        auto* view = qobject_cast<QAbstractItemView*>(up);
        if (view && view->viewport()->isAncestorOf(widget))
            return true;
    }
    return false;
}

bool isReachable(QWidget* widget, QWidget* window)
{
    // A label's name is its text; one that takes focus does so to let its text be copied.
    return widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(window) && !qobject_cast<QLabel*>(widget)
           && !isInnerPart(widget, window);
}

// The name a screen reader announces: the control's own, else its label's.
// Qt on Linux gives a combo box its current text as its name and ties it to
// its label by a relation, which is what is read first.
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return QString();
    QString name = face->role() == QAccessible::ComboBox ? widget->accessibleName() : face->text(QAccessible::Name);
    if (name.isEmpty()) {
        const auto labels = face->relations(QAccessible::Label);
        if (!labels.isEmpty())
            name = labels.first().first->text(QAccessible::Name);
    }
    return name;
}

QString describe(QWidget* widget)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
}

// The names of a window's reachable controls, or in problems what is wrong.
QStringList namesOf(QWidget* window, QStringList* problems)
{
    QStringList names;
    QHash<QString, QWidget*> owner;
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!isReachable(widget, window))
            continue;
        const QString name = spokenName(widget).trimmed();
        if (name.isEmpty()) {
            *problems << describe(widget) + " has no name";
            continue;
        }
        // "Volume:" on a label and "Volume" on a slider sound alike.
        const QString heard = name.endsWith(':') ? name.chopped(1) : name;
        if (QWidget* other = owner.value(heard))
            *problems << describe(widget) + " and " + describe(other) + " are both named \"" + name + '"';
        owner.insert(heard, widget);
        names << name;
    }
    return names;
}

QWidget* part(QWidget* frame, const char* name)
{
    auto* widget = frame->findChild<QWidget*>(name);
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

} // namespace

class TstAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyControlHasItsOwnName_data();
    void everyControlHasItsOwnName();
    void mainFieldsReadTheirLabels();
    void listHeadersReadAsShown();
    void tabReachesEveryControlInOrder();
    void mainCommandsHaveShortcuts();

private:
    TestHome m_home;
};

void TstAccessibility::initTestCase()
{
    QAccessible::setActive(true);
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
}

void TstAccessibility::init()
{
    OmModalScript::clear();
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
}

void TstAccessibility::everyControlHasItsOwnName_data()
{
    QTest::addColumn<int>("row");
    for (const WindowRow& row : windowRows)
        QTest::newRow(row.name) << int(&row - windowRows);
}

void TstAccessibility::everyControlHasItsOwnName()
{
    QFETCH(int, row);
    QStringList problems;
    bool opened = false;
    windowRows[row].open([&](QWidget* window) {
        opened = true;
        namesOf(window, &problems);
        // Pages shown one at a time (the edit dialog's panels, the main
        // window's list behind its getting-started page) are read each in turn.
        for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
            if (!stack->isVisibleTo(window))
                continue;
            const int shown = stack->currentIndex();
            for (int page = 0; page < stack->count(); ++page) {
                stack->setCurrentIndex(page);
                namesOf(window, &problems);
            }
            stack->setCurrentIndex(shown);
        }
    });
    QVERIFY(opened);
    problems.removeDuplicates();
    // The failure message is cut short; the whole list goes to the log.
    for (const QString& problem : problems)
        qWarning("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void TstAccessibility::mainFieldsReadTheirLabels()
{
    QMap<QString, QString> read;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 for (const char* name : { "editDestination", "cmbAudioTrack", "cmbSubtitle", "cmbProfile" }) {
                     if (QWidget* widget = part(frame, name))
                         read.insert(name, spokenName(widget));
                 }
             }),
             0);
    QCOMPARE(read.value("editDestination"), QString("Destination:"));
    QCOMPARE(read.value("cmbAudioTrack"), QString("Audio Track:"));
    QCOMPARE(read.value("cmbSubtitle"), QString("Subtitle:"));
    QCOMPARE(read.value("cmbProfile"), QString("Profile:"));
}

void TstAccessibility::listHeadersReadAsShown()
{
    QStringList read;
    QStringList shown;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* view = frame->findChild<CxVideoView*>("cxVideoView");
                 QVERIFY(view);
                 QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
                 QVERIFY(face && face->tableInterface());
                 QHeaderView* header = view->header();
                 for (int column = 0; column < header->count(); ++column) {
                     if (header->isSectionHidden(column))
                         continue;
                     shown << view->cxVideoModel()->headerName(column);
                     // The view's first children are its header cells, one per column.
                     QAccessibleInterface* cell = face->child(column);
                     read << (cell && cell->role() == QAccessible::ColumnHeader ? cell->text(QAccessible::Name) : QString());
                 }
             }),
             0);
    QVERIFY(shown.contains("File Name"));
    QCOMPARE(read, shown);
}

void TstAccessibility::tabReachesEveryControlInOrder()
{
    QStringList reached;
    QStringList missed;
    // With a file in the list every control is enabled.
    openMainWindowWithFile([&](QWidget* frame) {
        QApplication::setActiveWindow(frame);
        frame->activateWindow();
        QList<QWidget*> expected;
        for (QWidget* widget : frame->findChildren<QWidget*>()) {
            // Of buttons that exclude each other, Tab stops on the chosen one.
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button && button->group() && button->group()->exclusive() && !button->isChecked())
                continue;
            if (isReachable(widget, frame) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
                expected << widget;
        }
        QVERIFY(!expected.isEmpty());
        expected.first()->setFocus(Qt::TabFocusReason);
        QWidget* start = QApplication::focusWidget();
        QVERIFY(start);
        QSet<QWidget*> seen;
        QWidget* current = start;
        do {
            seen.insert(current);
            reached << current->objectName();
            QTest::keyClick(current, Qt::Key_Tab);
            current = QApplication::focusWidget();
        } while (current && !seen.contains(current) && seen.size() < 200);
        for (QWidget* widget : expected) {
            if (!seen.contains(widget))
                missed << describe(widget);
        }
    });
    QVERIFY2(missed.isEmpty(), qPrintable("not reached with Tab: " + missed.join(", ")));
    // The output settings are walked as they stand on the screen; disabled
    // ones (a file without subtitles) are passed over.
    const QStringList settings = { "cmbAudioTrack", "cmbSubtitle", "cmbProfile", "btnProfileSetting",
                                   "btnProfileApplyToAll", "editDestination", "btnDestinationBrowse",
                                   "btnDestinationFolderOpen", "btnConvert" };
    QStringList order;
    for (const QString& name : reached) {
        if (settings.contains(name))
            order << name;
    }
    QStringList expected;
    for (const QString& name : settings) {
        if (order.contains(name))
            expected << name;
    }
    QVERIFY2(expected.size() >= 8, qPrintable(reached.join(' ')));
    const int from = order.indexOf(expected.first());
    QCOMPARE(order.mid(from) + order.mid(0, from), expected);
}

void TstAccessibility::mainCommandsHaveShortcuts()
{
    QMap<QString, QKeySequence> keys;
    QStringList clashes;
    QStringList menus;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 // Each menu of the bar opens with Alt and a letter of its own.
                 QSet<QChar> letters;
                 for (QAction* menu : frame->findChild<QMenuBar*>()->actions()) {
                     const int amp = menu->text().indexOf('&');
                     const QChar letter = amp >= 0 ? menu->text().at(amp + 1).toLower() : QChar();
                     if (letter.isNull() || letters.contains(letter))
                         menus << menu->text();
                     letters.insert(letter);
                 }
                 QHash<QKeySequence, QString> taken;
                 for (QAction* action : frame->findChildren<QAction*>()) {
                     for (const QKeySequence& key : action->shortcuts()) {
                         if (taken.contains(key) && taken.value(key) != action->objectName())
                             clashes << key.toString() + ": " + taken.value(key) + ", " + action->objectName();
                         taken.insert(key, action->objectName());
                     }
                     if (!action->objectName().isEmpty())
                         keys.insert(action->objectName(), action->shortcut());
                 }
             }),
             0);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
    QVERIFY2(menus.isEmpty(), qPrintable("menus without a letter of their own: " + menus.join(", ")));
    QCOMPARE(keys.value("actionAddVideo"), QKeySequence(QKeySequence::Open));
    QCOMPARE(keys.value("actionAddFolder"), QKeySequence("Ctrl+Shift+O"));
    QCOMPARE(keys.value("actionProperties"), QKeySequence("Alt+Return"));
    QCOMPARE(keys.value("actionRename"), QKeySequence(Qt::Key_F2));
    QCOMPARE(keys.value("actionRemove"), QKeySequence(QKeySequence::Delete));
    QCOMPARE(keys.value("actionOptions"), QKeySequence("Ctrl+,"));
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
