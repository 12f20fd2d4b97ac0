/*
 * Joins one source and its outputs into a single list entry. Calls about the source, such as
 * loading, tracks, crop and watermark, go to the input part, while calls about the profile and the
 * output file go to the output part. With exactly one output the entry answers for it in its own
 * cells and has no child row; with more, those cells go blank and the outputs group becomes a
 * child row. Check states travel both ways: a full state set on the entry is pushed down to the
 * group, and a state reported by a child is taken over by the entry.
 */
#include "cxmediaitem.h"

#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxmediaoutputitemcontainer.h"
#include "cxvideomodel.h"

// An entry starts with one output, so singleOutput() finds it at once and the entry shows as a
// plain row without children. The QObject parent given to each part governs lifetime and thread,
// while setParentItem() separately sets its place in the list's tree.
CxMediaItem::CxMediaItem(CxVideoModel* model, QObject* parent)
    : CxVideoModelItem(model, parent)
{
    // The parts are QObject children of the entry, so that moving the entry
    // to the list's thread after a load moves them too.
    m_pInput = new CxMediaInputItem(model, this);
    m_pInput->setParentItem(this);
    m_pOutputs = new CxMediaOutputItemContainer(model, this);
    m_pOutputs->setParentItem(this);
    m_pOutputs->appendItem(createOutputItem());
}

// The parts are deleted here rather than left to the QObject destructor, so they go while this
// object is still a full CxMediaItem. Each pointer is cleared after its delete, so that the
// methods testing it for null see a part that is gone.
CxMediaItem::~CxMediaItem()
{
    delete m_pInput;
    m_pInput = nullptr;
    delete m_pOutputs;
    m_pOutputs = nullptr;
}

CxMediaInputItem* CxMediaItem::inputItem() const
{
    return m_pInput;
}

CxMediaOutputItemContainer* CxMediaItem::outputItems() const
{
    return m_pOutputs;
}

CxMediaOutputItem* CxMediaItem::createOutputItem()
{
    auto* output = new CxMediaOutputItem(model(), this);
    output->setOwnerItem(this);
    return output;
}

// Decides whether the entry may speak for its output: null both for an empty group and for two or
// more outputs, and callers then answer with a blank or a refusal.
CxMediaOutputItem* CxMediaItem::singleOutput() const
{
    if (!m_pOutputs || m_pOutputs->itemCount() != 1)
        return nullptr;
    return qobject_cast<CxMediaOutputItem*>(m_pOutputs->item(0));
}

