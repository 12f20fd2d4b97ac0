#pragma once

#include "cxprofile_global.h"
#include "cxprofilegroup.h"

// "All Profiles": every profile the model has loaded, in loading order.
class CXPROFILE_EXPORT CxProfileAllGroup : public CxProfileGroup
{
    Q_OBJECT
public:
    CxProfileAllGroup(int id, const QString& nativeName, QObject* parent = nullptr);
    ~CxProfileAllGroup() override;

    bool buildDescendantItemList() override;
    int itemCount() const override;
    int itemIndex(const CxProfileItem* profile) const override;
    CxProfileItem* item(int row) const override;
};
