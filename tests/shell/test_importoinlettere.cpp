/*
 * Checks the conversion of an amount into Italian figures and words: both texts come back through
 * reference parameters, and the return value is 0 for success and 1 for refusal. One table pairs
 * accepted amounts with both texts, the other lists amounts that must be refused.
 */
#include "shell/importoinlettere.h"

#include <gtest/gtest.h>

TEST(ImportoInLettere, FiguresAndWords)
{
    // The rows sit on the joins where the spelling changes: "venti" loses its vowel before "uno"
    // and "otto", "cento" loses it before "otto" but keeps it before "uno" (Centouno), and a final
    // "tre" takes an accent unless it stands alone.
    const struct {
        QVariant amount;
        const char *figures;
        const char *words;  // UTF-8
    } cases[] = {
        {0, "0,00", "Zero/00"},
        {1, "1,00", "Uno/00"},
        {3, "3,00", "Tre/00"},
        {11, "11,00", "Undici/00"},
        {21, "21,00", "Ventuno/00"},
        {23, "23,00", "Ventitré/00"},
        {28, "28,00", "Ventotto/00"},
        {33.33, "33,33", "Trentatré/33"},
        {80, "80,00", "Ottanta/00"},
        {91.05, "91,05", "Novantuno/05"},
        {100, "100,00", "Cento/00"},
        {101, "101,00", "Centouno/00"},
        {103, "103,00", "Centotré/00"},
        {108, "108,00", "Centotto/00"},
        {180, "180,00", "Centottanta/00"},
        {288, "288,00", "Duecentottantotto/00"},
        {999, "999,00", "Novecentonovantanove/00"},
        {1000, "1.000,00", "Mille/00"},
        {1001, "1.001,00", "Milleuno/00"},
        {1003, "1.003,00", "Milletré/00"},
        {1234.5, "1.234,50", "Milleduecentotrentaquattro/50"},
        {2000, "2.000,00", "Duemila/00"},
        {3000, "3.000,00", "Tremila/00"},
        {21000, "21.000,00", "Ventunmila/00"},
        {23023, "23.023,00", "Ventitremilaventitré/00"},
        {100000, "100.000,00", "Centomila/00"},
        {1000000, "1.000.000,00", "Unmilione/00"},
        {1000003, "1.000.003,00", "Unmilionetré/00"},
        {2000000, "2.000.000,00", "Duemilioni/00"},
        {21001000, "21.001.000,00", "Ventunmilionimille/00"},
        {999999999.99, "999.999.999,99", "Novecentonovantanovemilioninovecentonovantanovemilanovecentonovantanove/99"},
        {12.345, "12,34", "Dodici/34"},                   // cents rounded half to even, words agree
        {0.999, "1,00", "Uno/00"},                        // the words follow the rounded figures
        {QStringLiteral("1.234,5"), "1.234,50", "Milleduecentotrentaquattro/50"},  // typed the Italian way
        {QStringLiteral(" 7 "), "7,00", "Sette/00"},
    };
    for (const auto &c : cases) {
        QString figures, words;
        EXPECT_EQ(ImportoInLettere(c.amount, figures, words), 0) << c.figures;
        EXPECT_EQ(figures, QString::fromLatin1(c.figures));
        // Decoded as UTF-8 because of the "é", which Latin-1 would turn into two characters.
        EXPECT_EQ(words, QString::fromUtf8(c.words));
    }
}

TEST(ImportoInLettere, RefusedAmountsGiveErrore)
{
    // A dot groups thousands, so "1.5" is refused although "1.234,5" is accepted above.
    // 999999999.995 is below the limit as given, but rounding to cents takes it to 1000000000,00,
    // which is out of range.
    const QVariant refused[] = {
        QVariant(), QVariant(QMetaType(QMetaType::Double)), QStringLiteral(""), QStringLiteral("abc"),
        QStringLiteral("12abc"), QStringLiteral("1.5"), QStringLiteral("1,2,3"),
        -0.01, -5, 1000000000.0, 999999999.995, true, QDate(2024, 1, 1),
    };
    for (const auto &amount : refused) {
        // Filled beforehand, so that a refusal leaving either text untouched would show.
        QString figures = QStringLiteral("x"), words = QStringLiteral("y");
        EXPECT_EQ(ImportoInLettere(amount, figures, words), 1) << amount.toString().toStdString();
        EXPECT_EQ(figures, QStringLiteral("ERRORE"));
        EXPECT_EQ(words, QStringLiteral("ERRORE"));
    }
}
