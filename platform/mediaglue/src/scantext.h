/*
 * Writes records as plain text and reads them back. ScanWriter appends a tag and its words through
 * chained calls, and finish() adds the end line; ScanReader moves from line to line with next()
 * and hands out the words in order. Words carry no names or types, so a reader must ask for them
 * in the order in which they were written.
 */
#pragma once

#include <QByteArray>
#include <QList>

#include <cmath>

namespace mg {

// The disc reader's records as lines of space-separated words: a tag, then
// numbers and hex-coded texts, the last line "E". Readers take what the
// words give and stop at nonsense; a missing word reads as 0 or empty.
class ScanWriter
{
public:
    ScanWriter& line(const char* tag)
    {
        if (!m_text.isEmpty())
            m_text += '\n';
        m_text += tag;
        return *this;
    }
    ScanWriter& number(long long value)
    {
        m_text += ' ' + QByteArray::number(value);
        return *this;
    }
    ScanWriter& real(double value)
    {
        // 17 significant digits bring any double back exactly; infinities and NaN are written as
        // 0.
        m_text += ' ' + QByteArray::number(std::isfinite(value) ? value : 0.0, 'g', 17);
        return *this;
    }
    ScanWriter& text(const QByteArray& value)
    {
        // An empty text needs a word of its own, or the words after it would shift. "-" cannot be
        // mistaken for hex.
        m_text += ' ' + (value.isEmpty() ? QByteArray("-") : value.toHex());
        return *this;
    }
    QByteArray finish() const { return m_text + (m_text.isEmpty() ? "E\n" : "\nE\n"); }

private:
    QByteArray m_text;
};

class ScanReader
{
public:
    explicit ScanReader(const QByteArray& text)
        : m_lines(text.split('\n'))
    {
    }
    // Skips blank lines and returns false at the end line or when the lines run out; whole() then
    // tells which of the two it was.
    bool next()
    {
        while (m_at < m_lines.size()) {
            m_words = m_lines.at(m_at++).split(' ');
            m_word = 1;
            if (m_words.first() == "E") {
                m_whole = true;
                return false;
            }
            if (!m_words.first().isEmpty())
                return true;
        }
        return false;
    }
    // Valid only after a call of next(), as there are no words before it.
    QByteArray tag() const { return m_words.first(); }
    bool hasMore() const { return m_word < m_words.size(); }
    // A word that is no number, or does not fit an int, reads as 0 and is still used up.
    int number() { return hasMore() ? m_words.at(m_word++).toInt() : 0; }
    double real()
    {
        const double value = hasMore() ? m_words.at(m_word++).toDouble() : 0.0;
        return std::isfinite(value) ? value : 0.0;
    }
    QByteArray text()
    {
        const QByteArray word = hasMore() ? m_words.at(m_word++) : QByteArray("-");
        return word == "-" ? QByteArray() : QByteArray::fromHex(word);
    }
    bool whole() const { return m_whole; }

private:
    QList<QByteArray> m_lines;
    QList<QByteArray> m_words;
    qsizetype m_at = 0;
    qsizetype m_word = 1;
    bool m_whole = false;
};

} // namespace mg
