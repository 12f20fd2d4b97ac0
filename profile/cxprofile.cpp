/*
 * Moves profiles between XML files and the model: the user's own profiles, the recently used list,
 * and the catalogue, which is only read. The two user files go through readFile, which hands
 * entries to a callback and can fall back on the .bak, and through writeFile, which renews that
 * .bak before saving. The result of loading a user file tells whether the file may be replaced, so
 * it has to be looked at before a save to the same path. Catalogue loading has no fallback and
 * needs the groups before the profiles.
 */
#include "cxprofile.h"

#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilelog.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"
#include "cxprofilexml.h"
#include "mgregularfile.h"

#include <QDateTime>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QSet>

CxProfile::CxProfile() = default;

CxProfile& CxProfile::operator=(const CxProfile&)
{
    return *this;
}

// The result says whether a later save may replace the file, not whether entries were read. It is
// true for a missing file, a readable one, and a damaged one whose backup was read or whose
// content was copied aside.
bool CxProfile::readFile(const QString& path, const QString& entryName,
                         const std::function<bool(const QDomElement&)>& take)
{
    const QFileInfo info(path);
    // A link whose target is gone does not "exist" for QFileInfo, yet something stands at the
    // path, so it is not treated as a missing file.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (CxProfileXml::readEntries(path, entryName, take))
        return true;
    // The damaged file is kept aside; the save then has the last good
    // generation to go on from, and leaves the .bak as it is.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    // A second damaged file within the same second gets "-2" after the stamp, the next "-3", so no
    // earlier copy is in the way of QFile::copy, which refuses an existing target.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    // The copy is made before the backup is tried, so the damaged content is kept even when the
    // backup turns out to be good.
    const bool keptAside = MgRegularFile::isRegular(path) && QFile::copy(path, aside);
    if (keptAside)
        qCWarning(lcCxProfile) << "The unreadable file" << path << "is kept as" << aside;
    const QString backup = backupPath(path);
    // The backup is checked as a whole first, so an unreadable one hands no entries to the
    // callback.
    if (CxProfileXml::isReadable(backup) && CxProfileXml::readEntries(backup, entryName, take)) {
        qCWarning(lcCxProfile) << path << "could not be read; its previous version" << backup << "was read instead";
        return true;
    }
    // Nothing could be loaded, but the content lives on in the copy, so a save over the path loses
    // nothing.
    if (keptAside)
        return true;
    qCWarning(lcCxProfile) << "The unreadable file" << path << "could not be copied to" << aside
                           << "; it is not replaced";
    // The damaged file is the only one left with the user's data; false tells the caller to leave
    // it alone.
    return false;
}

QString CxProfile::backupPath(const QString& path)
{
    // The ending is added to the full name, "a.xml" to "a.xml.bak", and both reading and writing
    // take it from here so that they mean the same file.
    return path + QStringLiteral(".bak");
}

// The result is that of writing the document alone. A backup that cannot be renewed is logged and
// does not stop the save.
bool CxProfile::writeFile(const QString& path, QDomDocument& document)
{
    // One generation back, for the day a save holds something the user did
    // not mean; only a file the reader takes may become it, so a damaged file
    // never replaces a good .bak.
    const QString backup = backupPath(path);
    if (MgRegularFile::isRegular(path) && CxProfileXml::isReadable(path)) {
        const QString fresh = backup + QStringLiteral(".new");
        // QFile::copy does not overwrite, so a leftover from an interrupted save would block this
        // one.
        QFile::remove(fresh);
        // The order matters: the old backup is removed only once a full copy of the current file
        // exists, and it must be gone before the rename, which does not overwrite either. As
        // remove also fails when there was no backup, the exists check keeps a first save from
        // counting as a failure.
        if (!QFile::copy(path, fresh) || !(QFile::remove(backup) || !QFileInfo::exists(backup))
            || !QFile::rename(fresh, backup)) {
            QFile::remove(fresh);
            qCWarning(lcCxProfile) << "Cannot keep the previous" << path << "as" << backup;
        }
    }
    return CxProfileXml::writeDocument(path, document);
}

