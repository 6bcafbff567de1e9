/*
 * Writes the rows of a test estate with parameterised INSERTs: a builder gathers its columns in a
 * map keyed by column name, and the shared insert step lays the caller's extra columns over them
 * and runs the statement. Codes a row has in common with its parent are read back from the
 * database, not passed in. So order matters: a condominium goes in before its units, a unit before
 * its ownerships and values, a year before its causes, budget and chart rows. The bulk writers use
 * recursive SQL instead of one call per row. Builders return the object itself so that calls can
 * be chained.
 */
#include "estate.h"

#include <QStringList>

namespace {
// An invalid QVariant stands for Null, so optional texts and dates left out are stored as Null and
// not as ''.
QVariant orNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }
// An argument left at {} is a null QString, not merely an empty one; this makes it a real '' for
// the code columns, which hold '' when they have no value.
QString orEmpty(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }
}  // namespace

Estate &Estate::row(const QString &table, const Fields &fields) { return insert(table, fields, {}); }

// FIELDS is taken by value, so the merge below changes a copy and the caller's map stays as it
// was.
Estate &Estate::insert(const QString &table, Fields fields, const Fields &more)
{
    // Inserting under a key already present replaces its value, which is how MORE overrides a
    // builder's own column; a new key adds a column.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        fields.insert(it.key(), it.value());
    QStringList marks;
    QVariantList values;
    // The map is walked in ascending key order, the same order keys() gives below, so each value
    // lines up with its column name.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        marks << QStringLiteral("?");
        values << it.value();
    }
    // Placeholders can stand only for values, so the table and column names are written into the
    // text of the statement.
    db_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.keys().join(','), marks.join(',')),
             values);
    return *this;
}

// Copies a unit's codes under the column prefix of the table that will hold them: with "APR_" the
// condominium lands in APR_CODCON, with "AMI_" in AMI_CODCON.
Estate::Fields Estate::unitCodes(const QString &codint, const char *prefix) const
{
    Fields codes;
    const auto found = db_.rows(QStringLiteral("SELECT AIN_CODCON, AIN_CODSCA, AIN_CODSUP FROM ANINTER WHERE AIN_CODINT = ?"),
                                {codint});
    // A unit not in the table gives three Nulls instead of an error; the row is then written with
    // the unit code alone. The positions follow the SELECT: condominium, staircase,
    // supercondominium.
    const QVariantList unit = found.empty() ? QVariantList{QVariant(), QVariant(), QVariant()} : found.front();
    const QString p = QLatin1String(prefix);
    codes.insert(p + QStringLiteral("CODINT"), codint);
    codes.insert(p + QStringLiteral("CODCON"), unit.at(0));
    codes.insert(p + QStringLiteral("CODSCA"), unit.at(1));
    codes.insert(p + QStringLiteral("CODSUP"), unit.at(2));
    return codes;
}

Estate &Estate::supercondominium(const QString &code, const QString &descrb, const Fields &more)
{
    return insert(QStringLiteral("ANSUPER"),
                  {{QStringLiteral("ASU_CODSUP"), code},
                   {QStringLiteral("ASU_DESCRB"), descrb},
                   {QStringLiteral("ASU_DESCR1"), QStringLiteral("SUPERCONDOMINIO ") + descrb},
                   {QStringLiteral("ASU_CITTA"), QStringLiteral("TORINO")}},
                  more);
}

// The printed description is built from the short one, "ROSSI" giving "CONDOMINIO ROSSI". Without
// a supercondominium the code is stored as ''.
Estate &Estate::condominium(const QString &code, const QString &descrb, const QString &codsup, const Fields &more)
{
    return insert(QStringLiteral("ANCONDO"),
                  {{QStringLiteral("ACO_CODCON"), code},
                   {QStringLiteral("ACO_CODSUP"), orEmpty(codsup)},
                   {QStringLiteral("ACO_DESCRB"), descrb},
                   {QStringLiteral("ACO_DESCR1"), QStringLiteral("CONDOMINIO ") + descrb},
                   {QStringLiteral("ACO_CITTA"), QStringLiteral("TORINO")}},
                  more);
}

Estate &Estate::staircase(const QString &code, const QString &codcon, const QString &descr, const Fields &more)
{
    return insert(QStringLiteral("ANSCALE"),
                  {{QStringLiteral("ASC_CODSCA"), code}, {QStringLiteral("ASC_CODCON"), codcon},
                   {QStringLiteral("ASC_DESCR"), descr}},
                  more);
}

