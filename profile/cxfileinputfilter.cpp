#include "cxfileinputfilter.h"

#include "cxprofiledatabase.h"
#include "cxprofilemodelitem.h"

CxFileInputFilter::CxFileInputFilter()
    : QObject(nullptr)
{
}

CxFileInputFilter::CxFileInputFilter(QObject* parent)
    : QObject(parent)
{
}

CxFileInputFilter::~CxFileInputFilter() = default;

bool CxFileInputFilter::loadFileInputFilterFromDB(const QString& databasePath, int inputSetID)
{
    // A failed or repeated load must not leave the rows of an earlier one.
    clear();
    CxProfileDatabase database;
    if (database.loadInputFilterSet(databasePath, inputSetID, this))
        return true;
    clear();
    return false;
}

bool CxFileInputFilter::isInputFileExtSupported(const QString& extension) const
{
    if (extension.compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0
        || extension.compare(QLatin1String("dll"), Qt::CaseInsensitive) == 0)
        return false;
    if (m_bAllFilesAllowed)
        return true;
    return m_extensions.contains(extension.toLower());
}

QString CxFileInputFilter::openFileInputfilterString() const
{
    QString filter;
    if (m_nFilterCount > 1)
        appendInputFilter(filter, tr("All Supported Files") + QStringLiteral(" (") + m_strAllPatterns
                                      + QLatin1Char(')'));
    if (!m_strAudioPatterns.isEmpty() && m_nAudioFilterCount > 1)
        appendInputFilter(filter, tr("Supported Audio Files") + QStringLiteral(" (")
                                      + m_strAudioPatterns + QLatin1Char(')'));
    if (!m_strVideoPatterns.isEmpty() && m_nVideoFilterCount > 1)
        appendInputFilter(filter, tr("Supported Video Files") + QStringLiteral(" (")
                                      + m_strVideoPatterns + QLatin1Char(')'));
    for (const QString& name : m_filterNames)
        appendInputFilter(filter, CxProfileModelItem::translateStored("CxProfile_InputFilter", name)
                                      + QStringLiteral(" (") + m_patternsByName.value(name)
                                      + QLatin1Char(')'));
    // "*.*" would miss names without a dot here.
    if (m_bAllFilesAllowed)
        appendInputFilter(filter, tr("All Files") + QStringLiteral(" (*)"));
    return filter;
}

void CxFileInputFilter::clear()
{
    m_filterNames.clear();
    m_patternsByName.clear();
    m_strAllPatterns.clear();
    m_strAudioPatterns.clear();
    m_strVideoPatterns.clear();
    m_nFilterCount = 0;
    m_nAudioFilterCount = 0;
    m_nVideoFilterCount = 0;
    m_extensions.clear();
    m_bAllFilesAllowed = false;
}

static void appendPatterns(QString& target, const QString& pattern)
{
    if (!target.isEmpty())
        target += QStringLiteral("; ");
    target += pattern;
}

void CxFileInputFilter::addFilter(const QString& name, const QString& pattern, bool audio)
{
    m_filterNames.append(name);
    m_patternsByName.insert(name, pattern);
    ++m_nFilterCount;
    appendPatterns(m_strAllPatterns, pattern);
    if (audio) {
        appendPatterns(m_strAudioPatterns, pattern);
        ++m_nAudioFilterCount;
    } else {
        appendPatterns(m_strVideoPatterns, pattern);
        ++m_nVideoFilterCount;
    }
    QString bare = pattern;
    bare.replace(QStringLiteral("*."), QString());
    const QStringList pieces = bare.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (const QString& piece : pieces)
        m_extensions.insert(piece.trimmed().toLower());
}

void CxFileInputFilter::appendInputFilter(QString& target, const QString& entry) const
{
    if (!target.isEmpty())
        target += QStringLiteral(";;");
    target += entry;
}
