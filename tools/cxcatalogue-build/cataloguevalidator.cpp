/*
 * Cross-checks the parsed catalogue records against each other, the icon folder and the product's
 * defaults, and gathers every problem as text instead of stopping at the first. validate() reads
 * the folder listing and then runs the checks in a fixed order: checkGroups() fills the sets of
 * known and special group ids, which the profile, set and product checks then look up. For a
 * profile, its choice lists are parsed into a CatalogueProfileChoices, its default values are
 * looked up there, and the codec check comes last, on profiles that have no error so far. Problems
 * meet in m_errors, and an empty list at the end means the catalogue passed.
 */
#include "cataloguevalidator.h"

#include "cataloguecodeccheck.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace {

// These names label error messages; nothing here opens the files. Profile sets, input filters and
// input sets are all reported against sets.xml.
const QString GroupFile = QStringLiteral("groups.xml");
const QString ProfileFile = QStringLiteral("profiles.xml");
const QString SetFile = QStringLiteral("sets.xml");

// The names that make the program build its special groups.
const QStringList SpecialGroupNames = { QStringLiteral("All Profiles"), QStringLiteral("Recent Used"),
                                        QStringLiteral("User Defined") };

// Catalogue ids stay below the first id of the user's own profiles.
constexpr int HighestID = 9999;

// Pictures are looked up in a flat listing of one folder, so a name with a path in it could not
// match. An empty name fails too, which makes an icon mandatory wherever checkPicture() is called.
// For example "tv.png" passes, while "icons/tv.png" and ".." do not.
bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

// The records are held by reference, so the caller must keep them alive for as long as validate()
// may run. The codec check stays the caller's as well; it may be null, and profiles are then
// checked without it.
CatalogueValidator::CatalogueValidator(const CatalogueRecords& records, const QString& iconFolder,
                                       const ProductChoice& product, CatalogueCodecCheck* codecCheck)
    : m_records(records)
    , m_strIconFolder(iconFolder)
    , m_product(product)
    , m_pCodecCheck(codecCheck)
{
}

// Returns a reference to the validator's own list, which lives as long as the validator and is
// emptied when validate() starts.
const QStringList& CatalogueValidator::errors() const
{
    return m_errors;
}

void CatalogueValidator::fail(const QString& file, int line, const QString& what, const QString& problem)
{
    const QString where = line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file;
    // The three texts go into one arg() call, which replaces all places in a single pass. With
    // chained calls, a "%1" inside a catalogue name would itself be taken for a place to fill.
    m_errors << QStringLiteral("%1: %2: %3").arg(where, what, problem);
}

// The id is turned into text first so that both values fit the arg() overload that takes strings
// and fills them in one pass; a percent sign in the profile's name then stays as it is.
QString CatalogueValidator::profileName(const CatalogueProfileRecord& profile)
{
    return QStringLiteral("profile %1 \"%2\"").arg(QString::number(profile.id), profile.name);
}

bool CatalogueValidator::validate()
{
    m_errors.clear();
    // A folder that does not exist gives an empty listing rather than an error of its own, so
    // every picture asked for is then reported as missing.
    const QStringList names = QDir(m_strIconFolder).entryList(QDir::Files);
    m_pictures = QSet<QString>(names.begin(), names.end());
    for (const QString& picture : { QStringLiteral("group_more.png"), QStringLiteral("flag_cuda.png"),
                                    QStringLiteral("flag_ati.png") })
        checkPicture(picture, QStringLiteral("catalogue"), 0, QStringLiteral("pictures"), QStringLiteral("picture"));
    // Groups go first because the later checks read m_groupIDs and m_specialGroupIDs. If profiles
    // were checked earlier, each group they name would be reported as not existing.
    checkGroups();
    checkProfiles();
    checkSets();
    checkInputFilters();
    checkProduct();
    return m_errors.isEmpty();
}

