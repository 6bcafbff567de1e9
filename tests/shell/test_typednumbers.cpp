/*
 * Pins down which typed texts count as numbers and which are refused, through tables of text and
 * expected value. parseDecimal reads Italian notation, with dots between thousands and a comma
 * before the decimals, and parseWholeNumber takes plain digits only. Both return an empty optional
 * for a refused text, so a refusal can never be mistaken for 0.
 */
#include "shell/typednumbers.h"

#include <gtest/gtest.h>

#include <optional>

TEST(ParseDecimal, AcceptedForms)
{
    // A dot must be followed by groups of exactly three digits. With several commas the last one
    // is the decimal comma and those before it separate thousands: "1,234,567,8" is 1234567,8.
    const struct { const char *text; double value; } cases[] = {
        {"0,00", 0.0},
        {"12", 12.0},
        {" 12,5 ", 12.5},
        {"1.234", 1234.0},
        {"1.234,50", 1234.5},
        {"12.345.678,9", 12345678.9},
        {",5", 0.5},
        {"7,", 7.0},
        {"-3", -3.0},
        {"-1.234,56", -1234.56},
        {"0001,10", 1.1},
        {"9.999.999.999,99", 9999999999.99},
        {"-9999999999,99", -9999999999.99},
        // What a box shows, typed again through a key filter that makes every dot a comma.
        {"-1,000,00", -1000.0},
        {"1,234,567,8", 1234567.8},
        {"1,000,", 1000.0},
    };
    for (const auto &c : cases) {
        const std::optional<double> v = parseDecimal(QString::fromUtf8(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    // "-0" is plain 0, so that it never shows as "-0,00".
    EXPECT_FALSE(std::signbit(*parseDecimal(QStringLiteral("-0,00"))));
}

TEST(ParseDecimal, RefusedForms)
{
    const char *const refused[] = {
        "", " ", "-", ",", ".", "abc", "12abc", "abc12", "1,2,3", "1,2.3", "1.5", "12.34", "1.2345", "1234.567",
        ".123", "0.123", "1..234", "1.234.", "1 234", "1e3", "1E3", "+5", "--1", "5-", "1,-5", "0x10",
        "\xef\xbc\x91\xef\xbc\x92",  // full-width "12"
        "\xd9\xa1\xd9\xa2",          // Arabic-Indic "12"
        "10.000.000.000", "10000000000", "9999999999,991", "1000000000000000000", "-10000000000",
        "1e18", "inf", "nan", "1,2,", "1,23,45", ",000,5",
    };
    for (const char *text : refused)
        EXPECT_FALSE(parseDecimal(QString::fromUtf8(text)).has_value()) << text;
}

TEST(ParseDecimal, SignOnlyWhereTheFieldTakesIt)
{
    EXPECT_FALSE(parseDecimal(QStringLiteral("-5"), false).has_value());
    EXPECT_EQ(parseDecimal(QStringLiteral("5"), false), 5.0);
    EXPECT_EQ(parseDecimal(QStringLiteral("-5"), true), -5.0);
}

TEST(ParseWholeNumber, Cases)
{
    // The negative column says whether the field takes a minus sign. Thousands separators are
    // refused here, and so is anything longer than 18 nines, well inside the range of qint64.
    const struct { const char *text; bool negative; std::optional<qint64> value; } cases[] = {
        {"12", false, 12},
        {" 007 ", false, 7},
        {"0", false, 0},
        {"-3", true, -3},
        {"-3", false, std::nullopt},
        {"-", true, std::nullopt},
        {"", false, std::nullopt},
        {"12abc", false, std::nullopt},
        {"1,2,3", false, std::nullopt},
        {"1.000", false, std::nullopt},
        {"1,0", false, std::nullopt},
        {"+4", true, std::nullopt},
        {"1 2", false, std::nullopt},
        {"\xef\xbc\x91\xef\xbc\x92", false, std::nullopt},  // full-width "12"
        {"999999999999999999", false, 999999999999999999LL},
        {"1000000000000000000", false, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(c.text), c.negative), c.value) << c.text;
}
