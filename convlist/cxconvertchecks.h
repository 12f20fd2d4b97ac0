#pragma once

#include <QList>
#include <QModelIndex>
#include <QStringList>

class CxVideoModel;
class CxVideoModelItem;
class QWidget;

// The checks a list passes before a conversion starts, and the list of rows
// to convert. The list's own methods of the same names call these; the
// questions and failure lists they show stay out of the item model.
class CxConvertChecks
{
public:
    explicit CxConvertChecks(CxVideoModel* model);

    bool isSubItemsNeedConvert(const QModelIndex& index) const;
    bool isAllItemsConvertable(QWidget* parent);
    bool checkSubItemConvertable(const QModelIndex& index, QStringList& names, QStringList& reasons);
    bool createConvertSubItemList(const QModelIndex& index, QList<QModelIndex>& list, double& totalSeconds,
                                  QWidget* parent, const QString& outputFolder);
    bool isAllPlugInsCheckOK(QWidget* parent);
    bool checkSubItemPlugIns(const QModelIndex& index);

private:
    CxVideoModelItem* rowsOf(const QModelIndex& index) const;

    CxVideoModel* m_pModel;
};
