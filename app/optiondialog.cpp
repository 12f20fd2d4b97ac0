/*
 * Shows the program's preferences on a General and a DVD page and writes them back to the
 * settings. The constructor builds the controls and hides what the product does not offer;
 * loadSettings then fills in the stored values and ends by taking a snapshot of them. Edits stay
 * in the controls until accept or saveChanges runs saveSettings, and hasUnsavedChanges compares
 * the controls with the snapshot. Texts are set apart from the building, so a change of language
 * can renew them while the dialog is open.
 */
#include "optiondialog.h"

#include "appsettings.h"
#include "atisupportnotifydlg.h"
#include "cxgpusupport.h"
#include "omfileutils.h"
#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "omwebaddress.h"
#include "shellkit.h"
#include "omsettingkeys.h"

#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This is the untranslated value that goes into the settings, while the box shows its translation.
// It has to equal the item data given in fillChoices, because it is also the fallback that
// selectByData looks up there.
const char kNoAction[] = "No Action";

// A missing folder can be made when the nearest folder above it that exists
// takes new files.
bool canBeCreated(const QString& path)
{
    // The path is cut back one level at a time until something exists. With only /data present,
    // /data/out/Video leads to /data/out and then /data, and the write test is made on /data.
    // Nothing is created on the way.
    QString existing = QDir::cleanPath(QDir::fromNativeSeparators(path));
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        // A root is its own parent, so a path on a drive that is not there ends here and does not
        // loop for ever.
        if (parent == existing)
            return false;
        existing = parent;
    }
    return OmFileUtils::isFolderPathWritable(existing);
}

QString productParam(const char* key)
{
    return OmProductInfo::instance()->extendParam(QLatin1String(key));
}

OmSettings* settings()
{
    return OmSettings::instance();
}

// The parent owns the new widget. The object name is not decoration: cpuBox finds the processor
// boxes by it.
template <class T>
T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Being read-only, the field changes only through code, so a typed path cannot get round the
// checks made after browsing.
QLineEdit* folderEdit(QWidget* parent, const char* name)
{
    auto* edit = named<QLineEdit>(parent, name);
    edit->setReadOnly(true);
    return edit;
}

// setText leaves the cursor at the end, which would scroll a long path to its tail. Moving the
// cursor to 0 brings the beginning into view.
void showStart(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
    edit->deselect();
}

// The entry whose data (or, without data, text) matches; the fallback entry
// when none does, so that no control is ever left without a value.
void selectByData(QComboBox* box, const QVariant& value, const QVariant& fallback)
{
    int index = box->findData(value);
    // A stored update interval of 14, for example, matches none of 1, 7 and 30, so the fallback 7
    // selects the weekly entry. The fallback must itself be an item of the box, since a second
    // miss gives -1 and clears the selection.
    if (index < 0)
        index = box->findData(fallback);
    box->setCurrentIndex(index);
}

} // namespace

