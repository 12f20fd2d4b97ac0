#pragma once

// What the edit dialog's tests share: a list of real entries made from the
// generated media, each converting to a profile of a small catalogue, and the
// dialog opened on one of them as the central panel opens it.

#include "cxvideoeditdialog.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "listfixture.h"
#include "ommodalscript.h"

#include <QTest>

#include <memory>

inline QString mediaFixture(const char* name)
{
    return QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + QLatin1String(name);
}

template <typename T>
T* partOf(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

struct EditStage
{
    EditStage()
    {
        OmModalScript::setEnabled(true);
        OmModalScript::clear();
        mp4 = catalogue.add(1, QStringLiteral("MP4 Video"));
        mp4->width = 320;
        mp4->height = 240;
        static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name,
                                               CxVideoModelItem::cxvideo_column_duration, nullptr };
        model.setShownColumns(columns);
        model.setProfileModel(&catalogue.model);
    }
    ~EditStage()
    {
        dialog.reset();
        OmModalScript::clear();
    }

    // A profile of the given output size and display aspect (0:0 for none).
    CxProfileItem* addProfile(int id, int width, int height, int aspectWidth = 0, int aspectHeight = 0)
    {
        CxProfileItem* profile = catalogue.add(id, QStringLiteral("Profile %1").arg(id));
        profile->width = width;
        profile->height = height;
        profile->displayRatioWidth = aspectWidth;
        profile->displayRatioHeight = aspectHeight;
        return profile;
    }

    CxVideoItem* add(const QString& path, CxProfileItem* profile = nullptr)
    {
        auto* entry = new CxVideoItem(&model, nullptr);
        QString error;
        if (!entry->initFromFile(path, error, false, catalogue.index(profile ? profile : mp4)))
            qFatal("cannot load %s: %s", qPrintable(path), qPrintable(error));
        model.adoptLoadedItem(entry);
        model.rootItem()->insertItemNotify(entry, -1);
        return entry;
    }

    CxVideoEditDialog* open(CxVideoModelItem* entry, int page)
    {
        dialog = std::make_unique<CxVideoEditDialog>();
        dialog->setPreviewVolume(true, 50);
        if (!dialog->init(&model, model.itemIndex(entry, 0), page))
            return nullptr;
        dialog->show();
        QTest::qWait(20);
        return dialog.get();
    }

    template <typename T>
    T* part(const char* name)
    {
        return partOf<T>(dialog.get(), name);
    }

    TestCatalogue catalogue;
    CxProfileItem* mp4 = nullptr;
    CxVideoModel model;
    std::unique_ptr<CxVideoEditDialog> dialog;
};