// Reports at most one problem per call. The role, such as "icon" or "large icon", tells apart
// several pictures of the same record.
void CatalogueValidator::checkPicture(const QString& picture, const QString& file, int line,
                                      const QString& what, const QString& role)
{
    if (!isBareFileName(picture)) {
        fail(file, line, what, QStringLiteral("the %1 \"%2\" is no bare file name").arg(role, picture));
        return;
    }
    if (m_pictures.contains(picture))
        return;
    // The program looks pictures up by their exact name.
    QString nearly;
    // The picture is already known to be missing; this pass just improves the message. If the
    // record says "TV.png" and the folder holds "tv.png", the error names the latter, which would
    // otherwise be easy to overlook on a system whose file names ignore case.
    for (const QString& name : qAsConst(m_pictures)) {
        if (name.compare(picture, Qt::CaseInsensitive) == 0)
            nearly = name;
    }
    fail(file, line, what,
         QStringLiteral("the %1 \"%2\" is missing from %3%4")
             .arg(role, picture, m_strIconFolder,
                  nearly.isEmpty() ? QString()
                                   : QStringLiteral(" (there is \"%1\"; names are case-sensitive)").arg(nearly)));
}

// Checks the groups and, on the way, collects the ids that the later checks rely on. A faulty
// group still has its id recorded, so a bad name does not cause a further "does not exist" error
// for each profile in that group.
void CatalogueValidator::checkGroups()
{
    QHash<QString, int> names;
    for (const CatalogueGroupRecord& group : m_records.groups) {
        const QString what = QStringLiteral("group %1 \"%2\"").arg(QString::number(group.id), group.name);
        if (group.id < 1 || group.id > HighestID)
            fail(GroupFile, group.line, what, QStringLiteral("the id must be from 1 to %1").arg(HighestID));
        if (m_groupIDs.contains(group.id))
            fail(GroupFile, group.line, what, QStringLiteral("the id is used by another group"));
        m_groupIDs.insert(group.id);
        // Blanks at the ends are refused, not trimmed away, because the names are compared and
        // written as they stand.
        if (group.name.trimmed().isEmpty() || group.name != group.name.trimmed())
            fail(GroupFile, group.line, what, QStringLiteral("the name is empty or has blanks around it"));
        if (names.contains(group.name))
            fail(GroupFile, group.line, what, QStringLiteral("another group has this name"));
        names.insert(group.name, group.id);
        // A group becomes special through its exact name, whatever its id or flags. "recent used"
        // would count as an ordinary group, and the loop below would then report "Recent Used" as
        // missing.
        if (SpecialGroupNames.contains(group.name))
            m_specialGroupIDs.insert(group.id);
        checkPicture(group.icon, GroupFile, group.line, what, QStringLiteral("icon"));
    }
    // There is no record to point at for a missing group, so the message carries the file name
    // without a line.
    for (const QString& name : SpecialGroupNames) {
        if (!names.contains(name))
            m_errors << QStringLiteral("%1: the group \"%2\" is missing").arg(GroupFile, name);
    }
}

// Uniqueness across profiles is checked here, where the ids and names seen so far are at hand;
// what concerns one profile alone is left to checkProfile().
void CatalogueValidator::checkProfiles()
{
    QSet<int> ids;
    QSet<QString> names;
    for (const CatalogueProfileRecord& profile : m_records.profiles) {
        const QString what = profileName(profile);
        if (profile.id < 1 || profile.id > HighestID)
            fail(ProfileFile, profile.line, what, QStringLiteral("the id must be from 1 to %1").arg(HighestID));
        if (ids.contains(profile.id))
            fail(ProfileFile, profile.line, what, QStringLiteral("the id is used by another profile"));
        ids.insert(profile.id);
        if (profile.name.trimmed().isEmpty() || profile.name != profile.name.trimmed())
            fail(ProfileFile, profile.line, what, QStringLiteral("the name is empty or has blanks around it"));
        if (names.contains(profile.name))
            fail(ProfileFile, profile.line, what, QStringLiteral("another profile has this name"));
        names.insert(profile.name);
        checkProfile(profile);
    }
}

