/*
 * Keeps one output's engine record, base name and extension in step with the profile chosen for
 * it, and settles at the end which file it writes. Choosing a profile fills the record and the
 * extension and has the list's model check the base name again; typed, default and copied names
 * change the same base name. Preparing a conversion comes last and relies on a profile set before:
 * it joins folder, base name and extension to one path, resolves clashes with files on disk and
 * with targets claimed by other outputs, and only then writes path and extra parameters into the
 * record.
 */
#include "cxmediaoutputitem.h"

#include "cxconvertfileoverwritedlg.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "mediaglue.h"
#include "mgaddress.h"
#include "mgtext.h"
#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omsettings.h"
#include "omsettingkeys.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {

// An int, so that columnData can return it as a QVariant for Qt::TextAlignmentRole without a
// conversion at each place.
const int alignLeftVCenter = int(Qt::AlignLeft | Qt::AlignVCenter);

// A base name that lost every character still needs to name a visible file.
QString usableBaseName(const QString& name)
{
    const QString valid = CxMediaOutputItem::validFileName(name);
    return valid.isEmpty() ? QStringLiteral("output") : valid;
}

// A path cut to fit the record would name another file: such a target is refused.
bool isOutputAddressStorable(const QString& address)
{
    // Bytes count here, not characters, since one letter may take several in UTF-8. The strict
    // comparison leaves room for the closing zero, and a zero inside the text would end the path
    // early for a reader of C strings.
    const QByteArray utf8 = address.toUtf8();
    return utf8.size() < int(sizeof(COOutput::path)) && !utf8.contains('\0');
}

void appendSwitch(QByteArray& params, const char* gpuSwitch)
{
    // The space goes only between two parts: empty parameters become just the switch, "-x 1"
    // becomes "-x 1 -flags2 cudae".
    if (!params.isEmpty())
        params += ' ';
    params += gpuSwitch;
}

} // namespace

CxMediaOutputItem::CxMediaOutputItem(CxVideoModel* model, QObject* parent)
    : CxVideoModelItem(model, parent)
{
    // setProfileIndex fills the record field by field, and columnData may read the width and
    // height before any profile is set, so the record has to start out cleared.
    mgClear(m_output);
}

CxMediaOutputItem::~CxMediaOutputItem() = default;

CxVideoModelItem::ItemType CxMediaOutputItem::itemType() const
{
    return Type_MediaOutput;
}

bool CxMediaOutputItem::setOwnerItem(CxVideoModelItem* owner)
{
    // A plain pointer that this item does not delete; it is separate from the QObject parent. It
    // is used later, when a profile is set and when the switches are chosen, so it must stay valid
    // until then. With null the owner's consent is skipped.
    m_pOwner = owner;
    return true;
}

CxVideoModelItem* CxMediaOutputItem::ownerItem() const
{
    return m_pOwner;
}

QString CxMediaOutputItem::outputExtension() const
{
    return m_strExtension;
}

QString CxMediaOutputItem::outputBaseName() const
{
    return m_strBaseName;
}

QString CxMediaOutputItem::extraParams() const
{
    return m_strExtraParams;
}

int CxMediaOutputItem::renameCounter() const
{
    // Zero until renameToFreeName has run; afterwards the number it settled on, unless copyFrom
    // brought in another output's.
    return m_nRenameCounter;
}

bool CxMediaOutputItem::isEditedByUser() const
{
    return m_bEditedByUser;
}

QString CxMediaOutputItem::validFileName(const QString& name)
{
    // One a thread: entries are built on several at once.
    thread_local const QRegularExpression forbidden(QStringLiteral("[\\?\\\\\\/\\:\\\"\\|\\*<>]"));
    // Characters are dropped, not replaced, so "a/b" and "ab" end up as the same name. Uniqueness
    // is a separate step for the callers.
    QString result = name;
    result.remove(forbidden);
    return result;
}

bool CxMediaOutputItem::isFileNameStorable(const QString& fileName)
{
    // The limit is inclusive and in UTF-8 bytes: 255 plain ASCII letters fit, 128 letters of two
    // bytes each make 256 and do not.
    return fileName.toUtf8().size() <= 255;
}

bool CxMediaOutputItem::isOutputNameStorable() const
{
    return isFileNameStorable(m_strBaseName + m_strExtension);
}

void CxMediaOutputItem::notifyCell(const char* key)
{
    if (model())
        model()->itemDataChanged(this, QString::fromLatin1(key));
}

