/*
 * Lets the user adjust the video, audio and 3D values of an output profile, and save the result as
 * a profile of his own or delete one. Choosing a profile fills the value lists from its stored
 * texts and then enables the controls that apply to it. On the way back, one reader checks the
 * controls and writes them into a copy of the profile; closing, comparing, handing out and Save As
 * go through it. The zoom setting has to be switched before init, and init has to supply the model
 * before a profile can be read.
 */
#include "cxprofilesettingdlg.h"

#include "cxprofileallgroup.h"
#include "cxprofilebox.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"
#include "cxprofileview.h"
#include "cxprofilexml.h"
#include "mediaglue_records.h"
#include "mgtext.h"
#include "ominputdialog.h"
#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "shellkit.h"
#include "video3dtype.h"
#include "zoommode.h"

#include <QEvent>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

namespace {

// Sizes in unscaled pixels. The constructor multiplies the dialog width, the label width and the
// notice height by the screen zoom; at zoom 1.5 a label of 96 becomes 144.
constexpr int kDesignWidth = 570;
constexpr int kDesignHeight = 663;
constexpr int kLabelWidth = 96;
constexpr int kComboWidth = 160;
constexpr int kNoticeHeight = 80;

// Both texts begin with a space, so they can be appended straight to other parameters. isModified
// searches for "-loop 0", so a change here has to be made there as well.
const char kLoopOn[] = " -loop 0";
const char kLoopOff[] = " -loop 1";

// The extension is stored with its dot, and the comparison is case-sensitive: ".gif" matches,
// "gif" and ".GIF" do not.
bool isGif(const CxProfileItem& profile)
{
    return profile.formatExt == QLatin1String(".gif");
}

// The layout is installed on the owner, which must not have one yet. A tight layout has neither
// spacing nor margins; otherwise both come from the style, and callers that then clear the margins
// still keep the style's spacing.
template <typename Layout>
Layout* newLayout(const char* name, QWidget* owner, bool tight)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    if (tight) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return layout;
}