// The order of the steps counts. The widgets must exist before they are labelled, and both pages
// must be in the tab widget when the texts are first set. The signals are connected near the end,
// so the setup itself does not run the handlers. The stored choices are not shown here but in
// loadSettings.
OptionDialog::OptionDialog(QWidget* parent)
    : OmDialogBase(parent)
{
    setUpForm();
    Shellkit::customStyleNoEtchWin8(clientFrame());

    m_nProcessors = std::max(1, AppSettings::processorsCount());
    // Box 0 comes from setUpForm, so the loop starts at 1 and the count is held to at least 1.
    // Four boxes fit in a row: processor 5 lands in row 1, column 1.
    for (int i = 1; i < m_nProcessors; ++i) {
        auto* box = new QCheckBox(m_groupBoxCPU);
        box->setObjectName(QStringLiteral("chkCPUAffinity%1").arg(i));
        m_layoutCPUAffinity->addWidget(box, i / 4, i % 4);
    }

    // fillChoices labels the boxes just added and would meet a null pointer if it ran before the
    // loop above.
    retranslateUi();
    fillChoices();
    m_buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    m_tabWidget->setCurrentIndex(0);

    // removeTab takes the page out of the tabs but does not delete it. Its controls therefore stay
    // valid for loading, comparing and saving, and indexOf gives -1 for the page from then on.
    if (!OmProductInfo::productSwitch("enableDVDInput"))
        m_tabWidget->removeTab(m_tabWidget->indexOf(m_pageDVD));
    m_groupConversionDone->setVisible(OmProductInfo::productSwitch("showConversionDoneControls"));
    m_groupBoxCPU->setVisible(OmProductInfo::productSwitch("showCPUAccelControls"));

    const bool showCuda = OmProductInfo::productSwitch("showCUDAControls");
    const bool showAti = OmProductInfo::productSwitch("showATIControls");
    // One vendor is enough to keep the group, with the other vendor's controls hidden. When
    // neither is offered the boxes are not disabled, so loadSettings still takes over their stored
    // switches.
    if (showCuda || showAti) {
        m_chkCUDAFlag->setVisible(showCuda);
        m_lblCUDALogo->setVisible(showCuda);
        m_lblCUDALink->setVisible(showCuda);
        // The enabled state also serves as the record of what the system supports: loadSettings
        // and Restore Defaults both read it before they check the box.
        m_chkCUDAFlag->setEnabled(CxGpuSupport::isCUDASystemSupported());
        m_chkATIFlag->setVisible(showAti);
        m_lblATILogo->setVisible(showAti);
        m_lblATILink->setVisible(showAti);
        m_chkATIFlag->setEnabled(CxGpuSupport::isATISystemSupported());
    } else {
        m_grpCUDASetting->hide();
    }

    const OmProductInfo* info = OmProductInfo::instance();
    if (!info->isSupportAutoUpdate() || !info->isUpdateEnabled())
        m_groupUpdateSetting->hide();

    m_bDvdModeQuestion = OmProductInfo::productSwitch("isShowDVDLodeModeDlg");
    m_nDvdModeType = AppSettings::dvdModeType();
    m_chkBoxShowModeSel->setVisible(m_bDvdModeQuestion);
    // Types 1 and 3 offer the Navigator and Parser pair, type 2 the Deep and Fast pair. The type
    // is kept in a member because loading, comparing, saving and restoring must all look at the
    // same pair.
    if (m_nDvdModeType == 1 || m_nDvdModeType == 3 || m_nDvdModeType == 2) {
        const bool navigatorParser = m_nDvdModeType != 2;
        m_rBtnNavigatorMode->setVisible(navigatorParser);
        m_rBtnParserMode->setVisible(navigatorParser);
        m_rBtnDeepMode->setVisible(!navigatorParser);
        m_rBtnFastMode->setVisible(!navigatorParser);
    }

    // The widths are scaled with the display: a zoom of 1.5 gives labels of at least 150 and a
    // dialog of at least 870. The shared minimum helps the fields behind the labels line up from
    // one group to the next.
    const double zoom = OmResourceMgr::instance()->getZoomDPI();
    for (QLabel* label : m_rowLabels)
        label->setMinimumWidth(int(zoom * 100));
    setMinimumWidth(int(zoom * 580));
    resize(std::max(width(), int(zoom * 580)), height());

    connect(m_btnOutputFolderBrowse, &QPushButton::clicked, this, &OptionDialog::onOutputFolderBrowseClicked);
    connect(m_btnOutputFolderOpen, &QPushButton::clicked, this, &OptionDialog::onOutputFolderOpenClicked);
    connect(m_btnSnapshotFolderBrowse, &QPushButton::clicked, this, &OptionDialog::onSnapshotFolderBrowseClicked);
    connect(m_btnSnapshotFolderOpen, &QPushButton::clicked, this, &OptionDialog::onSnapshotFolderOpenClicked);
    for (int i = 0; i < m_nProcessors; ++i)
        connect(cpuBox(i), &QCheckBox::stateChanged, this, &OptionDialog::onCUPAffinityStateChanged);
    connect(m_chkAutoUpdate, &QCheckBox::stateChanged, this, &OptionDialog::onChkAutoUpdateStateChanged);
    // The box emits clicked for each of its buttons, but accepted and rejected only for OK and
    // Cancel. Restore Defaults can thus be caught only through clicked, and onButtonBoxClicked
    // must leave the other two alone or they would be handled twice.
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &OptionDialog::onButtonBoxClicked);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &OptionDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &OptionDialog::reject);
    postCreateDerivedDialog(true, false, nullptr);
}

