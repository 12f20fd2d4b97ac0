#pragma once

#include "cxvideoeditor_global.h"

#include <QImage>
#include <QModelIndex>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

class CxDVDItem;
class CxProfileItem;
class CxVideoModel;
class QElapsedTimer;
class QFFDVDInfoWrapper;

// The worker of a DVD load: reads the title sets named by the IFO files
// through the list's DVD reader and builds one DVD entry with a title per
// usable title and, for titles of several usable parts, their chapters. The
// entry is handed over by loadDVDItem after it moved to the list's thread;
// the list inserts it. With the test output folder present, the titles found
// are written to its "Log.txt".
class CXVIDEOEDITOR_EXPORT CxLoadDVDThread : public QThread
{
    Q_OBJECT
public:
    explicit CxLoadDVDThread(CxVideoModel* model);
    ~CxLoadDVDThread() override;

    // Called once, on the list's thread, before start: everything the worker
    // needs of the list is copied here.
    void setParams(const QString& dvdPath, int parseMode, const QStringList& ifoFiles, QFFDVDInfoWrapper* reader,
                   CxVideoModel* model, const QModelIndex& profileIndex);

    bool isSucceeded() const;
    bool isItemDelivered() const;
    QString resultMessage();
    bool isCanceled() const;

    static QString audioFormatName(int code);

signals:
    void loadDVDItem(CxDVDItem* pCxDVDItem, QString strDVDPath);
    void dvdParserInfo(QString strInfo);

public slots:
    void userCanceled();

private slots:
    void dvdParserMenu(int nCur, int nTotal);

protected:
    void run() override;

private:
    struct TitleLogLine
    {
        int seconds;
        QString text;
    };
    void writeLog(const QString& discName);
    void fail(const QString& text);

    QString m_strDVDPath;
    QStringList m_ifoFiles;
    QFFDVDInfoWrapper* m_pReader = nullptr;
    QThread* m_pTargetThread = nullptr;
    std::atomic<bool> m_bCanceled { false };
    int m_nParseMode = 1;
    bool m_bRegisteredMode = false; // whether the settings impose a mode
    int m_nRegisteredMode = 1;
    QModelIndex m_profileIndex;
    std::unique_ptr<CxProfileItem> m_pProfile;
    QImage m_chapterImage;
    QImage m_chapterImageSmall;
    std::atomic<bool> m_bSucceeded { false };
    QString m_strResult;
    std::atomic<bool> m_bDelivered { false };
    QString m_strLogDir;
    bool m_bLog = false;
    std::unique_ptr<QElapsedTimer> m_pLoadTimer;
    int m_nTitleCount = 0;
    QList<TitleLogLine> m_logLines;
};
