/*
 * Holds the data that catalogue entries share: name, description, two pictures, order and flags,
 * plus a pointer to their model. Texts are stored untranslated and looked up on each read, so a
 * language change needs no update here. Pictures go the other way: they are scaled once, when set,
 * with the zoom of that moment. Reading a name asks the model whether the entry is the user's own,
 * so setModel should come first.
 */
#include "cxprofilemodelitem.h"

#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "omresourcemgr.h"

#include <QCoreApplication>

CxProfileModelItem::CxProfileModelItem(QObject* parent)
    : QObject(parent)
{
}

CxProfileModelItem::~CxProfileModelItem() = default;

CxProfileModel* CxProfileModelItem::model() const
{
    return m_pModel;
}

void CxProfileModelItem::setModel(CxProfileModel* model)
{
    m_pModel = model;
}

QString CxProfileModelItem::name() const
{
    // The user names his own profiles; translating them could only garble them.
    const auto* pProfile = qobject_cast<const CxProfileItem*>(this);
    // The cast gives null for a group, and without a model the owner is unknown; both cases go on
    // to the translation.
    if (pProfile && m_pModel && m_pModel->isUserProfile(pProfile))
        return m_strNativeName;
    return translateStored("CxProfile_Profile", m_strNativeName);
}

QString CxProfileModelItem::nativeName() const
{
    return m_strNativeName;
}

void CxProfileModelItem::setNativeName(const QString& name)
{
    m_strNativeName = name;
}

QString CxProfileModelItem::description() const
{
    // User profiles too: Save As copies a catalogue description, which must
    // keep showing translated.
    return translateStored("CxProfile_Profile", m_strNativeDescription);
}

QString CxProfileModelItem::nativeDescription() const
{
    return m_strNativeDescription;
}

void CxProfileModelItem::setNativeDescription(const QString& description)
{
    m_strNativeDescription = description;
}

QPixmap CxProfileModelItem::icon() const
{
    return m_icon;
}

QPixmap CxProfileModelItem::iconLarge() const
{
    return m_iconLarge;
}

void CxProfileModelItem::setIcon(const QString& path)
{
    m_icon = loadZoomedPixmap(path);
}

void CxProfileModelItem::setIconLarge(const QString& path)
{
    m_iconLarge = loadZoomedPixmap(path);
}

int CxProfileModelItem::getSequence() const
{
    return m_nSequence;
}

void CxProfileModelItem::setSequence(int sequence)
{
    m_nSequence = sequence;
}

int CxProfileModelItem::getFlags() const
{
    return m_nFlags;
}

void CxProfileModelItem::setFlags(int flags)
{
    m_nFlags = flags;
}

QString CxProfileModelItem::translateStored(const char* context, const QString& text)
{
    if (text.isEmpty())
        return text;
    // The array has to outlive the call, since constData points into it.
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate(context, source.constData());
}

QPixmap CxProfileModelItem::loadZoomedPixmap(const QString& path)
{
    QPixmap pixmap;
    if (path.isEmpty() || !pixmap.load(path))
        return QPixmap();
    const double zoom = OmResourceMgr::instance()->getZoomDPI();
    // Rounded to whole pixels: a 15 pixel icon at zoom 1.25 gives 18.75 and becomes 19.
    const int width = qRound(pixmap.width() * zoom);
    const int height = qRound(pixmap.height() * zoom);
    if (width == pixmap.width() && height == pixmap.height())
        return pixmap;
    return pixmap.scaled(width, height, Qt::KeepAspectRatio, Qt::FastTransformation);
}

// Name, model and sequence of this entry stay as they are; a caller sets them separately.
void CxProfileModelItem::copyEntryData(const CxProfileModelItem& source)
{
    m_strNativeDescription = source.m_strNativeDescription;
    m_icon = source.m_icon;
    m_iconLarge = source.m_iconLarge;
    m_nFlags = source.m_nFlags;
}