// The object name is what style sheets and connectSlotsByName go by, so renaming a widget can
// change its look or its connections without a compile error.
template <typename Widget>
Widget* newWidget(const char* name, QWidget* parent)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* newGridLabel(const char* name, QWidget* parent)
{
    auto* label = newWidget<QLabel>(name, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(kLabelWidth);
    return label;
}

// The two kinds are read back differently: a fixed list through the data of its current row, an
// editable one through its text, because a typed value has no row of its own.
QComboBox* newValueCombo(const char* name, QWidget* parent, bool editable)
{
    auto* combo = newWidget<QComboBox>(name, parent);
    combo->setMinimumWidth(kComboWidth);
    if (editable) {
        combo->setEditable(true);
        // Typed values are read from the text; they must not grow the
        // profile's own list.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    return combo;
}

// Selects the row whose data equals the value. Without a match the row is -1, which clears the
// selection instead of leaving the previous profile's choice standing. The value must have the
// type the row was filled with: int for the numeric lists, QString for codecs, sizes and ratios.
bool selectData(QComboBox* combo, const QVariant& value)
{
    const int row = combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(row);
    return row >= 0;
}

// A text value: its entry when listed, else the text in the edit field.
void selectDataOrEdit(QComboBox* combo, const QString& value)
{
    // The failed search has already set the row to -1, so the text stands alone: 854*480 in a list
    // without it shows as typed text, and the reader parses it rather than taking the data of some
    // other row. The combo has to be editable for the text to appear.
    if (!selectData(combo, value))
        combo->setEditText(value);
}

QString sizeText(int width, int height)
{
    return QStringLiteral("%1*%2").arg(width).arg(height);
}

QString ratioText(int width, int height)
{
    return QStringLiteral("%1:%2").arg(width).arg(height);
}

// Taking the array by reference fixes its length at 32, so a field of another size does not
// compile. The bytes are read in the local 8-bit encoding.
QString codecText(const char (&field)[32])
{
    return QString::fromLocal8Bit(mgText(field));
}

// A number times 100, truncated toward zero as the decimal text reads; 0 for
// what is no number or does not fit. The product in binary can fall just
// short of the decimal ("1.78" gives 177.99999...), which the nudge mends
// without lifting a longer text ("1.777" stays 177).
int hundredths(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok) * 100.0;
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. The range has to be checked before the cast, because converting a double that does not
    // fit an int is undefined.
    if (!ok || !(value > -2147483647.0 && value < 2147483647.0))
        return 0;
    return int(value + (value >= 0 ? 1e-6 : -1e-6));
}

// A text that is no whole number, such as "12k", or one too large for an int gives 0, so a caller
// cannot tell it from a written zero.
int decimal(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Switches an option inside a longer parameter text. If the old form is there it is replaced in
// place; if neither form is there the new one goes to the end; if the new one is already there
// nothing changes. The remaining parameters keep their order.
void replaceOrAppend(QString& text, const QString& from, const QString& to)
{
    if (text.contains(from))
        text.replace(from, to);
    else if (!text.contains(to))
        text.append(to);
}

} // namespace

// Plain pointers to the controls, unset until setupUi has run. The widgets belong to their Qt
// parents, so deleting the form frees the pointers alone and leaves the widgets to the dialog.
struct CxProfileSettingDlg::Form
{
    QFrame* frmProfileBackGround;
    QFrame* frmMiddleContent;
    QLabel* label;
    CxProfileBox* cmbProfile;
    QLabel* lblProfileicon;
    QLabel* lblProfileinfo;
    QPushButton* btnProfileSaveAs;
    QPushButton* btnProfileDelete;
    QGroupBox* groupBox;
    QLabel* label_2;
    QComboBox* cmbVideoCodecs;
    QLabel* label_4;
    QComboBox* cmbFrameRates;
    QLabel* label_3;
    QComboBox* cmbResolutions;
    QLabel* label_10;
    QComboBox* cmbOutputAspectRatio;
    QLabel* label_5;
    QComboBox* cmbVideoBitrates;
    QLabel* label_12;
    QComboBox* cmbZoomMode;
    QCheckBox* chkLoop;
    QGroupBox* groupBox_2;
    QLabel* label_6;
    QComboBox* cmbAudioCodecs;
    QLabel* label_7;
    QComboBox* cmbSampleRates;
    QLabel* label_8;
    QComboBox* cmbChannels;
    QLabel* label_9;
    QComboBox* cmbAudioBitrates;
    QGroupBox* groupBox_3;
    QCheckBox* chk3DEnable;
    QFrame* frm3DSettings;
    QRadioButton* radio3DAnaglyph;
    QComboBox* cmb3DAnaglyph;
    QRadioButton* radio3DSplitScreen;
    QRadioButton* radio3DSideHalf;
    QRadioButton* radio3DSide;
    QRadioButton* radioTopBottomHalf;
    QRadioButton* radioTopBottom;
    QLabel* label_11;
    QSlider* slider3DDepth;
    QSpinBox* spin3DDepth;
    QCheckBox* chk3DSwitchLR;
    QLabel* label3DPreview;
    QLabel* labelAbout3DUrl;
    QGroupBox* groupBox_4;
    QTextEdit* lblNotice;
    QDialogButtonBox* buttonBox;

    void setupUi(OmDialogBase* dialog);
    void setupVideoGroup(QWidget* parent);
    void setupAudioGroup(QWidget* parent);
    void setup3DGroup(QWidget* parent);
    void retranslateUi(OmDialogBase* dialog);
};

// Builds the widget tree from the outside in: frames, profile row, setting groups, buttons. The
// tab order and the captions come last because they touch widgets from all the parts.
void CxProfileSettingDlg::Form::setupUi(OmDialogBase* dialog)
{
    dialog->setObjectName(QStringLiteral("CxProfileSettingDlg"));
    dialog->resize(kDesignWidth, kDesignHeight);

    // The shell's frame holds the content and the button frames; the
    // profile row and the settings go into its content frame.
    auto* content = newLayout<QVBoxLayout>("verticalLayout_7", dialog->contentFrame(), true);
    frmProfileBackGround = newWidget<QFrame>("frmProfileBackGround", dialog->contentFrame());
    frmMiddleContent = newWidget<QFrame>("frmMiddleContent", dialog->contentFrame());
    content->addWidget(frmProfileBackGround);
    // The stretch of 1 gives spare height to the settings, so the profile row keeps its natural
    // height when the dialog grows.
    content->addWidget(frmMiddleContent, 1);

    auto* profileRow = newLayout<QHBoxLayout>("horizontalLayout", frmProfileBackGround, false);
    profileRow->setContentsMargins(0, 0, 0, 0);
    label = newWidget<QLabel>("label", frmProfileBackGround);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbProfile = newWidget<CxProfileBox>("cmbProfile", frmProfileBackGround);
    label->setBuddy(cmbProfile);
    cmbProfile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lblProfileicon = newWidget<QLabel>("lblProfileicon", frmProfileBackGround);
    lblProfileinfo = newWidget<QLabel>("lblProfileinfo", frmProfileBackGround);
    btnProfileSaveAs = newWidget<QPushButton>("btnProfileSaveAs", frmProfileBackGround);
    btnProfileDelete = newWidget<QPushButton>("btnProfileDelete", frmProfileBackGround);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
    // trigger one of these two. With it off, Enter is left to the OK button, which the constructor
    // makes the default.
    btnProfileSaveAs->setAutoDefault(false);
    btnProfileDelete->setAutoDefault(false);
    profileRow->addWidget(label);
    profileRow->addWidget(cmbProfile, 1);
    profileRow->addWidget(lblProfileicon);
    profileRow->addWidget(lblProfileinfo);
    profileRow->addWidget(btnProfileSaveAs);
    profileRow->addWidget(btnProfileDelete);

    auto* middle = newLayout<QVBoxLayout>("verticalLayout_2", frmMiddleContent, false);
    // These three calls create the group boxes that are added to the layout further down, so they
    // must run first. The order of the addWidget calls, not the order of creation, decides what
    // stands above what.
    setupVideoGroup(frmMiddleContent);
    setupAudioGroup(frmMiddleContent);
    setup3DGroup(frmMiddleContent);
    groupBox_4 = newWidget<QGroupBox>("groupBox_4", frmMiddleContent);
    auto* help = newLayout<QVBoxLayout>("verticalLayout", groupBox_4, false);
    lblNotice = newWidget<QTextEdit>("lblNotice", groupBox_4);
    lblNotice->setReadOnly(true);
    lblNotice->setFrameShape(QFrame::NoFrame);
    lblNotice->setFixedHeight(kNoticeHeight);
    help->addWidget(lblNotice);
    middle->addWidget(groupBox);
    middle->addWidget(groupBox_2);
    middle->addWidget(groupBox_3);
    middle->addWidget(groupBox_4);

    auto* buttons = newLayout<QVBoxLayout>("verticalLayout_3", dialog->buttonFrame(), false);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttonBox = newWidget<QDialogButtonBox>("buttonBox", dialog->buttonFrame());
    // Restore Defaults has the reset role, so pressing it emits neither accepted nor rejected. The
    // dialog therefore handles it through the clicked signal, and it stays open.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                  | QDialogButtonBox::RestoreDefaults);
    buttons->addWidget(buttonBox);

    // Tab order is built from pairs, each linking a control to its successor, so the pairs must be
    // set from first to last. A control added to the dialog needs its place in this array, after
    // it has been created.
    QWidget* order[] = { cmbProfile, btnProfileSaveAs, btnProfileDelete, cmbVideoCodecs, cmbFrameRates,
                         cmbResolutions, cmbOutputAspectRatio, cmbVideoBitrates, cmbAudioCodecs,
                         cmbSampleRates, cmbChannels, cmbAudioBitrates, chk3DEnable, radio3DAnaglyph,
                         cmb3DAnaglyph, radio3DSplitScreen, radio3DSideHalf, radio3DSide,
                         radioTopBottomHalf, radioTopBottom, slider3DDepth, spin3DDepth, chk3DSwitchLR,
                         lblNotice, buttonBox };
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Writes a text into nearly every control, so it cannot move above their creation.
    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
}

// Lays the fields out in two pairs of columns, labels in 0 and 2 and their fields in 1 and 3.
// Resolution and aspect ratio are the editable ones, and the constructor gives both a validator.
void CxProfileSettingDlg::Form::setupVideoGroup(QWidget* parent)
{
    groupBox = newWidget<QGroupBox>("groupBox", parent);
    auto* outer = newLayout<QVBoxLayout>("verticalLayout_8", groupBox, false);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    outer->addLayout(grid);
    label_2 = newGridLabel("label_2", groupBox);
    cmbVideoCodecs = newValueCombo("cmbVideoCodecs", groupBox, false);
    label_4 = newGridLabel("label_4", groupBox);
    cmbFrameRates = newValueCombo("cmbFrameRates", groupBox, false);
    label_3 = newGridLabel("label_3", groupBox);
    cmbResolutions = newValueCombo("cmbResolutions", groupBox, true);
    label_10 = newGridLabel("label_10", groupBox);
    cmbOutputAspectRatio = newValueCombo("cmbOutputAspectRatio", groupBox, true);
    label_5 = newGridLabel("label_5", groupBox);
    cmbVideoBitrates = newValueCombo("cmbVideoBitrates", groupBox, false);
    label_12 = newGridLabel("label_12", groupBox);
    cmbZoomMode = newWidget<QComboBox>("cmbZoomMode", groupBox);
    chkLoop = newWidget<QCheckBox>("chkLoop", groupBox);
    grid->addWidget(label_2, 0, 0);
    grid->addWidget(cmbVideoCodecs, 0, 1);
    grid->addWidget(label_4, 0, 2);
    grid->addWidget(cmbFrameRates, 0, 3);
    grid->addWidget(label_3, 1, 0);
    grid->addWidget(cmbResolutions, 1, 1);
    grid->addWidget(label_10, 1, 2);
    grid->addWidget(cmbOutputAspectRatio, 1, 3);
    // The bitrate spans rows 2 and 3 beside the zoom mode in row 2, which is why the loop box goes
    // into row 4.
    grid->addWidget(label_5, 2, 0, 2, 1);
    grid->addWidget(cmbVideoBitrates, 2, 1, 2, 1);
    grid->addWidget(label_12, 2, 2);
    grid->addWidget(cmbZoomMode, 2, 3);
    grid->addWidget(chkLoop, 4, 1);
    // A buddy receives the focus when the shortcut in its label is pressed, so each label has to
    // point at the field beside it.
    label_2->setBuddy(cmbVideoCodecs);
    label_4->setBuddy(cmbFrameRates);
    label_3->setBuddy(cmbResolutions);
    label_10->setBuddy(cmbOutputAspectRatio);
    label_5->setBuddy(cmbVideoBitrates);
    label_12->setBuddy(cmbZoomMode);
}

// Follows the column scheme of the video group in two rows. None of these lists is editable, so
// each value is read from the data of the selected row.
void CxProfileSettingDlg::Form::setupAudioGroup(QWidget* parent)
{
    groupBox_2 = newWidget<QGroupBox>("groupBox_2", parent);
    auto* grid = new QGridLayout(groupBox_2);
    grid->setObjectName(QStringLiteral("gridLayout"));
    label_6 = newGridLabel("label_6", groupBox_2);
    cmbAudioCodecs = newValueCombo("cmbAudioCodecs", groupBox_2, false);
    label_7 = newGridLabel("label_7", groupBox_2);
    cmbSampleRates = newValueCombo("cmbSampleRates", groupBox_2, false);
    label_8 = newGridLabel("label_8", groupBox_2);
    cmbChannels = newValueCombo("cmbChannels", groupBox_2, false);
    label_9 = newGridLabel("label_9", groupBox_2);
    cmbAudioBitrates = newValueCombo("cmbAudioBitrates", groupBox_2, false);
    grid->addWidget(label_6, 0, 0);
    grid->addWidget(cmbAudioCodecs, 0, 1);
    grid->addWidget(label_7, 0, 2);
    grid->addWidget(cmbSampleRates, 0, 3);
    grid->addWidget(label_8, 1, 0);
    grid->addWidget(cmbChannels, 1, 1);
    grid->addWidget(label_9, 1, 2);
    grid->addWidget(cmbAudioBitrates, 1, 3);
    label_6->setBuddy(cmbAudioCodecs);
    label_7->setBuddy(cmbSampleRates);
    label_8->setBuddy(cmbChannels);
    label_9->setBuddy(cmbAudioBitrates);
}

// Builds the enable box, a frame with the dependent choices, and the preview beside it. The six
// radio buttons share one parent, so on their own they would exclude each other across both
// levels; the constructor puts them into two button groups to prevent that.
void CxProfileSettingDlg::Form::setup3DGroup(QWidget* parent)
{
    groupBox_3 = newWidget<QGroupBox>("groupBox_3", parent);
    auto* grid = new QGridLayout(groupBox_3);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    chk3DEnable = newWidget<QCheckBox>("chk3DEnable", groupBox_3);
    frm3DSettings = newWidget<QFrame>("frm3DSettings", groupBox_3);
    auto* rows = newLayout<QVBoxLayout>("verticalLayout_6", frm3DSettings, false);
    rows->setContentsMargins(0, 0, 0, 0);

    radio3DAnaglyph = newWidget<QRadioButton>("radio3DAnaglyph", frm3DSettings);
    rows->addWidget(radio3DAnaglyph);
    auto* anaglyphRow = new QHBoxLayout;
    anaglyphRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    // A fixed gap of 20 pixels indents the colour list under its radio button; the split-screen
    // layouts below get the same indent.
    anaglyphRow->addSpacerItem(new QSpacerItem(20, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    cmb3DAnaglyph = newWidget<QComboBox>("cmb3DAnaglyph", frm3DSettings);
    anaglyphRow->addWidget(cmb3DAnaglyph, 1);
    rows->addLayout(anaglyphRow);

    radio3DSplitScreen = newWidget<QRadioButton>("radio3DSplitScreen", frm3DSettings);
    rows->addWidget(radio3DSplitScreen);
    auto* layoutRow = new QHBoxLayout;
    layoutRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    layoutRow->addSpacerItem(new QSpacerItem(20, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* layoutColumn = new QVBoxLayout;
    layoutColumn->setObjectName(QStringLiteral("verticalLayout_5"));
    radio3DSideHalf = newWidget<QRadioButton>("radio3DSideHalf", frm3DSettings);
    radio3DSide = newWidget<QRadioButton>("radio3DSide", frm3DSettings);
    radioTopBottomHalf = newWidget<QRadioButton>("radioTopBottomHalf", frm3DSettings);
    radioTopBottom = newWidget<QRadioButton>("radioTopBottom", frm3DSettings);
    for (QRadioButton* button : { radio3DSideHalf, radio3DSide, radioTopBottomHalf, radioTopBottom })
        layoutColumn->addWidget(button);
    layoutRow->addLayout(layoutColumn);
    rows->addLayout(layoutRow);

    auto* depthRow = new QHBoxLayout;
    depthRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    label_11 = newWidget<QLabel>("label_11", frm3DSettings);
    slider3DDepth = newWidget<QSlider>("slider3DDepth", frm3DSettings);
    slider3DDepth->setOrientation(Qt::Horizontal);
    // Slider and spin box drive each other, so both need the same range. If one allowed more, the
    // other would clamp the value and send the clamped one back.
    slider3DDepth->setRange(1, 50);
    spin3DDepth = newWidget<QSpinBox>("spin3DDepth", frm3DSettings);
    spin3DDepth->setRange(1, 50);
    label_11->setBuddy(slider3DDepth);
    depthRow->addWidget(label_11);
    depthRow->addWidget(slider3DDepth);
    depthRow->addWidget(spin3DDepth);
    depthRow->addStretch();
    rows->addLayout(depthRow);
    chk3DSwitchLR = newWidget<QCheckBox>("chk3DSwitchLR", frm3DSettings);
    rows->addWidget(chk3DSwitchLR);

    label3DPreview = newWidget<QLabel>("label3DPreview", groupBox_3);
    label3DPreview->setAlignment(Qt::AlignCenter);
    // Placeholder until a picture is set. Setting a pixmap clears the text of a label, and
    // retranslateUi uses that to see whether the caption is still showing.
    label3DPreview->setText(QStringLiteral("3D Preview"));
    labelAbout3DUrl = newWidget<QLabel>("labelAbout3DUrl", groupBox_3);
    labelAbout3DUrl->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    labelAbout3DUrl->setOpenExternalLinks(true);

    grid->addWidget(chk3DEnable, 0, 0);
    // The frame covers rows 1 and 2, so the preview and the link stand one above the other to its
    // right. Column 2 takes the spare width.
    grid->addWidget(frm3DSettings, 1, 0, 2, 1);
    grid->addItem(new QSpacerItem(20, 1, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 1);
    grid->addWidget(label3DPreview, 1, 2);
    grid->addWidget(labelAbout3DUrl, 2, 2);
    grid->setColumnStretch(2, 1);
}

void CxProfileSettingDlg::Form::retranslateUi(OmDialogBase* dialog)
{
    // The form is a plain struct without a translation context, so the texts are looked up in the
    // context of the dialog class. They run once during setup and again on a language change; list
    // entries that need translating are refilled by the dialog's own retranslateUi.
    const auto tr = [](const char* text) { return CxProfileSettingDlg::tr(text); };
    dialog->setWindowTitle(tr("Profile Settings"));
    label->setText(tr("Profile:"));
    btnProfileSaveAs->setToolTip(tr("Save current profile settings as user defined."));
    btnProfileSaveAs->setText(tr("Save as..."));
    btnProfileDelete->setToolTip(tr("Delete user defined profile."));
    btnProfileDelete->setText(tr("Delete"));
    groupBox->setTitle(tr("Video Settings"));
    label_2->setText(tr("Encoder:"));
    label_4->setText(tr("Frame Rate:"));
    label_3->setText(tr("Resolution:"));
    label_10->setText(tr("Aspect Ratio:"));
    label_5->setText(tr("Video Bitrate:"));
    label_12->setText(tr("Zoom Mode:"));
    chkLoop->setText(tr("Loop Animation"));
    groupBox_2->setTitle(tr("Audio Settings"));
    label_6->setText(tr("Encoder:"));
    label_7->setText(tr("Sample Rate:"));
    label_8->setText(tr("Channels:"));
    label_9->setText(tr("Audio Bitrate:"));
    groupBox_3->setTitle(tr("3D Settings"));
    chk3DEnable->setText(tr("Enable 3D Settings"));
    radio3DAnaglyph->setText(tr("Anaglyph"));
    radio3DSplitScreen->setText(tr("Split Screen"));
    radio3DSideHalf->setText(tr("Side by Side(Half-Width)"));
    radio3DSide->setText(tr("Side by Side(Full)"));
    radioTopBottomHalf->setText(tr("Top and Bottom(Half-Height)"));
    radioTopBottom->setText(tr("Top and Bottom(Full)"));
    label_11->setText(tr("Depth:"));
    // Both encoder boxes are labelled "Encoder:"; their groups tell them apart.
    cmbVideoCodecs->setAccessibleName(tr("Video Encoder"));
    cmbAudioCodecs->setAccessibleName(tr("Audio Encoder"));
    cmb3DAnaglyph->setAccessibleName(tr("Anaglyph Colors"));
    spin3DDepth->setAccessibleName(tr("Depth Value"));
    chk3DSwitchLR->setText(tr("Switch Left Right"));
    groupBox_4->setTitle(tr("Help"));
    // The caption stands until the first picture takes its place.
    if (label3DPreview->pixmap().isNull() && !label3DPreview->text().isEmpty())
        label3DPreview->setText(tr("3D Preview"));
}

// Builds the controls, sizes them, applies the product switches and connects the handlers last, so
// that filling the lists in here does not run them. No profile is shown yet: the model arrives
// with init.
CxProfileSettingDlg::CxProfileSettingDlg(QWidget* parent)
    : OmDialogBase(parent)
    , m_pForm(new Form)
{
    Form* f = m_pForm;
    f->setupUi(this);
    Shellkit::customStyleNoEtchWin8(clientFrame());

    // Two separate exclusive groups: the kind of output, and the layout within split screen.
    // Picking a layout thus leaves the split-screen button checked, and the chosen layout survives
    // a change to anaglyph.
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(f->radio3DAnaglyph);
    typeGroup->addButton(f->radio3DSplitScreen);
    auto* layoutGroup = new QButtonGroup(this);
    for (QRadioButton* button : { f->radio3DSideHalf, f->radio3DSide, f->radioTopBottomHalf, f->radioTopBottom })
        layoutGroup->addButton(button);

    retranslateUi();
    if (QPushButton* ok = f->buttonBox->button(QDialogButtonBox::Ok))
        ok->setDefault(true);

    // Scaled sizes are cut to whole pixels. At zoom 1.25 the width of 570 becomes 712, a label of
    // 96 becomes 120 and the preview of 192 by 108 becomes 240 by 135.
    const double z = OmResourceMgr::instance()->getZoomDPI();
    setMinimumWidth(int(z * width()));
    for (QLabel* label : { f->label_2, f->label_3, f->label_4, f->label_5, f->label_6, f->label_7, f->label_8,
                           f->label_9, f->label_10 })
        label->setMinimumWidth(int(z * kLabelWidth));
    // setupUi fixed the height, which set both limits to the unscaled value, so both have to be
    // replaced.
    f->lblNotice->setMinimumHeight(int(z * kNoticeHeight));
    f->lblNotice->setMaximumHeight(int(z * kNoticeHeight));
    f->label3DPreview->setFixedSize(int(z * 192), int(z * 108));

    // Accepts two numbers without leading zeros, such as 1280*720. It restrains typing only: the
    // translated "Keep Original" entry is still selectable though it does not match. Evenness and
    // range are checked when the value is read.
    f->cmbResolutions->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[1-9]\\d*\\*[1-9]\\d*")), this));
    // One number or two with a colon, each above zero and with at most two decimals, which is all
    // that hundredths keeps. "16:9", "2.35" and "0.05:1" match; "0.00" and "1.777" do not. The
    // translated "Auto" comes from the list and is not typed.
    f->cmbOutputAspectRatio->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(
            "(([1-9]\\d*(\\.\\d{1,2})?)|(0\\.(([1-9]\\d?)|(0[1-9]))))"
            "(:(([1-9]\\d*(\\.\\d{1,2})?)|(0\\.(([1-9]\\d?)|(0[1-9])))))?")),
        this));

    // The filter shows the help text of the control that gets the focus. A control needs both: its
    // place in one of these two lists and its branch in eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*> {
             f->cmbProfile, f->cmbVideoCodecs, f->cmbResolutions, f->cmbOutputAspectRatio, f->cmbFrameRates,
             f->cmbVideoBitrates, f->cmbZoomMode, f->cmbAudioCodecs, f->cmbSampleRates, f->cmbChannels,
             f->cmbAudioBitrates })
        w->installEventFilter(this);

    // The loop box makes sense for GIF alone; updateUIControlsState shows it when such a profile
    // is chosen.
    f->chkLoop->hide();
    f->lblProfileicon->hide();
    f->lblProfileinfo->hide();
    f->cmbProfile->setEnabled(true);
    f->cmbProfile->show();

    const OmProductInfo* product = OmProductInfo::instance();
    // Kept as a member because updateUIControlsState asks for it again: with profiles locked,
    // controls that do not apply are hidden rather than greyed out.
    m_bProfileChangeDisabled = product->extendSwitch(QStringLiteral("ProfileChangeDisabled"));
    if (m_bProfileChangeDisabled) {
        f->btnProfileSaveAs->hide();
        f->btnProfileDelete->hide();
    }
    f->groupBox_2->setVisible(!product->extendSwitch(QStringLiteral("isOnlyVideoOutput")));
    f->groupBox_3->setVisible(product->extendSwitch(QStringLiteral("enableShow3DSettings")));
    // Must follow the setVisible call above, which would show the group again.
    if (m_bProfileChangeDisabled
        && product->extendParam(QStringLiteral("profile_item_id"), QString()).toInt() == 473)
        f->groupBox_3->hide();

    for (QWidget* w : std::initializer_list<QWidget*> {
             f->chk3DEnable, f->radio3DAnaglyph, f->cmb3DAnaglyph, f->radio3DSplitScreen, f->radio3DSideHalf,
             f->radio3DSide, f->radioTopBottomHalf, f->radioTopBottom, f->slider3DDepth, f->spin3DDepth,
             f->chk3DSwitchLR, f->chkLoop })
        w->installEventFilter(this);

    // Only the codec's name before "$" is compared. Our catalogue's AAC
    // encoder is FFmpeg's own "aac", which carries 5.1 as the other one did.
    m_51Codecs << QStringLiteral("libfaac$AAC") << QStringLiteral("aac$AAC") << QStringLiteral("pcm_s16le$PCM s16le")
               << QStringLiteral("pcm_s16be$AIFF") << QStringLiteral("pcm_s16be$AU")
               << QStringLiteral("pcm_s16le$WAV") << QStringLiteral("ac3$AC3") << QStringLiteral("wmapro_dmo$WMA9")
               << QStringLiteral("flac$FLAC") << QStringLiteral("pcm_s24be$AIFF 24bit")
               << QStringLiteral("pcm_s24le$WAV 24bit");

    connect(f->cmbProfile, &CxProfileBox::currentItemIndexChanged, this,
            &CxProfileSettingDlg::onCurrentItemIndexChanged);
    connect(f->btnProfileSaveAs, &QPushButton::clicked, this, &CxProfileSettingDlg::onBtnProfileSaveAsClicked);
    connect(f->btnProfileDelete, &QPushButton::clicked, this, &CxProfileSettingDlg::onBtnProfileDeleteClicked);
    connect(f->buttonBox, &QDialogButtonBox::clicked, this, &CxProfileSettingDlg::onBtnBoxClicked);
    // activated is emitted for the user's picks only, not when code fills a list or moves its row.
    // Loading a profile thus raises no channel warning, and the handlers can correct a row without
    // calling themselves.
    connect(f->cmbAudioCodecs, qOverload<int>(&QComboBox::activated), this,
            &CxProfileSettingDlg::onCmbAudioCodecsChanged);
    connect(f->cmbChannels, qOverload<int>(&QComboBox::activated), this,
            &CxProfileSettingDlg::onCmbChannelsChanged);
    connect(f->chk3DEnable, &QCheckBox::stateChanged, this, &CxProfileSettingDlg::on3DEnableStateChanged);
    // toggled fires for the button that goes off as well as for the one that goes on, so a single
    // click can run the handler twice. It reads the current state each time, so the second run
    // merely repeats the work.
    connect(f->radio3DAnaglyph, &QRadioButton::toggled, this, &CxProfileSettingDlg::on3DOutputTypeChanged);
    connect(f->radio3DSplitScreen, &QRadioButton::toggled, this, &CxProfileSettingDlg::on3DOutputTypeChanged);
    connect(f->cmb3DAnaglyph, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxProfileSettingDlg::on3DSettingChanged);
    for (QRadioButton* button : { f->radio3DSideHalf, f->radio3DSide, f->radioTopBottomHalf, f->radioTopBottom })
        connect(button, &QRadioButton::toggled, this, &CxProfileSettingDlg::on3DSettingChanged);
    // The two connections form a circle that ends by itself, since setValue emits nothing for an
    // unchanged value. Moving the slider from 5 to 8 sets the spin box to 8, which sets the slider
    // to the 8 it already has.
    connect(f->slider3DDepth, &QSlider::valueChanged, f->spin3DDepth, &QSpinBox::setValue);
    connect(f->spin3DDepth, qOverload<int>(&QSpinBox::valueChanged), f->slider3DDepth, &QSlider::setValue);
    connect(f->chkLoop, &QCheckBox::clicked, this, &CxProfileSettingDlg::onChkLoop);

    // Delayed until the event loop runs, so that picture paths set right after construction are in
    // place when the preview is first loaded.
    QTimer::singleShot(1, this, &CxProfileSettingDlg::on3DSettingChanged);
    postCreateDerivedDialog(true, false, nullptr);
}

// The pending removal still works on the model, so the model has to be alive at this point. The
// removal comes before the form is deleted.
CxProfileSettingDlg::~CxProfileSettingDlg()
{
    // A deletion confirmed just before the dialog ended still happens.
    if (m_pDeletingProfile)
        removeUserProfile();
    delete m_pForm;
}

// Hands over the catalogue and the state the dialog starts from. The input and output are kept as
// pointers, not copied, so they must live as long as the dialog uses them. Both may be null, and
// the profile's stored values are shown then. A null model is refused before anything is changed.
bool CxProfileSettingDlg::init(CxProfileModel* model, const QModelIndex& index, const CIInput* input,
                               const COOutput* output, bool loop)
{
    if (!model)
        return false;
    m_pModel = model;
    m_startIndex = index;
    m_pStartInput = input;
    m_pStartOutput = output;
    m_bStartLoop = loop;
    // Checked once, here, which is why setZoomSettingEnabled has to be called before init.
    if (!m_bZoomEnabled) {
        m_pForm->cmbZoomMode->hide();
        m_pForm->label_12->hide();
    }
    // Done last: a selection change raised by this call needs the model and the start values that
    // were stored above.
    m_pForm->cmbProfile->setProfileModel(model, index);
    return true;
}

// The callback gets a temporary copy of the profile with the dialog's values in it, and its answer
// decides whether OK may close the dialog. The user data is passed back as given.
void CxProfileSettingDlg::setCheckProfileUsableCallBack(CheckProfileUsableCallBack callback, void* userData)
{
    m_pCheckCallBack = callback;
    m_pCallBackUserData = userData;
}

QModelIndex CxProfileSettingDlg::selectedItemIndex() const
{
    return m_pForm->cmbProfile->currentItemIndex();
}

// Null as long as there is no model, and also when the selected index stands for no profile.
// Callers have to check it.
CxProfileItem* CxProfileSettingDlg::currentProfile() const
{
    return m_pModel ? m_pModel->profileByModelIndex(selectedItemIndex()) : nullptr;
}

bool CxProfileSettingDlg::isStartIndex(const QModelIndex& index) const
{
    return CxProfileView::isSameEntry(index, m_startIndex);
}

// The values given to init belong to the entry the dialog started with; any other entry shows its
// stored ones. Leaving the start entry and returning brings the start values back, not the edits
// made in between. The loading has to come first, because the control states depend on what was
// loaded, such as the 3D box.
void CxProfileSettingDlg::onCurrentItemIndexChanged(const QModelIndex& index)
{
    if (isStartIndex(index))
        loadProfileItemData(index, m_pStartInput, m_pStartOutput, m_bStartLoop);
    else
        loadProfileItemData(index, nullptr, nullptr, false);
    updateUIControlsState(index);
}

// Refills every list for the profile, so nothing of the previous one remains. A given output
// decides which rows are selected, while the lists themselves come from the profile in either
// case. An index without a profile returns false and leaves the controls as they were.
bool CxProfileSettingDlg::loadProfileItemData(const QModelIndex& index, const CIInput* input,
                                              const COOutput* output, bool loop)
{
    const CxProfileItem* profile = m_pModel ? m_pModel->profileByModelIndex(index) : nullptr;
    if (!profile)
        return false;
    initcmbVideoCodecs(profile, output);
    initcmbResolutions(profile, output);
    initcmbOutputAspectRatio(profile, output);
    initcmbFrameRates(profile, output);
    initcmbVideoBitrates(profile, output);
    if (m_bZoomEnabled)
        initcmbZoomMode(profile, input, output);
    initcmbAudioCodecs(profile, output);
    initcmbSampleRates(profile, output);
    initcmbChannels(profile, output);
    initcmbAudioBitrates(profile, output);
    init3DSettingsData(profile, input, output);
    m_pForm->chkLoop->setChecked(loop);
    return true;
}

// Adapts the controls to what the profile can hold. An audioFormat of 1 means audio only and 2
// means no audio, as in clearForProfile; other values leave both halves usable.
void CxProfileSettingDlg::updateUIControlsState(const QModelIndex& index)
{
    const CxProfileItem* profile = m_pModel ? m_pModel->profileByModelIndex(index) : nullptr;
    if (!profile)
        return;
    Form* f = m_pForm;
    f->btnProfileDelete->setEnabled(m_pModel->isUserProfile(profile));
    // Save As needs the User Defined group as a row of the catalogue: its
    // identifiers and the new row come from there.
    const CxProfileUserGroup* user = m_pModel->groupUserDefined();
    f->btnProfileSaveAs->setEnabled(user && m_pModel->groupModelIndex(user).isValid());

    QWidget* const audio[] = { f->cmbAudioBitrates, f->cmbAudioCodecs, f->cmbChannels, f->cmbSampleRates };
    QWidget* const video[] = { f->cmbVideoCodecs, f->cmbResolutions, f->cmbOutputAspectRatio,
                               f->cmbFrameRates, f->cmbVideoBitrates, f->cmbZoomMode };
    // Switched on first, because a profile without audio chosen earlier may have disabled them;
    // the branch for such profiles below disables them again.
    for (QWidget* w : audio)
        w->setEnabled(true);
    const bool audioOnly = profile->audioFormat == 1;
    if (audioOnly) {
        QWidget* const choices3D[] = { f->chk3DEnable, f->radio3DAnaglyph, f->cmb3DAnaglyph, f->radio3DSplitScreen,
                                       f->radio3DSideHalf, f->radio3DSide, f->radioTopBottomHalf,
                                       f->radioTopBottom };
        for (QWidget* w : video)
            w->setEnabled(false);
        // The depth controls are not in this list; together with the radio buttons they are
        // governed by update3DControlsState once a profile with video is chosen.
        for (QWidget* w : choices3D)
            w->setEnabled(false);
        if (m_bProfileChangeDisabled) {
            for (QWidget* w : video)
                w->hide();
            for (QWidget* w : choices3D)
                w->hide();
            for (QWidget* w : { f->label_2, f->label_3, f->label_4, f->label_5, f->label_10, f->label_12 })
                w->hide();
            f->chkLoop->hide();
        }
    } else {
        if (profile->audioFormat == 2) {
            for (QWidget* w : audio)
                w->setEnabled(false);
            if (m_bProfileChangeDisabled) {
                for (QWidget* w : audio)
                    w->hide();
                for (QWidget* w : { f->label_6, f->label_7, f->label_8, f->label_9 })
                    w->hide();
            }
        }
        for (QWidget* w : video)
            w->setEnabled(true);
        f->chk3DEnable->setEnabled(true);
        // Needed after the enable box itself is switched on: the dependent controls follow its
        // check mark, and the preview follows the choice they hold.
        update3DControlsState();
        on3DSettingChanged();
    }
    if (!isGif(*profile)) {
        if (!audioOnly)
            f->chk3DEnable->setEnabled(true);
        f->chkLoop->hide();
    } else {
        f->label_12->hide();
        f->cmbZoomMode->hide();
        f->chkLoop->show();
        // A GIF gets no 3D output. Unchecking the box runs the update through its signal, but an
        // already unchecked box sends none, hence the explicit call at the end.
        f->chk3DEnable->setChecked(false);
        f->chk3DEnable->setEnabled(false);
        update3DControlsState();
    }
}

// A refused value keeps the dialog open, after the check has told the user the reason or the
// callback has declined.
void CxProfileSettingDlg::accept()
{
    if (isProfileUsable())
        QDialog::accept();
}

bool CxProfileSettingDlg::isProfileUsable()
{
    const CxProfileItem* profile = currentProfile();
    if (!profile)
        return false;
    // The dialog's own checks come first, callback or not: a value it refuses
    // would otherwise be dropped silently by getUserSettings.
    CxProfileItem copy(profile);
    // Works on a copy, so the catalogue's profile is untouched whatever the outcome. This is one
    // of the two places where the reader may show its messages, the other being Save As.
    if (!retriveSettingValue(&copy, true))
        return false;
    // The copy lives on the stack, so the callback may use the pointer during the call but must
    // not keep it. Without a callback the dialog's own checks are enough.
    return !m_pCheckCallBack || m_pCheckCallBack(m_pCallBackUserData, &copy);
}

bool CxProfileSettingDlg::hasUnsavedChanges()
{
    return isModified();
}

QString CxProfileSettingDlg::saveQuestionTitle() const
{
    return tr("Profile Settings");
}

QString CxProfileSettingDlg::saveQuestionText() const
{
    return tr("You have changed some settings. Do you want to save?");
}

// Compares what the controls say now with the state given to init, not with the stored profile.
// The work is done on a copy and without messages, since asking must not disturb the user.
bool CxProfileSettingDlg::isModified()
{
    const CxProfileItem* profile = currentProfile();
    // Without a profile there is nothing to save.
    if (!profile)
        return false;
    CxProfileItem copy(profile);
    retriveSettingValue(&copy, false);
    // Without both start values there is nothing to compare with, so the dialog counts as
    // unchanged.
    if (!m_pStartInput || !m_pStartOutput)
        return false;
    // Another profile is a change in itself, even if all its values happen to be equal.
    if (!isStartIndex(selectedItemIndex()))
        return true;
    // A disabled zoom list belongs to a profile without video, and its content says nothing about
    // the user's wishes.
    if (m_bZoomEnabled && getzoomSetting() != m_pStartInput->zoomMode && m_pForm->cmbZoomMode->isEnabled())
        return true;
    const COOutput& out = *m_pStartOutput;
    // The loop choice has no field of its own in the profile: the reader has just written it into
    // extraParam, so it is recognised by the "-loop 0" there and compared with the start flag, for
    // GIF profiles only.
    if (copy.videoCodecName != codecText(out.videoCodec) || copy.audioCodecName != codecText(out.audioCodec)
        || copy.width != out.width || copy.height != out.height || copy.frameRate != out.frameRate
        || copy.videoBitRate != out.videoBitrate || copy.displayRatioWidth != out.displayRatioWidth
        || copy.displayRatioHeight != out.displayRatioHeight || copy.sampleRate != out.sampleRate
        || copy.audioBitRate != out.audioBitrate || copy.channel != out.channels
        || (isGif(copy) && m_bStartLoop != copy.extraParam.contains(QLatin1String("-loop 0"))))
        return true;
    // Input that already had 3D settings is compared value by value, and only where the product
    // parameter is 1. Input without them was shown with 3D off, so there any output type other
    // than 0 is a change.
    if (m_pStartInput->editFlags & Edit3D) {
        if (OmProductInfo::instance()->extendParam(QStringLiteral("enableShow3DSettings"), QString()).toInt() != 1)
            return false;
        const AVVideo3D& v = m_pStartInput->video3D;
        return copy.a3DOutput != v.outputType || copy.a3DDepth != v.depth
               || copy.a3DSwitchLR != (v.switchLeftRight != 0);
    }
    return copy.a3DOutput != 0;
}

// Hands the result to the caller: first the chosen profile's stored data, then the values of the
// controls over it. If the second step refuses a value the result is false, and the target then
// holds the stored data without the edits.
bool CxProfileSettingDlg::getUserSettings(CxProfileItem* profile)
{
    const CxProfileItem* chosen = currentProfile();
    if (!profile || !chosen)
        return false;
    profile->copy(chosen);
    return retriveSettingValue(profile, false);
}

// The box sends this for OK and Cancel too, which have their own connections. The null test
// matters because button() gives null when the box has no such button.
void CxProfileSettingDlg::onBtnBoxClicked(QAbstractButton* button)
{
    if (button && button == m_pForm->buttonBox->button(QDialogButtonBox::RestoreDefaults))
        restoreDefaultSettings();
}

// Selects the profile's stored values in the lists already filled, and ignores the values given to
// init. After starting with a bitrate of the caller's, this shows the profile's own. The profile
// in the catalogue is not changed.
void CxProfileSettingDlg::restoreDefaultSettings()
{
    const CxProfileItem* profile = currentProfile();
    if (!profile)
        return;
    Form* f = m_pForm;
    // The video lists of an audio-only profile are empty. Writing a size or a ratio would put text
    // into the edit fields of disabled controls.
    if (profile->audioFormat != 1) {
        selectData(f->cmbVideoCodecs, profile->videoCodecName);
        selectDataOrEdit(f->cmbResolutions, sizeText(profile->width, profile->height));
        selectDataOrEdit(f->cmbOutputAspectRatio, ratioText(profile->displayRatioWidth, profile->displayRatioHeight));
        selectData(f->cmbFrameRates, profile->frameRate);
        selectData(f->cmbVideoBitrates, profile->videoBitRate);
        set3DOutputType(profile->a3DOutput, profile->a3DDepth, profile->a3DSwitchLR);
    }
    selectData(f->cmbAudioCodecs, profile->audioCodecName);
    selectData(f->cmbSampleRates, profile->sampleRate);
    selectData(f->cmbChannels, profile->channel);
    selectData(f->cmbAudioBitrates, profile->audioBitRate);
    // The first zoom entry is the letterbox one; an empty list gets -1, which means no selection.
    f->cmbZoomMode->setCurrentIndex(f->cmbZoomMode->count() > 0 ? 0 : -1);
}

// Puts the help text of the newly focused control into the notice. The event is only observed: it
// always goes on to the base class, so the control still gets its focus.
bool CxProfileSettingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        Form* f = m_pForm;
        QString notice;
        if (watched == f->cmbVideoCodecs)
            notice = tr("The \"Encoder\" stands for Video Codec, convert media files to the selected format.");
        else if (watched == f->cmbResolutions)
            notice = tr("The \"Resolution\" means the video size in Width(pixels)*Height(pixels).  You can choose a "
                        "similar size for your playback device screen resolution.");
        else if (watched == f->cmbOutputAspectRatio)
            notice = tr("The \"Aspect Ratio\" means width to height ratio according to the screen aspect of the "
                        "playback device. The supported input formats like 4:3, 16:9 or 1.33:1, 1.77:1.Note: For the "
                        "characteristic of certain encoder itself, the setting may not be applied.");
        else if (watched == f->cmbFrameRates)
            notice = tr("Set how many frames should be displayed per second (FPS). Higher frame rate increases the "
                        "smoothness when played back, and usually 25--30 frame per second can provide you with a "
                        "very good viewing experience.");
        else if (watched == f->cmbVideoBitrates)
            notice = tr("The \"Video Bitrate\" refers to either a constant number of bits used to Encode each second "
                        "of video, or the average number per second (in kbit/s). The Video Bitrate is bigger, the "
                        "image quality is better.");
        else if (watched == f->cmbZoomMode)
            notice = tr("The \"Zoom Mode\" can deal with the blank edge when the aspect ratio of the original and "
                        "the output is different.");
        else if (watched == f->cmbAudioCodecs)
            notice = tr("The \"Encoder\" stands for Audio Codec, convert media files to the selected format.");
        else if (watched == f->cmbSampleRates)
            notice = tr("The \"Sample Rate\" refers to the sampling Frequency of an analog to digital conversion (or "
                        "analog capture). Sample Rate is measured in samples per second, where 1 Sample per second "
                        "is equivalent to a sampling frequency of 1Hz. The higher Sample Rate, the better aural "
                        "effect.");
        else if (watched == f->cmbChannels)
            notice = tr("In this setting, you can select the number of channals including 1(Mono), 2(Stereo) and "
                        "5.1.Note: Your selected audio track input has the same channels when using 5.1 channels or "
                        "higher audio output.");
        else if (watched == f->cmbAudioBitrates)
            notice = tr("The \"Audio Bitrate\" refers to either a constant number of bits used to Encode each second "
                        "of audio, or the average number per second (in kbit/s). The Audio Bitrate is bigger, the "
                        "sound quality is better.");
        else if (watched == f->cmbProfile)
            notice = tr("Select the output format from the \"Profile\" list.");
        else if (watched == f->chk3DEnable)
            notice = tr("Check this option to turn on 3D settings. Uncheck to turn off 3D settings.");
        else if (watched == f->radio3DAnaglyph || watched == f->cmb3DAnaglyph)
            notice = tr("Anaglyph images are used to provide a stereoscopic 3D effect, when viewed with glasses "
                        "where the two lenses are different (usually chromatically opposite) colors, such as red and "
                        "cyan. Images are made up of two color layers, superimposed, but offset with respect to each "
                        "other to produce a depth effect. To view Anaglyph 3D video, all you need is a pair of "
                        "archetypical 3D glasses. No special hardware or software needed.");
        else if (watched == f->slider3DDepth || watched == f->spin3DDepth)
            notice = tr("Adjust 3D Depth to achieve the perfect visual effect and comfort level. The more 3D Depth, "
                        "the stronger space sense but the lower comfort level.");
        else if (watched == f->chk3DSwitchLR)
            notice = tr("Change the viewed frame of left and right eyes to adjust the output effect. Checking this "
                        "option and unchecking, you can get the opposite space sense.");
        else if (watched == f->chkLoop)
            notice = tr("The \"Loop Animation\" is a kind of playing mode that the animation will be played "
                        "repeatly.");
        else {
            // The split-screen choice tells about the layout it holds.
            QObject* layout = watched;
            // The radio button itself has no text, so the checked layout stands in for it. If none
            // is checked, the null matches no branch and the previous notice stays.
            if (watched == f->radio3DSplitScreen) {
                layout = nullptr;
                for (QRadioButton* b : { f->radio3DSideHalf, f->radio3DSide, f->radioTopBottomHalf, f->radioTopBottom })
                    if (b->isChecked())
                        layout = b;
            }
            if (layout == f->radio3DSideHalf)
                notice = tr("Side-by-Side(Half-Width) 3D video consists of two halves on the left and right, with "
                            "the entire frame for the left eye scaled down horizontally to fit the left-half of the "
                            "frame, and the entire frame for the right eye scaled down horizontally to fit the right "
                            "side of the frame. More specialized hardware are needed to play Side-by-Side 3D videos, "
                            "including a 3D PC or 3D TV and a pair of assorted glasses.");
            else if (layout == f->radio3DSide)
                notice = tr("Side-by-Side 3D video consists of the entire frame on the left and right, with the left "
                            "eye horizontally to fit the left side of the frame, and the right eye horizontally to fit "
                            "the right side of the frame. More specialized hardware are needed to play Side-by-Side "
                            "3D videos, including a 3D PC or 3D TV and a pair of assorted glasses.");
            else if (layout == f->radioTopBottomHalf)
                notice = tr("Top and Bottom(Half-Height) 3D video consists of two halves on the top and bottom, with "
                            "the entire frame for the left eye scaled down vertically to fit the top-half of the "
                            "frame, and the entire frame for the right eye scaled down vertically to fit the bottom "
                            "side of the frame. More specialized hardware are needed to play Side-by-Side 3D videos, "
                            "including a 3D PC or 3D TV and a pair of assorted glasses.");
            else if (layout == f->radioTopBottom)
                notice = tr("Top and Bottom 3D video consists of the entire frame on the top and bottom, with the "
                            "left eye vertically to fit the top side of the frame, and the right eye vertically to fit "
                            "the bottom side of the frame. More specialized hardware are needed to play Side-by-Side "
                            "3D videos, including a 3D PC or 3D TV and a pair of assorted glasses.");
        }
        if (!notice.isEmpty())
            f->lblNotice->setPlainText(notice);
    }
    return OmDialogBase::eventFilter(watched, event);
}

