// Opens the segment editor on a generated clip, cuts it into three segments
// as a user would and saves a picture of the dialog for a person to look at:
// demo_cxtrimeditdialog <media file> <picture>, under Xvfb or offscreen.
#include "cxtrimeditdialog.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "omautotimeeidt.h"
#include "qffpreviewwrapper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QToolButton>

// Loads one media file into a list model, opens the trim dialog on that entry and works its
// controls by object name. No exec() runs, so the spin calls between steps are what let the dialog
// paint and handle queued events before it is touched again. The loop at the end edits one segment
// per pass, in whichever row currently shows its editors.
static void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    // Without WaitForMoreEvents, processEvents returns as soon as the queue is empty, so an idle
    // spell polls instead of sleeping.
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    CxVideoModel model;
    static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name, nullptr };
    model.setShownColumns(columns);
    auto* entry = new CxVideoItem(&model, nullptr);
    QString error;
    if (!entry->initFromFile(QString::fromLocal8Bit(argv[1]), error, false, QModelIndex()))
        return 1;
    model.rootItem()->insertItemNotify(entry, -1);

    CxTrimEditDialog dialog;
    dialog.setPreviewVolume(true, 50);
    if (!dialog.init(model.itemIndex(entry, 0)))
        return 1;
    dialog.resize(900, 700);
    dialog.show();
    spin(1500);
    // Gives the first editor of that name in a visible row that also shows the editor itself. With
    // no match, value(0) on the empty list yields null, so the loop below relies on one row being
    // open for editing.
    auto editors = [&](const char* name) {
        QList<OmAutoTimeEidt*> found;
        QLayout* layout = dialog.findChild<QWidget*>(QStringLiteral("listContent"))->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* row = layout->itemAt(i)->widget())
                if (row->isVisible() && row->findChild<OmAutoTimeEidt*>(QLatin1String(name))->isVisible())
                    found << row->findChild<OmAutoTimeEidt*>(QLatin1String(name));
        return found.value(0);
    };
    const QList<QPair<int, int>> sections = { { 1, 3 }, { 4, 7 }, { 8, 9 } };
    for (int i = 0; i < sections.size(); ++i) {
        // The first pass uses the row that is open after loading. Only passes 1 and 2 press the
        // button, which makes three segments in all: 1 to 3, 4 to 7 and 8 to 9 seconds.
        if (i > 0)
            dialog.findChild<QToolButton*>(QStringLiteral("btnPieceNew"))->click();
        spin(300);
        editors("tmTrimEnd")->setSeconds(sections[i].second);
        editors("tmTrimStart")->setSeconds(sections[i].first);
        spin(1000);
    }
    dialog.grab().save(QString::fromLocal8Bit(argv[2]));
    return 0;
}
