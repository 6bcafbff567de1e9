/*
 * Runs the tax communication against a small database, from the checks on the typed request to the
 * bytes of the written file. Preparing a request checks the typed values, then the stored data,
 * and builds the records; writing adds the file and marks units in the database. The fixture holds
 * a request that passes as it stands, so a test changes a value or a row and compares the message
 * that comes back, the units' flags or the file. The last tests cover file names and the plain
 * text control list.
 */
#include "support/apptest.h"

#include "tax_deductions/communication.h"

#include "platform/cp1252.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

using AmcRecords::Sending;

namespace {

// Condominium "001" VIA ROMA 12, administrator Rossi (natural person), deduction year "0001" of 2012 (works
// "A"), registered expenses 1510,90 in all:
//   0001 (staircase A) communicated by itself, cadastral data, 1000,40;
//   0002 (A) two beneficiaries 50/50, 109 with advances 200;
//   0003 (B) one beneficiary of 50 and a link of 50 whose person is missing, 300;
//   0004 (B) a beneficiary without tax code beside one with it, 91,50;
//   0005 (B) a beneficiary but no registered expense;
//   0006 on a staircase without row, communicated by itself, 10.
class CommunicationTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate()
            .supplier("00001", "Rossi",
                      {{"AFO_NOME", "Mario"}, {"AFO_CODFISC", "rssmra60c05h501u"}, {"AFO_SESSO", "M"},
                       {"AFO_NATOIL", "1960-03-05"}, {"AFO_NATOA", "Roma"}, {"AFO_NATOPR", "RM"},
                       {"AFO_CITTA", "Milano"}, {"AFO_PROV", "MI"}, {"AFO_TEL7", "Studio@Rossi.it"}})
            .supplier("00002", "CAF Nord", {{"AFO_CODFISC", "BNCGVN70A01F205X"}, {"AFO_TEL7", "caf@esempio.it"}})
            .supplier("00003", "Senza codice")
            .condominium("001", "VIA ROMA 12", {},
                         {{"ACO_CODAMM", "00001"}, {"ACO_PFPG", "0"}, {"ACO_CODFISC", "80012345678"},
                          {"ACO_CODCOM", "H501"}, {"ACO_TU", "U"}, {"ACO_SEZURB", ""}})
            .staircase("001", "001", "A")
            .staircase("002", "001", "B")
            .unit("0001", "001", "001", "0001", "Negozio",
                  {{"AIN_UFFICIO", "1"}, {"AIN_FOGLIO", "12"}, {"AIN_PARTIC1", "345"}, {"AIN_SUBALT", "7"}})
            .unit("0002", "001", "001", "0002", "Piano 1", {{"AIN_UFFICIO", "0"}})
            .unit("0003", "001", "002", "0001", "Piano 2", {{"AIN_UFFICIO", "0"}})
            .unit("0004", "001", "002", "0002", "Piano 3", {{"AIN_UFFICIO", "0"}})
            .unit("0005", "001", "002", "0003", "Piano 4", {{"AIN_UFFICIO", "0"}})
            .unit("0006", "001", "009", "0001", "Box", {{"AIN_UFFICIO", "1"}})
            .person("00001", "Bianchi", "Anna", {{"APE_CODFISC", "BNCNNA70A41H501Z"}})
            .person("00002", "Neri", "Luca", {{"APE_CODFISC", "NRELCU70A01H501Y"}})
            .person("00003", "Conti", "Ugo", {{"APE_CODFISC", "CNTUGO70A01H501X"}})
            .person("00004", "Donati", "Eva")
            .ownership("0002", "00001", "P", {}, {}, {}, {{"APR_DETRAZIONE", 50}, {"APR_TIPOBENEFIC", "0"}})
            .ownership("0002", "00002", "S", {}, {}, {}, {{"APR_DETRAZIONE", 50}, {"APR_TIPOBENEFIC", "1"}})
            .ownership("0003", "00003", "P", {}, {}, {}, {{"APR_DETRAZIONE", 50}})
            .ownership("0003", "09999", "S", {}, {}, {}, {{"APR_DETRAZIONE", 50}})
            .ownership("0004", "00003", "P", {}, {}, {}, {{"APR_DETRAZIONE", 50}})
            .ownership("0004", "00004", "S", {}, {}, {}, {{"APR_DETRAZIONE", 50}})
            .ownership("0005", "00001", "P", {}, {}, {}, {{"APR_DETRAZIONE", 100}})
            .year("0001", "001", "", "Consuntivo 2012", "2012-01-01", "2012-12-31", 0, {{"AGE_TIPINT", "A"}});
        // The amounts add up to 1510,90, which rounds to 1511. Unit 0006 counts in this total
        // although no record is written for it.
        registered("0001", 1000.40);
        registered("0002", 109, 200);
        registered("0003", 300);
        registered("0004", 91.50);
        registered("0006", 10);