void CxProfileSettingDlg::onChkLoop()
{
    // A click on a box that already has the focus brings no FocusIn event, so the text is set here
    // directly.
    m_pForm->lblNotice->setPlainText(tr("The \"Loop Animation\" is the animation cycle refers to continuous play "
                                        "to the last, and then start playing."));
}

void CxProfileSettingDlg::updateHelpNotice(const QString& text)
{
    m_pForm->lblNotice->setPlainText(text);
}

// The focus goes to the profile box once there is a profile, and the FocusIn this causes also puts
// the first help text into the notice.
void CxProfileSettingDlg::showEvent(QShowEvent* event)
{
    OmDialogBase::showEvent(event);
    if (currentProfile())
        m_pForm->cmbProfile->setFocus(Qt::OtherFocusReason);
}

// The fixed captions belong to the form, the translated list entries and the link to the dialog,
// so both parts have to run.
void CxProfileSettingDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_pForm->retranslateUi(this);
        retranslateUi();
    }
}

// Also called by the constructor, which is what fills the anaglyph list before set3DOutputType
// looks up a code in it. The channel, frame rate and similar lists are not filled here, since they
// depend on the profile.
void CxProfileSettingDlg::retranslateUi()
{
    if (m_bZoomEnabled) {
        fillZoomCombo();
        m_pForm->cmbZoomMode->setCurrentIndex(0);
    }
    fillAnaglyphCombo();
    m_pForm->labelAbout3DUrl->setText(CxProfileView::about3DLinkText(
        OmProductInfo::instance()->extendParam(QStringLiteral("about3DUrl"), QString()),
        tr("Learn more about 3D format")));
}

