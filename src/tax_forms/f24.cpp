/*
 * Turns withholdings due into an F24 list, printed forms or recorded payments. The lines chosen by
 * WithholdingSelection pass through TMPF24, which fillList, fillPayment and fillForms each empty
 * and rewrite with different columns. pay therefore needs fillPayment to be the last of them to
 * have run, with the same PayerKind, while fillForms goes on to arrange its rows six to a form in
 * TMPCF24. setListQuery and setFormsQuery only define the named queries that read the two tables.
 */
#include "f24.h"

#include "movements/movements.h"
#include "platform/database.h"
#include "shell/contatori.h"
#include "shell/money.h"

#include <QStringList>
#include <QVariant>

#include <map>
#include <tuple>

namespace tax_forms::f24 {

namespace {

const QString kF24Account = QStringLiteral("005");
const QString kF24Causale = QStringLiteral("F24");
// Governs both the columns written by fillForms and those read by setFormsQuery; TMPCF24 must have
// a set of columns for each slot.
constexpr int kSlotsPerForm = 6;
// Empty columns hold an empty text, not Null.
const QString kF24Empty = QStringLiteral("");

Refusal f24NothingSelected()
{
    return Refusal{QStringLiteral("Nessun record selezionato."), platform::Icon::Information};
}

// TMPF24 has a separate code column for each kind of payer, so filling with one kind and reading
// with the other would miss the codes.
QString f24CodeColumn(PayerKind kind)
{
    return kind == PayerKind::Condominium ? QStringLiteral("ACO_CODCON") : QStringLiteral("ASU_CODSUP");
}

// COLUMNS and VALUES must have the same length and order, as each value is bound by position.
// Table and column names become part of the SQL text, so they have to be names fixed in the code.
void f24Insert(platform::Database &db, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

double f24Euro(qint64 cents) { return double(cents) / 100.0; }

// The account check, then the lines due; nothing selected is refused before any table changes.
std::optional<Refusal> f24Gather(platform::Database &db, const WithholdingFilter &filter, double minimum,
                                 std::vector<DueWithholding> &kept)
{
    // KEPT is written only when both checks pass; on a refusal it keeps what the caller put in it.
    const WithholdingSelection selection(db, filter);
    if (std::optional<Refusal> refusal = selection.checkAccounts())
        return refusal;
    const std::vector<DueWithholding> lines = selection.lines();
    if (lines.empty())
        return f24NothingSelected();
    // KEPT can still end up empty when no line passes the minimum. That is not refused here: the
    // callers first empty TMPF24 and then report it, whereas a selection without lines leaves the
    // table as it was.
    kept = WithholdingSelection::aboveMinimum(lines, minimum);
    return std::nullopt;
}

// The payer's and bank's columns that the list and the forms write alike.
QStringList f24PayerColumns(PayerKind kind)
{
    // Fourteen columns in the order of f24PayerValues; fillForms also copies them by position,
    // with the payer's code at index 5.
    return {QStringLiteral("AGENZIA"), QStringLiteral("DESBAN"), QStringLiteral("CONTO"), QStringLiteral("ABI"),
            QStringLiteral("CAB"),     f24CodeColumn(kind),      QStringLiteral("CODFISC"), QStringLiteral("DESCR1"),
            QStringLiteral("DESCR2"),  QStringLiteral("CITTA"),  QStringLiteral("PROV"),  QStringLiteral("PRESSTA"),
            QStringLiteral("TOTSAL"),  QStringLiteral("ACO_DESCRB")};
}

QVariantList f24PayerValues(const DueWithholding &d, bool noBankCoordinates)
{
    // Only account, ABI and CAB are blanked on request; the bank's name and agency are still
    // written.
    const QString &none = kF24Empty;
    return {d.agenzia,
            d.bank,
            noBankCoordinates ? none : d.conto,
            noBankCoordinates ? none : d.abi,
            noBankCoordinates ? none : d.cab,
            d.payer,
            d.codfisc,
            d.descr1,
            d.descr2,
            d.citta,
            d.prov,
            QStringLiteral("N"),
            QStringLiteral("N"),
            d.payerName};
}

// Slot 1 gives "ANNO" but "TBC_CODNUM1"; slot 2 gives "ANNO2" and "TBC_CODNUM2".
QString f24Slot(int slot, const char *column)
{
    // The first slot's year and month carry no number.
    const QString name = QLatin1String(column);
    if (slot == 1 && (name == QLatin1String("ANNO") || name == QLatin1String("MESE")))
        return name;
    return name + QString::number(slot);
}

}  // namespace

QString paymentDateText(const QDate &date)
{
    // 5 March 2012 gives "05032012"; an invalid date gives eight underscores, the same width, as
    // blanks to fill in by hand.
    return date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("________");
}

std::optional<Refusal> fillList(platform::Database &db, const WithholdingFilter &filter, double minimum)
{
    std::vector<DueWithholding> kept;
    if (std::optional<Refusal> refusal = f24Gather(db, filter, minimum, kept))
        return refusal;
    // Despite their names, the two SommaDi columns hold the amounts of a single line here, since
    // the list does not group. ANNO is taken from d.date, while fillForms takes it from d.paidOn.
    const QStringList columns = f24PayerColumns(filter.kind)
                                + QStringList{QStringLiteral("TBC_CODNUM"),  QStringLiteral("ANNO"),
                                              QStringLiteral("SommaDiAMO_RITE"), QStringLiteral("SommaDiAMO_INTERESSI"),
                                              QStringLiteral("AMO_CODMOV"),  QStringLiteral("AMO_CODFOR"),
                                              QStringLiteral("AMO_CAUSALE"), QStringLiteral("AMO_IMPONIB"),
                                              QStringLiteral("AMO_NETTO"),   QStringLiteral("AFO_COGNOME"),
                                              QStringLiteral("AFO_NOME")};
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMPF24"));
    for (const DueWithholding &d : kept)
        f24Insert(db, QStringLiteral("TMPF24"), columns,
                  f24PayerValues(d, false)
                      + QVariantList{d.taxCode, d.date.year(), d.rite, d.interessi, d.codmov, d.codfor, d.causale,
                                     d.imponib, d.netto, d.supplierSurname, d.supplierName});
    tx.commit();
    // Checked after the commit, so that the list does not go on showing the rows of an earlier
    // selection.
    if (kept.empty())
        return f24NothingSelected();
    return std::nullopt;
}

void setListQuery(platform::Database &db, PayerKind kind, const QDate &paymentDate)
{
    // The payment date is not stored in TMPF24 by fillList; it is bound to the query as text and
    // appears in each row as DTPAGA. Choosing another date needs only this call, not a new fill.
    db.setNamedQuery(kListQuery,
                     QStringLiteral("SELECT AGENZIA, DESBAN, CONTO, ABI, CAB, %1, CODFISC, DESCR1, DESCR2, CITTA, PROV,"
                                    " TBC_CODNUM, ANNO, SommaDiAMO_RITE, SommaDiAMO_INTERESSI, PRESSTA, TOTSAL,"
                                    " AMO_CODMOV, AMO_CODFOR, AMO_CAUSALE, AMO_IMPONIB, AMO_NETTO, AFO_COGNOME,"
                                    " AFO_NOME, ACO_DESCRB, ? AS DTPAGA FROM TMPF24")
                         .arg(f24CodeColumn(kind)),
                     {paymentDateText(paymentDate)});
}

std::optional<Refusal> fillPayment(platform::Database &db, const WithholdingFilter &filter, double minimum)
{
    std::vector<DueWithholding> kept;
    if (std::optional<Refusal> refusal = f24Gather(db, filter, minimum, kept))
        return refusal;
    // The columns pay depends on: the movement's number to mark it as paid, and payer, year and
    // account to group by. ATI_TIPMOV receives the line's account.
    const QStringList columns{QStringLiteral("AMO_CODMOV"), QStringLiteral("ATI_TIPMOV"),
                              QStringLiteral("SommaDiAMO_RITE"), f24CodeColumn(filter.kind),
                              QStringLiteral("AMO_CODGES"), QStringLiteral("AMO_IMPORTO")};
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMPF24"));
    for (const DueWithholding &d : kept)
        f24Insert(db, QStringLiteral("TMPF24"), columns, {d.codmov, d.account, d.rite, d.payer, d.codges, d.importo});
    tx.commit();
    if (kept.empty())
        return f24NothingSelected();
    return std::nullopt;
}

// Works in three steps: the rows of TMPF24 are read and summed, the movement numbers are taken,
// then one transaction marks the withholdings and records the payments. The outcome carries either
// the counts or a refusal.
PaymentOutcome pay(platform::Database &db, PayerKind kind, const QDate &paymentDate)
{
    const QString code = f24CodeColumn(kind);
    QStringList lines;
    for (const QVariantList &row : db.rows(QStringLiteral("SELECT AMO_CODMOV FROM TMPF24 ORDER BY AMO_CODMOV")))
        lines << row.at(0).toString();
    if (lines.isEmpty())
        return {std::nullopt, f24NothingSelected()};

    // Payer, year, principal account -> the sum of the lines' amounts, in cents so that both movements
    // equal the lines exactly.
    std::map<std::tuple<QString, QString, QString>, qint64> groups;
    // A new key starts from zero. Lines of 100.10 and 50.25 with the same payer, year and account
    // add 10010 and 5025 into 15025 cents, later written as 150.25.
    for (const QVariantList &row :
         db.rows(QStringLiteral("SELECT %1, AMO_CODGES, ATI_TIPMOV, AMO_IMPORTO FROM TMPF24").arg(code)))
        groups[{row.at(0).toString(), row.at(1).toString(), row.at(2).toString()}] += money::cents(row.at(3).toDouble());

    // Numbers first, in the counter's own short transaction: a payment undone leaves a gap.
    QString causale;
    // Required by the call below; nothing after it reads them.
    double importo = 0;
    QString perCassa, perIva, perRit;
    // Two numbers per group, for the movement and its counterpart: three groups take six.
    const QStringList numbers =
        NuoviNumeriMovimento(db, int(groups.size()) * 2, causale, importo, perCassa, perIva, perRit);

    // The write lock is taken at the start, so no other connection can change a withholding
    // between its update and the recording of the payments.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // The update is also the check: it moves the withholding to the F24 account only if it is
    // still on '002', and the count of rows tells whether it was. A number listed twice would fail
    // the second time, having already left '002'.
    for (const QString &codmov : lines) {
        // By the number's index ("+": not by the account's, which holds every withholding).
        const int moved = db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_TIPMOV = ?, AMO_DTMOV = ?"
                                                 " WHERE AMO_CODMOV = ? AND +AMO_TIPMOV = '002'"),
                                  {kF24Account, paymentDate, codmov});
        if (moved != 1) {
            // Undoes the withholdings already moved by earlier turns of the loop, so that a single
            // stale line cancels the whole payment.
            tx.rollback();
            return {std::nullopt,
                    Refusal{QStringLiteral("La ritenuta del movimento %1 non è più da pagare: pagamento annullato!")
                                .arg(codmov.trimmed())}};
        }
    }
    int n = 0;
    for (const auto &[key, cents] : groups) {
        const auto &[payer, codges, account] = key;
        // First the movement on the principal account, side 'D', then the one on the F24 account,
        // side 'A', with the same amount and date. Each takes the next number, so n ends at twice
        // the number of groups.
        for (const bool counterpart : {false, true}) {
            Movements::record(
                db, {{QStringLiteral("AMO_CODMOV"), Movements::storedNumber(numbers.at(n++))},
                     {QStringLiteral("AMO_CODSUP"), kind == PayerKind::Supercondominium ? payer : kF24Empty},
                     {QStringLiteral("AMO_CODCON"), kind == PayerKind::Condominium ? payer : kF24Empty},
                     {QStringLiteral("AMO_CODGES"), codges},
                     {QStringLiteral("AMO_CODFOR"), kF24Empty},
                     {QStringLiteral("AMO_TIPMOV"), counterpart ? kF24Account : account},
                     {QStringLiteral("AMO_DTMOV"), paymentDate},
                     {QStringLiteral("AMO_DTVAL"), paymentDate},
                     {QStringLiteral("AMO_CONTO"), Movements::kTransitAccount},
                     {QStringLiteral("AMO_SOTTO"), Movements::kTransitSubAccount},
                     {QStringLiteral("AMO_CAUSALE"), kF24Causale},
                     {QStringLiteral("AMO_IMPORTO"), f24Euro(cents)},
                     {QStringLiteral("AMO_DAAV"), counterpart ? QStringLiteral("A") : QStringLiteral("D")},
                     {QStringLiteral("AMO_RIP"), QStringLiteral("Z")},
                     {QStringLiteral("AMO_NOTE"), kF24Empty},
                     {QStringLiteral("AMO_TOTFAT"), 0.0},
                     {QStringLiteral("AMO_PUNT"), kF24Empty},
                     {QStringLiteral("AMO_IMPONIB"), 0.0},
                     {QStringLiteral("AMO_SPESPA"), 0.0},
                     {QStringLiteral("AMO_RITE"), 0.0},
                     {QStringLiteral("AMO_INTERESSI"), 0.0}});
        }
    }
    tx.commit();
    // The first count is of withholdings marked as paid, the second of groups, each standing for
    // two movements.
    return {PaymentDone{int(lines.size()), int(groups.size())}, std::nullopt};
}