        request.expenseYear = "2012";
        request.yearChosen = true;
        request.codcon = "001";
        request.codges = "0001";
        request.worksKind = "A";
        request.yearStart = QDate(2012, 1, 1);
        request.email = "STUDIO@ROSSI.IT";
        // Amounts are text, as typed in the window. 1500 and 11 make the 1511 that the check
        // against the registered expenses asks for.
        request.bankTransfers = "1500";
        request.otherExpenses = "11";
    }

    // Adds one expense row, for the fixture's own deduction period and for 2012. The total checked
    // later is the sum of these rows, so every call changes what the typed amounts must add up to.
    void registered(const QString &codint, double total, double advances = 0)
    {
        estate().row("ANDETRAZ", {{"AID_CODGES", "0001"}, {"AID_CODINT", codint}, {"AID_ANNO", "2012"},
                                  {"AID_TOTSPESA", total}, {"AID_ACCONTI", advances}});
    }

    // Sorted by unit code, so the first value belongs to unit 0001 and the sixth to 0006. Before
    // anything is marked the flags read 1, 0, 0, 0, 0, 1.
    QStringList officeFlags() { return rows("SELECT AIN_UFFICIO FROM ANINTER ORDER BY AIN_CODINT"); }

    // Prepares without writing and drops the records. An empty string means that the request was
    // accepted.
    QString refusalOf(const Communication::Request &r)
    {
        QStringList records;
        return messageOf(Communication::prepare(db(), r, records));
    }

    Communication::Request request;
};

}  // namespace

TEST_F(CommunicationTest, InputsAreCheckedInOrderAndMarkNothing)
{
    struct Case {
        std::function<void(Communication::Request &)> change;
        const char *message;
    };
    // Several rows break a later input too, and the message shows which check came first: with no
    // period chosen and no e-mail, the period is asked for. The negative row adds up to the right
    // total, -1511 + 3022 = 1511, and must still be refused. 1000000000 has ten digits, one more
    // than an amount field holds.
    const Case cases[] = {
        {[](auto &r) { r.expenseYear = "  "; r.yearChosen = false; }, "Selezionare anno!"},
        {[](auto &r) { r.yearChosen = false; r.email.clear(); }, "Selezionare gestione!"},
        {[](auto &r) { r.sending = Sending::Replacement; r.email.clear(); }, "Inserire protocollo telematico!"},
        {[](auto &r) { r.sending = Sending::Cancellation; r.protocol = " "; }, "Inserire protocollo telematico!"},
        {[](auto &r) { r.email = "   "; r.bankTransfers = "0"; r.otherExpenses = ""; }, "Inserire indirizzo e-mail!"},
        {[](auto &r) { r.bankTransfers = "0"; r.otherExpenses = ""; }, "Inserire spese!"},
        {[](auto &r) { r.bankTransfers = "-"; }, "Inserire spese!"},
        {[](auto &r) { r.bankTransfers = "-1511"; r.otherExpenses = "3022"; }, "Inserire spese!"},
        {[](auto &r) { r.bankTransfers = "1000000000"; }, "Inserire spese!"},
        {[](auto &r) { r.bankTransfers = "1500"; r.otherExpenses = "12"; },
         "I totali spese non corrsispondono!\r\nTotale spese registrate: 1511\r\nTotale spese inserite:   1512"},
    };
    for (const Case &c : cases) {
        // Each case works on a copy, so that its change does not reach the next one.
        Communication::Request r = request;
        c.change(r);
        EXPECT_EQ(refusalOf(r), QString::fromUtf8(c.message));
    }
    Communication::Request ordinary = request;
    ordinary.protocol.clear();  // no protocol needed for an ordinary sending
    // An empty amount counts as zero as long as the other is filled: 0 + 1511 matches.
    ordinary.bankTransfers = "";
    ordinary.otherExpenses = "1511";
    EXPECT_EQ(refusalOf(ordinary), QString());
    // The last request was accepted, and unit 0004 has a beneficiary without tax code, yet its
    // flag is still 0: marking belongs to writing the file.
    EXPECT_EQ(officeFlags(), QStringList({"1", "0", "0", "0", "0", "1"}));
}