// ---- Value lists -----------------------------------------------------------

void CxProfileSettingDlg::fillChoiceCombo(
    QComboBox* combo, const QString& list, bool integers,
    const std::function<QString(const QString& value, const QString& label)>& labelOf)
{
    // The catalogue writes a list as "value$label" entries separated by commas. For integers,
    // "1$Mono,2$Stereo,6" gives rows with the data 1, 2 and 6 and the texts Mono, Stereo and 6.
    // The rows are appended, so the caller clears the combo first. A labelOf function may replace
    // the text that is shown but not the data behind it.
    for (const QString& entry : list.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        // An entry without a label shows its value; an empty one offers nothing.
        if (entry.isEmpty())
            continue;
        // The first dollar sign divides the entry, so a further one belongs to the label: "a$b$c"
        // has the value a and the label b$c.
        const int dollar = entry.indexOf(QLatin1Char('$'));
        const QString value = dollar < 0 ? entry : entry.left(dollar);
        const QString label = dollar < 0 ? entry : entry.mid(dollar + 1);
        const QString shown = labelOf ? labelOf(value, label) : label;
        // The type chosen here has to agree with the later selectData call, which searches for an
        // int in these lists and for a string in the others.
        if (integers)
            combo->addItem(shown, decimal(value));
        else
            combo->addItem(shown, value);
    }
}