// Builds the widgets and layouts once and leaves nearly all wording out. Titles and labels come
// from retranslateUi, translated choices and links from the methods it is paired with, so a new
// language needs no rebuilding.
void OptionDialog::setUpForm()
{
    setObjectName(QStringLiteral("OptionDialog"));
    resize(493, 455);
    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(named<QFrame>(contentFrame(), "frmTopPadding"));
    m_tabWidget = named<QTabWidget>(contentFrame(), "tabWidget");
    contentLayout->addWidget(m_tabWidget);

    m_pageGeneral = named<QWidget>(m_tabWidget, "pageGeneral");
    auto* general = new QVBoxLayout(m_pageGeneral);

    m_groupBox = named<QGroupBox>(m_pageGeneral, "groupBox");
    auto* output = new QGridLayout(m_groupBox);
    const char* labelNames[5] = { "label", "label_2", "label_3", "label_4", "label_5" };
    m_rowLabels[0] = named<QLabel>(m_groupBox, labelNames[0]);
    m_rowLabels[1] = named<QLabel>(m_groupBox, labelNames[1]);
    m_rowLabels[2] = named<QLabel>(m_groupBox, labelNames[2]);
    m_editOutputFolder = folderEdit(m_groupBox, "editOutputFolder");
    m_btnOutputFolderBrowse = named<QPushButton>(m_groupBox, "btnOutputFolderBrowse");
    m_btnOutputFolderOpen = named<QPushButton>(m_groupBox, "btnOutputFolderOpen");
    m_editSnapshotFolder = folderEdit(m_groupBox, "editSnapshotFolder");
    m_btnSnapshotFolderBrowse = named<QPushButton>(m_groupBox, "btnSnapshotFolderBrowse");
    m_btnSnapshotFolderOpen = named<QPushButton>(m_groupBox, "btnSnapshotFolderOpen");
    m_cmbSnapshotType = named<QComboBox>(m_groupBox, "cmbSnapshotType");
    // These names are not translated, because saveSettings stores the shown text itself and
    // loadSettings searches for it again.
    m_cmbSnapshotType->addItems({ QStringLiteral("BMP"), QStringLiteral("PNG"), QStringLiteral("JPEG") });
    m_cmbSnapshotType->setMinimumWidth(100);
    output->addWidget(m_rowLabels[0], 0, 0);
    output->addWidget(m_editOutputFolder, 0, 1);
    output->addWidget(m_btnOutputFolderBrowse, 0, 2);
    output->addWidget(m_btnOutputFolderOpen, 0, 3);
    output->addWidget(m_rowLabels[1], 1, 0);
    output->addWidget(m_editSnapshotFolder, 1, 1);
    output->addWidget(m_btnSnapshotFolderBrowse, 1, 2);
    output->addWidget(m_btnSnapshotFolderOpen, 1, 3);
    output->addWidget(m_rowLabels[2], 2, 0);
    // The stretch takes up the rest of the three spanned columns, so the box keeps its own width
    // and is not drawn out to the end of the row.
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(m_cmbSnapshotType);
    formatRow->addStretch();
    output->addLayout(formatRow, 2, 1, 1, 3);
    // Each field reads its own row's label.
    m_rowLabels[0]->setBuddy(m_editOutputFolder);
    m_rowLabels[1]->setBuddy(m_editSnapshotFolder);
    m_rowLabels[2]->setBuddy(m_cmbSnapshotType);
    general->addWidget(m_groupBox);

    m_groupConversionDone = named<QGroupBox>(m_pageGeneral, "groupConversionDone");
    auto* done = new QHBoxLayout(m_groupConversionDone);
    m_rowLabels[3] = named<QLabel>(m_groupConversionDone, labelNames[3]);
    m_cmbConvertionDoneAction = named<QComboBox>(m_groupConversionDone, "cmbConvertionDoneAction");
    m_cmbConvertionDoneAction->setMinimumWidth(100);
    done->addWidget(m_rowLabels[3]);
    done->addWidget(m_cmbConvertionDoneAction);
    done->addStretch();
    general->addWidget(m_groupConversionDone);

    m_groupBoxCPU = named<QGroupBox>(m_pageGeneral, "groupBoxCPU");
    auto* cpu = new QHBoxLayout(m_groupBoxCPU);
    m_rowLabels[4] = named<QLabel>(m_groupBoxCPU, labelNames[4]);
    m_layoutCPUAffinity = new QGridLayout;
    m_layoutCPUAffinity->setObjectName(QStringLiteral("layoutCPUAffinity"));
    // Only the first processor box is made here; the constructor adds the others to this layout
    // once it knows the count. The layout has no parent until addLayout hands it to the group's
    // row.
    m_layoutCPUAffinity->addWidget(named<QCheckBox>(m_groupBoxCPU, "chkCPUAffinity0"), 0, 0);
    cpu->addWidget(m_rowLabels[4], 0, Qt::AlignTop);
    cpu->addLayout(m_layoutCPUAffinity);
    cpu->addStretch();
    general->addWidget(m_groupBoxCPU);

    m_grpCUDASetting = named<QGroupBox>(m_pageGeneral, "grpCUDASetting");
    auto* gpu = new QHBoxLayout(m_grpCUDASetting);
    auto* switches = new QVBoxLayout;
    m_chkCUDAFlag = named<QCheckBox>(m_grpCUDASetting, "chkCUDAFlag");
    m_chkATIFlag = named<QCheckBox>(m_grpCUDASetting, "chkATIFlag");
    switches->addWidget(m_chkCUDAFlag);
    switches->addWidget(m_chkATIFlag);
    gpu->addLayout(switches);
    gpu->addStretch();
    // The lambda makes one label for a logo or a link. Its text is marked as rich text outright,
    // so the anchor is not left to Qt's guess. Opening external links stays off, as it is by
    // default; otherwise Qt would open them itself and linkActivated would not arrive.
    auto linkLabel = [this](const char* name) {
        QLabel* label = named<QLabel>(m_grpCUDASetting, name);
        label->setTextFormat(Qt::RichText);
        // Links go to the browser only once they passed the address check.
        connect(label, &QLabel::linkActivated, this, [](const QString& link) { OmWebAddress::open(link); });
        return label;
    };
    m_lblCUDALogo = linkLabel("lblCUDALogo");
    m_lblCUDALink = linkLabel("lblCUDALink");
    m_lblATILogo = linkLabel("lblATILogo");
    m_lblATILink = linkLabel("lblATILink");
    auto* cudaColumn = new QVBoxLayout;
    cudaColumn->addWidget(m_lblCUDALogo);
    cudaColumn->addWidget(m_lblCUDALink);
    auto* atiColumn = new QVBoxLayout;
    atiColumn->addWidget(m_lblATILogo);
    atiColumn->addWidget(m_lblATILink);
    gpu->addLayout(cudaColumn);
    gpu->addLayout(atiColumn);
    general->addWidget(m_grpCUDASetting);

    m_groupUpdateSetting = named<QGroupBox>(m_pageGeneral, "groupUpdateSetting");
    auto* update = new QHBoxLayout(m_groupUpdateSetting);
    m_chkAutoUpdate = named<QCheckBox>(m_groupUpdateSetting, "chkAutoUpdate");
    m_cmbUpdateInterval = named<QComboBox>(m_groupUpdateSetting, "cmbUpdateInterval");
    update->addWidget(m_chkAutoUpdate);
    update->addStretch();
    update->addWidget(m_cmbUpdateInterval);
    general->addWidget(m_groupUpdateSetting);
    general->addStretch();
    m_tabWidget->addTab(m_pageGeneral, QString());

    m_pageDVD = named<QWidget>(m_tabWidget, "pageDVD");
    auto* dvd = new QVBoxLayout(m_pageDVD);
    m_groupBox4 = named<QGroupBox>(m_pageDVD, "groupBox_4");
    auto* modes = new QVBoxLayout(m_groupBox4);
    // The four buttons share one parent and so exclude each other: checking one clears the other
    // three, including a pair that is hidden.
    m_rBtnNavigatorMode = named<QRadioButton>(m_groupBox4, "rBtnNavigatorMode");
    m_rBtnParserMode = named<QRadioButton>(m_groupBox4, "rBtnParserMode");
    m_rBtnDeepMode = named<QRadioButton>(m_groupBox4, "rBtnDeepMode");
    m_rBtnFastMode = named<QRadioButton>(m_groupBox4, "rBtnFastMode");
    m_chkBoxShowModeSel = named<QCheckBox>(m_groupBox4, "chkBoxShowModeSel");
    for (QWidget* w : { static_cast<QWidget*>(m_rBtnNavigatorMode), static_cast<QWidget*>(m_rBtnParserMode),
                        static_cast<QWidget*>(m_rBtnDeepMode), static_cast<QWidget*>(m_rBtnFastMode),
                        static_cast<QWidget*>(m_chkBoxShowModeSel) })
        modes->addWidget(w);
    dvd->addWidget(m_groupBox4);
    dvd->addStretch();
    m_tabWidget->addTab(m_pageDVD, QString());

    auto* buttons = new QVBoxLayout(buttonFrame());
    m_buttonBox = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, buttonFrame());
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttons->addWidget(m_buttonBox);
}