TEST_F(CommunicationTest, RegisteredTotalIsTakenHalfToEven)
{
    // The rows of the fixture go first, since they would count in the total.
    db().exec("DELETE FROM ANDETRAZ");
    registered("0001", 617.25);
    registered("0002", 617.25);  // 1234,50
    // The tie goes down to the even 1234. With half up the accepted amount would be 1235, which is
    // refused below.
    request.bankTransfers = "1234";
    request.otherExpenses = "0";
    EXPECT_EQ(refusalOf(request), QString());
    request.bankTransfers = "1235";
    EXPECT_TRUE(refusalOf(request).startsWith("I totali spese non corrsispondono!"));
    db().exec("DELETE FROM ANDETRAZ");
    // Without any row the total is taken as 0 and the usual mismatch message comes, not one about
    // missing data.
    EXPECT_EQ(refusalOf(request), "I totali spese non corrsispondono!\r\nTotale spese registrate: 0\r\n"
                                  "Totale spese inserite:   1235");
}

TEST_F(CommunicationTest, AdministratorAndCondominiumAreCheckedInOrder)
{
    struct Case {
        const char *table;
        const char *field;
        QVariant value;
        const char *message;
    };
    // Rows stand in the order of the checks. Null, empty and blank values are mixed on purpose,
    // since all three must count as missing.
    const Case natural[] = {
        {"ANFORN", "AFO_CODFISC", QVariant(), "Inserire il codice fiscale dell'amministratore!"},
        {"ANFORN", "AFO_COGNOME", " ", "Inserire il cognome dell'amministratore!"},
        {"ANFORN", "AFO_NOME", QVariant(), "Inserire il nome dell'amministratore!"},
        {"ANFORN", "AFO_SESSO", "", "Inserire il sesso dell'amministratore!"},
        {"ANFORN", "AFO_NATOIL", QVariant(), "Inserire la data di nascita dell'amministratore!"},
        {"ANFORN", "AFO_NATOA", "", "Inserire il comune o stato estero di nascita dell'amministratore!"},
        {"ANFORN", "AFO_NATOPR", "", "Inserire la provincia di nascita dell'amministratore!"},
        {"ANCONDO", "ACO_CODFISC", "", "Inserire il codice fiscale del condominio!"},
        {"ANCONDO", "ACO_CODCOM", QVariant(), "Inserire il codice catastale di ubicazione del condominio!"},
    };
    // Emptied one after another, each check answers before the next.
    for (auto it = std::rbegin(natural); it != std::rend(natural); ++it) {
        // The loop runs from the last check to the first and restores nothing. After the second
        // turn both the cadastral code and the condominium's tax code are missing, and the tax
        // code must be the one asked for; at the end all nine are empty and the first check
        // answers.
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(it->table, it->field, it->table == QLatin1String("ANFORN") ? "AFO_CODFOR = '00001'" : "1"),
                  {it->value});
        EXPECT_EQ(refusalOf(request), QString::fromUtf8(it->message));
    }

    // A legal person, as a Null kind also is: name, municipality and province of the tax domicile.
    db().exec("UPDATE ANFORN SET AFO_CODFISC = '01234567890', AFO_COGNOME = NULL, AFO_CITTA = '', AFO_PROV = '' "
              "WHERE AFO_CODFOR = '00001'");
    // First name, sex and birth data are still empty from the loop above. The request passes
    // further down all the same, which shows that they are not asked of a legal person.
    db().exec("UPDATE ANCONDO SET ACO_PFPG = NULL, ACO_CODFISC = '80012345678', ACO_CODCOM = 'H501'");
    // Three values are missing now. They are filled one by one in the order of the checks, so each
    // message must give way to the next.
    EXPECT_EQ(refusalOf(request), "Inserire il cognome dell'amministratore!");
    db().exec("UPDATE ANFORN SET AFO_COGNOME = 'Gestioni S.r.l.' WHERE AFO_CODFOR = '00001'");
    EXPECT_EQ(refusalOf(request), "Inserire il comune del domicilio fiscale dell'amministratore!");
    db().exec("UPDATE ANFORN SET AFO_CITTA = 'Milano' WHERE AFO_CODFOR = '00001'");
    EXPECT_EQ(refusalOf(request), "Inserire la provincia del domicilio fiscale dell'amministratore!");
    db().exec("UPDATE ANFORN SET AFO_PROV = 'MI' WHERE AFO_CODFOR = '00001'");
    EXPECT_EQ(refusalOf(request), QString());

    // Another intermediary without a tax code, or none picked.
    request.administratorCommits = false;
    // No code at all, a supplier without tax code and a code without supplier row get the same
    // answer.
    for (const char *codfor : {"", "00003", "77777"}) {
        request.intermediary = codfor;
        EXPECT_EQ(refusalOf(request), "Inserire il codice fiscale dell'intermediario che effettua la trasmissione!");
    }
    request.intermediary = "00002";
    // The address follows 100 blanks. It is not blank to the check on the typed values, but a
    // later check refuses it, with slightly different wording.
    request.email = QString(100, ' ') + "x@y.it";
    EXPECT_EQ(refusalOf(request), "Inserire l'indirizzo e-mail!");

    // An administrator code without supplier row is noticed before the e-mail, which is still the
    // bad one from above.
    db().exec("UPDATE ANCONDO SET ACO_CODAMM = '00009'");
    EXPECT_EQ(refusalOf(request), "Nessun dato trovato!");
}

