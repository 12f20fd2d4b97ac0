#pragma once

// Small stand-ins for the list's entries: a leaf with optional engine records,
// a group, a media entry with an "Outputs" group, and an entry that hands a
// conversion the records a test gives it, all answering the name cell so that
// the model tester can read them.

#include "cxmediaoutputitemcontainer.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "mgtext.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>
#include <vector>

inline bool isNameKey(const QString& key)
{
    return key == QLatin1String(CxVideoModelItem::cxvideo_column_name);
}

inline QVariant nameCell(CxVideoModelItem* entry, const QString& key, int role)
{
    if (!isNameKey(key))
        return QVariant();
    if (role == Qt::DisplayRole)
        return entry->name();
    if (role == Qt::CheckStateRole)
        return int(entry->checkState());
    return QVariant();
}

class FakeEntry : public CxVideoModelItem
{
public:
    FakeEntry(CxVideoModel* model, const QString& name, ItemType type = Type_VideoItem)
        : CxVideoModelItem(model, nullptr)
        , m_type(type)
    {
        setName(name);
    }

    ItemType itemType() const override { return m_type; }
    QVariant columnData(const QString& key, int role) override { return nameCell(this, key, role); }
    bool setColumnData(const QString& key, const QVariant& value, int role) override
    {
        if (!isNameKey(key) || role != Qt::CheckStateRole)
            return false;
        setCheckState(Qt::CheckState(value.toInt()));
        return true;
    }
    Qt::ItemFlags columnFlags(const QString& key) override
    {
        return isNameKey(key) ? Qt::ItemIsUserCheckable : Qt::NoItemFlags;
    }

    CIInput* input() override { return m_input.get(); }
    COOutput* output(int n, bool) override { return n == 0 ? m_output.get() : nullptr; }
    int outputCount(bool) const override { return m_output ? 1 : 0; }

    // An output entry whose target is fileName.
    bool checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const override
    {
        return this == except || m_fileName.isEmpty() || m_fileName != fileName;
    }
    void collectOutputFileNames(QSet<QString>& names) const override
    {
        if (!m_fileName.isEmpty())
            names.insert(m_fileName);
    }

    QModelIndex profileIndex() override { return m_profileIndex; }
    bool setProfileIndex(const QModelIndex& index, const CxProfileItem*, bool, bool, QString&) override
    {
        ++m_profileResets;
        m_profileIndex = index;
        return true;
    }

    CIInput& makeInput(const QString& path, double duration = 10.0, int videoCount = 1)
    {
        m_input = std::make_unique<CIInput>();
        mgClear(*m_input);
        mgSetPath(m_input->path, path);
        m_input->mediaInfo.duration = duration;
        m_input->mediaInfo.video_count = videoCount;
        m_input->audioStream = 1;
        return *m_input;
    }
    COOutput& makeOutput(int audioFormat = 0)
    {
        m_output = std::make_unique<COOutput>();
        mgClear(*m_output);
        m_output->audioFormat = audioFormat;
        return *m_output;
    }

    QString m_fileName;
    QModelIndex m_profileIndex;
    int m_profileResets = 0;

private:
    ItemType m_type;
    std::unique_ptr<CIInput> m_input;
    std::unique_ptr<COOutput> m_output;
};

class FakeGroup : public CxVideoModelItemContainer
{
public:
    FakeGroup(CxVideoModel* model, const QString& name, ItemType type = Type_ModelItemContainer)
        : CxVideoModelItemContainer(model, nullptr)
        , m_type(type)
    {
        setName(name);
    }

    ItemType itemType() const override { return m_type; }
    QVariant columnData(const QString& key, int role) override { return nameCell(this, key, role); }

    // Every state this group actually took, in order.
    void setCheckState(Qt::CheckState state) override
    {
        if (state != checkState())
            m_stateLog.append(state);
        CxVideoModelItemContainer::setCheckState(state);
    }

    QList<Qt::CheckState> m_stateLog;

private:
    ItemType m_type;
};

