/*
 * Holds the database structure as data and turns it into SQL column definitions for either side of
 * an upgrade step. Compact text is parsed into columns and indexes, make joins them into a table,
 * and declare lists the tables. That list is built on the first call of tables() and shared
 * unchanged by later calls, so table() and column() can hand out pointers into it. From there
 * columnsAt picks the columns that exist at a given step, and definition writes a column as it is
 * before or after its type change. Text that the parsers reject raises std::logic_error during
 * that first call.
 */
#include "structure.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace schema {

namespace {

// Column lists are written compactly: "NAME TYPE [=default] [@step] [~step:OLDTYPE]" separated by
// ';'. Types: Tn text of n characters, M long text, S 16-bit integer, L 32-bit integer, D double,
// DT date, B yes/no. "@n" = added by upgrade step n; "~n:T4" = step n changed the type from T4.
void parseType(const QString &token, ColType &type, int &width)
{
    // Text is the one type with a width; the others leave this 0, so no earlier value of the
    // caller's variable survives.
    width = 0;
    // These codes are compared whole, so D and DT cannot be confused and the order of the tests is
    // free. The T test also asks for a second character: T35 gives Text with width 35, while a
    // bare T falls through to the exception.
    if (token == QLatin1String("M"))
        type = ColType::Memo;
    else if (token == QLatin1String("S"))
        type = ColType::Int16;
    else if (token == QLatin1String("L"))
        type = ColType::Long;
    else if (token == QLatin1String("D"))
        type = ColType::Double;
    else if (token == QLatin1String("DT"))
        type = ColType::Date;
    else if (token == QLatin1String("B"))
        type = ColType::Bool;
    else if (token.startsWith(QLatin1Char('T')) && token.size() > 1) {
        type = ColType::Text;
        width = token.mid(1).toInt();
    } else
        throw std::logic_error("bad column type: " + token.toStdString());
}

// Keeps the columns in the order written, which is the order columnsAt starts from. APE_IMPQUO D
// ~2:L becomes type Double with changedBy 2 and oldType Long; ACO_CODSUP T2 ='' becomes Text of
// width 2 whose defaultSql is the two quote characters, ready to go into SQL as it stands.
std::vector<Column> parseColumns(const QString &text)
{
    std::vector<Column> out;
    // Empty pieces are dropped so that a list may end in ';', as the text built by repeat does.
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        // Runs of blanks are folded first, so spacing around ';' has no effect. Options are
        // separated by blanks too, which means a default value cannot contain one.
        const QStringList parts = item.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A piece with fewer than two words has no type and adds no column, for instance blanks
        // left after the last ';'.
        if (parts.size() < 2)
            continue;
        Column c;
        c.name = parts.at(0);
        parseType(parts.at(1), c.type, c.width);
        for (int i = 2; i < parts.size(); ++i) {
            const QString &p = parts.at(i);
            if (p.startsWith(QLatin1Char('=')))
                c.defaultSql = p.mid(1);
            else if (p.startsWith(QLatin1Char('@')))
                c.addedBy = p.mid(1).toInt();
            else if (p.startsWith(QLatin1Char('~'))) {
                // For ~5:T4 the first part is the step, 5, and the second the old type, T4. The
                // ':' is required, since at(1) reads the second part without checking that it is
                // there.
                const QStringList change = p.mid(1).split(QLatin1Char(':'));
                c.changedBy = change.at(0).toInt();
                parseType(change.at(1), c.oldType, c.oldWidth);
            } else
                throw std::logic_error("bad column option: " + item.toStdString());
        }
        out.push_back(c);
    }
    return out;
}

// "[UNIQUE] [@n] NAME(COL, COL)" separated by ';'.
std::vector<Index> parseIndexes(const QString &text)
{
    // Compiled once and kept for later calls. The groups are 1 UNIQUE, 3 the step digits, 4 the
    // index name and 5 the column list; group 2 exists to make the whole @ mark optional. The
    // anchors reject anything left over, and UNIQUE has to come before the @ mark.
    static const QRegularExpression re(QStringLiteral("^(UNIQUE\\s+)?(@(\\d+)\\s+)?(\\w+)\\(([^)]*)\\)$"));
    std::vector<Index> out;
    for (const QString &item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Blanks around an item are ignored, but an item made of blanks alone is not empty to
        // split and so ends in the exception below, unlike in parseColumns.
        const auto m = re.match(item.trimmed());
        if (!m.hasMatch())
            throw std::logic_error("bad index: " + item.toStdString());
        Index ix;
        ix.unique = !m.captured(1).isEmpty();
        // Without an @ mark group 3 is empty and toInt() gives 0, the number for what the starting
        // structure already has. "@45 ANCONS_CODTBM(ACN_CODTBM)" gives 45.
        ix.addedBy = m.captured(3).toInt();
        ix.name = m.captured(4);
        for (const QString &col : m.captured(5).split(QLatin1Char(',')))
            ix.columns << col.trimmed();
        out.push_back(ix);
    }
    return out;
}

// Repeats a column pattern for n = from..to, "%1" being n written with the given digits.
QString repeat(const QString &pattern, int from, int to, int digits = 1)
{
    // One call of arg replaces each %1 in the pattern, so a pattern may hold several columns and
    // they come out grouped by number. The digits are a minimum: with 2, the numbers 0, 7 and 100
    // become 00, 07 and 100. Each turn ends in ';' so that more text can follow directly, and a
    // range with from above to gives an empty string.
    QString out;
    for (int n = from; n <= to; ++n)
        out += pattern.arg(n, digits, 10, QLatin1Char('0')) + QLatin1Char(';');
    return out;
}

// Parses both texts into a finished table. createdBy is the upgrade step that brings the table in,
// with 0 for tables of the starting structure; a table declared without index text gets no
// indexes.
Table make(const char *name, TableKind kind, int createdBy, const QString &columns, const QString &indexes = {})
{
    Table t;
    t.name = QString::fromLatin1(name);
    t.kind = kind;
    t.createdBy = createdBy;
    t.columns = parseColumns(columns);
    t.indexes = parseIndexes(indexes);
    // A column cannot be older than its table, so unmarked columns of a later table take the
    // table's step. TBENEL has createdBy 19, so its columns move from 0 to 19: columnsAt(18) finds
    // none of them and columnsAt(19) finds them all. Later @ marks are kept, and the indexes keep
    // their own number.
    for (Column &c : t.columns)
        if (c.addedBy < createdBy)
            c.addedBy = createdBy;
    return t;
}

// Short forms for the two kinds used most in the list; the other three kinds occur once each and
// are written out. The choice also decides whether columnsAt may reorder a table's columns.
constexpr auto P = TableKind::Permanent;
constexpr auto W = TableKind::Work;