Estate &Estate::person(const QString &code, const QString &surname, const QString &name, const Fields &more)
{
    return insert(QStringLiteral("ANPERS"),
                  {{QStringLiteral("APE_CODPER"), code}, {QStringLiteral("APE_COGNOME"), surname},
                   {QStringLiteral("APE_NOME"), orNull(name)}},
                  more);
}

Estate &Estate::supplier(const QString &code, const QString &surname, const Fields &more)
{
    return insert(QStringLiteral("ANFORN"), {{QStringLiteral("AFO_CODFOR"), code}, {QStringLiteral("AFO_COGNOME"), surname}},
                  more);
}

// With no such condominium the fallback is a null QString, so callers that store the result pass
// it through orEmpty.
QString Estate::codsupOf(const QString &codcon) const
{
    return db_.scalar(QStringLiteral("SELECT ACO_CODSUP FROM ANCONDO WHERE ACO_CODCON = ?"), {codcon}, QString())
        .toString();
}

// The supercondominium is no argument: it is looked up from the condominium, which must already be
// there, or the unit gets ''. An empty DESCR becomes "APPARTAMENTO " and the unit code, while the
// short description uses the ordinal, as in "INT 0001".
Estate &Estate::unit(const QString &codint, const QString &codcon, const QString &codsca, const QString &ordinal,
                     const QString &descr, const Fields &more)
{
    return insert(QStringLiteral("ANINTER"),
                  {{QStringLiteral("AIN_CODINT"), codint},
                   {QStringLiteral("AIN_CODCON"), codcon},
                   {QStringLiteral("AIN_CODSCA"), codsca},
                   {QStringLiteral("AIN_CODSUP"), orEmpty(codsupOf(codcon))},
                   {QStringLiteral("AIN_CODINTORD"), ordinal},
                   {QStringLiteral("AIN_DESCB"), QStringLiteral("INT ") + ordinal},
                   {QStringLiteral("AIN_DESCR"), descr.isEmpty() ? QStringLiteral("APPARTAMENTO ") + codint : descr}},
                  more);
}

// The unit must be written first, since its condominium, staircase and supercondominium are copied
// from its row. Empty person, tenancy field and dates are stored as Null.
Estate &Estate::ownership(const QString &codint, const QString &codper, const QString &prisec,
                          const QString &locacond, const QString &dtacq, const QString &dtven, const Fields &more)
{
    Fields fields = unitCodes(codint, "APR_");
    fields.insert(QStringLiteral("APR_CODPER"), orNull(codper));
    fields.insert(QStringLiteral("APR_PRISEC"), prisec);
    fields.insert(QStringLiteral("APR_LOCACOND"), orNull(locacond));
    fields.insert(QStringLiteral("APR_DTACQ"), orNull(dtacq));
    fields.insert(QStringLiteral("APR_DTVEN"), orNull(dtven));
    return insert(QStringLiteral("ANPROP"), fields, more);
}

// Whichever owner code is not given is stored as ''. TOT is written as passed and is not computed
// from the values, so a test that needs them to agree has to keep them so.
Estate &Estate::table(const QString &code, const QString &codcon, const QString &codsup, const QString &descr,
                      double tot, const QString &mis, const Fields &more)
{
    return insert(QStringLiteral("ANTBMILL"),
                  {{QStringLiteral("ATB_CODTBM"), code},
                   {QStringLiteral("ATB_CODCON"), orEmpty(codcon)},
                   {QStringLiteral("ATB_CODSUP"), orEmpty(codsup)},
                   {QStringLiteral("ATB_DESCR"), descr},
                   {QStringLiteral("ATB_MIS"), orNull(mis)},
                   {QStringLiteral("ATB_DECIM"), 0},
                   {QStringLiteral("ATB_TOT"), tot},
                   {QStringLiteral("ATB_CONTATORE"), QStringLiteral("N")},
                   {QStringLiteral("ATB_SEL"), QStringLiteral("")}},
                  more);
}

Estate &Estate::value(const QString &table, const QString &codint, double value)
{
    Fields fields = unitCodes(codint, "AMI_");
    fields.insert(QStringLiteral("AMI_CODTBM"), table);
    fields.insert(QStringLiteral("AMI_VALORE"), value);
    return insert(QStringLiteral("ANMILL"), fields, {});
}