// Reads the state through the output's name cell, the same value a view would show as its check
// box. A null output counts as unchecked.
bool CxMediaItem::isOutputChecked(CxMediaOutputItem* output) const
{
    return output
           && output->columnData(QString::fromLatin1(cxvideo_column_name), Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Does nothing while the entry belongs to no model.
void CxMediaItem::notifyCell(const char* key)
{
    if (model())
        model()->itemDataChanged(this, QString::fromLatin1(key));
}

// Derives the group's state from its outputs. Checked, Checked gives Checked; Checked, Unchecked,
// Checked turns to PartiallyChecked at the second output and stays there, since a later Checked
// differs from the partial state and sets it again. An empty group keeps the state it has.
void CxMediaItem::syncOutputsCheckState()
{
    const int count = m_pOutputs->itemCount();
    if (count == 0)
        return;
    Qt::CheckState common = m_pOutputs->item(0)->checkState();
    for (int i = 1; i < count; ++i)
        if (m_pOutputs->item(i)->checkState() != common)
            common = Qt::PartiallyChecked;
    m_pOutputs->setCheckState(common);
}

bool CxMediaItem::addOutputItem()
{
    CxMediaOutputItem* output = createOutputItem();
    // Named like the first output until the user renames it: an empty name
    // would make a hidden file of the extension alone.
    if (CxMediaOutputItem* first = qobject_cast<CxMediaOutputItem*>(m_pOutputs->item(0)))
        output->setDefaultOutputName(first->outputBaseName());
    // Going from one output to two changes what itemCount() returns from 0 to 1, so the model must
    // be told of the new row before the append and released after it. Appending first would show
    // the model a row it had not been warned of.
    if (m_pOutputs->itemCount() == 1) {
        // The group becomes a row of the entry and brings both outputs along.
        modelBeginInsertRows(this, 0, 0);
        m_pOutputs->appendItem(output);
        modelEndInsertRows();
        // The new output's check state may differ from the first one's, so the group's state is
        // worked out again from both.
        syncOutputsCheckState();
        // The entry's own profile and output cells go blank now.
        if (model())
            model()->itemChanged(this);
    } else {
        m_pOutputs->insertItemNotify(output, -1);
    }
    return true;
}

// Loads the source from a probe result already at hand. With null info or a refused load it
// returns false before any output is touched. The output name is built after the load because it
// uses the input's name: disc "Trip" and input "Title 2" give "Trip_Title 2", and an empty disc
// name gives "Title 2" alone.
bool CxMediaItem::initDVDMediaItem(const QString& discName, const QString& address, const QModelIndex& profileIndex,
                                   const AVFileMediaInfo* info, const QImage& thumbnail, bool thumbnailTaken,
                                   const CxProfileItem* profile)
{
    if (!info || !m_pInput->loadFromMediaInfo(address, *info, thumbnail, thumbnailTaken))
        return false;
    const QString inputName = m_pInput->name();
    const QString base = discName.isEmpty() ? inputName : discName + QLatin1Char('_') + inputName;
    if (CxMediaOutputItem* first = qobject_cast<CxMediaOutputItem*>(m_pOutputs->item(0)))
        first->setOutputName(profileIndex, profile, base);
    m_pInput->applyProfile3D(profileIndex, profile);
    return true;
}

CxVideoModelItem::ItemType CxMediaItem::itemType() const
{
    return Type_MediaItem;
}

// One output gives 0 rows, two give 1: the row is the group, not the outputs, which are the
// group's own children.
int CxMediaItem::itemCount() const
{
    // While an output moves the group briefly holds one less; its row stays.
    return m_pOutputs && (m_pOutputs->itemCount() > 1 || m_pOutputs->isMoving()) ? 1 : 0;
}

// The row of the outputs group, whatever rows an entry of a derived kind
// adds after it.
CxVideoModelItem* CxMediaItem::item(int row) const
{
    // The qualified call bypasses virtual dispatch, so a derived class that reports more rows does
    // not make the group appear at row 0 while it should be hidden.
    return row == 0 && CxMediaItem::itemCount() == 1 ? m_pOutputs : nullptr;
}

// The inverse of item(), and it must stay in step with it: the group has index 0 only while its
// row is shown. A null or foreign child gives -1.
int CxMediaItem::itemIndex(const CxVideoModelItem* child) const
{
    return child && child == m_pOutputs && CxMediaItem::itemCount() == 1 ? 0 : -1;
}

void CxMediaItem::onItemCheckStateChanged(CxVideoModelItem*, Qt::CheckState state)
{
    setCheckState(state);
}

// Only a full state is passed down. PartiallyChecked is kept on the entry alone, because it sums
// up outputs that differ and pushing it down would overwrite their separate states. An unchanged
// state returns early and leaves the outputs as they are.
void CxMediaItem::setCheckState(Qt::CheckState state)
{
    if (state == checkState())
        return;
    if (state != Qt::PartiallyChecked && m_pOutputs)
        m_pOutputs->setCheckState(state);
    CxVideoModelItem::setCheckState(state);
}

QString CxMediaItem::name()
{
    return m_pInput->name();
}

void CxMediaItem::setName(const QString& name)
{
    m_pInput->setName(name);
}

QImage CxMediaItem::decorationThumbnail()
{
    return m_pInput->decorationThumbnail();
}

void CxMediaItem::setDecorationThumbnail(const QImage& image)
{
    m_pInput->setDecorationThumbnail(image);
}

void CxMediaItem::setDecorationThumbnailByFile(const QString& file)
{
    m_pInput->setDecorationThumbnailByFile(file);
}

QStringList CxMediaItem::sourceFilePaths()
{
    return m_pInput->sourceFilePaths();
}

QImage CxMediaItem::thumbnail()
{
    return m_pInput->thumbnail();
}

void CxMediaItem::setThumbnail(const QImage& image)
{
    m_pInput->setThumbnail(image);
}

void CxMediaItem::setThumbnailByFile(const QString& file)
{
    m_pInput->setThumbnailByFile(file);
}

QModelIndex CxMediaItem::profileIndex()
{
    CxMediaOutputItem* output = singleOutput();
    return output ? output->profileIndex() : QModelIndex();
}

bool CxMediaItem::checkProfileUsablity(const CxProfileItem* profile, bool selectAudioTrack, bool showMessage,
                                       QString& error)
{
    return m_pInput->checkProfileUsablity(profile, selectAudioTrack, showMessage, error);
}

// The output has to accept the profile first; if it refuses, the source's 3D settings and the
// cells stay as they were. The 3D cell is refreshed too because applyProfile3D() works on the
// source side. An entry with no output or several returns false and leaves error untouched.
bool CxMediaItem::setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skipCheck,
                                  bool silent, QString& error)
{
    CxMediaOutputItem* output = singleOutput();
    if (!output || !output->setProfileIndex(index, profile, skipCheck, silent, error))
        return false;
    m_pInput->applyProfile3D(index, profile);
    notifyCell(cxvideo_column_profile);
    notifyCell(cxvideo_column_output);
    notifyCell(cxvideo_column_3dflags);
    return true;
}

CIInput* CxMediaItem::input()
{
    return m_pInput->input();
}

CxCropHelper* CxMediaItem::cxCropHelper()
{
    return m_pInput->cxCropHelper();
}

CxWatermarkHelper* CxMediaItem::cxWatermarkHelper()
{
    return m_pInput->cxWatermarkHelper();
}

// The 3D cell is refreshed only if the input took the data and the source record has its Edit3D
// flag set. A null source is refused before its flags are read.
bool CxMediaItem::updateInputData(const CIInput* source, const CxCropHelper* crop,
                                  const CxWatermarkHelper* watermark)
{
    if (!source)
        return false;
    const bool taken = m_pInput->updateInputData(source, crop, watermark);
    if (taken && (source->editFlags & Edit3D))
        notifyCell(cxvideo_column_3dflags);
    return taken;
}

// The frame size comes from the first output, checked or not: with outputs of 1280x720 and 640x480
// the watermark is placed for 1280x720. An entry without an output record is skipped.
void CxMediaItem::onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark)
{
    const COOutput* first = output(0, false);
    if (first)
        m_pInput->applyWatermark(source, watermark, first->width, first->height);
}

