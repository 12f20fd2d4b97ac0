/*
 * Runs a list of conversions one output at a time and shows their progress. The owner gives the
 * model, list and total length, then calls startConvert; runStart finds the first valid entry and
 * startCurrentOutput hands it to CxTranscoder. Its stop report reaches onItemConvertStopped, and
 * advanceRun goes on to the next output or entry until finishRun ends the dialog. Progress reports
 * fill the bars and counters that a timer turns into time labels. The engine may report while the
 * user is being asked about stopping, so pending flags hold the next step until askStopConvert has
 * the answer, and m_bRunOver keeps late reports from ending the run again.
 */
#include "transcoderdlg.h"

#include "appsettings.h"
#include "autoshutdowndlg.h"
#include "omfileutils.h"
#include "converterrordlg.h"
#include "cxdesktopservices.h"
#include "cxtranscoder.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "mediaglue_records.h"
#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omsingleinstance.h"
#include "omwaitingbar.h"
#include "shellkit.h"
#include "transcoderlog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QProgressBar ignores a value outside its range, so 104 on a 0 to 100 bar would leave the old
// figure standing; clamped, it shows 100.
void setBar(QProgressBar* bar, int value)
{
    bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
}

// The bar when the length is known, else the busy bar in its place.
void showLengthKnown(QProgressBar* bar, OmWaitingBar* busy, bool known)
{
    if (known) {
        busy->hide();
        bar->setRange(0, 100);
        bar->show();
    } else {
        bar->hide();
        // The hidden bar gets an empty range, so setBar clamps later reports to 0 until a known
        // length restores 0 to 100.
        bar->setRange(0, 0);
        bar->setValue(-1);
        busy->show();
    }
}

QString outputPathOf(const COOutput* output)
{
    if (!output)
        return QString();
    // The search for the terminator stops at the size of the field, so a path that fills it
    // completely is not read past its end.
    QString path = QString::fromUtf8(output->path, int(qstrnlen(output->path, sizeof(output->path))));
    // The scheme marks the start only; names may contain the word themselves.
    if (path.startsWith(QLatin1String("ufile:")))
        path.remove(0, 6);
    return path;
}

} // namespace

