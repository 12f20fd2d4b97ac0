/*
 * Builds small SQLite catalogues from lists of SQL statements and reads and writes whole files for
 * the tests. The table definitions come first, standardCatalogue appends its rows to them, and
 * createDatabase runs such a list in order on a fresh file. The rows are linked by plain ids
 * across the lists, and their values are given by position, so a change to a table's columns must
 * be carried into each insert for that table. No state is kept between calls.
 */
#include "cataloguefixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// The inserts name no columns, so the column order here decides what each value means. The three
// names starting with 3d are quoted because SQL does not take a bare identifier that begins with a
// digit.
QStringList CatalogueFixture::schema()
{
    return {
        "create table profile_set_group_inclusive (set_id integer, group_id integer, visible integer, sequence integer)",
        "create table profile_group (id integer primary key, name text, description text, icon text, os_restraint integer, flags integer)",
        "create table profile_group_group (parent_id integer, child_id integer, sequence integer)",
        "create table profile_group_item (group_id integer, item_id integer, sequence integer)",
        "create table profile_set_item_exclusive (set_id integer, group_id integer, item_id integer)",
        "create table profile_item (id integer primary key, name text, description text, icon text, icon_large text, "
        "format_ext text, format_name text, audio_format integer, video_codec_name text, width integer, height integer, "
        "keep_ori_frame_rate integer, frame_rate integer, video_bitrate integer, audio_codec_name text, sample_rate integer, "
        "channel integer, audio_bitrate integer, extra_param text, video_codecs text, resolutions text, frame_rates text, "
        "video_bitrates text, audio_codecs text, sample_rates text, channels text, audio_bitrates text, os_restraint integer, "
        "\"3d_output\" integer, \"3d_depth\" integer, \"3d_switch_LR\" integer, flags integer)",
        "create table input_set (id integer primary key, support_allfiles integer)",
        "create table input_set_filter (set_id integer, filter_id integer)",
        "create table input_filter (id integer primary key, name text, extern_fmt text, audio_fmt integer)",
    };
}

