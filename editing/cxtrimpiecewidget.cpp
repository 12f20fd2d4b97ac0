/*
 * Shows one segment as a thumbnail, a name, its start, end and duration, and a range bar, all in
 * whole seconds. Changes arrive by two paths: onTrimStartChanged() and onTrimEndChanged() take a
 * value from outside and only refresh the display, while the edit methods take what the user
 * entered, settle it against the limits, refresh and emit a signal. Both paths end in
 * updateTrimStart() or updateTrimEnd(), which write to the editors under m_bShowing so that the
 * row's own writes are not taken for user input. The limits come from initPiece(), which has to
 * run before the row is edited.
 */
#include "cxtrimpiecewidget.h"

#include "omautotimeeidt.h"
#include "omplayseekingbar.h"
#include "mgclocktext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Milliseconds are dropped. A QTime ends at 23:59:59, so the result is at most 86399 and cannot
// express a day or more.
int secondsOf(const QTime& time)
{
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

QLabel* addLabel(QWidget* parent, QHBoxLayout* layout, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    layout->addWidget(label);
    return label;
}

} // namespace

CxTrimPieceWidget::CxTrimPieceWidget(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("CxTrimPieceWidget"));
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(0, 0, 0, 0);
    labelThumbnail = new QLabel(this);
    labelThumbnail->setObjectName(QStringLiteral("labelThumbnail"));
    labelThumbnail->setFixedSize(80, 60);
    row->addWidget(labelThumbnail);

    auto* frmTrimInfo = new QFrame(this);
    frmTrimInfo->setObjectName(QStringLiteral("frmTrimInfo"));
    row->addWidget(frmTrimInfo, 1);
    auto* info = new QVBoxLayout(frmTrimInfo);
    info->setObjectName(QStringLiteral("verticalLayout"));
    info->setSpacing(0);
    info->setContentsMargins(0, 0, 0, 0);

    auto* frmTrimControl = new QFrame(frmTrimInfo);
    frmTrimControl->setObjectName(QStringLiteral("frmTrimControl"));
    info->addWidget(frmTrimControl);
    auto* control = new QHBoxLayout(frmTrimControl);
    control->setObjectName(QStringLiteral("horizontalLayout_2"));
    control->setContentsMargins(0, 0, 0, 0);
    auto addEditor = [&](const char* name) {
        auto* editor = new OmAutoTimeEidt(frmTrimControl);
        editor->setObjectName(QLatin1String(name));
        control->addWidget(editor);
        return editor;
    };
    auto addSpacer = [&] { control->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum)); };
    labelName = addLabel(frmTrimControl, control, "labelName");
    addSpacer();
    // Start, end and duration each get a caption, a plain label and an editor side by side.
    // setSelected() decides whether the label or the editor is visible.
    label = addLabel(frmTrimControl, control, "label");
    labelPieceTrimStart = addLabel(frmTrimControl, control, "labelPieceTrimStart");
    tmTrimStart = addEditor("tmTrimStart");
    addSpacer();
    label_2 = addLabel(frmTrimControl, control, "label_2");
    labelPieceTrimEnd = addLabel(frmTrimControl, control, "labelPieceTrimEnd");
    tmTrimEnd = addEditor("tmTrimEnd");
    addSpacer();
    label_3 = addLabel(frmTrimControl, control, "label_3");
    labelPieceTrimDuration = addLabel(frmTrimControl, control, "labelPieceTrimDuration");
    tmTrimDuration = addEditor("tmTrimDuration");

    auto* frmTrimRange = new QFrame(frmTrimInfo);
    frmTrimRange->setObjectName(QStringLiteral("frmTrimRange"));
    info->addWidget(frmTrimRange);
    auto* range = new QVBoxLayout(frmTrimRange);
    range->setObjectName(QStringLiteral("verticalLayout_2"));
    range->setContentsMargins(0, 0, 0, 0);
    sliderTrimRange = new OmPlaySeekingBar(frmTrimRange);
    sliderTrimRange->setObjectName(QStringLiteral("sliderTrimRange"));
    sliderTrimRange->setOrientation(Qt::Horizontal);
    range->addWidget(sliderTrimRange);
    // Has to come after all labels exist, since it writes to each of them.
    retranslateUi();

    sliderTrimRange->setTrimRangeShowOnly(true);
    sliderTrimRange->installEventFilter(this);
    labelThumbnail->installEventFilter(this);
    for (OmAutoTimeEidt* editor : { tmTrimStart, tmTrimEnd, tmTrimDuration }) {
        editor->installEventFilter(this);
        editor->setContextMenuPolicy(Qt::PreventContextMenu);
        editor->setDisplayFormat(QStringLiteral("hh:mm:ss"));
        // Steps by arrow key or wheel act on the current section, so they begin with seconds.
        editor->setCurrentSection(QDateTimeEdit::SecondSection);
        // A new row starts unselected, with the plain labels showing.
        editor->hide();
    }
    // The editors are followed in seconds, so that media of a day or more
    // keep their hours (the QTime slots are the same rules for callers).
    connect(tmTrimStart, &OmAutoTimeEidt::secondsChanged, this, [this](int s) { editStart(s); });
    connect(tmTrimEnd, &OmAutoTimeEidt::secondsChanged, this, [this](int s) { editEnd(s); });
    connect(tmTrimDuration, &OmAutoTimeEidt::secondsChanged, this, [this](int s) { editDuration(s); });
}