// Icon names come from the user's own file: only a bare name in the icon folder.
static QString bareFileName(const QString& name)
{
    // Everything up to the last slash is dropped, so "../../x.png" becomes "x.png". A name ending
    // in a slash becomes empty, which the callers treat as no icon.
    return QFileInfo(name).fileName();
}

// Fills a profile from the elements that user and catalogue files have in common. On false the
// profile is already filled but must not be used; both callers delete it.
bool CxProfile::readProfileFields(const QDomElement& entry, const QString& iconFolder,
                                  CxProfileItem* profile)
{
    using X = CxProfileXml;
    profile->setNativeName(X::valueText(entry, QStringLiteral("ProfileName")));
    // The bare name is kept for writing back, while setIcon gets the full path. The saved file
    // thus does not depend on where the icon folder lies.
    profile->iconFile = bareFileName(X::valueText(entry, QStringLiteral("ProfileIcon")));
    profile->iconLargeFile = bareFileName(X::valueText(entry, QStringLiteral("ProfileIconLarge")));
    profile->setIcon(profile->iconFile.isEmpty() ? QString()
                                                 : iconFolder + QLatin1Char('/') + profile->iconFile);
    profile->setIconLarge(profile->iconLargeFile.isEmpty()
                              ? QString()
                              : iconFolder + QLatin1Char('/') + profile->iconLargeFile);
    profile->setNativeDescription(X::valueText(entry, QStringLiteral("Description")));
    profile->setFlags(X::valueInt(entry, QStringLiteral("Flags")));
    profile->formatExt = X::valueText(entry, QStringLiteral("FormatExt"));
    profile->formatName = X::valueText(entry, QStringLiteral("FormatName"));
    profile->audioFormat = X::valueInt(entry, QStringLiteral("AudioFormat"));
    profile->a3DOutput = X::valueInt(entry, QStringLiteral("A3DOutput"));
    profile->a3DDepth = X::valueInt(entry, QStringLiteral("A3DDepth"));
    // Only 1 switches this on; any other number reads as off. The writer stores 1 or 0.
    profile->a3DSwitchLR = X::valueInt(entry, QStringLiteral("A3DSwitchLR")) == 1;
    profile->videoCodecName = X::valueText(entry, QStringLiteral("VideoCodecName"));
    profile->width = X::valueInt(entry, QStringLiteral("Width"));
    profile->height = X::valueInt(entry, QStringLiteral("Height"));
    profile->keepOriFrameRate = X::valueInt(entry, QStringLiteral("KeepOriFrameRate"));
    profile->frameRate = X::valueInt(entry, QStringLiteral("FrameRate"));
    profile->videoBitRate = X::valueInt(entry, QStringLiteral("VideoBitRate"));
    profile->displayRatioWidth = X::valueInt(entry, QStringLiteral("DisplayRatioWidth"));
    profile->displayRatioHeight = X::valueInt(entry, QStringLiteral("DisplayRatioHeight"));
    profile->audioCodecName = X::valueText(entry, QStringLiteral("AudioCodecName"));
    profile->sampleRate = X::valueInt(entry, QStringLiteral("SampleRate"));
    profile->audioBitRate = X::valueInt(entry, QStringLiteral("AudioBitRate"));
    profile->channel = X::valueInt(entry, QStringLiteral("Channel"));
    profile->extraParam = X::valueText(entry, QStringLiteral("ExtraParam"));
    profile->resolutions = X::valueText(entry, QStringLiteral("Resolutions"));
    profile->frameRates = X::valueText(entry, QStringLiteral("FrameRates"));
    profile->videoCodecs = X::valueText(entry, QStringLiteral("VideoCodecs"));
    profile->videoBitRates = X::valueText(entry, QStringLiteral("VideoBitRates"));
    profile->sampleRates = X::valueText(entry, QStringLiteral("SampleRates"));
    profile->channels = X::valueText(entry, QStringLiteral("Channels"));
    profile->audioCodecs = X::valueText(entry, QStringLiteral("AudioCodecs"));
    profile->audioBitRates = X::valueText(entry, QStringLiteral("AudioBitRates"));
    // Checked last, when the name is already set and the warning can tell the user which profile
    // is meant.
    if (!CxProfileItem::isValidFormatExt(profile->formatExt)) {
        qCWarning(lcCxProfile) << "Profile" << profile->nativeName() << "has the file extension"
                               << profile->formatExt << "which is no plain extension; it is not read";
        return false;
    }
    return true;
}