// The two owner codes stored here are what causes, budget rows and chart rows of the year later
// copy; changing them afterwards does not reach rows already written.
Estate &Estate::year(const QString &code, const QString &codcon, const QString &codsup, const QString &descr,
                     const QString &dtini, const QString &dtfin, int rate, const Fields &more)
{
    return insert(QStringLiteral("ANGEST"),
                  {{QStringLiteral("AGE_CODGES"), code},
                   {QStringLiteral("AGE_CODCON"), orEmpty(codcon)},
                   {QStringLiteral("AGE_CODSUP"), orEmpty(codsup)},
                   {QStringLiteral("AGE_DESCR"), descr},
                   {QStringLiteral("AGE_DTINI"), orNull(dtini)},
                   {QStringLiteral("AGE_DTFIN"), orNull(dtfin)},
                   {QStringLiteral("AGE_RATE"), rate}},
                  more);
}

// FIELD is a column name of ANGEST and goes into the text of the statement. An unknown year gives
// '', so the dependent row is still written, without an owner.
QVariant Estate::ownerOfYear(const QString &codges, const char *field) const
{
    return db_.scalar(QStringLiteral("SELECT %1 FROM ANGEST WHERE AGE_CODGES = ?").arg(QLatin1String(field)), {codges},
                      QStringLiteral(""));
}

// Two rows: number "01" gives the cause and a chart row ZZ/01 "rata 01" on side A with zero
// totals. MORE applies to the cause only.
Estate &Estate::cause(const QString &code, const QString &codges, const QString &number, double quota,
                      const QString &due, const QString &pers, const Fields &more)
{
    causeRow(code, codges, number, quota, due, pers, more);
    return finalRow(codges, QStringLiteral("ZZ"), number, QStringLiteral("rata ") + number, QStringLiteral("A"));
}

Estate &Estate::causeRow(const QString &code, const QString &codges, const QString &number, double quota,
                         const QString &due, const QString &pers, const Fields &more)
{
    return insert(QStringLiteral("ANCAUS"),
           {{QStringLiteral("ACA_CODCAU"), code},
            {QStringLiteral("ACA_CODCON"), ownerOfYear(codges, "AGE_CODCON")},
            {QStringLiteral("ACA_CODSUP"), ownerOfYear(codges, "AGE_CODSUP")},
            {QStringLiteral("ACA_CODGES"), codges},
            {QStringLiteral("ACA_DESCR"), QStringLiteral("rata ") + number},
            {QStringLiteral("ACA_DTSCAD"), orNull(due)},
            {QStringLiteral("ACA_QUOTA"), quota},
            {QStringLiteral("ACA_PERS"), pers},
            {QStringLiteral("ACA_CODCAU1"), number}},
           more);
}

// An empty SOTTO is stored as '', which marks the row of the account itself and not of a
// sub-account.
Estate &Estate::budgetRow(const QString &codges, const QString &conto, const QString &sotto, const QString &descr,
                          const QString &daav, double importo, const QString &codtbm, const Fields &more)
{
    return insert(QStringLiteral("ANPREV"),
                  {{QStringLiteral("APV_CODSUP"), ownerOfYear(codges, "AGE_CODSUP")},
                   {QStringLiteral("APV_CODCON"), ownerOfYear(codges, "AGE_CODCON")},
                   {QStringLiteral("APV_CODGES"), codges},
                   {QStringLiteral("APV_CONTO"), conto},
                   {QStringLiteral("APV_SOTTO"), orEmpty(sotto)},
                   {QStringLiteral("APV_DESCR"), descr},
                   {QStringLiteral("APV_DAAV"), daav},
                   {QStringLiteral("APV_IMPORTO"), importo},
                   {QStringLiteral("APV_CODTBM"), orEmpty(codtbm)}},
                  more);
}

