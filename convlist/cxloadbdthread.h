#pragma once

#include "cxvideoeditor_global.h"

#include <QModelIndex>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class CxBDItem;
class CxProfileItem;
class CxVideoModel;
class QFFBDInfoWrapper;

// The worker of a Blu-ray load: builds one Blu-ray entry with an entry per
// playlist of 10 seconds or more (mode 1, longest first) or per stream file
// (mode 0), and hands it over by LoadBDFinish after it moved to the list's
// thread; the list inserts it.
class CXVIDEOEDITOR_EXPORT CxLoadBDThread : public QThread
{
    Q_OBJECT
public:
    CxLoadBDThread();
    ~CxLoadBDThread() override;

    // Called once, on the list's thread, before start.
    void setParams(const QString& volumeName, const QString& path, int loadMode, CxVideoModel* model,
                   const QModelIndex& profileIndex);

    bool isSucceeded() const;
    bool isNewBluRayVersion() const;
    QString resultMessage();

signals:
    void BDParserInfo(QString strInfo);
    void LoadBDFinish(int nLoadMode, CxBDItem* pBDItem, QString strBDPath);

public slots:
    void userCanceled();

protected:
    void run() override;

private:
    void loadPlaylists();
    void loadStreamFiles();
    int addPlaylistItem(void* handle, int number, bool thumbnails);
    int addStreamFileItem(const QString& fileName, bool thumbnails);
    // The media entry of one playlist (handle) or stream file, built from its probe.
    int addEntry(const QString& address, void* handle, const QString& fileName, bool thumbnails);
    QString streamFolder() const;
    void fail(const QString& text);

    std::unique_ptr<QFFBDInfoWrapper> m_pReader;
    std::atomic<bool> m_bCanceled { false };
    std::atomic<bool> m_bSucceeded { false };
    std::atomic<bool> m_bNewVersion { false };
    QString m_strResult;
    QString m_strPath;
    QString m_strName;
    QThread* m_pTargetThread = nullptr;
    CxBDItem* m_pBDItem = nullptr;
    int m_nLoadMode = 1;
    QModelIndex m_profileIndex;
    std::unique_ptr<CxProfileItem> m_pProfile;
};