TranscoderDlg::TranscoderDlg(QWidget* parent)
    : OmDialogBase(parent, Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    // Holds for the life of the dialog; the destructor restores the affinity.
    AppSettings::applyCpuAffinity(AppSettings::cpuAffinity());
    // Creates the widgets and the engine that the lines below use, so it must come before them.
    setUpForm();
    Shellkit::customStyleNoEtchWin8(clientFrame());

    m_progressCurrent->setRange(0, 100);
    m_progressCurrent->setValue(0);
    m_progressTotal->setRange(0, 100);
    m_progressTotal->setValue(0);
    // Checked before stateChanged is connected, so this does not call showPreview.
    m_chkPreview->setChecked(true);
    m_dTotal = 0;
    m_waitCurrent->hide();
    m_waitTotal->hide();
    m_btnMin->hide();

    m_chkShutdown->setChecked(AppSettings::isShutDownAfterConvert());
    m_pTranscoder->setConvertThreadCount(AppSettings::convertThreadCount());
    m_pTranscoder->setTotalConvertLength(0);

    const QString logPath = OmResourceMgr::instance()->convertOutputLogPath();
    // Opening a file for writing does not create missing folders, so the log's folder is made
    // first.
    QDir().mkpath(QFileInfo(logPath).absolutePath());
    m_outputLog.setFileName(logPath);
    // WriteOnly alone empties the file, which drops the log of an earlier run; the second open
    // then appends. If that one fails the conversion still runs, because onGotOutputLog checks the
    // file before it writes.
    if (m_outputLog.open(QIODevice::WriteOnly))
        m_outputLog.close();
    if (!m_outputLog.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        qCWarning(lcTranscoder, "Cannot write the conversion log %s", qPrintable(logPath));

    connect(m_pTranscoder, &CxTranscoder::gotOutputLog, this, &TranscoderDlg::onGotOutputLog);
    connect(m_pTranscoder, &CxTranscoder::convertStarted, this, &TranscoderDlg::onItemConvertStarted);
    connect(m_pTranscoder, &CxTranscoder::convertPaused, this, &TranscoderDlg::onItemConvertPaused);
    connect(m_pTranscoder, &CxTranscoder::convertStopped, this, &TranscoderDlg::onItemConvertStopped);
    connect(m_pTranscoder, &CxTranscoder::progressChanged, this, &TranscoderDlg::onProgressChanged);
    connect(this, &TranscoderDlg::progressChanged, this, &TranscoderDlg::onItemProgressChanged);
    // The dialog listens to its own signal: m_dConverted is updated in onTotalProgressChanged, so
    // the remaining time depends on this connection.
    connect(this, &TranscoderDlg::totalProgressChanged, this, &TranscoderDlg::onTotalProgressChanged);
    connect(m_btnMin, &QToolButton::clicked, this, &TranscoderDlg::onMin);
    connect(m_chkPreview, &QCheckBox::stateChanged, this, &TranscoderDlg::showPreview);
    connect(m_btnConvertPause, &QPushButton::clicked, this, &TranscoderDlg::cmdConvertPause);
    connect(m_btnConvertContinue, &QPushButton::clicked, this, &TranscoderDlg::cmdConvertContinue);
    // Stop and the close button work from the start: an input that never
    // reports progress must not trap the user in the dialog.
    connect(m_btnConvertStop, &QPushButton::clicked, this, &TranscoderDlg::onConvertCanceled);

    const QString testDir = OmResourceMgr::instance()->testOutputDir();
    // The timing log is written only when a test output folder is named and exists;
    // m_bTimingLogOpen then guards each use of the stream.
    if (!testDir.isEmpty() && QFileInfo(testDir).isDir()) {
        m_timingLog.setFileName(testDir + QStringLiteral("/convert_log.txt"));
        if (m_timingLog.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            m_timingStream.setDevice(&m_timingLog);
            m_bTimingLogOpen = true;
        }
    }
    postCreateDerivedDialog(true, false, nullptr);
}

TranscoderDlg::~TranscoderDlg()
{
    if (m_nLabelTimer)
        killTimer(m_nLabelTimer);
    AppSettings::restoreCpuAffinity();
    if (m_bTimingLogOpen) {
        // The stream buffers text of its own, so it must be flushed while the file is still open.
        m_timingStream.flush();
        m_timingLog.close();
    }
}

// Builds the form in code: the preview with the engine's widget on top, the progress bars, times
// and check boxes below, and the buttons in the base class's frame. Qt parents own the widgets.
// Style sheets and findChild match object names, so changing one can cost a widget its look.
void TranscoderDlg::setUpForm()
{
    setObjectName(QStringLiteral("TranscoderDlg"));
    resize(370, 328);
    QFrame* content = contentFrame();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);

    auto* preview = new QFrame(content);
    preview->setObjectName(QStringLiteral("frmConvertPreview"));
    auto* previewLayout = new QVBoxLayout(preview);
    auto* top = new QFrame(preview);
    top->setObjectName(QStringLiteral("frmConvertPreviewTop"));
    auto* topLayout = new QVBoxLayout(top);
    m_lblCreatingFile = new QLabel(top);
    m_lblCreatingFile->setObjectName(QStringLiteral("lblCreatingFile"));
    topLayout->addWidget(m_lblCreatingFile);
    auto* middle = new QFrame(preview);
    middle->setObjectName(QStringLiteral("frmConvertPreviewMiddle"));
    auto* middleLayout = new QHBoxLayout(middle);
    m_pTranscoder = new CxTranscoder(middle);
    m_pTranscoder->setObjectName(QStringLiteral("cxTranscoder"));
    m_pTranscoder->setLayoutDirection(Qt::LeftToRight);
    m_pTranscoder->setLineWidth(1);
    m_pTranscoder->setMidLineWidth(0);
    middleLayout->addStretch();
    middleLayout->addWidget(m_pTranscoder);
    middleLayout->addStretch();
    auto* bottom = new QFrame(preview);
    bottom->setObjectName(QStringLiteral("frmConvertPreviewBottom"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    m_lblConvertOrder = new QLabel(bottom);
    m_lblConvertOrder->setObjectName(QStringLiteral("lblConvertOrder"));
    m_chkPreview = new QCheckBox(bottom);
    m_chkPreview->setObjectName(QStringLiteral("chkPreview"));
    m_chkPreview->setTristate(false);
    bottomLayout->addWidget(m_lblConvertOrder);
    bottomLayout->addStretch();
    bottomLayout->addWidget(m_chkPreview);
    previewLayout->addWidget(top);
    previewLayout->addWidget(middle);
    previewLayout->addWidget(bottom);

    auto* status = new QFrame(content);
    status->setObjectName(QStringLiteral("frmConvertStatus"));
    auto* statusLayout = new QVBoxLayout(status);
    auto* container = new QFrame(status);
    container->setObjectName(QStringLiteral("frmContentContainer"));
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setSpacing(6);
    m_lblCurrent = new QLabel(container);
    m_lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    // Keeps the picture widget left to right even when the application runs in a right-to-left
    // language.
    m_waitCurrent = new OmWaitingBar(container);
    m_waitCurrent->setObjectName(QStringLiteral("label_2"));
    m_waitCurrent->setMinimumHeight(20);
    m_progressCurrent = new QProgressBar(container);
    m_progressCurrent->setObjectName(QStringLiteral("progressCurrent"));
    m_progressCurrent->setAlignment(Qt::AlignCenter);
    m_lblTotal = new QLabel(container);
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    // The busy bar and the progress bar are neighbours in the layout, and showLengthKnown hides
    // one as it shows the other, so they appear to share one place.
    m_waitTotal = new OmWaitingBar(container);
    m_waitTotal->setObjectName(QStringLiteral("label"));
    m_waitTotal->setMinimumHeight(20);
    m_progressTotal = new QProgressBar(container);
    m_progressTotal->setObjectName(QStringLiteral("progressTotal"));
    m_progressTotal->setAlignment(Qt::AlignCenter);
    containerLayout->addWidget(m_lblCurrent);
    containerLayout->addWidget(m_waitCurrent);
    containerLayout->addWidget(m_progressCurrent);
    containerLayout->addWidget(m_lblTotal);
    containerLayout->addWidget(m_waitTotal);
    containerLayout->addWidget(m_progressTotal);
    auto* times = new QVBoxLayout;
    times->setSpacing(9);
    times->setContentsMargins(0, 4, 0, 4);
    m_lblConvertTime = new QLabel(container);
    m_lblConvertTime->setObjectName(QStringLiteral("lblConvertTime"));
    m_lblCurrentLength = new QLabel(container);
    m_lblCurrentLength->setObjectName(QStringLiteral("lblCurrentLength"));
    m_chkShutdown = new QCheckBox(container);
    m_chkShutdown->setObjectName(QStringLiteral("chkShutdown"));
    m_chkOpenOutput = new QCheckBox(container);
    m_chkOpenOutput->setObjectName(QStringLiteral("chkOpenOutput"));
    times->addWidget(m_lblConvertTime);
    times->addWidget(m_lblCurrentLength);
    times->addWidget(m_chkShutdown);
    times->addWidget(m_chkOpenOutput);
    containerLayout->addLayout(times);
    statusLayout->addWidget(container);
    contentLayout->addWidget(preview);
    contentLayout->addWidget(status);

    auto* buttons = new QHBoxLayout(buttonFrame());
    buttons->setContentsMargins(0, 0, 0, 0);
    m_btnMin = new QToolButton(buttonFrame());
    m_btnMin->setObjectName(QStringLiteral("btnMin"));
    m_btnConvertPause = new QPushButton(buttonFrame());
    m_btnConvertPause->setObjectName(QStringLiteral("btnConvertPause"));
    m_btnConvertContinue = new QPushButton(buttonFrame());
    m_btnConvertContinue->setObjectName(QStringLiteral("btnConvertContinue"));
    m_btnConvertStop = new QPushButton(buttonFrame());
    m_btnConvertStop->setObjectName(QStringLiteral("btnConvertStop"));
    buttons->addWidget(m_btnMin);
    buttons->addStretch();
    buttons->addWidget(m_btnConvertPause);
    buttons->addWidget(m_btnConvertContinue);
    buttons->addWidget(m_btnConvertStop);
    // Must stay last, since it sets texts on widgets created all through this method.
    retranslateUi();
}

// Puts the counters back to their start texts as well; startCurrentOutput and updateTimeLabels
// write the running values again.
void TranscoderDlg::retranslateUi()
{
    setWindowTitle(tr("Conversion"));
    m_lblCreatingFile->setText(tr("Creating File:"));
    m_lblConvertOrder->setText(tr("Current: 0 / Total: 0"));
    m_chkPreview->setText(tr("Show Preview"));
    m_lblCurrent->setText(tr("Current Progress:"));
    m_lblTotal->setText(tr("Total Progress:"));
    m_lblConvertTime->setText(tr("Elapsed time: 00:00:00 / Remaining time: 00:00:00"));
    m_lblCurrentLength->setText(tr("Converted length of the current file: 00:00:00 / 00:00:00"));
    m_chkShutdown->setText(tr("Shut down computer when conversion completed"));
    m_chkOpenOutput->setText(tr("Open output folder when conversion completed"));
    m_btnMin->setText(tr("Background"));
    m_btnConvertPause->setText(tr("Pause"));
    m_btnConvertContinue->setText(tr("Continue"));
    m_btnConvertStop->setText(tr("Stop"));
}

void TranscoderDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi sets the title to "Conversion", so the current one is kept aside and put
        // back.
        const QString title = windowTitle();
        retranslateUi();
        // The owner names the window after the product.
        setWindowTitle(title);
    }
}

