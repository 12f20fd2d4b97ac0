/*
 * Runs one output of a list entry through a converter and reports its course. Call
 * setTotalConvertLength once per run, then setCurrentItem and onConvert for each output. onConvert
 * copies the entry's inputs and output record, fills open sizes and ratios, builds a converter and
 * starts it. The converter's signals come back to the private slots, which ignore a converter that
 * is no longer current, update the entry's state and pass the report on. A stop, or a start that
 * failed, ends in reportStop, which adds the output's length to the finished seconds.
 */
#include "cxtranscoder.h"

#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "mediaglue.h"
#include "omsettings.h"
#include "omvideoviewer.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QSize PreviewSize(400, 300);

// Whole seconds of media the inputs give: a trim's length, else the rest of
// the source after the trim's start; anything above 0 counts at least one.
int convertLength(const std::vector<CIInput>& inputs)
{
    double sum = 0.0;
    for (const CIInput& in : inputs) {
        // A start that is negative or not finite counts as 0. With a start of 10 and a duration of
        // 60, a trim length of 20 gives 20, while a trim length of 0 gives the remaining 50.
        // Lengths below 0.5 count as no trim.
        const double start = std::isfinite(in.trimStart) ? std::max(in.trimStart, 0.0) : 0.0;
        if (std::isfinite(in.trimLength) && in.trimLength >= 0.5)
            sum += in.trimLength;
        else if (std::isfinite(in.mediaInfo.duration))
            sum += std::max(in.mediaInfo.duration - start, 0.0);
    }
    // The conversion to int would turn 0.3 seconds into 0.
    if (sum > 0.0 && sum < 1.0)
        return 1;
    // Capped at the largest int, since converting a larger double is undefined.
    return int(std::min(sum, 2147483647.0));
}

} // namespace

CxTranscoder::CxTranscoder(QWidget* parent)
    : QFrame(parent)
{
    setUpForm();
}

CxTranscoder::~CxTranscoder() = default;

void CxTranscoder::setUpForm()
{
    setObjectName(QStringLiteral("CxTranscoder"));
    resize(402, 302);
    setMidLineWidth(3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_stackedWidget);

    // Each page holds one widget of the preview's fixed size.
    auto addPage = [this](const char* pageName, QWidget* content, const char* contentName) {
        auto* page = new QWidget(m_stackedWidget);
        page->setObjectName(QLatin1String(pageName));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        content->setParent(page);
        content->setObjectName(QLatin1String(contentName));
        content->setFixedSize(PreviewSize);
        pageLayout->addWidget(content);
        m_stackedWidget->addWidget(page);
    };
    m_wdgPreview = new OmVideoViewer;
    addPage("page", m_wdgPreview, "wdgPreview");
    m_wdgPreviewBlack = new QLabel;
    addPage("page_2", m_wdgPreviewBlack, "wdgPreviewBlack");

    // The viewer already has its fixed size from addPage, so the black picture covers the same 400
    // by 300 area.
    QPixmap black(m_wdgPreview->size());
    black.fill(QColor(0, 0, 0, 255));
    m_wdgPreviewBlack->setPixmap(black);
    m_stackedWidget->setCurrentIndex(0);
}

void CxTranscoder::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
}

void CxTranscoder::setConvertThreadCount(int count)
{
    m_nThreadCount = count;
}

void CxTranscoder::setTotalConvertLength(double seconds)
{
    // A value that is not finite gives 0, because clamp would let NaN through to the int
    // conversion.
    m_nConvertTotal = std::isfinite(seconds) ? int(std::clamp(seconds, 0.0, 2147483647.0)) : 0;
    m_nConvertFinish = 0;
}

bool CxTranscoder::setCurrentItem(const QModelIndex& index, int output)
{
    // An invalid index has no model, and an index of another kind of model fails the cast; both
    // end in false before any member is touched.
    const auto* model = qobject_cast<const CxVideoModel*>(index.model());
    CxVideoModelItem* item = model ? model->itemByModelIndex(index) : nullptr;
    if (!item)
        return false;
    m_pCxVMItem = item;
    // A persistent index follows its row when the list changes and becomes invalid when the row is
    // removed.
    m_itemIndex = QPersistentModelIndex(index);
    m_nOutput = output;
    m_nConvertStart = 0;
    m_nConvertLength = 0;
    // The viewer repaints from the event loop; no events are run from here.
    m_wdgPreview->clearVideo();
    return true;
}

CxVideoModelItem* CxTranscoder::getm_pCxVMItem() const
{
    // The item pointer clears itself when the object is destroyed and the index turns invalid when
    // the row goes. The model is then asked as well whether it still holds this item.
    if (!m_pCxVMItem || !m_itemIndex.isValid())
        return nullptr;
    const auto* model = qobject_cast<const CxVideoModel*>(m_itemIndex.model());
    return model && model->isItemValid(m_pCxVMItem) ? m_pCxVMItem : nullptr;
}