// Starts from nothing: an existing file at path is removed first, so "create table" cannot meet
// tables of an earlier run. Statements run in list order and stop at the first failure.
bool CatalogueFixture::createDatabase(const QString& path, const QStringList& statements)
{
    QFile::remove(path);
    // The path is part of the connection name, so building one database does not replace a
    // connection used for another.
    const QString name = QStringLiteral("fixture-") + path;
    bool ok = true;
    {
        // The database handle and the query live in this inner block because both must be gone
        // before removeDatabase; Qt warns that the connection is still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        if (ok) {
            QSqlQuery query(db);
            // One transaction spans all statements, which spares SQLite a separate commit to disk
            // for each row.
            db.transaction();
            for (const QString& statement : statements) {
                if (!query.exec(statement)) {
                    qWarning() << "fixture statement failed:" << statement << query.lastError().text();
                    ok = false;
                    break;
                }
            }
            // This is reached after a failed statement too, so the statements before it stay in
            // the file; callers have to rely on the returned false, not on the file being absent.
            db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Makes one profile_item row whose other columns are the same for every profile, so tests can tell
// rows apart by id, name, restraint, 3d_switch_LR and codec. The id also goes into the description
// and icon names: id 3 gives ' desc 3 ', 's3.png' and 'l3.png'. Name and codec are placed between
// single quotes as they are, so they must not contain one.
static QString profileRow(int id, const QString& name, int osRestraint, int switchLR,
                          const QString& codec = QStringLiteral("libx264"))
{
    // Each arg call fills the lowest-numbered marker left, so the calls follow the numbers and not
    // the places in the text: %5, the codec, stands before %3 and %4. A name containing a marker
    // such as %3 would upset this.
    return QStringLiteral(
               "insert into profile_item values (%1, '%2', ' desc %1 ', 's%1.png', 'l%1.png', '.mp4', 'mp4', 0, "
               "'%5', 640, 480, 0, 25000, 1000, 'aac', 44100, 2, 128, '', 'libx264$H.264', '0*0,640*480', "
               "'25000$25', '1000$1000', 'aac$AAC', '44100$44100', '2$Stereo', '128$128', %3, 0, 0, %4, 0)")
        .arg(id)
        .arg(name)
        .arg(osRestraint)
        .arg(switchLR)
        .arg(codec);
}

// Returns the complete list, tables included, ready for createDatabase. The rows are chosen so
// that order, visibility, restraint and exclusion each have a case that shows when they are
// ignored.
QStringList CatalogueFixture::standardCatalogue()
{
    QStringList s = schema();
    // Set 1, in row order: All Profiles, Recent Used, Video, User Defined,
    // hidden group 7 (a child of Video), 8 not used here (os_restraint 2),
    // 9 used (os_restraint 3), and 10 whose name has a trailing blank.
    s << "insert into profile_group values (1, 'All Profiles', '', '', 0, 0)"
      << "insert into profile_group values (2, 'Recent Used', '', '', 0, 0)"
      << "insert into profile_group values (3, 'Video', 'Video files', 'g3.png', 0, 1)"
      << "insert into profile_group values (4, 'User Defined', '', '', 0, 0)"
      << "insert into profile_group values (7, 'Hidden', '', '', 0, 0)"
      << "insert into profile_group values (8, 'Elsewhere', '', '', 2, 0)"
      << "insert into profile_group values (9, 'Devices', '', '', 3, 0)"
      << "insert into profile_group values (10, 'User Defined ', '', '', 0, 0)";
    // The third value is visible and the fourth the position in the set. Only group 7 has visible
    // 0, and positions run from 1 to 8 in the order of the group inserts.
    s << "insert into profile_set_group_inclusive values (1, 1, 1, 1)"
      << "insert into profile_set_group_inclusive values (1, 2, 1, 2)"
      << "insert into profile_set_group_inclusive values (1, 3, 1, 3)"
      << "insert into profile_set_group_inclusive values (1, 4, 1, 4)"
      << "insert into profile_set_group_inclusive values (1, 7, 0, 5)"
      << "insert into profile_set_group_inclusive values (1, 8, 1, 6)"
      << "insert into profile_set_group_inclusive values (1, 9, 1, 7)"
      << "insert into profile_set_group_inclusive values (1, 10, 1, 8)";
    // The child takes position 2 in group 3, the gap left between item 1 at position 1 and item 3
    // at position 3.
    s << "insert into profile_group_group values (3, 7, 2)";
    // Video: 1 at 1, the child at 2 (10 at 0, 11 at 5, 12 at 6), 3 at 3, 4 at 4.
    s << "insert into profile_group_item values (3, 1, 1)"
      << "insert into profile_group_item values (3, 3, 3)"
      << "insert into profile_group_item values (3, 4, 4)"
      << "insert into profile_group_item values (7, 10, 0)"
      << "insert into profile_group_item values (7, 11, 5)"
      << "insert into profile_group_item values (7, 12, 6)"
      // Devices lists 1 as well, and 20 twice, which the set excludes.
      << "insert into profile_group_item values (9, 20, 1)"
      << "insert into profile_group_item values (9, 1, 2)"
      << "insert into profile_group_item values (9, 20, 3)"
      << "insert into profile_group_item values (9, 21, 4)";
    // 12 reaches Video only through the hidden child.
    s << "insert into profile_set_item_exclusive values (1, 3, 12)"
      << "insert into profile_set_item_exclusive values (1, 9, 20)";
    // Profile 1 has blanks around its name. Profiles 3 and 4 repeat the os_restraint values 3 and
    // 2 of groups 9 and 8 at item level, and 30 is in no group, so it can be found only by reading
    // the item table itself.
    s << profileRow(1, "  MP4 H.264  ", 0, 1) << profileRow(3, "Kept", 3, 2, "mpeg4")
      << profileRow(4, "Dropped", 2, 0) << profileRow(10, "Child A", 0, 0)
      << profileRow(11, "Child B", 0, 0) << profileRow(12, "Child Excluded", 0, 0)
      << profileRow(20, "Excluded Twice", 0, 0) << profileRow(21, "Device", 0, 0)
      << profileRow(30, "Unlinked", 0, 0);
    // Input sets: 1 four filters and all files, 2 the same without all files,
    // 3 one filter, 4 nothing, 5 only all files, 6 a pattern with an empty
    // piece, 7 two filters of one name and one with a non-Latin-1 name.
    s << "insert into input_filter values (1, 'MP4', '*.mp4;*.m4v', 0)"
      << "insert into input_filter values (2, 'MKV', '*.mkv', 0)"
      << "insert into input_filter values (3, 'AVI', '*.avi', 0)"
      << "insert into input_filter values (4, 'MP3', '*.mp3', 1)"
      << "insert into input_filter values (5, 'TS', '*.ts;', 0)"
      << "insert into input_filter values (6, 'Same', '*.a1', 1)"
      << "insert into input_filter values (7, 'Same', '*.a2', 1)"
      << QString::fromUtf8("insert into input_filter values (8, 'Видео', '*.vid', 0)");
    // The second value is support_allfiles, set for sets 1 and 5 only.
    s << "insert into input_set values (1, 1)"
      << "insert into input_set values (2, 0)"
      << "insert into input_set values (3, 0)"
      << "insert into input_set values (4, 0)"
      << "insert into input_set values (5, 1)"
      << "insert into input_set values (6, 0)"
      << "insert into input_set values (7, 0)";
    // Sets 1 and 2 get the same four filters, so any difference between their results comes from
    // support_allfiles alone.
    for (int f : { 1, 2, 3, 4 })
        s << QStringLiteral("insert into input_set_filter values (1, %1)").arg(f)
          << QStringLiteral("insert into input_set_filter values (2, %1)").arg(f);
    // Sets 4 and 5 have no link rows at all; set 5 differs from 4 only by its all-files mark.
    s << "insert into input_set_filter values (3, 2)"
      << "insert into input_set_filter values (6, 5)"
      << "insert into input_set_filter values (7, 6)"
      << "insert into input_set_filter values (7, 7)"
      << "insert into input_set_filter values (7, 8)";
    return s;
}

// Replaces what the file held. A write that takes fewer bytes than given counts as failure, as
// does a file that cannot be opened.
bool CatalogueFixture::writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// An unreadable file and an empty one both give an empty array, so a test that must tell them
// apart has to check for existence itself.
QByteArray CatalogueFixture::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