void TranscoderDlg::setOutputDir(const QString& dir)
{
    m_strOutputDir = dir;
}

void TranscoderDlg::setVideoModel(CxVideoModel* model)
{
    m_pVideoModel = model;
}

void TranscoderDlg::setTotalLength(int seconds)
{
    // Zero stands for an unknown length: the busy bar replaces the total bar, and
    // onProgressChanged leaves the total alone, which also avoids a division by zero.
    m_dTotal = seconds;
    showLengthKnown(m_progressTotal, m_waitTotal, seconds != 0);
}

int TranscoderDlg::setConvertList(const QList<QModelIndex>& list)
{
    m_convertList = list;
    // Applies the stored total again so that the right bar shows; the order of setTotalLength and
    // setConvertList therefore does not matter.
    setTotalLength(int(m_dTotal));
    return int(m_convertList.size());
}

// Follows m_curIndex and m_nOutput, so it names the output just run only until m_nOutput moves on.
// Empty without a model, entry or output.
QString TranscoderDlg::currentOutputPath()
{
    CxVideoModelItem* entry = m_pVideoModel ? m_pVideoModel->itemByModelIndex(m_curIndex) : nullptr;
    return entry ? outputPathOf(entry->output(m_nOutput, true)) : QString();
}

void TranscoderDlg::startCurrentOutput()
{
    // The engine has to know the entry and output before onConvert starts it.
    m_pTranscoder->setCurrentItem(m_curIndex, m_nOutput);
    CxVideoModelItem* entry = m_pVideoModel ? m_pVideoModel->itemByModelIndex(m_curIndex) : nullptr;
    const COOutput* output = entry ? entry->output(m_nOutput, true) : nullptr;
    const QString fileName = QFileInfo(outputPathOf(output)).fileName();
    const QString text = tr("Creating File: %1").arg(fileName);
    // Shortened in the middle, so both the label text and the file's extension stay readable; the
    // tooltip has the whole name.
    m_lblCreatingFile->setText(
        m_lblCreatingFile->fontMetrics().elidedText(text, Qt::ElideMiddle, m_lblCreatingFile->width()));
    m_lblCreatingFile->setToolTip(fileName);
    m_strLastOutputFile = fileName;
    const bool audioOnly = output && output->audioFormat == 1;
    // An output treated as sound alone has no picture to switch, so the preview box is disabled
    // for it and enabled again by the next output with video.
    m_pTranscoder->showAudioPriview(audioOnly);
    m_chkPreview->setEnabled(!audioOnly);
    // Set first: an output that cannot start reports its stop at once.
    m_bOutputRunning = true;
    m_pTranscoder->onConvert();
    // Short outputs may end between two ticks; the order must show all the same.
    updateOrderLabel();
    const QString length = entry
                               ? entry->columnData(QLatin1String(CxVideoModelItem::cxvideo_column_duration), Qt::DisplayRole).toString()
                               : QString();
    // A duration that is missing or cannot be read counts as 0 seconds and brings up the busy bar.
    showLengthKnown(m_progressCurrent, m_waitCurrent, timeStringToSeconds(length) != 0);
}

