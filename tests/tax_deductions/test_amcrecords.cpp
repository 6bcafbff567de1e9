/*
 * Builds tax records in memory and compares the joined bytes with stored golden files, then tries
 * the amount split, the rounding and the text cleaning one by one. A record builder returns an
 * optional refusal and writes its text through a reference, so the tests pass each one as a lambda
 * to a helper that reports the refusal and hands back the text. Records are collected in the order
 * of the file: header, units, beneficiaries, trailer. The refusal tests start from the same sample
 * headers and places and spoil one field.
 */
#include "tax_deductions/amcrecords.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace AmcRecords;

namespace {

// A file that cannot be opened gives an empty array, not a failure, so it is for the caller to
// tell a missing golden file from a differing one.
QByteArray goldenAmc(const QString &name)
{
    QFile file(QStringLiteral(TESSARO_SOURCE_DIR "/tests/tax_deductions/golden_amc/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A refusal is reported with its message but does not stop the test: whatever the builder left in
// the string is returned, and the later comparisons run on it.
QString build(const std::function<std::optional<Refusal>(QString &)> &builder)
{
    QString out;
    const auto refusal = builder(out);
    EXPECT_FALSE(refusal) << messageOf(refusal).toStdString();
    return out;
}

// The records of the two golden files; the sources hold lower case, accents and trailing blanks that the
// layout must clean.
Header naturalHeader()
{
    Header h;
    h.sending = Sending::Ordinary;
    h.protocol = QStringLiteral("12345678901234ABC");  // typed, but not written for an ordinary sending
    h.adminTaxCode = QStringLiteral("rssmra60c05h501u");
    h.naturalPerson = true;
    h.surname = QStringLiteral("D'Angelo   ");
    h.firstName = QStringLiteral("Niccolò");
    h.sex = QStringLiteral("m");
    h.birthDate = QDate(1960, 3, 5);
    h.birthPlace = QStringLiteral("Roma");
    h.birthProvince = QStringLiteral("rm");
    h.legalName = QStringLiteral("ignored for a natural person");
    h.domicileCity = QStringLiteral("Milano");
    h.domicileProvince = QStringLiteral("MI");
    h.condominiumTaxCode = QStringLiteral("80012345678");
    h.municipalityCode = QStringLiteral("h501");
    h.expenseYear = QStringLiteral("2012");
    h.intermediaryTaxCode = QStringLiteral("XXXXXXXXXXXXXXXX");  // the administrator commits: not written
    h.email = QStringLiteral("studio@esempio.it");
    return h;
}

// Surname, sex and birth date are filled although this is a legal person, as the other header
// fills a legal name: the golden comparison then also covers what becomes of fields of the other
// kind.
Header legalHeader()
{
    Header h;
    h.sending = Sending::Replacement;
    h.protocol = QStringLiteral("12345678901234abc");
    h.adminTaxCode = QStringLiteral("01234567890");
    h.naturalPerson = false;
    h.surname = QStringLiteral("Rossi");
    h.sex = QStringLiteral("M");
    h.birthDate = QDate(1950, 1, 1);
    h.legalName = QStringLiteral("Gestioni Condomini S.r.l.");
    h.domicileCity = QStringLiteral("Cantù");
    h.domicileProvince = QStringLiteral("co");
    h.condominiumTaxCode = QStringLiteral("90000000001");
    h.municipalityCode = QStringLiteral("B639");
    h.expenseYear = QStringLiteral("2012");
    h.otherIntermediary = true;
    h.intermediaryTaxCode = QStringLiteral("bncgvn70a01f205x");
    h.email = QStringLiteral("info@gestioni.it");
    return h;
}

// The strings are positional and all of one type, so two swapped values still compile. The order
// must follow the fields of Place.
Place cadastralU()
{
    return {QStringLiteral("0001"), QStringLiteral("A"), QStringLiteral("Uno"), QStringLiteral("U"),
            QStringLiteral("a"), QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("6"), QStringLiteral("7")};
}

// Sheet, parcel and sub-unit are typed with leading zeros here, and two fields are null, so this
// place takes other paths through the layout than the one above.
Place cadastralT()
{
    return {QStringLiteral("0002"), QStringLiteral("A"), QStringLiteral("Due"), QStringLiteral("T"),
            QString(), QStringLiteral("0012"), QStringLiteral("00345"), QString(), QStringLiteral("0007")};
}

// Sheet and parcel but no sub-unit: described by staircase and unit instead.
Place described()
{
    // The last field holds two blanks instead of being empty: a test for emptiness without
    // trimming would take it for a sub-unit.
    return {QStringLiteral("0003"), QStringLiteral("  Scala À "), QStringLiteral(" piano 1"), QStringLiteral("U"),
            QStringLiteral("A"), QStringLiteral("12"), QStringLiteral("345"), QString(), QStringLiteral("  ")};
}

}  // namespace

TEST(AmcRecords, NaturalAdministratorFileMatchesGolden)
{
    const Header h = naturalHeader();
    const Common c{QStringLiteral("A"), true, 1500, 0};
    // 1001 split in two equal shares gives 500 and 501. The two records below must use both parts
    // in this order to reach the registered amount.
    const std::vector<qint64> split = beneficiaryAmounts(1001, {50, 50});
    QStringList records;
    records << build([&](QString &o) { return header(h, o); })
            << build([&](QString &o) { return unitRecord(c, cadastralU(), 1500, o); })
            << build([&](QString &o) { return unitRecord(c, cadastralT(), 7, o); })
            << build([&](QString &o) {
                   return beneficiaryRecord(c, described(), {QStringLiteral("bncnna70a41h501z"), QStringLiteral("0"), split[0]},
                                            1001, 0, o);
               })
            << build([&](QString &o) {
                   // Advances of 1000 stay one euro under the registered 1001, while the next
                   // record has 800 of 800. With the 0 of the first one, the three cover no
                   // advances, partial ones and full ones.
                   return beneficiaryRecord(c, described(), {QStringLiteral("NRELCU70A01H501Y"), QString(), split[1]}, 1001,
                                            1000, o);
               })
            << build([&](QString &o) {
                   // The beneficiary kind is longer than the two positions between tax code and
                   // amount, so it must be cut or it would shift everything after it.
                   return beneficiaryRecord(c, described(), {QStringLiteral("CNTUGO70A01H501X"), QStringLiteral("1 Altro"), 800},
                                            800, 800, o);
               })
            << build([&](QString &o) { return trailer(h, o); });
    for (const QString &r : records)
        EXPECT_EQ(r.size(), kLength);
    // The assertion ends the test on a missing file, which would otherwise show as a long and
    // misleading difference of bytes.
    const QByteArray golden = goldenAmc(QStringLiteral("natural.amc"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(fileBytes(records), golden);
}

TEST(AmcRecords, LegalAdministratorFileMatchesGolden)
{
    const Header h = legalHeader();
    const Common c{QStringLiteral("E"), false, 0, 999};
    // 109 gives 54 and 55; 999 gives 300, 300 and 399.
    const std::vector<qint64> halves = beneficiaryAmounts(109, {50, 50});
    const std::vector<qint64> thirds = beneficiaryAmounts(999, {30, 30, 40});
    QStringList records;
    records << build([&](QString &o) { return header(h, o); });
    const char *codes[] = {"AAAAAA70A01H501A", "BBBBBB70A01H501B", "CCCCCC70A01H501C", "DDDDDD70A01H501D",
                           "EEEEEE70A01H501E"};
    // The first two records share one place and the halves, the other three share the second place
    // and the thirds: i = 3 takes thirds[1], which is 300. The lambda captures by reference, which
    // holds because build runs it within the same turn of the loop.
    for (int i = 0; i < 5; ++i) {
        const bool first = i < 2;
        records << build([&](QString &o) {
            return beneficiaryRecord(c, first ? cadastralU() : cadastralT(),
                                     {QLatin1String(codes[i]), QStringLiteral("0"), first ? halves[i] : thirds[i - 2]},
                                     first ? 109 : 999, 0, o);
        });
    }
    records << build([&](QString &o) { return trailer(h, o); });
    EXPECT_EQ(fileBytes(records), goldenAmc(QStringLiteral("legal.amc")));
}

TEST(AmcRecords, TrailerDiffersFromHeaderOnlyInFirstPosition)
{
    QString head, tail;
    // Both calls must succeed before at(0) is used, since reading a position of an empty string is
    // out of range.
    ASSERT_FALSE(header(legalHeader(), head));
    ASSERT_FALSE(trailer(legalHeader(), tail));
    EXPECT_EQ(head.mid(1), tail.mid(1));
    EXPECT_EQ(head.at(0), QLatin1Char('0'));
    EXPECT_EQ(tail.at(0), QLatin1Char('9'));
}

TEST(AmcRecords, BeneficiaryAmountsAddUpToTheRegisteredAmount)
{
    struct Case {
        qint64 registered;
        std::vector<int> shares;
        std::vector<qint64> amounts;
    };
    // Shares are weights, not percentages of the whole: 1, 1, 1 on 100 gives 33, 33 and the
    // remaining 34. Each amount but the last is rounded by itself, and the last takes what is
    // left, so the sum holds exactly: 999 at 30 gives 299,7, thus 300 twice, then 399.
    const Case cases[] = {
        {1001, {50, 50}, {500, 501}},    // 500,5 is a tie: even neighbour, the rest to the last
        {5, {50, 50}, {2, 3}},
        {109, {50, 50}, {54, 55}},       // 109 / 100 * 50 lies a shade above 54,5 in binary: still a tie
        {999, {30, 30, 40}, {300, 300, 399}},
        {1000, {50}, {1000}},            // one beneficiary takes it all, whatever the share
        {100, {1, 1, 1}, {33, 33, 34}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(beneficiaryAmounts(c.registered, c.shares), c.amounts) << c.registered;
}

TEST(AmcRecords, WholeEuroIsHalfToEvenOnTheCents)
{
    // The two ties go in opposite directions, each to its even neighbour. Rounding half up would
    // give 1235 for the first.
    EXPECT_EQ(wholeEuro(1234.5), 1234);
    EXPECT_EQ(wholeEuro(1235.5), 1236);
    EXPECT_EQ(wholeEuro(0.1 + 0.2 + 1234.2), 1234);  // a sum of cents a hair off stays a plain 1234,50
    EXPECT_EQ(wholeEuro(617.25 + 617.25), 1234);
    EXPECT_EQ(wholeEuro(0), 0);
}

TEST(AmcRecords, FieldsAreCleanedAndCharactersOutsideTheAgencyRangeRefused)
{
    // Leading blanks stay and count towards the width, trailing ones go, and an accented letter
    // becomes the plain capital and an apostrophe.
    EXPECT_EQ(text(QStringLiteral("  città "), 8), QStringLiteral("  CITTA'"));
    EXPECT_EQ(text(QStringLiteral("perché così"), 12), QStringLiteral("PERCHE' COSI"));  // spelt out, then cut
    EXPECT_EQ(amount(1234), QStringLiteral("000001234"));
    // Nine digits are kept from the right, so a tenth is lost without a refusal. Larger amounts
    // have to be stopped before they get here.
    EXPECT_EQ(amount(1234567890), QStringLiteral("234567890"));

    Header h = naturalHeader();
    h.birthPlace = QStringLiteral("Logroño");
    QString out = QStringLiteral("untouched");
    // The text is put in capitals before the check, which is why the message shows a capital
    // letter for the small one in the source.
    const auto refusal = header(h, out);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message,
              QStringLiteral("Carattere non ammesso \"Ñ\" nel campo comune o stato estero di nascita dell'amministratore!"));
    // A refused record must leave the output string as it was.
    EXPECT_EQ(out, QStringLiteral("untouched"));

    h = naturalHeader();
    h.email = QStringLiteral("studio{1}@esempio.it");
    EXPECT_EQ(messageOf(header(h, out)), QStringLiteral("Carattere non ammesso \"{\" nel campo indirizzo e-mail!"));

    const Common c{QStringLiteral("A"), true, 1, 0};
    Place p = described();
    p.descr = QStringLiteral("Int. – 1");  // an en dash
    // For a unit the message also names its code, so that the user can find the row to correct;
    // header messages need none.
    EXPECT_EQ(messageOf(unitRecord(c, p, 10, out)),
              QStringLiteral("Carattere non ammesso \"–\" nel campo descrizione (unità 0003)!"));
}
