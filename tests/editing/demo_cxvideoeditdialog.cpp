// demo_cxvideoeditdialog <folder> <media>...: opens the edit dialog on the
// first file with a few edits, plays it for a moment and saves pictures of
// the crop, effect and watermark pages into folder. Run it under Xvfb.

#include "cxprofileitem.h"
#include "cxvideoeditdialog.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "listfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

// Fills a list with the media files named on the command line, opens the edit dialog on the first
// one that loads and sets its controls by object name, page by page. After each page it waits in a
// local event loop, so that the preview can catch up, and then grabs the dialog into a PNG in the
// folder. The edits add up: the effect, watermark and 3D pictures are taken with the earlier crop
// still set.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Returns null when the dialog has no child of that type and name. The calls below dereference the
// result directly, so the names must match the dialog's object names.
template <typename T>
T* part(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: demo_cxvideoeditdialog <folder> <media>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    TestCatalogue catalogue;
    CxProfileItem* profile = catalogue.add(1, QStringLiteral("MP4 Video"));
    profile->width = 1280;
    profile->height = 720;
    profile->displayRatioWidth = 16;
    profile->displayRatioHeight = 9;
    CxVideoModel model;
    static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name, nullptr };
    model.setShownColumns(columns);
    model.setProfileModel(&catalogue.model);
    CxVideoItem* first = nullptr;
    for (int i = 2; i < argc; ++i) {
        auto* entry = new CxVideoItem(&model, nullptr);
        QString error;
        if (!entry->initFromFile(QString::fromLocal8Bit(argv[i]), error, false, catalogue.index(profile))) {
            fprintf(stderr, "%s: %s\n", argv[i], qPrintable(error));
            // This entry has not been inserted into the list, so it is deleted here, and the loop
            // goes on with the next file.
            delete entry;
            continue;
        }
        model.adoptLoadedItem(entry);
        model.rootItem()->insertItemNotify(entry, -1);
        // Keeps the first file that loads, not simply the first argument: if argv[2] fails and
        // argv[3] loads, the dialog opens on argv[3].
        if (!first)
            first = entry;
    }
    if (!first)
        return 1;

    CxVideoEditDialog dialog;
    dialog.setPreviewVolume(true, 50);
    dialog.init(&model, model.itemIndex(first, 0), CxVideoEditDialog::PageCrop);
    dialog.show();
    wait(100);
    // A QSpinBox limits setValue to its range, so where the dialog allows less than these values
    // the picture shows the limited crop.
    part<QSpinBox>(&dialog, "spinCropWidth")->setValue(960);
    part<QSpinBox>(&dialog, "spinCropLeft")->setValue(160);
    part<QSpinBox>(&dialog, "spinCropTop")->setValue(90);
    part<QToolButton>(&dialog, "btnPlay")->click();
    wait(1200);
    // Playback is paused before the grab, and the short wait lets the last events settle, so the
    // picture shows a standing frame.
    part<QToolButton>(&dialog, "btnPause")->click();
    wait(200);
    dialog.grab().save(folder + QStringLiteral("/edit_crop.png"));

    part<QToolButton>(&dialog, "btnEffect")->click();
    part<QSpinBox>(&dialog, "spinBrightness")->setValue(30);
    part<QSpinBox>(&dialog, "spinSaturation")->setValue(-60);
    wait(400);
    dialog.grab().save(folder + QStringLiteral("/edit_effect.png"));

    part<QToolButton>(&dialog, "btnWatermark")->click();
    part<QCheckBox>(&dialog, "chkWatermarkEnable")->setChecked(true);
    auto* text = part<QLineEdit>(&dialog, "edtWatermarkText");
    text->setFocus();
    text->setText(QStringLiteral("Transcoder"));
    // QLineEdit sends textEdited only for typing, not for setText, so the signal is emitted by
    // hand to reach whatever listens for user input.
    emit text->textEdited(text->text());
    part<QSpinBox>(&dialog, "spinWatermarkLeft")->setValue(40);
    part<QSpinBox>(&dialog, "spinWatermarkTop")->setValue(40);
    wait(600);
    dialog.grab().save(folder + QStringLiteral("/edit_watermark.png"));
    part<QToolButton>(&dialog, "btn3D")->click();
    part<QCheckBox>(&dialog, "chk3DEnable")->setChecked(true);
    wait(600);
    dialog.grab().save(folder + QStringLiteral("/edit_3d.png"));
    // DEMO_HOLD keeps the dialog open for that many milliseconds, for example 5000 for five
    // seconds. Text that is no number reads as 0 and ends the wait at once.
    if (qEnvironmentVariableIsSet("DEMO_HOLD"))
        wait(qEnvironmentVariableIntValue("DEMO_HOLD"));
    return 0;
}
