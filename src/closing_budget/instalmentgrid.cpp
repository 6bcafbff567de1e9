/*
 * Reads, changes and creates the payment requests of one instalment cause, held in ANRICH. load()
 * copies them into the working table TMPMILL and returns its rows; saveAmount() takes one of those
 * rows, changes the request and its copy together and totals the copy, so it relies on a load() of
 * the same cause. For a year entered as closed the same transaction also brings a balancing
 * movement and its posting up to the new total. initialize() prepares a cause that has no requests
 * yet, giving each unit in scope one with a zero amount.
 */
#include "instalmentgrid.h"

#include "movements/movements.h"
#include "movements/posting.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

using platform::Database;
using platform::DbError;
using platform::Transaction;

namespace InstalmentGrid {

namespace {

// One condition serves both kinds of owner, the 0 or 1 flag switching on the column to compare. It
// opens with "from", so a select list goes before it and further conditions after it.
const QString kUnitsOfScope = QStringLiteral(
    " from ANINTER i where ((? = 0 and i.AIN_CODCON = ?) or (? = 1 and i.AIN_CODSUP = ?))");

// The values follow the question marks of kUnitsOfScope. For a supercondominium they are 1, code,
// 1, code: the first half fails on 1 = 0 and the second compares AIN_CODSUP.
platform::Params scopeParams(const QString &code, bool super)
{
    return {super ? 1 : 0, code, super ? 1 : 0, code};
}

struct YearState {
    bool closed = false;  // entered as already closed
    QString movsgc;       // its balancing movement, empty while there is none
};

// An unknown year comes back as not closed and without a movement. A null or blank number is
// turned into the empty text that the callers test for.
YearState yearState(Database &db, const QString &codges)
{
    auto q = db.query(QStringLiteral("select ifnull(AGE_CHNO, 0), trim(ifnull(AGE_MOVSGC, '')) from ANGEST"
                                     " where AGE_CODGES = ?"),
                      {codges});
    YearState state;
    if (q.next()) {
        state.closed = q.integer(0) != 0;
        state.movsgc = q.text(1);
    }
    return state;
}

// The balancing movement of the year carries `amount`: created and posted the first time (with the
// number taken beforehand), afterwards its amount changed and the difference posted.
void followTotal(Database &db, const Scope &scope, const QString &newNumber, double amount)
{
    const YearState year = yearState(db, scope.codges);
    if (year.movsgc.isEmpty()) {
        // saveAmount() takes a number when it sees a closed year without a movement, but it looks
        // before its transaction starts. If the movement was unlinked in between, there is no
        // number to use, and the exception gives up the whole save.
        if (newNumber.isEmpty())
            throw DbError(DbError::Kind::NotFound,
                          QStringLiteral("Movimento saldi della gestione %1 non presente").arg(scope.codges),
                          QStringLiteral("Saldi gestione chiusa"));
        const QString number = Movements::storedNumber(newNumber);
        // One of the two owner columns takes the code and the other stays empty, as in the
        // requests that initialize() writes.
        Movements::record(db, {{QStringLiteral("AMO_CODMOV"), number},
                               {QStringLiteral("AMO_CODSUP"), scope.super ? scope.codsup : QString(QLatin1String(""))},
                               {QStringLiteral("AMO_CODCON"), scope.super ? QString(QLatin1String("")) : scope.codcon},
                               {QStringLiteral("AMO_CODGES"), scope.codges},
                               {QStringLiteral("AMO_TIPMOV"), QStringLiteral("003")},
                               {QStringLiteral("AMO_DTMOV"), scope.dtscad},
                               {QStringLiteral("AMO_CONTO"), QStringLiteral("A")},
                               {QStringLiteral("AMO_SOTTO"), QStringLiteral("001")},
                               {QStringLiteral("AMO_CAUSALE"), QStringLiteral("Saldi gestione chiusa")},
                               {QStringLiteral("AMO_IMPORTO"), amount},
                               {QStringLiteral("AMO_DAAV"), QStringLiteral("D")},
                               {QStringLiteral("AMO_RIP"), QStringLiteral("Z")},
                               {QStringLiteral("AMO_NOTE"), QStringLiteral("")}});
        // Ties the movement to the year: the next save finds the number and changes this movement
        // instead of creating a second one.
        db.exec(QStringLiteral("update ANGEST set AGE_MOVSGC = ? where AGE_CODGES = ?"), {number, scope.codges});
        return;
    }
    // The number as movements store it, right-aligned, or as the year holds it: either finds it by its index.
    auto q = db.query(QStringLiteral("select AMO_IMPORTO, AMO_CODGES, AMO_CONTO, AMO_SOTTO, AMO_DAAV, rowid"
                                     " from ANMOVIME where AMO_CODMOV IN (?, ?)"),
                      {Movements::storedNumber(year.movsgc), year.movsgc});
    if (!q.next())
        throw DbError(DbError::Kind::NotFound,
                      QStringLiteral("Movimento saldi %1 della gestione %2 non presente").arg(year.movsgc, scope.codges),
                      QStringLiteral("Saldi gestione chiusa"));
    // The old amount and the account are read before the update, because taking back the posting
    // needs them. They come from the movement itself, so the correction goes to the account it
    // names.
    const double previous = q.real(0);
    const QString codges = q.text(1), conto = q.text(2), sotto = q.text(3);
    const Posting::Side side = Posting::sideOf(q.text(4));
    const qint64 rowid = q.integer(5);
    db.exec(QStringLiteral("update ANMOVIME set AMO_IMPORTO = ? where rowid = ?"), {amount, rowid});
    // From 100 to 120, the 100 is taken back and 120 posted, which moves the account by 20.
    Posting::takeBack(db, codges, conto, sotto, previous, side);
    Posting::post(db, codges, conto, sotto, amount, side);
}

}  // namespace

// The two modes split the causes by ACA_PERS, 'C' being those of the closed mode. A cause with a
// null there matches neither comparison and is left out. The code at the end of the order keeps
// causes with equal date and description in a fixed sequence.
Choices causes(Database &db, const QString &codges, bool closedMode)
{
    Choices out;
    auto q = db.query(QStringLiteral("select ACA_DESCR, ACA_CODCAU from ANCAUS where ACA_CODGES = ?")
                          + (closedMode ? QStringLiteral(" and ACA_PERS = 'C'") : QStringLiteral(" and ACA_PERS <> 'C'"))
                          + QStringLiteral(" order by ACA_DTSCAD, ACA_DESCR, ACA_CODCAU"),
                      {codges});
    while (q.next())
        out.push_back({q.text(0), q.text(1)});
    return out;
}

// An unknown cause or an empty date gives an invalid QDate, which saveAmount() tests before it
// creates a movement.
QDate dueDate(Database &db, const QString &codcau)
{
    return db.scalar(QStringLiteral("select ACA_DTSCAD from ANCAUS where ACA_CODCAU = ?"), {codcau}).toDate();
}

std::vector<Row> load(Database &db, const Scope &scope, Order order)
{
    {
        Transaction tx(db, Transaction::Mode::Immediate);
        // The table holds one list at a time, so loading another cause or order replaces the rows,
        // and the row ids held from before no longer apply.
        db.exec(QStringLiteral("delete from TMPMILL"));
        // The inner joins drop a request whose person, unit or staircase is not found. AMI_VALORE
        // carries the amount, a null one as 0, and ATB_CODTBM the cause code; AMI_CODSUP is filled
        // for a supercondominium alone. The rows go in already sorted, so their row ids record the
        // order asked for.
        db.exec(QStringLiteral(
                    "insert into TMPMILL (ASC_CODCON, ASC_CODSCA, AIN_CODINT, ASC_DESCR, AIN_DESCR, AIN_DESCB,"
                    " APE_COGNOME, APE_NOME, AMI_VALORE, APE_CODPER, ATB_CODTBM, AMI_CODSUP)"
                    " select s.ASC_CODCON, s.ASC_CODSCA, i.AIN_CODINT, s.ASC_DESCR, i.AIN_DESCR, i.AIN_DESCB,"
                    " pe.APE_COGNOME, pe.APE_NOME, ifnull(r.ARI_IMPORTO, 0), pe.APE_CODPER, r.ARI_CODCAU,"
                    " case when ? = 1 then r.ARI_CODSUP end"
                    " from ANRICH r"
                    " join ANPERS pe on pe.APE_CODPER = r.ARI_CODPER"
                    " join ANINTER i on i.AIN_CODINT = r.ARI_CODINT"
                    " join ANSCALE s on s.ASC_CODSCA = i.AIN_CODSCA and s.ASC_CODCON = i.AIN_CODCON"
                    " where r.ARI_CODCAU = ?")
                    + (order == Order::Cognome
                           ? QStringLiteral(" order by (pe.APE_COGNOME || ' ' || IFNULL(pe.APE_NOME, '')) COLLATE NAMES, r.rowid")
                           : QStringLiteral(" order by s.ASC_CODCON, s.ASC_CODSCA, i.AIN_CODINTORD, r.rowid")),
                {scope.super ? 1 : 0, scope.codcau});
        tx.commit();
    }
    std::vector<Row> rows;
    // Reading by rowid gives back the order of the insert. The numbers used below are positions in
    // this select list, so a column added in the middle shifts those after it.
    auto q = db.query(QStringLiteral("select rowid, ASC_CODCON, ASC_CODSCA, AIN_CODINT, APE_CODPER, ATB_CODTBM,"
                                     " ifnull(AMI_CODSUP, ''), ASC_DESCR, AIN_DESCB, AIN_DESCR, APE_COGNOME, APE_NOME,"
                                     " AMI_VALORE from TMPMILL order by rowid"));
    while (q.next()) {
        Row r;
        r.rowid = q.integer(0);
        r.codcon = q.text(1);
        r.codsca = q.text(2);
        r.codint = q.text(3);
        r.codper = q.text(4);
        r.codcau = q.text(5);
        r.codsup = q.text(6);
        r.scala = q.text(7);
        r.descb = q.text(8);
        r.descr = q.text(9);
        r.cognome = q.text(10);
        r.nome = q.text(11);
        r.importo = q.real(12);
        rows.push_back(r);
    }
    return rows;
}

// The sum is left unrounded, and an empty list gives 0.
double total(const std::vector<Row> &rows)
{
    double sum = 0;
    for (const Row &r : rows)
        sum += r.importo;
    return sum;
}

// The characters are checked before parsing: "1234,50" passes, while "1.234,50" is refused for its
// dot. The test on 128 keeps out the digits of other scripts, which isDigit() accepts. A value
// such as 12,346 is rounded to 12.35, and an empty text is left for parseDecimal() to judge.
std::optional<double> parseAmount(const QString &text)
{
    const QString t = text.trimmed();
    for (const QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(',') && c != QLatin1Char('-'))
            return std::nullopt;
    const std::optional<double> value = parseDecimal(t, true);
    if (!value)
        return std::nullopt;
    return Arrotonda(*value, 2);
}

// Changes the request, its working copy and, for a closed year, the balancing movement in one
// transaction. The row passed in is not altered: the caller updates its own once neither a refusal
// nor an exception has come back.
std::optional<Refusal> saveAmount(Database &db, const Scope &scope, const Row &row, double amount, Saved &saved)
{
    // The number of a balancing movement still to create is taken before the write: the counter
    // must not roll back with a failed save.
    QString newNumber;
    if (scope.closedMode) {
        const YearState year = yearState(db, scope.codges);
        if (year.closed && year.movsgc.isEmpty()) {
            // The due date becomes the date of the new movement, so without one the save is
            // refused before a number is used up.
            if (!scope.dtscad.isValid())
                return Refusal{QStringLiteral("Data di scadenza della rata non presente!")};
            newNumber = NuovoNumeroMovimento(db).trimmed();
            // 9999999 still passes; 10000000 has eight digits and stops the save before anything
            // is written.
            if (newNumber.length() > 7)
                throw DbError(DbError::Kind::General, QStringLiteral("Numero movimento oltre 7 cifre"),
                              QStringLiteral("Saldi gestione chiusa"));
        }
    }
    Transaction tx(db, Transaction::Mode::Immediate);
    // The request is found by owner, cause, person and unit as load() returned them, the owner
    // column depending on the scope.
    db.exec(QStringLiteral("update ANRICH set ARI_IMPORTO = ?") +
                (scope.super ? QStringLiteral(" where ARI_CODSUP = ?") : QStringLiteral(" where ARI_CODCON = ?"))
                + QStringLiteral(" and ARI_CODCAU = ? and ARI_CODPER = ? and ARI_CODINT = ?"),
            {amount, scope.super ? row.codsup : row.codcon, row.codcau, row.codper, row.codint});
    // Keeping the copy in step lets the next line total the list with the new amount, without
    // loading it again.
    db.exec(QStringLiteral("update TMPMILL set AMI_VALORE = ? where rowid = ?"), {amount, row.rowid});
    saved.total = db.scalar(QStringLiteral("select total(AMI_VALORE) from TMPMILL")).toDouble();
    // Whether the year is closed is read again inside the transaction. The total is rounded
    // because adding doubles can leave a trace beyond the cents. A failure in here comes before
    // the commit, so the changed amount is not kept without its movement.
    if (scope.closedMode && yearState(db, scope.codges).closed)
        followTotal(db, scope, newNumber, Arrotonda(saved.total, 2));
    tx.commit();
    return std::nullopt;
}

// Counts the units whose principal owner is not properly set and succeeds when there are none. A
// scope without units passes too, which is why initialize() checks for units first. A tipo other
// than "C" means a supercondominium.
bool ContrProp(Database &db, const QString &code, const QString &tipo)
{
    const bool super = tipo != QLatin1String("C");
    const QString owners = QStringLiteral(
        "from ANPROP p where p.APR_CODCON = i.AIN_CODCON and p.APR_CODSCA = i.AIN_CODSCA"
        " and p.APR_CODINT = i.AIN_CODINT and p.APR_PRISEC = 'P'");
    // A unit fails with no principal owner, with more than one, or with one that names no person.
    return db.scalar(QStringLiteral("select count(*)") + kUnitsOfScope + QStringLiteral(" and ((select count(*) ")
                         + owners + QStringLiteral(") <> 1 or ifnull((select p.APR_CODPER ") + owners
                         + QStringLiteral(" order by p.rowid limit 1), '') = '')"),
                     scopeParams(code, super))
               .toLongLong()
           == 0;
}

std::optional<Refusal> initialize(Database &db, const Scope &scope)
{
    // Opened before the checks: an immediate transaction holds the write lock, so no other
    // connection can add requests between the count and the insert. The refusals return before
    // anything has been written.
    Transaction tx(db, Transaction::Mode::Immediate);
    // The requests themselves, not the rows shown: a request the grid cannot show (no person, no
    // staircase) would otherwise get a second one beside it.
    if (db.scalar(QStringLiteral("select count(*) from ANRICH where ARI_CODCAU = ?"), {scope.codcau}).toLongLong() > 0)
        return Refusal{QStringLiteral("Richieste già presenti!")};
    const QString ownerColumn = scope.super ? QStringLiteral("APR_CODSUP") : QStringLiteral("APR_CODCON");
    if (db.scalar(QStringLiteral("select count(*) from ANPROP where ") + ownerColumn + QStringLiteral(" = ?"),
                  {scope.code()})
            .toLongLong()
        == 0)
        return Refusal{QStringLiteral("Inizializzare prima i proprietari !")};
    if (db.scalar(QStringLiteral("select count(*)") + kUnitsOfScope, scopeParams(scope.code(), scope.super))
            .toLongLong()
        == 0)
        return Refusal{QStringLiteral("Non ci sono interni definiti per il condominio selezionato !")};
    if (!ContrProp(db, scope.code(), scope.super ? QStringLiteral("S") : QStringLiteral("C")))
        return Refusal{QStringLiteral("Proprietari non definiti correttamente!")};

    // Nine values in the order of the question marks: two flags for the owner columns, then year,
    // cause and due date, then the four of kUnitsOfScope, whose text comes last in the statement.
    platform::Params params{scope.super ? 1 : 0, scope.super ? 1 : 0, scope.codges, scope.codcau, scope.dtscad};
    params << scopeParams(scope.code(), scope.super);
    // Writes one request per unit, addressed to its principal owner, with amount 0 for the user to
    // fill in through the grid.
    db.exec(QStringLiteral("insert into ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODPER, ARI_CODCAU,"
                           " ARI_IMPORTO, ARI_DTSCAD)"
                           " select case when ? = 1 then i.AIN_CODSUP else '' end,"
                           " case when ? = 1 then '' else i.AIN_CODCON end, ?, i.AIN_CODINT,"
                           " ifnull((select p.APR_CODPER from ANPROP p where p.APR_CODINT = i.AIN_CODINT"
                           " and p.APR_PRISEC = 'P' order by p.rowid limit 1), ''), ?, 0, ?")
                + kUnitsOfScope + QStringLiteral(" order by i.rowid"),
            params);
    tx.commit();
    return std::nullopt;
}

}  // namespace InstalmentGrid
