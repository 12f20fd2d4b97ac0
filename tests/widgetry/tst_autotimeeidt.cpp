/*
 * Checks that the text, the count of seconds and the clock time of one editor stay in step,
 * whether the value comes from a setter, from typed text or from arrow and page keys. A value is
 * clamped when it is set, so tests that need long times raise the maximum first. Signal spies
 * count the reports, which shows that a call or a key press leaving the value alone stays silent.
 * QtTest runs each table-driven test once per row of the matching _data function.
 */
#include "omautotimeeidt.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The duration editor: QTimeEdit calls for the callers of today, seconds
// past a day for long media, typing and stepping like a user.
class TstAutoTimeEidt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typedPastADay();
    void secondsPastADay();
    void timeCalls();
    void texts_data();
    void texts();
    void validation_data();
    void validation();
    void stepsBySection_data();
    void stepsBySection();
    void unfinishedTextFallsBack();
};

void TstAutoTimeEidt::initTestCase()
{
    // One fixed style keeps the results from depending on the desktop's own.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TstAutoTimeEidt::typedPastADay()
{
    OmAutoTimeEidt edit;
    edit.setDisplayFormat(QStringLiteral("hh:mm:ss"));
    edit.setMaximumSeconds(100 * 3600);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QSignalSpy seconds(&edit, &OmAutoTimeEidt::secondsChanged);

    // With everything selected, the first typed character replaces the old text instead of being
    // inserted into it.
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("25:00:00"));
    QCOMPARE(edit.seconds(), 90000);
    QCOMPARE(edit.text(), QStringLiteral("25:00:00"));
    // One report for eight keystrokes: texts with fewer than three parts are unfinished, and
    // "25:00:0" already reads as 90000, so the last zero changes nothing.
    QCOMPARE(seconds.size(), 1);
    QCOMPARE(seconds.at(0).at(0).toInt(), 90000);
    // Read as a time of day, a day or more is the last second of the day.
    QCOMPARE(edit.time(), QTime(23, 59, 59));
}

void TstAutoTimeEidt::secondsPastADay()
{
    OmAutoTimeEidt edit;
    QSignalSpy seconds(&edit, &OmAutoTimeEidt::secondsChanged);
    QSignalSpy times(&edit, &OmAutoTimeEidt::timeChanged);

    // Without a larger maximum the editor stops at 23:59:59, as a QTimeEdit.
    edit.setSeconds(90000);
    QCOMPARE(edit.seconds(), 86399);

    edit.setMaximumSeconds(200 * 3600);
    edit.setSeconds(123 * 3600 + 4 * 60 + 5);
    QCOMPARE(edit.text(), QStringLiteral("123:04:05"));
    // One report for the clamped 86399 and one for 443045; raising the maximum in between left the
    // value alone and added none.
    QCOMPARE(seconds.size(), 2);
    // timeChanged follows the seconds, not the clock time: 86399 and 443045 both read as 23:59:59,
    // yet the second change is reported too.
    QCOMPARE(times.size(), 2);

    // Lowering the maximum pulls the value in and reports it.
    edit.setMaximumSeconds(48 * 3600);
    QCOMPARE(edit.seconds(), 48 * 3600);
    QCOMPARE(edit.text(), QStringLiteral("48:00:00"));
    QCOMPARE(seconds.size(), 3);
}

void TstAutoTimeEidt::timeCalls()
{
    OmAutoTimeEidt edit;
    edit.setDisplayFormat(QStringLiteral("hh:mm:ss"));
    edit.setCurrentSection(QDateTimeEdit::SecondSection);
    edit.setTimeRange(QTime(0, 0), QTime(0, 0, 30));
    QSignalSpy times(&edit, &OmAutoTimeEidt::timeChanged);

    edit.setTime(QTime(0, 0, 45));
    QCOMPARE(edit.time(), QTime(0, 0, 30));
    QCOMPARE(times.size(), 1);
    // The report carries the clamped 30 seconds, not the 45 asked for.
    QCOMPARE(times.at(0).at(0).toTime(), QTime(0, 0, 30));

    // Setting the shown time again says nothing, as a QTimeEdit.
    edit.setTime(QTime(0, 0, 30));
    QCOMPARE(times.size(), 1);
    // An invalid QTime is ignored; it neither clears the value nor resets it to the minimum.
    edit.setTime(QTime());
    QCOMPARE(edit.time(), QTime(0, 0, 30));

    // The current 30 seconds lie inside the new range, so it is the next call, with 5, that tests
    // the lower bound.
    edit.setTimeRange(QTime(0, 0, 10), QTime(1, 0));
    edit.setTime(QTime(0, 0, 5));
    QCOMPARE(edit.time(), QTime(0, 0, 10));
    QCOMPARE(edit.currentSection(), QDateTimeEdit::SecondSection);
    // Setting a time rewrites the text, and the chosen section has to be selected again
    // afterwards: here the "10" of 00:00:10.
    QCOMPARE(edit.findChild<QLineEdit*>()->selectedText(), QStringLiteral("10"));
}

void TstAutoTimeEidt::texts_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("padded") << "hh:mm:ss" << 3723 << "01:02:03";
    QTest::newRow("unpadded") << "h:mm:ss" << 3723 << "1:02:03";
    QTest::newRow("zero") << "hh:mm:ss" << 0 << "00:00:00";
    QTest::newRow("hundred hours") << "hh:mm:ss" << 100 * 3600 + 59 << "100:00:59";
    // A format without hours falls back to the padded form, so 61 seconds show as 00:01:01 and not
    // as 01:01.
    QTest::newRow("unknown format") << "mm:ss" << 61 << "00:01:01";
}

