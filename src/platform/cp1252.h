#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Windows-1252, the code page of the text files the program writes and reads: Latin-1 but for the
// bytes 0x80-0x9F, which hold the euro sign, typographic quotes, dashes and a few letters.

// Every byte has a character; the five unused ones (0x81, 0x8D, 0x8F, 0x90, 0x9D) stay as their code points.
QString fromCp1252(const QByteArray &bytes);

// The bytes of TEXT. A character with no place in the code page becomes REPLACEMENT; without one the
// whole text is refused (nullopt).
std::optional<QByteArray> toCp1252(const QString &text, std::optional<char> replacement = std::nullopt);

}  // namespace platform
