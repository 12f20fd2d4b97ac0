/*
 * Gathers the file patterns of one input set and answers two questions from them: whether an
 * extension may be added, and what filter text an open-file dialog shows. Loading empties the
 * object and hands it to the catalogue database to fill; addFilter turns each pattern into display
 * text and into bare lower-case extensions. The admission check needs only those extensions and
 * the all-files flag, while the dialog text is built anew on each call from the names, patterns
 * and counts.
 */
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
    // A load that fails partway can leave filters behind, which would admit files of a half-read
    // set.
    clear();
    return false;
}

bool CxFileInputFilter::isInputFileExtSupported(const QString& extension) const
{
    return isExtensionAdmitted(extension, m_extensions, m_bAllFilesAllowed);
}

bool CxFileInputFilter::isExtensionAdmitted(const QString& extension, const QSet<QString>& admitted,
                                            bool allFilesAllowed)
{
    // Programs and libraries are refused before the flag is looked at, in upper or lower case, so
    // "EXE" fails even when all files are allowed.
    if (extension.compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0
        || extension.compare(QLatin1String("dll"), Qt::CaseInsensitive) == 0)
        return false;
    if (allFilesAllowed)
        return true;
    // addFilter stores lower case, so "MP4" has to be looked up as "mp4".
    return admitted.contains(extension.toLower());
}

QSet<QString> CxFileInputFilter::admittedExtensions() const
{
    return m_extensions;
}

bool CxFileInputFilter::isAllFilesAllowed() const
{
    return m_bAllFilesAllowed;
}

QString CxFileInputFilter::dialogFilterString() const
{
    QStringList filters = openFileInputfilterString().split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    for (QString& filter : filters) {
        // The last pair of parentheses holds the patterns, so a name with its own parentheses
        // stays whole: "Disc (old) (*.vob; *.ifo)" becomes "Disc (old) (*.vob *.ifo)".
        const int open = filter.lastIndexOf(QLatin1Char('('));
        const int close = filter.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            continue;
        const QStringList patterns =
            filter.mid(open + 1, close - open - 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList kept;
        for (const QString& pattern : patterns)
            if (!pattern.trimmed().isEmpty())
                kept.append(pattern.trimmed());
        filter = filter.left(open + 1) + kept.join(QLatin1Char(' ')) + filter.mid(close);
    }
    return filters.join(QStringLiteral(";;"));
}

QString CxFileInputFilter::openFileInputfilterString() const
{
    QString filter;
    // A summary line over a single filter would only repeat it, so it needs at least two.
    if (m_nFilterCount > 1)
        appendInputFilter(filter, tr("All Supported Files") + QStringLiteral(" (") + m_strAllPatterns
                                      + QLatin1Char(')'));
    if (!m_strAudioPatterns.isEmpty() && m_nAudioFilterCount > 1)
        appendInputFilter(filter, tr("Supported Audio Files") + QStringLiteral(" (")
                                      + m_strAudioPatterns + QLatin1Char(')'));
    if (!m_strVideoPatterns.isEmpty() && m_nVideoFilterCount > 1)
        appendInputFilter(filter, tr("Supported Video Files") + QStringLiteral(" (")
                                      + m_strVideoPatterns + QLatin1Char(')'));
    // Patterns are looked up by the stored name; only the text shown is translated.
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

// Each call feeds both the dialog text and the admission set, which keeps the two in step. A name
// given twice is listed twice, both times with the later pattern.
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
    // The pattern "*.MP4; *.m4v" is cut to "MP4; m4v" here, and the set then gains "mp4" and
    // "m4v".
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