// The balance is debit less credit, so 100 and 30 give 70. It is worked out from the arguments: a
// test that replaces ACN_IMPORTOD or ACN_IMPORTOA through MORE must give ACN_SALDO there too.
Estate &Estate::finalRow(const QString &codges, const QString &conto, const QString &sotto, const QString &descr,
                         const QString &daav, const QString &codtbm, double importod, double importoa,
                         const Fields &more)
{
    return insert(QStringLiteral("ANCONS"),
                  {{QStringLiteral("ACN_CODSUP"), ownerOfYear(codges, "AGE_CODSUP")},
                   {QStringLiteral("ACN_CODCON"), ownerOfYear(codges, "AGE_CODCON")},
                   {QStringLiteral("ACN_CODGES"), codges},
                   {QStringLiteral("ACN_CONTO"), conto},
                   {QStringLiteral("ACN_SOTTO"), orEmpty(sotto)},
                   {QStringLiteral("ACN_DESCR"), descr},
                   {QStringLiteral("ACN_DAAV"), daav},
                   {QStringLiteral("ACN_CODTBM"), orEmpty(codtbm)},
                   {QStringLiteral("ACN_FLAG"), QStringLiteral("S")},
                   {QStringLiteral("ACN_DETTAGLIO"), QStringLiteral("S")},
                   {QStringLiteral("ACN_PCONDUT"), 100},
                   {QStringLiteral("ACN_CONTOF"), QStringLiteral("")},
                   {QStringLiteral("ACN_SOTTOF"), QStringLiteral("")},
                   {QStringLiteral("ACN_IMPORTOD"), importod},
                   {QStringLiteral("ACN_IMPORTOA"), importoa},
                   {QStringLiteral("ACN_SALDO"), importod - importoa}},
                  more);
}

// Amount, side, dates and owner codes are not written here; a test that needs them passes them in
// MORE.
Estate &Estate::movement(const QString &codges, const QString &conto, const QString &sotto, const Fields &more)
{
    // Numbered by counting rows: after three movements the next is 4. This stays unique only while
    // numbers run from 1 without gaps, so a row deleted or numbered by hand can lead to a repeat.
    const int next = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME"), {}, 0).toInt() + 1;
    return insert(QStringLiteral("ANMOVIME"),
                  {{QStringLiteral("AMO_CODMOV"), next},
                   {QStringLiteral("AMO_CODGES"), codges},
                   {QStringLiteral("AMO_CONTO"), conto},
                   {QStringLiteral("AMO_SOTTO"), sotto},
                   {QStringLiteral("AMO_RIP"), QStringLiteral("")}},
                  more);
}

// COUNT must be at least 1, because the series yields its first number before the limit is tested.
// A year that is not there joins to nothing and no row is written.
Estate &Estate::manyMovements(const QString &codges, int count)
{
    const int first = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME"), {}, 0).toInt();
    // The values bind in the order of the marks: series limit, numbers already used, year. Numbers
    // are padded with spaces to seven characters. Row 1 is dated one day after the year's start,
    // for 1.5 on side A; row 300 falls back on the first day, for 300.5 on side D. The
    // supercondominium is filled only when the year has no condominium, unlike in the chart rows,
    // which copy both codes.
    db_.exec(QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "INSERT INTO ANMOVIME (AMO_CODMOV, AMO_CODSUP, AMO_CODCON, AMO_CODGES, AMO_TIPMOV, AMO_DTMOV, "
                 "AMO_DTVAL, AMO_CONTO, AMO_SOTTO, AMO_CAUSALE, AMO_IMPORTO, AMO_DAAV, AMO_RIP, AMO_PUNT, AMO_CODFOR) "
                 "SELECT printf('%7d', ? + i), CASE WHEN IFNULL(G.AGE_CODCON, '') = '' THEN G.AGE_CODSUP ELSE '' END, "
                 "IFNULL(G.AGE_CODCON, ''), G.AGE_CODGES, '004', date(G.AGE_DTINI, '+' || (i % 300) || ' days'), "
                 "date(G.AGE_DTINI, '+' || (i % 300) || ' days'), '10', '001', 'movimento ' || i, (i % 997) + 0.5, "
                 "CASE i % 2 WHEN 0 THEN 'D' ELSE 'A' END, '', '', '' FROM n, ANGEST G WHERE G.AGE_CODGES = ?"),
             {count, first, codges});
    return *this;
}