// Mirrors readProfileFields element by element. A field added on one side only, or spelled
// differently, is lost on the next save and load.
bool CxProfile::writeProfileFields(const CxProfileItem* profile, QDomElement& entry,
                                   QDomDocument& document)
{
    using X = CxProfileXml;
    // The native name is stored, as readProfileFields sets it, not a text translated for display.
    X::appendValue(document, entry, QStringLiteral("ProfileName"), profile->nativeName());
    X::appendValue(document, entry, QStringLiteral("ProfileIcon"), profile->iconFile);
    X::appendValue(document, entry, QStringLiteral("ProfileIconLarge"), profile->iconLargeFile);
    X::appendValue(document, entry, QStringLiteral("Description"), profile->nativeDescription());
    X::appendValue(document, entry, QStringLiteral("Flags"), profile->getFlags());
    X::appendValue(document, entry, QStringLiteral("FormatExt"), profile->formatExt);
    X::appendValue(document, entry, QStringLiteral("FormatName"), profile->formatName);
    X::appendValue(document, entry, QStringLiteral("AudioFormat"), profile->audioFormat);
    X::appendValue(document, entry, QStringLiteral("A3DOutput"), profile->a3DOutput);
    X::appendValue(document, entry, QStringLiteral("A3DDepth"), profile->a3DDepth);
    X::appendValue(document, entry, QStringLiteral("A3DSwitchLR"), profile->a3DSwitchLR ? 1 : 0);
    X::appendValue(document, entry, QStringLiteral("VideoCodecName"), profile->videoCodecName);
    X::appendValue(document, entry, QStringLiteral("Width"), profile->width);
    X::appendValue(document, entry, QStringLiteral("Height"), profile->height);
    X::appendValue(document, entry, QStringLiteral("KeepOriFrameRate"), profile->keepOriFrameRate);
    X::appendValue(document, entry, QStringLiteral("FrameRate"), profile->frameRate);
    X::appendValue(document, entry, QStringLiteral("VideoBitRate"), profile->videoBitRate);
    X::appendValue(document, entry, QStringLiteral("DisplayRatioWidth"), profile->displayRatioWidth);
    X::appendValue(document, entry, QStringLiteral("DisplayRatioHeight"), profile->displayRatioHeight);
    X::appendValue(document, entry, QStringLiteral("AudioCodecName"), profile->audioCodecName);
    X::appendValue(document, entry, QStringLiteral("SampleRate"), profile->sampleRate);
    X::appendValue(document, entry, QStringLiteral("AudioBitRate"), profile->audioBitRate);
    X::appendValue(document, entry, QStringLiteral("Channel"), profile->channel);
    X::appendValue(document, entry, QStringLiteral("ExtraParam"), profile->extraParam);
    X::appendValue(document, entry, QStringLiteral("Resolutions"), profile->resolutions);
    X::appendValue(document, entry, QStringLiteral("FrameRates"), profile->frameRates);
    X::appendValue(document, entry, QStringLiteral("VideoCodecs"), profile->videoCodecs);
    X::appendValue(document, entry, QStringLiteral("VideoBitRates"), profile->videoBitRates);
    X::appendValue(document, entry, QStringLiteral("SampleRates"), profile->sampleRates);
    X::appendValue(document, entry, QStringLiteral("Channels"), profile->channels);
    X::appendValue(document, entry, QStringLiteral("AudioCodecs"), profile->audioCodecs);
    X::appendValue(document, entry, QStringLiteral("AudioBitRates"), profile->audioBitRates);
    return true;
}