// Takes entries off the front of the list until one is valid, and starts it at its first output.
// Skipped entries still raise m_nEntry, so the order label counts places in the full list: with
// three entries and the first invalid, the second shows as "Current: 2 / Total: 3". False means
// the list ran out.
bool TranscoderDlg::takeNextValidEntry()
{
    while (!m_convertList.isEmpty()) {
        m_curIndex = m_convertList.takeFirst();
        m_nOutput = 0;
        if (m_pVideoModel && m_pVideoModel->isItemValid(m_pVideoModel->itemByModelIndex(m_curIndex)))
            return true;
        ++m_nEntry;
    }
    return false;
}

void TranscoderDlg::startConvert()
{
    // Needs setConvertList first: with an empty list nothing is scheduled.
    if (!m_pTranscoder || m_convertList.isEmpty())
        return;
    // Taken now because takeNextValidEntry shrinks the list during the run.
    m_nEntryCount = int(m_convertList.size());
    m_nEntry = 0;
    // Keeps a long file name from stretching the dialog; startCurrentOutput shortens the name to
    // this label's width.
    m_lblCreatingFile->setMaximumWidth(m_pTranscoder->width());
    // From the event loop: the owner's modal run must have begun before the
    // run can end, or ending it would leave an empty dialog waiting forever.
    QTimer::singleShot(0, this, &TranscoderDlg::runStart);
}