int CxMediaItem::inputList(CIInput* buffer, int count)
{
    return m_pInput->inputList(buffer, count);
}

int CxMediaItem::outputCount(bool checkedOnly) const
{
    const int count = m_pOutputs->itemCount();
    if (!checkedOnly)
        return count;
    int checked = 0;
    for (int i = 0; i < count; ++i)
        if (isOutputChecked(qobject_cast<CxMediaOutputItem*>(m_pOutputs->item(i))))
            ++checked;
    return checked;
}

// With checkedOnly, n counts checked outputs and is not a row number. For outputs A unchecked, B
// checked and C checked, n = 1 skips A, passes B as number 0 and returns C. A negative n, or one
// past the last match, gives null.
CxMediaOutputItem* CxMediaItem::outputItem(int n, bool checkedOnly)
{
    if (n < 0)
        return nullptr;
    int seen = 0;
    for (int i = 0; i < m_pOutputs->itemCount(); ++i) {
        auto* candidate = qobject_cast<CxMediaOutputItem*>(m_pOutputs->item(i));
        if (!candidate || (checkedOnly && !isOutputChecked(candidate)))
            continue;
        if (seen++ == n)
            return candidate;
    }
    return nullptr;
}

COOutput* CxMediaItem::output(int n, bool checkedOnly)
{
    CxMediaOutputItem* found = outputItem(n, checkedOnly);
    return found ? found->output(0, false) : nullptr;
}

bool CxMediaItem::onPrevOutputItemChanged(CxVideoModelItem* output, const CxProfileItem* profile,
                                          bool selectAudioTrack, bool silent, QString& error)
{
    return m_pInput->onPrevOutputItemChanged(output, profile, selectAudioTrack, silent, error);
}

int CxMediaItem::getKeepOriginalFrameRateValue()
{
    return m_pInput->getKeepOriginalFrameRateValue();
}

void CxMediaItem::saveSnapshotPicture(const QImage& picture, bool asThumbnail)
{
    if (m_pInput)
        m_pInput->saveSnapshotPicture(picture, asThumbnail);
}

bool CxMediaItem::setAudioTrack(int id)
{
    return m_pInput && m_pInput->setAudioTrack(id);
}

