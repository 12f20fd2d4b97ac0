#pragma once

// What the disc-loading tests share: a list with the name and output columns
// over a one-profile catalogue, checked by Qt's model tester, copies of the
// generated discs, and the names of the rows.

#include "cxvideomodel.h"
#include "listfixture.h"
#include "ommodalscript.h"
#include "treecopy.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class DiscListFixture
{
public:
    // Copies the generated disc folder fixtureName as discName.
    bool prepare(const char* fixtureName, const char* discName)
    {
        OmModalScript::setEnabled(true);
        mp4 = catalogue.add(1, QStringLiteral("MP4 Video"));
        disc = dir.filePath(QLatin1String(discName));
        return copyTree(QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + QLatin1String(fixtureName), disc);
    }

    void makeModel()
    {
        static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name,
                                               CxVideoModelItem::cxvideo_column_output, nullptr };
        OmModalScript::clear();
        model = std::make_unique<CxVideoModel>();
        model->setShownColumns(columns);
        model->setProfileModel(&catalogue.model);
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // Drops the list and the loaders' objects scheduled for deletion.
    void dropModel()
    {
        tester.reset();
        model.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QModelIndex profile() const { return catalogue.index(mp4); }

    QStringList rowNames(const QModelIndex& parent = QModelIndex()) const
    {
        QStringList names;
        for (int row = 0; row < model->rowCount(parent); ++row)
            names << model->data(model->index(row, 0, parent)).toString();
        return names;
    }

    QTemporaryDir dir;
    QString disc;
    TestCatalogue catalogue;
    CxProfileItem* mp4 = nullptr;
    std::unique_ptr<CxVideoModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};
