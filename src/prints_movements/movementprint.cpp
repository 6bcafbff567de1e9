/*
 * Checks a print request and fills the work tables for its report. The movements print takes a
 * single INSERT from a SELECT into TMPMOVSTA. The other kinds are balance prints: with dates, the
 * movements before the start go to TMPMOVSTAR, their sums become one opening row in TMPMOVSTA, and
 * the movements of the period follow. Condominiums and supercondominiums are read by separate
 * statements, and fill decides which are needed. check must have passed first, because fill reads
 * the dates without testing them.
 */
#include "movementprint.h"

#include "forms/fieldwidgets.h"
#include "forms/yearchoice.h"
#include "shell/funzioni.h"

#include <QStringList>

using platform::Database;
using platform::DbError;

namespace {

const QString kNoLayout = QStringLiteral("Selezione - raggruppamento non previsto!");

// The same movements as the owner's condition on the year: said of the movement too, the year's index
// finds them, instead of every movement of the account in the studio.
const QString kYearsOfCondominium = QStringLiteral("M.AMO_CODGES IN (SELECT AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ?)");
const QString kOwnYearsOfSupercondominium = QStringLiteral(
    "M.AMO_CODGES IN (SELECT AGE_CODGES FROM ANGEST WHERE AGE_CODSUP = ? AND IFNULL(AGE_CODCON, '') = '')");

// With given false there is no date limit; start and end stay null and must not be used.
struct Dates {
    bool given = false;
    QDate start;
    QDate end;
};

Dates datesOf(const PrintRequest &r)
{
    Dates d;
    // Looking at the start is enough, as check refuses a request with one date alone.
    d.given = !noDateTyped(r.start);
    if (d.given) {
        // Whatever the field's check has done with them: typedDate completes a two-digit year.
        d.start = typedDate(r.start);
        d.end = typedDate(r.end);
    }
    return d;
}

// Parameters are bound by position, so they must stand in the order of the question marks in the
// text.
struct Statement {
    QString sql;
    QVariantList params;
};

enum class Step { Pulsed, Aside };

// Runs one statement of the fill; a failure names it. Aside: one the engine runs in a single step that no
// pulse interrupts.
void run(Database &db, const QString &what, const Statement &s, Step step = Step::Pulsed)
{
    try {
        if (step == Step::Aside)
            db.execAside(s.sql, s.params);
        else
            db.exec(s.sql, s.params);
    } catch (const DbError &e) {
        // The kind and source of the error are kept, and the statement's name goes on a second
        // line. Passing both texts in one arg call leaves any percent sign inside the message
        // alone.
        throw DbError(e.kind(), QStringLiteral("%1\n(%2)").arg(e.message(), what), e.source());
    }
}

enum class OwnerKind { Condominiums, Supercondominiums };
// Staging fills TMPMOVSTAR with what precedes the period, Lines fills TMPMOVSTA with what is
// printed.
enum class Target { Staging, Lines };

// The prints that carry the value date and the account description, and so need ANTIPMOV joined.
bool hasAccountColumns(PrintKind k) { return k == PrintKind::Banks || k == PrintKind::Others; }

// The movements of a balance print read through one kind of owner, for the staging table (before
// the start date) or for the print's lines.
Statement balanceSelect(const PrintRequest &r, const Dates &d, const QString &period, OwnerKind owner, Target target)
{
    const bool condo = owner == OwnerKind::Condominiums;
    const bool lines = target == Target::Lines;
    // columns and values run in parallel: anything added to one needs its partner at the same
    // place in the other, since the INSERT pairs them by position.
    QStringList columns{QStringLiteral("PERIODO"), QStringLiteral("DESCRB"), QStringLiteral("DESCRG"),
                        QStringLiteral("DTGES"), QStringLiteral("CODMOV"), QStringLiteral("DTMOV"),
                        QStringLiteral("CONTO"), QStringLiteral("SOTTO"), QStringLiteral("CAUSALE"),
                        lines ? QStringLiteral("DARE") : QStringLiteral("DARE1"),
                        lines ? QStringLiteral("AVERE") : QStringLiteral("AVERE1")};
    // The invoices to pay alone carry the credits negative.
    const QString credit = r.kind == PrintKind::Invoices ? QStringLiteral("-M.AMO_IMPORTO") : QStringLiteral("M.AMO_IMPORTO");
    // A movement fills one side and puts 0 on the other. In the invoice print a debit of 300 and a
    // credit of 100 give DARE 300 and AVERE -100, which add up to 200.
    QStringList values{QStringLiteral("?"), condo ? QStringLiteral("O.ACO_DESCRB") : QStringLiteral("O.ASU_DESCRB"),
                       QStringLiteral("G.AGE_DESCR"), QStringLiteral("G.AGE_DTINI"), QStringLiteral("M.AMO_CODMOV"),
                       QStringLiteral("M.AMO_DTMOV"), QStringLiteral("M.AMO_CONTO"), QStringLiteral("M.AMO_SOTTO"),
                       QStringLiteral("M.AMO_CAUSALE"),
                       QStringLiteral("CASE WHEN M.AMO_DAAV = 'D' THEN M.AMO_IMPORTO ELSE 0 END"),
                       QStringLiteral("CASE WHEN M.AMO_DAAV = 'A' THEN %1 ELSE 0 END").arg(credit)};
    if (hasAccountColumns(r.kind)) {
        columns << QStringLiteral("DTVAL") << QStringLiteral("DESCRCC");
        values << QStringLiteral("M.AMO_DTVAL") << QStringLiteral("T.ATI_DESCR");
    }
    // The staging rows serve only for their sums, so AMO_PUNT and the supplier's name go with the
    // lines alone.
    if (lines && r.kind != PrintKind::Withholdings && r.kind != PrintKind::Invoices) {
        columns << QStringLiteral("AMO_PUNT");
        values << QStringLiteral("M.AMO_PUNT");
    }
    const bool supplierName = lines && r.kind == PrintKind::Invoices;
    if (supplierName) {
        // A movement without a supplier record still gets its one blank.
        columns << QStringLiteral("RSOCF");
        values << QStringLiteral("IFNULL(F.AFO_COGNOME, '') || ' ' || IFNULL(F.AFO_NOME, '')");
    }

    QString from = QStringLiteral("ANMOVIME M INNER JOIN ANGEST G ON G.AGE_CODGES = M.AMO_CODGES ");
    // A supercondominium's own years only: its condominiums' years are read through the condominiums.
    from += condo ? QStringLiteral("INNER JOIN ANCONDO O ON O.ACO_CODCON = G.AGE_CODCON ")
                  : QStringLiteral("INNER JOIN ANSUPER O ON O.ASU_CODSUP = G.AGE_CODSUP AND ")
                        + supercondominiumOwnYear(QStringLiteral("G")) + QLatin1Char(' ');
    if (hasAccountColumns(r.kind))
        from += QStringLiteral("INNER JOIN ANTIPMOV T ON T.ATI_TIPMOV = M.AMO_TIPMOV ");
    if (supplierName)
        from += QStringLiteral("LEFT JOIN ANFORN F ON F.AFO_CODFOR = M.AMO_CODFOR ");

    QStringList where;
    // The period is the first value of the SELECT, so it is bound ahead of all the parameters of
    // the WHERE.
    QVariantList params{period};
    // Each balance print puts one condition here, so the WHERE built below is never empty.
    // Movements adds none and must not come through this function: fill sends it to
    // movementsSelect. The conditions on T count on the ANTIPMOV join made above for the same two
    // kinds.
    switch (r.kind) {
    case PrintKind::Cash: where << QStringLiteral("M.AMO_TIPMOV = '004'"); break;
    case PrintKind::Withholdings: where << QStringLiteral("M.AMO_TIPMOV = '002'"); break;
    case PrintKind::Invoices: where << QStringLiteral("M.AMO_TIPMOV = '003'"); break;
    case PrintKind::Banks: where << QStringLiteral("T.ATI_BCA = 'B'"); break;
    case PrintKind::Others: where << QStringLiteral("T.ATI_BCA = 'A'"); break;
    case PrintKind::Movements: break;
    }
    // Without a chosen account the ATI_BCA condition decides alone, and all accounts of that class
    // are read together.
    if (hasAccountColumns(r.kind) && !r.tipmov.isEmpty()) {
        where << QStringLiteral("M.AMO_TIPMOV = ?");
        params << r.tipmov;
    }
    // The withholdings and the invoices take the owner from the movement itself, the others from its year.
    const bool ownOwner = r.kind == PrintKind::Withholdings || r.kind == PrintKind::Invoices;
    if (condo && !r.codcon.isEmpty()) {
        where << (ownOwner ? QStringLiteral("M.AMO_CODCON = ?") : QStringLiteral("O.ACO_CODCON = ?"));
        params << r.codcon;
        // The owner's code is bound a second time, for the subselect on the years.
        if (!ownOwner) {
            where << kYearsOfCondominium;
            params << r.codcon;
        }
    } else if (!condo && !r.codsup.isEmpty()) {
        where << (ownOwner ? QStringLiteral("M.AMO_CODSUP = ?") : QStringLiteral("O.ASU_CODSUP = ?"));
        params << r.codsup;
        if (!ownOwner) {
            where << kOwnYearsOfSupercondominium;
            params << r.codsup;
        }
    }
    // A chosen year does not restrict the invoices; they are narrowed by supplier instead.
    if (r.kind != PrintKind::Invoices && !r.codges.isEmpty()) {
        where << QStringLiteral("M.AMO_CODGES = ?");
        params << r.codges;
    }
    if (r.kind == PrintKind::Invoices) {
        if (!r.codfor.isEmpty()) {
            where << QStringLiteral("M.AMO_CODFOR = ?");
            params << r.codfor;
        }
        // A missing supplier may be stored as NULL, as an empty code or as '00000', and all three
        // count.
        if (r.withoutSupplier)
            where << QStringLiteral("(M.AMO_CODFOR IS NULL OR M.AMO_CODFOR = '' OR M.AMO_CODFOR = '00000')");
    }
    if (d.given) {
        // The two targets meet without overlapping. With a start of 1 March 2024, a movement of 29
        // February is carried forward and one of 1 March is printed, so none is counted twice.
        if (lines) {
            where << QStringLiteral("M.AMO_DTMOV BETWEEN ? AND ?");
            params << d.start << d.end;
        } else {
            where << QStringLiteral("M.AMO_DTMOV < ?");
            params << d.start;
        }
    }
    // %4 stands directly against WHERE because every piece of from ends with a space.
    return {QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4WHERE %5")
                .arg(lines ? QStringLiteral("TMPMOVSTA") : QStringLiteral("TMPMOVSTAR"), columns.join(QStringLiteral(", ")),
                     values.join(QStringLiteral(", ")), from, where.join(QStringLiteral(" AND "))),
            params};
}

// The opening-balance row: the sums of the staging table with dates, 0 and 0 without; the bank,
// other-account and invoice prints also name the chosen account or supplier.
Statement openingRow(const PrintRequest &r, const Dates &d, const QString &period)
{
    QString extraColumn;
    QVariantList extra;
    if (hasAccountColumns(r.kind)) {
        extraColumn = QStringLiteral(", DESCRCC");
        extra << r.accountText;
    } else if (r.kind == PrintKind::Invoices) {
        extraColumn = QStringLiteral(", RSOCF");
        extra << r.supplierText;
    }
    // The extra column, its marker and its parameter come together or not at all, which keeps
    // columns and values equal in number. The test is on the list, so an empty account text still
    // gets its marker.
    const QString marker = extra.isEmpty() ? QString() : QStringLiteral(", ?");
    // Without dates nothing was staged, so constants take the place of the sums.
    if (!d.given)
        return {QStringLiteral("INSERT INTO TMPMOVSTA (PERIODO, DESCRB, DARE, AVERE%1) VALUES ('', '     RIPORTO', 0, 0%2)")
                    .arg(extraColumn, marker),
                extra};
    QVariantList params{period, MovementPrint::openingText(d.start)};
    params += extra;
    // A sum without GROUP BY returns one row even from an empty table, so the opening row is
    // written whether or not anything was staged.
    return {QStringLiteral("INSERT INTO TMPMOVSTA (PERIODO, DESCRB, DARE, AVERE%1) "
                           "SELECT ?, ?, SUM(DARE1), SUM(AVERE1)%2 FROM TMPMOVSTAR")
                .arg(extraColumn, marker),
            params};
}

// The movements print: every movement of the scope whose account has its own row in its year's chart.
Statement movementsSelect(const PrintRequest &r, const Dates &d, const QString &period)
{
    const bool condo = !r.supercondominiums;
    // K is the account's own row and S the sub-account's. The inner join on K drops a movement
    // whose account has no such row, while the left join on S keeps one without a matching
    // sub-account and leaves its DESCRC NULL. DISTINCT merges rows that are equal in every
    // selected column. WHERE 1 = 1 lets each later condition start with AND.
    QString sql = QStringLiteral(
        "INSERT INTO TMPMOVSTA (PERIODO, DESCRB, DESCRG, DTGES, CODMOV, DTMOV, CONTO, SOTTO, CAUSALE, DARE, AVERE, "
        "DESCRC, DESCRCC, ATI_DESCR) "
        "SELECT DISTINCT ?, %1, G.AGE_DESCR, G.AGE_DTINI, M.AMO_CODMOV, M.AMO_DTMOV, M.AMO_CONTO, M.AMO_SOTTO, "
        "M.AMO_CAUSALE, CASE WHEN M.AMO_DAAV = 'D' THEN M.AMO_IMPORTO ELSE 0 END, "
        "CASE WHEN M.AMO_DAAV = 'A' THEN M.AMO_IMPORTO ELSE 0 END, S.ACN_DESCR, K.ACN_DESCR, T.ATI_DESCR "
        "FROM ANMOVIME M INNER JOIN ANGEST G ON G.AGE_CODGES = M.AMO_CODGES %2"
        "INNER JOIN ANTIPMOV T ON T.ATI_TIPMOV = M.AMO_TIPMOV "
        "INNER JOIN ANCONS K ON K.ACN_CODGES = M.AMO_CODGES AND K.ACN_CONTO = M.AMO_CONTO AND IFNULL(K.ACN_SOTTO, '') = '' "
        "LEFT JOIN ANCONS S ON S.ACN_CODGES = M.AMO_CODGES AND S.ACN_CONTO = M.AMO_CONTO AND S.ACN_SOTTO = M.AMO_SOTTO "
        "WHERE 1 = 1");
    sql = sql.arg(condo ? QStringLiteral("O.ACO_DESCRB") : QStringLiteral("O.ASU_DESCRB"),
                  condo ? QStringLiteral("INNER JOIN ANCONDO O ON O.ACO_CODCON = G.AGE_CODCON ")
                        : QStringLiteral("INNER JOIN ANSUPER O ON O.ASU_CODSUP = G.AGE_CODSUP AND ")
                              + supercondominiumOwnYear(QStringLiteral("G")) + QLatin1Char(' '));
    // The supercondominium print carries no period text.
    QVariantList params{condo ? period : QString(QLatin1String(""))};
    // A list of the other kind cannot hold a choice here (choosing it selects its option): nothing then.
    if (!r.codcon.isEmpty()) {
        // The condominium's code is bound twice, for the owner and for its years; AND 0 has no
        // marker and binds nothing.
        sql += condo ? QStringLiteral(" AND O.ACO_CODCON = ? AND ") + kYearsOfCondominium : QStringLiteral(" AND 0");
        if (condo)
            params << r.codcon << r.codcon;
    }
    if (!r.codsup.isEmpty()) {
        sql += condo ? QStringLiteral(" AND 0") : QStringLiteral(" AND O.ASU_CODSUP = ?");
        if (!condo)
            params << r.codsup;
    }
    if (!r.codges.isEmpty()) {
        sql += QStringLiteral(" AND M.AMO_CODGES = ?");
        params << r.codges;
    }
    if (!r.conto.isEmpty()) {
        sql += QStringLiteral(" AND M.AMO_CONTO = ?");
        params << r.conto;
        // "*" adds no condition, so the account is read with all its sub-accounts; any other value
        // narrows it to that sub-account.
        if (r.sotto != QLatin1String("*")) {
            sql += QStringLiteral(" AND M.AMO_SOTTO = ?");
            params << r.sotto;
        }
    }
    if (d.given) {
        sql += QStringLiteral(" AND M.AMO_DTMOV BETWEEN ? AND ?");
        params << d.start << d.end;
    }
    return {sql, params};
}

}  // namespace