void OptionDialog::retranslateUi()
{
    setWindowTitle(tr("Preferences"));
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_pageGeneral), tr("General"));
    // On the first call the page is still in the tabs. When a language change calls again, the
    // constructor may have removed it, and there is no tab left to name.
    if (m_tabWidget->indexOf(m_pageDVD) >= 0)
        m_tabWidget->setTabText(m_tabWidget->indexOf(m_pageDVD), tr("DVD"));
    m_groupBox->setTitle(tr("Output"));
    m_rowLabels[0]->setText(tr("Output Folder:"));
    m_rowLabels[1]->setText(tr("Snapshot Folder:"));
    m_rowLabels[2]->setText(tr("Snapshot Format:"));
    m_btnOutputFolderBrowse->setText(tr("Browse"));
    m_btnOutputFolderOpen->setText(tr("Open"));
    m_btnSnapshotFolderBrowse->setText(tr("Browse"));
    m_btnSnapshotFolderOpen->setText(tr("Open"));
    // The two rows' buttons look alike; a screen reader tells them apart.
    m_tabWidget->setAccessibleName(tr("Preferences"));
    m_btnOutputFolderBrowse->setAccessibleName(tr("Browse for the output folder"));
    m_btnOutputFolderOpen->setAccessibleName(tr("Open the output folder"));
    m_btnSnapshotFolderBrowse->setAccessibleName(tr("Browse for the snapshot folder"));
    m_btnSnapshotFolderOpen->setAccessibleName(tr("Open the snapshot folder"));
    m_groupConversionDone->setTitle(tr("Conversion Done"));
    m_rowLabels[3]->setText(tr("Action:"));
    m_groupBoxCPU->setTitle(tr("CPU"));
    m_rowLabels[4]->setText(tr("CPU Affinity:"));
    cpuBox(0)->setText(tr("CPU 0"));
    m_grpCUDASetting->setTitle(tr("GPU"));
    m_chkCUDAFlag->setText(tr("Enable NVIDIA GPU Acceleration"));
    m_chkATIFlag->setText(tr("Enable AMD APP Acceleration"));
    m_groupUpdateSetting->setTitle(tr("Update Settings"));
    m_chkAutoUpdate->setText(tr("Check for Updates Automatically:"));
    m_groupBox4->setTitle(tr("DVD Loading Mode"));
    m_rBtnNavigatorMode->setText(tr("DVD Navigator Mode (Recommended)"));
    m_rBtnParserMode->setText(tr("DVD Parser Mode"));
    m_rBtnDeepMode->setText(tr("Deep Mode"));
    m_rBtnFastMode->setText(tr("Fast Mode"));
    m_chkBoxShowModeSel->setText(tr("Show mode selection when loading DVD"));
}