std::optional<Refusal> fillForms(platform::Database &db, const WithholdingFilter &filter, double minimum,
                                 const FormOptions &options, const QDate &paymentDate)
{
    std::vector<DueWithholding> kept;
    if (std::optional<Refusal> refusal = f24Gather(db, filter, minimum, kept))
        return refusal;

    // An F24 line: a withholding line, or the sum of a payer's lines of one tax code paid in one month.
    struct Line {
        // Points into KEPT, which must not be changed or resized while the lines are in use. A
        // merged line takes its payer and bank data from this first withholding.
        const DueWithholding *first;
        int year, month;
        qint64 rite = 0, interest = 0;
    };
    std::vector<Line> f24Lines;
    // Maps a key to its position in f24Lines and not to a pointer, since the vector may move its
    // elements as it grows.
    std::map<std::tuple<QString, QString, int, int>, size_t> byKey;
    for (const DueWithholding &d : kept) {
        const int year = d.paidOn.year(), month = d.paidOn.month();
        // The position one past the end stands for a new line. For 10.00 and 5.50 with the same
        // payer, tax code and month, the first gets position 0 and is added; the second finds 0
        // again, making 1550 cents. The next month gets position 1. With singleLines the map is
        // not consulted, so each withholding becomes its own line.
        size_t at = f24Lines.size();
        if (!options.singleLines) {
            const auto found = byKey.find({d.payer, d.taxCode, year, month});
            if (found != byKey.end())
                at = found->second;
            else
                byKey[{d.payer, d.taxCode, year, month}] = at;
        }
        if (at == f24Lines.size())
            f24Lines.push_back({&d, year, month});
        f24Lines[at].rite += money::cents(d.rite);
        f24Lines[at].interest += money::cents(d.interessi);
    }

    const QString code = f24CodeColumn(filter.kind);
    const QString dtpaga = paymentDateText(paymentDate);
    // Covers both tables, so the lines in TMPF24 and the forms built from them are committed
    // together.
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMPF24"));
    const QStringList lineColumns =
        f24PayerColumns(filter.kind)
        + QStringList{QStringLiteral("TBC_CODNUM"), QStringLiteral("ANNO"), QStringLiteral("MESE"),
                      QStringLiteral("SommaDiAMO_RITE"), QStringLiteral("SommaDiAMO_INTERESSI"), QStringLiteral("DTPAGA")};
    for (const Line &l : f24Lines)
        f24Insert(db, QStringLiteral("TMPF24"), lineColumns,
                  f24PayerValues(*l.first, options.noBankCoordinates)
                      + QVariantList{l.first->taxCode, l.year, QString::number(l.month), f24Euro(l.rite),
                                     f24Euro(l.interest), dtpaga});
    if (f24Lines.empty()) {
        // Commits the emptied TMPF24 but has not touched TMPCF24, which may still hold earlier
        // forms; the caller must heed the refusal before printing.
        tx.commit();
        return f24NothingSelected();
    }

    // Months in their number's order: November after February.
    const std::vector<QVariantList> rows = db.rows(
        QStringLiteral("SELECT AGENZIA, DESBAN, CONTO, ABI, CAB, %1, CODFISC, DESCR1, DESCR2, CITTA, PROV, PRESSTA,"
                       " TOTSAL, ACO_DESCRB, ANNO, MESE, TBC_CODNUM, SommaDiAMO_RITE, SommaDiAMO_INTERESSI FROM TMPF24"
                       " ORDER BY %1, TBC_CODNUM, ANNO, CAST(MESE AS INTEGER)")
            .arg(code));
    // Must match the first fourteen columns of the SELECT above in order, because their values are
    // copied by position. The line's own values follow: year 14, month 15, tax code 16,
    // withholding 17 and interest 18.
    const QStringList headColumns{QStringLiteral("AGENZIA"), QStringLiteral("DESBAN"), QStringLiteral("CONTO"),
                                  QStringLiteral("ABI"),     QStringLiteral("CAB"),    code,
                                  QStringLiteral("CODFISC"), QStringLiteral("DESCR1"), QStringLiteral("DESCR2"),
                                  QStringLiteral("CITTA"),   QStringLiteral("PROV"),   QStringLiteral("PRESSTA"),
                                  QStringLiteral("TOTSAL"),  QStringLiteral("ACO_DESCRB")};
    QStringList formColumns = headColumns
                              + QStringList{QStringLiteral("AMO_CODMOV"), QStringLiteral("AMO_CODFOR"),
                                            QStringLiteral("AMO_CAUSALE"), QStringLiteral("AMO_IMPONIB"),
                                            QStringLiteral("AMO_NETTO"), QStringLiteral("AFO_COGNOME"),
                                            QStringLiteral("AFO_NOME"), QStringLiteral("ATI_TIPMOV"),
                                            QStringLiteral("DTPAGA")};
    for (int slot = 1; slot <= kSlotsPerForm; ++slot)
        formColumns << f24Slot(slot, "ANNO") << f24Slot(slot, "MESE") << f24Slot(slot, "TBC_CODNUM")
                    << f24Slot(slot, "SommaDiAMO_RITE") << f24Slot(slot, "SommaDiAMO_INTERESSI");

    db.exec(QStringLiteral("DELETE FROM TMPCF24"));
    size_t i = 0;
    // Each turn writes one form. It relies on the rows being sorted by payer first, as a form
    // takes only consecutive rows of the same payer. A payer with eight lines gets two forms, with
    // six slots used and then two.
    while (i < rows.size()) {
        const QVariantList &head = rows[i];
        QVariantList values = head.mid(0, headColumns.size());
        // Nine values for the nine columns that follow the heading, of which only the payment date
        // carries data.
        values << kF24Empty << kF24Empty << kF24Empty << 0.0 << 0.0 << kF24Empty << kF24Empty << kF24Empty << dtpaga;
        int slot = 0;
        // Slot and row advance together. The first row always matches itself, so each form uses at
        // least one row and the outer loop ends.
        for (; slot < kSlotsPerForm && i < rows.size() && rows[i].at(5).toString() == head.at(5).toString(); ++slot, ++i) {
            const QVariantList &r = rows[i];
            // Five values per slot, in the order in which formColumns lists them. The month
            // becomes four characters: 3 gives "0003" and 11 gives "0011".
            values << r.at(14).toInt()
                   << QStringLiteral("00") + QString::number(r.at(15).toInt()).rightJustified(2, QLatin1Char('0'))
                   << r.at(16).toString() << r.at(17).toDouble() << r.at(18).toDouble();
        }
        // Fills the remaining slots so that the values match the columns in number. Year 0 with an
        // empty tax code is the sign by which setFormsQuery recognises an unused slot.
        for (; slot < kSlotsPerForm; ++slot)
            values << 0 << kF24Empty << kF24Empty << 0.0 << 0.0;
        f24Insert(db, QStringLiteral("TMPCF24"), formColumns, values);
    }
    tx.commit();
    return std::nullopt;
}