void CxMediaOutputItem::setOutputName(const QModelIndex& profileIndex, const QString& name)
{
    setOutputName(profileIndex, nullptr, name);
}

void CxMediaOutputItem::setOutputName(const QModelIndex& profileIndex, const CxProfileItem* profile,
                                      const QString& name)
{
    // The name must be in place first, because setProfileIndex makes the current base name unique
    // together with the new extension. If no profile is found, the cleaned name still stays, with
    // the extension as it was.
    m_strBaseName = usableBaseName(name);
    QString error;
    setProfileIndex(profileIndex, profile, true, true, error);
}

bool CxMediaOutputItem::setDefaultOutputName(const QString& name)
{
    const QString valid = usableBaseName(name);
    // Once the user has typed a name, defaults no longer replace it; the call then changes nothing
    // and still returns true.
    if (valid != m_strBaseName && !m_bEditedByUser) {
        // Unique like every other name, or two outputs would share one file.
        m_strBaseName = model() ? model()->buildUsableOutputBaseName(this, valid, m_strExtension) : valid;
        notifyCell(cxvideo_column_output);
    }
    return true;
}

void CxMediaOutputItem::makeOutputNameUsable()
{
    if (!model())
        return;
    const QString usable = model()->buildUsableOutputBaseName(this, m_strBaseName, m_strExtension);
    // Stopping here spares the view a cell update when the name was free already.
    if (usable == m_strBaseName)
        return;
    m_strBaseName = usable;
    notifyCell(cxvideo_column_output);
}

bool CxMediaOutputItem::copyFrom(const CxMediaOutputItem* other)
{
    if (!other)
        return false;
    // The whole record is taken, including a path and parameters from an earlier preparation. The
    // name comes over unchanged too, so both outputs share it until makeOutputNameUsable or
    // setProfileIndex runs on the copy. No cell is notified.
    m_output = other->m_output;
    m_profileIndex = other->m_profileIndex;
    m_strBaseName = other->m_strBaseName;
    m_strExtension = other->m_strExtension;
    m_strExtraParams = other->m_strExtraParams;
    m_nRenameCounter = other->m_nRenameCounter;
    m_bEditedByUser = other->m_bEditedByUser;
    return true;
}

QModelIndex CxMediaOutputItem::profileIndex()
{
    return m_profileIndex;
}

bool CxMediaOutputItem::setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skipCheck,
                                        bool silent, QString& error)
{
    // A record handed in wins over the catalogue, which is asked only when there is none. The
    // index is stored in either case, so both must mean the same profile.
    if (!profile) {
        CxProfileModel* catalogue = model() ? model()->profileModel() : nullptr;
        profile = catalogue ? catalogue->profileByModelIndex(index) : nullptr;
    }
    if (!profile)
        return false;
    // The owner is asked before anything changes: after a refusal the old profile, name and record
    // are still complete.
    if (m_pOwner && !skipCheck && !m_pOwner->onPrevOutputItemChanged(this, profile, false, silent, error))
        return false;

    m_profileIndex = index;
    // Set before the name check below, which takes the new extension: "clip.avi" does not stand in
    // the way of "clip.mp4".
    m_strExtension = profile->formatExt;
    if (model() && model()->thread() == QThread::currentThread())
        m_strBaseName = model()->buildUsableOutputBaseName(this, m_strBaseName, m_strExtension);

    // The codec name is read back with fromLocal8Bit in extraParamsWithSwitches, so the encoding
    // here and there must stay the same.
    mgSetText(m_output.formatName, profile->formatName.trimmed().toLocal8Bit());
    mgSetText(m_output.videoCodec, profile->videoCodecName.trimmed().toLocal8Bit());
    mgSetText(m_output.audioCodec, profile->audioCodecName.trimmed().toLocal8Bit());
    m_output.audioFormat = profile->audioFormat;
    m_output.width = profile->width;
    m_output.height = profile->height;
    m_output.frameRate = profile->frameRate;
    m_output.videoBitrate = profile->videoBitRate;
    m_output.displayRatioWidth = profile->displayRatioWidth;
    m_output.displayRatioHeight = profile->displayRatioHeight;
    m_output.sampleRate = profile->sampleRate;
    m_output.channels = profile->channel;
    m_output.audioBitrate = profile->audioBitRate;
    // Kept as text beside the record. prepareConvert builds the record's parameters from this text
    // each time, so switches do not pile up over repeated conversions.
    m_strExtraParams = profile->extraParam;

    notifyCell(cxvideo_column_profile);
    notifyCell(cxvideo_column_output);
    notifyCell(cxvideo_column_3dflags);
    return true;
}

