// Shows a profile box over the browser fixture and opens its popup; with
// --shot it saves a picture of the screen around the open popup and quits.
// Each pick prints "changed <group id>:<profile id>". With --settings G:P it
// shows the profile settings dialog for that profile of the shipped catalogue
// instead (with --shot, a picture of the dialog).
#include "browserfixture.h"
#include "cxprofilebox.h"
#include "cxprofilemodel.h"
#include "cxprofilesettingdlg.h"
#include "cxprofileview.h"
#include "omautoscrolllistview.h"
#include "omresourcemgr.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

// The settings branch returns before the browser window is built, so --search, --group and
// --large-icon have no effect together with --settings. With --shot the exit status starts at 1
// and turns 0 only after the picture has been saved, so closing the window too early counts as a
// failure.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Profile browser demo"));
    parser.addHelpOption();
    const QCommandLineOption shot(QStringLiteral("shot"),
                                  QStringLiteral("Save a picture of the open popup to <file> and quit."),
                                  QStringLiteral("file"));
    const QCommandLineOption search(QStringLiteral("search"),
                                    QStringLiteral("Type <text> into the search box first."),
                                    QStringLiteral("text"));
    const QCommandLineOption group(QStringLiteral("group"),
                                   QStringLiteral("Show the group with id <id> first."),
                                   QStringLiteral("id"));
    const QCommandLineOption largeIcon(QStringLiteral("large-icon"),
                                       QStringLiteral("Show the large picture in the box."));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Show the settings dialog for profile <group:profile>."),
                                      QStringLiteral("group:profile"));
    parser.addOptions({ shot, search, group, largeIcon, settings });
    parser.process(app);

    OmResourceMgr* res = OmResourceMgr::instance();
    res->setCurrentSkin(QStringLiteral("default"));
    if (parser.isSet(settings)) {
        // The user and recent profile files are looked for in a fresh temporary folder, so the run
        // starts without saved profiles. Declared before the model, the folder is removed after
        // the model is gone.
        QTemporaryDir home;
        CxProfileModel shipped;
        if (!shipped.loadProfileFromDB(res->profileDBPath(), 1, res->profileIconDir(),
                                       home.filePath(QStringLiteral("UserProfileSet")),
                                       home.filePath(QStringLiteral("RecentUsedProfileSet")))) {
            QTextStream(stderr) << "cannot read " << res->profileDBPath() << '\n';
            return 1;
        }
        // "5:12" gives group 5 and profile 12. A missing or non-numeric part becomes 0, so a plain
        // "5" asks for profile 0 of group 5.
        const QStringList ids = parser.value(settings).split(QLatin1Char(':'));
        CxProfileSettingDlg dialog;
        dialog.init(&shipped, shipped.indexByGroupIDAndProfileID(ids.value(0).toInt(), ids.value(1).toInt()),
                    nullptr, nullptr, false);
        dialog.move(40, 40);
        dialog.show();
        if (!parser.isSet(shot))
            return app.exec();
        int saved = 1;
        // The delay gives the dialog time to be laid out and painted. The lambda may hold locals
        // by reference because app.exec() below runs while they are still in scope.
        QTimer::singleShot(500, [&] {
            saved = dialog.grab().save(parser.value(shot)) ? 0 : 1;
            app.quit();
        });
        app.exec();
        return saved;
    }

    // Declared before the window, so the window and its box are destroyed before the catalogue
    // whose model they show.
    BrowserFixture catalogue;
    CxProfileModel* model = catalogue.model();
    model->addRecentUsedProfile(catalogue.index(BrowserFixture::Audio, 42));
    model->addRecentUsedProfile(catalogue.index(BrowserFixture::HD, 12));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Profile browser"));
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Profile:"), &window));
    auto* box = new CxProfileBox(&window);
    box->setMinimumWidth(320);
    if (parser.isSet(largeIcon)) {
        box->setShowMode(CxProfileBox::ShowLargeIcon);
        box->setMinimumHeight(56);
    }
    layout->addWidget(box, 1);
    layout->setAlignment(Qt::AlignTop);
    box->setProfileModel(model, catalogue.index(BrowserFixture::General, 1));
    // Connected after the box has its first profile, so setting that profile prints nothing and
    // later changes do.
    QObject::connect(box, &CxProfileBox::currentItemIndexChanged, [](const QModelIndex& index) {
        // The internal id packs the group into the upper 16 bits and the profile into the lower
        // ones: 262156 is 4 * 65536 + 12 and prints "changed 4:12". An invalid index has the id 0
        // and prints "changed 0:0".
        const quint32 id = quint32(index.internalId());
        std::printf("changed %u:%u\n", id >> 16, id & 0xFFFF);
        // Output to a pipe is buffered in blocks, so without the flush a reading program would not
        // see a pick at once.
        std::fflush(stdout);
    });
    window.resize(520, 480);
    window.move(40, 40);
    window.show();

    if (!parser.isSet(shot))
        return app.exec();

    const QString file = parser.value(shot);
    int status = 1;
    QTimer::singleShot(300, [&] {
        box->showPopup();
        CxProfileView* view = box->profileView();
        if (parser.isSet(group)) {
            const QModelIndex row = model->groupModelIndex(model->groupByID(parser.value(group).toInt()));
            // The parts are found by object name; if one is not found, its option is skipped and
            // the picture is still taken.
            if (auto* list = view->findChild<OmAutoScrollListView*>(QStringLiteral("lstGroup")))
                list->setCurrentIndex(row);
        }
        if (parser.isSet(search)) {
            if (auto* edit = view->findChild<QLineEdit*>(QStringLiteral("editSearch"))) {
                edit->setFocus();
                // setText() emits textChanged() but not textEdited(), unlike real typing.
                edit->setText(parser.value(search));
            }
        }
        // The second wait lets the popup show the new group or search. The view is captured by
        // value because it is a local of the outer lambda, which has returned by then; the other
        // captures live in main().
        QTimer::singleShot(500, [&, view] {
            // The popup may be a window of its own, reaching past the main one, so the screen is
            // grabbed over both frames plus 10 pixels on each side.
            const QRect area = window.frameGeometry().united(view->window()->frameGeometry()).adjusted(-10, -10, 10, 10);
            const QPixmap picture = window.screen()->grabWindow(0, area.x(), area.y(),
                                                                area.width(), area.height());
            status = picture.save(file) ? 0 : 1;
            QTextStream(stderr) << (status == 0 ? "saved " : "could not save ") << file << '\n';
            app.quit();
        });
    });
    app.exec();
    return status;
}