namespace MovementPrint {

QString periodText(const QDate &start, const QDate &end)
{
    if (!start.isValid() || !end.isValid())
        return QString(QLatin1String(""));
    return QStringLiteral("DAL ") + DataTesto(start) + QStringLiteral(" AL ") + DataTesto(end);
}

// The carried balance stops at the end of the day before the start, in step with the strict
// comparison of the staging: a start of 1 March 2024 gives the text for 29 February 2024.
QString openingText(const QDate &start) { return QStringLiteral("     RIPORTO AL ") + DataTesto(start.addDays(-1)); }

// The first failed check is the one returned. The dates are proved real before they are compared,
// and only when both were typed; a request without dates goes straight to the layout.
std::optional<Refusal> check(const PrintRequest &r)
{
    const bool startTyped = !noDateTyped(r.start);
    const bool endTyped = !noDateTyped(r.end);
    if (startTyped != endTyped)
        return Refusal{QStringLiteral("Selezionare entrambe le date!"), platform::Icon::Critical, StartField};
    if (startTyped) {
        const QDate start = typedDate(r.start);
        const QDate end = typedDate(r.end);
        // When both dates are bad the focus goes to the start.
        if (!start.isValid() || !end.isValid())
            return Refusal{kBadDate, platform::Icon::None, start.isValid() ? EndField : StartField};
        // The same day at both ends passes, as a period of one day.
        if (end < start)
            return Refusal{QStringLiteral("La data finale deve essere maggiore di quella iniziale!"), platform::Icon::Critical,
                           EndField};
    }
    if (r.layout.isEmpty())
        return Refusal{kNoLayout};
    return std::nullopt;
}

void fill(Database &db, const PrintRequest &r)
{
    const Dates d = datesOf(r);
    const QString period = d.given ? periodText(d.start, d.end) : QString(QLatin1String(""));
    const QString lines = QStringLiteral("Movimenti in TMPMOVSTA");
    const QString staging = QStringLiteral("Movimenti precedenti in TMPMOVSTAR");

    platform::Transaction transaction(db);
    // Rows left by an earlier print would otherwise be summed and printed with the new ones.
    empty(db);
    if (r.kind == PrintKind::Movements) {
        run(db, lines, movementsSelect(r, d, period));
        transaction.commit();
        return;
    }

    // A chosen owner limits the reading to its own kind. With none chosen both kinds are read, so
    // staging and lines take two statements each.
    std::vector<OwnerKind> owners;
    if (!r.codcon.isEmpty())
        owners = {OwnerKind::Condominiums};
    else if (!r.codsup.isEmpty())
        owners = {OwnerKind::Supercondominiums};
    else
        owners = {OwnerKind::Condominiums, OwnerKind::Supercondominiums};

    // All the staging has to be in place before the opening row, which sums it.
    if (d.given)
        for (OwnerKind o : owners)
            run(db, staging, balanceSelect(r, d, period, o, Target::Staging));
    run(db, QStringLiteral("Riporto in TMPMOVSTA"), openingRow(r, d, period));
    for (OwnerKind o : owners)
        run(db, lines, balanceSelect(r, d, period, o, Target::Lines));
    // A DbError thrown by any statement above leaves the function before this commit.
    transaction.commit();
}

// A table name cannot be bound as a parameter, so it is joined into the text; the names come from
// the fixed list here. fill calls this inside its transaction, the print windows call it on its
// own.
void empty(Database &db)
{
    // A table of the whole studio's movements, cleared whole, is one step of the engine: it runs aside.
    for (const char *table : {"TMPMOVSTAR", "TMPMOVSTA"})
        run(db, QStringLiteral("Svuotamento di ") + QLatin1String(table),
            {QStringLiteral("DELETE FROM ") + QLatin1String(table), {}}, Step::Aside);
}

// bases follows the order of PrintKind, whose value is the index, so a kind added or moved there
// needs the same change here. A withholdings print with layout EN gives "stMovstarENE" in euro and
// "stMovstarENL" in lire.
QString templateName(const PrintRequest &r)
{
    static const char *const bases[] = {"stMovsta", "stMovstac", "stMovstab", "stMovstar", "stMovstaf", "stMovstaa"};
    return QLatin1String(bases[int(r.kind)]) + r.layout + (r.euro ? QStringLiteral("E") : QStringLiteral("L"));
}

// Withholdings and invoices share the title of the movements through the default.
QString title(PrintKind kind)
{
    switch (kind) {
    case PrintKind::Cash: return QStringLiteral("Stampa cassa contanti");
    case PrintKind::Banks: return QStringLiteral("Stampa conti correnti");
    case PrintKind::Others: return QStringLiteral("Stampa conti altri");
    default: return QStringLiteral("Stampa movimenti");
    }
}

}  // namespace MovementPrint
