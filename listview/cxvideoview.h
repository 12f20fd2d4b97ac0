#pragma once

#include "cxvideoeditor_global.h"

#include <QImage>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QTreeView>

class CxVideoModel;

// The tree view of the conversion list. The skin's style sheet sets its
// look through the properties; the list model takes its default entry
// pictures from here.
class CXVIDEOEDITOR_EXPORT CxVideoView : public QTreeView
{
    Q_OBJECT
    Q_PROPERTY(QString thumbVideoImage READ thumbVideoImage WRITE setThumbVideoImage)
    Q_PROPERTY(QString thumbAudioImage READ thumbAudioImage WRITE setThumbAudioImage)
    Q_PROPERTY(QString thumbMergeImage READ thumbMergeImage WRITE setThumbMergeImage)
    Q_PROPERTY(QString thumbTrimImage READ thumbTrimImage WRITE setThumbTrimImage)
    Q_PROPERTY(QString thumbTrimMergeImage READ thumbTrimMergeImage WRITE setThumbTrimMergeImage)
    Q_PROPERTY(QString thumbDVDImage READ thumbDVDImage WRITE setThumbDVDImage)
    Q_PROPERTY(QString thumbBDImage READ thumbBDImage WRITE setThumbBDImage)
    Q_PROPERTY(QString thumbCueImage READ thumbCueImage WRITE setThumbCueImage)
    Q_PROPERTY(QString thumbChapterImage READ thumbChapterImage WRITE setThumbChapterImage)
    Q_PROPERTY(QString thumbVideoImageSmall READ thumbVideoImageSmall WRITE setThumbVideoImageSmall)
    Q_PROPERTY(QString thumbAudioImageSmall READ thumbAudioImageSmall WRITE setThumbAudioImageSmall)
    Q_PROPERTY(QString thumbMergeImageSmall READ thumbMergeImageSmall WRITE setThumbMergeImageSmall)
    Q_PROPERTY(QString thumbTrimImageSmall READ thumbTrimImageSmall WRITE setThumbTrimImageSmall)
    Q_PROPERTY(QString thumbTrimMergeImageSmall READ thumbTrimMergeImageSmall WRITE setThumbTrimMergeImageSmall)
    Q_PROPERTY(QString thumbDVDImageSmall READ thumbDVDImageSmall WRITE setThumbDVDImageSmall)
    Q_PROPERTY(QString thumbBDImageSmall READ thumbBDImageSmall WRITE setThumbBDImageSmall)
    Q_PROPERTY(QString thumbCueImageSmall READ thumbCueImageSmall WRITE setThumbCueImageSmall)
    Q_PROPERTY(QString thumbChapterImageSmall READ thumbChapterImageSmall WRITE setThumbChapterImageSmall)

public:
    explicit CxVideoView(QWidget* parent = nullptr);
    ~CxVideoView() override;

    // Only a CxVideoModel is taken; it is made to show the view's columns.
    void setModel(QAbstractItemModel* model) override;
    CxVideoModel* cxVideoModel() const;

    QString thumbVideoImage() const;
    void setThumbVideoImage(const QString& path);
    QString thumbAudioImage() const;
    void setThumbAudioImage(const QString& path);
    QString thumbMergeImage() const;
    void setThumbMergeImage(const QString& path);
    QString thumbTrimImage() const;
    void setThumbTrimImage(const QString& path);
    QString thumbTrimMergeImage() const;
    void setThumbTrimMergeImage(const QString& path);
    QString thumbDVDImage() const;
    void setThumbDVDImage(const QString& path);
    QString thumbBDImage() const;
    void setThumbBDImage(const QString& path);
    QString thumbCueImage() const;
    void setThumbCueImage(const QString& path);
    QString thumbChapterImage() const;
    void setThumbChapterImage(const QString& path);
    QString thumbVideoImageSmall() const;
    void setThumbVideoImageSmall(const QString& path);
    QString thumbAudioImageSmall() const;
    void setThumbAudioImageSmall(const QString& path);
    QString thumbMergeImageSmall() const;
    void setThumbMergeImageSmall(const QString& path);
    QString thumbTrimImageSmall() const;
    void setThumbTrimImageSmall(const QString& path);
    QString thumbTrimMergeImageSmall() const;
    void setThumbTrimMergeImageSmall(const QString& path);
    QString thumbDVDImageSmall() const;
    void setThumbDVDImageSmall(const QString& path);
    QString thumbBDImageSmall() const;
    void setThumbBDImageSmall(const QString& path);
    QString thumbCueImageSmall() const;
    void setThumbCueImageSmall(const QString& path);
    QString thumbChapterImageSmall() const;
    void setThumbChapterImageSmall(const QString& path);

    // The skin's pictures, else the program's own files under the product
    // resource folder; the chapter pictures have no such file.
    QImage imgThumbVideoImage();
    QImage imgThumbAudioImage();
    QImage imgThumbMergeImage();
    QImage imgThumbTrimImage();
    QImage imgThumbTrimMergeImage();
    QImage imgThumbDVDImage();
    QImage imgThumbBDImage();
    QImage imgThumbCueImage();
    QImage imgThumbChapterImage();
    QImage imgThumbVideoImageSmall();
    QImage imgThumbAudioImageSmall();
    QImage imgThumbMergeImageSmall();
    QImage imgThumbTrimImageSmall();
    QImage imgThumbTrimMergeImageSmall();
    QImage imgThumbDVDImageSmall();
    QImage imgThumbBDImageSmall();
    QImage imgThumbCueImageSmall();
    QImage imgThumbChapterImageSmall();

protected slots:
    void onModelRowsInserted(const QModelIndex& parent, int first, int last);
    void onModelRowsRemoved(const QModelIndex& parent, int first, int last);
    void onModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

private:
    enum Thumb {
        ThumbVideoImage = 0,
        ThumbAudioImage,
        ThumbMergeImage,
        ThumbTrimImage,
        ThumbTrimMergeImage,
        ThumbDVDImage,
        ThumbBDImage,
        ThumbCueImage,
        ThumbChapterImage,
        ThumbVideoImageSmall,
        ThumbAudioImageSmall,
        ThumbMergeImageSmall,
        ThumbTrimImageSmall,
        ThumbTrimMergeImageSmall,
        ThumbDVDImageSmall,
        ThumbBDImageSmall,
        ThumbCueImageSmall,
        ThumbChapterImageSmall,
        ThumbCount
    };
    static_assert(ThumbCount == 2 * (ThumbChapterImage + 1), "a small form for every large one");
    struct ThumbPicture
    {
        QString path;
        QImage image;
    };

    void setThumbPath(Thumb thumb, const QString& path);
    QImage thumbImage(Thumb thumb);

    QPointer<CxVideoModel> m_pModel;
    ThumbPicture m_thumbs[ThumbCount];
};