void CxTranscoder::getOutput3DScreenInfo(int code, bool& is3D, bool& topBottom, bool& half)
{
    is3D = code >= 1 && code <= 4;
    topBottom = code == 3 || code == 4;
    half = code == 2 || code == 4;
}

void CxTranscoder::onConvert()
{
    CxVideoModelItem* item = getm_pCxVMItem();
    if (!item)
        return;
    // The first call passes no buffer and only asks for the count; the second fills the vector.
    // The clamp keeps a negative or larger answer within what was allocated.
    const int count = std::max(item->inputList(nullptr, 0), 0);
    std::vector<CIInput> inputs(static_cast<std::size_t>(count));
    const int filled = count > 0 ? std::clamp(item->inputList(inputs.data(), count), 0, count) : 0;
    inputs.resize(std::size_t(filled));
    const COOutput* record = item->output(m_nOutput, true);
    m_strErrorText.clear();
    if (inputs.empty()) {
        failStart(tr("The conversion cannot start: the entry has no input."));
        return;
    }
    if (!record) {
        failStart(tr("The conversion cannot start: the entry has no such output."));
        return;
    }

    // Works on a copy, so the sizes and ratios filled in below do not reach the entry's own
    // record.
    COOutput output = *record;
    const AVFileMediaInfo& first = inputs.front().mediaInfo;
    // Only a size with both sides 0 is taken from the first input; a single 0 is left as it is.
    if (output.width == 0 && output.height == 0) {
        output.width = first.width;
        output.height = first.height;
    }
    // An output that keeps its ratio open shows the source's shape, also for
    // sources whose pixels are not square.
    if (output.displayRatioWidth == 0 && output.displayRatioHeight == 0) {
        // A 720 by 576 source with a display aspect of 16:9 gives 16:9 here; without a usable
        // aspect the ratio is 720:576.
        if (first.display_aspect_num > 0 && first.display_aspect_den > 0) {
            output.displayRatioWidth = first.display_aspect_num;
            output.displayRatioHeight = first.display_aspect_den;
        } else {
            output.displayRatioWidth = first.width;
            output.displayRatioHeight = first.height;
        }
    }

    // A converter is kept until its stop report. A call while one exists therefore adds no second
    // task and goes straight to Start().
    if (!m_pConverter) {
        m_pConverter = new QFFConverterWrapper(this);
        connect(m_pConverter, &QFFConverterWrapper::gotOutputPicture, this, &CxTranscoder::onGotOutputPicture);
        connect(m_pConverter, &QFFConverterWrapper::gotOutputLog, this, &CxTranscoder::onConverterLog);
        connect(m_pConverter, &QFFConverterWrapper::convertStarted, this, &CxTranscoder::onConvertStarted);
        connect(m_pConverter, &QFFConverterWrapper::convertPaused, this, &CxTranscoder::onConvertPaused);
        connect(m_pConverter, &QFFConverterWrapper::convertStopped, this, &CxTranscoder::onConvertStopped);
        connect(m_pConverter, &QFFConverterWrapper::progressChanged, this, &CxTranscoder::onProgressChanged);

        const QSize picture = m_wdgPreview->calcVideoHint(QSize(output.width, output.height),
                                                          output.displayRatioWidth, output.displayRatioHeight);
        const CIInput& in = inputs.front();
        bool is3D = false, topBottom = false, half = false;
        // The 3D type counts only when the input's 3D edit is switched on; otherwise code 0 clears
        // all three flags.
        getOutput3DScreenInfo((in.editFlags & Edit3D) ? in.video3D.outputType : 0, is3D, topBottom, half);
        m_wdgPreview->setInputVideo(picture, is3D, topBottom, half);
        if (!m_pConverter->Init(OmSettings::instance()->ffpresetDir(), m_bShowPreview, picture, m_nThreadCount)) {
            // A converter that refused to start is not used again.
            dropConverter();
            // Set although nothing ran, so that reportStop still moves the run's finished seconds
            // past this output.
            m_nConvertLength = convertLength(inputs);
            failStart(tr("The conversion cannot start: the engine refused it."));
            return;
        }
        // Several inputs become one merge task with a single output.
        if (inputs.size() == 1)
            m_pConverter->AddTask(&output, inputs.data());
        else
            m_pConverter->AddMergeTask(&output, int(inputs.size()), inputs.data());
    }
    if (m_pConverter->cxConverterState() == 0) {
        m_nConvertStart = 0;
        m_nConvertLength = convertLength(inputs);
    }
    m_pConverter->Start();
}

void CxTranscoder::onPause()
{
    // Only passes the request on; the entry's state changes when the converter reports the pause.
    if (m_pConverter)
        m_pConverter->Pause();
}

void CxTranscoder::onContinue()
{
    if (m_pConverter)
        m_pConverter->Continue();
}

void CxTranscoder::onCancel()
{
    // The converter is kept here and let go in onConvertStopped, once it has reported its end.
    if (m_pConverter)
        m_pConverter->Stop();
}

