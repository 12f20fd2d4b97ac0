#include "qffpreviewwrapper.h"

#include "probe.h"

QFFPreviewWrapper::QFFPreviewWrapper(QObject* parent)
    : QObject(parent)
{
}

QFFPreviewWrapper::~QFFPreviewWrapper() = default;

bool QFFPreviewWrapper::GetFileInfo(const QString& address, AVFileMediaInfo* info)
{
    return mg::probe(address, info);
}

bool QFFPreviewWrapper::GetFileInfoAndThumbnail(const QString& address, AVFileMediaInfo* info,
                                                const QSize& pictureSize, QImage& picture, bool& pictureTaken)
{
    return mg::probe(address, info, pictureSize, &picture, &pictureTaken);
}
