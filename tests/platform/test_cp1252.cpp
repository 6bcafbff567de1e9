/*
 * Checks the two directions of the CP1252 conversion against each other byte by byte, then against
 * fixed samples, including text with characters that cannot be encoded, which is refused or, given
 * a substitute, replaced one for one.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

constexpr unsigned char kUnused[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool unused(int b) { return std::find(std::begin(kUnused), std::end(kUnused), b) != std::end(kUnused); }

}  // namespace

TEST(Cp1252, EveryUsedByteComesBackAsItWas)
{
    // Starts at 1, so the zero byte is not covered; the cast keeps the bit pattern of values above
    // 127.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const QByteArray byte(1, static_cast<char>(b));
        const QString text = fromCp1252(byte);
        ASSERT_EQ(text.size(), 1);
        if (unused(b)) {
            EXPECT_EQ(text.at(0).unicode(), b);  // read as its code point, never written back
            EXPECT_FALSE(toCp1252(text));
            EXPECT_EQ(toCp1252(text, '?'), QByteArray("?"));
        } else {
            EXPECT_EQ(toCp1252(text), byte);
        }
    }
}

TEST(Cp1252, TheHighRangeHoldsItsOwnCharacters)
{
    EXPECT_EQ(fromCp1252(QByteArray("\x80 \x93x\x94 \x96 \x9F")), QStringLiteral("€ “x” – Ÿ"));
    EXPECT_EQ(toCp1252(QStringLiteral("Città 10€ – “né”")), QByteArray("Citt\xE0 10\x80 \x96 \x93n\xE9\x94"));
}

TEST(Cp1252, ACharacterOutsideRefusesTheTextOrIsReplaced)
{
    const QString text = QStringLiteral("Ł1\u0085Ω");  // Ł, a C1 control and Ω have no place
    EXPECT_FALSE(toCp1252(text));
    // Only the 1 has a place: the other three characters each become one question mark.
    EXPECT_EQ(toCp1252(text, '?'), QByteArray("?1??"));
    EXPECT_EQ(toCp1252(QString()), QByteArray());
}
