#pragma once

#include "cxprofile_global.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

// The input formats one input set of the catalogue admits: which files may
// be added, and the filter string of the open-file dialog.
class CXPROFILE_EXPORT CxFileInputFilter : public QObject
{
    Q_OBJECT
public:
    CxFileInputFilter();
    explicit CxFileInputFilter(QObject* parent);
    ~CxFileInputFilter() override;

    // False, leaving the filter empty, when the catalogue cannot be read.
    bool loadFileInputFilterFromDB(const QString& databasePath, int inputSetID);
    // The suffix of a file name, without the dot.
    bool isInputFileExtSupported(const QString& extension) const;
    QString openFileInputfilterString() const;
    // The same filters as Qt's file dialog reads them: the patterns inside
    // each pair of parentheses separated by spaces, not by ";".
    QString dialogFilterString() const;

    // The extensions the filter admits, for a check away from the filter's
    // thread, and the check itself.
    QSet<QString> admittedExtensions() const;
    bool isAllFilesAllowed() const;
    static bool isExtensionAdmitted(const QString& extension, const QSet<QString>& admitted, bool allFilesAllowed);

private:
    friend class CxProfileDatabase;

    void clear();
    void addFilter(const QString& name, const QString& pattern, bool audio);
    void appendInputFilter(QString& target, const QString& entry) const;

    QStringList m_filterNames;
    QMap<QString, QString> m_patternsByName;
    QString m_strAllPatterns;
    QString m_strAudioPatterns;
    QString m_strVideoPatterns;
    int m_nFilterCount = 0;
    int m_nAudioFilterCount = 0;
    int m_nVideoFilterCount = 0;
    QSet<QString> m_extensions;
    bool m_bAllFilesAllowed = false;
};