void TranscoderDlg::runStart()
{
    // The user may have stopped the run between startConvert and this call.
    if (m_bRunOver || m_bStop)
        return;
    // With no valid entry no output will report an end, so the dialog closes here, without the
    // closing messages of onConvertFinished.
    if (!takeNextValidEntry()) {
        m_bRunOver = true;
        done(0);
        return;
    }
    startCurrentOutput();
}

void TranscoderDlg::cmdConvertPause()
{
    // Stops the label updates at once, while m_bEnginePaused follows later, when the engine
    // reports the pause.
    m_bUserPaused = true;
    m_pTranscoder->onPause();
}

void TranscoderDlg::cmdConvertContinue()
{
    m_bUserPaused = false;
    m_pTranscoder->onContinue();
}

void TranscoderDlg::cmdConvertStop()
{
    // Stops without a question. The engine's stop report ends the run, as advanceRun starts
    // nothing more once m_bStop is set.
    m_bStop = true;
    m_pTranscoder->onCancel();
}

void TranscoderDlg::onItemConvertStarted()
{
    // The engine reports a start both for a new output and after a pause. After a pause the clock
    // restarts and its reading is dropped, so paused time is not counted; a new output also clears
    // its own counters and gets a fresh label timer. m_dElapsed is left alone, as it covers the
    // whole run.
    if (m_bEnginePaused) {
        m_clock.restart();
    } else {
        m_clock.start();
        m_nRunningMs = 0;
        m_nConvertedSeconds = 0;
        if (m_nLabelTimer)
            killTimer(m_nLabelTimer);
        m_nLabelTimer = startTimer(200);
    }
    m_btnConvertContinue->hide();
    m_btnConvertPause->show();
    m_btnConvertStop->show();
    m_bEnginePaused = false;
}

void TranscoderDlg::onItemConvertPaused()
{
    if (m_clock.isValid()) {
        // Books the time up to the pause; calcTimes adds nothing more while m_bEnginePaused is
        // set.
        const qint64 ms = m_clock.restart();
        m_nRunningMs += ms;
        m_dElapsed += ms / 1000.0;
    }
    m_bEnginePaused = true;
    m_btnConvertPause->hide();
    m_btnConvertContinue->show();
    m_btnConvertStop->show();
}

void TranscoderDlg::onItemConvertStopped(bool bError, bool bCanceled)
{
    // closeEvent may have ended the run before the engine reports; such a late stop must not end
    // it again.
    if (m_bRunOver)
        return;
    m_bOutputRunning = false;
    // A paused output's paused time is no running time.
    if (m_clock.isValid() && !m_bEnginePaused) {
        const qint64 ms = m_clock.restart();
        m_nRunningMs += ms;
        m_dElapsed += ms / 1000.0;
    }
    // Cleared so that the next output's start counts as new and not as the end of a pause.
    m_bEnginePaused = false;
    // The engine's last progress report may come before the end, or not at
    // all for a short file: a finished output has converted its whole length.
    if (!bError && !bCanceled) {
        m_nConvertedSeconds = m_pTranscoder->getm_nConvertLength();
        updateTimeLabels();
    }
    if (bError || m_bTimingLogOpen) {
        const QString path = currentOutputPath();
        if (bError) {
            // Names and reasons are added in pairs, so equal positions in the two lists belong to
            // the same file in the error window. A failure does not stop the run; m_bAnyFailed
            // carries it to the end.
            m_errorFiles << QFileInfo(path).fileName();
            m_errorReasons << m_pTranscoder->errorText();
            m_bAnyFailed = true;
        }
        if (m_bTimingLogOpen) {
            // Seconds and milliseconds are written apart, the latter padded to three digits: 61005
            // ms becomes "61.005s" and not "61.5s".
            m_timingStream << path
                           << QStringLiteral(": %1.%2s\n")
                                  .arg(m_nRunningMs / 1000)
                                  .arg(int(m_nRunningMs % 1000), 3, 10, QLatin1Char('0'));
            m_timingStream.flush();
        }
    }
    // Only after the path was read above, since currentOutputPath depends on this index.
    ++m_nOutput;
    m_nRunningMs = 0;
    if (!m_bStop && m_nOpenQuestions > 0) {
        // The user is being asked whether to stop: the next output waits for the answer.
        m_bStartPending = true;
        m_bPendingCanceled = bCanceled;
        return;
    }
    advanceRun(bCanceled);
}

