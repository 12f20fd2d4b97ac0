// Shows the conversion list with a few mixed entries in list and report mode,
// with the shipped skin, and saves a picture of each into the folder named on
// the command line.

#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "cxvideoview.h"
#include "fakelistentries.h"
#include "omresourcemgr.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// An entry that answers every text column, as a probed file would.
class DemoEntry : public FakeEntry
{
public:
    // The one length fills both the duration and the trimmed length column, so the entry reads as
    // one that has not been cut. Empty texts are stored under their keys too, which columnData
    // relies on.
    DemoEntry(CxVideoModel* model, const QString& name, const QString& resolution, const QString& length,
              const QString& profile, const QString& output)
        : FakeEntry(model, name)
        , m_texts { { CxVideoModelItem::cxvideo_column_resolution, resolution },
                    { CxVideoModelItem::cxvideo_column_duration, length },
                    { CxVideoModelItem::cxvideo_column_trimmed_length, length },
                    { CxVideoModelItem::cxvideo_column_profile, profile },
                    { CxVideoModelItem::cxvideo_column_output, output } }
    {
    }
    QVariant columnData(const QString& key, int role) override
    {
        // The presence of the key decides, not its text: the podcast's empty resolution and the
        // children's empty profile are answered as empty strings. Other roles and keys outside the
        // table go to FakeEntry.
        if (role == Qt::DisplayRole && m_texts.contains(key))
            return m_texts.value(key);
        return FakeEntry::columnData(key, role);
    }
    Qt::ItemFlags columnFlags(const QString& key) override
    {
        // Item views open an editor only on cells with the editable flag, so the output and
        // profile cells carry it here.
        if (key == QLatin1String(CxVideoModelItem::cxvideo_column_output)
            || key == QLatin1String(CxVideoModelItem::cxvideo_column_profile))
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        return FakeEntry::columnFlags(key) | Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    QHash<QString, QString> m_texts;
};

} // namespace

// Fills the model first, then lets two chained timers take the pictures once the event loop runs.
// The folder has to be the first argument, with --stay after it, and has to exist, because saving
// a picture creates no folder.
int main(int argc, char** argv)
{
    // A data folder set by the caller wins over the built-in one. It is put into the environment
    // before the application and the skin are set up.
    if (qEnvironmentVariableIsEmpty("TRANSCODER_DATA_DIR"))
        qputenv("TRANSCODER_DATA_DIR", TRANSCODER_DATA_OUT);
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    OmResourceMgr::instance()->setCurrentSkin(QStringLiteral("default"));

    CxVideoModel model;
    // Declared after the model, so it is destroyed first and does not outlive the model it shows.
    CxVideoView view;
    view.setWindowTitle(QStringLiteral("Conversion list"));
    view.setModel(&model);
    model.setCxVideoView(&view);
    const struct
    {
        const char* name;
        const char* resolution;
        const char* length;
        const char* profile;
        const char* output;
        int kind; // 0 video, 1 audio output, 2 3D video, 3 sound file
    } rows[] = {
        { "holiday_2024.mp4", "1920*1080", "00:02:31", "MP4 Video (H.264)", "holiday_2024", 0 },
        { "interview.mkv", "1280*720", "00:41:07", "WebM Video", "interview", 2 },
        { "concert.mov", "1920*1080", "01:12:55", "MP3 Audio", "concert", 1 },
        { "podcast_episode_with_a_rather_long_name_042.wav", "", "00:58:12", "AAC Audio", "podcast_042", 3 },
    };
    for (const auto& row : rows) {
        auto* entry = new DemoEntry(&model, QString::fromUtf8(row.name), QString::fromUtf8(row.resolution),
                                    QString::fromUtf8(row.length), QString::fromUtf8(row.profile),
                                    QString::fromUtf8(row.output));
        CIInput& input = entry->makeInput(QStringLiteral("ufile:/media/") + QString::fromUtf8(row.name), 60,
                                          row.kind == 3 ? 0 : 1);
        if (row.kind == 2) {
            input.editFlags |= Edit3D;
            input.video3D.outputType = 1;
        }
        COOutput& output = entry->makeOutput(row.kind == 1 || row.kind == 3 ? 1 : 0);
        // This row alone gets an output size of its own: the source text says 1920*1080 while the
        // conversion is 1280*720. The other rows leave the size at its default.
        if (row.kind == 0) {
            output.width = 1280;
            output.height = 720;
        }
        // The picture follows the source, not the output: the concert, converted to audio (kind
        // 1), keeps the video picture, and only the sound file gets the audio one.
        const QImage thumb = row.kind == 3 ? view.imgThumbAudioImage() : view.imgThumbVideoImage();
        entry->setThumbnail(thumb);
        entry->setDecorationThumbnail(thumb.scaled(48, 36));
        model.rootItem()->insertItemNotify(entry, -1);
    }
    // A group with two children, shown expanded.
    auto* group = new FakeGroup(&model, QStringLiteral("Merged clips"), CxVideoModelItem::Type_MergedItem);
    group->setThumbnail(view.imgThumbMergeImage());
    group->setDecorationThumbnail(view.imgThumbMergeImage().scaled(48, 36));
    // Position -1 appends, so after the four entries above the group becomes row 4, the row
    // expanded below.
    model.rootItem()->insertItemNotify(group, -1);
    for (const char* name : { "part_one.mp4", "part_two.mp4" }) {
        auto* child = new DemoEntry(&model, QString::fromUtf8(name), QStringLiteral("640*360"), QStringLiteral("00:00:30"),
                                    QString(), QString());
        child->makeInput(QStringLiteral("ufile:/media/") + QString::fromUtf8(name));
        child->setThumbnail(view.imgThumbVideoImage());
        child->setDecorationThumbnail(view.imgThumbVideoImage().scaled(48, 36));
        group->insertItemNotify(child, -1);
    }
    // Row 2 is concert.mov and row 0 is holiday_2024.mp4, so the pictures also show an unchecked
    // box and a playing entry.
    static_cast<CxVideoModelItem*>(model.rootItem()->item(2))->setCheckState(Qt::Unchecked);
    static_cast<CxVideoModelItem*>(model.rootItem()->item(0))->setPlayState(CxVideoModelItem::PlayStatePlaying);
    view.expand(model.index(4, 0));
    view.resize(900, 560);
    view.show();
    view.selectItem(model.index(1, 0));

    // The pause lets the shown list lay out and paint before it is grabbed. The second timer
    // starts only after the mode switch, so report mode gets the same pause. Capturing by
    // reference holds because main's locals live until exec() returns.
    QTimer::singleShot(300, &view, [&]() {
        view.grab().save(folder + QStringLiteral("/list-mode.png"));
        view.setViewMode(CxVideoView::ReportMode);
        QTimer::singleShot(300, &view, [&]() {
            view.grab().save(folder + QStringLiteral("/report-mode.png"));
            // --stay keeps the list open, for reading it through assistive technology.
            if (!app.arguments().contains(QStringLiteral("--stay")))
                app.quit();
        });
    });
    return app.exec();
}
