/*
 * Edits a duration as three parts split by colons while holding it as a plain number of seconds in
 * m_seconds. Setters, steps and typed text all go through changeSeconds(), which signals only a
 * real change. Typing leaves the text alone and changes the value only once the text is complete
 * and in range; when editing finishes, showValue() writes the text anew from the value. m_section
 * follows the cursor and decides which unit a step changes.
 */
#include "omautotimeeidt.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace {

constexpr int kDay = 24 * 3600;
constexpr int kMaxHourDigits = 5; // keeps the seconds inside an int
// Indexed by m_section, so the order must stay hours, minutes, seconds.
constexpr int kSectionSeconds[] = { 3600, 60, 1 };

// An invalid time counts as 0, and milliseconds are cut off.
int secondsOfTime(const QTime& time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

} // namespace

OmAutoTimeEidt::OmAutoTimeEidt(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(lineEdit(), &QLineEdit::textEdited, this, &OmAutoTimeEidt::onTextEdited);
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, [this] { m_section = sectionIndex(); });
    // A half-typed or out-of-range text goes back to the value on leaving.
    connect(this, &QAbstractSpinBox::editingFinished, this, &OmAutoTimeEidt::showValue);
    showValue();
}

void OmAutoTimeEidt::setDisplayFormat(const QString& format)
{
    m_padHours = format.trimmed() != QLatin1String("h:mm:ss");
    showValue();
}

QString OmAutoTimeEidt::displayFormat() const
{
    return m_padHours ? QStringLiteral("hh:mm:ss") : QStringLiteral("h:mm:ss");
}

void OmAutoTimeEidt::setCurrentSection(QDateTimeEdit::Section section)
{
    switch (section) {
    case QDateTimeEdit::HourSection:
        selectSection(0);
        break;
    case QDateTimeEdit::MinuteSection:
        selectSection(1);
        break;
    case QDateTimeEdit::SecondSection:
        selectSection(2);
        break;
    default:
        break;
    }
}

QDateTimeEdit::Section OmAutoTimeEidt::currentSection() const
{
    static const QDateTimeEdit::Section sections[] = { QDateTimeEdit::HourSection,
                                                       QDateTimeEdit::MinuteSection,
                                                       QDateTimeEdit::SecondSection };
    return sections[m_section];
}

void OmAutoTimeEidt::setTimeRange(const QTime& minimum, const QTime& maximum)
{
    setSecondsRange(secondsOfTime(minimum), secondsOfTime(maximum));
}

void OmAutoTimeEidt::setTime(const QTime& time)
{
    if (time.isValid())
        setSeconds(secondsOfTime(time));
}

QTime OmAutoTimeEidt::time() const
{
    // addSecs() wraps at midnight: 90000 seconds would read as 01:00:00, hence the fixed last
    // second of the day.
    return m_seconds < kDay ? QTime(0, 0).addSecs(m_seconds) : QTime(23, 59, 59);
}

void OmAutoTimeEidt::setSecondsRange(int minimum, int maximum)
{
    // Limits are repaired, not refused: a negative minimum becomes 0, and a maximum below the
    // minimum is raised to it. The value is then pulled inside, so 50 under a new range of 60 to
    // 100 becomes 60 and is signalled.
    m_minimum = qMax(0, minimum);
    m_maximum = qMax(m_minimum, maximum);
    changeSeconds(qBound(m_minimum, m_seconds, m_maximum), true);
}

void OmAutoTimeEidt::setMinimumSeconds(int minimum)
{
    // A minimum above the present maximum pushes the maximum up with it; setMaximumSeconds() pulls
    // the minimum down in the same way.
    setSecondsRange(minimum, qMax(minimum, m_maximum));
}

void OmAutoTimeEidt::setMaximumSeconds(int maximum)
{
    setSecondsRange(qMin(m_minimum, maximum), maximum);
}

void OmAutoTimeEidt::setSeconds(int seconds)
{
    changeSeconds(qBound(m_minimum, seconds, m_maximum), true);
}

// Typing passes false for updateText, because rewriting the text would move the cursor under the
// user's hands. The value is stored before the signals go out, so slots already read the new one.
void OmAutoTimeEidt::changeSeconds(int seconds, bool updateText)
{
    const bool changed = seconds != m_seconds;
    m_seconds = seconds;
    if (updateText)
        showValue();
    if (!changed)
        return;
    emit secondsChanged(m_seconds);
    emit timeChanged(time());
}