// Covers the whole path from request to bytes. Units 0001 and 0004 give unit records and units
// 0002 and 0003 give three beneficiary records; with header and trailer that makes seven. Unit
// 0005 has no expense and gives none.
TEST_F(CommunicationTest, FileHoldsUnitsThenBeneficiariesAndMarksTheUnitWithoutTaxCode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("2012.amc");
    ASSERT_FALSE(Communication::writeFile(db(), request, path));
    // Only the fourth flag has changed: one beneficiary of unit 0004 has no tax code, so the unit
    // is communicated by itself.
    EXPECT_EQ(officeFlags(), QStringList({"1", "0", "0", "1", "0", "1"}));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // The last record has a line end too. Without cutting those two bytes the split would give an
    // empty eighth line.
    QStringList lines = platform::fromCp1252(bytes.chopped(2)).split("\r\n");
    ASSERT_EQ(lines.size(), 7);
    for (const QString &line : lines)
        EXPECT_EQ(line.size(), AmcRecords::kLength);
    EXPECT_TRUE(lines[0].startsWith("0AMC000"));
    EXPECT_EQ(lines[0].mid(40, 24).trimmed(), "ROSSI");
    // The date is written day, month, year without separators: 1960-03-05 becomes 05031960.
    EXPECT_EQ(lines[0].mid(85, 8), "05031960");
    EXPECT_EQ(lines[6], "9" + lines[0].mid(1));

    // Unit records: the office unit with its cadastral data, then the marked one described; "Box" lies on no
    // staircase row and is left out.
    struct Expected {
        const char *codeOrBlank;  // positions 79-94
        const char *flag;         // position 25
        const char *place;        // positions 26-45
        const char *kind;         // position 69
        const char *unitAmount;   // positions 70-78
        const char *amount;       // positions 97-105
        const char *advances;     // position 106
    };
    // Amounts are in whole euros: 1000,40 gives 1000, 91,50 goes to the even 92, and 109 splits
    // into 54 and 55. Unit records fill the unit amount and leave the beneficiary's at zero,
    // beneficiary records do the opposite. The advances position is blank for a unit, 1 where
    // there are advances and 0 where there are none.
    const Expected expected[] = {
        {"", "1", "", "1", "000001000", "000000000", " "},
        {"", "0", "B PIANO 3", "1", "000000092", "000000000", " "},
        {"BNCNNA70A41H501Z", "0", "A PIANO 1", "0", "000000000", "000000054", "1"},
        {"NRELCU70A01H501Y", "0", "A PIANO 1", "0", "000000000", "000000055", "1"},
        // The link whose person is missing takes no share: the one beneficiary takes it all.
        {"CNTUGO70A01H501X", "0", "B PIANO 2", "0", "000000000", "000000300", "0"},
    };
    for (int i = 0; i < 5; ++i) {
        const QString line = lines[i + 1];
        const Expected &e = expected[i];
        // Every record between header and trailer starts with the same 24 characters, among them
        // the works kind A and the two typed amounts, 1500 and 11, in nine digits each.
        EXPECT_EQ(line.left(24), "1001A1000001500000000011") << i;
        // This position tells cadastral data from a description, not whether the unit is sent by
        // itself: unit 0004 is, and still has 0 here. Positions count from 1 and mid from 0, so
        // position 25 is mid(24, 1).
        EXPECT_EQ(line.mid(24, 1), e.flag) << i;
        EXPECT_EQ(line.mid(25, 20).trimmed(), e.place) << i;
        EXPECT_EQ(line.mid(68, 1), e.kind) << i;
        EXPECT_EQ(line.mid(69, 9), e.unitAmount) << i;
        EXPECT_EQ(line.mid(78, 16).trimmed(), e.codeOrBlank) << i;
        EXPECT_EQ(line.mid(96, 9), e.amount) << i;
        EXPECT_EQ(line.mid(105, 1), e.advances) << i;
    }
    // Sheet, parcel and sub-unit stand in fixed columns filled with blanks, 23 in all. The
    // condominium's type U appears as F.
    EXPECT_EQ(lines[1].mid(45, 23), "F    12   345      7   ");
    // These are the beneficiary kinds stored on the two ownership rows of unit 0002.
    EXPECT_EQ(lines[3].mid(94, 2), "0 ");
    EXPECT_EQ(lines[4].mid(94, 2), "1 ");
}

