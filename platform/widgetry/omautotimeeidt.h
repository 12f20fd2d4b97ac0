#pragma once

#include "widgetry_global.h"

#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QTime>

// A duration editor "hh:mm:ss" whose hours go on past 23. It takes the calls
// of a QTimeEdit (display format, current section, time range, time and
// timeChanged) and, for durations of a day or more, the same in seconds.
// Through the QTime calls a duration of a day or more reads as 23:59:59.
class WIDGETRY_EXPORT OmAutoTimeEidt : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(int seconds READ seconds WRITE setSeconds NOTIFY secondsChanged USER true)
public:
    explicit OmAutoTimeEidt(QWidget* parent = nullptr);

    // "hh:mm:ss" pads the hours to two digits, "h:mm:ss" does not; any other
    // format is taken as "hh:mm:ss".
    void setDisplayFormat(const QString& format);
    QString displayFormat() const;

    void setCurrentSection(QDateTimeEdit::Section section);
    QDateTimeEdit::Section currentSection() const;

    void setTimeRange(const QTime& minimum, const QTime& maximum);
    QTime time() const;

    void setSecondsRange(int minimum, int maximum);
    void setMinimumSeconds(int minimum);
    void setMaximumSeconds(int maximum);
    int minimumSeconds() const { return m_minimum; }
    int maximumSeconds() const { return m_maximum; }
    int seconds() const { return m_seconds; }

    QString textFromSeconds(int seconds) const;
    // -1 when the text is no duration.
    static int secondsFromText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setTime(const QTime& time);
    void setSeconds(int seconds);

signals:
    void timeChanged(const QTime& time);
    void secondsChanged(int seconds);

protected:
    StepEnabled stepEnabled() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void showValue();
    void selectSection(int index);
    int sectionIndex() const;
    void changeSeconds(int seconds, bool updateText);

    int m_seconds = 0;
    int m_minimum = 0;
    int m_maximum = 24 * 3600 - 1;
    bool m_padHours = true;
    int m_section = 2; // 0 hours, 1 minutes, 2 seconds
};