// Refills the translated choices without losing the selection, which is remembered by its
// untranslated data. The items must keep their order, because the snapshot holds indexes: a
// changed order would make untouched settings look edited.
void OptionDialog::fillChoices()
{
    const QVariant action = m_cmbConvertionDoneAction->currentData();
    m_cmbConvertionDoneAction->clear();
    m_cmbConvertionDoneAction->addItem(tr("No Action"), QStringLiteral("No Action"));
    m_cmbConvertionDoneAction->addItem(tr("Shut Down"), QStringLiteral("Shut Down"));
    // On the first call the box was empty and has no data to go back to. Qt then leaves the first
    // item selected until loadSettings picks the stored one.
    if (action.isValid())
        selectByData(m_cmbConvertionDoneAction, action, QLatin1String(kNoAction));
    updateLinkTexts();
    for (int i = 1; i < m_nProcessors; ++i)
        cpuBox(i)->setText(tr("CPU %1").arg(i));
    const QVariant interval = m_cmbUpdateInterval->currentData();
    m_cmbUpdateInterval->clear();
    m_cmbUpdateInterval->addItem(tr("Every Day"), 1);
    m_cmbUpdateInterval->addItem(tr("Every Week"), 7);
    m_cmbUpdateInterval->addItem(tr("Every Month"), 30);
    if (interval.isValid())
        selectByData(m_cmbUpdateInterval, interval, 7);
}

void OptionDialog::setLinkFontColor(const QColor& color)
{
    m_linkFontColor = color;
    updateLinkTexts();
}

void OptionDialog::updateLinkTexts()
{
    // Without a valid colour the style stays empty and the link gets no colour of its own from
    // here.
    const QString style = m_linkFontColor.isValid()
                              ? QStringLiteral("color:%1").arg(m_linkFontColor.name(QColor::HexRgb))
                              : QString();
    // The path ends up inside a quoted HTML attribute, so a quote or an ampersand in a folder name
    // must be escaped or it would break the picture's tag.
    const QString root = OmResourceMgr::instance()->productResourceRoot().toHtmlEscaped();
    auto fill = [&](const char* urlKey, QLabel* link, QLabel* logo, const char* picture) {
        const QString address = productParam(urlKey);
        link->setText(ATISupportNotifyDlg::linkHtml(address, tr("Learn more..."), style));
        // The logo is the same link around the picture.
        QString html = ATISupportNotifyDlg::linkHtml(address, QStringLiteral("@"));
        // The @ only holds the place where the picture goes. The search includes the brackets on
        // both sides of it, so an @ inside the address is left alone. Both values go in with a
        // single arg call, so a percent sign followed by a digit in the path is not taken for a
        // placeholder.
        html.replace(QStringLiteral(">@<"),
                     QStringLiteral("><img src=\"%1/%2\" /><").arg(root, QLatin1String(picture)));
        logo->setText(html);
    };
    fill("aboutCUDAUrl", m_lblCUDALink, m_lblCUDALogo, "about_cuda.png");
    fill("aboutATIUrl", m_lblATILink, m_lblATILogo, "about_ati.png");
}

// Gives null for a number without a box. The two text methods use the result unchecked, so they
// may ask only for processors below m_nProcessors.
QCheckBox* OptionDialog::cpuBox(int i) const
{
    return m_groupBoxCPU->findChild<QCheckBox*>(QStringLiteral("chkCPUAffinity%1").arg(i));
}

