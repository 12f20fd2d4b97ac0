/*
 * Holds no profiles of its own: count, position and row lookups go straight to the model's cached
 * list, so the group follows that list without being rebuilt. Without a model it reports itself
 * empty.
 */
#include "cxprofileallgroup.h"

#include "cxprofilemodel.h"

CxProfileAllGroup::CxProfileAllGroup(int id, const QString& nativeName, QObject* parent)
    : CxProfileGroup(id, nativeName, parent)
{
}

CxProfileAllGroup::~CxProfileAllGroup() = default;

bool CxProfileAllGroup::buildDescendantItemList()
{
    return true;
}

int CxProfileAllGroup::itemCount() const
{
    return model() ? model()->cachedItemCount() : 0;
}

int CxProfileAllGroup::itemIndex(const CxProfileItem* profile) const
{
    return model() ? model()->cachedItemIndex(profile) : -1;
}

CxProfileItem* CxProfileAllGroup::item(int row) const
{
    return model() ? model()->cachedItemByIndex(row) : nullptr;
}