int CxMediaOutputItem::outputCount(bool checkedOnly) const
{
    // Zero only when checked outputs are asked for and this one is not fully checked; a partial
    // check counts as unchecked.
    return checkedOnly && checkState() != Qt::Checked ? 0 : 1;
}

COOutput* CxMediaOutputItem::output(int n, bool checkedOnly)
{
    if (n != 0 || (checkedOnly && checkState() != Qt::Checked))
        return nullptr;
    // Points into this item, so it is valid only as long as the item lives, and changes made
    // through it go straight into the record.
    return &m_output;
}

CxMediaOutputItem* CxMediaOutputItem::outputItem(int n, bool checkedOnly)
{
    if (n != 0 || (checkedOnly && checkState() != Qt::Checked))
        return nullptr;
    return this;
}

QVariant CxMediaOutputItem::columnData(const QString& key, int role)
{
    const bool textRole = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    if (key == QLatin1String(cxvideo_column_name)) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return name();
        case Qt::DecorationRole:
            return decorationThumbnail();
        case Qt::TextAlignmentRole:
            return alignLeftVCenter;
        case Qt::CheckStateRole:
            return int(checkState());
        default:
            return QVariant();
        }
    }
    if (key == QLatin1String(cxvideo_column_resolution)) {
        // Both sizes must be set: 1280 and 720 show as "1280*720", while a zero in either leaves
        // the cell's text empty.
        if (textRole)
            return m_output.width != 0 && m_output.height != 0
                       ? QStringLiteral("%1*%2").arg(m_output.width).arg(m_output.height)
                       : QString();
        return role == Qt::TextAlignmentRole ? QVariant(alignLeftVCenter) : QVariant();
    }
    if (key == QLatin1String(cxvideo_column_profile)) {
        CxProfileModel* catalogue = model() ? model()->profileModel() : nullptr;
        // The catalogue answers for every role, so without it or a valid index the cell is blank
        // in all of them.
        if (!catalogue || !m_profileIndex.isValid())
            return QVariant();
        return catalogue->data(m_profileIndex, role);
    }
    if (key == QLatin1String(cxvideo_column_status))
        return role == Qt::TextAlignmentRole ? QVariant(alignLeftVCenter) : QVariant();
    if (key == QLatin1String(cxvideo_column_output)) {
        if (textRole)
            return m_strBaseName + m_strExtension;
        // The editor gets the name without its extension, which belongs to the profile;
        // setColumnData adds it again for its checks.
        if (role == Qt::EditRole)
            return m_strBaseName;
    }
    return QVariant();
}

bool CxMediaOutputItem::setColumnData(const QString& key, const QVariant& value, int role)
{
    if (key == QLatin1String(cxvideo_column_name) && role == Qt::CheckStateRole) {
        setCheckState(Qt::CheckState(value.toInt()));
        return true;
    }
    if (key == QLatin1String(cxvideo_column_output) && role == Qt::EditRole) {
        const QString typed = value.toString();
        // Leaving the editor without a change is not an edit, so a later default name may still
        // replace this one.
        if (typed != m_strBaseName) {
            const QString usable = model() ? model()->buildUsableOutputBaseName(this, typed, m_strExtension) : typed;
            // Refused here, not only when the conversion would fail on it.
            if (!isFileNameStorable(usable + m_strExtension)) {
                OmMessageBox::warning(QApplication::activeWindow(), tr("Warning"),
                                      tr("The output name \"%1\" is too long for a file name. Please choose a "
                                         "shorter one.")
                                          .arg(typed),
                                      QMessageBox::Ok);
                return false;
            }
            // Set only after the name was accepted; a refused name leaves both the flag and the
            // old name alone.
            m_bEditedByUser = true;
            m_strBaseName = usable;
            notifyCell(cxvideo_column_output);
        }
        return true;
    }
    return false;
}

Qt::ItemFlags CxMediaOutputItem::columnFlags(const QString& key)
{
    if (key == QLatin1String(cxvideo_column_name))
        return Qt::ItemIsUserCheckable;
    if (key == QLatin1String(cxvideo_column_profile) || key == QLatin1String(cxvideo_column_output))
        return Qt::ItemIsEditable;
    return Qt::NoItemFlags;
}

bool CxMediaOutputItem::checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const
{
    // An output does not clash with itself, or keeping its own name would count as a conflict.
    if (this == except)
        return true;
    return m_strBaseName + m_strExtension != fileName;
}

