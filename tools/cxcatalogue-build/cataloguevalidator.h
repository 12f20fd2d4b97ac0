#pragma once

#include "cataloguerecords.h"

#include <QSet>
#include <QStringList>

class CatalogueCodecCheck;

// Checks a catalogue before it is written: identifiers, links, the special
// groups, the choice lists, the pictures (by exact name) and the product's
// default profile, then each profile against the linked FFmpeg.
class CatalogueValidator
{
public:
    struct ProductChoice
    {
        int profileSetID = -1;
        int inputSetID = -1;
        int groupID = -1;
        int profileID = -1;
    };

    CatalogueValidator(const CatalogueRecords& records, const QString& iconFolder,
                       const ProductChoice& product, CatalogueCodecCheck* codecCheck);

    bool validate();
    // One line each: "file:line: what: problem".
    const QStringList& errors() const;

    // Lowest and highest frame size the program's settings dialog accepts.
    static constexpr int MinSize = 64;
    static constexpr int MaxWidth = 1920;
    static constexpr int MaxHeight = 1280;

private:
    void checkGroups();
    void checkProfiles();
    void checkProfile(const CatalogueProfileRecord& profile);
    bool parseChoices(const CatalogueProfileRecord& profile, CatalogueProfileChoices* choices);
    bool parseValues(const CatalogueProfileRecord& profile, const QString& listName, const QString& list,
                     QStringList* values);
    bool parseNumbers(const CatalogueProfileRecord& profile, const QString& listName, const QString& list,
                      int lowest, int highest, QList<int>* numbers);
    void checkSets();
    void checkInputFilters();
    void checkProduct();
    void checkPicture(const QString& picture, const QString& file, int line, const QString& what,
                      const QString& role);
    void fail(const QString& file, int line, const QString& what, const QString& problem);
    static QString profileName(const CatalogueProfileRecord& profile);

    const CatalogueRecords& m_records;
    QString m_strIconFolder;
    QSet<QString> m_pictures;
    ProductChoice m_product;
    CatalogueCodecCheck* m_pCodecCheck = nullptr;
    QSet<int> m_groupIDs;
    QSet<int> m_specialGroupIDs;
    QStringList m_errors;
};