// Adds one profile to the group and, if there is one, to the model. On false neither has gained a
// profile, and loadUserProfiles keeps the raw entry instead.
bool CxProfile::readUserProfile(CxProfileUserGroup* group, const QDomElement& entry,
                                const QString& iconFolder, int position)
{
    CxProfileModel* pModel = group->model();
    int id = CxProfileXml::valueInt(entry, QStringLiteral("Id"));
    // A second profile under one id could never be picked or deleted on its own.
    if (!CxProfileModel::isAddressableProfileID(id) || (pModel && pModel->profileByID(id))) {
        const int newID = group->takeNextProfileID();
        qCWarning(lcCxProfile) << "User profile" << CxProfileXml::valueText(entry, QStringLiteral("ProfileName"))
                               << "has the id" << id << "which is taken or out of range; it becomes" << newID;
        // A negative number means the group has no id left to give, so the entry cannot be taken
        // in.
        if (newID < 0)
            return false;
        id = newID;
    }
    auto* pProfile = new CxProfileItem(pModel ? static_cast<QObject*>(pModel) : group);
    pProfile->setProfileID(id);
    pProfile->setModel(pModel);
    // The fields are read first, so a profile with a bad extension never reaches the model. If the
    // model refuses it, nobody else holds it yet and it can be deleted here.
    if (!readProfileFields(entry, iconFolder, pProfile) || (pModel && !pModel->appendCachedItem(pProfile))) {
        delete pProfile;
        return false;
    }
    // Reserved only once the profile is accepted; for a refused entry loadUserProfiles decides
    // about the id.
    group->reserveProfileID(id);
    group->appendItem(pProfile, position);
    return true;
}

// The id is written in addition to the shared fields, because readUserProfile needs it back;
// catalogue profiles are numbered at load instead.
bool CxProfile::writeUserProfile(const CxProfileItem* profile, QDomElement& entry,
                                 QDomDocument& document)
{
    CxProfileXml::appendValue(document, entry, QStringLiteral("Id"), profile->profileID());
    return writeProfileFields(profile, entry, document);
}

// One bad entry does not fail the load. The result is that of readFile, or false without a group.
bool CxProfile::loadUserProfiles(CxProfileUserGroup* group, const QString& path,
                                 const QString& iconFolder)
{
    if (!group)
        return false;
    int position = 0;
    return readFile(path, QStringLiteral("Profile"), [&](const QDomElement& entry) {
        // The position counts refused entries too: if the second of three is refused, the others
        // get 0 and 2 and keep their places from the file.
        if (!readUserProfile(group, entry, iconFolder, position++)) {
            // The raw element is kept so that saveUserProfileFile can write it back; otherwise the
            // next save would delete a profile the user still has in the file.
            group->keepUnreadEntry(entry);
            const int id = CxProfileXml::valueInt(entry, QStringLiteral("Id"));
            // The kept entry still carries its id into the next save. Reserving it stops a new
            // profile from taking the same number; ids out of range or already in use are left as
            // they are.
            if (id >= CxProfileUserGroup::FirstUserProfileID && id <= CxProfileUserGroup::LastProfileID
                && !group->isProfileIDInUse(id))
                group->reserveProfileID(id);
        }
        // True asks for the next entry, whatever became of this one.
        return true;
    });
}

// Writes the group's rows in their order, then the entries that could not be read. After a load
// that returned false this must not be called for the same path, as it would replace the only
// copy.
bool CxProfile::saveUserProfileFile(const CxProfileUserGroup* group, const QString& path)
{
    if (!group)
        return false;
    QDomElement root;
    QDomDocument document = CxProfileXml::newDocument(QStringLiteral("UserProfileSet"), &root);
    const int count = group->itemCount();
    for (int row = 0; row < count; ++row) {
        const CxProfileItem* pProfile = group->item(row);
        if (!pProfile)
            continue;
        QDomElement entry = document.createElement(QStringLiteral("Profile"));
        writeUserProfile(pProfile, entry, document);
        root.appendChild(entry);
    }
    // The kept elements belong to the document they were read from, so each is imported with all
    // its children before it is appended. They end up behind the readable profiles, whatever their
    // earlier place.
    for (const QDomElement& kept : group->unreadEntries())
        root.appendChild(document.importNode(kept, true));
    return writeFile(path, document);
}