// Works in stages, each needing the one before: plain fields, then the choice lists, then the
// defaults against those lists, then the codec check. The first stage reports all it finds; a
// later stage is entered only if the profile has no error yet, so one mistake does not bring a
// trail of follow-up messages.
void CatalogueValidator::checkProfile(const CatalogueProfileRecord& p)
{
    const QString what = profileName(p);
    // Comparing sizes shows whether this profile added an error, whatever others did before it.
    // With 7 errors on entry, a size of 7 later means it has none so far. A repeated id or name is
    // reported by checkProfiles() before this point and so does not hold back the later stages.
    const int errorsBefore = m_errors.size();
    auto problem = [&](const QString& text) { fail(ProfileFile, p.line, what, text); };

    if (p.groupIDs.isEmpty())
        problem(QStringLiteral("no group lists it"));
    // Special groups are refused here because the catalogue's profiles belong in content groups.
    // An id that is both unknown and repeated gets both messages, since the repeat test stands
    // apart from the existence test.
    QSet<int> groups;
    for (int id : p.groupIDs) {
        if (!m_groupIDs.contains(id))
            problem(QStringLiteral("the group %1 does not exist").arg(id));
        else if (m_specialGroupIDs.contains(id))
            problem(QStringLiteral("the group %1 is a special group, which lists no catalogue profiles").arg(id));
        if (groups.contains(id))
            problem(QStringLiteral("the group %1 is given twice").arg(id));
        groups.insert(id);
    }
    checkPicture(p.icon, ProfileFile, p.line, what, QStringLiteral("icon"));
    checkPicture(p.iconLarge, ProfileFile, p.line, what, QStringLiteral("large icon"));
    // Accepts ".mp4" but not "mp4", ".MP4" or ".tar.gz". The expression is static, so it is
    // compiled once and not again for every profile.
    static const QRegularExpression Extension(QStringLiteral("^\\.[a-z0-9]+$"));
    if (!Extension.match(p.formatExt).hasMatch())
        problem(QStringLiteral("the extension \"%1\" must be a dot and lower-case letters or digits").arg(p.formatExt));
    if (p.audioFormat < 0 || p.audioFormat > 2)
        problem(QStringLiteral("the audio format %1 must be 0 (video and audio), 1 (audio only) or 2 (no audio)")
                    .arg(p.audioFormat));
    // The valid codes have a gap between 4 and 10, so they are listed one by one instead of being
    // tested as a range.
    static const QList<int> Codes3D = { 0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
    if (!Codes3D.contains(p.a3DOutput))
        problem(QStringLiteral("the 3D output %1 is no 3D output code").arg(p.a3DOutput));
    if (p.a3DDepth < 0 || p.a3DDepth > 50)
        problem(QStringLiteral("the 3D depth %1 must be from 0 to 50").arg(p.a3DDepth));
    if (p.a3DSwitchLR != 0 && p.a3DSwitchLR != 1)
        problem(QStringLiteral("the 3D switch must be 0 or 1"));

    CatalogueProfileChoices choices;
    // parseChoices() stands first in the condition so that it runs even when a field was already
    // wrong; its list errors then show up in the same run. Swapping the operands would hide them
    // until the fields are mended.
    if (!parseChoices(p, &choices) || m_errors.size() != errorsBefore)
        return;

    // Each default value must be one of the choices offered. A profile whose size is 1280*720
    // needs the entry "1280*720" in its resolutions, and a default of 0*0 needs "0*0" there.
    if (p.hasVideo()) {
        if (!choices.videoCodecs.contains(p.videoCodecName))
            problem(QStringLiteral("the video encoder \"%1\" is not in its list").arg(p.videoCodecName));
        if (!choices.resolutions.contains({ p.width, p.height }))
            problem(QStringLiteral("the size %1*%2 is not in its list").arg(p.width).arg(p.height));
        if (!choices.frameRates.contains(p.frameRate))
            problem(QStringLiteral("the frame rate %1 is not in its list").arg(p.frameRate));
        if (!choices.videoBitRates.contains(p.videoBitRate))
            problem(QStringLiteral("the video bitrate %1 is not in its list").arg(p.videoBitRate));
    } else if (!p.videoCodecName.isEmpty() || !p.videoCodecs.isEmpty() || !p.resolutions.isEmpty()
               || !p.frameRates.isEmpty() || !p.videoBitRates.isEmpty() || p.width || p.height
               || p.a3DOutput) {
        // The raw strings of the record are tested because parseChoices() skips the lists of a
        // stream the profile does not have, which leaves the parsed ones empty. One filled string,
        // a nonzero width or height, or a nonzero 3D output is enough for this error.
        problem(QStringLiteral("an audio-only profile offers video settings"));
    }
    if (p.hasAudio()) {
        if (!choices.audioCodecs.contains(p.audioCodecName))
            problem(QStringLiteral("the audio encoder \"%1\" is not in its list").arg(p.audioCodecName));
        if (!choices.sampleRates.contains(p.sampleRate))
            problem(QStringLiteral("the sample rate %1 is not in its list").arg(p.sampleRate));
        if (!choices.channels.contains(p.channel))
            problem(QStringLiteral("the channel count %1 is not in its list").arg(p.channel));
        if (!choices.audioBitRates.contains(p.audioBitRate))
            problem(QStringLiteral("the audio bitrate %1 is not in its list").arg(p.audioBitRate));
    } else if (!p.audioCodecName.isEmpty() || !p.audioCodecs.isEmpty() || !p.sampleRates.isEmpty()
               || !p.channels.isEmpty() || !p.audioBitRates.isEmpty()) {
        // The counterpart for sound: the encoder name and the four audio lists must all be empty
        // when hasAudio() is false.
        problem(QStringLiteral("a profile without audio offers audio settings"));
    }
    if (m_errors.size() != errorsBefore || !m_pCodecCheck)
        return;
    // Reached only for a profile without errors, so the codec check can count on parsed lists that
    // contain the defaults. Each text it returns becomes an error of this profile.
    for (const QString& text : m_pCodecCheck->check(p, choices))
        problem(text);
}

// Splits a list such as "22050$22050 Hz,44100$44100 Hz" and appends the parts before the dollar
// signs, here "22050" and "44100". It goes through the whole list even after a bad entry and
// returns false if any entry was refused; the good values are still appended.
bool CatalogueValidator::parseValues(const CatalogueProfileRecord& p, const QString& listName,
                                     const QString& list, QStringList* values)
{
    const QString what = profileName(p);
    if (list.isEmpty()) {
        fail(ProfileFile, p.line, what, QStringLiteral("the list \"%1\" is empty").arg(listName));
        return false;
    }
    bool ok = true;
    for (const QString& entry : list.split(QLatin1Char(','))) {
        const int mark = entry.indexOf(QLatin1Char('$'));
        const QString value = entry.left(mark);
        // The first dollar sign divides the entry. Without one, mark is -1, and with nothing
        // before it, mark is 0; both are caught by mark <= 0. A mark on the last character means
        // an empty label. A trailing comma gives an empty entry, which fails in the same way.
        if (mark <= 0 || mark == entry.size() - 1 || value != value.trimmed()) {
            fail(ProfileFile, p.line, what,
                 QStringLiteral("the entry \"%1\" of \"%2\" is not value$label").arg(entry, listName));
            ok = false;
        } else if (values->contains(value)) {
            fail(ProfileFile, p.line, what, QStringLiteral("\"%1\" lists %2 twice").arg(listName, value));
            ok = false;
        } else {
            values->append(value);
        }
    }
    return ok;
}

// Takes the values from parseValues() and turns them into integers within lowest and highest, both
// included. If the list itself is malformed it returns at once and appends no number.
bool CatalogueValidator::parseNumbers(const CatalogueProfileRecord& p, const QString& listName,
                                      const QString& list, int lowest, int highest, QList<int>* numbers)
{
    QStringList values;
    if (!parseValues(p, listName, list, &values))
        return false;
    bool ok = true;
    for (const QString& value : qAsConst(values)) {
        bool isNumber = false;
        const int n = value.toInt(&isNumber, 10);
        // Text that is no number and a number too large for an int both leave isNumber false, so
        // they get the same message as a value outside the range.
        if (!isNumber || n < lowest || n > highest) {
            fail(ProfileFile, p.line, profileName(p),
                 QStringLiteral("\"%1\" holds %2, which must be a number from %3 to %4")
                     .arg(listName, value)
                     .arg(lowest)
                     .arg(highest));
            ok = false;
        } else {
            numbers->append(n);
        }
    }
    return ok;
}

// Fills the choices for the streams the profile has and leaves the others empty. The calls are
// joined with &=, which evaluates its right side even when ok is already false, so every list is
// examined and reported; && would stop at the first bad one.
bool CatalogueValidator::parseChoices(const CatalogueProfileRecord& p, CatalogueProfileChoices* c)
{
    bool ok = true;
    if (p.hasVideo()) {
        ok &= parseValues(p, QStringLiteral("VideoCodecs"), p.videoCodecs, &c->videoCodecs);
        ok &= parseNumbers(p, QStringLiteral("FrameRates"), p.frameRates, -1, 120000, &c->frameRates);
        // The range has to start at -1 for the entry that keeps the source's rate, which lets 0
        // through as well; it is ruled out here on its own.
        if (c->frameRates.contains(0)) {
            fail(ProfileFile, p.line, profileName(p), QStringLiteral("\"FrameRates\" holds 0; -1 keeps the source's rate"));
            ok = false;
        }
        ok &= parseNumbers(p, QStringLiteral("VideoBitRates"), p.videoBitRates, 0, 200000000, &c->videoBitRates);
        if (p.resolutions.isEmpty()) {
            fail(ProfileFile, p.line, profileName(p), QStringLiteral("the list \"Resolutions\" is empty"));
            ok = false;
        }
        static const QRegularExpression Size(QStringLiteral("^(\\d+)\\*(\\d+)$"));
        // Resolutions are bare sizes without a label, so parseValues() cannot read them. Splitting
        // an empty string yields one empty entry, and the break below keeps it from being reported
        // again as a bad size.
        for (const QString& entry : p.resolutions.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
            if (p.resolutions.isEmpty())
                break;
            const QRegularExpressionMatch m = Size.match(entry);
            // An entry that does not match gets -1 for both sides. That is below MinSize, so
            // malformed text and bad sizes end in the same error.
            const int w = m.hasMatch() ? m.captured(1).toInt() : -1;
            const int h = m.hasMatch() ? m.captured(2).toInt() : -1;
            const bool keep = w == 0 && h == 0;
            // 0*0 is let through before the limits apply. Of the others, 1280*720 passes, 853*480
            // fails for its odd width and 1920*1440 for a height above 1280.
            if (!keep && (w % 2 != 0 || h % 2 != 0 || w < MinSize || h < MinSize || w > MaxWidth || h > MaxHeight)) {
                fail(ProfileFile, p.line, profileName(p),
                     QStringLiteral("the size \"%1\" must be 0*0 or even, from %2*%2 to %3*%4")
                         .arg(entry)
                         .arg(MinSize)
                         .arg(MaxWidth)
                         .arg(MaxHeight));
                ok = false;
            } else if (c->resolutions.contains({ w, h })) {
                fail(ProfileFile, p.line, profileName(p), QStringLiteral("\"Resolutions\" lists %1 twice").arg(entry));
                ok = false;
            } else {
                c->resolutions.append({ w, h });
            }
        }
    }
    if (p.hasAudio()) {
        ok &= parseValues(p, QStringLiteral("AudioCodecs"), p.audioCodecs, &c->audioCodecs);
        ok &= parseNumbers(p, QStringLiteral("SampleRates"), p.sampleRates, 8000, 192000, &c->sampleRates);
        ok &= parseNumbers(p, QStringLiteral("Channels"), p.channels, 1, 8, &c->channels);
        ok &= parseNumbers(p, QStringLiteral("AudioBitRates"), p.audioBitRates, 0, 10000000, &c->audioBitRates);
    }
    return ok;
}

// Needs the group ids from checkGroups(). It looks at the links from both ends: each set must name
// existing groups, and each group must appear in some set.
void CatalogueValidator::checkSets()
{
    QSet<int> setIDs;
    QSet<int> listedGroups;
    for (const CatalogueProfileSetRecord& set : m_records.profileSets) {
        const QString what = QStringLiteral("profile set %1").arg(set.id);
        if (setIDs.contains(set.id))
            fail(SetFile, set.line, what, QStringLiteral("the id is used by another profile set"));
        setIDs.insert(set.id);
        // This set starts afresh for every profile set, since it serves the repeat test and the
        // search for special groups; listedGroups gathers over all of them. If the special groups
        // are 1, 2 and 3 and a set lists 1, 2 and 10, that set is reported for lacking 3.
        QSet<int> groups;
        for (int id : set.groupIDs) {
            if (!m_groupIDs.contains(id))
                fail(SetFile, set.line, what, QStringLiteral("the group %1 does not exist").arg(id));
            if (groups.contains(id))
                fail(SetFile, set.line, what, QStringLiteral("the group %1 is given twice").arg(id));
            groups.insert(id);
            listedGroups.insert(id);
        }
        // Without them the recent list, Save As and the user's profiles have no home.
        for (int id : qAsConst(m_specialGroupIDs)) {
            if (!groups.contains(id))
                fail(SetFile, set.line, what, QStringLiteral("the special group %1 is not among its groups").arg(id));
        }
    }
    // Can run only after all sets have been read, because any one of them may list the group.
    // Without a single profile set, every group is reported.
    for (const CatalogueGroupRecord& group : m_records.groups) {
        if (!listedGroups.contains(group.id))
            fail(GroupFile, group.line, QStringLiteral("group %1 \"%2\"").arg(QString::number(group.id), group.name),
                 QStringLiteral("no profile set shows it"));
    }
}

// All filters are read before the input sets, so filterIDs is complete when the sets refer to it,
// whatever their order in the file.
void CatalogueValidator::checkInputFilters()
{
    static const QRegularExpression Pattern(QStringLiteral("^\\*\\.[a-z0-9]+$"));
    QSet<int> filterIDs;
    QHash<QString, int> extensions;
    for (const CatalogueInputFilterRecord& filter : m_records.inputFilters) {
        const QString what = QStringLiteral("input filter %1 \"%2\"").arg(QString::number(filter.id), filter.name);
        if (filterIDs.contains(filter.id))
            fail(SetFile, filter.line, what, QStringLiteral("the id is used by another input filter"));
        filterIDs.insert(filter.id);
        if (filter.name.trimmed().isEmpty())
            fail(SetFile, filter.line, what, QStringLiteral("the name is empty"));
        if (filter.audio != 0 && filter.audio != 1)
            fail(SetFile, filter.line, what, QStringLiteral("\"Audio\" must be 0 or 1"));
        // A value such as "*.avi;*.mkv" is tested piece by piece. An empty value or a trailing
        // semicolon yields an empty piece, which does not match the pattern and is reported.
        for (const QString& piece : filter.patterns.split(QLatin1Char(';'))) {
            if (!Pattern.match(piece).hasMatch()) {
                fail(SetFile, filter.line, what,
                     QStringLiteral("the pattern \"%1\" must be \"*.\" and a lower-case extension").arg(piece));
                continue;
            }
            // An extension belongs to one filter, while a repeat within the same filter passes
            // because the stored id is its own. The latest filter replaces the stored id: if
            // filters 3, 4 and 5 all have "*.ts", 4 is reported against 3, and 5 against 4.
            if (extensions.contains(piece) && extensions.value(piece) != filter.id)
                fail(SetFile, filter.line, what,
                     QStringLiteral("\"%1\" is also in the input filter %2").arg(piece).arg(extensions.value(piece)));
            extensions.insert(piece, filter.id);
        }
    }
    QSet<int> setIDs;
    for (const CatalogueInputSetRecord& set : m_records.inputSets) {
        const QString what = QStringLiteral("input set %1").arg(set.id);
        if (setIDs.contains(set.id))
            fail(SetFile, set.line, what, QStringLiteral("the id is used by another input set"));
        setIDs.insert(set.id);
        if (set.supportAllFiles != 0 && set.supportAllFiles != 1)
            fail(SetFile, set.line, what, QStringLiteral("\"SupportAllFiles\" must be 0 or 1"));
        // Tracks repeats within this input set alone; different input sets may share a filter.
        QSet<int> filters;
        for (int id : set.filterIDs) {
            if (!filterIDs.contains(id))
                fail(SetFile, set.line, what, QStringLiteral("the input filter %1 does not exist").arg(id));
            if (filters.contains(id))
                fail(SetFile, set.line, what, QStringLiteral("the input filter %1 is given twice").arg(id));
            filters.insert(id);
        }
    }
}

// Follows the product's choice down a chain: the profile set exists, it lists the group, and the
// group holds the profile. With set 2, group 10 and profile 105, set 2 must list 10, 10 must not
// be special, and profile 105 must name 10 among its groups. A break in the chain ends the check,
// as the next link would have nothing to stand on.
void CatalogueValidator::checkProduct()
{
    const QString what = QStringLiteral("product");
    // Points into m_records, which is not changed during validation, so the pointer stays good for
    // the rest of the method.
    const CatalogueProfileSetRecord* pSet = nullptr;
    for (const CatalogueProfileSetRecord& set : m_records.profileSets) {
        if (set.id == m_product.profileSetID)
            pSet = &set;
    }
    if (!pSet) {
        m_errors << QStringLiteral("%1: profile_set_id %2 names no profile set").arg(what).arg(m_product.profileSetID);
        return;
    }
    bool inputSet = false;
    for (const CatalogueInputSetRecord& set : m_records.inputSets)
        inputSet = inputSet || set.id == m_product.inputSetID;
    // The input set is no part of that chain, so its error does not end the check.
    if (!inputSet)
        m_errors << QStringLiteral("%1: input_set_id %2 names no input set").arg(what).arg(m_product.inputSetID);
    if (!pSet->groupIDs.contains(m_product.groupID) || m_specialGroupIDs.contains(m_product.groupID)) {
        m_errors << QStringLiteral("%1: profile_group_id %2 is no content group of the profile set %3")
                        .arg(what)
                        .arg(m_product.groupID)
                        .arg(pSet->id);
        return;
    }
    // A match ends the method without an error; running through the loop means that no profile has
    // both the id and the group.
    for (const CatalogueProfileRecord& profile : m_records.profiles) {
        if (profile.id == m_product.profileID && profile.groupIDs.contains(m_product.groupID))
            return;
    }
    m_errors << QStringLiteral("%1: the default profile %2 is not in the group %3")
                    .arg(what)
                    .arg(m_product.profileID)
                    .arg(m_product.groupID);
}
