/*
 * Stores the catalogue records as an SQLite database through Qt's SQL classes. write() builds the
 * database in a side file, with the tables and all rows in one transaction, and puts it in the
 * place of the target after the commit. writeRows() turns the records into INSERT statements, and
 * each goes through run(), which binds the values and keeps the database's message on failure. A
 * false result travels back up to write(), which rolls back, closes the connection and deletes the
 * side file.
 */
#include "cataloguewriter.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// The tables the program reads. The link tables carry no keys: a catalogue
// may list a pair twice, and the reader copes with it.
const char* const Schema[] = {
    "CREATE TABLE profile_group (id INTEGER PRIMARY KEY, name TEXT NOT NULL, description TEXT DEFAULT '', "
    "icon TEXT DEFAULT '', os_restraint INTEGER NOT NULL DEFAULT 0, flags INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE profile_group_group (parent_id INTEGER NOT NULL, child_id INTEGER NOT NULL, "
    "sequence INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE profile_group_item (group_id INTEGER NOT NULL, item_id INTEGER NOT NULL, "
    "sequence INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE profile_set_group_inclusive (set_id INTEGER NOT NULL, group_id INTEGER NOT NULL, "
    "visible INTEGER NOT NULL DEFAULT 1, sequence INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE profile_set_item_exclusive (set_id INTEGER NOT NULL, group_id INTEGER NOT NULL, "
    "item_id INTEGER NOT NULL)",
    "CREATE TABLE profile_item (id INTEGER PRIMARY KEY, name TEXT NOT NULL, description TEXT DEFAULT '', "
    "icon TEXT DEFAULT '', icon_large TEXT DEFAULT '', format_ext TEXT, format_name TEXT, "
    "audio_format INTEGER DEFAULT 0, video_codec_name TEXT DEFAULT '', width INTEGER DEFAULT 0, "
    "height INTEGER DEFAULT 0, keep_ori_frame_rate INTEGER DEFAULT 0, frame_rate INTEGER DEFAULT 0, "
    "video_bitrate INTEGER DEFAULT 0, audio_codec_name TEXT DEFAULT '', sample_rate INTEGER DEFAULT 0, "
    "channel INTEGER DEFAULT 0, audio_bitrate INTEGER DEFAULT 0, extra_param TEXT DEFAULT '', "
    "video_codecs TEXT DEFAULT '', resolutions TEXT DEFAULT '', frame_rates TEXT DEFAULT '', "
    "video_bitrates TEXT DEFAULT '', audio_codecs TEXT DEFAULT '', sample_rates TEXT DEFAULT '', "
    "channels TEXT DEFAULT '', audio_bitrates TEXT DEFAULT '', os_restraint INTEGER NOT NULL DEFAULT 0, "
    "\"3d_output\" INTEGER NOT NULL DEFAULT 0, \"3d_depth\" INTEGER NOT NULL DEFAULT 0, "
    "\"3d_switch_LR\" INTEGER NOT NULL DEFAULT 0, flags INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE input_set (id INTEGER PRIMARY KEY, support_allfiles INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE input_set_filter (set_id INTEGER NOT NULL, filter_id INTEGER NOT NULL)",
    "CREATE TABLE input_filter (id INTEGER PRIMARY KEY, name TEXT NOT NULL, extern_fmt TEXT NOT NULL, "
    "audio_fmt INTEGER NOT NULL DEFAULT 0)",
};

// Takes the list by value and sorts that copy, so the caller's records keep the order of their
// file. Rows then go in by ascending id however the source files are arranged.
template <typename Record>
QList<Record> byID(QList<Record> records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.id < b.id; });
    return records;
}

} // namespace

// Qt keeps connections in a table by name for the whole process. As the name is fixed, two writers
// must not be writing at the same time.
CatalogueWriter::CatalogueWriter()
    : m_strConnectionName(QStringLiteral("catalogue-build"))
{
}

CatalogueWriter::~CatalogueWriter()
{
    close();
}

