/*
 * Checks how the amounts still due are gathered per owner and how owners' names are ordered. The
 * fixture writes requests and payments whose differences hit the edge cases: residues of a cent,
 * overpayments, totals of zero. A test starts from a choice covering everybody, narrows it, passes
 * it to RaccogliDovuti and compares the result as text. The expected strings therefore depend on
 * the fixture's amounts and have to change along with them.
 */
#include "support/apptest.h"

#include "payments/dues.h"

#include "platform/database.h"
#include "shell/funzioni.h"

namespace {

// Condominium ROSSI (001), year 2026. Each owner shows one case of what is still due:
// - BIANCHI ANNA: "rata 001" on two units plus another cause with the same description and due date
//   (one row of three requests); "rata 002" paid in full; a request of the supercondominium GRANDE.
// - NERI LUCA: residues of 0,01 and -0,02 only: nothing due.
// - Alberti Pia (print name in small letters): "rata 001" overpaid by 30, "rata 002" due 130.
// - CONTI UGO: 33,33 + 33,33 + 33,34 on three due dates.
// - DONATI EVA: +100 and -100: a total of zero.
class DuesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        const char *names[][2] = {{"00001", "BIANCHI ANNA"}, {"00002", "NERI LUCA"}, {"00003", "Alberti Pia"},
                                  {"00004", "CONTI UGO"},    {"00005", "DONATI EVA"}};
        // The pairs hold code and name, while the statement wants the name first, hence n[1]
        // before n[0].
        for (const auto &n : names)
            db().exec(QStringLiteral("UPDATE ANPERS SET APE_NOMSTA1 = ? WHERE APE_CODPER = ?"),
                      {QString::fromLatin1(n[1]), QString::fromLatin1(n[0])});
        // R1B gets the description of R1, though it is another cause, so that rows can be joined
        // by what the owner reads and not by cause. Year 0003 belongs to the supercondominium and
        // keeps its request apart from the condominium's.
        estate()
            .year("0003", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
            .cause("R1", "0001", "001", 100)
            .cause("R2", "0001", "002", 100)
            .cause("R1B", "0001", "003", 100, {}, QStringLiteral("N"), {{"ACA_DESCR", "rata 001"}})
            .cause("R3", "0001", "004", 100)
            .cause("S1", "0003", "001", 40);
        // 100 + 50 + 20 = 170 in one row of three requests, since description and due date are
        // equal.
        request("0001", "00001", "R1", 100, "2026-03-31");
        request("0003", "00001", "R1", 50, "2026-03-31");
        request("0001", "00001", "R1B", 20, "2026-03-31");
        request("0001", "00001", "R2", 100, "2026-06-30");
        payment("0001", "00001", "R2", 100);
        request("0001", "00001", "S1", 40, "2026-03-31", true);

        // 100 - 99.99 leaves 0.01 and 100 - 100.02 leaves -0.02: both are small enough to count as
        // settled.
        request("0002", "00002", "R1", 100, "2026-03-31");
        payment("0002", "00002", "R1", 99.99);
        request("0002", "00002", "R2", 100, "2026-06-30");
        payment("0002", "00002", "R2", 100.02);

        // 100 - 130 = -30 on the first instalment, so the total is -30 + 130 = 100 and not 130.
        request("0003", "00003", "R1", 100, "2026-03-31");
        payment("0003", "00003", "R1", 130);
        request("0003", "00003", "R2", 130, "2026-06-30");

        // The three parts make exactly 100,00 in cents, though a sum of doubles may miss it by a
        // hair; the case with a minimum of 100 relies on this.
        request("0004", "00004", "R1", 33.33, "2026-03-31");
        request("0004", "00004", "R2", 33.33, "2026-06-30");
        request("0004", "00004", "R3", 33.34, "2026-09-30");

        // DONATI shares unit 0004 and causes R1 and R2 with CONTI. If dues were matched without
        // the person, his payment of 200 would wipe out what CONTI owes.
        request("0004", "00005", "R1", 100, "2026-03-31");
        request("0004", "00005", "R2", 100, "2026-06-30");
        payment("0004", "00005", "R2", 200);
    }

