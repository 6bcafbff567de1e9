/*
 * Builds the text of the agency's communication file and of a readable control list for one
 * condominium, and fills the choice lists from which the user picks what to send. For the
 * communication file, prepare tests the typed input, compares it with the registered expenses, and
 * collects header, unit, beneficiary and trailer records without changing the database. writeFile
 * stores the marks of the units communicated by themselves, runs prepare inside the same
 * transaction, and commits the marks once the file is on disk. unitsOf works out the same marks in
 * memory, so prepare gives the same records before they are stored. A failed test comes back as a
 * Refusal, which callers must handle before using the output.
 */
#include "communication.h"

#include "platform/cp1252.h"
#include "shell/funzioni.h"
#include "shell/archivio.h"
#include "shell/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <set>

using platform::Database;

namespace Communication {

namespace {

// Shared by the control list and the communication file; %1 takes the full path with native
// separators.
const QString kFolderOf = QStringLiteral("Impossibile scrivere il file %1!");

// Null becomes an empty string, but blanks are kept, so a caller that minds them has to trim or
// test for them itself.
QString textOf(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }

// --- Control list ----------------------------------------------------------------------------------

QString orStars(const QVariant &value, int width)
{
    // An empty value still holds its place in the printed line: width 4 gives "****". A filled
    // value goes out at its own length, neither padded nor cut to the width.
    return IsVuoto(value) ? QString(width, QLatin1Char('*')) : value.toString();
}

QString trimmedText(const QVariant &value) { return IsVuoto(value) ? QString() : value.toString().trimmed(); }

// --- Communication file ----------------------------------------------------------------------------

// A typed total: empty is 0; otherwise digits only, at most nine.
std::optional<qint64> typedTotal(const QString &text)
{
    // An empty total counts as 0 and not as an error, so the user may fill in just one of the two
    // totals.
    if (IsVuoto(text))
        return 0;
    const QString t = text.trimmed();
    // Nine digits is also the most an amount field of the record keeps. At 999999999 at most,
    // neither the conversion below nor the sum of the two totals can overflow a qint64.
    if (t.size() > 9)
        return std::nullopt;
    for (const QChar c : t) {
        // isDigit also accepts the decimal digits of other scripts, hence the second test. Signs
        // and separators fail here, so "1234,50" and "-5" are refused instead of being cut to a
        // number.
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    }
    return t.toLongLong();
}

// The units of the condominium whose beneficiaries include one without a tax code: they are communicated
// by themselves. A blank tax code is no tax code either.
const QString kUnitsToMark = QStringLiteral(
    "SELECT DISTINCT ANINTER.AIN_CODINT, ANINTER.AIN_CODSCA FROM ANPROP "
    "INNER JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
    "INNER JOIN ANINTER ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT AND ANINTER.AIN_CODCON = ANPROP.APR_CODCON "
    "AND ANINTER.AIN_CODSCA = ANPROP.APR_CODSCA "
    "WHERE ANPROP.APR_CODCON = ? AND ANPROP.APR_DETRAZIONE > 0 AND TRIM(IFNULL(ANPERS.APE_CODFISC, '')) = '' "
    "AND ANINTER.AIN_UFFICIO = '0'");

// A unit as read for the records: what gets written is in place, while the other two members
// select its rows and its kind of record.
struct UnitRow {
    AmcRecords::Place place;
    // Kept outside place because it is a key for the beneficiaries' query; the record takes the
    // staircase's description instead.
    QString codsca;
    QString flag;  // AIN_UFFICIO once the marks are counted
};

std::vector<UnitRow> unitsOf(Database &db, const QString &codcon, const QString &tu, const QString &sezurb)
{
    // The key is the unit's code together with its staircase, so a mark does not reach a unit with
    // the same code on another staircase.
    std::set<std::pair<QString, QString>> toMark;
    for (const QVariantList &r : db.rows(kUnitsToMark, {codcon}))
        toMark.insert({r.value(0).toString(), r.value(1).toString()});
    std::vector<UnitRow> out;
    // The inner join leaves out a unit whose staircase has no row in ANSCALE. The order set here
    // is the order of the records in the file.
    auto q = db.query(QStringLiteral(
                          "SELECT ANINTER.AIN_CODINT, ANINTER.AIN_CODSCA, ANSCALE.ASC_DESCR, ANINTER.AIN_DESCR, "
                          "ANINTER.AIN_FOGLIO, ANINTER.AIN_PARTIC1, ANINTER.AIN_PARTIC2, ANINTER.AIN_SUBALT, "
                          "ANINTER.AIN_UFFICIO FROM ANINTER INNER JOIN ANSCALE ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
                          "AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA WHERE ANINTER.AIN_CODCON = ? "
                          "ORDER BY ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, ANINTER.AIN_CODINT"),
                      {codcon});
    while (q.next()) {
        UnitRow u;
        u.place.codint = q.text(0);
        u.codsca = q.text(1);
        u.place.staircase = q.text(2);
        u.place.descr = q.text(3);
        // These two come from the condominium's row, so they are the same for all its units.
        u.place.cadastreType = tu;
        u.place.urbanSection = sezurb;
        u.place.sheet = q.text(4);
        u.place.parcel = q.text(5);
        u.place.parcel2 = q.text(6);
        u.place.subUnit = q.text(7);
        u.flag = q.text(8);
        // The mark is applied to the copy in memory. Before writeFile has stored it, the unit
        // still reads "0" and is turned into "1" here; inside writeFile's transaction it already
        // reads "1" and nothing changes. Either way the records come out the same.
        if (u.flag == QLatin1String("0") && toMark.count({u.place.codint, u.codsca}))
            u.flag = QStringLiteral("1");
        out.push_back(u);
    }
    return out;
}

struct Registered {
    qint64 amount = 0;
    qint64 advances = 0;
};

Registered registeredOf(Database &db, const Request &r, const QString &codint)
{
    const auto rows = db.rows(QStringLiteral("SELECT AID_TOTSPESA, AID_ACCONTI FROM ANDETRAZ "
                                             "WHERE AID_CODGES = ? AND AID_CODINT = ? AND AID_ANNO = ?"),
                              {r.codges, codint, r.expenseYear});
    // A unit without a registered row gets zero amounts, which the callers skip.
    if (rows.empty())
        return {};
    // Expense and advances are each rounded to whole euros before beneficiaryRecord receives them,
    // so any comparison there is between whole amounts.
    return {AmcRecords::wholeEuro(rows.front().value(0).toDouble()),
            AmcRecords::wholeEuro(rows.front().value(1).toDouble())};
}

// Step 1: what the window holds.
std::optional<Refusal> checkInputs(const Request &r, qint64 &bank, qint64 &other)
{
    // For refusals tied to one input of the window: it adds the critical icon and the field
    // concerned. The refusal about the management year below names no field.
    const auto refused = [](const QString &message, InputField field) {
        return Refusal{message, platform::Icon::Critical, field};
    };
    if (IsVuoto(r.expenseYear))
        return refused(QStringLiteral("Selezionare anno!"), ExpenseYearField);
    if (!r.yearChosen)
        return Refusal{QStringLiteral("Selezionare gestione!")};
    // An ordinary sending needs no protocol; a replacement or a cancellation has to quote one.
    if (r.sending != AmcRecords::Sending::Ordinary && IsVuoto(r.protocol))
        return refused(QStringLiteral("Inserire protocollo telematico!"), ProtocolField);
    if (IsVuoto(r.email))
        return refused(QStringLiteral("Inserire indirizzo e-mail!"), EmailField);
    const auto b = typedTotal(r.bankTransfers);
    const auto o = typedTotal(r.otherExpenses);
    // Both totals must be readable and at least one above zero. The refusal points to the other
    // expenses only when they alone are unreadable; with both at 0, or with bank transfers
    // unreadable, it points to the bank transfers.
    if (!b || !o || (*b == 0 && *o == 0))
        return refused(QStringLiteral("Inserire spese!"), b && !o ? OtherExpensesField : BankTransfersField);
    // Set after all the tests have passed, so a refusal leaves the caller's totals as they were.
    bank = *b;
    other = *o;
    return std::nullopt;
}

// One value of the header, tested as its field: blank gives MESSAGE, a refused character its own.
std::optional<Refusal> headerValue(const QString &value, int width, const QString &message, const QString &label,
                                   bool upper = true)
{
    // The test runs on the field as the record will hold it, already upper-cased, spelt out and
    // cut. With a width of 24, a bad character in position 30 is cut off first and causes no
    // refusal.
    const QString field = AmcRecords::text(value, width, upper);
    // The field is padded with blanks to its width, so it has to be trimmed before it can be found
    // empty.
    if (field.trimmed().isEmpty())
        return Refusal{message};
    return AmcRecords::checkCharacters(field, label);
}

// Steps 4 and 5: the condominium, its administrator and the intermediary.
std::optional<Refusal> headerValues(Database &db, const Request &r, AmcRecords::Header &h, QString &tu, QString &sezurb)
{
    // The join is on the condominium's administrator: a condominium whose administrator has no row
    // in ANFORN gives no data at all, and is refused just below. The values are then read by
    // position, so a change to the column list must be carried through to the indexes.
    const auto rows = db.rows(
        QStringLiteral("SELECT ANCONDO.ACO_PFPG, ANCONDO.ACO_CODFISC, ANCONDO.ACO_CODCOM, ANCONDO.ACO_TU, "
                       "ANCONDO.ACO_SEZURB, ANFORN.AFO_CODFISC, ANFORN.AFO_COGNOME, ANFORN.AFO_NOME, ANFORN.AFO_SESSO, "
                       "ANFORN.AFO_NATOIL, ANFORN.AFO_NATOA, ANFORN.AFO_NATOPR, ANFORN.AFO_CITTA, ANFORN.AFO_PROV "
                       "FROM ANCONDO INNER JOIN ANFORN ON ANCONDO.ACO_CODAMM = ANFORN.AFO_CODFOR "
                       "WHERE ANCONDO.ACO_CODCON = ?"),
        {r.codcon});
    if (rows.empty())
        return Refusal{QStringLiteral("Nessun dato trovato!")};
    const QVariantList &v = rows.front();
    h.sending = r.sending;
    h.protocol = r.protocol;
    h.adminTaxCode = textOf(v.value(5));
    // Just "0" means a natural person; any other value, null included, takes the branch of the
    // legal person.
    h.naturalPerson = textOf(v.value(0)) == QLatin1String("0");
    // These two are handed back for the unit and beneficiary records and are not tested here.
    tu = textOf(v.value(3));
    sezurb = textOf(v.value(4));

    // Completes the labels in the tables below, which end in a blank for this reason: "cognome "
    // becomes "cognome dell'amministratore".
    const QString admin = QStringLiteral("dell'amministratore");
    if (auto refusal = headerValue(h.adminTaxCode, 16, QStringLiteral("Inserire il codice fiscale dell'amministratore!"),
                                   QStringLiteral("codice fiscale ") + admin))
        return refusal;
    if (h.naturalPerson) {
        h.surname = textOf(v.value(6));
        h.firstName = textOf(v.value(7));
        h.sex = textOf(v.value(8));
        const QVariant born = v.value(9);
        // The first ten characters hold the ISO date, so a time after it is ignored: "1960-05-01
        // 00:00:00" gives 1 May 1960. A text that is no date gives an invalid QDate, which the
        // table below turns into an empty value and so into the request to enter the birth date.
        h.birthDate = IsVuoto(born) ? QDate() : QDate::fromString(born.toString().left(10), Qt::ISODate);
        h.birthPlace = textOf(v.value(10));
        h.birthProvince = textOf(v.value(11));
        // The order of the rows is the order in which the user is told of what is missing, one
        // message at a time. The widths should stay equal to those of the record's fields, or the
        // test would look at a different text from the one written.
        const struct {
            QString value;
            int width;
            const char *message;
            const char *label;
            bool upper;
        } checks[] = {
            {h.surname, 24, "Inserire il cognome dell'amministratore!", "cognome ", true},
            {h.firstName, 20, "Inserire il nome dell'amministratore!", "nome ", true},
            {h.sex, 1, "Inserire il sesso dell'amministratore!", "sesso ", true},
            {h.birthDate.isValid() ? h.birthDate.toString(QStringLiteral("ddMMyyyy")) : QString(), 8,
             "Inserire la data di nascita dell'amministratore!", "data di nascita ", false},
            {h.birthPlace, 40, "Inserire il comune o stato estero di nascita dell'amministratore!",
             "comune o stato estero di nascita ", true},
            {h.birthProvince, 2, "Inserire la provincia di nascita dell'amministratore!", "provincia di nascita ", true},
        };
        for (const auto &c : checks) {
            if (auto refusal = headerValue(c.value, c.width, QString::fromUtf8(c.message),
                                           QString::fromUtf8(c.label) + admin, c.upper))
                return refusal;
        }
    } else {
        // A legal person's name is stored in the column that holds the surname of a natural
        // person.
        h.legalName = textOf(v.value(6));
        h.domicileCity = textOf(v.value(12));
        h.domicileProvince = textOf(v.value(13));
        const struct {
            QString value;
            int width;
            const char *message;
            const char *label;
        } checks[] = {
            {h.legalName, 60, "Inserire il cognome dell'amministratore!", "cognome "},
            {h.domicileCity, 40, "Inserire il comune del domicilio fiscale dell'amministratore!",
             "comune del domicilio fiscale "},
            {h.domicileProvince, 2, "Inserire la provincia del domicilio fiscale dell'amministratore!",
             "provincia del domicilio fiscale "},
        };
        for (const auto &c : checks) {
            if (auto refusal = headerValue(c.value, c.width, QString::fromUtf8(c.message), QString::fromUtf8(c.label) + admin))
                return refusal;
        }
    }
    h.condominiumTaxCode = textOf(v.value(1));
    if (auto refusal = headerValue(h.condominiumTaxCode, 11, QStringLiteral("Inserire il codice fiscale del condominio!"),
                                   QStringLiteral("codice fiscale del condominio")))
        return refusal;
    h.municipalityCode = textOf(v.value(2));
    if (auto refusal = headerValue(h.municipalityCode, 4,
                                   QStringLiteral("Inserire il codice catastale di ubicazione del condominio!"),
                                   QStringLiteral("codice catastale di ubicazione del condominio")))
        return refusal;
    h.expenseYear = r.expenseYear;
    // Unless the administrator transmits the file, the intermediary's tax code becomes compulsory
    // and is looked up from the chosen supplier.
    h.otherIntermediary = !r.administratorCommits;
    if (h.otherIntermediary) {
        h.intermediaryTaxCode =
            ValoreCampo(db, QStringLiteral("SELECT AFO_CODFISC FROM ANFORN WHERE AFO_CODFOR = ?"),
                        QStringLiteral("afo_codfisc"), {r.intermediary}, QString())
                .toString();
        if (auto refusal = headerValue(
                h.intermediaryTaxCode, 16,
                QStringLiteral("Inserire il codice fiscale dell'intermediario che effettua la trasmissione!"),
                QStringLiteral("codice fiscale dell'intermediario")))
            return refusal;
    }
    h.email = r.email;
    // checkInputs has already refused an empty address; this adds the test of its characters.
    // Upper-casing matters here, because lower-case letters lie above 0x60 and would be refused.
    return headerValue(h.email, 100, QStringLiteral("Inserire l'indirizzo e-mail!"), QStringLiteral("indirizzo e-mail"));
}

// Step 8: the records "1" of the units communicated by themselves, then those of the beneficiaries.
std::optional<Refusal> unitAndBeneficiaryRecords(Database &db, const Request &r, const AmcRecords::Common &common,
                                                 const QString &tu, const QString &sezurb, QStringList &records)
{
    const std::vector<UnitRow> units = unitsOf(db, r.codcon, tu, sezurb);
    // Two passes over one list put all the unit records ahead of the beneficiaries' records. A
    // unit whose flag is neither "1" nor "0" matches neither pass and gives no record.
    for (const UnitRow &u : units) {
        if (u.flag != QLatin1String("1"))
            continue;
        const Registered reg = registeredOf(db, r, u.place.codint);
        // Covers a unit with no registered row as well as one whose expense rounds to zero: 0,40
        // gives 0 and therefore no record.
        if (reg.amount <= 0)
            continue;
        QString line;
        if (auto refusal = AmcRecords::unitRecord(common, u.place, reg.amount, line))
            return refusal;
        records << line;
    }
    for (const UnitRow &u : units) {
        if (u.flag != QLatin1String("0"))
            continue;
        const Registered reg = registeredOf(db, r, u.place.codint);
        if (reg.amount <= 0)
            continue;
        // Only the links that give a record share the amount: a link whose person is missing takes nothing.
        std::vector<AmcRecords::Beneficiary> beneficiaries;
        std::vector<int> shares;
        // The order by rowid decides who comes last, and the last beneficiary absorbs the rounding
        // difference. Without a fixed order, the same data could give different amounts from one
        // run to the next.
        auto q = db.query(QStringLiteral("SELECT ANPERS.APE_CODFISC, ANPROP.APR_TIPOBENEFIC, ANPROP.APR_DETRAZIONE "
                                         "FROM ANPROP INNER JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
                                         "WHERE ANPROP.APR_CODCON = ? AND ANPROP.APR_CODSCA = ? AND ANPROP.APR_CODINT = ? "
                                         "AND ANPROP.APR_DETRAZIONE > 0 ORDER BY ANPROP.rowid"),
                          {r.codcon, u.codsca, u.place.codint});
        while (q.next()) {
            // The amount stays at 0 until all the shares are known, since each part depends on
            // their sum.
            beneficiaries.push_back({q.text(0), q.text(1), 0});
            shares.push_back(static_cast<int>(q.integer(2)));
        }
        // One amount comes back for each share, in the same order, so index i matches both lists.
        // With 100 registered and shares 1, 1, 1 the amounts are 33, 33 and 34.
        const std::vector<qint64> amounts = AmcRecords::beneficiaryAmounts(reg.amount, shares);
        for (size_t i = 0; i < beneficiaries.size(); ++i) {
            beneficiaries[i].amount = amounts[i];
            QString line;
            if (auto refusal =
                    AmcRecords::beneficiaryRecord(common, u.place, beneficiaries[i], reg.amount, reg.advances, line))
                return refusal;
            records << line;
        }
    }
    return std::nullopt;
}

}  // namespace

// --- The window's lists -------------------------------------------------------------------------------

Choices condominiums(Database &db)
{
    Choices out;
    // Each choice pairs the text shown with the code used in later queries; sorting by code too
    // keeps equal descriptions in a stable order.
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO ORDER BY ACO_DESCRB, ACO_CODCON")))
        out.push_back({textOf(r.value(0)), textOf(r.value(1))});
    return out;
}

Choices deductionYears(Database &db, const QString &codcon)
{
    Choices out;
    // The comparison with '' also drops years whose AGE_TIPINT is null, because a comparison with
    // null is not true in SQL. The latest start date comes first.
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ? "
                                                        "AND AGE_TIPINT <> '' ORDER BY AGE_DTINI DESC"),
                                         {codcon}))
        out.push_back({textOf(r.value(0)), textOf(r.value(1))});
    return out;
}