void TranscoderDlg::advanceRun(bool bCanceled)
{
    // Remaining outputs of the current entry come first, then the next valid entry. The entry is
    // looked up and checked again because it may have become invalid since the last output. For an
    // entry with two outputs, m_nOutput 1 starts the second and 2 moves on to the list.
    if (!m_bStop) {
        CxVideoModelItem* entry = m_pVideoModel ? m_pVideoModel->itemByModelIndex(m_curIndex) : nullptr;
        if (entry && m_pVideoModel->isItemValid(entry) && m_nOutput < entry->outputCount(true)) {
            startCurrentOutput();
            return;
        }
        if (!m_convertList.isEmpty()) {
            // Counts the entry just left; takeNextValidEntry adds those it skips.
            ++m_nEntry;
            if (takeNextValidEntry()) {
                startCurrentOutput();
                return;
            }
        }
    }
    finishRun(m_bAnyFailed, bCanceled);
}

void TranscoderDlg::finishRun(bool bFailed, bool bCanceled)
{
    // Closing now would pull the dialog from under its own open question, so askStopConvert
    // finishes the run after the answer.
    if (m_nOpenQuestions > 0) {
        m_bCompletionPending = true;
        m_bPendingCanceled = bCanceled;
        return;
    }
    // Set before onConvertFinished, whose boxes run event loops: a close or a stop report arriving
    // there must find the run already over.
    m_bRunOver = true;
    onConvertFinished(bFailed, bCanceled);
    done(0);
}

void TranscoderDlg::onProgressChanged(int nProgress)
{
    if (!m_pTranscoder->getm_pCxVMItem())
        return;
    const int start = m_pTranscoder->getm_nConvertStart();
    const int finished = m_pTranscoder->getm_nConvertFinish();
    m_nConvertedSeconds = nProgress - start;
    // An unknown length of 0 becomes 1 to keep the division valid.
    const int len = m_pTranscoder->getm_nConvertLength() == 0 ? 1 : m_pTranscoder->getm_nConvertLength();
    // Progress is a position in the source, so the start is taken off first: position 90 with
    // start 30 and length 120 gives 60 * 100 / 120, or 50 percent. The product is 64-bit so that
    // it cannot overflow.
    const int percent = int(qint64(nProgress - start) * 100 / len);
    setBar(m_progressCurrent, percent);
    m_pTranscoder->getm_pCxVMItem()->setProcessPercentage(percent);
    // Earlier outputs count through finished: with 60 done here, 240 before and a total of 600,
    // the bar shows 50.
    if (m_dTotal != 0)
        setBar(m_progressTotal, int(double(nProgress - start + finished) * 100 / m_dTotal));
    // The position goes out as the engine gave it, while the total signal carries the seconds done
    // across the run.
    emit progressChanged(nProgress);
    emit totalProgressChanged(nProgress - start + finished);
}

void TranscoderDlg::onItemProgressChanged(int)
{
}

void TranscoderDlg::onTotalProgressChanged(int nProgress)
{
    m_dConverted = nProgress;
}

void TranscoderDlg::showPreview(int state)
{
    m_pTranscoder->showPreview(state == Qt::Checked);
}

void TranscoderDlg::onMin()
{
    showMinimized();
}

void TranscoderDlg::onGotOutputLog(const QString& strLog)
{
    // onConvertFinished closes the log, so text arriving later is dropped. Flushing each piece
    // keeps the file current if the program ends abruptly.
    if (m_outputLog.isOpen() && m_outputLog.isWritable()) {
        m_outputLog.write(strLog.toUtf8());
        m_outputLog.flush();
    }
}