bool CxProfileSettingDlg::clearForProfile(QComboBox* combo, const CxProfileItem* profile, bool videoCombo)
{
    // Audio-only profiles leave the video combos empty, profiles without
    // audio the audio combos.
    combo->clear();
    // The answer tells whether the list is to be filled. With audioFormat 1 a video combo gives 1
    // != 1, so it stays empty, and an audio combo gives 1 != 2, so it is filled.
    return profile->audioFormat != (videoCombo ? 1 : 2);
}

void CxProfileSettingDlg::initcmbVideoCodecs(const CxProfileItem* profile, const COOutput* output)
{
    QComboBox* combo = m_pForm->cmbVideoCodecs;
    if (!clearForProfile(combo, profile, true))
        return;
    fillChoiceCombo(combo, profile->videoCodecs, false, nullptr);
    // The data is the encoder name before the dollar sign, so the comparison is made with names
    // and not with the labels the user sees. An encoder the profile does not list leaves no
    // selection.
    selectData(combo, output ? codecText(output->videoCodec) : profile->videoCodecName);
}

void CxProfileSettingDlg::initcmbResolutions(const CxProfileItem* profile, const COOutput* output)
{
    QComboBox* combo = m_pForm->cmbResolutions;
    if (!clearForProfile(combo, profile, true))
        return;
    for (const QString& entry : profile->resolutions.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        if (entry.isEmpty())
            continue;
        // The size 0*0 stands for the source's own size. Its label is translated but its data
        // stays "0*0", which lets the reader get from the shown label back to the numbers.
        combo->addItem(entry == QLatin1String("0*0") ? tr("Keep Original") : entry, entry);
    }
    selectDataOrEdit(combo, output ? sizeText(output->width, output->height)
                                   : sizeText(profile->width, profile->height));
}

void CxProfileSettingDlg::initcmbOutputAspectRatio(const CxProfileItem* profile, const COOutput* output)
{
    QComboBox* combo = m_pForm->cmbOutputAspectRatio;
    if (!clearForProfile(combo, profile, true))
        return;
    // These three entries are the same for each profile with video, and 0:0 stands for automatic.
    // Another stored ratio such as 47:20 is put into the edit field as text.
    combo->addItem(tr("Auto"), QStringLiteral("0:0"));
    combo->addItem(QStringLiteral("4:3"), QStringLiteral("4:3"));
    combo->addItem(QStringLiteral("16:9"), QStringLiteral("16:9"));
    selectDataOrEdit(combo, output ? ratioText(output->displayRatioWidth, output->displayRatioHeight)
                                   : ratioText(profile->displayRatioWidth, profile->displayRatioHeight));
}

void CxProfileSettingDlg::initcmbFrameRates(const CxProfileItem* profile, const COOutput* output)
{
    QComboBox* combo = m_pForm->cmbFrameRates;
    if (!clearForProfile(combo, profile, true))
        return;
    // The comparison is with the untranslated label of the catalogue. Numeric labels are the same
    // in any language and pass through as they are.
    fillChoiceCombo(combo, profile->frameRates, true, [](const QString&, const QString& label) {
        return label == QLatin1String("Keep Original") ? tr("Keep Original") : label;
    });
    selectData(combo, output ? output->frameRate : profile->frameRate);
}

void CxProfileSettingDlg::initcmbVideoBitrates(const CxProfileItem* profile, const COOutput* output)
{
    QComboBox* combo = m_pForm->cmbVideoBitrates;
    if (!clearForProfile(combo, profile, true))
        return;
    fillChoiceCombo(combo, profile->videoBitRates, true, [](const QString&, const QString& label) {
        return label == QLatin1String("Auto") ? tr("Auto") : label;
    });
    selectData(combo, output ? output->videoBitrate : profile->videoBitRate);
}

void CxProfileSettingDlg::initcmbAudioCodecs(const CxProfileItem* profile, const COOutput* output)
{
    QComboBox* combo = m_pForm->cmbAudioCodecs;
    if (!clearForProfile(combo, profile, false))
        return;
    fillChoiceCombo(combo, profile->audioCodecs, false, nullptr);
    selectData(combo, output ? codecText(output->audioCodec) : profile->audioCodecName);
}

