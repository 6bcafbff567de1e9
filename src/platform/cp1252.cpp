/*
 * Converts between UTF-16 text and Windows-1252 bytes through one table, kHigh, indexed when
 * decoding and searched when encoding.
 */
#include "cp1252.h"

namespace platform {

namespace {

// The characters of the bytes 0x80-0x9F; an unused byte holds its own code point.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> byteOf(char16_t u)
{
    // Here the byte equals the code point; the rest goes to the table, so U+20AC, found at index
    // 0, becomes 0x80.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u && u != 0x80 + i)  // the unused bytes' code points have no place
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

}  // namespace

QString fromCp1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xE0 would be negative and miss its code point
        // without this cast.
        const auto b = static_cast<unsigned char>(c);
        out += (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

std::optional<QByteArray> toCp1252(const QString &text, std::optional<char> replacement)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const std::optional<char> b = byteOf(ch.unicode());
        if (!b && !replacement)
            return std::nullopt;
        // A character outside the BMP is two QChars, so it yields two replacements.
        out.append(b ? *b : *replacement);
    }
    return out;
}

}  // namespace platform