bool CxMediaItem::setSubtitleTrack(int id)
{
    return m_pInput && m_pInput->setSubtitleTrack(id);
}

// The name cell is split: its check box is the entry's own state, everything else in it comes from
// the input. Profile, status and output cells are filled only for a single output. Unknown keys
// give an invalid QVariant.
QVariant CxMediaItem::columnData(const QString& key, int role)
{
    if (key == QLatin1String(cxvideo_column_name)) {
        if (role == Qt::CheckStateRole)
            return int(checkState());
        return m_pInput ? m_pInput->columnData(key, role) : QVariant();
    }
    if (key == QLatin1String(cxvideo_column_resolution) || key == QLatin1String(cxvideo_column_duration)
        || key == QLatin1String(cxvideo_column_trimmed_length) || key == QLatin1String(cxvideo_column_filepath)
        || key == QLatin1String(cxvideo_column_3dflags))
        return m_pInput->columnData(key, role);
    if (key == QLatin1String(cxvideo_column_profile) || key == QLatin1String(cxvideo_column_status)
        || key == QLatin1String(cxvideo_column_output)) {
        CxMediaOutputItem* output = singleOutput();
        return output ? output->columnData(key, role) : QVariant();
    }
    return QVariant();
}

// The name cell accepts only a check state here; a text edit is refused, and setName() is the way
// to rename.
bool CxMediaItem::setColumnData(const QString& key, const QVariant& value, int role)
{
    if (key == QLatin1String(cxvideo_column_name)) {
        if (role != Qt::CheckStateRole)
            return false;
        setCheckState(Qt::CheckState(value.toInt()));
        return true;
    }
    CxMediaOutputItem* output = singleOutput();
    if (key == QLatin1String(cxvideo_column_profile))
        return output && output->setColumnData(key, value, role);
    if (key == QLatin1String(cxvideo_column_output)) {
        if (output && output->setColumnData(key, value, role))
            notifyCell(cxvideo_column_output);
        // The name was taken all the same; callers must not read this as refused.
        return false;
    }
    return false;
}

// Follows the same single-output rule as columnData(), so a cell that is blank because of several
// outputs cannot be edited either.
Qt::ItemFlags CxMediaItem::columnFlags(const QString& key)
{
    if (key == QLatin1String(cxvideo_column_name))
        return Qt::ItemIsUserCheckable;
    if ((key == QLatin1String(cxvideo_column_profile) || key == QLatin1String(cxvideo_column_output)) && singleOutput())
        return Qt::ItemIsEditable;
    return Qt::NoItemFlags;
}

void CxMediaItem::getAudioInputsEx(QMap<int, CI_AudioInfo>** out)
{
    m_pInput->getAudioInputsEx(out);
}

void CxMediaItem::getSubtitleEx(QMap<int, CI_Subtitle>** out)
{
    m_pInput->getSubtitleEx(out);
}

// An entry asking about itself with one output would otherwise meet its own file name as a clash,
// so it passes at once. In other cases the group compares its outputs, leaving out except.
bool CxMediaItem::checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const
{
    if (this == except && singleOutput())
        return true;
    return m_pOutputs->checkOutputFileNameUsablity(except, fileName);
}

void CxMediaItem::collectOutputFileNames(QSet<QString>& names) const
{
    m_pOutputs->collectOutputFileNames(names);
}

// Looks at the first output only. A missing output and an invalid profile index give the same
// message; otherwise the input judges the output and fills error.
bool CxMediaItem::isConvertExecutable(QString& error)
{
    CxMediaOutputItem* first = qobject_cast<CxMediaOutputItem*>(m_pOutputs->item(0));
    if (first && first->profileIndex().isValid())
        return m_pInput->checkOutputItemUsablity(first, error);
    error = tr("Output profile is empty.");
    return false;
}

// With no output or several it returns true without preparing anything.
bool CxMediaItem::prepareConvert(const QString& outputFolder, QWidget* parent)
{
    CxMediaOutputItem* output = singleOutput();
    return output ? output->prepareConvert(outputFolder, parent) : true;
}

// Uses the trimmed length, not the full duration, and asks for Qt::UserRole to get a number rather
// than display text. The flag is ignored, and a value that cannot be converted counts as 0.
double CxMediaItem::calcConvertTime(bool)
{
    return m_pInput->columnData(QString::fromLatin1(cxvideo_column_trimmed_length), Qt::UserRole).toDouble();
}