void CxProfileSettingDlg::initcmbSampleRates(const CxProfileItem* profile, const COOutput* output)
{
    QComboBox* combo = m_pForm->cmbSampleRates;
    if (!clearForProfile(combo, profile, false))
        return;
    fillChoiceCombo(combo, profile->sampleRates, true, nullptr);
    selectData(combo, output ? output->sampleRate : profile->sampleRate);
}

void CxProfileSettingDlg::initcmbChannels(const CxProfileItem* profile, const COOutput* output)
{
    QComboBox* combo = m_pForm->cmbChannels;
    if (!clearForProfile(combo, profile, false))
        return;
    // Known channel counts get a translated text whatever the catalogue calls them; 6 is shown as
    // 5.1. Another count, say 4, keeps the catalogue's label. The data remains the count itself,
    // and the channel rules work on that.
    fillChoiceCombo(combo, profile->channels, true, [](const QString& value, const QString& label) {
        switch (decimal(value)) {
        case 1:
            return tr("1 Channel Mono");
        case 2:
            return tr("2 Channels Stereo");
        case 6:
            return tr("5.1 Channels");
        default:
            return label;
        }
    });
    selectData(combo, output ? output->channels : profile->channel);
}

void CxProfileSettingDlg::initcmbAudioBitrates(const CxProfileItem* profile, const COOutput* output)
{
    QComboBox* combo = m_pForm->cmbAudioBitrates;
    if (!clearForProfile(combo, profile, false))
        return;
    fillChoiceCombo(combo, profile->audioBitRates, true, nullptr);
    selectData(combo, output ? output->audioBitrate : profile->audioBitRate);
}

void CxProfileSettingDlg::selectChannelRow(int row)
{
    // The neighbouring row, kept inside the list: a list of one keeps its
    // only row rather than losing the selection.
    QComboBox* combo = m_pForm->cmbChannels;
    if (combo->count() == 0)
        return;
    // With three rows, a wanted row of 3 becomes 2 and -1 becomes 0. Moving the row this way emits
    // no activated signal, so the channel handler is not run again.
    combo->setCurrentIndex(qBound(0, row, combo->count() - 1));
}

// The whole name before the dollar sign has to be equal, so "aac" matches "aac$AAC", while a name
// that merely begins with "aac" does not.
bool CxProfileSettingDlg::carries51(const QString& codec) const
{
    return std::any_of(m_51Codecs.cbegin(), m_51Codecs.cend(), [&](const QString& entry) {
        return entry.section(QLatin1Char('$'), 0, 0) == codec;
    });
}

// The user changed the encoder, so a channel count it cannot take is corrected without a message.
// In a list of 1, 2 and 6 with 5.1 selected, an encoder outside the 5.1 list moves row 2 to row 1,
// which is stereo. From row 0 there is no row above, so the next one is taken.
void CxProfileSettingDlg::onCmbAudioCodecsChanged(int index)
{
    const QString codec = m_pForm->cmbAudioCodecs->itemData(index).toString();
    QComboBox* channels = m_pForm->cmbChannels;
    const int row = channels->currentIndex();
    const int channel = channels->currentData().toInt();
    const bool allows51 = carries51(codec);
    if (channel == 6 && !allows51)
        selectChannelRow(row <= 0 ? row + 1 : row - 1);
    else if (channel == 1 && codec == QLatin1String("wmapro_dmo"))
        selectChannelRow(row + 1);
}

// Applies the rules of onCmbAudioCodecsChanged the other way round. Here the user picked the
// channel count himself, so he is told before the row moves. A refused 5.1 goes one row up, or
// down from row 0, and a refused mono goes one row down.
void CxProfileSettingDlg::onCmbChannelsChanged(int index)
{
    const QString codec = m_pForm->cmbAudioCodecs->currentData().toString();
    const int channel = m_pForm->cmbChannels->itemData(index).toInt();
    const bool allows51 = carries51(codec);
    const bool refused51 = channel == 6 && !allows51;
    const bool refusedMono = channel == 1 && codec == QLatin1String("wmapro_dmo");
    if (!refused51 && !refusedMono)
        return;
    OmMessageBox::warning(this, windowTitle(), tr("The Channels you selected does not support the Audio Encoder."),
                          QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Cancel);
    if (refused51)
        selectChannelRow(index >= 1 ? index - 1 : index + 1);
    else
        selectChannelRow(index + 1);
}

void CxProfileSettingDlg::informValueRefused(const QString& text)
{
    OmMessageBox::information(this, windowTitle(), text, QMessageBox::Ok, QMessageBox::NoButton,
                              QMessageBox::Cancel);
}

// Reads the controls into locals, checks them all and writes to the profile only afterwards, so a
// refusal leaves the profile as it was. The caller must pass a copy of the selected profile,
// because its audioFormat and its extension decide which controls count. Messages are optional,
// since some callers ask silently.
bool CxProfileSettingDlg::retriveSettingValue(CxProfileItem* profile, bool showMessages)
{
    if (!profile)
        return false;
    Form* f = m_pForm;
    const bool audioOnly = profile->audioFormat == 1;
    int width = 0, height = 0, ratioWidth = 0, ratioHeight = 0;
    if (!audioOnly) {
        // Resolution: the typed or chosen "W*H"; a shown label stands for its
        // entry's value, but only while the text is that label.
        QStringList parts = f->cmbResolutions->currentText().split(QLatin1Char('*'), Qt::KeepEmptyParts);
        const int row = f->cmbResolutions->currentIndex();
        if (parts.size() == 1 && row >= 0 && f->cmbResolutions->currentText() == f->cmbResolutions->itemText(row))
            parts = f->cmbResolutions->itemData(row).toString().split(QLatin1Char('*'), Qt::KeepEmptyParts);
        bool validSize = false;
        if (parts.size() == 2) {
            width = decimal(parts.at(0));
            height = decimal(parts.at(1));
            // Either 0*0, which keeps the source's size, or two even numbers within the limits.
            // 854*480 passes, 853*480 fails for its odd width and 1280*1920 fails because the
            // height ends at 1280.
            validSize = (width == 0 && height == 0)
                        || (width % 2 == 0 && height % 2 == 0 && width >= 64 && width <= 1920 && height >= 64
                            && height <= 1280);
        }
        if (!validSize) {
            if (showMessages)
                informValueRefused(tr("Please input valid resolution. Both width and height must be multiples of 2, "
                                      "and range from 64*64 to 1920*1280."));
            return false;
        }

        const QString ratio = f->cmbOutputAspectRatio->currentText();
        bool validRatio = true;
        // Auto leaves both numbers at 0, and that pair is stored as the automatic ratio.
        if (ratio != tr("Auto")) {
            const QStringList r = ratio.split(QLatin1Char(':'), Qt::KeepEmptyParts);
            // The customary short forms are mapped by hand. Taken as decimals, 1.33 would give
            // 133:100 and 1.77 would give 177:100, near 4:3 and 16:9 but not equal to them.
            if (r.size() == 1 && r.at(0) == QLatin1String("1.33")) {
                ratioWidth = 4, ratioHeight = 3;
            } else if (r.size() == 1 && r.at(0) == QLatin1String("1.77")) {
                ratioWidth = 16, ratioHeight = 9;
            } else if (r.size() == 1) {
                // A single number is a ratio to one. "2.35" gives 235:100, and dividing both by 5
                // makes it 47:20.
                ratioWidth = hundredths(r.at(0));
                ratioHeight = 100;
                CalcPrimeNumber(ratioWidth, ratioHeight);
            } else if (r.size() == 2 && r.at(0) == QLatin1String("1.33") && r.at(1) == QLatin1String("1")) {
                ratioWidth = 4, ratioHeight = 3;
            } else if (r.size() == 2 && r.at(0) == QLatin1String("1.77") && r.at(1) == QLatin1String("1")) {
                ratioWidth = 16, ratioHeight = 9;
            } else if (r.size() == 2) {
                // Both sides are multiplied by 100 so that decimals can be used in either, and the
                // factor cancels in the reduction: "16:9" gives 1600:900 and ends as 16:9.
                ratioWidth = hundredths(r.at(0));
                ratioHeight = hundredths(r.at(1));
                CalcPrimeNumber(ratioWidth, ratioHeight);
            } else {
                validRatio = false;
            }
            // hundredths gives 0 for text it cannot read, so a missing or unreadable side ends
            // here. Auto does not come this way, so its zeros are not refused.
            if (ratioWidth == 0 || ratioHeight == 0)
                validRatio = false;
        }
        if (!validRatio) {
            if (showMessages)
                informValueRefused(tr("Please input valid output aspect ratio. Valid input like \"16:9\", \"1.77:1\" "
                                      "or \"1.77\"."));
            return false;
        }
    }

    const QString audioCodec = f->cmbAudioCodecs->currentData().toString();
    const int sampleRate = f->cmbSampleRates->currentData().toInt();
    const int channels = f->cmbChannels->currentData().toInt();
    const int audioBitrate = f->cmbAudioBitrates->currentData().toInt();
    QString message;
    // A profile without audio has empty lists, so the encoder name is empty here, matches none of
    // the limited encoders and passes.
    if (!isAudioParameterValid(audioCodec, sampleRate, channels, audioBitrate, message)) {
        if (showMessages)
            informValueRefused(message);
        return false;
    }

    if (!audioOnly) {
        profile->videoCodecName = f->cmbVideoCodecs->currentData().toString();
        profile->width = width;
        profile->height = height;
        profile->frameRate = f->cmbFrameRates->currentData().toInt();
        profile->videoBitRate = f->cmbVideoBitrates->currentData().toInt();
        profile->displayRatioWidth = ratioWidth;
        profile->displayRatioHeight = ratioHeight;
        int depth = 0;
        bool switchLR = false;
        // The call fills depth and switchLR as well as giving the code, so it has to stand before
        // the two lines that use them. With the box unchecked all three are stored as off.
        profile->a3DOutput = f->chk3DEnable->isChecked() ? get3DOutputType(depth, switchLR, false) : 0;
        profile->a3DDepth = f->chk3DEnable->isChecked() ? depth : 0;
        profile->a3DSwitchLR = f->chk3DEnable->isChecked() && switchLR;
    }
    // For a profile without audio these are an empty name and zeros, taken from the empty lists.
    profile->audioCodecName = audioCodec;
    profile->sampleRate = sampleRate;
    profile->audioBitRate = audioBitrate;
    profile->channel = channels;
    // The loop option is the GIF muxer's alone; other profiles keep their
    // extra parameters as stored.
    if (!isGif(*profile))
        return true;
    // With the box checked, a stored " -loop 1" becomes " -loop 0"; a text with neither gets "
    // -loop 0" at its end. The other case works the same way with the two exchanged.
    if (f->chkLoop->isChecked())
        replaceOrAppend(profile->extraParam, QLatin1String(kLoopOff), QLatin1String(kLoopOn));
    else
        replaceOrAppend(profile->extraParam, QLatin1String(kLoopOn), QLatin1String(kLoopOff));
    return true;
}

