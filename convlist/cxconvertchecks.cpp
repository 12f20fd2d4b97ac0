/*
 * Walks the tree of list rows depth first to check them before a conversion and to gather the rows
 * to convert. Each walk turns an index into a row through rowsOf, looks at the children and calls
 * itself with a child's index; an invalid index stands for the whole list. When rows are checked
 * or gathered, a fully checked DVD title is one unit, while a partly checked one is left to the
 * rows below it.
 */
#include "cxconvertchecks.h"

#include "cxfilecannotconvertdlg.h"
#include "cxmediaoutputitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "mediaglue.h"
#include "mgtext.h"
#include "ommessagebox.h"

namespace {

bool isDVDTitle(const CxVideoModelItem* entry)
{
    return entry->itemType() == CxVideoModelItem::Type_DVDTitle;
}

} // namespace

CxConvertChecks::CxConvertChecks(CxVideoModel* model)
    : m_pModel(model)
{
}

// A valid index must come from this model, because its internal pointer is cast straight to a row.
// The walks rely on itemIndex giving a valid index, as an invalid one means the root.
CxVideoModelItem* CxConvertChecks::rowsOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<CxVideoModelItem*>(index.internalPointer()) : m_pModel->rootItem();
}

// Stops at the first row that has a checked output and is not unchecked, so a partly checked row
// is enough. An empty list gives false.
bool CxConvertChecks::isSubItemsNeedConvert(const QModelIndex& index) const
{
    const CxVideoModelItem* parent = rowsOf(index);
    for (int i = 0; parent && i < parent->itemCount(); ++i) {
        CxVideoModelItem* row = parent->item(i);
        if (!row)
            continue;
        if (row->outputCount(true) > 0 && row->checkState() != Qt::Unchecked)
            return true;
        if (isSubItemsNeedConvert(m_pModel->itemIndex(row, 0)))
            return true;
    }
    return false;
}

// The result rests on the collected names, not on the walk's return value: one failing row among
// ten good ones still gives false and opens the dialog.
bool CxConvertChecks::isAllItemsConvertable(QWidget* parent)
{
    QStringList names;
    QStringList reasons;
    checkSubItemConvertable(QModelIndex(), names, reasons);
    if (names.isEmpty())
        return true;
    CxFileCannotConvertDlg dialog(parent);
    dialog.setFileList(names, reasons);
    dialog.exec();
    return false;
}

// Returns true when at least one checked row below the index can be converted. A failing row does
// not stop the walk; it adds to both lists, so names and reasons stay paired by position.
bool CxConvertChecks::checkSubItemConvertable(const QModelIndex& index, QStringList& names, QStringList& reasons)
{
    bool passed = false;
    CxVideoModelItem* parent = rowsOf(index);
    for (int i = 0; parent && i < parent->itemCount(); ++i) {
        CxVideoModelItem* row = parent->item(i);
        if (!row)
            continue;
        const Qt::CheckState state = row->checkState();
        if (row->outputCount(true) > 0 && state == Qt::Checked) {
            QString error;
            if (row->isConvertExecutable(error)) {
                passed = true;
            } else {
                names.append(row->columnData(QString::fromLatin1(CxVideoModelItem::cxvideo_column_name),
                                             Qt::DisplayRole)
                                 .toString());
                reasons.append(error);
            }
        }
        // An unchecked or fully checked title is not entered: the first has nothing to convert,
        // the second is judged as a whole above.
        if ((!isDVDTitle(row) || state == Qt::PartiallyChecked)
            && checkSubItemConvertable(m_pModel->itemIndex(row, 0), names, reasons))
            passed = true;
    }
    return passed;
}

// Preparation runs while the list is built, so a false from prepareConvert ends the whole walk;
// rows added before that stay in the list and in the total.
bool CxConvertChecks::createConvertSubItemList(const QModelIndex& index, QList<QModelIndex>& list,
                                               double& totalSeconds, QWidget* parent, const QString& outputFolder)
{
    CxVideoModelItem* rows = rowsOf(index);
    for (int i = 0; rows && i < rows->itemCount(); ++i) {
        CxVideoModelItem* row = rows->item(i);
        // Outputs shown as rows are prepared with their entry and never
        // listed: a row without inputs would give the conversion nothing to
        // do, and the entry converts all its checked outputs anyway.
        if (!row || row->itemType() == CxVideoModelItem::Type_MediaOutputItemContainer)
            continue;
        const Qt::CheckState state = row->checkState();
        const bool title = isDVDTitle(row);
        bool descend = true;
        const int checkedOutputs = row->outputCount(true);
        // A partly checked title is not listed itself, and the walk goes down to its chapters. A
        // fully checked one is listed and not entered, so its chapters are not converted a second
        // time.
        if (checkedOutputs > 0 && state != Qt::Unchecked && !(title && state == Qt::PartiallyChecked)) {
            descend = !title && row->itemType() != CxVideoModelItem::Type_DVDChapter;
            if (!row->prepareConvert(outputFolder, parent))
                return false;
            if (row->outputCount(false) > 1) {
                for (int n = 0; n < checkedOutputs; ++n) {
                    CxMediaOutputItem* output = row->outputItem(n, true);
                    if (output && !output->prepareConvert(outputFolder, parent))
                        return false;
                }
            }
            list.append(m_pModel->itemIndex(row, 0));
            // Time counts once per checked output: two checked outputs and a calcConvertTime of 90
            // add 180.
            totalSeconds += checkedOutputs * row->calcConvertTime(true);
        }
        if (descend && !(title && state == Qt::Unchecked)
            && !createConvertSubItemList(m_pModel->itemIndex(row, 0), list, totalSeconds, parent, outputFolder))
            return false;
    }
    return true;
}

// True also when the user answers Yes despite a missing package; No is the default button.
bool CxConvertChecks::isAllPlugInsCheckOK(QWidget* parent)
{
    if (checkSubItemPlugIns(QModelIndex()))
        return true;
    return OmMessageBox::question(parent, CxVideoModel::tr("Conversion"),
                                  CxVideoModel::tr("A codec package that some outputs need is not installed, so "
                                                   "those files would get sound only, without picture. Do you "
                                                   "want to convert them anyway?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool CxConvertChecks::checkSubItemPlugIns(const QModelIndex& index)
{
    // The trailing underscores keep the families apart: qtv_xdcam_hd422_ does not start with
    // qtv_xdcam_hd_, so it needs its own entry.
    static const char* const packagePrefixes[] = { "qtv_aic", "qtv_dv", "qtv_prores_",
                                                   "qtv_hdv_", "qtv_xdcam_ex_", "qtv_xdcam_hd_",
                                                   "qtv_xdcam_hd422_", "qtv_imx_" };
    CxVideoModelItem* rows = rowsOf(index);
    for (int i = 0; rows && i < rows->itemCount(); ++i) {
        CxVideoModelItem* row = rows->item(i);
        if (!row)
            continue;
        const Qt::CheckState state = row->checkState();
        const COOutput* output = row->outputCount(true) > 0 ? row->output(0, true) : nullptr;
        if (output && state == Qt::Checked) {
            const QByteArray codec = mgText(output->videoCodec);
            for (const char* prefix : packagePrefixes)
                if (codec.startsWith(prefix) && !Mediaglue::isCPVideoCodecExist(QString::fromLatin1(codec)))
                    return false;
        }
        if ((!isDVDTitle(row) || state == Qt::PartiallyChecked) && !checkSubItemPlugIns(m_pModel->itemIndex(row, 0)))
            return false;
    }
    return true;
}
