/*
 * Builds the SQL that refills TMPCONT for the supplier, withholding and turnover prints, and the
 * supplier lists offered beside them. Each fill function collects its conditions and bound values
 * in a Selection, then passes it to refill, which adds the shared columns and joins and replaces
 * the table's rows in one transaction. Conditions refer to the aliases set there: M for the
 * movement, F the supplier, O the owner, G the year and T the movement type. Conditions and values
 * must be added in the same order, as the values are bound by position.
 */
#include "controlprints.h"

#include "invoicetotal.h"

#include "platform/database.h"

#include <QStringList>

namespace ControlPrints {

namespace {

// Compared for equality with AFO_CODICE, so both texts must match the stored ones to the letter.
const QString kW1 = QStringLiteral("W1 - Ritenute 4% codice trib. 1020");
const QString kW2 = QStringLiteral("W2 - Ritenute 4% codice trib. 1019");

// A condition on the supplier flags of ANFORN named F, and its bound values.
struct Condition {
    QString sql;
    QVariantList params;
};

// The three values are bound in the order TIPFAT, ELENCOF, PROF.
Condition flags(const char *tipfat, const char *elencof, const char *prof)
{
    return {QStringLiteral("F.AFO_TIPFAT = ? AND F.AFO_ELENCOF = ? AND F.AFO_PROF = ?"),
            {QString::fromLatin1(tipfat), QString::fromLatin1(elencof), QString::fromLatin1(prof)}};
}

// The class as the supplier list offers it.
Condition listCondition(SupplierClass cls)
{
    switch (cls) {
    case SupplierClass::All:
        return {};
    case SupplierClass::QuadroAC:
        return flags("NO", "SI", "NO");
    case SupplierClass::Others:
        return flags("NO", "NO", "NO");
    case SupplierClass::Professionals:
        return flags("SI", "NO", "SI");
    case SupplierClass::Companies:
    case SupplierClass::Partnerships: {
        // Companies and partnerships carry the same three flags; only the withholding cause tells
        // them apart, as a fourth bound value.
        Condition c = flags("SI", "NO", "NO");
        c.sql += QStringLiteral(" AND F.AFO_CODICE = ?");
        c.params << (cls == SupplierClass::Companies ? kW1 : kW2);
        return c;
    }
    }
    return {};
}

// The class as the print applies it: the "Quadro AC" rule changed with the year 2007, which the period's
// end decides.
Condition printCondition(SupplierClass cls, const QDate &to)
{
    // Only QuadroAC differs from the list. Its later rule reads M.AMO_RITE, a movement column, so
    // it cannot serve supplierList, whose query contains ANFORN alone.
    if (cls != SupplierClass::QuadroAC)
        return listCondition(cls);
    // A period ending on 31/12/2006 accepts suppliers with exactly one of the two flags set to SI;
    // one ending on 01/01/2007 requires ELENCOF alone and a movement without withholding. The end
    // date settles the rule for the whole period, which is why checkSameSideOf2007 refuses one
    // that spans both.
    if (to.year() <= 2006)
        return {QStringLiteral("F.AFO_PROF = 'NO' AND ((F.AFO_TIPFAT = 'SI' AND F.AFO_ELENCOF = 'NO') OR "
                               "(F.AFO_TIPFAT = 'NO' AND F.AFO_ELENCOF = 'SI'))"),
                {}};
    return {QStringLiteral("F.AFO_PROF = 'NO' AND F.AFO_TIPFAT = 'NO' AND F.AFO_ELENCOF = 'SI' AND M.AMO_RITE = 0"),
            {}};
}

Choices supplierList(platform::Database &db, const Condition &where)
{
    // Joining a NULL with || gives NULL, so without IFNULL a supplier lacking a first name would
    // lose the surname too.
    const QString denom = QStringLiteral("IFNULL(F.AFO_COGNOME, '') || ' ' || IFNULL(F.AFO_NOME, '')");
    Choices out;
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT F.AFO_CODFOR, %1 AS DENOM FROM ANFORN AS F %2 ORDER BY %1")
                     .arg(denom, where.sql.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.sql),
                 where.params))
        out.push_back({r.value(1).toString(), r.value(0).toString()});
    return out;
}

// A movement of 250 on side 'D' stays 250, and on any other side becomes -250, so the amounts of
// opposite sides offset each other when summed. The brackets around %1 let a whole sum be negated.
QString signedValue(const QString &expression)
{
    return QStringLiteral("(CASE WHEN M.AMO_DAAV = 'D' THEN %1 ELSE -(%1) END)").arg(expression);
}