void TstAutoTimeEidt::texts()
{
    QFETCH(QString, format);
    QFETCH(int, seconds);
    QFETCH(QString, text);

    OmAutoTimeEidt edit;
    // The default maximum of 86399 would cut the hundred hours row, 360059 seconds, short.
    edit.setMaximumSeconds(1000 * 3600);
    edit.setDisplayFormat(format);
    edit.setSeconds(seconds);
    QCOMPARE(edit.text(), text);
    // The text must read back to the same count, with padded and unpadded hours alike.
    QCOMPARE(OmAutoTimeEidt::secondsFromText(text), seconds);
}

void TstAutoTimeEidt::validation_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");

    // Maximum 30 hours.
    QTest::newRow("whole") << "29:59:59" << int(QValidator::Acceptable);
    QTest::newRow("short parts") << "1:2:3" << int(QValidator::Acceptable);
    // 108001 seconds against a maximum of 108000: Intermediate rather than Invalid, so the user
    // can go on editing the text.
    QTest::newRow("too long") << "30:00:01" << int(QValidator::Intermediate);
    QTest::newRow("typing") << "12:5" << int(QValidator::Intermediate);
    QTest::newRow("empty") << "" << int(QValidator::Intermediate);
    // Minutes and seconds stop at 59 and do not carry over, so 01:60:00 is not taken as two hours.
    QTest::newRow("minutes 60") << "01:60:00" << int(QValidator::Invalid);
    QTest::newRow("seconds 75") << "01:00:75" << int(QValidator::Invalid);
    QTest::newRow("letters") << "1a:00:00" << int(QValidator::Invalid);
    QTest::newRow("four parts") << "1:00:00:00" << int(QValidator::Invalid);
    QTest::newRow("negative") << "-1:00:00" << int(QValidator::Invalid);
}

void TstAutoTimeEidt::validation()
{
    QFETCH(QString, input);
    QFETCH(int, state);

    OmAutoTimeEidt edit;
    edit.setMaximumSeconds(30 * 3600);
    // validate takes the cursor position by reference, so it needs a variable even though the test
    // ignores it.
    int pos = 0;
    QCOMPARE(int(edit.validate(input, pos)), state);
}

void TstAutoTimeEidt::stepsBySection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("seconds");

    // Maximum 48 hours.
    const int dayEnd = 23 * 3600 + 59 * 60 + 30;
    // 86370 plus 3600 is 89970, shown as 24:59:30; the hour does not wrap to 0 as on a clock.
    QTest::newRow("hour up past a day") << dayEnd << int(QDateTimeEdit::HourSection) << int(Qt::Key_Up) << dayEnd + 3600;
    // The minute carries into the hour: 23:59:30 becomes 24:00:30.
    QTest::newRow("minute up") << dayEnd << int(QDateTimeEdit::MinuteSection) << int(Qt::Key_Up) << dayEnd + 60;
    QTest::newRow("second down") << dayEnd << int(QDateTimeEdit::SecondSection) << int(Qt::Key_Down) << dayEnd - 1;
    QTest::newRow("page up is ten hours") << dayEnd << int(QDateTimeEdit::HourSection) << int(Qt::Key_PageUp) << dayEnd + 36000;
    // 47:30:00 plus an hour would be 174600, so the step ends at the maximum of 172800 instead of
    // being refused.
    QTest::newRow("stops at the maximum") << 47 * 3600 + 1800 << int(QDateTimeEdit::HourSection) << int(Qt::Key_Up) << 48 * 3600;
    QTest::newRow("stops at zero") << 1800 << int(QDateTimeEdit::HourSection) << int(Qt::Key_Down) << 0;
}

void TstAutoTimeEidt::stepsBySection()
{
    QFETCH(int, from);
    QFETCH(int, section);
    QFETCH(int, key);
    QFETCH(int, seconds);

    OmAutoTimeEidt edit;
    edit.setMaximumSeconds(48 * 3600);
    edit.setSeconds(from);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    // The key steps whichever section is current, so the section is chosen last, just before the
    // key press.
    edit.setCurrentSection(QDateTimeEdit::Section(section));
    QTest::keyClick(&edit, Qt::Key(key));
    QCOMPARE(edit.seconds(), seconds);
    QCOMPARE(int(edit.currentSection()), section);
}

void TstAutoTimeEidt::unfinishedTextFallsBack()
{
    OmAutoTimeEidt edit;
    edit.setMaximumSeconds(10 * 3600);
    edit.setSeconds(3600);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QSignalSpy seconds(&edit, &OmAutoTimeEidt::secondsChanged);

    // Over the maximum: accepted while typing, never taken.
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("12:00:00"));
    // 12:00:00 is 43200 seconds against a maximum of 36000, so the editor keeps its 3600 while the
    // text shows something else.
    QCOMPARE(edit.seconds(), 3600);
    QTest::keyClick(&edit, Qt::Key_Return);
    // Return ends the edit and puts back the text of the last accepted value.
    QCOMPARE(edit.text(), QStringLiteral("01:00:00"));

    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("2:"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.text(), QStringLiteral("01:00:00"));
    // Neither attempt changed the value, so falling back must not be reported as a change.
    QCOMPARE(seconds.size(), 0);
}

QTEST_MAIN(TstAutoTimeEidt)
#include "tst_autotimeeidt.moc"