// All four statements count the same series, and that alone ties their rows together: number 7 is
// person 10007, unit 5007, the ownership joining them and a request for 10.07. The codes do not
// depend on what is already stored, so a second call on the same estate would write them again.
Estate &Estate::manyOwners(const QString &codges, const QString &codsca, const QString &cause, int count,
                          const QString &due)
{
    const QString codcon = ownerOfYear(codges, "AGE_CODCON").toString();
    // Taken from the condominium, as for a single unit, and not from the year's own
    // supercondominium code.
    const QString codsup = orEmpty(codsupOf(codcon));
    // This prefix holds the first mark of each statement, so COUNT comes first in each list of
    // values.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    db_.exec(numbers + QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOMSTA1, APE_INDIRIZA, APE_CAP, "
                                      "APE_CITTA, APE_PROV) SELECT printf('%05d', 10000 + i), 'PROPRIETARIO ' || i, "
                                      "'PROPRIETARIO ' || i, 'VIA ROMA ' || i, '10100', 'TORINO', 'TO' FROM n"),
             {count});
    db_.exec(numbers + QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, "
                                      "AIN_CODINTORD, AIN_DESCB, AIN_DESCR) SELECT printf('%04d', 5000 + i), ?, ?, ?, "
                                      "printf('%04d', i), 'INT ' || i, 'APPARTAMENTO ' || i FROM n"),
             {count, codcon, codsca, codsup});
    db_.exec(numbers + QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_CODPER, "
                                      "APR_PRISEC) SELECT printf('%04d', 5000 + i), ?, ?, ?, printf('%05d', 10000 + i), "
                                      "'P' FROM n"),
             {count, codcon, codsca, codsup});
    // Dividing by 100.0 keeps the cents; with an integer 100 the division would give 0 for the
    // first 99 rows.
    db_.exec(numbers + QStringLiteral("INSERT INTO ANRICH (ARI_CODCON, ARI_CODSUP, ARI_CODGES, ARI_CODINT, ARI_CODPER, "
                                      "ARI_CODCAU, ARI_IMPORTO, ARI_DTSCAD) SELECT ?, ?, ?, printf('%04d', 5000 + i), "
                                      "printf('%05d', 10000 + i), ?, 10 + i / 100.0, ? FROM n"),
             {count, codcon, codsup, codges, cause, due});
    return *this;
}

// Numbered by row count like a movement, with the same need for an unbroken run from 1.
Estate &Estate::supply(const QString &codges, const QString &conto, const QString &sotto, const Fields &more)
{
    const int next = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM TBENEL"), {}, 0).toInt() + 1;
    return insert(QStringLiteral("TBENEL"),
                  {{QStringLiteral("TEN_CODENE"), next},
                   {QStringLiteral("TEN_CODGES"), codges},
                   {QStringLiteral("TEN_CONTO"), conto},
                   {QStringLiteral("TEN_SOTTO"), sotto}},
                  more);
}

// The calls go from parent to child because units, ownerships and values read the codes of rows
// written before them.
Estate &Estate::standard()
{
    supercondominium(QStringLiteral("01"), QStringLiteral("GRANDE"));
    condominium(QStringLiteral("001"), QStringLiteral("ROSSI"), QStringLiteral("01"));
    condominium(QStringLiteral("002"), QStringLiteral("VERDI"), QStringLiteral("01"));
    staircase(QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("A"));
    staircase(QStringLiteral("002"), QStringLiteral("001"), QStringLiteral("B"));
    staircase(QStringLiteral("003"), QStringLiteral("002"), QStringLiteral("UNICA"));
    unit(QStringLiteral("0001"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0001"));
    unit(QStringLiteral("0002"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0002"));
    unit(QStringLiteral("0003"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0003"));
    // Ordinals start again on each staircase, so 0001 here is not a clash with unit 0001.
    unit(QStringLiteral("0004"), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("0001"));
    unit(QStringLiteral("0005"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("0001"));
    const char *owners[][3] = {{"00001", "BIANCHI", "ANNA"}, {"00002", "NERI", "LUCA"}, {"00003", "ALBERTI", "PIA"},
                               {"00004", "CONTI", "UGO"}, {"00005", "DONATI", "EVA"}};
    // Person and unit share the index: at i = 0 person 00001 gets unit 0001. The single digit put
    // after "000" limits this pattern to nine units.
    for (int i = 0; i < 5; ++i) {
        person(QLatin1String(owners[i][0]), QLatin1String(owners[i][1]), QLatin1String(owners[i][2]));
        ownership(QStringLiteral("000%1").arg(i + 1), QLatin1String(owners[i][0]));
    }
    table(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("PROPRIETA"));
    // Four values of 250 make up the table's default total of 1000. Unit 0005 belongs to the other
    // condominium and gets none.
    for (int i = 1; i <= 4; ++i)
        value(QStringLiteral("0001"), QStringLiteral("000%1").arg(i), 250);
    // The year carries both owner codes, so rows that copy them have '001' and '01' together.
    year(QStringLiteral("0001"), QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026"),
         QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"));
    return *this;
}