    // A request of the supercondominium has no condominium code and goes to year 0003; the
    // supercondominium code is 01 in both cases.
    void request(const QString &unit, const QString &owner, const QString &cause, double amount, const QString &due,
                 bool super = false)
    {
        estate().row("ANRICH", {{"ARI_CODCON", super ? "" : "001"}, {"ARI_CODSUP", "01"},
                                {"ARI_CODGES", super ? "0003" : "0001"}, {"ARI_CODINT", unit}, {"ARI_CODPER", owner},
                                {"ARI_CODCAU", cause}, {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }

    // Carries the same unit, owner and cause as the request it settles. Year and condominium are
    // fixed, so it serves for requests of the condominium, not for those made with super.
    void payment(const QString &unit, const QString &owner, const QString &cause, double amount)
    {
        estate().row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODINT", unit}, {"APA_CODPER", owner},
                                 {"APA_CODCAU", cause}, {"APA_IMPORTO", amount}, {"APA_DTPAGA", "2026-04-01"},
                                 {"APA_CODCON", "001"}, {"APA_CODMOV", "      1"}});
    }

    // "NAME TOTAL: due descr amount xcount; ..." of each owner.
    static QStringList described(const Dues::Result &result)
    {
        QStringList out;
        for (const auto &o : result.owners) {
            QStringList rows;
            // The year is left out of the date, as the fixture's requests all fall due in 2026.
            for (const auto &r : o.rows)
                rows << QStringLiteral("%1 %2 %3 x%4")
                            .arg(r.due.toString(QStringLiteral("dd/MM")), r.descr, FormatoImporto(r.amount))
                            .arg(r.count);
            out << o.name + QLatin1Char(' ') + FormatoImporto(o.total) + QStringLiteral(": ") + rows.join(QStringLiteral("; "));
        }
        return out;
    }

    // The widest choice: no dates or minimum set here, and a name range running from the first
    // owner to the last in the order of the names.
    static SlipChoice all()
    {
        SlipChoice c;
        c.code = QStringLiteral("001");
        c.firstOwner = QStringLiteral("Alberti Pia");
        c.lastOwner = QStringLiteral("NERI LUCA");
        return c;
    }
};

const QString kAlberti = QStringLiteral("Alberti Pia 100,00: 31/03 rata 001 -30,00 x1; 30/06 rata 002 130,00 x1");
const QString kBianchi = QStringLiteral("BIANCHI ANNA 170,00: 31/03 rata 001 170,00 x3");
const QString kConti = QStringLiteral(
    "CONTI UGO 100,00: 31/03 rata 001 33,33 x1; 30/06 rata 002 33,33 x1; 30/09 rata 004 33,34 x1");

}  // namespace

