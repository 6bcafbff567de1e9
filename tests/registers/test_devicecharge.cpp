/*
 * Exercises the charging of devices at three levels: deviceCharges turns a kind into cause codes
 * and cents, parseTopUp turns typed text into cents, and storeDevice writes the device to ANTPB
 * and its requests to ANRICH. The fixture fills ANCAUS first, because storeDevice takes the due
 * date of a request from the row of its cause. The tests then pass a DeviceInput to storeDevice
 * and read both tables back with SQL. A result that tests false means the device was stored;
 * otherwise it carries the message and the field to correct, and nothing has been written.
 */
#include "support/apptest.h"

#include "registers/devicecharge.h"

#include "platform/database.h"

namespace {

// The Olmeto causes, each due on its own date; owner 00001 on unit 0005.
class DeviceChargeTest : public AppTest {
protected:
    // The base set-up comes first because the rows below go into the database it prepares. The day
    // is the position plus one, padded to two digits: 003249 is due on 2026-03-01 and 003252 on
    // 2026-03-04, so the date in an expected request also shows which cause it was read from.
    void SetUp() override
    {
        AppTest::SetUp();
        const QStringList causes{"003249", "003250", "003251", "003252", "003253", "003254"};
        for (int i = 0; i < causes.size(); ++i)
            cause(causes[i], QStringLiteral("2026-03-%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }

    void cause(const QString &code, const QVariant &due)
    {
        estate().row("ANCAUS", {{"ACA_CODCAU", code}, {"ACA_CODCON", "001"}, {"ACA_CODSUP", ""},
                                {"ACA_CODGES", "0117"}, {"ACA_DESCR", "rata"}, {"ACA_DTSCAD", due}});
    }

    // A complete input that passes the checks for kinds other than P, so a test changes just the
    // field it is about. With originalCode equal to code, a modification keeps the device's code.
    static DeviceInput device(const QString &code, char kind, const QString &topUp = QStringLiteral("0"))
    {
        DeviceInput in;
        in.code = code;
        in.kind = QLatin1Char(kind);
        in.owner = QStringLiteral("00001");
        in.unit = QStringLiteral("0005");
        in.topUp = topUp;
        in.originalCode = code;
        return in;
    }

    // "cause unit amount due" of each request of the year, in cause order.
    QStringList requests()
    {
        // The fixed two decimals make a stored 3 read as 3.00 whatever its type in the column. The
        // rowid settles the order of requests that share a cause, which the test with two matching
        // requests relies on.
        return rows(QStringLiteral("SELECT ARI_CODCAU, ARI_CODINT, printf('%.2f', ARI_IMPORTO), ARI_DTSCAD "
                                   "FROM ANRICH WHERE ARI_CODGES = '0117' ORDER BY ARI_CODCAU, rowid"));
    }
};

TEST(DeviceCharges, KindToCauseAndAmount)
{
    struct Case {
        char kind;
        bool insertion;
        std::vector<DeviceChargeLine> lines;
    };
    // Amounts are in cents, so 300 is 3.00. The same top-up of 2500 is passed for every kind,
    // which shows that kinds other than B ignore it. A new bus card gives two lines, the top-up
    // first and then the fixed 1000; a modified one gives the top-up alone. The comparison
    // includes the order of the lines.
    const std::vector<Case> cases{
        {'T', true, {{"003252", 300}}},   {'T', false, {}},
        {'P', true, {}},                  {'P', false, {}},
        {'E', true, {{"003251", 3500}}},  {'A', true, {{"003249", 300}}},
        {'H', true, {{"003250", 1700}}},  {'H', false, {}},
        {'B', true, {{"003254", 2500}, {"003253", 1000}}},
        {'B', false, {{"003254", 2500}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(deviceCharges(QLatin1Char(c.kind), c.insertion, 2500), c.lines) << c.kind << c.insertion;
}

TEST(DeviceCharges, TopUpParsedWithItalianSeparators)
{
    // With a comma present the dots group thousands, so "1.234,50" is 123450 cents; without one
    // the dot is the decimal mark, so "10.5" is 1050. Empty text counts as zero, whereas a
    // negative amount, letters or a second comma give no value at all.
    const std::vector<std::pair<QString, std::optional<qint64>>> cases{
        {"10,5", 1050}, {"10.5", 1050}, {"1.234,50", 123450}, {"", 0}, {"0", 0},
        {"-5", std::nullopt}, {"abc", std::nullopt}, {"1,2,3", std::nullopt}};
    for (const auto &[text, cents] : cases)
        EXPECT_EQ(parseTopUp(text), cents) << text.toStdString();
}

TEST_F(DeviceChargeTest, PlatesOfOneOwnerAndUnitGrowOneRequestTakingTheCurrentDueDate)
{
    ASSERT_FALSE(storeDevice(db(), device("AB123CD", 'T'), true));
    EXPECT_EQ(requests(), QStringList{"003252|0005|3.00|2026-03-04"});

    // Moves the due date of the cause between the two plates. The second plate adds its 3.00 to
    // the open request, making 6.00, and the request takes the new date instead of a second
    // request appearing.
    db().exec(QStringLiteral("UPDATE ANCAUS SET ACA_DTSCAD = '2026-05-05' WHERE ACA_CODCAU = '003252'"));
    ASSERT_FALSE(storeDevice(db(), device("EF456GH", 'T'), true));
    EXPECT_EQ(requests(), QStringList{"003252|0005|6.00|2026-05-05"});
    EXPECT_EQ(rows("SELECT ATP_COD, ATP_FLAG, ATP_CODPER FROM ANTPB ORDER BY ATP_COD"),
              (QStringList{"AB123CD|T|00001", "EF456GH|T|00001"}));
}

TEST_F(DeviceChargeTest, BusCardChargedOnHandingOutAndAtEachTopUp)
{
    ASSERT_FALSE(storeDevice(db(), device("BUS1", 'B', "25"), true));
    EXPECT_EQ(requests(), (QStringList{"003253|0005|10.00|2026-03-05", "003254|0005|25.00|2026-03-06"}));

    // Modified without a unit chosen: the top-up goes under the unit of the card's earlier top-up.
    auto topUp = device("BUS1", 'B', "15");
    topUp.unit.clear();
    // A modification charges the top-up without the fixed part: 003254 goes from 25.00 to 40.00
    // while 003253 stays at 10.00.
    ASSERT_FALSE(storeDevice(db(), topUp, false));
    EXPECT_EQ(requests(), (QStringList{"003253|0005|10.00|2026-03-05", "003254|0005|40.00|2026-03-06"}));

    // The unit is still empty here, and the dot is read as a decimal mark: 40.00 plus 10.50 gives
    // 50.50.
    topUp.topUp = QStringLiteral("10.5");
    ASSERT_FALSE(storeDevice(db(), topUp, false));
    EXPECT_EQ(requests(), (QStringList{"003253|0005|10.00|2026-03-05", "003254|0005|50.50|2026-03-06"}));
}

TEST_F(DeviceChargeTest, PermitChargesNothingAndKeepsItsPeriod)
{
    auto permit = device("P1", 'P');
    permit.supplier = QStringLiteral("00007");
    permit.start = QDate(2026, 1, 1);
    permit.end = QDate(2026, 12, 31);
    ASSERT_FALSE(storeDevice(db(), permit, true));
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_EQ(rows("SELECT ATP_CODFOR, ATP_DTIN, ATP_DTFI FROM ANTPB"), QStringList{"00007|2026-01-01|2026-12-31"});
}

TEST_F(DeviceChargeTest, OnlyTheFirstOfTwoMatchingRequestsTakesTheCharge)
{
    // The two requests differ in nothing but the amount. The plate's 3.00 turns the first from
    // 4.00 into 7.00 and leaves the second at 7.00; had the second been charged, a 10.00 would
    // appear.
    for (double amount : {4.0, 7.0})
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", "0117"},
                                {"ARI_CODINT", "0005"}, {"ARI_CODPER", "00001"}, {"ARI_CODCAU", "003252"},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", "2026-03-04"}});
    ASSERT_FALSE(storeDevice(db(), device("AB123CD", 'T'), true));
    EXPECT_EQ(requests(), (QStringList{"003252|0005|7.00|2026-03-04", "003252|0005|7.00|2026-03-04"}));
}

TEST_F(DeviceChargeTest, ChecksInOrderWriteNothing)
{
    estate().row("ANTPB", {{"ATP_COD", "TAKEN"}, {"ATP_FLAG", "T"}, {"ATP_CODPER", "00002"}});
    db().exec(QStringLiteral("UPDATE ANCAUS SET ACA_DTSCAD = NULL WHERE ACA_CODCAU = '003250'"));
    db().exec(QStringLiteral("DELETE FROM ANCAUS WHERE ACA_CODCAU = '003251'"));
    // Each input lacks one thing at the point where it is refused. The permits build on one
    // another, gaining first the supplier and then the start date, so their three refusals show
    // the order in which those fields are checked.
    auto noOwner = device("X1", 'T');
    noOwner.owner.clear();
    auto noUnit = device("X1", 'T');
    noUnit.unit.clear();
    auto permit = device("X1", 'P');
    auto permitDated = permit;
    permitDated.supplier = QStringLiteral("00007");
    auto permitStarted = permitDated;
    permitStarted.start = QDate(2026, 1, 1);
    auto busNoUnit = device("TAKEN", 'B', "5");
    busNoUnit.unit.clear();
    auto busNoUnitZero = busNoUnit;
    busNoUnitZero.topUp = QStringLiteral("0");

    struct Case {
        DeviceInput input;
        bool insertion;
        QString message;
        DeviceField field;
    };
    // A code made of a blank counts as missing. TAKEN is refused as a duplicate on insertion, but
    // the modification under the same code gets past that check and stops at the unit, which its
    // top-up of 5 needs.
    const std::vector<Case> cases{
        {device(" ", 'T'), true, "Inserire la targa / numero!", DeviceField::Code},
        {device("TAKEN", 'T'), true, "Targa / numero esistente!", DeviceField::Code},
        {noOwner, true, "Inserire il proprietario!", DeviceField::Owner},
        {noUnit, true, "Inserire unità immobiliare!", DeviceField::Unit},
        {permit, true, "Inserire il fornitore!", DeviceField::Supplier},
        {permitDated, true, "Inserire data iniziale!", DeviceField::Start},
        {permitStarted, true, "Inserire data finale!", DeviceField::End},
        {device("X1", 'B', "1,2,3"), true, "Valore non valido!", DeviceField::TopUp},
        {busNoUnit, false, "Inserire unità immobiliare!", DeviceField::Unit},
        {device("X1", 'H'), true, "Causale 003250 senza data di scadenza!", DeviceField::Code},
        {device("X1", 'E'), true, "Causale 003251 mancante!", DeviceField::Code},
    };
    for (const auto &c : cases) {
        const auto refusal = storeDevice(db(), c.input, c.insertion);
        ASSERT_TRUE(refusal) << c.message.toStdString();
        EXPECT_EQ(refusal->message, c.message);
        // Refusals about a cause have no field compared, so the Code given in the last two cases
        // has no effect.
        if (!c.message.startsWith(QLatin1String("Causale"))) {
            EXPECT_EQ(refusal->field, static_cast<int>(c.field)) << c.message.toStdString();
        }
    }
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTPB"), 1);

    // A modified card keeps its code unchecked; with 0 and no unit, no request is written.
    EXPECT_FALSE(storeDevice(db(), busNoUnitZero, false));
    EXPECT_TRUE(requests().isEmpty());
    // The row began as kind T of another owner; the modification rewrote it in place as kind B.
    EXPECT_EQ(rows("SELECT ATP_FLAG FROM ANTPB"), QStringList{"B"});
}

TEST_F(DeviceChargeTest, RowRefusedByTheDatabaseLeavesNoRequest)
{
    // The trigger makes the insertion of the device row fail. The requests for the 25.00 top-up
    // and the 10.00 card must then be absent too, since a charge without its device would be left
    // with nothing to explain it.
    db().execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ANTPB BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    EXPECT_ANY_THROW(storeDevice(db(), device("BUS1", 'B', "25"), true));
    EXPECT_TRUE(requests().isEmpty());
}

}  // namespace
