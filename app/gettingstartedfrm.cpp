/*
 * Builds a page of numbered instructions from a fixed table and then hides the rows that do not
 * suit the product. The constructor runs buildForm first, which creates every row whatever the
 * product, and chooseRows second, which finds rows and single buttons by object name and sets
 * their visibility from the product switches. The object names in the table are therefore the link
 * between the two and must match in both places. buildForm also records each widget with its
 * untranslated text in m_texts, from which retranslate sets the visible texts at the start and
 * after a language change.
 */
#include "gettingstartedfrm.h"

#include "cxfiledrop.h"
#include "omproductinfo.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Decides which widget buildForm makes for a part: a plain label, a tool button or a push button.
enum class Kind { Label,
                  Tool,
                  Push };

// One word group or button of a row. The text is the untranslated source and must be a string
// literal, because m_texts keeps the bare pointer for as long as the page lives.
struct Part
{
    Kind kind;
    const char* name;
    const char* text;
};

// One line of the instructions; its parts are laid out from left to right in the order of the
// list. The name becomes the object name of the frame around them, so hiding that frame hides the
// whole line.
struct Row
{
    const char* name;
    QList<Part> parts;
};

// The note rows from top to bottom; the inline buttons only show the names of
// the main window's controls and do nothing themselves.
QList<Row> noteRows()
{
    const Kind L = Kind::Label;
    const Kind T = Kind::Tool;
    const Kind P = Kind::Push;
    // Several rows share a step number because they are alternatives, of which chooseRows picks. A
    // new row needs object names unused elsewhere on the page, since the lookup returns a single
    // match, and an entry in chooseRows, or it stays visible for all products. The context in
    // QT_TRANSLATE_NOOP has to equal the class name, because tr looks the texts up there.
    return {
        { "frmVideoNote1",
          { { L, "label", QT_TRANSLATE_NOOP("GettingStartedFrm", "1. Click") },
            { T, "lblBtnAddFile", QT_TRANSLATE_NOOP("GettingStartedFrm", "Add File") },
            { L, "label_2", QT_TRANSLATE_NOOP("GettingStartedFrm", "to import video and audio files.") } } },
        { "frmOnlyVideoNote",
          { { L, "label_13", QT_TRANSLATE_NOOP("GettingStartedFrm", "1. Click") },
            { T, "lblBtnAddFile_3", QT_TRANSLATE_NOOP("GettingStartedFrm", "Add File") },
            { L, "label_14", QT_TRANSLATE_NOOP("GettingStartedFrm", "to import video files.") } } },
        { "frmDVDNote1",
          { { L, "label_5", QT_TRANSLATE_NOOP("GettingStartedFrm", "1. Click") },
            { T, "lblBtnLoadDVD", QT_TRANSLATE_NOOP("GettingStartedFrm", "Load Disc") },
            { L, "label_7", QT_TRANSLATE_NOOP("GettingStartedFrm", "to load disc.") } } },
        { "frmBDNote1",
          { { L, "label_23", QT_TRANSLATE_NOOP("GettingStartedFrm", "1. Click") },
            { T, "lblBtnLoadBD", QT_TRANSLATE_NOOP("GettingStartedFrm", "Load Disc") },
            { L, "label_24", QT_TRANSLATE_NOOP("GettingStartedFrm", "to load disc.") } } },
        { "frmMediaNote1",
          { { L, "label_11", QT_TRANSLATE_NOOP("GettingStartedFrm", "1. Click") },
            { T, "lblBtnLoadDVD_2", QT_TRANSLATE_NOOP("GettingStartedFrm", "Load Disc") },
            { L, "label_17", QT_TRANSLATE_NOOP("GettingStartedFrm", "or") },
            { T, "lblBtnAddFile_2", QT_TRANSLATE_NOOP("GettingStartedFrm", "Add File") },
            { L, "label_18", QT_TRANSLATE_NOOP("GettingStartedFrm", "to import files.") } } },
        { "frmEditNote2",
          { { L, "label_29", QT_TRANSLATE_NOOP("GettingStartedFrm", "2. Click") },
            { T, "lblBtnEffect", QT_TRANSLATE_NOOP("GettingStartedFrm", "Effect") },
            { L, "label_27", QT_TRANSLATE_NOOP("GettingStartedFrm", ",") },
            { T, "lblBtnTrim_3", QT_TRANSLATE_NOOP("GettingStartedFrm", "Trim") },
            { L, "label_28", QT_TRANSLATE_NOOP("GettingStartedFrm", "and") },
            { T, "lblBtnCrop", QT_TRANSLATE_NOOP("GettingStartedFrm", "Crop") },
            { L, "label_30", QT_TRANSLATE_NOOP("GettingStartedFrm", "to edit video file.") } } },
        { "frmEditNote3",
          { { L, "label_32", QT_TRANSLATE_NOOP("GettingStartedFrm", "2. Click") },
            { T, "lblBtnEffect_2", QT_TRANSLATE_NOOP("GettingStartedFrm", "Effect") },
            { L, "label_33", QT_TRANSLATE_NOOP("GettingStartedFrm", "and") },
            { T, "lblBtnTrim_4", QT_TRANSLATE_NOOP("GettingStartedFrm", "Trim") },
            { L, "label_31", QT_TRANSLATE_NOOP("GettingStartedFrm", "to edit audio file.") } } },
        { "frmEditNote4",
          { { L, "label_34", QT_TRANSLATE_NOOP("GettingStartedFrm", "2. Click") },
            { T, "lblBtnEdit_2", QT_TRANSLATE_NOOP("GettingStartedFrm", "Edit") },
            { L, "label_35", QT_TRANSLATE_NOOP("GettingStartedFrm", "to edit video file.") } } },
        { "frmEditNote",
          { { L, "label_3", QT_TRANSLATE_NOOP("GettingStartedFrm", "2. Click") },
            { T, "lblBtnTrim", QT_TRANSLATE_NOOP("GettingStartedFrm", "Clip") },
            { L, "label_4", QT_TRANSLATE_NOOP("GettingStartedFrm", ",") },
            { T, "lblBtn3D", QT_TRANSLATE_NOOP("GettingStartedFrm", "3D") },
            { L, "label_6", QT_TRANSLATE_NOOP("GettingStartedFrm", "and") },
            { T, "lblBtnEdit", QT_TRANSLATE_NOOP("GettingStartedFrm", "Edit") },
            { L, "label_8", QT_TRANSLATE_NOOP("GettingStartedFrm", "to edit video file.") } } },
        { "frmEditNote1",
          { { L, "label_19", QT_TRANSLATE_NOOP("GettingStartedFrm", "2. Click") },
            { T, "lblBtnTrim_2", QT_TRANSLATE_NOOP("GettingStartedFrm", "Clip") },
            { L, "label_25", QT_TRANSLATE_NOOP("GettingStartedFrm", "and") },
            { T, "lblBtnAudio", QT_TRANSLATE_NOOP("GettingStartedFrm", "Audio") },
            { L, "label_20", QT_TRANSLATE_NOOP("GettingStartedFrm", "to edit audio file.") } } },
        { "frmNoEdit2",
          { { L, "label_36",
              QT_TRANSLATE_NOOP("GettingStartedFrm", "2. Select output format from the \"Profile\" list.") } } },
        { "frmHaveEdit3",
          { { L, "label_9",
              QT_TRANSLATE_NOOP("GettingStartedFrm", "3. Select output format from the \"Profile\" list.") } } },
        { "frmNoEdit3",
          { { L, "label_37", QT_TRANSLATE_NOOP("GettingStartedFrm", "3. Click") },
            { P, "lblBtnConvert_2", QT_TRANSLATE_NOOP("GettingStartedFrm", "Convert") },
            { L, "label_38", QT_TRANSLATE_NOOP("GettingStartedFrm", "to convert.") } } },
        { "frmHaveEdit4",
          { { L, "label_10", QT_TRANSLATE_NOOP("GettingStartedFrm", "4. Click") },
            { P, "lblBtnConvert", QT_TRANSLATE_NOOP("GettingStartedFrm", "Convert") },
            { L, "label_12", QT_TRANSLATE_NOOP("GettingStartedFrm", "to convert.") } } },
    };
}