void CxTranscoder::showPreview(bool show)
{
    const bool changed = show != m_bShowPreview;
    // Stored even without a converter, because the next one receives the flag through Init.
    m_bShowPreview = show;
    m_stackedWidget->setCurrentIndex(show ? 0 : 1);
    // Toggled only on a change, so that delivery always follows the flag.
    if (m_pConverter && changed)
        m_pConverter->TogglePreview();
}

void CxTranscoder::showAudioPriview(bool audio)
{
    // Audio shows the black page without touching m_bShowPreview, so the user's choice is still
    // there to restore afterwards.
    if (audio) {
        m_stackedWidget->setCurrentIndex(1);
        return;
    }
    m_wdgPreview->clearVideo();
    m_stackedWidget->setCurrentIndex(m_bShowPreview ? 0 : 1);
}

void CxTranscoder::clearWidget()
{
    m_wdgPreview->clearVideo();
}

bool CxTranscoder::isCurrent(const QObject* converter) const
{
    // The null check matters: outside a signal sender() is null, and so is m_pConverter when no
    // converter exists, and the two would compare equal.
    return converter && converter == m_pConverter;
}

void CxTranscoder::dropConverter()
{
    if (!m_pConverter)
        return;
    // Never deleted inside one of its own signals: it is still emitting.
    disconnect(m_pConverter, nullptr, this, nullptr);
    m_pConverter->deleteLater();
    // From here isCurrent rejects the old converter, and the next onConvert builds a new one.
    m_pConverter = nullptr;
}

void CxTranscoder::failStart(const QString& reason)
{
    // Each failure takes a new number. If a second one is queued before the first has run, the
    // first finds a different number and stays silent, so only the latest sends a stop report.
    const int attempt = ++m_nAttempt;
    QMetaObject::invokeMethod(
        this,
        [this, attempt, reason] {
            // A later start has taken over: this report is no longer anyone's.
            if (attempt != m_nAttempt)
                return;
            // Set before the signals go out, so that a listener can read errorText() while
            // handling the stop.
            m_strErrorText = reason;
            emit gotOutputLog(reason + QLatin1Char('\n'));
            reportStop(true, false);
        },
        Qt::QueuedConnection);
}

void CxTranscoder::onConverterLog(const QString& strLog)
{
    // The engine ends a failed task's log with the reason on a line of its own.
    static const QLatin1String markers[] = { QLatin1String("conversion failed: "),
                                             QLatin1String("nothing to convert: ") };
    // Text from a converter that is no longer current is still passed on, but must not replace the
    // current error.
    if (isCurrent(sender())) {
        for (const QString& line : strLog.split(QLatin1Char('\n'))) {
            for (const QLatin1String& marker : markers) {
                // The marker may stand anywhere in the line: "task 1: conversion failed: disk
                // full" leaves "disk full". A later match replaces an earlier one.
                const qsizetype at = line.indexOf(marker);
                if (at >= 0)
                    m_strErrorText = line.mid(at + marker.size()).trimmed();
            }
        }
    }
    emit gotOutputLog(strLog);
}

void CxTranscoder::onGotOutputPicture()
{
    if (!isCurrent(sender()))
        return;
    QImage picture;
    // When no picture can be fetched, the viewer is not updated.
    if (m_pConverter->retrieveOutputPicture(picture))
        m_wdgPreview->onUpdateVideo(picture);
}

void CxTranscoder::onConvertStarted()
{
    if (!isCurrent(sender()))
        return;
    // Outdates any start failure still waiting in the event loop, which would otherwise report a
    // stop for a conversion that is running.
    ++m_nAttempt;
    if (CxVideoModelItem* item = getm_pCxVMItem())
        item->setProcessState(CxVideoModelItem::State_Process);
    emit convertStarted();
}

void CxTranscoder::onConvertPaused()
{
    if (!isCurrent(sender()))
        return;
    if (CxVideoModelItem* item = getm_pCxVMItem())
        item->setProcessState(CxVideoModelItem::State_Paused);
    emit convertPaused();
}

void CxTranscoder::onConvertStopped(bool bError, bool bCanceled)
{
    if (!isCurrent(sender()))
        return;
    // Let go before the stop is reported, so that a slot of convertStopped can call onConvert
    // directly and get a fresh converter.
    dropConverter();
    reportStop(bError, bCanceled);
}

void CxTranscoder::reportStop(bool bError, bool bCanceled)
{
    if (CxVideoModelItem* item = getm_pCxVMItem())
        item->setProcessState(bError ? CxVideoModelItem::State_Error : CxVideoModelItem::State_Finish);
    // The whole length counts, also after an error or a cancel, and is added before the signal so
    // that listeners see the new sum.
    m_nConvertFinish += m_nConvertLength;
    emit convertStopped(bError, bCanceled);
}

void CxTranscoder::onProgressChanged(int nProgress)
{
    if (!isCurrent(sender()))
        return;
    emit progressChanged(nProgress);
    // With 60 seconds finished by earlier outputs and a start of 0, progress 10 in this output
    // gives 70 for the run.
    emit totalProgressChanged(m_nConvertFinish + nProgress - m_nConvertStart);
}