TEST_F(CommunicationTest, RefusedCharacterLeavesNeitherMarksNorFile)
{
    // The bad character sits in a beneficiary, and beneficiaries come after the unit records, so
    // the refusal concerns a late part of the file.
    db().exec("UPDATE ANPERS SET APE_CODFISC = 'BNCNNA70A41H501{' WHERE APE_CODPER = '00001'");
    QTemporaryDir dir;
    const QString path = dir.filePath("x.amc");
    // A file already stands at the chosen path: opening it for writing before the records are
    // complete would empty it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier file");
    old.close();

    QStringList records;
    const QString message =
        "Carattere non ammesso \"{\" nel campo codice fiscale del beneficiario (unità 0002)!";
    EXPECT_EQ(messageOf(Communication::prepare(db(), request, records)), message);
    EXPECT_EQ(messageOf(Communication::writeFile(db(), request, path)), message);
    // Unit 0004 would be marked by a successful write. Its flag is unchanged, so a refusal must
    // come before any update.
    EXPECT_EQ(officeFlags(), QStringList({"1", "0", "0", "0", "0", "1"}));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "earlier file");
}

TEST_F(CommunicationTest, FileNameIsProposedAndCleaned)
{
    // Blanks go, letters become capitals and the name is cut: 26 characters are left before the
    // extension, which costs the last digit of the second 2012.
    EXPECT_EQ(Communication::proposedName("2012", "VIA ROMA 12", "Consuntivo 2012"), "2012VIAROMA12CONSUNTIVO201.amc");
    struct Case {
        const char *chosen;
        const char *path;  // empty: refused
    };
    // Only the last part of the path is cleaned, for both kinds of separator. Letters keep their
    // case, inner dots stay, and the long name keeps 22 characters and its extension. A dot in a
    // folder name is no extension, so the fourth path is refused.
    const Case cases[] = {
        {"/dati/Condominio A.amc", "/dati/CondominioA.amc"},
        {"/dati/x.y.amc", "/dati/x.y.amc"},
        {"/dati/Condominio con un nome molto lungo.amc", "/dati/Condominioconunnomemol.amc"},
        {"/dati.old/senza", ""},
        {"C:\\Dati\\Condominio A.amc", "C:\\Dati\\CondominioA.amc"},
    };
    for (const Case &c : cases) {
        QString path;
        const auto refusal = Communication::filePathOf(c.chosen, path);
        if (*c.path) {
            EXPECT_FALSE(refusal) << c.chosen;
            EXPECT_EQ(path, c.path);
        } else {
            EXPECT_EQ(messageOf(refusal), "Inserire estensione file!");
        }
    }
}