QString formTemplate(bool threeCopies, bool withoutTotals)
{
    // Three copies with totals give "stf24t", a single copy without them "stf24mono", and a single
    // copy with them "stf24tmono".
    return QStringLiteral("stf24") + (withoutTotals ? QString() : QStringLiteral("t"))
           + (threeCopies ? QString() : QStringLiteral("mono"));
}

void setFormsQuery(platform::Database &db)
{
    // The star keeps the stored columns available to the template beside the calculated ones.
    QStringList columns{QStringLiteral("*")};
    QStringList total;
    for (int slot = 1; slot <= kSlotsPerForm; ++slot) {
        const QString year = f24Slot(slot, "ANNO");
        // The debit of a slot is withholding plus interest: 10.00 and 0.15 give 10.15. IFNULL
        // counts a missing amount as zero instead of making the sum NULL.
        const QString due = QStringLiteral("ROUND(IFNULL(%1, 0) + IFNULL(%2, 0), 2)")
                                .arg(f24Slot(slot, "SommaDiAMO_RITE"), f24Slot(slot, "SommaDiAMO_INTERESSI"));
        // An empty slot prints nothing, not a year 0 and an amount 0,00.
        const QString used = QStringLiteral("(IFNULL(%1, 0) <> 0 OR IFNULL(%2, '') <> '')")
                                 .arg(year, f24Slot(slot, "TBC_CODNUM"));
        // CASE has no ELSE, so an unused slot yields NULL. The slot number is put in by a second
        // arg call, which fills the only placeholder left, %3.
        columns << QStringLiteral("CASE WHEN %1 THEN %2 END AS ANNORIF%3").arg(used, year).arg(slot)
                << QStringLiteral("CASE WHEN %1 THEN %2 END AS DEBITO%3").arg(used, due).arg(slot);
        // Adds the plain amount and not the CASE column: one NULL from an unused slot would make
        // the whole total NULL.
        total << due;
    }
    // Rounded again because adding the rounded amounts can bring back tiny binary remainders. With
    // the credit fixed at zero, SALDO is the same sum as TOTDEBITO.
    columns << QStringLiteral("ROUND(%1, 2) AS TOTDEBITO").arg(total.join(QStringLiteral(" + ")))
            << QStringLiteral("0.0 AS TOTCREDITO")
            << QStringLiteral("ROUND(%1, 2) AS SALDO").arg(total.join(QStringLiteral(" + ")));
    db.setNamedQuery(kFormsQuery, QStringLiteral("SELECT %1 FROM TMPCF24").arg(columns.join(QStringLiteral(", "))));
}

}  // namespace tax_forms::f24