// The statement the three prints share: the period label, the owner's short description, the supplier,
// the year, the movement and its type, DATECOLUMN as the date shown, the four amounts signed; inner joins
// only, so a movement missing any partner is left out. EXTRAJOIN, CONDITIONS and ORDER complete it.
struct Selection {
    QStringList where;
    QVariantList params;
};

// Returns the number of rows inserted. TMPCONT is emptied even when nothing matches, so a result
// of 0 means an empty table and not the previous print's rows.
int refill(platform::Database &db, const QString &label, const Owner &owner, const QString &dateColumn,
           const Selection &selection, const QString &order)
{
    const QString ownerJoin = owner.super ? QStringLiteral("INNER JOIN ANSUPER AS O ON O.ASU_CODSUP = M.AMO_CODSUP ")
                                          : QStringLiteral("INNER JOIN ANCONDO AS O ON O.ACO_CODCON = M.AMO_CODCON ");
    // All nine parts go into one arg call, which substitutes them in a single pass, so a percent
    // sign inside an inserted fragment is not taken for a placeholder. The WHERE has no fallback
    // text: SELECTION must hold at least one condition.
    const QString sql =
        QStringLiteral("INSERT INTO TMPCONT (PERIODO, ACO_DESCRB, AFO_CODFOR, AFO_COGNOME, AFO_NOME, AGE_DESCR, "
                       "AMO_CONTO, AMO_SOTTO, AMO_CODMOV, ATI_DESCR, AMO_DTMOV, AMO_CAUSALE, AMO_TOTFAT, AMO_IMPONIB, "
                       "AMO_RITE, AMO_IMPORTO) "
                       "SELECT ?, O.%1, F.AFO_CODFOR, F.AFO_COGNOME, F.AFO_NOME, G.AGE_DESCR, M.AMO_CONTO, "
                       "M.AMO_SOTTO, M.AMO_CODMOV, T.ATI_DESCR, M.%2, M.AMO_CAUSALE, %3, %4, %5, %6 "
                       "FROM ANMOVIME AS M %7"
                       "INNER JOIN ANFORN AS F ON F.AFO_CODFOR = M.AMO_CODFOR "
                       "INNER JOIN ANGEST AS G ON G.AGE_CODGES = M.AMO_CODGES "
                       "INNER JOIN ANTIPMOV AS T ON T.ATI_TIPMOV = M.AMO_TIPMOV "
                       "WHERE %8 ORDER BY %9")
            .arg(owner.super ? QStringLiteral("ASU_DESCRB") : QStringLiteral("ACO_DESCRB"), dateColumn,
                 signedValue(tax_forms::invoiceTotalSql(QStringLiteral("M"))),
                 signedValue(QStringLiteral("M.AMO_IMPONIB")), signedValue(QStringLiteral("M.AMO_RITE")),
                 signedValue(QStringLiteral("M.AMO_IMPORTO")), ownerJoin, selection.where.join(QStringLiteral(" AND ")),
                 order);
    // The label answers the question mark in the SELECT list, which precedes those of the WHERE,
    // so it has to be first.
    QVariantList params{label};
    params += selection.params;
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMPCONT"));
    const int written = db.exec(sql, params);
    tx.commit();
    return written;
}

void add(Selection &s, const QString &sql, const QVariantList &params = {})
{
    s.where << sql;
    s.params += params;
}

void addOwner(Selection &s, const Owner &owner)
{
    // No condition at all for an empty code: the inner join in refill still limits the rows to
    // owners of the chosen kind.
    if (owner.code.isEmpty())
        return;
    add(s, owner.super ? QStringLiteral("O.ASU_CODSUP = ?") : QStringLiteral("O.ACO_CODCON = ?"), {owner.code});
}

// A picked supplier, or else the class.
void addSupplier(Selection &s, const QString &codfor, SupplierClass cls, const QDate &to)
{
    // A picked supplier replaces the class entirely, so the 2007 rule of printCondition does not
    // apply to it either.
    if (!codfor.isEmpty()) {
        add(s, QStringLiteral("F.AFO_CODFOR = ?"), {codfor});
        return;
    }
    // SupplierClass::All gives an empty condition, which must be skipped, since empty brackets
    // would break the SQL. The brackets keep any condition as one unit among the ANDs.
    const Condition c = printCondition(cls, to);
    if (!c.sql.isEmpty())
        add(s, QLatin1Char('(') + c.sql + QLatin1Char(')'), c.params);
}

}  // namespace