// Checks a combination against the limits of three encoders. Other encoders, and sample rates that
// are not listed, pass without a check. The message is written on refusal alone, so a caller
// should read it only after a false result.
bool CxProfileSettingDlg::isAudioParameterValid(const QString& codec, int sampleRate, int channels, int bitrate,
                                                QString& message) const
{
    // Our catalogue's AAC encoder is FFmpeg's own "aac"; it keeps the limits
    // given for the other AAC encoder.
    if (codec == QLatin1String("libfaac") || codec == QLatin1String("aac")) {
        int perChannel = 0;
        switch (sampleRate) {
        case 16000: perChannel = 96; break;
        case 22050: perChannel = 132; break;
        case 32000: perChannel = 192; break;
        case 44100: perChannel = 264; break;
        case 48000: perChannel = 288; break;
        default: return true;
        }
        // Without a channel count there is no per-channel limit to apply.
        if (channels <= 0)
            return true;
        // The table holds kbps per channel. At 44100 Hz and stereo, 320000 / 2 = 160000 is within
        // 264000 and passes; at 16000 Hz and mono, 128000 exceeds 96000 and is refused. The
        // message names the limit for all channels together, in the stereo case 528.
        if (bitrate / channels > perChannel * 1000) {
            message = tr("Audio Bitrate is larger than %1 kbps.").arg(perChannel * channels);
            return false;
        }
        return true;
    }
    // The limits depend on the sample rate but not on the channels. At 44100 Hz, 448000 is still
    // accepted and 640000 is refused. A missing bitrate reads as 0 and fails the lower limit.
    if (codec == QLatin1String("ac3")) {
        int low = 0, high = 0;
        if (sampleRate == 16000 || sampleRate == 22050)
            low = 16, high = 224;
        else if (sampleRate == 32000 || sampleRate == 44100 || sampleRate == 48000)
            low = 32, high = 448;
        else
            return true;
        if (bitrate > high * 1000) {
            message = tr("Audio Bitrate is larger than %1 kbps.").arg(high);
            return false;
        }
        if (bitrate < low * 1000) {
            message = tr("Audio Bitrate is smaller than %1 kbps.").arg(low);
            return false;
        }
        return true;
    }
    if (codec == QLatin1String("mp2")) {
        // At the low sample rates the step is 8000 below 64000 and 16000 from there on: 56000
        // passes and 72000 is refused. The range is 8000 to 160000.
        if (sampleRate == 16000 || sampleRate == 22050) {
            if ((bitrate < 64000 && bitrate % 8000 != 0) || (bitrate >= 64000 && bitrate % 16000 != 0)) {
                message = tr("Audio Bitrate must be multiples of 16.");
                return false;
            }
            if (bitrate > 160000) {
                message = tr("Audio Bitrate is larger than 160 kbps.");
                return false;
            }
            if (bitrate < 8000) {
                message = tr("Audio Bitrate is smaller than 8 kbps.");
                return false;
            }
        } else if (sampleRate == 32000 || sampleRate == 44100 || sampleRate == 48000) {
            // At the higher sample rates the step is 16000 throughout, from 32000 to 384000. Zero
            // passes the step test and is caught by the lower limit.
            if (bitrate % 16000 != 0) {
                message = tr("Audio Bitrate must be multiples of 16.");
                return false;
            }
            if (bitrate > 384000) {
                message = tr("Audio Bitrate is larger than 384 kbps.");
                return false;
            }
            if (bitrate < 32000) {
                message = tr("Audio Bitrate is smaller than 32 kbps.");
                return false;
            }
        }
        return true;
    }
    return true;
}

// Reduces a ratio by its greatest common divisor, found with Euclid's method. For 1920 and 1080
// the remainders are 840, 240, 120 and 0, so 120 divides both and 16:9 remains. Values of zero or
// below are left unchanged and give false, which also keeps the division from meeting a zero.
bool CxProfileSettingDlg::CalcPrimeNumber(int& numerator, int& denominator)
{
    if (numerator <= 0 || denominator <= 0)
        return false;
    int a = numerator, b = denominator;
    while (b != 0) {
        const int rest = a % b;
        a = b;
        b = rest;
    }
    numerator /= a;
    denominator /= a;
    return true;
}

// ---- 3D and zoom -------------------------------------------------------------

void CxProfileSettingDlg::fillAnaglyphCombo()
{
    // The texts are only marked for translation in this static table and are translated at each
    // fill, so a language change takes effect. The code is stored as the data of its row, and rows
    // are found by code, so the order here is free.
    static const struct
    {
        int code;
        const char* text;
    } entries[] = {
        { ANAGLYPH_RC_GRAY, QT_TR_NOOP("Red/cyan anaglyph, monochrome") },
        { ANAGLYPH_RC_HALF, QT_TR_NOOP("Red/cyan anaglyph, half color") },
        { ANAGLYPH_RC_COLOR, QT_TR_NOOP("Red/cyan anaglyph, full color") },
        { ANAGLYPH_RC_DUBOIS, QT_TR_NOOP("Red/cyan anaglyph, high quality Dubois") },
        { ANAGLYPH_GM_GRAY, QT_TR_NOOP("Green/magenta anaglyph, monochrome") },
        { ANAGLYPH_GM_HALF, QT_TR_NOOP("Green/magenta anaglyph, half color") },
        { ANAGLYPH_GM_COLOR, QT_TR_NOOP("Green/magenta anaglyph, full color") },
        { ANAGLYPH_YB_GRAY, QT_TR_NOOP("Amber/blue anaglyph, monochrome") },
        { ANAGLYPH_YB_HALF, QT_TR_NOOP("Amber/blue anaglyph, half color") },
        { ANAGLYPH_YB_COLOR, QT_TR_NOOP("Amber/blue anaglyph, full color") },
    };
    QComboBox* combo = m_pForm->cmb3DAnaglyph;
    combo->clear();
    for (const auto& entry : entries) {
        const QString text = tr(entry.text);
        combo->addItem(text, entry.code);
        combo->setItemData(combo->count() - 1, text, Qt::ToolTipRole);
    }
}

// Each row carries its zoom value as an int, which getzoomSetting reads and initcmbZoomMode
// searches for. The letterbox entry has to stay first, because row 0 is used as the default.
void CxProfileSettingDlg::fillZoomCombo()
{
    QComboBox* combo = m_pForm->cmbZoomMode;
    combo->clear();
    combo->addItem(tr("Letterbox"), int(ZoomLetterbox));
    combo->addItem(tr("Medium"), int(ZoomMedium));
    combo->addItem(tr("Pan & Scan"), int(ZoomPanScan));
    combo->addItem(tr("Full"), int(ZoomFull));
}

// Translates the 3D controls into one code and fills the depth and the eye order. A disabled 3D
// box gives 0 for everything, unless the caller ignores the box, as the preview does to show the
// choice while 3D is off. Split screen with the half-height button gives SBS_TB_HALF; with no
// button checked the code is 0.
int CxProfileSettingDlg::get3DOutputType(int& depth, bool& switchLR, bool ignoreEnableBox) const
{
    const Form* f = m_pForm;
    if (!ignoreEnableBox && !f->chk3DEnable->isChecked()) {
        depth = 0;
        switchLR = false;
        return 0;
    }
    int code = 0;
    if (f->radio3DAnaglyph->isChecked())
        code = f->cmb3DAnaglyph->currentData().toInt();
    else if (f->radio3DSplitScreen->isChecked()) {
        if (f->radio3DSide->isChecked())
            code = SBS_LR;
        else if (f->radio3DSideHalf->isChecked())
            code = SBS_LR_HALF;
        else if (f->radioTopBottom->isChecked())
            code = SBS_TB;
        else if (f->radioTopBottomHalf->isChecked())
            code = SBS_TB_HALF;
    }
    depth = f->spin3DDepth->value();
    switchLR = f->chk3DSwitchLR->isChecked();
    return code;
}

// The reverse of get3DOutputType. The colour list must be filled already, since the codes are
// looked up in it.
void CxProfileSettingDlg::set3DOutputType(int code, int depth, bool switchLR)
{
    Form* f = m_pForm;
    f->chk3DEnable->setChecked(code > 0);
    const int fullColour = f->cmb3DAnaglyph->findData(int(ANAGLYPH_RC_COLOR));
    // Off still gets definite settings, so that the user finds a usable choice on enabling 3D:
    // side by side at half width, full colour anaglyph, depth 5, eyes not switched.
    if (code < 1) {
        f->cmb3DAnaglyph->setCurrentIndex(fullColour);
        f->radio3DSplitScreen->setChecked(true);
        f->radio3DSideHalf->setChecked(true);
        f->slider3DDepth->setValue(5);
        f->spin3DDepth->setValue(5);
        f->chk3DSwitchLR->setChecked(false);
        return;
    }
    if (code >= ANAGLYPH_RC_GRAY && code <= ANAGLYPH_YB_COLOR) {
        f->radio3DAnaglyph->setChecked(true);
        f->cmb3DAnaglyph->setCurrentIndex(f->cmb3DAnaglyph->findData(code));
        // The layout is not used for anaglyph but is preset, so a later change to split screen
        // finds one checked. The other branch presets the colours for the same reason.
        f->radio3DSideHalf->setChecked(true);
    } else if (code >= SBS_LR && code <= SBS_TB_HALF) {
        f->radio3DSplitScreen->setChecked(true);
        QRadioButton* layout[] = { f->radio3DSide, f->radio3DSideHalf, f->radioTopBottom, f->radioTopBottomHalf };
        // The array has to follow the order of the codes: the first, SBS_LR, gives index 0 and the
        // full side-by-side button, and the last gives index 3. The range test above keeps the
        // index inside.
        layout[code - SBS_LR]->setChecked(true);
        f->cmb3DAnaglyph->setCurrentIndex(fullColour);
    }
    // The controls hold 1 to 50; a depth outside is shown at the nearer end.
    f->slider3DDepth->setValue(depth);
    f->spin3DDepth->setValue(depth);
    f->chk3DSwitchLR->setChecked(switchLR);
}

// A given input decides alone: if it carries no 3D settings, 3D is shown as off even when the
// profile has some. The profile is asked only when there is no input. Depth and eye order count
// just for a code other than 0, since set3DOutputType has its own defaults for that.
void CxProfileSettingDlg::init3DSettingsData(const CxProfileItem* profile, const CIInput* input, const COOutput*)
{
    int code = 0, depth = 0;
    bool switchLR = false;
    if (input) {
        if (input->editFlags & Edit3D) {
            code = input->video3D.outputType;
            if (code != 0) {
                depth = input->video3D.depth;
                switchLR = input->video3D.switchLeftRight != 0;
            }
        }
    } else if (profile) {
        code = profile->a3DOutput;
        if (code != 0) {
            depth = profile->a3DDepth;
            switchLR = profile->a3DSwitchLR;
        }
    }
    set3DOutputType(code, depth, switchLR);
}

// The colours need both the 3D box and the anaglyph button, and the layouts need the box and the
// split-screen button. Only the enabled state changes, so the choices are still there when 3D is
// switched on again.
void CxProfileSettingDlg::update3DControlsState()
{
    Form* f = m_pForm;
    const bool on = f->chk3DEnable->isChecked();
    f->radio3DAnaglyph->setEnabled(on);
    f->radio3DSplitScreen->setEnabled(on);
    f->cmb3DAnaglyph->setEnabled(on && f->radio3DAnaglyph->isChecked());
    for (QRadioButton* b : { f->radio3DSideHalf, f->radio3DSide, f->radioTopBottomHalf, f->radioTopBottom })
        b->setEnabled(on && f->radio3DSplitScreen->isChecked());
    f->slider3DDepth->setEnabled(on);
    f->spin3DDepth->setEnabled(on);
    f->chk3DSwitchLR->setEnabled(on);
}

void CxProfileSettingDlg::on3DEnableStateChanged(int)
{
    update3DControlsState();
    on3DSettingChanged();
}

void CxProfileSettingDlg::on3DOutputTypeChanged()
{
    update3DControlsState();
    on3DSettingChanged();
}

