/*
 * Moves excess payments from one period to the next. run() checks the choice, reads the balances
 * that the allocation left in TMPKONS and posts two opposite payments for each negative one: the
 * first on the last day of the period, the second on the day after. It then deletes the balances
 * it read and lists the units left behind, in a single transaction. closingMessage() turns that
 * result into the text for the user.
 */
#include "transfer.h"

#include "yearfields.h"

#include "forms/fieldwidgets.h"
#include "movements/movements.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"
#include "shell/money.h"

#include <QDate>

#include <vector>

using platform::Database;

namespace Transfer {

namespace {

// Gives an empty text that is not a null QString, so a missing value does not travel on as null.
QString textOrEmpty(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// One negative balance to move, with the unit and owner it belongs to and the description used on
// both its movements.
struct Excess {
    QString unit;
    QString owner;
    double amount = 0;  // negative
    QString causal;
};

// Reports the first problem found, so the order decides what the user sees: missing values come
// before badly typed dates.
std::optional<Refusal> checked(const Choice &c)
{
    if (c.taxYear.isEmpty())
        return yearFieldRefusal(QStringLiteral("Selezionare anno!"), DeductionYearField::TaxYear);
    if (noDateTyped(c.from))
        return yearFieldRefusal(QStringLiteral("Inserire data iniziale!"), DeductionYearField::PaymentsFrom);
    if (noDateTyped(c.to))
        return yearFieldRefusal(QStringLiteral("Inserire data finale!"), DeductionYearField::PaymentsTo);
    if (c.yearCode.isEmpty())
        return Refusal{QStringLiteral("Selezionare gestione!")};
    if (badDateTyped(c.from) || badDateTyped(c.to))
        return Refusal{kBadDate, platform::Icon::None};
    return std::nullopt;
}

// The payment header on 'xy' and its line on 'ZZ'/'001' of one day, and the owner's payment row. The
// pair of days nets to nothing on 'ZZ'/'001', so no running total is posted.
void writePayment(Database &db, const QString &year, const Excess &e, const QString &cause, const QDate &day,
                  double amount, const QString &header, const QString &line)
{
    // Two movements make up the payment: the header, and a line that points back to it through
    // AMO_PUNT. The caller must pass two different numbers.
    Movements::insert(db, {{QStringLiteral("AMO_CODMOV"), header},
                           {QStringLiteral("AMO_CODSUP"), QStringLiteral("")},
                           {QStringLiteral("AMO_CODCON"), QStringLiteral("")},
                           {QStringLiteral("AMO_CODGES"), year},
                           {QStringLiteral("AMO_CODFOR"), QStringLiteral("")},
                           {QStringLiteral("AMO_TIPMOV"), QStringLiteral("001")},
                           {QStringLiteral("AMO_DTMOV"), day},
                           {QStringLiteral("AMO_DTVAL"), day},
                           {QStringLiteral("AMO_CONTO"), QStringLiteral("xy")},
                           {QStringLiteral("AMO_SOTTO"), QStringLiteral("")},
                           {QStringLiteral("AMO_CAUSALE"), e.causal},
                           {QStringLiteral("AMO_IMPORTO"), amount},
                           {QStringLiteral("AMO_DAAV"), QStringLiteral("A")},
                           {QStringLiteral("AMO_RIP"), QStringLiteral("Z")},
                           {QStringLiteral("AMO_NOTE"), QStringLiteral("")}});
    Movements::insert(db, {{QStringLiteral("AMO_CODMOV"), line},
                           {QStringLiteral("AMO_CODSUP"), QStringLiteral("")},
                           {QStringLiteral("AMO_CODCON"), QStringLiteral("")},
                           {QStringLiteral("AMO_CODGES"), year},
                           {QStringLiteral("AMO_CODFOR"), QStringLiteral("")},
                           {QStringLiteral("AMO_TIPMOV"), QStringLiteral("001")},
                           {QStringLiteral("AMO_DTMOV"), day},
                           {QStringLiteral("AMO_DTVAL"), day},
                           {QStringLiteral("AMO_CONTO"), QStringLiteral("ZZ")},
                           {QStringLiteral("AMO_SOTTO"), QStringLiteral("001")},
                           {QStringLiteral("AMO_CAUSALE"), e.causal},
                           {QStringLiteral("AMO_IMPORTO"), amount},
                           {QStringLiteral("AMO_DAAV"), QStringLiteral("A")},
                           {QStringLiteral("AMO_RIP"), QStringLiteral("Z")},
                           {QStringLiteral("AMO_NOTE"), QStringLiteral("")},
                           {QStringLiteral("AMO_PUNT"), header}});
    // The payment row refers to the line's number, not the header's. It takes the causal code in
    // cause, while the movements carry the descriptive text in e.causal.
    db.exec(QStringLiteral("INSERT INTO ANPAGAM (APA_CODGES, APA_CODINT, APA_CODPER, APA_CODCAU, APA_CODMOV, "
                           "APA_IMPORTO, APA_DTPAGA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {year, e.unit, e.owner, cause, line, amount, day});
}

}  // namespace

std::variant<Refusal, Done> run(Database &db, const Choice &c)
{
    if (auto refusal = checked(c))
        return *refusal;
    // checked() has already turned away a blank or badly typed final date. This one date sets both
    // posting days.
    const QDate last = typedDate(c.to);

    // Read, posted and consumed under one write lock: a second workstation waits, then finds nothing.
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    std::vector<Excess> rows;
    // Counts the balances passed over as well. If there are rows but none is negative, nothing is
    // posted, yet the run goes on and clears them.
    int read = 0;
    // The inner join leaves out balances whose owner is not in ANPERS; these are neither posted
    // nor deleted, and are listed at the end.
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT K.TTP_CODINT, K.TTP_CODPER, K.TTP_IMPORTO, P.APE_COGNOME, P.APE_NOME "
                                "FROM TMPKONS K JOIN ANPERS P ON P.APE_CODPER = K.TTP_CODPER "
                                "WHERE K.TTP_CODGES = ? ORDER BY K.rowid"),
                 {c.yearCode})) {
        ++read;
        // Balances of nothing, in credit or empty are passed over.
        if (r.value(2).isNull() || money::cents(r.value(2).toDouble()) >= 0)
            continue;
        rows.push_back({textOrEmpty(r.value(0)), textOrEmpty(r.value(1)), r.value(2).toDouble(),
                        QStringLiteral("36% ") + textOrEmpty(r.value(3)) + QLatin1Char(' ') + textOrEmpty(r.value(4))});
    }
    if (read == 0)
        return Refusal{QStringLiteral("Non esistono versamenti eccedenti!")};