YearData yearData(Database &db, const QString &codges)
{
    const auto rows =
        db.rows(QStringLiteral("SELECT AGE_DTINI, AGE_TIPINT FROM ANGEST WHERE AGE_CODGES = ?"), {codges});
    if (rows.empty())
        return {};
    // A missing or unreadable start gives an invalid date, not an error; prepare tests for that
    // before it compares the year.
    return {QDate::fromString(textOf(rows.front().value(0)).left(10), Qt::ISODate), textOf(rows.front().value(1))};
}

Choices suppliers(Database &db)
{
    Choices out;
    // Joining a null with || would make the whole name null, hence the IFNULL on both parts. NAMES
    // is not a built-in SQLite collation, so the connection must have it registered or the query
    // fails.
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT IFNULL(AFO_COGNOME, '') || ' ' || IFNULL(AFO_NOME, '') AS DENOM, AFO_CODFOR "
                                "FROM ANFORN ORDER BY DENOM COLLATE NAMES, AFO_CODFOR")))
        out.push_back({textOf(r.value(0)), textOf(r.value(1))});
    return out;
}

QString administratorEmail(Database &db, const QString &codcon)
{
    // Returned in upper case, unlike supplierEmail, which gives the address as stored. No
    // administrator found gives an empty string.
    return textOf(db.scalar(QStringLiteral("SELECT ANFORN.AFO_TEL7 FROM ANCONDO INNER JOIN ANFORN "
                                           "ON ANCONDO.ACO_CODAMM = ANFORN.AFO_CODFOR WHERE ANCONDO.ACO_CODCON = ?"),
                            {codcon}))
        .toUpper();
}