void CxMediaOutputItem::collectOutputFileNames(QSet<QString>& names) const
{
    names.insert(m_strBaseName + m_strExtension);
}

QString CxMediaOutputItem::resolvedFolder(const QString& outputFolder)
{
    const QFileInfo folder(outputFolder);
    const QString canonical = folder.canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist; the cleaned absolute path then
    // stands in, with links unresolved.
    return canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
}

QString CxMediaOutputItem::targetPath(const QString& outputFolder, const QString& baseName) const
{
    // The folder's links are resolved, not the file's own: the engine
    // replaces a link of the output's name by the new file.
    return QDir::cleanPath(resolvedFolder(outputFolder) + QLatin1Char('/') + baseName + m_strExtension);
}

bool CxMediaOutputItem::isTargetFree(const QString& outputFolder, const QString& baseName) const
{
    const QString target = targetPath(outputFolder, baseName);
    CxVideoModel* list = model();
    // The disk alone is not enough: an output prepared earlier in the run may have claimed the
    // path before its file is written.
    return !QFileInfo::exists(target) && !(list && list->isOutputTargetClaimed(target, this));
}

void CxMediaOutputItem::renameToFreeName(const QString& outputFolder)
{
    QString base = m_strBaseName;
    QString candidate;
    // With "clip" and an existing "clip(1).mp4", the first round tries clip(1) and finds it taken,
    // the second settles on clip(2). The counter is stored before each test, so it ends as the
    // number in use.
    for (int c = 1;; ++c) {
        // A name this preparation numbered before starts again from its stem,
        // so clip(1) becomes clip(2) and not clip(1)(1).
        const QString ending = QStringLiteral("(%1)").arg(m_nRenameCounter);
        if (base.endsWith(ending))
            base.chop(ending.size());
        m_nRenameCounter = c;
        candidate = QStringLiteral("%1(%2)").arg(base, QString::number(c));
        if (!isTargetFree(outputFolder, candidate))
            continue;
        // The list must return the candidate unchanged as well, since another output may hold that
        // name without having claimed its path yet.
        if (!model() || model()->buildUsableOutputBaseName(this, candidate, m_strExtension) == candidate)
            break;
    }
    // Assigned after the loop, so candidates that failed do not show up in the list.
    m_strBaseName = candidate;
    notifyCell(cxvideo_column_output);
}

bool CxMediaOutputItem::isCUDASystemSupported() const
{
    return Mediaglue::isCUDASystemSupported();
}

bool CxMediaOutputItem::isATISystemSupported() const
{
    return Mediaglue::isATISystemSupported();
}

QByteArray CxMediaOutputItem::extraParamsWithSwitches(const CxProfileItem* profile) const
{
    QByteArray params = m_strExtraParams.trimmed().toLocal8Bit();
    const QString videoCodec = QString::fromLocal8Bit(mgText(m_output.videoCodec));
    OmSettings* settings = OmSettings::instance();
    OmProductInfo* product = OmProductInfo::instance();
    // Engine support, the user's setting, which counts as on when absent, and the product's switch
    // must all agree.
    const bool cuda = isCUDASystemSupported()
                      && settings->applicationParam(QLatin1String(OmSettingKeys::CudaEnabled), true).toBool()
                      && product->extendSwitch(QStringLiteral("showCUDAControls"));
    // CUDA goes first and shuts out the other branch: when it is enabled but cannot handle the
    // codec, no switch is added at all.
    if (cuda) {
        if (CxProfileItem::isCUDASupportVideoCodec(videoCodec))
            appendSwitch(params, "-flags2 cudae");
    } else if (isATISystemSupported()
               && settings->applicationParam(QLatin1String(OmSettingKeys::AtiEnabled), true).toBool()
               && product->extendSwitch(QStringLiteral("showATIControls"))) {
        // A profile rate of -1 defers to the owner's value; without an owner it does not fit. A
        // rate of 25000 passes by itself, 15000 fails whatever the owner says.
        const bool rateFits = profile->frameRate >= 23976
                              || (profile->frameRate == -1 && m_pOwner && m_pOwner->getKeepOriginalFrameRateValue() >= 23976);
        if (profile->isATISupportVideoCodec(videoCodec) && rateFits)
            appendSwitch(params, "-flags2 +atie");
    }
    return params;
}

