#pragma once

#include "cxcueitem.h"
#include "cxfolderwalk.h"
#include "cxvideoeditor_global.h"
#include "cxvideoitem.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

class CxFileInputFilter;
class CxProfileItem;
class CxVideoModel;

// The worker behind every add of files: walks the chosen folders, refuses
// what the input filter does not admit, reads CUE sheets, probes every other
// file with a thumbnail and builds one entry per file and profile. Each
// result is reported by signal, an entry only after it moved to the list's
// thread; the list inserts them when the worker has finished.
//
// The files are probed and their entries built by a pool of workers, a few
// files ahead of the one being reported; the reports still come in walk
// order, each file's start followed by its results.
//
// Everything the worker needs from the list's side is copied by setParams on
// the list's thread: the profiles, the naming option, which extensions the
// filter admits and the list's thread. The worker itself touches no object
// of that thread, and its entries know no list until the list adopts them.
class CXVIDEOEDITOR_EXPORT CxLoadFilesThread : public QThread
{
    Q_OBJECT
public:
    explicit CxLoadFilesThread(QObject* parent = nullptr);
    ~CxLoadFilesThread() override;

    // Called once, on the list's thread, before start.
    void setParams(const QStringList& paths, bool audioRequired, const QSize& thumbnailSize,
                   CxFileInputFilter* filter, CxVideoModel* model, const QList<QModelIndex>& profileIndexes,
                   bool codecPairs);
    // From any thread; the files being loaded are finished and reported,
    // none is started after.
    void cancel();
    bool isCanceled() const;

    // How many files are loaded side by side, and how many at most are
    // taken ahead of the one being reported.
    static int workerCount();
    static int filesInFlight();

    // A copy of a catalogue profile that a worker may read while the
    // catalogue lives on.
    static std::unique_ptr<CxProfileItem> profileCopy(const CxProfileItem* source);

signals:
    void startLoadSingleFile(QString strFilePath);
    void loadFileResult(QString strFilePath, bool bLoadResult, QString strError, CxVideoItem* pVideoItem);
    void loadedCUEFile(CxCUEItem* pCUEItem, QString strFilePath);

protected:
    void run() override;

    void loadPaths(const QStringList& paths);
    bool loadDir(const QString& folder, bool audioRequired);
    bool probeFile(const QString& path, QString& error, bool audioRequired, AVFileMediaInfo& info, QImage& picture,
                   bool& pictureTaken) const;
    bool loadCueFile(const QString& sheetPath, QString& error, bool audioRequired, QModelIndex profileIndex,
                     CxCUEItem*& entry) const;
    static bool isCueFile(const QString& path);
    static bool isMxfFile(const QString& path);
    static bool isCueSupported();

private:
    struct Lookahead;
    struct Report;

    // Files are taken in walk order, a few behind the walk: while a file is
    // reported, the workers already load the next ones.
    void takeFile(const QString& path, bool audioRequired);
    void finishOldestFile();
    // The files taken last, loaded and reported; after a cancel too, as far
    // as their loading had started.
    void finishTakenFiles();
    // Everything about one file but its start: the refusal, or the entries
    // built for it, as they will be reported.
    void loadSingleFile(const QString& path, bool audioRequired, std::vector<Report>& reports) const;
    void emitReports(const QString& path, std::vector<Report>& reports);

    // One chosen profile: a copy of its record and, with codec pairs, one
    // copy per video and audio codec pair carrying the pair's codec names.
    struct ProfileChoice
    {
        QModelIndex index;
        std::unique_ptr<CxProfileItem> profile;
        std::vector<std::unique_ptr<CxProfileItem>> pairs;
    };

    void addProfileChoice(const QModelIndex& index, const CxProfileItem* profile);
    const CxProfileItem* profileFor(const QModelIndex& index) const;
    bool isExtensionAdmitted(const QString& extension) const;
    QList<CITitleTrack> audioCompanions(const QString& path, bool audioRequired) const;
    void buildEntry(const QString& path, const QModelIndex& index, const CxProfileItem* profile,
                    const AVFileMediaInfo& info, const QList<CITitleTrack>* companions, const QImage& picture,
                    bool pictureTaken, std::vector<Report>& reports) const;
    // Resolves a track's file against the sheet's folder and the fallbacks
    // named after the sheet; empty when none is a regular file.
    static QString trackFilePath(const QString& sheetPath, const QString& trackFile);

    QStringList m_paths;
    bool m_bAudioRequired = false;
    std::atomic<bool> m_bCancelled { false };
    QSize m_thumbnailSize { -1, -1 };
    // The input filter's extensions, copied: the filter is not asked from
    // this thread.
    bool m_bFiltered = false;
    bool m_bAllFilesAllowed = false;
    QSet<QString> m_admittedExtensions;
    QThread* m_pTargetThread = nullptr;
    bool m_bOutputNameWithProfileName = false;
    bool m_bCueSupported = true;
    bool m_bCodecPairs = false;
    std::vector<ProfileChoice> m_choices;
    CxFolderWalk m_walk;
    std::unique_ptr<Lookahead> m_pLookahead;
};