QString supplierEmail(Database &db, const QString &codfor)
{
    return textOf(db.scalar(QStringLiteral("SELECT AFO_TEL7 FROM ANFORN WHERE AFO_CODFOR = ?"), {codfor}));
}

// --- Control list ---------------------------------------------------------------------------------------

std::optional<Refusal> writeControlList(Database &db, const ListRequest &request, const QString &folder, QString &path)
{
    if (request.expenseYear.isEmpty())
        return Refusal{QStringLiteral("Selezionare anno!"), platform::Icon::Critical, ExpenseYearField};
    if (!request.yearChosen)
        return Refusal{QStringLiteral("Selezionare gestione!")};
    // Used twice: as the first line of the list and, once cleaned, as the file's name. The same
    // choices therefore lead to the same path, and a new list replaces the earlier one.
    const QString heading = request.expenseYear + QLatin1Char(' ') + request.condominiumText + QLatin1Char(' ')
                            + request.yearText + QStringLiteral(" STAMPA FISCALE");
    // The cleaning leaves no separator, so the name stays inside the folder.
    path = QDir(folder).filePath(PulisciTesto(heading) + QStringLiteral(".txt"));

    QStringList lines{heading, QString()};
    auto q = db.query(QStringLiteral(
                          "SELECT ANSCALE.ASC_DESCR, ANINTER.AIN_DESCR, ANCONDO.ACO_TU, ANCONDO.ACO_SEZURB, "
                          "ANINTER.AIN_FOGLIO, ANINTER.AIN_PARTIC1, ANINTER.AIN_PARTIC2, ANINTER.AIN_SUBALT, "
                          "ANPROP.APR_DETRAZIONE, ANPERS.APE_CODFISC, ANPERS.APE_COGNOME, ANPERS.APE_NOME "
                          "FROM ANPROP INNER JOIN ANINTER ON ANINTER.AIN_CODSCA = ANPROP.APR_CODSCA "
                          "AND ANINTER.AIN_CODCON = ANPROP.APR_CODCON AND ANINTER.AIN_CODINT = ANPROP.APR_CODINT "
                          "INNER JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANPROP.APR_CODCON "
                          "INNER JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
                          "INNER JOIN ANSCALE ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
                          "AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA "
                          "WHERE ANPROP.APR_DETRAZIONE > 0 AND ANCONDO.ACO_CODCON = ? "
                          "ORDER BY ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, ANPROP.rowid"),
                      {request.codcon});
    // Each pass is one link between a person and a unit, written as two lines and a blank one. A
    // unit with two beneficiaries is therefore listed twice.
    while (q.next()) {
        lines << QStringList{trimmedText(q.value(0)), trimmedText(q.value(1)), orStars(q.value(2), 1),
                             orStars(q.value(3), 5),  orStars(q.value(4), 5),  orStars(q.value(5), 5),
                             orStars(q.value(6), 4),  orStars(q.value(7), 5)}
                     .join(QLatin1Char(' '));
        // The person's line: share, tax code, surname and name. Sixteen stars make a missing tax
        // code stand out.
        lines << QStringList{QString::number(q.integer(8)), orStars(q.value(9), 16), textOf(q.value(10)),
                             textOf(q.value(11))}
                     .join(QLatin1Char(' '));
        lines << QString();
    }

    QByteArray bytes;
    // All the text is converted before the file is opened, so a character that Windows-1252 lacks
    // ends the work with the offending line in the message and an existing list untouched.
    for (const QString &line : lines) {
        const auto encoded = platform::toCp1252(line);
        if (!encoded)
            return Refusal{QStringLiteral("Il testo \"%1\" contiene caratteri che la stampa non può contenere!").arg(line)};
        bytes += *encoded + "\r\n";
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place at commit. If opening, writing in
    // full or committing fails, a file already at this path keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Refusal{kFolderOf.arg(QDir::toNativeSeparators(path))};
    return std::nullopt;
}

// --- Communication file ---------------------------------------------------------------------------------

std::optional<Refusal> prepare(Database &db, const Request &r, QStringList &records)
{
    qint64 bank = 0, other = 0;
    if (auto refusal = checkInputs(r, bank, other))
        return refusal;

    // The sum is rounded once, not unit by unit: two units at 100,50 count as 201 here, although
    // each alone rounds to 100.
    const qint64 registered = AmcRecords::wholeEuro(
        ValoreCampo(db, QStringLiteral("SELECT SUM(AID_TOTSPESA) AS TTOTSPESA FROM ANDETRAZ "
                                       "WHERE AID_CODGES = ? AND AID_ANNO = ?"),
                    QStringLiteral("TTOTSPESA"), {r.codges, r.expenseYear}, 0)
            .toDouble());
    // The match must be exact to the euro. Bank transfers and other expenses are compared as a
    // sum, so how the user splits the total between them is not tested.
    if (registered != bank + other)
        return Refusal{QStringLiteral("I totali spese non corrsispondono!\r\nTotale spese registrate: %1\r\n"
                                      "Totale spese inserite:   %2")
                           .arg(registered)
                           .arg(bank + other)};

    AmcRecords::Header header;
    QString tu, sezurb;
    // Runs before any record is built, because it fills the header used by the first and last
    // records and the cadastral values used by those in between.
    if (auto refusal = headerValues(db, r, header, tu, sezurb))
        return refusal;

    // The start year is compared as text with the expense year: a start on 1 July 2023 gives true
    // for "2023" and false for "2024". An invalid start gives false.
    const AmcRecords::Common common{r.worksKind.left(1),
                                    r.yearStart.isValid() && QString::number(r.yearStart.year()) == r.expenseYear, bank,
                                    other};
    // Collected apart and handed over at the end, so a refusal halfway leaves the caller's list as
    // it was.
    QStringList out;
    QString line;
    if (auto refusal = AmcRecords::header(header, line))
        return refusal;
    out << line;
    if (auto refusal = unitAndBeneficiaryRecords(db, r, common, tu, sezurb, out))
        return refusal;
    if (auto refusal = AmcRecords::trailer(header, line))
        return refusal;
    out << line;
    records = out;
    return std::nullopt;
}

QString proposedName(const QString &expenseYear, const QString &condominiumText, const QString &yearText)
{
    // The copies are needed because remove changes the string it is called on. For "2023", "Via
    // Roma 1" and "Gestione 2023" the name is "2023VIAROMA1GESTIONE2023.amc".
    QString base = expenseYear + QString(condominiumText).remove(QLatin1Char(' ')) + QString(yearText).remove(QLatin1Char(' '));
    // The extension is added after the cut and the upper-casing, so it stays whole and in lower
    // case. Twenty-six is also the limit that filePathOf applies to the base name.
    return base.left(26).toUpper() + QStringLiteral(".amc");
}

QString proposedFolder() { return defaultDataFolder(); }

std::optional<Refusal> filePathOf(const QString &chosen, QString &path)
{
    const QString native = QDir::fromNativeSeparators(chosen);
    // Outside Windows fromNativeSeparators leaves backslashes alone, so both kinds are looked for.
    // With no separator cut is -1, which makes the folder empty and the name the whole text.
    const qsizetype cut = std::max(native.lastIndexOf(QLatin1Char('/')), native.lastIndexOf(QLatin1Char('\\')));
    const QString folder = native.left(cut + 1);
    const QString name = native.mid(cut + 1);
    // The split is at the first dot: "a.b.amc" has base "a" and extension "b.amc". The cut and the
    // cleaning apply to the base alone.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return Refusal{QStringLiteral("Inserire estensione file!")};
    path = folder + PulisciTesto(name.left(dot).left(26)) + QLatin1Char('.') + name.mid(dot + 1);
    return std::nullopt;
}

std::optional<Refusal> writeFile(Database &db, const Request &r, const QString &path)
{
    // Taken in immediate mode, which claims the write lock at the start, so no other connection
    // can write between the reading of the data and the commit.
    platform::Transaction transaction(db, platform::Transaction::Mode::Immediate);
    // The marks go in before prepare, so that the units are read with the flag they will keep.
    // They last only if the commit below is reached; a refusal returns without it.
    for (const QVariantList &u : db.rows(kUnitsToMark, {r.codcon}))
        db.exec(QStringLiteral("UPDATE ANINTER SET AIN_UFFICIO = '1' WHERE AIN_CODINT = ? AND AIN_CODCON = ? "
                               "AND AIN_CODSCA = ?"),
                {u.value(0), r.codcon, u.value(1)});
    // Read again inside the transaction: what another workstation changed since the checks counts now.
    QStringList records;
    if (auto refusal = prepare(db, r, records))
        return refusal;
    const QByteArray bytes = AmcRecords::fileBytes(records);
    QSaveFile file(path);
    // The file goes first, so a failed write returns while the marks are still uncommitted.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Refusal{kFolderOf.arg(QDir::toNativeSeparators(path))};
    // If the database refuses the commit, the file just written is removed, so that no
    // communication stays on disk without its marks. The exception then goes on to the caller,
    // since it is not a Refusal.
    try {
        transaction.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return std::nullopt;
}

}  // namespace Communication
