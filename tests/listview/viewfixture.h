/*
 * Writes a small product file for the switches, shows a list view on its own model and adds fake
 * entries to it. The switches go through the process-wide product info, so a test sets them before
 * it builds a ViewFixture, and adds entries after that. The constructor can't report a failure, so
 * tests check ready before they use the view.
 */
#pragma once

// A shown list view on a model of fake entries, with the product switches a
// test asks for.

#include "cxvideomodel.h"
#include "cxvideoview.h"
#include "fakelistentries.h"
#include "omproductinfo.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

inline bool setProductSwitches(const QTemporaryDir& dir, bool zenith, bool profileLock)
{
    // A new file each time: a rewritten one of the same size may be read from a cache.
    static int files = 0;
    const QString path = dir.filePath(QStringLiteral("product%1.ini").arg(++files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("[Product]\nName=View\n[Params]\n");
    file.write(zenith ? "zenithProduct=1\n" : "zenithProduct=0\n");
    file.write(profileLock ? "ProfileChangeDisabled=1\n" : "ProfileChangeDisabled=0\n");
    // Closing flushes the buffered text, which has to be in the file before reload() is called.
    file.close();
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(path));
    return OmProductInfo::instance()->reload();
}

inline FakeEntry* addFakeEntry(CxVideoModel* model, CxVideoModelItem* parent, const QString& name)
{
    auto* entry = new FakeEntry(model, name);
    // The cast is not checked, so parent must be a container, such as the root item or a
    // FakeGroup. Position -1 appends, which keeps rows in the order of the calls.
    static_cast<CxVideoModelItemContainer*>(parent)->insertItemNotify(entry, -1);
    return entry;
}

inline FakeGroup* addFakeGroup(CxVideoModel* model, CxVideoModelItem* parent, const QString& name)
{
    auto* group = new FakeGroup(model, name);
    static_cast<CxVideoModelItemContainer*>(parent)->insertItemNotify(group, -1);
    return group;
}

struct ViewFixture
{
    explicit ViewFixture(int width = 800, int height = 400)
    {
        view = std::make_unique<CxVideoView>();
        // Without a frame and a vertical scroll bar the viewport is exactly as wide as the
        // requested width.
        view->setFrameShape(QFrame::NoFrame);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setModel(&model);
        view->resize(width, height);
        view->show();
        ready = QTest::qWaitForWindowExposed(view.get());
    }

    int width(const char* key) const
    {
        return view->header()->sectionSize(model.keyColumn(key));
    }
    bool hidden(const char* key) const
    {
        return view->header()->isSectionHidden(model.keyColumn(key));
    }
    // The keys of the shown columns, in visual order.
    QStringList shownColumns() const
    {
        QStringList keys;
        const QHeaderView* header = view->header();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (!header->isSectionHidden(section))
                keys.append(QString::fromLatin1(model.columnKey(section)));
        }
        return keys;
    }
    QModelIndex row(int n) const { return model.index(n, 0); }

    // Declared before view, so the view is destroyed first and does not outlive its model.
    CxVideoModel model;
    std::unique_ptr<CxVideoView> view;
    bool ready = false;
};