// Bit i of the mask stands for processor i: a mask of 5 checks boxes 0 and 2, and -1 checks them
// all. The remainder keeps the shift inside the 32 bits, so box 33 reads the same bit as box 1.
void OptionDialog::setCpuAffinityBoxes(int mask)
{
    for (int i = 0; i < m_nProcessors; ++i)
        if (QCheckBox* box = cpuBox(i)) {
            // With signals on, going from mask 1 to mask 2 would clear box 0 first and leave no
            // box checked for a moment. onCUPAffinityStateChanged would then check box 0 again,
            // and the result would be 3.
            const QSignalBlocker quiet(box);
            box->setChecked((uint(mask) >> (i % 32)) & 1u);
        }
}

// The reverse of setCpuAffinityBoxes: boxes 0 and 2 give 1 + 4 = 5. The bits are gathered
// unsigned, because processor 31 uses the bit that is the sign of the returned int.
int OptionDialog::cpuAffinityFromBoxes() const
{
    uint mask = 0;
    for (int i = 0; i < m_nProcessors; ++i)
        if (QCheckBox* box = cpuBox(i); box && box->isChecked())
            mask |= 1u << (i % 32);
    return int(mask);
}

void OptionDialog::loadSettings()
{
    showStart(m_editOutputFolder, OmFileUtils::makeOSLikePath(settings()->outputVideoDir()));
    showStart(m_editSnapshotFolder, OmFileUtils::makeOSLikePath(settings()->snapshotDir()));
    // The match is exact and minds the case, so a stored "jpeg" is not found and JPEG is chosen as
    // the fallback.
    int format = m_cmbSnapshotType->findText(settings()->snapshotFormat(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_cmbSnapshotType->setCurrentIndex(format >= 0 ? format : m_cmbSnapshotType->findText(QStringLiteral("JPEG")));
    selectByData(m_cmbConvertionDoneAction,
                 settings()->applicationParam(QLatin1String(OmSettingKeys::DoneAction), QLatin1String(kNoAction)).toString(),
                 QLatin1String(kNoAction));
    setCpuAffinityBoxes(AppSettings::cpuAffinity());
    // Without system support the box is disabled and shows as off, whatever the settings hold.
    m_chkCUDAFlag->setChecked(m_chkCUDAFlag->isEnabled() && AppSettings::cudaEnabled());
    m_chkATIFlag->setChecked(m_chkATIFlag->isEnabled() && AppSettings::atiEnabled());
    m_chkAutoUpdate->setChecked(settings()->appAutoUpdateEnabled());
    // Set directly, since stateChanged does not fire when the box already had the loaded state,
    // and the interval box would then keep a wrong one.
    m_cmbUpdateInterval->setEnabled(m_chkAutoUpdate->isChecked());
    selectByData(m_cmbUpdateInterval, settings()->appUpdateCheckInterval(), 7);
    m_chkBoxShowModeSel->setChecked(settings()->applicationParam(QLatin1String(OmSettingKeys::DvdShowModeSel), true).toBool());
    loadDvdMode();
    // This must stay the last step: a control filled after the snapshot would count as a change
    // made by the user.
    takeSnapshot();
}

// The meaning of a code depends on the type: 3 is Navigator under type 3 but Deep under type 2,
// and 1 is Navigator under type 1 but Fast under type 2. A code that fits neither button of the
// pair selects the second one. checkedDvdModeCode holds the same table in reverse, so the two must
// change together.
void OptionDialog::loadDvdMode()
{
    const int mode = AppSettings::allowedDvdLoadingMode();
    switch (m_nDvdModeType) {
    case 1:
        (mode == 1 ? m_rBtnNavigatorMode : m_rBtnParserMode)->setChecked(true);
        break;
    case 2:
        (mode == 3 ? m_rBtnDeepMode : m_rBtnFastMode)->setChecked(true);
        break;
    case 3:
        (mode == 3 ? m_rBtnNavigatorMode : m_rBtnParserMode)->setChecked(true);
        break;
    default:
        break;
    }
}

int OptionDialog::checkedDvdModeCode() const
{
    switch (m_nDvdModeType) {
    case 1:
        return m_rBtnNavigatorMode->isChecked() ? 1 : 2;
    case 2:
        return m_rBtnDeepMode->isChecked() ? 3 : 1;
    case 3:
        return m_rBtnNavigatorMode->isChecked() ? 3 : 2;
    default:
        // Zero is not a mode but tells saveSettings to write none.
        return 0;
    }
}

// Records the state that hasUnsavedChanges measures against. Folders are kept as the text shown
// and the combo boxes as indexes, so later comparisons need no conversion.
void OptionDialog::takeSnapshot()
{
    m_snapshot.outputFolder = m_editOutputFolder->text();
    m_snapshot.snapshotFolder = m_editSnapshotFolder->text();
    m_snapshot.snapshotType = m_cmbSnapshotType->currentIndex();
    m_snapshot.doneAction = m_cmbConvertionDoneAction->currentIndex();
    m_snapshot.cpuMask = AppSettings::cpuAffinity();
    m_snapshot.cuda = m_chkCUDAFlag->isChecked();
    m_snapshot.ati = m_chkATIFlag->isChecked();
    m_snapshot.autoUpdate = m_chkAutoUpdate->isChecked();
    m_snapshot.updateInterval = m_cmbUpdateInterval->currentIndex();
    m_snapshot.navigator = m_rBtnNavigatorMode->isChecked();
    m_snapshot.parser = m_rBtnParserMode->isChecked();
    m_snapshot.deep = m_rBtnDeepMode->isChecked();
    m_snapshot.fast = m_rBtnFastMode->isChecked();
    m_snapshot.showModeSel = m_chkBoxShowModeSel->isChecked();
}

void OptionDialog::saveSettings()
{
    // Restore Defaults may have shown a folder that does not exist yet.
    QDir().mkpath(QDir::fromNativeSeparators(m_editOutputFolder->text()));
    settings()->setOutputVideoDir(m_editOutputFolder->text());
    settings()->setSnapshotDir(m_editSnapshotFolder->text());
    settings()->setSnapshotFormat(m_cmbSnapshotType->currentText());
    // The item data is stored and not the visible text, so the setting survives a change of
    // language.
    settings()->setApplicationParam(QLatin1String(OmSettingKeys::DoneAction), m_cmbConvertionDoneAction->currentData().toString());
    AppSettings::setCpuAffinity(cpuAffinityFromBoxes());
    AppSettings::setCudaEnabled(m_chkCUDAFlag->isChecked());
    AppSettings::setAtiEnabled(m_chkATIFlag->isChecked());
    settings()->setAppAutoUpdateEnabled(m_chkAutoUpdate->isChecked());
    // With automatic checks off, the stored interval stays as it is and is there again when they
    // are switched back on.
    if (m_chkAutoUpdate->isChecked())
        settings()->setAppUpdateCheckInterval(m_cmbUpdateInterval->currentData().toInt());
    settings()->setApplicationParam(QLatin1String(OmSettingKeys::DvdShowModeSel), m_chkBoxShowModeSel->isChecked());
    // Other mode types have no codes of their own: their stored mode stays.
    if (const int code = checkedDvdModeCode())
        settings()->setApplicationParam(QLatin1String(OmSettingKeys::DvdLoadingMode), code);
}

bool OptionDialog::hasUnsavedChanges()
{
    const Snapshot& s = m_snapshot;
    bool same = s.outputFolder == m_editOutputFolder->text() && s.snapshotFolder == m_editSnapshotFolder->text()
                && s.snapshotType == m_cmbSnapshotType->currentIndex()
                && s.doneAction == m_cmbConvertionDoneAction->currentIndex() && s.cpuMask == cpuAffinityFromBoxes()
                && s.cuda == m_chkCUDAFlag->isChecked() && s.ati == m_chkATIFlag->isChecked()
                && s.autoUpdate == m_chkAutoUpdate->isChecked();
    // The interval counts only while automatic checks are on, which matches what saveSettings
    // writes. The snapshot's flag can be asked here because the test above found it equal to the
    // box.
    if (same && s.autoUpdate)
        same = s.updateInterval == m_cmbUpdateInterval->currentIndex();
    // Only the pair of buttons that belongs to the type is compared. In the same way, the mode
    // question below counts only if the product shows its box.
    if (same && (m_nDvdModeType == 1 || m_nDvdModeType == 3))
        same = s.navigator == m_rBtnNavigatorMode->isChecked() && s.parser == m_rBtnParserMode->isChecked();
    if (same && m_nDvdModeType == 2)
        same = s.fast == m_rBtnFastMode->isChecked() && s.deep == m_rBtnDeepMode->isChecked();
    if (same && m_bDvdModeQuestion)
        same = s.showModeSel == m_chkBoxShowModeSel->isChecked();
    return !same;
}

QString OptionDialog::saveQuestionTitle() const
{
    return tr("Preferences");
}

QString OptionDialog::saveQuestionText() const
{
    return tr("You have changed some settings. Do you want to save the changes before exiting?");
}

void OptionDialog::saveChanges()
{
    // Saved, yet the dialog ends as rejected, as closing it always does.
    saveSettings();
    // The qualified call goes straight to QDialog and passes by any reject of the classes between.
    QDialog::reject();
}

void OptionDialog::accept()
{
    saveSettings();
    OmDialogBase::accept();
}

void OptionDialog::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    // The base class has had the event first. Refilling keeps the selections, so a new language
    // alone does not make the dialog look edited.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        fillChoices();
    }
}