bool CxProfile::readRecentEntry(CxProfileRecentGroup* group, const QDomElement& entry)
{
    group->addEntry(CxProfileXml::valueInt(entry, QStringLiteral("GroupID")),
                    CxProfileXml::valueInt(entry, QStringLiteral("ProfileID")));
    return true;
}

bool CxProfile::writeRecentEntry(int groupID, int profileID, QDomElement& entry,
                                 QDomDocument& document)
{
    CxProfileXml::appendValue(document, entry, QStringLiteral("GroupID"), groupID);
    CxProfileXml::appendValue(document, entry, QStringLiteral("ProfileID"), profileID);
    return true;
}

// The result is that of readFile and says whether the file may be replaced; an empty list is no
// failure.
bool CxProfile::loadRecentProfiles(CxProfileRecentGroup* group, const QString& path)
{
    if (!group)
        return false;
    // The group keeps the first entry of each profile, newest first, up to
    // its limit; the rest of the file is not read.
    QList<QPair<int, int>> kept;
    QSet<int> profileIDs;
    const bool replaceable = readFile(path, QStringLiteral("Profile"), [&](const QDomElement& entry) {
        const int profileID = CxProfileXml::valueInt(entry, QStringLiteral("ProfileID"));
        // Only the profile id decides what counts as a repeat. Group and profile pairs (1,7),
        // (2,9), (3,7) leave (1,7) and (2,9); 9 is then added before 7, so that 7 comes out first.
        if (!profileIDs.contains(profileID)) {
            profileIDs.insert(profileID);
            kept.append(qMakePair(CxProfileXml::valueInt(entry, QStringLiteral("GroupID")), profileID));
        }
        // False ends the reading once the limit is reached. Repeats do not count towards it, since
        // only kept entries are measured.
        return kept.size() < CxProfileRecentGroup::MaxEntries;
    });
    // Prepending from the last keeps the file's order.
    for (int i = kept.size() - 1; i >= 0; --i)
        group->addEntry(kept.at(i).first, kept.at(i).second);
    return replaceable;
}

bool CxProfile::saveRecentProfileFile(const CxProfileRecentGroup* group, const QString& path)
{
    if (!group)
        return false;
    QDomElement root;
    QDomDocument document = CxProfileXml::newDocument(QStringLiteral("RecentUsedProfileSet"), &root);
    // Every stored entry, also those the catalogue cannot show now.
    const int count = group->entryCount();
    for (int row = 0; row < count; ++row) {
        const QPair<int, int> entry = group->entryAt(row);
        // An entry whose group id is below 1 is left out and so is gone after the next load.
        if (entry.first < 1)
            continue;
        QDomElement element = document.createElement(QStringLiteral("Profile"));
        writeRecentEntry(entry.first, entry.second, element, document);
        root.appendChild(element);
    }
    return writeFile(path, document);
}

namespace {

// Catalogue profiles read from XML carry no id of their own; every load in
// the process numbers on from the last one.
int nextCatalogueProfileID = 0;

} // namespace

// Groups come first because each profile looks up its groups by id in the model. If the group file
// fails, no profile is read; if only the profile file fails, the groups already added stay in the
// model.
bool CxProfile::loadCatalogue(const QString& groupFile, const QString& profileFile,
                              const QString& iconFolder, CxProfileModel* model)
{
    if (!model || !readCatalogueGroups(groupFile, iconFolder, model))
        return false;
    return readCatalogueProfiles(profileFile, iconFolder, model);
}

