#pragma once

#include "cxprofile_global.h"

#include <QObject>
#include <QPixmap>
#include <QString>

class CxProfileModel;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// An entry of the profile catalogue: a group or an output profile.
class CXPROFILE_EXPORT CxProfileModelItem : public QObject
{
    Q_OBJECT
public:
    enum ItemType {
        Type_Group = 1,
        Type_Item = 2
    };
    Q_ENUM(ItemType)

    explicit CxProfileModelItem(QObject* parent = nullptr);
    ~CxProfileModelItem() override;

    virtual ItemType itemType() const = 0;
    virtual int preferredWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
    virtual int preferredHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
    virtual void paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const = 0;
    virtual QPixmap showIcon() const = 0;

    CxProfileModel* model() const;
    void setModel(CxProfileModel* model);

    // The stored name, translated unless this is one of the user's own profiles.
    QString name() const;
    QString nativeName() const;
    void setNativeName(const QString& name);

    QString description() const;
    QString nativeDescription() const;
    void setNativeDescription(const QString& description);

    QPixmap icon() const;
    QPixmap iconLarge() const;
    // Both load the file and scale it by the screen zoom; an unreadable file
    // leaves a null picture.
    void setIcon(const QString& path);
    void setIconLarge(const QString& path);

    int getSequence() const;
    void setSequence(int sequence);
    int getFlags() const;
    void setFlags(int flags);

    // Stored catalogue and filter texts come from UTF-8 sources, so any script
    // survives a lookup that finds no translation.
    static QString translateStored(const char* context, const QString& text);

protected:
    static QPixmap loadZoomedPixmap(const QString& path);
    // Copies the pictures, description and flags of another entry.
    void copyEntryData(const CxProfileModelItem& source);

private:
    CxProfileModel* m_pModel = nullptr;
    QString m_strNativeName;
    QPixmap m_icon;
    QPixmap m_iconLarge;
    QString m_strNativeDescription;
    int m_nSequence = 0;
    int m_nFlags = 0;
};