bool CxMediaOutputItem::prepareConvert(const QString& outputFolder, QWidget* parent)
{
    CxVideoModel* list = model();
    CxProfileModel* catalogue = list ? list->profileModel() : nullptr;
    // Looked up anew from the stored index, as the catalogue may have changed since the profile
    // was chosen.
    const CxProfileItem* profile =
        catalogue && m_profileIndex.isValid() ? catalogue->profileByModelIndex(m_profileIndex) : nullptr;
    if (!list || !profile) {
        // Also when the catalogue lost the profile: the user must hear why
        // nothing starts.
        OmMessageBox::critical(parent, tr("Profile"),
                               tr("There are items without profile specified. Please specify profile(s) for them."),
                               QMessageBox::Ok);
        return false;
    }

    // Returns false, so that a caller can report and stop the conversion in one statement.
    const auto refuseLongPath = [parent](const QString& target) {
        OmMessageBox::critical(parent, tr("Warning"),
                               tr("The output file path \"%1\" is too long. Please choose a shorter output folder "
                                  "or output name.")
                                   .arg(target),
                               QMessageBox::Ok);
        return false;
    };
    const auto refuseOutside = [parent, &outputFolder](const QString& target) {
        OmMessageBox::critical(parent, tr("Warning"),
                               tr("The output file \"%1\" would not be in the output folder \"%2\". Please check "
                                  "the profile's file extension.")
                                   .arg(target, outputFolder),
                               QMessageBox::Ok);
        return false;
    };
    const QString target = targetPath(outputFolder, m_strBaseName);
    // Both sides have their links resolved, otherwise a linked output folder would seem to differ
    // from itself. In "/tmp/out" the name "../x" with ".mp4" gives "/tmp/x.mp4", whose folder is
    // "/tmp", and is refused.
    if (QFileInfo(target).absolutePath() != resolvedFolder(outputFolder)) {
        // A typed name with a folder in it is the name's fault, not the profile's.
        if (m_strBaseName.contains(QLatin1Char('/')) || m_strBaseName == QLatin1String("..")) {
            OmMessageBox::critical(parent, tr("Warning"),
                                   tr("The output name \"%1\" cannot be used: a file name cannot hold \"/\". "
                                      "Please change the output name.")
                                       .arg(m_strBaseName),
                                   QMessageBox::Ok);
            return false;
        }
        return refuseOutside(target);
    }
    // Measured with the prefix, because the record stores both together, and before any question,
    // so the user is not asked about a file that cannot be written.
    if (!isOutputAddressStorable(QLatin1String(MgAddress::FilePrefix) + target) || !isOutputNameStorable())
        return refuseLongPath(target);

    // Claims are looked at before the disk: a claimed target may not exist yet, and if it does, it
    // may be another output's result.
    if (list->isOutputTargetClaimed(target, this)) {
        // Another output of this run writes there: never replaced, never asked.
        renameToFreeName(outputFolder);
    } else if (QFileInfo::exists(target)) {
        bool replace = false;
        bool renameAll = false;
        bool replaceAll = false;
        if (list->isAddedItemByItemPath(target)) {
            // One of the list's own sources: never overwritten, never asked.
            replace = false;
        } else if (list->useGlobalOutputConflictMethod(replaceAll)) {
            replace = replaceAll;
        } else {
            CxConvertFileOverwriteDlg question(parent);
            question.setInfoText(tr("File \"%1\" exists, Would you like to replace it?").arg(target));
            switch (question.exec()) {
            case QDialogButtonBox::Yes:
                replace = true;
                break;
            case QDialogButtonBox::YesToAll:
                list->setGlobalOutputConflictMethod(true, true);
                replace = true;
                break;
            // Leaves replace false: this output gets a new name, and the next conflict asks again.
            case QDialogButtonBox::No:
                break;
            case QDialogButtonBox::NoToAll:
                renameAll = true;
                break;
            // Any other way out of the dialog stops the preparation before the path is stored or
            // claimed.
            default:
                return false;
            }
        }
        if (!replace) {
            renameToFreeName(outputFolder);
            if (renameAll)
                list->setGlobalOutputConflictMethod(true, false);
        }
    }

    // The one path the overwrite check, the run's claims and the engine use.
    const QString finalTarget = targetPath(outputFolder, m_strBaseName);
    // Checked again because a rename may have lengthened the name: "(1)" adds three bytes to one
    // that just fitted.
    if (!isOutputNameStorable() || !mgSetPath(m_output.path, QLatin1String(MgAddress::FilePrefix) + finalTarget))
        return refuseLongPath(finalTarget);
    // Claimed only once the path is stored, so a refused output blocks no target for the others.
    list->claimOutputTarget(finalTarget, this);
    mgSetText(m_output.extraParams, extraParamsWithSwitches(profile));
    return true;
}