// A media entry shows its "Outputs" group as its only row while the group
// holds more than one output (or moves one), and takes the group's check state.
class FakeMediaEntry : public CxVideoModelItem
{
public:
    FakeMediaEntry(CxVideoModel* model, const QString& name)
        : CxVideoModelItem(model, nullptr)
        , m_pOutputs(new CxMediaOutputItemContainer(model, this))
    {
        setName(name);
        m_pOutputs->setParentItem(this);
    }
    ~FakeMediaEntry() override { delete m_pOutputs; }

    ItemType itemType() const override { return Type_VideoItem; }
    int itemCount() const override { return m_pOutputs->itemCount() > 1 || m_pOutputs->isMoving() ? 1 : 0; }
    CxVideoModelItem* item(int row) const override { return row == 0 && itemCount() == 1 ? m_pOutputs : nullptr; }
    int itemIndex(const CxVideoModelItem* child) const override
    {
        return child == m_pOutputs && itemCount() == 1 ? 0 : -1;
    }
    void onItemCheckStateChanged(CxVideoModelItem*, Qt::CheckState state) override { setCheckState(state); }
    QVariant columnData(const QString& key, int role) override { return nameCell(this, key, role); }
    bool setColumnData(const QString&, const QVariant&, int) override { return false; }
    Qt::ItemFlags columnFlags(const QString&) override { return Qt::NoItemFlags; }

    void addOutput(CxVideoModelItem* output)
    {
        if (m_pOutputs->itemCount() == 1) {
            // The group becomes a row, bringing both outputs with it.
            modelBeginInsertRows(this, 0, 0);
            m_pOutputs->appendItem(output);
            modelEndInsertRows();
        } else if (m_pOutputs->itemCount() == 0) {
            m_pOutputs->appendItem(output);
        } else {
            m_pOutputs->insertItemNotify(output, -1);
        }
    }
    CxMediaOutputItemContainer* outputs() const { return m_pOutputs; }

private:
    CxMediaOutputItemContainer* m_pOutputs;
};

// An entry with the records a test gives it, as a conversion reads them (a
// merge when it has several inputs), with an optional length cell; it keeps
// the states and percentages the conversion reports.
class RecordEntry : public CxVideoModelItem
{
public:
    RecordEntry(CxVideoModel* model, const QString& name, const QString& length = QString())
        : CxVideoModelItem(model, nullptr)
        , m_length(length)
    {
        setName(name);
    }

    ItemType itemType() const override { return inputs.size() > 1 ? Type_MergedItem : Type_VideoItem; }
    int inputList(CIInput* buffer, int count) override
    {
        ++inputListCalls;
        const int n = int(inputs.size());
        for (int i = 0; buffer && i < std::min(n, count); ++i)
            buffer[i] = inputs[std::size_t(i)];
        return n;
    }
    int outputCount(bool) const override { return int(outputs.size()); }
    COOutput* output(int n, bool) override
    {
        return n >= 0 && n < int(outputs.size()) ? &outputs[std::size_t(n)] : nullptr;
    }
    void setProcessState(ProcessState state) override { states << int(state); }
    void setProcessPercentage(int p) override { percentages << p; }
    QVariant columnData(const QString& key, int role) override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (key == QLatin1String(cxvideo_column_name))
            return name();
        if (key == QLatin1String(cxvideo_column_duration) && !m_length.isEmpty())
            return m_length;
        return QVariant();
    }
    bool setColumnData(const QString&, const QVariant&, int) override { return false; }
    Qt::ItemFlags columnFlags(const QString&) override { return Qt::NoItemFlags; }

    std::vector<CIInput> inputs;
    std::vector<COOutput> outputs;
    QList<int> states;
    QList<int> percentages;
    int inputListCalls = 0;

private:
    QString m_length;
};

// Hands out indexes with a chosen internal id, as the catalogue's are.
class IdIndexModel : public QAbstractListModel
{
public:
    QModelIndex idIndex(quint32 id) const { return createIndex(0, 0, quintptr(id)); }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
};