void TranscoderDlg::timerEvent(QTimerEvent* event)
{
    if (m_nLabelTimer && event->timerId() == m_nLabelTimer) {
        // While the user has paused, the labels stand still.
        if (!m_bUserPaused)
            updateTimeLabels();
        return;
    }
    OmDialogBase::timerEvent(event);
}

double TranscoderDlg::remainingSeconds(double total, double converted, double elapsed)
{
    // Assumes the rest goes at the average speed so far: 150 of 600 seconds converted in 50 gives
    // 450 * 50 / 150, or 150 seconds left. It returns 0 before the first progress, with an unknown
    // total and once the total is reached, so it never divides by zero.
    if (total > converted && converted > 0)
        return (total - converted) * elapsed / converted;
    return 0;
}

QString TranscoderDlg::timeText(double seconds)
{
    // Fractions are cut off, so 3661.9 shows as 01:01:01; negative values show as zero.
    const int whole = seconds > 0 ? int(qint64(seconds) % 86400) : 0;
    return QTime(0, 0).addSecs(whole).toString(QStringLiteral("hh:mm:ss"));
}

// Reads hours, minutes and seconds from the left: "01:02:03" becomes 1, then 62, then 3723. Text
// with other than three parts, or with a part that is no number or is negative, gives 0, which
// callers take as unknown.
int TranscoderDlg::timeStringToSeconds(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3)
        return 0;
    int seconds = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 0)
            return 0;
        seconds = seconds * 60 + n;
    }
    return seconds;
}

// restart returns the time since the last reading and begins a new one, so each slice is added
// once: to m_nRunningMs for the current output and to m_dElapsed for the whole run.
void TranscoderDlg::calcTimes()
{
    if (m_clock.isValid() && !m_bEnginePaused) {
        const qint64 ms = m_clock.restart();
        m_nRunningMs += ms;
        m_dElapsed += ms / 1000.0;
    }
}

void TranscoderDlg::updateOrderLabel()
{
    // m_nEntry counts from 0 and the label from 1; the cap keeps the label from passing the total
    // when trailing entries were skipped.
    const int shown = m_nEntry < m_nEntryCount ? m_nEntry + 1 : m_nEntryCount;
    m_lblConvertOrder->setText(tr("Current: %1 / Total: %2").arg(shown).arg(m_nEntryCount));
}

void TranscoderDlg::updateTimeLabels()
{
    // Must come first, so that the remaining time is worked out from the current elapsed time.
    calcTimes();
    const double remaining = remainingSeconds(m_dTotal, m_dConverted, m_dElapsed);
    updateOrderLabel();
    m_lblConvertTime->setText(
        tr("Elapsed time: %1 / Remaining time: %2").arg(timeText(m_dElapsed), timeText(remaining)));
    m_lblCurrentLength->setText(tr("Converted length of the current file: %1 / %2")
                                    .arg(timeText(m_nConvertedSeconds),
                                         timeText(m_pTranscoder->getm_nConvertLength())));
}

// Runs once at the end: closes the log, offers the shutdown, reports the result and opens the
// folder. The shutdown is offered only after a run without failure or cancel.
void TranscoderDlg::onConvertFinished(bool bFailed, bool bCanceled)
{
    if (m_nLabelTimer) {
        killTimer(m_nLabelTimer);
        // Zero tells the destructor that this timer is already gone.
        m_nLabelTimer = 0;
    }
    m_outputLog.close();
    bool declined = false;
    if (!bFailed && !bCanceled && m_chkShutdown->isChecked()) {
        // A bar of unknown length still has the range 0 to 0, so the range has to be restored
        // before 100 can be shown.
        m_progressCurrent->setRange(0, 100);
        m_progressCurrent->setValue(100);
        m_progressTotal->setRange(0, 100);
        m_progressTotal->setValue(100);
        AutoShutDownDlg countdown(this);
        countdown.setCountdown(20);
        if (countdown.exec() == QDialog::Accepted) {
            // Whatever this program keeps must be on disk before the session ends.
            emit aboutToShutDown();
            if (CxDesktopServices::powerOff())
                return;
            // The user still learns how the run ended, below.
            OmMessageBox::warning(this, OmProductInfo::instance()->productName(),
                                  tr("The computer could not be shut down."), QMessageBox::Ok, QMessageBox::Ok);
        } else {
            // Who declined the shutdown was at the screen and saw the run end, so the completion
            // message is left out.
            declined = true;
        }
    }
    if (QWidget* top = OmSingleInstance::instance()->topLevelWidget())
        top->showNormal();
    if (!bCanceled && !declined) {
        m_progressCurrent->setRange(0, 100);
        m_progressCurrent->setValue(100);
        m_progressTotal->setRange(0, 100);
        m_progressTotal->setValue(100);
        if (bFailed) {
            ConvertErrorDlg errors(this);
            errors.setErrorFileList(m_errorFiles, m_errorReasons);
            errors.exec();
        } else if (!m_chkOpenOutput->isChecked()) {
            // Left out when the folder is about to open, as that already shows the run has ended.
            OmMessageBox::message(this, OmProductInfo::instance()->productName(),
                                  tr("Conversion is completed."), 5, QMessageBox::Ok, QMessageBox::Ok);
        }
    }
    if (m_chkOpenOutput->isChecked())
        openOutputFolder();
}

