#pragma once

#include "cxprofile_global.h"

#include <QString>

#include <functional>

class CxProfileGroup;
class CxProfileItem;
class CxProfileModel;
class CxProfileRecentGroup;
class CxProfileUserGroup;
class QDomDocument;
class QDomElement;

// Reads and writes the user's own profiles and the recently used list. Saves
// replace the file only once the new one is complete and keep the previous
// one beside it as <file>.bak; a file that cannot be read is kept aside and
// its .bak read instead, so that the next save does not wipe the user's work.
class CXPROFILE_EXPORT CxProfile
{
public:
    CxProfile();
    CxProfile& operator=(const CxProfile& other);

    // Both true when a save may replace the file: it was read, was not there,
    // or could not be read and is kept aside.
    bool loadUserProfiles(CxProfileUserGroup* group, const QString& path, const QString& iconFolder);
    bool saveUserProfileFile(const CxProfileUserGroup* group, const QString& path);
    bool loadRecentProfiles(CxProfileRecentGroup* group, const QString& path);
    bool saveRecentProfileFile(const CxProfileRecentGroup* group, const QString& path);

    // False for a profile that must not be used, such as one whose file
    // extension is not a plain one.
    bool readProfileFields(const QDomElement& entry, const QString& iconFolder, CxProfileItem* profile);
    bool writeProfileFields(const CxProfileItem* profile, QDomElement& entry, QDomDocument& document);
    bool readUserProfile(CxProfileUserGroup* group, const QDomElement& entry,
                         const QString& iconFolder, int position);
    bool writeUserProfile(const CxProfileItem* profile, QDomElement& entry, QDomDocument& document);
    bool readRecentEntry(CxProfileRecentGroup* group, const QDomElement& entry);
    bool writeRecentEntry(int groupID, int profileID, QDomElement& entry, QDomDocument& document);

    // A catalogue kept as a group file and a profile file, added to the
    // model as plain groups; profiles are numbered by one counter for the
    // whole process. False when a file cannot be read; the groups of a
    // readable group file stay.
    bool loadCatalogue(const QString& groupFile, const QString& profileFile,
                       const QString& iconFolder, CxProfileModel* model);
    bool readCatalogueGroups(const QString& groupFile, const QString& iconFolder, CxProfileModel* model);
    bool readCatalogueGroup(const QDomElement& entry, const QString& iconFolder, CxProfileModel* model);
    bool readCatalogueProfiles(const QString& profileFile, const QString& iconFolder,
                               CxProfileModel* model);
    bool readCatalogueProfile(const QDomElement& entry, const QString& iconFolder, CxProfileModel* model);

private:
    // Streams the entries of a profile file to take; an existing one that
    // cannot be read is copied aside. True when a save may replace the file.
    bool readFile(const QString& path, const QString& entryName,
                  const std::function<bool(const QDomElement&)>& take);
    bool writeFile(const QString& path, QDomDocument& document);
    static QString backupPath(const QString& path);
};
