/*
 * Puts a CxVideoEditor into a dialog with OK, Cancel and Restore Defaults, and appends the
 * editor's log output to the conversion log. The caller runs init before exec. Accepting stores
 * nothing by itself: after exec the caller fetches the edited values with GetEditParams, while the
 * dialog still exists.
 */
#include "cxvideoeditdlg.h"

#include "cxvideoeditor.h"
#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "shellkit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CxVideoEditDlg::CxVideoEditDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxVideoEditDlg"));
    resize(266, 33);
    Shellkit::customStyleNoEtchWin8(clientFrame());

    auto* content = new QVBoxLayout(contentFrame());
    content->setObjectName(QStringLiteral("verticalLayout_3"));
    content->setSpacing(0);
    content->setContentsMargins(0, 0, 0, 0);
    m_pEditor = new CxVideoEditor(contentFrame());
    m_pEditor->setObjectName(QStringLiteral("cxVideoEditor"));
    content->addWidget(m_pEditor);

    buttonFrame()->setFrameShape(QFrame::NoFrame);
    buttonFrame()->setFrameShadow(QFrame::Plain);
    auto* buttons = new QVBoxLayout(buttonFrame());
    buttons->setObjectName(QStringLiteral("verticalLayout_2"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_pButtonBox = new QDialogButtonBox(buttonFrame());
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                     | QDialogButtonBox::RestoreDefaults);
    buttons->addWidget(m_pButtonBox);
    retranslateUi();

    // Emptied once, then appended to while the dialog lives: the same log the
    // progress dialog writes.
    const QString logPath = OmResourceMgr::instance()->convertOutputLogPath();
    // QFile::open does not create missing folders.
    QDir().mkpath(QFileInfo(logPath).absolutePath());
    m_logFile.setFileName(logPath);
    // WriteOnly alone truncates, which is what empties the log. The second open adds Append, so
    // that each write lands at the end even if something else has written to the file in between.
    if (m_logFile.open(QIODevice::WriteOnly))
        m_logFile.close();
    m_logFile.setFileName(logPath);
    if (!m_logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        qWarning("Cannot write the conversion log %s", qPrintable(logPath));

    m_pButtonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    // clicked fires for each button of the box, and the slot picks out Restore Defaults. OK and
    // Cancel close the dialog through accepted and rejected below.
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CxVideoEditDlg::on_buttonBoxClicked);
    connect(m_pEditor, &CxVideoEditor::gotOutputLog, this, &CxVideoEditDlg::onGotOutputLog);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &CxVideoEditDlg::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &CxVideoEditDlg::reject);
    postCreateDerivedDialog(true, false, nullptr);
}

CxVideoEditDlg::~CxVideoEditDlg()
{
    m_logFile.close();
}

void CxVideoEditDlg::retranslateUi()
{
    setWindowTitle(tr("Edit"));
}

bool CxVideoEditDlg::init(const QModelIndex& index, int tab)
{
    const bool loaded = m_pEditor->Init(index, tab);
    if (OmProductInfo::productSwitch("isOnlyAudioOutput"))
        m_pEditor->setAudioMode();
    // The timer fires only once an event loop runs, so playback starts after init has returned.
    // With the editor as context, the call is dropped if the editor is destroyed first.
    QTimer::singleShot(1, m_pEditor, &CxVideoEditor::on_play);
    return loaded;
}

void CxVideoEditDlg::setPreviewVolume(bool soundOn, int value)
{
    m_pEditor->setPreviewVolume(soundOn, value);
}

bool CxVideoEditDlg::previewVolume(int& value) const
{
    return m_pEditor->previewVolume(value);
}

bool CxVideoEditDlg::GetEditParams(const QModelIndex& index, bool& applyToAll)
{
    return m_pEditor->GetEditParams(index, applyToAll);
}

void CxVideoEditDlg::on_buttonBoxClicked(QAbstractButton* button)
{
    // Restore Defaults has the reset role, which emits neither accepted nor rejected, so the
    // dialog stays open. Only the page in view is reset.
    if (button == m_pButtonBox->button(QDialogButtonBox::RestoreDefaults))
        m_pEditor->resetCurrentPage();
}

void CxVideoEditDlg::onGotOutputLog(const QString& strLog)
{
    // If the log could not be opened, the text is dropped and editing goes on.
    if (m_logFile.isOpen() && m_logFile.isWritable()) {
        m_logFile.write(strLog.toLocal8Bit());
        // Flushed per message, so the file is up to date while the dialog is still open.
        m_logFile.flush();
    }
}

bool CxVideoEditDlg::hasUnsavedChanges()
{
    return m_pEditor->isParamsChanged();
}

QString CxVideoEditDlg::saveQuestionTitle() const
{
    return tr("Edit");
}

QString CxVideoEditDlg::saveQuestionText() const
{
    return tr("You have changed some settings. Do you want to save the changes before exiting?");
}

void CxVideoEditDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void CxVideoEditDlg::showEvent(QShowEvent* event)
{
    OmDialogBase::showEvent(event);
    // Given on each show, so the keyboard goes to the editor and not to a button.
    m_pEditor->setFocus(Qt::OtherFocusReason);
}