void OptionDialog::onButtonBoxClicked(QAbstractButton* button)
{
    // OK and Cancel leave here, as their own signals already deal with them. The rest changes only
    // the controls: the defaults reach the settings when the user accepts, and Cancel drops them.
    if (m_buttonBox->standardButton(button) != QDialogButtonBox::RestoreDefaults)
        return;
    // The default folder may not exist yet on a fresh system; it is not
    // unwritable for that, and OK makes it (Cancel leaves nothing behind).
    setOutputFolder(settings()->defaultOutputRootDir() + QStringLiteral("/Video"), true);
    showStart(m_editSnapshotFolder, OmFileUtils::makeOSLikePath(settings()->defaultSnapshotDir()));
    m_cmbSnapshotType->setCurrentIndex(m_cmbSnapshotType->findText(QStringLiteral("JPEG")));
    m_cmbConvertionDoneAction->setCurrentIndex(m_cmbConvertionDoneAction->findData(QLatin1String(kNoAction)));
    // With every bit of the mask set, each box is checked however many processors there are.
    setCpuAffinityBoxes(-1);
    m_chkCUDAFlag->setChecked(m_chkCUDAFlag->isEnabled());
    m_chkATIFlag->setChecked(m_chkATIFlag->isEnabled());
    m_chkAutoUpdate->setChecked(true);
    m_cmbUpdateInterval->setCurrentIndex(m_cmbUpdateInterval->findData(7));
    m_chkBoxShowModeSel->setChecked(m_bDvdModeQuestion);
    if (m_nDvdModeType == 1 || m_nDvdModeType == 3)
        m_rBtnNavigatorMode->setChecked(true);
    else if (m_nDvdModeType == 2)
        m_rBtnDeepMode->setChecked(true);
}