CxTrimPieceWidget::~CxTrimPieceWidget() = default;

void CxTrimPieceWidget::retranslateUi()
{
    labelThumbnail->setText(tr("Thumbnail"));
    // The name and the times are filled in only while empty, so a change of language keeps the
    // segment's name and the values on display.
    if (labelName->text().isEmpty())
        labelName->setText(tr("TextLabel"));
    label->setText(tr("Start:"));
    label_2->setText(tr("End:"));
    label_3->setText(tr("Duration:"));
    for (QLabel* time : { labelPieceTrimStart, labelPieceTrimEnd, labelPieceTrimDuration })
        if (time->text().isEmpty())
            time->setText(QStringLiteral("00:00:00"));
}

QString CxTrimPieceWidget::timeText(int seconds)
{
    return mgClockText(seconds);
}

// Only total is corrected, to at least 0. The other values are stored as given, so the caller must
// pass a start and end that lie in order within total.
void CxTrimPieceWidget::initPiece(const QString& name, int total, int start, int end, int minLength,
                                  CxTrimMediaItem* segment)
{
    m_nTotal = qMax(0, total);
    m_nStart = start;
    m_nEnd = end;
    m_nMinLength = minLength;
    m_pSegment = segment;
    labelName->setText(name);
    // Setting a range may make an editor adjust its value and report it. The flag keeps such a
    // report from being handled as an edit while the row is still being set up.
    m_bShowing = true;
    for (OmAutoTimeEidt* editor : { tmTrimStart, tmTrimEnd, tmTrimDuration })
        editor->setSecondsRange(0, m_nTotal);
    m_bShowing = false;
    sliderTrimRange->setRange(0, m_nTotal);
    sliderTrimRange->setUsableRange(start, end);
    // Both bounds are stored by now, which matters because either update also computes the
    // duration from the two of them.
    updateTrimStart();
    updateTrimEnd();
}

void CxTrimPieceWidget::setName(const QString& name)
{
    labelName->setText(name);
}

QString CxTrimPieceWidget::name() const
{
    return labelName->text();
}

void CxTrimPieceWidget::setSelected(bool selected)
{
    for (QLabel* time : { labelPieceTrimStart, labelPieceTrimEnd, labelPieceTrimDuration })
        time->setVisible(!selected);
    for (OmAutoTimeEidt* editor : { tmTrimStart, tmTrimEnd, tmTrimDuration })
        editor->setVisible(selected);
}

// A null image brings back the label's text, because eventFilter() paints only a non-null one. The
// result is true for every image.
bool CxTrimPieceWidget::setThumbnail(const QImage& image, bool isFrame)
{
    m_thumbnail = image;
    m_bFrame = isFrame;
    update();
    labelThumbnail->update();
    return true;
}

// Emits nothing and checks no limits, so whoever sets the value must keep it valid. The silence
// also prevents a loop when the sender listens to trimStartChanged().
void CxTrimPieceWidget::onTrimStartChanged(int start)
{
    if (start == m_nStart)
        return;
    m_nStart = start;
    updateTrimStart();
}

void CxTrimPieceWidget::onTrimEndChanged(int end)
{
    if (end == m_nEnd)
        return;
    m_nEnd = end;
    updateTrimEnd();
}

void CxTrimPieceWidget::showInEditor(OmAutoTimeEidt* editor, int seconds)
{
    // The previous flag is restored instead of plain false, so a call made while the flag is
    // already set leaves the outer guard in place.
    const bool showing = m_bShowing;
    m_bShowing = true;
    editor->setSeconds(seconds);
    m_bShowing = showing;
}