// False means no model or an unreadable document. A group that is skipped is only logged and does
// not change the result.
bool CxProfile::readCatalogueGroups(const QString& groupFile, const QString& iconFolder,
                                    CxProfileModel* model)
{
    QDomDocument document;
    if (!model || !CxProfileXml::readRequiredDocument(groupFile, &document))
        return false;
    // This finds the elements at any depth below the root, in document order, so the first of two
    // groups with one id wins.
    const QDomNodeList entries =
        document.documentElement().elementsByTagName(QStringLiteral("ProfileGroup"));
    for (int i = 0; i < entries.size(); ++i)
        readCatalogueGroup(entries.at(i).toElement(), iconFolder, model);
    return true;
}

// Creates a group and enters it in two places: among the model's cached groups and under the root
// group.
bool CxProfile::readCatalogueGroup(const QDomElement& entry, const QString& iconFolder,
                                   CxProfileModel* model)
{
    const int id = CxProfileXml::valueInt(entry, QStringLiteral("GroupId"));
    const QString name = CxProfileXml::valueText(entry, QStringLiteral("GroupName"));
    // A second group under one id, or one no index can address, could never be shown.
    if (!CxProfileModel::isAddressableGroupID(id) || model->groupByID(id)) {
        qCWarning(lcCxProfile) << "Catalogue group" << name << "has the id" << id
                               << "which is taken or out of range; skipped";
        return false;
    }
    auto* pGroup = new CxProfileGroup(id, name, model);
    pGroup->setModel(model);
    const QString icon = bareFileName(CxProfileXml::valueText(entry, QStringLiteral("GroupIcon")));
    // Without an icon name the path stays empty; otherwise it would point at the folder itself.
    pGroup->setIcon(icon.isEmpty() ? QString() : iconFolder + QLatin1Char('/') + icon);
    model->appendCachedGroup(pGroup);
    model->rootGroup()->appendGroup(pGroup, 0);
    return true;
}

// Must run after readCatalogueGroups on the same model, or the profiles find no group to join. A
// refused profile does not change the result.
bool CxProfile::readCatalogueProfiles(const QString& profileFile, const QString& iconFolder,
                                      CxProfileModel* model)
{
    QDomDocument document;
    if (!model || !CxProfileXml::readRequiredDocument(profileFile, &document))
        return false;
    const QDomNodeList entries =
        document.documentElement().elementsByTagName(QStringLiteral("Profile"));
    for (int i = 0; i < entries.size(); ++i)
        readCatalogueProfile(entries.at(i).toElement(), iconFolder, model);
    return true;
}

// Creates one profile and puts that same object into each known group it names, so a change to it
// shows in all of them.
bool CxProfile::readCatalogueProfile(const QDomElement& entry, const QString& iconFolder,
                                     CxProfileModel* model)
{
    const QStringList groupIDs = CxProfileXml::valueText(entry, QStringLiteral("Groups"))
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto* pProfile = new CxProfileItem(model);
    // The number is used up even if the profile is then refused: of three entries with the second
    // refused, a first load gives 0 and 2. Gaps do no harm, while a reused number could clash.
    pProfile->setProfileID(nextCatalogueProfileID++);
    pProfile->setModel(model);
    // The model has to accept the profile before any group gets it, so deleting it here leaves no
    // group with a dangling pointer.
    if (!readProfileFields(entry, iconFolder, pProfile) || !model->appendCachedItem(pProfile)) {
        delete pProfile;
        return false;
    }
    for (const QString& text : groupIDs) {
        bool isNumber = false;
        const int groupID = text.toInt(&isNumber, 10);
        // Texts that are no number and ids without a group are passed over: with "3,x,12" and only
        // group 3 present, the profile joins group 3 alone. If none fits, it stays in the model
        // without a group.
        CxProfileGroup* pGroup = isNumber ? model->groupByID(groupID) : nullptr;
        if (pGroup)
            pGroup->appendItem(pProfile, 0);
    }
    return true;
}
