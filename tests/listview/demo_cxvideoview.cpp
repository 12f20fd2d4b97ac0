// Shows the conversion list with a few entries in list and report mode and
// saves a picture of each into the folder named on the command line.

#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "cxvideoview.h"
#include "fakelistentries.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// An entry that answers every text column, as a probed file would.
class DemoEntry : public FakeEntry
{
public:
    DemoEntry(CxVideoModel* model, const QString& name, const QString& length, const QString& profile,
              const QString& output)
        : FakeEntry(model, name)
        , m_texts{ { CxVideoModelItem::cxvideo_column_duration, length },
                   { CxVideoModelItem::cxvideo_column_trimmed_length, length },
                   { CxVideoModelItem::cxvideo_column_profile, profile },
                   { CxVideoModelItem::cxvideo_column_output, output } }
    {
    }
    QVariant columnData(const QString& key, int role) override
    {
        if (role == Qt::DisplayRole && m_texts.contains(key))
            return m_texts.value(key);
        return FakeEntry::columnData(key, role);
    }

private:
    QHash<QString, QString> m_texts;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QFile skin(QStringLiteral(TRANSCODER_SOURCE_DIR "/data/skins/default/style.qss"));
    if (skin.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(skin.readAll()));

    CxVideoModel model;
    CxVideoView view;
    view.setWindowTitle(QStringLiteral("Conversion list"));
    view.setModel(&model);
    model.setCxVideoView(&view);
    const struct { const char* name; const char* length; const char* profile; const char* output; } rows[] = {
        { "holiday_2024.mp4", "00:02:31", "MP4 Video (H.264)", "holiday_2024" },
        { "interview.mkv", "00:41:07", "WebM Video", "interview" },
        { "concert.mov", "01:12:55", "MP3 Audio", "concert" },
        { "timelapse.avi", "00:00:48", "MP4 Video (H.264)", "timelapse" },
    };
    for (const auto& row : rows) {
        auto* entry = new DemoEntry(&model, QString::fromUtf8(row.name), QString::fromUtf8(row.length),
                                    QString::fromUtf8(row.profile), QString::fromUtf8(row.output));
        model.rootItem()->insertItemNotify(entry, -1);
    }
    static_cast<CxVideoModelItem*>(model.rootItem()->item(2))->setCheckState(Qt::Unchecked);
    view.resize(760, 260);
    view.show();
    view.selectItem(model.index(1, 0));

    QTimer::singleShot(300, &view, [&]() {
        view.grab().save(folder + QStringLiteral("/list-mode.png"));
        view.setViewMode(CxVideoView::ReportMode);
        QTimer::singleShot(300, &view, [&]() {
            view.grab().save(folder + QStringLiteral("/report-mode.png"));
            app.quit();
        });
    });
    return app.exec();
}