// Expects the new start in m_nStart already. The end stays where it is, so the duration has to be
// shown anew as well.
void CxTrimPieceWidget::updateTrimStart()
{
    labelPieceTrimStart->setText(timeText(m_nStart));
    showInEditor(tmTrimStart, m_nStart);
    labelPieceTrimDuration->setText(timeText(m_nEnd - m_nStart));
    showInEditor(tmTrimDuration, m_nEnd - m_nStart);
    sliderTrimRange->setMinUsablePos(m_nStart);
}

void CxTrimPieceWidget::updateTrimEnd()
{
    labelPieceTrimEnd->setText(timeText(m_nEnd));
    showInEditor(tmTrimEnd, m_nEnd);
    labelPieceTrimDuration->setText(timeText(m_nEnd - m_nStart));
    showInEditor(tmTrimDuration, m_nEnd - m_nStart);
    sliderTrimRange->setMaxUsablePos(m_nEnd);
}

void CxTrimPieceWidget::onTimeTrimStartChanged(const QTime& time)
{
    editStart(secondsOf(time));
}

void CxTrimPieceWidget::onTimeTrimEndChanged(const QTime& time)
{
    editEnd(secondsOf(time));
}

void CxTrimPieceWidget::onTimeTrimDurationChanged(const QTime& time)
{
    editDuration(secondsOf(time));
}

// A start too close to the end is pulled back to keep the minimum length: with end 30 and minimum
// 5, an entry of 28 becomes 25. If the end itself is below the minimum, the latest start is 0.
void CxTrimPieceWidget::editStart(int s)
{
    if (m_bShowing || s == m_nStart)
        return;
    const int latest = qMax(0, m_nEnd - m_nMinLength);
    if (s > latest) {
        // The editor is corrected before the second call because that call returns at once when
        // the start is already at the limit. Without this the editor would go on showing the
        // rejected value.
        showInEditor(tmTrimStart, latest);
        editStart(latest);
        return;
    }
    m_nStart = s;
    updateTrimStart();
    emit trimStartChanged(s);
}

void CxTrimPieceWidget::editEnd(int e)
{
    if (m_bShowing || e == m_nEnd)
        return;
    if (e - m_nMinLength < m_nStart) {
        // The end is pushed out to keep the minimum length: with total 60, start 10 and minimum 5,
        // an entry of 12 becomes 15.
        const int earliest = qMin(m_nTotal, m_nStart + m_nMinLength);
        showInEditor(tmTrimEnd, earliest);
        editEnd(earliest);
        return;
    }
    m_nEnd = e;
    updateTrimEnd();
    emit trimEndChanged(e);
}

// The start stays fixed and the end moves, so a new duration is reported through trimEndChanged().
// With start 50, total 60 and minimum 5, an entry of 20 is cut to 10 and the end becomes 60, while
// an entry of 3 is raised to 5 and the end becomes 55.
void CxTrimPieceWidget::editDuration(int d)
{
    if (m_bShowing || m_nStart + d == m_nEnd)
        return;
    int settled = d;
    if (d < m_nMinLength)
        settled = m_nMinLength;
    else if (m_nStart + d > m_nTotal)
        settled = m_nTotal - m_nStart;
    if (settled != d) {
        showInEditor(tmTrimDuration, settled);
        editDuration(settled);
        return;
    }
    editEnd(m_nStart + d);
}

bool CxTrimPieceWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Painting on the label from here works because the filter runs during the label's own paint
    // event. The image is stretched to the label's rectangle without keeping its proportions, and
    // returning true keeps the label from drawing its text over it.
    if (watched == labelThumbnail && event->type() == QEvent::Paint && !m_thumbnail.isNull()) {
        QPainter painter(labelThumbnail);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(labelThumbnail->rect(), m_thumbnail);
        return true;
    }
    // The bar receives its presses itself, so the row would not learn of them through
    // mousePressEvent(). Returning false still lets the bar handle the press.
    if (watched == sliderTrimRange && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit itemClicked(this);
        return false;
    }
    if (event->type() == QEvent::KeyPress
        && (watched == tmTrimStart || watched == tmTrimEnd || watched == tmTrimDuration)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Swallowed so that confirming a time does not travel on to the dialog and trigger its
        // default button. The editor does not see the key either.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

void CxTrimPieceWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepting the event keeps the press from going on to the parent widgets. Other buttons take
    // the default path and do not select the row.
    if (event->button() == Qt::LeftButton) {
        emit itemClicked(this);
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void CxTrimPieceWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}