// Every text that is followed by another piece has to end in ';'. If it were left out after
// APE_NAZIONE T20, the next column would run into it as "T20APE_TEL1 T16", and T16 would then be
// refused as an unknown option. A new column needs its @ mark here as well, because columnsAt has
// no other way to tell it from the starting ones.
std::vector<Table> declare()
{
    std::vector<Table> t;

    // ---------------------------------------------------------------- registries
    t.push_back(make("ANPERS", P, 0,
        QStringLiteral("APE_CODPER T5; APE_COGNOME T35; APE_NOME T35; APE_INDIRIZB T35; APE_INDIRIZA T35;"
                       "APE_INDIRIZA_1 T25 @3; APE_INDIRIZA_2 T9 @3; APE_CAP T5; APE_CITTA T30; APE_PROV T2;"
                       "APE_TITOLO T20; APE_NAZIONE T20;")
            + repeat(QStringLiteral("APE_TEL%1 T16"), 1, 6) + repeat(QStringLiteral("APE_TEL%1 T50"), 7, 10)
            + repeat(QStringLiteral("APE_DT%1 T10"), 1, 10)
            + QStringLiteral("APE_CODFISC T16; APE_NATOA T24; APE_NATOPR T2; APE_NATOIL DT; APE_SESSO T1; APE_NOTE M;"
                             "APE_NOMSTA1 T35; APE_NOMSTA2 T35; APE_INDIRIZB2 T35; APE_INDIRIZA2 T35; APE_CAP2 T5;"
                             "APE_CITTA2 T30; APE_PROV2 T2; APE_TITOLO2 T20; APE_NAZIONE2 T20; APE_NOMRIP T20;"
                             "APE_IMPQUO D ~2:L"),
        QStringLiteral("UNIQUE ANPERS_PK(APE_CODPER); @1 ANPERS_COGNOME(APE_COGNOME)")));

    // The undivided AFO_INDIRIZA stays next to the two columns that step 3 adds. A street of 25
    // characters, a space and a number of 9 fill exactly its 35. Although declared in the middle,
    // the two new columns are placed after AFO_NAZIONE2 by columnsAt.
    t.push_back(make("ANFORN", P, 0,
        QStringLiteral("AFO_CODFOR T5; AFO_COGNOME T40; AFO_NOME T20; AFO_INDIRIZB T35; AFO_INDIRIZA T35;"
                       "AFO_INDIRIZA_1 T25 @3; AFO_INDIRIZA_2 T9 @3; AFO_CAP T5; AFO_CITTA T30; AFO_PROV T2;"
                       "AFO_TITOLO T20; AFO_NAZIONE T20;")
            + repeat(QStringLiteral("AFO_TEL%1 T16"), 1, 6) + repeat(QStringLiteral("AFO_TEL%1 T50"), 7, 10)
            + repeat(QStringLiteral("AFO_DT%1 T10"), 1, 10)
            + QStringLiteral("AFO_CFISC T40; AFO_NFISC T20; AFO_PIVA T11; AFO_CODFISC T16; AFO_CODICE T60;"
                             "AFO_NATOA T30; AFO_NATOIL DT; AFO_NATOPR T2; AFO_RESITALIA T2; AFO_PROF T2;"
                             "AFO_TIPFAT T2; AFO_ELENCOF T2; AFO_SESSO T1; AFO_NOTE M; AFO_NOMSTA1 T40;"
                             "AFO_NOMSTA2 T40; AFO_INDIRIZB2 T35; AFO_INDIRIZA2 T35; AFO_CAP2 T5; AFO_CITTA2 T30;"
                             "AFO_PROV2 T2; AFO_TITOLO2 T20; AFO_NAZIONE2 T20"),
        QStringLiteral("UNIQUE ANFORN_PK(AFO_CODFOR)")));

    // Fields 1-3 of ANCONDO and 1-2 of ANSUPER are read by position: keep them first.
    t.push_back(make("ANCONDO", P, 0,
        QStringLiteral("ACO_CODCON T3; ACO_CODSUP T2 =''; ACO_DESCRB T20; ACO_DESCRB1 T20;")
            + repeat(QStringLiteral("ACO_DESCR%1 T50"), 1, 3)
            + QStringLiteral("ACO_CAP T5; ACO_CITTA T30; ACO_PROV T2;")
            + repeat(QStringLiteral("ACO_INTREN%1 T50"), 1, 3) + repeat(QStringLiteral("ACO_INTRIP%1 T50"), 1, 3)
            + repeat(QStringLiteral("ACO_INTCIR%1 T50"), 1, 3)
            + QStringLiteral("ACO_CIRDS T1; ACO_CODAMM T5; ACO_PFPG T1 @14; ACO_CODFISC T11; ACO_DESCRDF T50;"
                             "ACO_CAPDF T5; ACO_CITTADF T30; ACO_PROVDF T2; ACO_CODCOM T5; ACO_TU T1; ACO_IP T1;"
                             "ACO_SEZURB T5; ACO_FOGLIO T5; ACO_PARTIC1 T5; ACO_PARTIC2 T4; ACO_SUBALT T5;"
                             "ACO_NOTE M; ACO_UNRC D @13; ACO_UGRC DT @13"),
        QStringLiteral("UNIQUE ANCONDO_PK(ACO_CODCON)")));

    // ASU_PFPG is part of the starting structure, while ACO_PFPG in ANCONDO arrives with step 14.
    // The two columns of step 13 are declared last, which is also where columnsAt puts them.
    t.push_back(make("ANSUPER", P, 0,
        QStringLiteral("ASU_CODSUP T2; ASU_DESCRB T20; ASU_DESCRB1 T20;")
            + repeat(QStringLiteral("ASU_DESCR%1 T50"), 1, 3)
            + QStringLiteral("ASU_CAP T5; ASU_CITTA T30; ASU_PROV T2; ASU_CODAMM T5; ASU_PFPG T1; ASU_CIRDS T1;")
            + repeat(QStringLiteral("ASU_INTREN%1 T50"), 1, 3) + repeat(QStringLiteral("ASU_INTRIP%1 T50"), 1, 3)
            + repeat(QStringLiteral("ASU_INTCIR%1 T50"), 1, 3)
            + QStringLiteral("ASU_CODFISC T11; ASU_NOTE M; ASU_CODCOM T5; ASU_TU T1; ASU_IP T1; ASU_SEZURB T5;"
                             "ASU_FOGLIO T5; ASU_PARTIC1 T5; ASU_PARTIC2 T4; ASU_SUBALT T5; ASU_UNRC D @13;"
                             "ASU_UGRC DT @13"),
        QStringLiteral("UNIQUE ANSUPER_PK(ASU_CODSUP)")));

    // New staircases are written with ASC_CODSCA, ASC_CODCON as fields 1-2.
    t.push_back(make("ANSCALE", P, 0,
        QStringLiteral("ASC_CODSCA T4; ASC_CODCON T3; ASC_DESCR T35; ASC_SEZURB T5; ASC_FOGLIO T5; ASC_PARTIC1 T5;"
                       "ASC_PARTIC2 T4"),
        QStringLiteral("ANSCALE_CODSCA(ASC_CODSCA); ANSCALE_CODCON(ASC_CODCON)")));

    // ANINTER_CODCON serves a search by AIN_CODCON alone or together with AIN_CODSCA, but not by
    // AIN_CODSCA alone, because an index is used from its leading column.
    t.push_back(make("ANINTER", P, 0,
        QStringLiteral("AIN_CODINT T4; AIN_CODCON T3; AIN_CODSCA T4; AIN_CODSUP T2 =''; AIN_CODINTORD T4;"
                       "AIN_DESCB T10; AIN_DESCR T35; AIN_SEZURB T5; AIN_FOGLIO T5; AIN_PARTIC1 T5; AIN_PARTIC2 T4;"
                       "AIN_SUBALT T5; AIN_CATEGORIA T5; AIN_CLASSE T3; AIN_CONSISTENZA T5; AIN_VANI T1;"
                       "AIN_UFFICIO T1 @15"),
        QStringLiteral("UNIQUE ANINTER_PK(AIN_CODINT); ANINTER_CODCON(AIN_CODCON, AIN_CODSCA)")));

    // Neither index is unique, so one unit can have several rows, and so can one person. APR_SELEZ
    // is declared last, yet columnsAt puts the two columns of step 16 after it, since they are
    // appended to tables that already exist.
    t.push_back(make("ANPROP", P, 0,
        QStringLiteral("APR_CODINT T4; APR_CODCON T3; APR_CODSCA T4; APR_CODSUP T2 =''; APR_CODPER T5;"
                       "APR_PRISEC T1; APR_RESID T1; APR_LOCACOND T2; APR_DTACQ DT; APR_DTVEN DT;"
                       "APR_TIPOLOGIA T40; APR_DETRAZIONE S @16; APR_TIPOBENEFIC T10 @16; APR_SELEZ T1"),
        QStringLiteral("ANPROP_CODINT(APR_CODINT); ANPROP_CODPER(APR_CODPER)")));

    t.push_back(make("ANDELEGHE", P, 0, QStringLiteral("ADE_CODDEL T5"),
                     QStringLiteral("ANDELEGHE_CODDEL(ADE_CODDEL)")));

    // ACT_PROG changes type in the same step that creates the table. The before form, TEXT(2),
    // therefore describes a file that already has ANCATASTO when step 21 runs, and the after form,
    // TEXT(4), is the one for a newly created table.
    t.push_back(make("ANCATASTO", P, 21,
        QStringLiteral("ACT_CODCAT T4; ACT_CODINT T4; ACT_VISURA T4; ACT_PAG T1; ACT_PROG T4 ~21:T2;"
                       "ACT_PARTICELLA T5; ACT_SUB T5; ACT_CATEGORIA T5; ACT_CLASSE T3; ACT_CONSISTENZA D;"
                       "ACT_VANIMQ B; ACT_VIA T35; ACT_NUM T5; ACT_PIANO T5; ACT_INTERNO T5; ACT_NOTE M"),
        QStringLiteral("UNIQUE ANCATASTO_PK(ACT_CODCAT); ANCATASTO_CODINT(ACT_CODINT)")));

    t.push_back(make("ANTPB", P, 0,
        QStringLiteral("ATP_COD T8; ATP_FLAG T1; ATP_CODPER T5; ATP_CODFOR T5; ATP_DTIN DT; ATP_DTFI DT"),
        QStringLiteral("ANTPB_COD(ATP_COD); ANTPB_CODPER(ATP_CODPER)")));

    // ---------------------------------------------------------------- millesimal tables, meters
    t.push_back(make("ANTBMILL", P, 0,
        QStringLiteral("ATB_CODTBM T4; ATB_CODCON T3 =''; ATB_CODSUP T2 =''; ATB_DESCR T20; ATB_MIS T10;"
                       "ATB_DECIM S; ATB_TOT D; ATB_CONTATORE T1; ATB_SEL T1"),
        QStringLiteral("UNIQUE ANTBMILL_PK(ATB_CODTBM)")));

    // ANMILL_TBM is not unique, so the structure itself does not stop a second AMI_VALORE for the
    // same table and unit; code that inserts here has to see to that.
    t.push_back(make("ANMILL", P, 0,
        QStringLiteral("AMI_CODSUP T2 =''; AMI_CODCON T3; AMI_CODTBM T4; AMI_CODSCA T4; AMI_CODINT T4; AMI_VALORE D"),
        QStringLiteral("ANMILL_TBM(AMI_CODTBM, AMI_CODINT); ANMILL_CODINT(AMI_CODINT)")));

    t.push_back(make("ANLETT", P, 0,
        QStringLiteral("ALE_CODGES T4; ALE_CODTBM T4; ALE_CODSCA T4; ALE_CODINT T4; ALE_CODINTORD T4;"
                       "ALE_INIZIALE D; ALE_FINALE D; ALE_CONSUMO D; ALE_MINIMO D; ALE_TARAGE D"),
        QStringLiteral("ANLETT_CODGES(ALE_CODGES, ALE_CODTBM)")));

    // ---------------------------------------------------------------- accounts and banks
    t.push_back(make("ANTIPMOV", P, 0,
        QStringLiteral("ATI_TIPMOV T3; ATI_DESCR T20; ATI_BCA T1; ATI_CODBAN T3;")
            + repeat(QStringLiteral("ATI_DESCONT%1 T42"), 1, 3)
            + QStringLiteral("ATI_CONTO T22; ATI_AGENZIA T40; ATI_CIN T1; ATI_ABI T6; ATI_CAB T6;"
                             "ATI_IBAN T27 @6; ATI_TLIB T50 @6; ATI_DTVER DT @6;")
            + repeat(QStringLiteral("ATI_DESBAN%1 T40"), 1, 3) + QStringLiteral("ATI_OTIPMOV T3"),
        QStringLiteral("UNIQUE ANTIPMOV_PK(ATI_TIPMOV)")));

    // With DEFAULT 0 a row inserted without naming ATC_PRINCIP holds false instead of null, so a
    // test for 0 finds it. ATS_PRINCIP below follows the same rule.
    t.push_back(make("ANTIPCON", P, 0, QStringLiteral("ATC_TIPMOV T3; ATC_CODCON T3; ATC_PRINCIP B =0 @7"),
                     QStringLiteral("ANTIPCON_CODCON(ATC_CODCON, ATC_TIPMOV)")));
    t.push_back(make("ANTIPSUP", P, 0, QStringLiteral("ATS_TIPMOV T3; ATS_CODSUP T2; ATS_PRINCIP B =0 @7"),
                     QStringLiteral("ANTIPSUP_CODSUP(ATS_CODSUP, ATS_TIPMOV)")));

    t.push_back(make("TBBANCHE", P, 0, QStringLiteral("TBA_CODBAN T3; TBA_DESCR T40"),
                     QStringLiteral("UNIQUE TBBANCHE_PK(TBA_CODBAN)")));

    // TEN_CODSUP and TEN_CODCON default to an empty string, as such code pairs do in many of these
    // tables. A comparison with '' then matches rows where the code was not given, which it would
    // not do with null.
    t.push_back(make("TBENEL", P, 19,
        QStringLiteral("TEN_CODENE T11; TEN_CODSUP T2 =''; TEN_CODCON T3 =''; TEN_CODGES T4; TEN_CODFOR T5;"
                       "TEN_TIPMOV T3; TEN_CONTO T2; TEN_SOTTO T3; TEN_IMPFAT D; TEN_IMPMOV D"),
        QStringLiteral("UNIQUE TBENEL_PK(TEN_CODENE)")));

    // ---------------------------------------------------------------- small lookups
    // Typed cities, titles, typologies and phone labels are inserted without looking first; the
    // unique index is what keeps a second copy out.
    t.push_back(make("TBCITTA", P, 0, QStringLiteral("CITTA T30; PR T2; CODICE T4"),
                     QStringLiteral("UNIQUE TBCITTA_CITTA(CITTA)")));
    // The index takes over the column's NOCASE collation from Column::definition, so a title typed
    // again in other letter case counts as the same one and is refused.
    t.push_back(make("TBTITOLO", P, 0, QStringLiteral("TITOLO T20; INDICE S"),
                     QStringLiteral("UNIQUE TBTITOLO_TITOLO(TITOLO)")));
    t.push_back(make("TBTIPOLOGIA", P, 0, QStringLiteral("TIPOLOGIA T40; INDICE S"),
                     QStringLiteral("UNIQUE TBTIPOLOGIA_TIPOLOGIA(TIPOLOGIA)")));
    t.push_back(make("TBTIPOTEL", P, 0, QStringLiteral("TIPOTEL T10"),
                     QStringLiteral("UNIQUE TBTIPOTEL_TIPOTEL(TIPOTEL)")));
    t.push_back(make("TBCAUSALI", P, 0, QStringLiteral("TBC_CODICE T60; TBC_CODNUM T10"),
                     QStringLiteral("UNIQUE TBCAUSALI_PK(TBC_CODICE)")));

    // ---------------------------------------------------------------- years and accounting
    t.push_back(make("ANGEST", P, 0,
        QStringLiteral("AGE_CODGES T4; AGE_CODSUP T2 =''; AGE_CODCON T3 =''; AGE_DESCR T20; AGE_DTINI DT;"
                       "AGE_DTFIN DT; AGE_RATE S; AGE_RCODGES T4; AGE_RDESCR T20; AGE_CHIUSA B @4; AGE_CHNO B @4;"
                       "AGE_XREC B; AGE_MOVSGC T7 ='' @4; AGE_CODMOV T7; AGE_TIPINT T10 ='' @4"),
        QStringLiteral("UNIQUE ANGEST_PK(AGE_CODGES); ANGEST_CODCON(AGE_CODCON); ANGEST_CODSUP(AGE_CODSUP)")));

    // ACA_CODCAU grows from 4 to 6 characters in step 5. The columns that carry the same code,
    // ARI_CODCAU, APA_CODCAU and TTP_CODCAU, are marked with the same change; widen them together,
    // or the declared widths no longer agree.
    t.push_back(make("ANCAUS", P, 0,
        QStringLiteral("ACA_CODCAU T6 ~5:T4; ACA_CODSUP T2 =''; ACA_CODCON T3 =''; ACA_CODGES T4;"
                       "ACA_DESCR T30 ~5:T20; ACA_DTSCAD DT; ACA_QUOTA D; ACA_PERS T1; ACA_CODCAU1 T3; ACA_SEL T1"),
        QStringLiteral("UNIQUE ANCAUS_PK(ACA_CODCAU); ANCAUS_CODGES(ACA_CODGES)")));

    // The two amounts default to 0 because adding null to a number gives null in SQL, and one row
    // without an amount would spoil such an expression.
    t.push_back(make("ANPREV", P, 0,
        QStringLiteral("APV_CODSUP T2 =''; APV_CODCON T3 =''; APV_CODGES T4; APV_CONTO T2; APV_SOTTO T3;"
                       "APV_DESCR T40; APV_DAAV T1; APV_CODTBM T4; APV_IMPORTO D =0; APV_RIFIMP D =0"),
        QStringLiteral("ANPREV_CODGES(APV_CODGES, APV_CONTO, APV_SOTTO)")));

    // ACN_INICOMP and ACN_FINCOMP stand in the middle here but come after ACN_SALDO in the order
    // of columnsAt. Code should reach them by name and not by position.
    t.push_back(make("ANCONS", P, 0,
        QStringLiteral("ACN_CODSUP T2 =''; ACN_CODCON T3 =''; ACN_CODGES T4; ACN_CONTO T2; ACN_SOTTO T3;"
                       "ACN_DESCR T40; ACN_DAAV T1; ACN_CODTBM T4; ACN_FLAG T1; ACN_DETTAGLIO T1; ACN_PCONDUT D;"
                       "ACN_INICOMP DT @9; ACN_FINCOMP DT @9; ACN_CONTOF T2; ACN_SOTTOF T3; ACN_QUOTAF S;"
                       "ACN_IMPORTOD D =0; ACN_IMPORTOA D =0; ACN_SALDO D =0"),
        QStringLiteral("ANCONS_CODGES(ACN_CODGES, ACN_CONTO, ACN_SOTTO); @45 ANCONS_CODTBM(ACN_CODTBM)")));

    // ANMOVIME_CODMOV is not unique, so several rows may share one AMO_CODMOV. The four indexes of
    // step 45 each lead with a column that no earlier index starts with, which is what lets a
    // search by that column avoid reading the whole table. AMO_ALCASSA turns from integer to
    // floating point in step 8 so that it can hold decimals.
    t.push_back(make("ANMOVIME", P, 0,
        QStringLiteral("AMO_CODMOV T7; AMO_CODSUP T2 =''; AMO_CODCON T3 =''; AMO_CODGES T4; AMO_CODFOR T5 ='';"
                       "AMO_TIPMOV T3; AMO_DTMOV DT; AMO_DTVAL DT; AMO_CONTO T2; AMO_SOTTO T3; AMO_CAUSALE T100;"
                       "AMO_IMPORTO D; AMO_DAAV T1; AMO_RIP T1; AMO_NOTE M; AMO_DDFATT DT; AMO_TOTFAT D;"
                       "AMO_PUNT T7 =''; AMO_IMPONIB D; AMO_ALCASSA D ~8:L; AMO_CASSA D; AMO_ALIVA D; AMO_IVA D;"
                       "AMO_SPESPA D; AMO_ALRITE D; AMO_RITE D; AMO_INTERESSI D; AMO_SPPAG1 D; AMO_SPPAG2 D;"
                       "AMO_NETTO D; AMO_NRC D @8"),
        QStringLiteral("ANMOVIME_CODMOV(AMO_CODMOV); ANMOVIME_CODGES(AMO_CODGES, AMO_CONTO, AMO_SOTTO);"
                       "ANMOVIME_PUNT(AMO_PUNT); @45 ANMOVIME_CODCON(AMO_CODCON, AMO_TIPMOV);"
                       "@45 ANMOVIME_CODSUP(AMO_CODSUP, AMO_TIPMOV); @45 ANMOVIME_TIPMOV(AMO_TIPMOV, AMO_CODGES);"
                       "@45 ANMOVIME_CODFOR(AMO_CODFOR, AMO_TIPMOV)")));

    // ASS_CODINT is third in ANSPERS_CODGES, so that index does not help a search by unit alone;
    // step 45 adds one that leads with it.
    t.push_back(make("ANSPERS", P, 0,
        QStringLiteral("ASS_CODCON T3 =''; ASS_CODSUP T2 =''; ASS_CODGES T4; ASS_CODMOV T7; ASS_CODINT T4;"
                       "ASS_CONTO T2; ASS_SOTTO T3; ASS_IMPORTO D; ASS_DAAV T1; ASS_CODPER T5 @12"),
        QStringLiteral("ANSPERS_CODMOV(ASS_CODMOV); ANSPERS_CODGES(ASS_CODGES, ASS_CONTO, ASS_CODINT);"
                       "@45 ANSPERS_CODINT(ASS_CODINT)")));

    // ARI_IMPORIG has no default, so a row written without it holds null, which can be told apart
    // from an amount of 0.
    t.push_back(make("ANRICH", P, 0,
        QStringLiteral("ARI_CODSUP T2 =''; ARI_CODCON T3 =''; ARI_CODGES T4; ARI_CODINT T4; ARI_CODPER T5;"
                       "ARI_CODCAU T6 ~5:T4; ARI_IMPORTO D; ARI_DTSCAD DT; ARI_IMPORIG D @43"),
        QStringLiteral("ANRICH_CODGES(ARI_CODGES, ARI_CODINT, ARI_CODPER, ARI_CODCAU); ANRICH_CODPER(ARI_CODPER);"
                       "@45 ANRICH_CODCAU(ARI_CODCAU); @45 ANRICH_CODCON(ARI_CODCON, ARI_CODGES);"
                       "@45 ANRICH_CODSUP(ARI_CODSUP, ARI_CODGES); @45 ANRICH_CODINT(ARI_CODINT)")));

    // ANPAGAM_CODGES and ANPAGAM_CODPER hold the unit, person and instalment codes in different
    // orders because each serves searches that start from another one. APA_CODCAU and APA_CODINT
    // lead neither, hence their own indexes in step 45.
    t.push_back(make("ANPAGAM", P, 0,
        QStringLiteral("APA_CODGES T4; APA_CODINT T4; APA_CODPER T5; APA_CODCAU T6 ~5:T4; APA_CODMOV T7;"
                       "APA_IMPORTO D; APA_DTPAGA DT; APA_CODCON T3 =''; APA_CODSUP T2 =''"),
        QStringLiteral("ANPAGAM_CODGES(APA_CODGES, APA_CODINT, APA_CODPER, APA_CODCAU); ANPAGAM_CODMOV(APA_CODMOV);"
                       "ANPAGAM_CODPER(APA_CODPER, APA_CODCAU, APA_CODINT); @45 ANPAGAM_CODCAU(APA_CODCAU);"
                       "@45 ANPAGAM_CODINT(APA_CODINT)")));

    t.push_back(make("ANTESTI", P, 0,
        QStringLiteral("ATA_CODTES T5; ATA_CODCON T3 =''; ATA_CODSUP T2 =''; ATA_DESCR T20; ATA_TESTO M"),
        QStringLiteral("UNIQUE ANTESTI_PK(ATA_CODTES)")));

    // The unique index covers the three columns together: the same unit may return in another
    // year, but the same AID_CODGES, AID_CODINT and AID_ANNO cannot be stored twice. An insert
    // that repeats them fails, so existing rows have to be updated or replaced.
    t.push_back(make("ANDETRAZ", P, 20,
        QStringLiteral("AID_CODGES T4; AID_CODINT T4; AID_ANNO T4; AID_TOTSPESA D; AID_ACCONTI D"),
        QStringLiteral("UNIQUE ANDETRAZ_PK(AID_CODGES, AID_CODINT, AID_ANNO)")));

    // ---------------------------------------------------------------- single-row settings
    t.push_back(make("TBMOV", P, 0,
        QStringLiteral("TBM_CTMOV L; TBM_CAUSALE T100; TBM_IMPORTO D; TBM_PERCAS T10; TBM_PERIVA T10;"
                       "TBM_PERRIT T10; TBM_FLAG B")));
    // No index and no key here: nothing in the structure limits this table, or its neighbours in
    // this group, to a single row. Code that writes them has to update the row instead of adding
    // another.
    t.push_back(make("TBVERS", P, 0, QStringLiteral("TBV_CTVER T10; TBV_CITTA T40; TBV_MEMO M")));
    t.push_back(make("TBCONTATORI", P, 0, QStringLiteral("CONT_NOV L; CONT_PAS L; CONT_BRE L")));
    // Step 18 adds eight columns. Six repeat the names of the first six with a V at the end, and
    // TBT_CCV and TBT_IVAV have no earlier counterpart.
    t.push_back(make("TBTARACQ", P, 0,
        QStringLiteral("TBT_USODOM D; TBT_MINIMP D; TBT_PRISUP D; TBT_SECSUP D; TBT_ECCEDE D; TBT_CANCOM D;"
                       "TBT_USODOMV D @18; TBT_MINIMPV D @18; TBT_PRISUPV D @18; TBT_SECSUPV D @18;"
                       "TBT_ECCEDEV D @18; TBT_CANCOMV D @18; TBT_CCV D @18; TBT_IVAV D @18")));
    t.push_back(make("TBSTARIP", P, 0,
        QStringLiteral("TBS_TIPO T4; TBS_PREF T1; TBS_NCAR L; TBS_RIGHE L; TBS_FONTSIZE L; TBS_ORIENTATION L;"
                       "TBS_NPAG L; TBS_PAPERSIZE L; TBS_MARGSUP L; TBS_MARGSIN L")));

    // The main file's own settings: where the linked second file is (never its key).
    t.push_back(make("TBCOLLEGAMENTO", TableKind::MainSettings, 0, QStringLiteral("TBL_PERCORSO T255")));

    // ---------------------------------------------------------------- work tables read in a later run
    const QString handOver = QStringLiteral(
        "TTP_CODSUP T2 =''; TTP_CODCON T3 =''; TTP_CODSCA T4; TTP_CODGES T4; TTP_CODINT T4; TTP_CODPER T5;"
        "TTP_CODCAU T6 ~5:T4; TTP_IMPORTO D; TTP_DTSCAD DT");
    // TMPCONS and TMPKONS share one column text, so a change to it reaches both and rows can be
    // copied between them column by column. They differ in kind, one kept in the main file and one
    // with the linked tables, and in TMPKONS arriving with step 41.
    t.push_back(make("TMPCONS", TableKind::KeptMain, 0, handOver, QStringLiteral("TMPCONS_CODGES(TTP_CODGES)")));
    t.push_back(make("TMPKONS", TableKind::KeptLinked, 41, handOver, QStringLiteral("TMPKONS_CODGES(TTP_CODGES)")));

    // ---------------------------------------------------------------- work tables of each connection
    t.push_back(make("TMPMILL", W, 0,
        QStringLiteral("ASC_CODCON T3; ATB_CODTBM T6; ASC_CODSCA T4; AIN_CODINT T4; ATB_TOT D; ASC_DESCR T35;"
                       "AIN_CODINTORD T4; AIN_DESCB T10; AIN_DESCR T35; APE_COGNOME T35; APE_NOME T35;"
                       "AMI_VALORE D; AMI_CODSUP T2; APE_CODPER T5 @27")));
    // Two fixed columns and two runs from 00 to 99 make 202 columns, TTA_MIL00 to TTA_MIL99 and
    // TTA_IMP00 to TTA_IMP99. Code that builds these names from a number must pad it to two
    // digits.
    t.push_back(make("TMPACONS", W, 0,
        QStringLiteral("TTA_CODPER T5; TTA_DENOM T40;") + repeat(QStringLiteral("TTA_MIL%1 D"), 0, 99, 2)
            + repeat(QStringLiteral("TTA_IMP%1 D"), 0, 99, 2)));
    // Up to 101 instalment positions are merged: position 100 needs a column too.
    t.push_back(make("TMPARATE", W, 0,
        QStringLiteral("TTA_CODPER T5; TTA_DENOM T40;") + repeat(QStringLiteral("TTA_IMP%1 D"), 0, 100, 2)));
    t.push_back(make("TMPRATEA", W, 0, QStringLiteral("PENALIZZ D; IMPORTO D; CONTA D @24")));
    // RIGA belongs to step 25 but stays the first column, because columnsAt leaves work tables in
    // their declared order. A positional insert can therefore rely on the order written here.
    t.push_back(make("TMPSTPREV", W, 0,
        QStringLiteral("RIGA L @25;") + repeat(QStringLiteral("INT%1 M"), 1, 4)
            + QStringLiteral("DESCRIZ M; IMPORTO_1C D")));
    // Three columns are new in step 26 and two are widened by it, to T6 and T30, the widths ANCAUS
    // has had since step 5. Rows copied from ANCAUS keep within the declared widths that way.
    t.push_back(make("TMPSTSUBITO", W, 0,
        QStringLiteral("ACA_CODSUP T2 @26; ACA_CODCON T3 @26; ACA_CODCAU T6 ~26:T4; ACA_CODGES T4; AGE_DESCR T20;"
                       "ACA_DESCR T30 ~26:T20; ACA_DTSCAD DT; ACA_SEL T1 @26")));
    t.push_back(make("TMPSTVSUBITO", W, 0,
        QStringLiteral("TTS_INT1 M; TTS_INTORD D; TTS_DENOM T24; TTS_DESORD D; TTS_DESCAU T10; TTS_DESDAT T10;"
                       "TTS_IMPORTO D")));
    t.push_back(make("TMPSTCONS", W, 0,
        QStringLiteral("RIGA L;") + repeat(QStringLiteral("INT%1 M"), 1, 4)
            + QStringLiteral("DESCRIZ M; IMPORTO_1C D; IMPORTO_2C D; IMPORTO_3C D; CONTO T2; SOTTO T3; CODFISC T16")));
    // IMPORTO_1C and IMPORTO_2C are long text here, while TMPSTCONS has numbers under the same
    // names. Sums and numeric sorting need a conversion first: as text, 100 sorts before 20.
    t.push_back(make("TMPSTRIASCA", W, 0,
        repeat(QStringLiteral("INT%1 M"), 1, 4)
            + QStringLiteral("ORD L; DESCR1 M; DESCR2 T35; IMPORTO_1C M; IMPORTO_2C M; ORD1 L")));
    t.push_back(make("TMPASSMIN", W, 0,
        QStringLiteral("APR_SELEZ T1; ASC_CODCON T3; ASC_DESCR T35; AIN_CODINTORD T4; AIN_DESCB T10;"
                       "APE_COGNOME T35; APE_NOME T35; APR_CODPER T5; ASC_CODSCA T4; AIN_CODINT T4; APE_IMPQUO D;"
                       "ACO_CODSUP T2")));
    t.push_back(make("TMPLETT", W, 0,
        QStringLiteral("ALE_CODSCA T4; ALE_CODINT T4; ALE_CODINTORD T4; ASC_DESCR T35; AIN_DESCB T10;"
                       "APE_COGNOME T35; APE_NOME T35; ALE_INIZIALE D; ALE_FINALE D; ALE_CONSUMO D; ALE_MINIMO D;"
                       "ALE_TARAGE D; ALE_TABELLA D")));
    // The numbered columns are padded to two digits, C01 to C17.
    t.push_back(make("TMPSTACQPP", W, 0,
        repeat(QStringLiteral("DESCR%1 M"), 1, 3) + QStringLiteral("INTR M; DENOM M;")
            + repeat(QStringLiteral("C%1 D"), 1, 17, 2)));
    t.push_back(make("TMPANFORN", W, 0, QStringLiteral("AFO_CODFOR T5; AFO_TIPFAT T2; AFO_PROF T2; DENOM T70")));
    // Shared start of TMPRICH and TMPVERS. It ends in ';' so that TMPVERS can append its own
    // columns; used alone for TMPRICH, the last ';' leaves an empty piece that parseColumns drops.
    // A column added here appears in both tables.
    const QString requests = QStringLiteral(
        "ASU_CODSUP T2; ACO_CODCON T3; AGE_CODGES T4; ACA_CODCAU T6; ACA_CODCAU1 T3; ACA_DESCR T30;"
        "ARI_DTSCAD DT; ARI_IMPORTO D; ARI_CODINT T4; APE_CODPER T5;");
    t.push_back(make("TMPRICH", W, 0, requests));
    t.push_back(make("TMPPAGA", W, 0,
        QStringLiteral("APA_CODCAU T6; APA_CODINT T4; APA_CODPER T5; SOMMADIAPA_IMPORTO D; ULTIMODIAPA_DTPAGA DT")));
    // CONFERMATO starts at 0, so a row inserted without it can be added up or compared at once.
    t.push_back(make("TMPVERS", W, 0,
        requests + QStringLiteral("APA_IMPORTO D; DOVUTO D; APA_DTPAGA DT; CONFERMATO D =0; V T1")));
    t.push_back(make("TMPMOVSTA", W, 0,
        QStringLiteral("PERIODO M; DESCRB M; DESCRG M; DTGES DT; CODMOV T7; DTMOV DT; CONTO T2; SOTTO T3;"
                       "CAUSALE M; DARE D; AVERE D; DESCRC M; DESCRCC M; ATI_DESCR T20 @29; DTVAL DT; AMO_PUNT T7;"
                       "RSOCF M; NRC D @29")));
    // Close to TMPMOVSTA but not the same: the amounts are DARE1 and AVERE1, DTVAL comes before
    // DESCRCC, and there is no DESCRC, ATI_DESCR, AMO_PUNT, RSOCF or NRC. A statement written for
    // one does not fit the other.
    t.push_back(make("TMPMOVSTAR", W, 0,
        QStringLiteral("PERIODO M; DESCRB M; DESCRG M; DTGES DT; CODMOV T7; DTMOV DT; CONTO T2; SOTTO T3;"
                       "CAUSALE M; DARE1 D; AVERE1 D; DTVAL DT; DESCRCC M")));
    t.push_back(make("TMPRIEFIN", W, 30,
        QStringLiteral("DESCRB T20; DESCR1 T50; PERIODO T30; IMPORTO D; GRUPPO T1")));
    t.push_back(make("TMPVERGLO", W, 0,
        QStringLiteral("IMPMIN D @31; PERIODO M; DENOM M; ARI_DTPAGA DT; APA_DTPAGA DT; DESCRB M; AIN_DESCR T35;"
                       "AGE_DESCR T20; ACA_DESCR T30; ARI_IMPORTO D; APA_IMPORTO D; AMO_PUNT T7; AIN_CODINTORD T4;"
                       "ASC_CODSCA T4; ASC_DESCR T35")));
    // The three columns marked ~22 reach 35 characters in that step, the width of ASC_DESCR,
    // APE_COGNOME and APE_NOME in the permanent tables.
    t.push_back(make("TMPCIRETI", W, 0,
        QStringLiteral("APR_SELEZ T1; APR_PRISEC T1; APR_RESID T1; ASC_DESCR T35 ~22:T20; AIN_DESCB T10;"
                       "APE_COGNOME T35 ~22:T20; APE_NOME T35 ~22:T20; APE_INDIRIZA T35; APE_INDIRIZB T35;"
                       "APE_CAP T5; APE_CITTA T30; APE_PROV T2; AIN_CODINT T4; APE_CODPER T5;")
            + repeat(QStringLiteral("INTCIR%1 T50"), 1, 3)
            + QStringLiteral("CAP T5; CITTA T30; PROV T2; APE_TITOLO T20 @22; APE_INDIRIZA_1 T25 @22;"
                             "APE_INDIRIZA_2 T9 @22; APE_NAZIONE T20 @22")));
    t.push_back(make("TMPCC", W, 0,
        QStringLiteral("SOMMA T15; SOMMAL T40; DESCR1 T30; DESCR2 T30; NOMSTA T35; INDIRIZA T35; INDIRIZB T35;"
                       "CAP T5; CITTA T30; DESCONT1 T42; DESCONT2 T42; CONTO T22; IMPOR1 T15; IMPOR2 T15")));
    // Each repeat call gives a complete run, so the four S_DESCR columns come first, then the four
    // S_DTSCA, then the four S_IMPOR; they are not interleaved by number.
    t.push_back(make("TMPSTBAN", W, 23,
        QStringLiteral("S_TBADESCR T40; S_NOMSTA1 T35; S_INDIRIZA T35; S_INDIRIZB T35; S_CAP T5; S_CITTA T30;"
                       "S_PROV T2; S_NAZIONE T20;")
            + repeat(QStringLiteral("S_DESCR%1 T20"), 1, 4) + repeat(QStringLiteral("S_DTSCA%1 T10"), 1, 4)
            + repeat(QStringLiteral("S_IMPOR%1 T12"), 1, 4) + QStringLiteral("S_SOMMA T20;")
            + repeat(QStringLiteral("S_DESCONT%1 T42"), 1, 3)
            + QStringLiteral("S_AGENZIA T40; S_CIN T1; S_ABI T6; S_CAB T6; S_CONTO T22; S_TLIB T50; S_IBAN T27")));
    // ORD and GRIT are integers and the two dates are text of 10 characters, so sorting on DTSCA
    // or DTPAG compares characters and not days.
    t.push_back(make("TMPSTINMORA", W, 0,
        repeat(QStringLiteral("INT%1 M"), 1, 3)
            + QStringLiteral("ORD L; CAUS T30 ~32:T20; PAGRI D; PAGNE D; INTER D; DTSCA T10; DTPAG T10; GRIT L")));
    // What each year's late-interest run added to the units' requests, so a new run replaces it.
    t.push_back(make("ANINMORA", P, 44, QStringLiteral("AIM_CODGES T4; AIM_CODINT T4; AIM_IMPORTO D"),
                     QStringLiteral("ANINMORA_CODGES(AIM_CODGES, AIM_CODINT)")));
    t.push_back(make("TMPSPERS", W, 33, QStringLiteral("TTP_CONTO T2; TTP_CODPER T5; TTP_IMPORTO D")));
    t.push_back(make("TMPVCONS", W, 0,
        QStringLiteral("TTV_INTORD L; TTV_INTERNO T1; TTV_DENOM T2; TTV_DESORD L; TTV_DESCON M; TTV_IMPORTO D")));
    // Common columns of TMPSUD and TMPSQS. TMPSQS adds four more at the end, so the first twenty
    // have the same names and positions in both.
    const QString split = QStringLiteral(
        "ORD L; ACO_DESCRB T20; ACO_DESCR1 T50; ACO_DESCR2 T50; ACO_DESCR3 T50; ACO_CAP T5; ACO_CITTA T30;"
        "AGE_DESCR T20; AGE_DTINI DT; AGE_DTFIN DT; ASC_DESCR T35; AIN_DESCR T35; APE_COGNOME T35; APE_NOME T35;"
        "APR_DTACQ DT; APR_DTVEN DT; ACN_DESCR T40; GIORNI D; IMPCONTO D; IMPORTO D;");
    t.push_back(make("TMPSUD", W, 34, split));
    t.push_back(make("TMPSQS", W, 35, split + QStringLiteral("ATB_MIS T10; MILL D; ATB_TOT D; ATB_DECIM S")));
    // Common start of TMPF24 and TMPCF24, with f24tail as the common later part. The tables put
    // different columns between the two, so equal names do not stand at equal positions.
    const QString f24 = QStringLiteral(
        "AGENZIA T40; DESBAN T40; CONTO T22; ABI T6; CAB T6; ACO_CODCON T3; ASU_CODSUP T2; CODFISC T16;"
        "DESCR1 T50; DESCR2 T50; CITTA T30; PROV T2;");
    const QString f24tail = QStringLiteral(
        "PRESSTA T5; TOTSAL T5; AMO_CODMOV T7; AMO_CODFOR T5; AMO_CAUSALE T100; AMO_IMPONIB D; AMO_NETTO D;"
        "AFO_COGNOME T40; AFO_NOME T20; ACO_DESCRB T20; ATI_TIPMOV T3;");
    t.push_back(make("TMPF24", W, 36,
        f24 + QStringLiteral("TBC_CODNUM T10; ANNO S; SOMMADIAMO_RITE D; SOMMADIAMO_INTERESSI D;") + f24tail
            + QStringLiteral("DTPAGA T10; MESE T4; AMO_CODGES T4; AMO_IMPORTO D")));
    // TMPF24 has one code, amount and interest column per row, where this table has six of each,
    // numbered 1 to 6. ANNO and MESE differ: the first one has no number and the rest run from 2
    // to 6, so a loop that builds names needs a special case for the first.
    t.push_back(make("TMPCF24", W, 37,
        f24 + QStringLiteral("ANNO S;") + f24tail + repeat(QStringLiteral("TBC_CODNUM%1 T10"), 1, 6)
            + repeat(QStringLiteral("SOMMADIAMO_RITE%1 D"), 1, 6)
            + repeat(QStringLiteral("SOMMADIAMO_INTERESSI%1 D"), 1, 6) + repeat(QStringLiteral("ANNO%1 S"), 2, 6)
            + QStringLiteral("MESE T4;") + repeat(QStringLiteral("MESE%1 T4"), 2, 6) + QStringLiteral("DTPAGA T10")));
    // The columns of step 38 are declared first and stay first, since a work table is created
    // whole and not extended.
    t.push_back(make("TMPCERTIF", W, 0,
        QStringLiteral("TBV_CITTA T40 @38; DTCERTIF DT @38; AFO_PIVA T11 @38; AFO_CODFOR T5; AFO_COGNOME T40;"
                       "AFO_NOME T20; AFO_INDIRIZA T35; AFO_CAP T5; AFO_CITTA T30; AFO_PROV T2; AFO_NATOA T30;"
                       "AFO_NATOPR T2; AFO_NATOIL DT; AFO_CODFISC T16; ACO_DESCR1 T50; ACO_DESCR2 T50;"
                       "ACO_CITTA T30; ACO_CAP T5; ACO_CODFISC T11; TBC_CODNUM T10; AMO_DTMOV DT; AMO_IMPONIB D;"
                       "AMO_SPESPA D; AMO_ALRITE D; AMO_RITE D; ANNO L")));
    t.push_back(make("TMPCONT", W, 0,
        QStringLiteral("PERIODO M; ACO_DESCRB T20; AFO_CODFOR T5; AFO_COGNOME T40; AFO_NOME T20; AGE_DESCR T20;"
                       "AMO_CONTO T2; AMO_SOTTO T3; AMO_CODMOV T7; ATI_DESCR T20; AMO_DTMOV DT; AMO_CAUSALE T100;"
                       "AMO_TOTFAT D; AMO_IMPONIB D; AMO_RITE D; AMO_IMPORTO D")));
    // The pattern holds four columns, so they repeat as a group: MESE01, ANNO01, SAMO_RITE01,
    // TBC_CODNUM01, then MESE02 and so on. The DATA columns come as a separate run after them.
    // With CODFISC that makes 1 + 48 + 12 = 61 columns.
    t.push_back(make("TMP770ST", W, 39,
        QStringLiteral("CODFISC T16;")
            + repeat(QStringLiteral("MESE%1 T2; ANNO%1 T4; SAMO_RITE%1 T10; TBC_CODNUM%1 T10"), 1, 12, 2)
            + repeat(QStringLiteral("DATA%1 T8"), 1, 12, 2)));
    // Each row has room for five groups of eleven columns, between six columns at the front and
    // eight at the end, 69 in all. A sixth person needs a further row. The group numbers have one
    // digit, unlike the two digits of TMP770ST.
    t.push_back(make("TMP770AC", W, 40,
        QStringLiteral("CODFISC T16; CCODFISC T11; DESCR1 T50; DESCR2 T50; CITTA T30; PROV T2;")
            + repeat(QStringLiteral("AFO_CODFISC%1 T16; AFO_COGNOME%1 T40; AFO_NOME%1 T20; AFO_SESSO%1 T1;"
                                    "AFO_NATOIL%1 T10; AFO_NATOA%1 T30; AFO_NATOPR%1 T2; AFO_CITTA%1 T30;"
                                    "AFO_PROV%1 T2; AFO_INDIRIZA%1 T35; SAMO_TOTFAT%1 T10"),
                     1, 5)
            + QStringLiteral("CODCOM T5; TU T1; IP T1; SEZURB T5; FOGLIO T5; PARTIC1 T5; PARTIC2 T4; SUBALT T5")));
    return t;
}

}  // namespace