void OptionDialog::setOutputFolder(const QString& path, bool mayCreate)
{
    // The path is brought into the system's form before it is compared, because the field holds
    // that form. The same folder written with other separators then counts as unchanged and is not
    // tested again.
    const QString folder = OmFileUtils::makeOSLikePath(path);
    if (folder.isEmpty() || folder == m_editOutputFolder->text())
        return;
    // A folder that takes new files is accepted at once. With mayCreate set, one that is missing
    // also passes if it could be made, as for the default folder. Otherwise the field keeps its
    // old text and the user is told.
    if (OmFileUtils::isFolderPathWritable(folder) || (mayCreate && canBeCreated(folder))) {
        showStart(m_editOutputFolder, folder);
        return;
    }
    OmMessageBox::information(this, OmProductInfo::instance()->productName(),
                              tr("\"%1\" is not writable, please select another one.").arg(folder), QMessageBox::Ok,
                              QMessageBox::NoButton, QMessageBox::Cancel);
}

void OptionDialog::onOutputFolderBrowseClicked()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select Output Folder"), m_editOutputFolder->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // The picker returns an empty path when it is cancelled, and the field then stays as it was.
    if (!folder.isEmpty())
        setOutputFolder(folder);
}

void OptionDialog::onSnapshotFolderBrowseClicked()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select Snapshot Folder"), m_editSnapshotFolder->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty() || folder == m_editSnapshotFolder->text())
        return;
    // The snapshot folder must take files already; there is no allowance here for one still to be
    // created.
    if (OmFileUtils::isFolderPathWritable(folder)) {
        showStart(m_editSnapshotFolder, OmFileUtils::makeOSLikePath(folder));
        return;
    }
    OmMessageBox::information(this, OmProductInfo::instance()->productName(),
                              tr("\"%1\" is not writable, Please select another one.").arg(folder), QMessageBox::Ok,
                              QMessageBox::NoButton, QMessageBox::Cancel);
}

void OptionDialog::onOutputFolderOpenClicked()
{
    OmFileUtils::openLocalFolderOrTell(this, m_editOutputFolder->text());
}

void OptionDialog::onSnapshotFolderOpenClicked()
{
    OmFileUtils::openLocalFolderOrTell(this, m_editSnapshotFolder->text());
}

// Keeps at least one processor chosen. If only box 2 is checked and the user clears it, the mask
// falls from 4 to 0 and box 2, the sender, is checked again. Signals are blocked for that, so the
// handler does not call itself.
void OptionDialog::onCUPAffinityStateChanged(int)
{
    if (cpuAffinityFromBoxes() != 0)
        return;
    if (auto* box = qobject_cast<QCheckBox*>(sender())) {
        const QSignalBlocker quiet(box);
        box->setChecked(true);
    }
}

void OptionDialog::onChkAutoUpdateStateChanged(int state)
{
    // This also runs when Restore Defaults switches the box on, so the interval becomes available
    // there without a step of its own.
    m_cmbUpdateInterval->setEnabled(state == Qt::Checked);
}