    // Several causals may match, and the lowest code as a number wins: the cast puts 9 before 10,
    // where text order would put 10 first. No match gives an empty code.
    const QString cause = textOrEmpty(db.scalar(
        QStringLiteral("SELECT ACA_CODCAU FROM ANCAUS WHERE ACA_CODGES = ? AND ACA_CODCAU1 = '001' "
                       "ORDER BY CAST(ACA_CODCAU AS INTEGER), ACA_CODCAU"),
        {c.yearCode}));

    // Numbers taken inside the transaction: a failure gives them back with everything else.
    QString causale, perCassa, perIva, perRit;
    double importo = 0;
    // Four numbers for each excess, a header and a line for each of two days: three excesses take
    // twelve.
    const QStringList numbers = NuoviNumeriMovimento(db, static_cast<int>(rows.size()) * 4, causale, importo,
                                                     perCassa, perIva, perRit);
    Done done;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Excess &e = rows[i];
        // Picks the k-th number of the current group of four: for the second excess, with i at 1,
        // these are positions 4 to 7.
        const auto number = [&](size_t k) { return Movements::storedNumber(numbers.at(static_cast<int>(i * 4 + k))); };
        // A balance of -50.00 with a period ending 31/12/2012 posts -50.00 on that day and, below,
        // +50.00 on 01/01/2013.
        writePayment(db, c.yearCode, e, cause, last, Arrotonda(e.amount, 2), number(0), number(1));
        writePayment(db, c.yearCode, e, cause, last.addDays(1), Arrotonda(-e.amount, 2), number(2), number(3));
        ++done.transferred;
    }

    // The owner test must match the join of the reading query: a wider one would delete balances
    // that were never posted.
    db.exec(QStringLiteral("DELETE FROM TMPKONS WHERE TTP_CODGES = ? "
                           "AND TTP_CODPER IN (SELECT APE_CODPER FROM ANPERS)"),
            {c.yearCode});
    // What remains are the balances without a known owner. The left join keeps a unit that is
    // missing from ANINTER too, shown by its code alone; with a label, code 12 and label A give
    // "12 A".
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT K.TTP_CODINT, I.AIN_DESCB FROM TMPKONS K "
                                "LEFT JOIN ANINTER I ON I.AIN_CODINT = K.TTP_CODINT "
                                "WHERE K.TTP_CODGES = ? ORDER BY K.TTP_CODINT"),
                 {c.yearCode})) {
        const QString label = textOrEmpty(r.value(1)).trimmed();
        done.keptUnits << (label.isEmpty() ? textOrEmpty(r.value(0)) : textOrEmpty(r.value(0)) + QLatin1Char(' ') + label);
    }
    // Comes after the last query, so a failure anywhere above leaves postings and balances
    // uncommitted together.
    t.commit();
    return done;
}

QString closingMessage(const Choice &c, const Done &done)
{
    QString text = QStringLiteral("Trasferimento versamenti eccedenti per l'anno ") + c.taxYear
                   + QStringLiteral(" effettuato!");
    // Units left behind are named under the success text, since their balances are still in
    // TMPKONS for a later run.
    if (!done.keptUnits.isEmpty())
        text += QStringLiteral("\n\nNon trasferiti, proprietario mancante in anagrafica: ")
                + done.keptUnits.join(QStringLiteral(", "));
    return text;
}

}  // namespace Transfer
