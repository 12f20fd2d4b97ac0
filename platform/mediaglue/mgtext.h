#pragma once

// Reading and writing the fixed-width text fields of the engine records.
// Paths are refused when they do not fit (a cut path names another file);
// every other text is cut on a UTF-8 character boundary. Fields are always
// left terminated, and reads never run past the field.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>
#include <type_traits>

// Clears a record to all zero bytes, as a fresh record must be.
template <typename T>
inline void mgClear(T& record)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain records");
    std::memset(static_cast<void*>(&record), 0, sizeof(T));
}

// Length of the longest prefix of text that fits in limit bytes without
// splitting a UTF-8 sequence.
inline int mgUtf8Prefix(const QByteArray& text, int limit)
{
    if (text.size() <= limit)
        return text.size();
    int n = limit;
    // Step back over continuation bytes (10xxxxxx) to the lead byte, which
    // then starts the first sequence that does not fit.
    while (n > 0 && (static_cast<unsigned char>(text.at(n)) & 0xC0) == 0x80)
        --n;
    return n;
}

template <std::size_t N>
inline void mgSetText(char (&field)[N], const QByteArray& text)
{
    static_assert(N > 1, "field too small");
    const int n = mgUtf8Prefix(text, int(N) - 1);
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::size_t(n));
}

template <std::size_t N>
inline void mgSetText(char (&field)[N], const QString& text)
{
    mgSetText(field, text.toUtf8());
}

// Stores a UTF-8 path; false, with the field unchanged, when it does not fit
// with its terminator.
template <std::size_t N>
inline bool mgSetPath(char (&field)[N], const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    if (utf8.size() >= int(N) || utf8.contains('\0'))
        return false;
    std::memset(field, 0, N);
    std::memcpy(field, utf8.constData(), std::size_t(utf8.size()));
    return true;
}

template <std::size_t N>
inline QByteArray mgText(const char (&field)[N])
{
    return QByteArray(field, int(::strnlen(field, N)));
}

template <std::size_t N>
inline QString mgPathText(const char (&field)[N])
{
    return QString::fromUtf8(mgText(field));
}