QString CatalogueWriter::errorString() const
{
    return m_strError;
}

// Does nothing when no connection is held, so the destructor can call it after write() has already
// closed.
void CatalogueWriter::close()
{
    if (!m_database.isValid())
        return;
    m_database.close();
    // Qt expects no QSqlDatabase object to refer to a connection when it is removed, so the member
    // is let go first. Queries count as users too; those in run() are local and are gone by now.
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_strConnectionName);
}

// Prepares, binds and executes one statement. Values are bound by position, so they must come in
// the order of the question marks. On failure the message holds the database's text and the
// statement.
bool CatalogueWriter::run(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(m_database);
    if (!query.prepare(statement)) {
        m_strError = QStringLiteral("%1 in \"%2\"").arg(query.lastError().text(), statement);
        return false;
    }
    // A column's DEFAULT applies when an INSERT leaves the column out, not when NULL is bound to
    // it. A null string passed on as it is would thus be stored as NULL, or be refused by a NOT
    // NULL column such as name.
    for (const QVariant& value : values) {
        // An absent text is stored empty, never as NULL.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QStringLiteral(""));
        else
            query.addBindValue(value);
    }
    if (!query.exec()) {
        m_strError = QStringLiteral("%1 in \"%2\"").arg(query.lastError().text(), statement);
        return false;
    }
    return true;
}

// For the path "catalogue.db" the work is done in "catalogue.db.part". The flag written carries
// the first failure past the remaining steps to the shared clean-up at the end, and no later step
// overwrites its message.
bool CatalogueWriter::write(const CatalogueRecords& records, const QString& path)
{
    m_strError.clear();
    const QString partial = path + QStringLiteral(".part");
    // The result is not used because removal also fails when there is no such file; what counts is
    // whether one is left afterwards. SQLite would open a leftover file as it is, and creating the
    // tables would then fail.
    QFile::remove(partial);
    if (QFile::exists(partial)) {
        m_strError = QStringLiteral("cannot remove %1").arg(partial);
        return false;
    }
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_strConnectionName);
    m_database.setDatabaseName(partial);
    bool written = m_database.open();
    if (!written)
        m_strError = QStringLiteral("cannot create %1: %2").arg(partial, m_database.lastError().text());
    if (written && !m_database.transaction()) {
        m_strError = m_database.lastError().text();
        written = false;
    }
    if (written)
        written = writeRows(records);
    if (written && !m_database.commit()) {
        m_strError = QStringLiteral("cannot commit: %1").arg(m_database.lastError().text());
        written = false;
    }
    // Opening may be what failed, and then there is nothing to roll back.
    if (!written && m_database.isOpen())
        m_database.rollback();
    // The file must be closed before it is renamed or deleted, since Windows refuses both while a
    // connection holds it open.
    close();

    if (written) {
        // QFile::rename() does not overwrite an existing file, so the old catalogue has to go
        // first. This happens only after the new one is committed and closed.
        QFile::remove(path);
        if (!QFile::rename(partial, path)) {
            m_strError = QStringLiteral("cannot rename %1 to %2").arg(partial, path);
            written = false;
        }
    }
    if (!written)
        QFile::remove(partial);
    return written;
}

