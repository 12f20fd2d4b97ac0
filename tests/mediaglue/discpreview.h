#pragma once

// A preview of a disc section as the player runs it: paused on its first
// picture, a seek, then played to its end.

#include "mediaglue.h"

#include <QImage>
#include <QList>
#include <QTest>

struct DiscPreviewRun
{
    bool initialised = false;
    double first = -1; // time of the first picture
    double afterSeek = -1; // of the first picture after the seek's answer
    double last = -1; // of the last picture
    bool stopped = false;
    bool failed = false;
};

inline DiscPreviewRun playAndSeek(const CIInput& input, int seekSeconds)
{
    DiscPreviewRun run;
    QFFPreviewWrapper preview;
    QList<double> pictures;
    QList<int> seeksAt;
    QObject::connect(&preview, &QFFPreviewWrapper::gotOutputRender, &preview, [&](double t) {
        QImage image;
        if (preview.retrieveOutputRender(image))
            pictures << t;
    });
    QObject::connect(&preview, &QFFPreviewWrapper::seekDone, &preview, [&](void*) { seeksAt << int(pictures.size()); });
    QObject::connect(&preview, &QFFPreviewWrapper::previewStopped, &preview, [&](bool error) {
        run.stopped = true;
        run.failed = error;
    });
    run.initialised = preview.Init(false, QSize(), QSize(320, 180), QSize(720, 576), false, 0, &input);
    if (!run.initialised || !preview.PauseAfterPlay() || !QTest::qWaitFor([&] { return !pictures.isEmpty(); }))
        return run;
    run.first = pictures.first();
    int cookie = 0;
    if (!preview.SeekPosWithCookie(seekSeconds, &cookie)
        || !QTest::qWaitFor([&] { return !seeksAt.isEmpty() && pictures.size() > seeksAt.first(); }))
        return run;
    run.afterSeek = pictures[seeksAt.first()];
    if (preview.Play())
        QTest::qWaitFor([&] { return run.stopped; }, 15000);
    run.last = pictures.last();
    return run;
}