QString OmAutoTimeEidt::textFromSeconds(int seconds) const
{
    seconds = qMax(0, seconds);
    // 3725 gives "01:02:05", or "1:02:05" without padding. The width is only a minimum, so 360000
    // gives "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, m_padHours ? 2 : 1, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int OmAutoTimeEidt::secondsFromText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,%1}):(\\d{1,2}):(\\d{1,2})\\s*$")
                                                .arg(kMaxHourDigits));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return -1;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).toInt();
    // The pattern lets two-digit parts up to 99 through, so "1:75:00" is turned down here.
    if (minutes > 59 || seconds > 59)
        return -1;
    return hours * 3600 + minutes * 60 + seconds;
}

QValidator::State OmAutoTimeEidt::validate(QString& input, int&) const
{
    // Up to three parts while typing; minutes and seconds never reach 60.
    static const QRegularExpression partial(QStringLiteral("^\\s*\\d{0,%1}(:\\d{0,2}){0,2}\\s*$")
                                                .arg(kMaxHourDigits));
    if (!partial.match(input).hasMatch())
        return QValidator::Invalid;
    const QStringList parts = input.trimmed().split(QLatin1Char(':'));
    for (int i = 1; i < parts.size(); ++i) {
        // An empty part reads as 0 and passes, so a part can be cleared and typed again.
        if (parts.at(i).toInt() > 59)
            return QValidator::Invalid;
    }
    const int seconds = secondsFromText(input);
    // Intermediate lets the keystroke stand, as the text may still become valid; Invalid would
    // block it and make some values impossible to type.
    if (seconds < 0 || seconds < m_minimum || seconds > m_maximum)
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void OmAutoTimeEidt::fixup(QString& input) const
{
    input = textFromSeconds(m_seconds);
}

void OmAutoTimeEidt::onTextEdited(const QString& text)
{
    const int seconds = secondsFromText(text);
    // m_minimum is never below 0, so the -1 of an unreadable text fails this test too.
    if (seconds >= m_minimum && seconds <= m_maximum)
        changeSeconds(seconds, false);
}

void OmAutoTimeEidt::showValue()
{
    // setText() moves the cursor to the end, and the cursor connection would then turn the section
    // to seconds, so it is saved first.
    const int section = m_section;
    const QString text = textFromSeconds(m_seconds);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    selectSection(section);
}

int OmAutoTimeEidt::sectionIndex() const
{
    const QString text = lineEdit()->text();
    // The colons left of the cursor give the section: in "01:02:05" with the cursor after "01:0"
    // there is one, so minutes.
    const int colons = text.left(lineEdit()->cursorPosition()).count(QLatin1Char(':'));
    return qBound(0, colons, 2);
}

void OmAutoTimeEidt::selectSection(int index)
{
    const QString text = lineEdit()->text();
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int colon = text.indexOf(QLatin1Char(':'), start);
        if (colon < 0)
            break;
        start = colon + 1;
    }
    int end = text.indexOf(QLatin1Char(':'), start);
    if (end < 0)
        end = text.size();
    // For index 1 in "01:02:05" start is 3 and end is 5, which selects "02". The cursor stays
    // before the next colon, so sectionIndex() gives the same section.
    lineEdit()->setSelection(start, end - start);
    m_section = qBound(0, index, 2);
}

void OmAutoTimeEidt::stepBy(int steps)
{
    // Computed in 64 bits, since many steps of 3600 could overflow an int; the limits are applied
    // before narrowing. Steps carry over: one minute up from 00:59:30 gives 01:00:30.
    const qint64 wanted = qint64(m_seconds) + qint64(steps) * kSectionSeconds[m_section];
    const int section = m_section;
    changeSeconds(int(qBound(qint64(m_minimum), wanted, qint64(m_maximum))), true);
    selectSection(section);
}

QAbstractSpinBox::StepEnabled OmAutoTimeEidt::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (m_seconds < m_maximum)
        enabled |= StepUpEnabled;
    if (m_seconds > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void OmAutoTimeEidt::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

QSize OmAutoTimeEidt::sizeHint() const
{
    ensurePolished();
    // Measures at least 23:59:59, so a small maximum does not make the field narrower.
    const QString longest = textFromSeconds(qMax(m_maximum, kDay - 1));
    const int width = fontMetrics().horizontalAdvance(longest + QLatin1Char(' ')) + 2;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                     QSize(width, lineEdit()->sizeHint().height()), this);
}

QSize OmAutoTimeEidt::minimumSizeHint() const
{
    return sizeHint();
}