// Must run inside the transaction opened by write(): it stops at the first failing statement and
// leaves the undoing of earlier rows to the rollback there.
bool CatalogueWriter::writeRows(const CatalogueRecords& records)
{
    // SQLite covers CREATE TABLE by the transaction too, so a rollback also takes back the tables.
    // profile_group_group and profile_set_item_exclusive are created but get no rows below.
    for (const char* statement : Schema) {
        if (!run(QLatin1String(statement)))
            return false;
    }
    for (const CatalogueGroupRecord& g : byID(records.groups)) {
        if (!run(QStringLiteral("INSERT INTO profile_group (id, name, description, icon, os_restraint, flags) "
                                "VALUES (?, ?, ?, ?, 0, ?)"),
                 { g.id, g.name, g.description, g.icon, g.flags }))
            return false;
    }
    // A profile set has no table of its own and exists through these link rows. The sequence
    // starts anew for each set: groups 5, 2 and 9 are stored with 1, 2 and 3, which keeps the
    // order given in the record.
    for (const CatalogueProfileSetRecord& set : byID(records.profileSets)) {
        int sequence = 0;
        for (int groupID : set.groupIDs) {
            if (!run(QStringLiteral("INSERT INTO profile_set_group_inclusive (set_id, group_id, visible, sequence) "
                                    "VALUES (?, ?, 1, ?)"),
                     { set.id, groupID, ++sequence }))
                return false;
        }
    }
    // A group lists its profiles in the order of the profile file.
    int sequence = 0;
    // Goes through the unsorted list, as byID() would lose the file's order. A profile has the
    // same number in all its groups, so numbers within a group rise but may have gaps: if the
    // first profile is in group 1, the second in group 2 and the third in both, group 1 gets 1 and
    // 3, and group 2 gets 2 and 3.
    for (const CatalogueProfileRecord& p : records.profiles) {
        ++sequence;
        for (int groupID : p.groupIDs) {
            if (!run(QStringLiteral("INSERT INTO profile_group_item (group_id, item_id, sequence) VALUES (?, ?, ?)"),
                     { groupID, p.id, sequence }))
                return false;
        }
    }
    // The columns, the question marks and the values must stay in step: there are 32 columns but
    // 31 values, because os_restraint is a literal 0 in the statement. The 3D columns are quoted
    // since SQL does not take a bare name that begins with a digit. The choice lists are stored as
    // the text of the record, labels included.
    for (const CatalogueProfileRecord& p : byID(records.profiles)) {
        if (!run(QStringLiteral(
                     "INSERT INTO profile_item (id, name, description, icon, icon_large, format_ext, format_name, "
                     "audio_format, video_codec_name, width, height, keep_ori_frame_rate, frame_rate, video_bitrate, "
                     "audio_codec_name, sample_rate, channel, audio_bitrate, extra_param, video_codecs, resolutions, "
                     "frame_rates, video_bitrates, audio_codecs, sample_rates, channels, audio_bitrates, os_restraint, "
                     "\"3d_output\", \"3d_depth\", \"3d_switch_LR\", flags) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                 { p.id, p.name, p.description, p.icon, p.iconLarge, p.formatExt, p.formatName, p.audioFormat,
                   p.videoCodecName, p.width, p.height, p.keepOriFrameRate, p.frameRate, p.videoBitRate,
                   p.audioCodecName, p.sampleRate, p.channel, p.audioBitRate, p.extraParam, p.videoCodecs,
                   p.resolutions, p.frameRates, p.videoBitRates, p.audioCodecs, p.sampleRates, p.channels,
                   p.audioBitRates, p.a3DOutput, p.a3DDepth, p.a3DSwitchLR, p.flags }))
            return false;
    }
    for (const CatalogueInputFilterRecord& f : byID(records.inputFilters)) {
        if (!run(QStringLiteral("INSERT INTO input_filter (id, name, extern_fmt, audio_fmt) VALUES (?, ?, ?, ?)"),
                 { f.id, f.name, f.patterns, f.audio }))
            return false;
    }
    // Unlike a profile set, an input set has a row of its own and is stored even without filters.
    // Its link rows have no sequence column, so the order of the filters is not recorded as a
    // value.
    for (const CatalogueInputSetRecord& set : byID(records.inputSets)) {
        if (!run(QStringLiteral("INSERT INTO input_set (id, support_allfiles) VALUES (?, ?)"),
                 { set.id, set.supportAllFiles }))
            return false;
        for (int filterID : set.filterIDs) {
            if (!run(QStringLiteral("INSERT INTO input_set_filter (set_id, filter_id) VALUES (?, ?)"),
                     { set.id, filterID }))
                return false;
        }
    }
    return true;
}