void TranscoderDlg::openOutputFolder()
{
    // Tries to show the last output's file in its folder; if that fails, the plain folder is
    // opened instead.
    if (!CxDesktopServices::showFileInFolder(QDir(m_strOutputDir).filePath(m_strLastOutputFile)))
        OmFileUtils::openLocalFolderOrTell(this, m_strOutputDir);
}

// Asks whether to stop, pausing the conversion meanwhile. True means the run has ended or the
// engine was told to cancel; false means it goes on or was already over.
bool TranscoderDlg::askStopConvert()
{
    if (m_bRunOver)
        return false;
    bool pausedHere = false;
    // When the run is already paused the Pause button is hidden, so answering No leaves it paused
    // as the user had it.
    if (m_btnConvertPause->isVisible()) {
        cmdConvertPause();
        pausedHere = true;
    }
    // The question runs its own event loop, so the engine can report a stop before it returns.
    // While this count is above zero, onItemConvertStopped and finishRun only note what is due.
    ++m_nOpenQuestions;
    const QMessageBox::StandardButton answer = OmMessageBox::question(
        this, OmProductInfo::instance()->productName(), tr("Are you sure to stop conversion?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    --m_nOpenQuestions;
    if (answer == QMessageBox::Yes) {
        m_bStop = true;
        // Drops the waiting entries, so that nothing is left to start whichever way the stop is
        // reported.
        m_convertList.clear();
        if (m_bCompletionPending || m_bStartPending || !m_bOutputRunning) {
            // No output runs (none started yet, or the last one had already
            // stopped): nothing more will report, so end here.
            m_bCompletionPending = m_bStartPending = false;
            m_bRunOver = true;
            onConvertFinished(m_bAnyFailed, true);
            done(0);
            return true;
        }
        // An output still runs: its stop report comes through onItemConvertStopped, which ends the
        // run there.
        m_pTranscoder->onCancel();
        return true;
    }
    // The run ended while the question was open, so No changes nothing and the ending put off by
    // finishRun is made up for here.
    if (m_bCompletionPending) {
        m_bCompletionPending = false;
        m_bRunOver = true;
        onConvertFinished(m_bAnyFailed, m_bPendingCanceled);
        done(0);
        return false;
    }
    // Before the waiting output starts, so that it does not begin with m_bUserPaused set and its
    // labels frozen.
    if (pausedHere)
        cmdConvertContinue();
    // The flag goes first, because advanceRun can start an output whose own stop report may set it
    // again.
    if (m_bStartPending) {
        m_bStartPending = false;
        advanceRun(m_bPendingCanceled);
    }
    return false;
}

void TranscoderDlg::onConvertCanceled()
{
    askStopConvert();
}

// Escape comes through here in a QDialog; without a call to the base class it asks like the Stop
// button does.
void TranscoderDlg::reject()
{
    askStopConvert();
}

void TranscoderDlg::closeEvent(QCloseEvent* event)
{
    if (askStopConvert()) {
        // The window closes without waiting for the engine, so its later stop report must find the
        // run over and be ignored.
        m_bRunOver = true;
        QDialog::done(0);
        event->accept();
    } else {
        // A refused close leaves the window open, also while the closing messages of a finished
        // run are showing.
        event->ignore();
    }
}