QFrame* makeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

// Without a focus policy the Tab key passes over the button, as it only illustrates the sentence
// around it.
QToolButton* makeInlineButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

GettingStartedFrm::GettingStartedFrm(QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GettingStartedFrm"));
    resize(469, 603);
    // The rows must exist before chooseRows looks for them; it ignores names it cannot find, so
    // calling it first would hide nothing and report nothing.
    buildForm();
    // A right click now emits customContextMenuRequested, which leaves the menu to whoever
    // connects to that signal.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Without this Qt delivers no drag or drop events here and the handlers below would not run.
    setAcceptDrops(true);
    chooseRows();
}

GettingStartedFrm::~GettingStartedFrm() = default;

// Lays the page out as a grid of three by three cells with the instructions in the middle one and
// expanding spacers on its four sides. Widgets belong to their parents and are freed with the
// page. No text is set while building: each one is only noted in m_texts, and retranslate at the
// end fills them all in.
void GettingStartedFrm::buildForm()
{
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    // The page's picture has its drawing in the bottom right corner, 220 by
    // 130 pixels: the spacers keep the instructions off it while there is room.
    grid->addItem(new QSpacerItem(220, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(20, 130, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    QFrame* info = makeFrame(this, "frmInfomation");
    grid->addWidget(info, 1, 1);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    infoLayout->setContentsMargins(0, 0, 0, 0);

    QFrame* title = makeFrame(info, "frmGettingStartedTitle");
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout_11"));
    titleLayout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("lblGettingStarted"));
    m_texts.append({ heading, QT_TRANSLATE_NOOP("GettingStartedFrm", "Getting Started") });
    titleLayout->addWidget(heading);
    // Takes up the free width, so the heading stays left and the two logos sit at the right edge.
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The logos have no text and so stay out of m_texts; chooseRows shows or hides each by its
    // name.
    for (const char* name : { "lblCUDALogo", "lblATILogo" }) {
        auto* logo = new QToolButton(title);
        logo->setObjectName(QLatin1String(name));
        logo->setFocusPolicy(Qt::NoFocus);
        titleLayout->addWidget(logo);
    }
    infoLayout->addWidget(title);

    auto* line = new QFrame(info);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    infoLayout->addWidget(line);

    QFrame* tips = makeFrame(info, "frmOperateTips");
    auto* tipsLayout = new QVBoxLayout(tips);
    tipsLayout->setObjectName(QStringLiteral("verticalLayout"));
    tipsLayout->setSpacing(20);
    infoLayout->addWidget(tips);

    // All 14 rows are created here, alternatives included. A hidden frame takes no room in the
    // layout, so the rows that remain close up without gaps.
    for (const Row& row : noteRows()) {
        QFrame* frame = makeFrame(tips, row.name);
        auto* rowLayout = new QHBoxLayout(frame);
        rowLayout->setSpacing(0);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        for (const Part& part : row.parts) {
            QWidget* widget = nullptr;
            if (part.kind == Kind::Label) {
                widget = new QLabel(frame);
                widget->setObjectName(QLatin1String(part.name));
            } else if (part.kind == Kind::Tool) {
                widget = makeInlineButton(frame, part.name);
            } else {
                auto* push = new QPushButton(frame);
                push->setObjectName(QLatin1String(part.name));
                push->setFocusPolicy(Qt::NoFocus);
                widget = push;
            }
            m_texts.append({ widget, part.text });
            rowLayout->addWidget(widget);
        }
        // Pushes the parts together at the left; otherwise they would spread over the width of the
        // row.
        rowLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        tipsLayout->addWidget(frame);
    }
    retranslate();
}

// Translates from the stored source texts and not from what the widgets show, so it can run any
// number of times and switch between languages. Visibility is left alone, so the choice of rows
// survives a language change.
void GettingStartedFrm::retranslate()
{
    setWindowTitle(tr("Frame"));
    // as_const keeps the range loop from detaching the list, which would copy it if it were
    // shared.
    for (const auto& entry : std::as_const(m_texts)) {
        const QString text = tr(entry.second);
        // QAbstractButton covers both tool and push buttons. A widget that is neither label nor
        // button would be skipped without a message.
        if (auto* label = qobject_cast<QLabel*>(entry.first))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(entry.first))
            button->setText(text);
    }
}

// Searches the whole tree below the page, so it finds frames as well as the labels and buttons
// inside them. Returns null if no widget has the name.
QWidget* GettingStartedFrm::child(const char* name) const
{
    return findChild<QWidget*>(QLatin1String(name));
}

// Settles the visible rows once, from the constructor. Later steps override earlier ones, so their
// order matters. For example, a product without zenithProduct that takes video and DVD and allows
// editing ends with frmMediaNote1, frmEditNote4, frmHaveEdit3 and frmHaveEdit4, which read as
// steps 1 to 4.
void GettingStartedFrm::chooseRows()
{
    const bool zenith = OmProductInfo::productSwitch("zenithProduct");
    const bool bd = OmProductInfo::productSwitch("enableBDInput");
    const bool dvd = OmProductInfo::productSwitch("enableDVDInput");
    const bool video = OmProductInfo::productSwitch("enableVideoInput");
    const bool audioOnly = OmProductInfo::productSwitch("isOnlyAudioOutput");
    const bool noEdit = OmProductInfo::productSwitch("notEnableEdit");
    // The parameter is read only when the switch is set; a missing or non-numeric value converts
    // to 0 and does not match.
    const bool profileFixed = OmProductInfo::productSwitch("ProfileChangeDisabled")
                              && OmProductInfo::instance()->extendParam(QStringLiteral("profile_item_id")).toInt() == 473;

    auto show = [this](const char* name, bool visible) {
        if (QWidget* widget = child(name))
            widget->setVisible(visible);
    };

    show("lblCUDALogo", OmProductInfo::productSwitch("showCUDAControls"));
    show("lblATILogo", OmProductInfo::productSwitch("showATIControls"));

    // Leaving out the editing step moves the later ones up: the profile is step 2 and converting
    // step 3 instead of 3 and 4. One pair is hidden here and the other stays visible.
    if (noEdit) {
        show("frmHaveEdit3", false);
        show("frmHaveEdit4", false);
    } else {
        show("frmNoEdit2", false);
        show("frmNoEdit3", false);
    }
    // Starts hidden and is brought back only by the profileFixed case at the end.
    show("frmOnlyVideoNote", false);

    // Counts how many kinds of input the product takes, from 0 to 3; the choice of both the input
    // row and the edit row depends on it.
    const int inputs = int(video) + int(dvd) + int(bd);
    const char* inputRows[] = { "frmVideoNote1", "frmDVDNote1", "frmBDNote1", "frmMediaNote1", "frmOnlyVideoNote" };
    // Shows the named input row and hides the other four. Names are compared by content, since
    // equal literals need not share an address.
    auto onlyInputRow = [&](const char* keep) {
        for (const char* name : inputRows)
            show(name, qstrcmp(name, keep) == 0);
    };
    if (inputs == 1) {
        show("frmVideoNote1", video);
        show("frmDVDNote1", dvd);
        show("frmBDNote1", bd);
        show("frmMediaNote1", false);
        show("frmOnlyVideoNote", false);
    } else if (inputs == 2 && dvd && bd) {
        onlyInputRow("frmDVDNote1");
    } else if (inputs == 2) {
        // Of two inputs that are not both discs, one is video and the other a disc, so the row
        // with both buttons fits. Video and BD, for instance, give "1. Click Load Disc or Add File
        // to import files."
        onlyInputRow("frmMediaNote1");
        show("lblBtnAddFile_2", video);
        show("lblBtnLoadDVD_2", dvd || bd);
    } else if (inputs == 3) {
        onlyInputRow("frmMediaNote1");
    }

    const char* editRows[] = { "frmEditNote", "frmEditNote1", "frmEditNote2", "frmEditNote3", "frmEditNote4" };
    // Stays null when editing is off, and the loop below then hides all five edit rows.
    const char* editRow = nullptr;
    if (!noEdit) {
        // The condition covers both tests: a zenith product gets the audio row only with a single
        // input and audio-only output, and the video row otherwise. With video, DVD and audio-only
        // output, inputs is 2, so frmEditNote is chosen.
        if (zenith)
            editRow = inputs == 1 && audioOnly ? "frmEditNote1" : "frmEditNote";
        else if (inputs == 1)
            editRow = audioOnly ? "frmEditNote3" : "frmEditNote2";
        else
            editRow = "frmEditNote4";
    }
    for (const char* name : editRows)
        show(name, editRow && qstrcmp(name, editRow) == 0);

    // Must come last, as it overrides rows chosen above. Without the comma and the 3D button,
    // frmEditNote reads "2. Click Clip and Edit to edit video file.", and the step for adding
    // files speaks of video files alone.
    if (profileFixed) {
        show("label_4", false);
        show("lblBtn3D", false);
        show("frmVideoNote1", false);
        show("frmOnlyVideoNote", true);
    }
}

void GettingStartedFrm::dragEnterEvent(QDragEnterEvent* event)
{
    CxFileDrop::acceptDrag(event);
}

// Qt asks again at each move of the pointer, so the same test as on entering is applied to keep
// the answer consistent.
void GettingStartedFrm::dragMoveEvent(QDragMoveEvent* event)
{
    CxFileDrop::acceptDrag(event);
}

// The page changes nothing while a drag is over it, so there is nothing to undo when the drag
// leaves.
void GettingStartedFrm::dragLeaveEvent(QDragLeaveEvent*) {}

void GettingStartedFrm::dropEvent(QDropEvent* event)
{
    // Addresses without a local path stay as empty names; the panel skips them.
    QStringList files;
    // The names are passed on only if takeDrop reports success; the page itself opens no file and
    // leaves that to the receiver of fileDropped.
    if (CxFileDrop::takeDrop(event, files))
        emit fileDropped(files);
}

void GettingStartedFrm::changeEvent(QEvent* event)
{
    // Qt sends this event to widgets when a translator is installed or removed. The base class
    // gets every event afterwards, this one included, so its own handling is kept.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