// With before set, a column that some step changed gives its old type; a column without a change
// gives the same answer both ways. APE_IMPQUO is INTEGER before and REAL after, ACA_CODCAU is
// TEXT(4) before and TEXT(6) after.
QString Column::sqlType(bool before) const
{
    const ColType ty = before && changedBy > 0 ? oldType : type;
    const int w = before && changedBy > 0 ? oldWidth : width;
    // There is no default case, so a compiler can warn when a new ColType is not handled here. The
    // seven cases match the seven types parseType can produce; the empty return after the switch
    // is for a value outside them.
    switch (ty) {
    case ColType::Text:
        return QStringLiteral("TEXT(%1)").arg(w);
    case ColType::Memo:
        return QStringLiteral("TEXT");
    case ColType::Int16:
        return QStringLiteral("SMALLINT");
    case ColType::Long:
        return QStringLiteral("INTEGER");
    case ColType::Double:
        return QStringLiteral("REAL");
    case ColType::Date:
        return QStringLiteral("DATE");
    case ColType::Bool:
        return QStringLiteral("BOOLEAN");
    }
    return {};
}

// Builds the column's part of a CREATE or ALTER statement, for example "ACO_CODSUP TEXT(2) COLLATE
// NOCASE DEFAULT ''". No key or NOT NULL is written, so uniqueness rests on the declared indexes
// alone and any column may hold null.
QString Column::definition(bool before) const
{
    const ColType ty = before && changedBy > 0 ? oldType : type;
    QString sql = name + QLatin1Char(' ') + sqlType(before);
    // NOCASE makes comparisons, sorting and indexes on text treat A and a as equal. It covers only
    // the 26 ASCII letters: à and À remain different. The test uses the type of the chosen form,
    // so it agrees with the type just written.
    if (ty == ColType::Text || ty == ColType::Memo)
        sql += QStringLiteral(" COLLATE NOCASE");
    // The default goes into the SQL unquoted and unchanged, so the declaration must already hold
    // valid SQL, '' for an empty string or 0 for a number. Both forms of a changed column get the
    // same default.
    if (!defaultSql.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + defaultSql;
    return sql;
}

// Compares without regard to case, as SQL does with column names. Returns null when the table has
// no such column, and the pointer is good for as long as the table's column list is unchanged.
const Column *Table::column(const QString &n) const
{
    for (const Column &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Gives the columns present once the given step is done; step 0 leaves out whatever an upgrade
// added. In file tables the later ones move to the end by step: ANCONDO declares ACO_PFPG (14)
// before ACO_UNRC and ACO_UGRC (13), but the result ends with ACO_UNRC, ACO_UGRC, ACO_PFPG. The
// sort is stable, so columns of one step keep their declared order. The pointers lead into this
// table and must not outlive it.
std::vector<const Column *> Table::columnsAt(int step) const
{
    std::vector<const Column *> out;
    for (const Column &c : columns)
        if (c.addedBy <= step)
            out.push_back(&c);
    // A work table is always created whole; a file table grows by appended columns.
    if (kind != TableKind::Work)
        std::stable_sort(out.begin(), out.end(),
                         [](const Column *a, const Column *b) { return a->addedBy < b->addedBy; });
    return out;
}

const std::vector<Table> &tables()
{
    // Built on the first call, with C++ guarding against two threads building it at once. If a
    // declaration is rejected the exception reaches the caller, and the next call tries again. As
    // the list is const and lasts until the program ends, references and pointers into it stay
    // good.
    static const std::vector<Table> all = declare();
    return all;
}

// Searches the list from the start without regard to case and returns null for an unknown name, so
// a caller has to test the result before using it. The tables made at run time by makeWorkTable
// are not added to this list.
const Table *table(const QString &name)
{
    for (const Table &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Gives the Italian title of an upgrade step, or an empty string for a number outside 0 to
// kLastStep.
QString stepTitle(int step)
{
    // The position in the array is the step number, so a new step's title goes at the end and
    // kLastStep grows with it; inserting one in the middle would shift the titles after it. Steps
    // 10, 11, 17, 28 and 42 have a title although no table, column or index above is marked with
    // them.
    static const char *const titles[kLastStep + 1] = {
        "Tabelle di lavoro e query memorizzate",
        "Indice dei cognomi (ANPERS)",
        "APE_IMPQUO con decimali (ANPERS)",
        "Indirizzi divisi in via e numero civico (ANPERS, ANFORN)",
        "Campi delle gestioni (ANGEST)",
        "Codici rata a 6 cifre e descrizioni a 30 caratteri (ANCAUS)",
        "Campi dei conti e conto F24 (ANTIPMOV)",
        "Conto principale e collegamento alla cassa (ANTIPCON, ANTIPSUP)",
        "Cassa previdenza con decimali e numero registro (ANMOVIME)",
        "Periodo di competenza dei conti (ANCONS)",
        "Conto frazionamenti (ANCONS)",
        "Percentuale conduttore (ANCONS)",
        "Persona delle spese personali (ANSPERS)",
        "Ultimo numero e data del registro (ANCONDO, ANSUPER)",
        "Persona fisica o giuridica (ANCONDO)",
        "Unità adibite a ufficio (ANINTER)",
        "Detrazioni e beneficiari (ANPROP)",
        "Banca PTI (TBBANCHE)",
        "Tariffe nette dell'acqua (TBTARACQ)",
        "Utenze (TBENEL)",
        "Dati delle detrazioni (ANDETRAZ)",
        "Dati catastali (ANCATASTO)",
        "Tabella di lavoro TMPCIRETI",
        "Tabella di lavoro TMPSTBAN",
        "Tabella di lavoro TMPRATEA",
        "Tabella di lavoro TMPSTPREV",
        "Tabella di lavoro TMPSTSUBITO",
        "Tabella di lavoro TMPMILL",
        "Tabelle di lavoro TMPRIPMOV",
        "Tabella di lavoro TMPMOVSTA",
        "Tabella di lavoro TMPRIEFIN",
        "Tabella di lavoro TMPVERGLO",
        "Tabella di lavoro TMPSTINMORA",
        "Tabella di lavoro TMPSPERS",
        "Tabella di lavoro TMPSUD",
        "Tabella di lavoro TMPSQS",
        "Tabella di lavoro TMPF24",
        "Tabella di lavoro TMPCF24",
        "Tabella di lavoro TMPCERTIF",
        "Tabella di lavoro TMP770ST",
        "Tabella di lavoro TMP770AC",
        "Saldi per il trasferimento delle eccedenze (TMPKONS)",
        "Codici senza valore vuoti anziché nulli",
        "Importo delle richieste prima della chiusura (ANRICH)",
        "Interessi di mora addebitati per gestione (ANINMORA)",
        "Indici di ricerca per gli archivi grandi (ANMOVIME, ANRICH, ANPAGAM, ANSPERS, ANCONS)",
    };
    // Tested before the array is read, since a step outside the range would index past its ends.
    if (step < 0 || step > kLastStep)
        return {};
    // The titles contain accented letters, as in "Unità", so they are decoded as UTF-8;
    // fromLatin1, which make uses for the plain ASCII table names, would turn each of those
    // letters into two wrong ones.
    return QString::fromUtf8(titles[step]);
}

}  // namespace schema