Choices suppliers(platform::Database &db, SupplierClass cls) { return supplierList(db, listCondition(cls)); }

Choices withholdingSuppliers(platform::Database &db)
{
    return supplierList(db, {QStringLiteral("F.AFO_TIPFAT = 'SI'"), {}});
}

std::optional<Refusal> checkOrder(const QDate &from, const QDate &to)
{
    if (to < from)
        return Refusal{QStringLiteral("La data finale deve essere maggiore di quella iniziale!")};
    return std::nullopt;
}

std::optional<Refusal> checkSameSideOf2007(const QDate &from, const QDate &to)
{
    // From 01/12/2006 to 31/01/2007 is refused; a period wholly on either side passes, however
    // long. It assumes dates already in order.
    if (from.year() <= 2006 && to.year() >= 2007)
        return Refusal{QStringLiteral("Selezionare date comprese tra 2006 e precedenti o tra 2007 e successive!")};
    return std::nullopt;
}

QString periodLabel(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("MOVIMENTI DAL ") + from.toString(format) + QStringLiteral(" AL ") + to.toString(format);
}

int fillSupplierControl(platform::Database &db, const SupplierControl &control)
{
    Selection s;
    // BETWEEN includes both ends, and a movement without an invoice date is left out, since a
    // comparison with NULL does not hold.
    add(s, QStringLiteral("M.AMO_DDFATT BETWEEN ? AND ?"), {control.from, control.to});
    addOwner(s, control.owner);
    add(s, QStringLiteral("M.AMO_CONTO <> '$'"));
    addSupplier(s, control.codfor, control.cls, control.to);
    return refill(db, periodLabel(control.from, control.to), control.owner, QStringLiteral("AMO_DDFATT"), s,
                  QStringLiteral("F.AFO_CODFOR, M.AMO_DDFATT"));
}

int fillWithholdingControl(platform::Database &db, const WithholdingControl &control)
{
    Selection s;
    add(s, QStringLiteral("M.AMO_DTMOV BETWEEN ? AND ?"), {control.from, control.to});
    // The trailing space is part of the match: a causale starting with "RIT " counts, a longer
    // word beginning with RIT does not.
    add(s, QStringLiteral("substr(M.AMO_CAUSALE, 1, 4) = 'RIT '"));
    // The payment is found through the AMO_PUNT it shares with the withholding line. EXISTS
    // instead of a join keeps one row per withholding line even when several payments match.
    if (control.paidOnly)
        add(s, QStringLiteral("EXISTS (SELECT 1 FROM ANMOVIME AS PAY WHERE PAY.AMO_PUNT = M.AMO_PUNT "
                              "AND substr(PAY.AMO_CAUSALE, 1, 4) = 'PAG ' AND PAY.AMO_TIPMOV <> '003')"));
    addOwner(s, control.owner);
    addSupplier(s, control.codfor, control.cls, control.to);
    return refill(db, periodLabel(control.from, control.to), control.owner, QStringLiteral("AMO_DTMOV"), s,
                  QStringLiteral("F.AFO_CODFOR, M.AMO_DTMOV"));
}

int fillTurnover(platform::Database &db, const TurnoverControl &control)
{
    Selection s;
    // Added without addOwner on purpose of scope: an empty code here does not widen the print to
    // every owner.
    add(s, control.owner.super ? QStringLiteral("O.ASU_CODSUP = ?") : QStringLiteral("O.ACO_CODCON = ?"),
        {control.owner.code});
    add(s, QStringLiteral("M.AMO_CONTO <> '$'"));
    if (!control.codges.isEmpty())
        add(s, QStringLiteral("G.AGE_CODGES = ?"), {control.codges});
    // One valid date alone counts as no period: the dates are not filtered and the label reads
    // "MOVIMENTI TUTTI". With both, the filter and the order use the movement date, while the date
    // column shown is the invoice date.
    const bool period = control.from.isValid() && control.to.isValid();
    if (period)
        add(s, QStringLiteral("M.AMO_DTMOV BETWEEN ? AND ?"), {control.from, control.to});
    if (!control.codfor.isEmpty())
        add(s, QStringLiteral("F.AFO_CODFOR = ?"), {control.codfor});
    return refill(db, period ? periodLabel(control.from, control.to) : QStringLiteral("MOVIMENTI TUTTI"),
                  control.owner, QStringLiteral("AMO_DDFATT"), s, QStringLiteral("F.AFO_CODFOR, M.AMO_DTMOV"));
}

}  // namespace ControlPrints