TEST_F(CommunicationTest, ControlListListsEveryLinkWithItsUnit)
{
    // The blanks around sheet and sub-unit are there to show that the list prints these values as
    // stored, while an empty one is replaced by asterisks.
    db().exec("UPDATE ANINTER SET AIN_FOGLIO = '  12', AIN_PARTIC1 = '345', AIN_PARTIC2 = '', AIN_SUBALT = '7 ' "
              "WHERE AIN_CODINT = '0002'");
    db().exec("UPDATE ANCONDO SET ACO_TU = NULL, ACO_SEZURB = 'B'");
    QTemporaryDir dir;
    // The comma in the condominium's name must not reach the file name but stays in the heading of
    // the list.
    const Communication::ListRequest list{"2012", true, "001", "VIA ROMA, 12", "Consuntivo 2012"};
    QString path;
    ASSERT_FALSE(Communication::writeControlList(db(), list, dir.path(), path));
    EXPECT_EQ(QFileInfo(path).fileName(), "2012VIAROMA12Consuntivo2012STAMPAFISCALE.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // There is one block for each link, so unit 0002 appears twice, once per person. The list does
    // not depend on registered expenses: unit 0005 is in it. The link to a missing person is left
    // out, as are the units without links. Missing values become asterisks, one for the type, four
    // or five for the cadastral fields and sixteen for the tax code.
    EXPECT_EQ(QString::fromLatin1(file.readAll()),
              "2012 VIA ROMA, 12 Consuntivo 2012 STAMPA FISCALE\r\n\r\n"
              "A Piano 1 * B   12 345 **** 7 \r\n50 BNCNNA70A41H501Z Bianchi Anna\r\n\r\n"
              "A Piano 1 * B   12 345 **** 7 \r\n50 NRELCU70A01H501Y Neri Luca\r\n\r\n"
              "B Piano 2 * B ***** ***** **** *****\r\n50 CNTUGO70A01H501X Conti Ugo\r\n\r\n"
              "B Piano 3 * B ***** ***** **** *****\r\n50 CNTUGO70A01H501X Conti Ugo\r\n\r\n"
              "B Piano 3 * B ***** ***** **** *****\r\n50 **************** Donati Eva\r\n\r\n"
              "B Piano 4 * B ***** ***** **** *****\r\n100 BNCNNA70A41H501Z Bianchi Anna\r\n\r\n");

    // The list makes the same first two checks as the communication, in the same order: year, then
    // period.
    EXPECT_EQ(messageOf(Communication::writeControlList(db(), {"", true, "001", "", ""}, dir.path(), path)),
              "Selezionare anno!");
    EXPECT_EQ(messageOf(Communication::writeControlList(db(), {"2012", false, "001", "", ""}, dir.path(), path)),
              "Selezionare gestione!");
}