TEST_F(DuesTest, OwnersQualifyByTotalMinimumDatesAndNameRange)
{
    struct Case {
        const char *name;
        std::function<void(SlipChoice &)> change;
        bool anyRow;
        QStringList owners;
    };
    // The minimum is inclusive: at 100 the totals of Alberti and CONTI still pass, at 100.01
    // BIANCHI alone is left with 170. On the single day 30/06 the total is made from that day's
    // rows, so Alberti shows 130 without the -30 of March, and DONATI's -100 gives no entry.
    const std::vector<Case> cases = {
        // Paid in full, residues within two cents and a zero total give nothing; the overpaid
        // instalment lowers its owner's total; the small letters keep their place in the range.
        {"everything", [](SlipChoice &) {}, true, {kAlberti, kBianchi, kConti}},
        {"minimum reached in cents", [](SlipChoice &c) { c.minimum = 100; }, true, {kAlberti, kBianchi, kConti}},
        {"minimum a cent above", [](SlipChoice &c) { c.minimum = 100.01; }, true, {kBianchi}},
        {"minimum at the top total", [](SlipChoice &c) { c.minimum = 170; }, true, {kBianchi}},
        {"everyone below the minimum", [](SlipChoice &c) { c.minimum = 170.01; }, true, {}},
        {"one day", [](SlipChoice &c) { c.from = c.to = QDate(2026, 6, 30); }, true,
         {"Alberti Pia 130,00: 30/06 rata 002 130,00 x1", "CONTI UGO 33,33: 30/06 rata 002 33,33 x1"}},
        {"nothing due in the dates", [](SlipChoice &c) { c.from = QDate(2027, 1, 1); c.to = QDate(2027, 12, 31); },
         false, {}},
        {"one owner by name", [](SlipChoice &c) { c.firstOwner = c.lastOwner = QStringLiteral("CONTI UGO"); }, true,
         {kConti}},
        {"range ends at its bounds", [](SlipChoice &c) { c.lastOwner = QStringLiteral("BIANCHI ANNA"); }, true,
         {kAlberti, kBianchi}},
        {"range of other letter case",
         [](SlipChoice &c) {
             // Bounds in another letter case must take in the same owners as the exact names.
             c.firstOwner = QStringLiteral("ALBERTI PIA");
             c.lastOwner = QStringLiteral("bianchi anna");
         },
         true, {kAlberti, kBianchi}},
        {"open ends", [](SlipChoice &c) { c.firstOwner = c.lastOwner = QString(); }, true, {kAlberti, kBianchi, kConti}},
        {"open end after a bound", [](SlipChoice &c) { c.firstOwner = QStringLiteral("BIANCHI ANNA"); c.lastOwner.clear(); },
         true, {kBianchi, kConti}},
        {"supercondominium",
         [](SlipChoice &c) {
             // The name range still covers everybody, but the one request of the supercondominium
             // is BIANCHI's 40.
             c.super = true;
             c.code = QStringLiteral("01");
         },
         true, {"BIANCHI ANNA 40,00: 31/03 rata 001 40,00 x1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh choice for each case, so that one change does not leak into the next.
        SlipChoice choice = all();
        c.change(choice);
        const Dues::Result result = Dues::RaccogliDovuti(db(), choice);
        // Tells two empty results apart: with a minimum of 170.01 there were dues but nobody
        // reached it, so it is true; in 2027 nothing falls due and it is false.
        EXPECT_EQ(result.anyRow, c.anyRow);
        EXPECT_EQ(described(result), c.owners);
    }
}

TEST_F(DuesTest, OwnerCarriesHisAddressAndTheListsFollowTheDatabaseOrder)
{
    db().exec(QStringLiteral("UPDATE ANPERS SET APE_TITOLO = 'Sig.ra', APE_INDIRIZA = 'VIA ROMA 1', APE_CAP = '00100',"
                             " APE_CITTA = 'ROMA', APE_PROV = 'RM', APE_NAZIONE = 'ITALIA' WHERE APE_CODPER = '00001'"));
    SlipChoice choice = all();
    // The same name at both ends narrows the result to one owner, whose fields can then be
    // compared in full.
    choice.firstOwner = choice.lastOwner = QStringLiteral("BIANCHI ANNA");
    const Dues::Result result = Dues::RaccogliDovuti(db(), choice);
    ASSERT_EQ(result.owners.size(), 1u);
    const Dues::DovutoProprietario &o = result.owners[0];
    EXPECT_EQ(QStringList({o.code, o.title, o.addressA, o.addressB, o.postcode, o.city, o.province, o.nation}),
              QStringList({"00001", "Sig.ra", "VIA ROMA 1", "", "00100", "ROMA", "RM", "ITALIA"}));

    // Owners of the condominium's units, each once, in the order the range compares them.
    QStringList names;
    for (const Choice &c : Dues::ownerNames(db(), false, QStringLiteral("001")))
        names << c.descr + QLatin1Char('/') + c.code;
    // DONATI EVA is missing although she has requests on unit 0004: the list goes by ownership,
    // not by what is owed.
    EXPECT_EQ(names, QStringList({"Alberti Pia/00003", "BIANCHI ANNA/00001", "CONTI UGO/00004", "NERI LUCA/00002"}));
    EXPECT_LT(compareOwnerNames(QStringLiteral("Alberti Pia"), QStringLiteral("BIANCHI ANNA")), 0);
    // The one order of names: case set aside, accents telling only between otherwise equal names.
    EXPECT_LT(compareOwnerNames(QStringLiteral("Èrcole"), QStringLiteral("FABBRI")), 0);
    // By plain character codes the capitals would put NICOLÒ first; here case is set aside and the
    // accent decides.
    EXPECT_LT(compareOwnerNames(QStringLiteral("Nicolo"), QStringLiteral("NICOLÒ")), 0);
    // Names that differ in case alone still do not compare as equal, so their order stays defined.
    EXPECT_NE(compareOwnerNames(QStringLiteral("Conti"), QStringLiteral("CONTI")), 0);
}