void CxProfileSettingDlg::on3DSettingChanged()
{
    int depth = 0;
    bool switchLR = false;
    // The enable box is ignored, so the preview shows what the current choice would look like even
    // before 3D is switched on.
    const int code = get3DOutputType(depth, switchLR, true);
    QLabel* preview = m_pForm->label3DPreview;
    const QString path = image3DPath(code);
    QPixmap picture;
    if (!path.isEmpty())
        picture.load(path);
    // Qt complains about scaling a null picture, so a missing one skips this step. It is then set
    // as it is and leaves the preview empty. The others are stretched to the label without regard
    // to their proportions.
    if (!picture.isNull())
        picture = picture.scaled(preview->width(), preview->height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    preview->setPixmap(picture);
}

QString CxProfileSettingDlg::image3DPath(int code) const
{
    // The properties in the order of the codes 1-4 and 10-19.
    if (code >= SBS_LR && code <= SBS_TB_HALF)
        return m_image3D[code - SBS_LR];
    // The four layouts take the slots 0 to 3, so the colours start at 4: code 12 gives 4 + 12 - 10
    // = 6, the slot of the full colour red/cyan picture.
    if (code >= ANAGLYPH_RC_GRAY && code <= ANAGLYPH_YB_COLOR)
        return m_image3D[4 + code - ANAGLYPH_RC_GRAY];
    // Any other code, including the 0 for no choice, shows the side-by-side picture at half width,
    // which is also the layout set3DOutputType presets.
    return m_image3D[SBS_LR_HALF - SBS_LR];
}

// Only stores the choice. The controls are hidden or filled by later calls, so this has to come
// before init.
void CxProfileSettingDlg::setZoomSettingEnabled(bool enabled)
{
    m_bZoomEnabled = enabled;
}

int CxProfileSettingDlg::getzoomSetting() const
{
    const QComboBox* combo = m_pForm->cmbZoomMode;
    // An empty or unselected list gives 0, so the caller always gets a number.
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

void CxProfileSettingDlg::initcmbZoomMode(const CxProfileItem* profile, const CIInput* input, const COOutput*)
{
    QComboBox* combo = m_pForm->cmbZoomMode;
    combo->clear();
    // An audio-only profile leaves the list empty, and getzoomSetting then gives 0.
    if (!profile || profile->audioFormat == 1)
        return;
    fillZoomCombo();
    int row = 0;
    // The later source wins: the first row by default, for a user profile the value stored when it
    // was saved, and above both the value of the given input. A value the list does not have gives
    // row -1 and no selection.
    if (m_pModel && m_pModel->isUserProfile(profile))
        row = combo->findData(m_pModel->getprofileextdata(profile->profileID()));
    if (input)
        row = combo->findData(input->zoomMode);
    combo->setCurrentIndex(row);
}

// ---- Save As and Delete ------------------------------------------------------

void CxProfileSettingDlg::onBtnProfileSaveAsClicked()
{
    // Asks for a name, builds a profile from the selected one plus the controls, adds it to the
    // model and selects it. The group is checked again although the button is disabled without it,
    // because the new row and its number come from there.
    const CxProfileItem* source = currentProfile();
    CxProfileUserGroup* user = m_pModel ? m_pModel->groupUserDefined() : nullptr;
    if (!source || !user || !m_pModel->groupModelIndex(user).isValid())
        return;
    const QString title = tr("Save As...");
    QString name;
    // Repeats until the name is accepted or the user gives up, either in the input box or at the
    // refusal. Each round starts with the name of the source profile.
    for (;;) {
        OmInputDialog input(this);
        input.setWindowTitle(title);
        input.setLabelText(tr("Please input the new profile's name:"));
        input.setTextValue(source->name());
        input.setMaxInputLength(255);
        if (input.exec() != QDialog::Accepted)
            return;
        // A pasted control character would make the file unreadable.
        name = CxProfileXml::xmlText(input.textValue());
        QString refusal;
        if (name.trimmed().isEmpty())
            refusal = tr("Please input the new profile's name.");
        else if (m_pModel->groupAll() && m_pModel->groupAll()->findProfileByName(name))
            refusal = tr("The name you specified already exists, please input another one.");
        if (refusal.isEmpty())
            break;
        if (OmMessageBox::warning(this, title, refusal, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                                  QMessageBox::Cancel)
            != QMessageBox::Ok)
            return;
    }

    auto* profile = new CxProfileItem(source, m_pModel);
    // The profile is not in the model yet, so on a refused value it is deleted here. The reader
    // has already told the user why.
    if (!retriveSettingValue(profile, true)) {
        delete profile;
        return;
    }
    // Taken after the values have been accepted, so a refused setting uses up no number. A
    // negative one means there is none left.
    const int id = user->takeNextProfileID();
    if (id < 0) {
        delete profile;
        OmMessageBox::warning(this, title, tr("No more user defined profiles can be saved."), QMessageBox::Ok,
                              QMessageBox::Ok, QMessageBox::Cancel);
        return;
    }
    // Number, name and model are set before the profile is added, so the model receives a complete
    // entry.
    profile->setProfileID(id);
    profile->setNativeName(name);
    profile->setModel(m_pModel);
    const QModelIndex index = m_pModel->addUserProfile(profile);
    // Membership decides, not the returned index: a profile the model did not take is still this
    // method's to delete. After this point it must not be deleted here.
    if (!m_pModel->isUserProfile(profile)) {
        delete profile;
        return;
    }
    // Stored before the new profile is selected, because loading a user profile takes its zoom row
    // from this value.
    m_pModel->addprofileextdata(id, getzoomSetting());
    if (index.isValid())
        m_pForm->cmbProfile->setCurrentItemIndex(index);
    m_pModel->addRecentUsedProfile(index);
    // Written last, when the profile, its zoom value and the recent entry are all in the model.
    m_pModel->saveUserFiles();
}

// Finds what to select when the last user profile goes. It tries the catalogue's default, then the
// product's, then the first profile of each ordinary group, then All Profiles. An invalid index
// comes back only if none of these yields one.
QModelIndex CxProfileSettingDlg::fallbackIndexAfterDelete(const CxProfileItem* deleted) const
{
    // Other user profiles are passed over as well as the deleted one, so the steps that use this
    // test end at a profile of the catalogue.
    const auto usable = [this, deleted](const QModelIndex& index) {
        const CxProfileItem* profile = m_pModel->profileByModelIndex(index);
        return profile && profile != deleted && !m_pModel->isUserProfile(profile);
    };
    const QModelIndex catalogueDefault = m_pModel->defaultIndex();
    if (usable(catalogueDefault))
        return catalogueDefault;
    const OmProductInfo* product = OmProductInfo::instance();
    const QModelIndex productDefault = m_pModel->indexByGroupIDAndProfileID(
        product->extendParam(QStringLiteral("profile_group_id"), QString()).toInt(),
        product->extendParam(QStringLiteral("profile_item_id"), QString()).toInt());
    if (usable(productDefault))
        return productDefault;
    // A product default the catalogue does not have: the first profile of
    // the first ordinary group, else the first of All Profiles. Never a
    // default that names nothing.
    const CxProfileGroup* special[] = { m_pModel->groupAll(), m_pModel->groupRecentUsed(),
                                        m_pModel->groupUserDefined() };
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        const QModelIndex group = m_pModel->index(row, 0);
        if (std::find(std::begin(special), std::end(special), m_pModel->groupByModelIndex(group)) != std::end(special))
            continue;
        // Only the first row of a group is tried; if that one is not usable the search goes on
        // with the next group.
        const QModelIndex first = m_pModel->index(0, 0, group);
        if (usable(first))
            return first;
    }
    const QModelIndex all = m_pModel->groupModelIndex(m_pModel->groupAll());
    // The last resort drops the ban on user profiles and excludes just the one being deleted. The
    // test for a valid index sits in the loop condition, so without the All group the loop does
    // not start.
    for (int row = 0; all.isValid() && row < m_pModel->rowCount(all); ++row) {
        const QModelIndex index = m_pModel->index(row, 0, all);
        if (m_pModel->profileByModelIndex(index) != deleted && m_pModel->profileByModelIndex(index))
            return index;
    }
    return QModelIndex();
}

void CxProfileSettingDlg::onBtnProfileDeleteClicked()
{
    // Deletes in two stages: the selection moves to another profile now, and the removal follows
    // from a timer. Looking the profile up in the user group also keeps catalogue profiles from
    // being deleted.
    CxProfileItem* profile = currentProfile();
    CxProfileUserGroup* user = m_pModel ? m_pModel->groupUserDefined() : nullptr;
    if (!profile || !user || user->itemIndex(profile) < 0)
        return;
    if (OmMessageBox::warning(this, tr("Delete"), tr("Delete user defined profile \"%1\", are you sure?").arg(profile->name()),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Cancel)
        != QMessageBox::Yes)
        return;
    // One removal at a time: an earlier one still waiting goes first.
    if (m_pDeletingProfile)
        removeUserProfile();
    // The removal just done may have taken this very profile, so the pointer is looked up in the
    // group again before it is used.
    if (user->itemIndex(profile) < 0)
        return;
    m_pDeletingProfile = profile;

    const int count = user->itemCount();
    const int row = user->itemIndex(profile);
    QModelIndex next;
    // Another user profile is preferred: the one after, or for the last row the one before. With
    // three profiles, deleting row 0 selects row 1 and deleting row 2 also selects row 1.
    if (count >= 2)
        next = m_pModel->index(row == count - 1 ? row - 1 : row + 1, 0, m_pModel->groupModelIndex(user));
    else
        next = fallbackIndexAfterDelete(profile);
    // The new default is set before the selection changes, so the model no longer names the
    // profile that is about to go.
    if (next.isValid())
        m_pModel->setDefaultIndex(next);
    m_pForm->cmbProfile->setCurrentItemIndex(next);
    // The removal runs after this handler has returned, when the selection has already left the
    // profile. If the dialog is destroyed sooner, the destructor does it instead.
    QTimer::singleShot(1, this, &CxProfileSettingDlg::removeUserProfile);
}

void CxProfileSettingDlg::removeUserProfile()
{
    CxProfileItem* profile = m_pDeletingProfile;
    // Cleared before anything else, so a second call, such as a timer that fires after an early
    // removal, finds nothing to do.
    m_pDeletingProfile = nullptr;
    if (!profile || !m_pModel)
        return;
    // Read beforehand, because the profile may no longer exist after the removal. The zoom value
    // is dropped and the files are written only if the model did remove it.
    const int id = profile->profileID();
    if (m_pModel->removeUserProfile(profile)) {
        m_pModel->removeprofileextdata(id);
        m_pModel->saveUserFiles();
    }
}

// ---- Preview picture properties ---------------------------------------------

#define CX_IMAGE3D_PROPERTY(suffix, slot) \
    QString CxProfileSettingDlg::image3D_##suffix() const { return m_image3D[slot]; } \
    void CxProfileSettingDlg::setImage3D_##suffix(const QString& path) { m_image3D[slot] = path; }

// Each line makes a getter and a setter for one picture path. The slots have to follow
// image3DPath: the code less 1 for the layouts 1 to 4, the code less 6 for the colours 10 to 19. A
// setter only stores the path, and the picture is loaded the next time the preview is updated.
CX_IMAGE3D_PROPERTY(SBS_LR, 0)
CX_IMAGE3D_PROPERTY(SBS_LR_HALF, 1)
CX_IMAGE3D_PROPERTY(SBS_TB, 2)
CX_IMAGE3D_PROPERTY(SBS_TB_HALF, 3)
CX_IMAGE3D_PROPERTY(ANAGLYPH_RC_GRAY, 4)
CX_IMAGE3D_PROPERTY(ANAGLYPH_RC_HALF, 5)
CX_IMAGE3D_PROPERTY(ANAGLYPH_RC_COLOR, 6)
CX_IMAGE3D_PROPERTY(ANAGLYPH_RC_DUBOIS, 7)
CX_IMAGE3D_PROPERTY(ANAGLYPH_GM_GRAY, 8)
CX_IMAGE3D_PROPERTY(ANAGLYPH_GM_HALF, 9)
CX_IMAGE3D_PROPERTY(ANAGLYPH_GM_COLOR, 10)
CX_IMAGE3D_PROPERTY(ANAGLYPH_YB_GRAY, 11)
CX_IMAGE3D_PROPERTY(ANAGLYPH_YB_HALF, 12)
CX_IMAGE3D_PROPERTY(ANAGLYPH_YB_COLOR, 13)

#undef CX_IMAGE3D_PROPERTY
