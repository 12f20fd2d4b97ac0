#pragma once

#include "transcoder_global.h"

#include <QObject>
#include <QStringList>

class CxVideoForm;
struct AVFileMediaInfo;

// Keyboard commands of the central list panel that no menu shows, for
// trying the profile catalogue and the engine's probe: add files once per
// profile (all, or those offering "libx264"), list the expected outputs
// missing from a folder, and write a media report per file.
class TRANSCODER_EXPORT CxDiagnosticCommands : public QObject
{
    Q_OBJECT
public:
    // Registers the four shortcuts on the panel, each running the panel's
    // slot of its name; owned by the panel.
    explicit CxDiagnosticCommands(CxVideoForm* form);

    // The files below folder, depth first, files before folders, each by
    // name; no hidden entries, and no folder entered twice through links.
    static void collectFiles(QStringList& list, const QString& folder);
    // The report of one file, line by line (without line ends).
    static QStringList mediaInfoReport(const AVFileMediaInfo& info, qint64 fileSize);
    // Where the report of file (below source) goes below target.
    static QString reportPath(const QString& source, const QString& target, const QString& file);

    // What the panel's four slots of these keys run.
    void loadFilesWithProfiles(bool h264Only);
    void checkMissingFiles();
    void writeMediaInfoReports();

private:
    QString chooseFolder(const QString& title);

    CxVideoForm* m_pForm = nullptr;
};
