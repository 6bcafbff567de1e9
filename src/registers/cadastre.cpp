/*
 * Reads, writes and lists cadastral rows together with the names of the owners. A record window
 * can load with readRow and readOwner, then hand the edited row and both versions of the name to
 * save, which checks them before opening its transaction. The list side rests on one field table:
 * listStatement selects the columns in that order and listField finds a column's position in it.
 * The order number is shared too, since listStatement sorts by it and searchField names the
 * matching search column.
 */
#include "cadastre.h"

#include "olmeto.h"

#include "units/units.h"
#include "shell/newcode.h"
#include "shell/typednumbers.h"

#include <QLocale>

namespace Cadastre {

namespace {

// The length of this code, not its value, sets the limit: save refuses a new code of more than
// four characters.
const QString kLastCode = QStringLiteral("9999");

// The list's select list, in its order.
const QStringList &listFields()
{
    // The positions are the column indexes of the result rows, so code that asks listField follows
    // a change of order, while a fixed index would not.
    static const QStringList fields = {
        QStringLiteral("ANSCALE.ASC_CODCON"), QStringLiteral("ANTBMILL.ATB_CODTBM"), QStringLiteral("ANSCALE.ASC_CODSCA"),
        QStringLiteral("ANINTER.AIN_CODINT"), QStringLiteral("ANTBMILL.ATB_TOT"), QStringLiteral("ANSCALE.ASC_DESCR"),
        QStringLiteral("ANINTER.AIN_CODINTORD"), QStringLiteral("ANINTER.AIN_DESCB"), QStringLiteral("ANINTER.AIN_DESCR"),
        QStringLiteral("ANPERS.APE_COGNOME"), QStringLiteral("ANPERS.APE_NOME"), QStringLiteral("ANMILL.AMI_VALORE"),
        QStringLiteral("ANMILL.AMI_CODSUP"), QStringLiteral("ANCATASTO.ACT_VISURA"), QStringLiteral("ANCATASTO.ACT_PAG"),
        QStringLiteral("ANCATASTO.ACT_PROG"), QStringLiteral("ANCATASTO.ACT_PARTICELLA"), QStringLiteral("ANCATASTO.ACT_SUB"),
        QStringLiteral("ANCATASTO.ACT_CATEGORIA"), QStringLiteral("ANCATASTO.ACT_CONSISTENZA"),
        QStringLiteral("ANCATASTO.ACT_VANIMQ"), QStringLiteral("ANCATASTO.ACT_VIA"), QStringLiteral("ANCATASTO.ACT_NUM"),
        QStringLiteral("ANCATASTO.ACT_PIANO"), QStringLiteral("ANCATASTO.ACT_INTERNO"), QStringLiteral("ANCATASTO.ACT_NOTE"),
        QStringLiteral("ANCATASTO.ACT_CODCAT"), QStringLiteral("ANCATASTO.ACT_CLASSE"), QStringLiteral("ANPERS.APE_CODPER"),
    };
    return fields;
}

Refusal fieldRefusal(const QString &message, Field field)
{
    Refusal r{message};
    r.field = static_cast<int>(field);
    return r;
}

}  // namespace

QString consistencyText(const QVariant &stored)
{
    if (stored.isNull() || stored.toString().isEmpty())
        return {};
    // QString::number writes a dot and no thousands separator, so swapping the dot is enough.
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as "0,3".
    return QString::number(stored.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<double> parseConsistency(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    // The text is tried as typed first, so a dot that is valid as a thousands separator is not
    // mistaken for a decimal one.
    if (const auto value = parseDecimal(text, false))
        return value;
    // Pasted past the key filter, which would have turned a dot into a comma.
    return parseDecimal(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')), false);
}

std::optional<Row> readRow(platform::Database &db, const QString &codcat)
{
    const auto rows = db.rows(QStringLiteral(
        "SELECT ACT_CODCAT, ACT_CODINT, ACT_PARTICELLA, ACT_SUB, ACT_CATEGORIA, ACT_CLASSE, ACT_CONSISTENZA, "
        "ACT_VANIMQ, ACT_VIA, ACT_NUM, ACT_PIANO, ACT_INTERNO, ACT_NOTE FROM ANCATASTO WHERE ACT_CODCAT = ?"),
                              {codcat});
    if (rows.empty())
        return std::nullopt;
    // The indexes below follow the column order of the SELECT, so a column added there must go at
    // the end or shift them all.
    const QVariantList &v = rows.front();
    Row r;
    r.codcat = v[0].toString();
    r.codint = v[1].toString();
    r.particella = v[2].toString();
    r.sub = v[3].toString();
    r.categoria = v[4].toString();
    r.classe = v[5].toString();
    r.consistenza = consistencyText(v[6]);
    r.vani = v[7].toBool();
    r.via = v[8].toString();
    r.num = v[9].toString();
    r.piano = v[10].toString();
    r.interno = v[11].toString();
    r.note = v[12].toString();
    return r;
}

OwnerName readOwner(platform::Database &db, const QString &codper)
{
    OwnerName o;
    // The code is kept even when no person is found, so the caller still knows whom it asked for.
    o.codper = codper;
    const auto rows = db.rows(QStringLiteral("SELECT APE_COGNOME, APE_NOME FROM ANPERS WHERE APE_CODPER = ?"), {codper});
    if (!rows.empty()) {
        o.cognome = rows.front()[0].toString();
        o.nome = rows.front()[1].toString();
    }
    return o;
}

// Returns a refusal with the field to correct, or nothing once the changes are committed. Both
// versions of the name are needed because the person is rewritten only when surname or name
// differ.
std::optional<Refusal> save(platform::Database &db, bool insertion, const Row &row, const OwnerName &before,
                            const OwnerName &after, QString *newCode)
{
    const bool renamed = after.cognome != before.cognome || after.nome != before.nome;
    // An empty surname is refused only if the name was edited, so a row whose owner already lacks
    // one can still be saved.
    if (renamed && after.cognome.trimmed().isEmpty())
        return fieldRefusal(QStringLiteral("Inserire il cognome!"), Field::Cognome);
    const auto consistency = parseConsistency(row.consistenza);
    if (!consistency)
        return fieldRefusal(QStringLiteral("Valore non valido!"), Field::Consistenza);

    // These eleven values follow the column order of both statements below, which lets the
    // insertion and the update share them.
    const platform::Params values{row.particella, row.sub, row.categoria, row.classe, *consistency, row.vani,
                                  row.via, row.num, row.piano, row.interno, row.note};
    platform::Transaction transaction(db, platform::Transaction::Mode::Immediate);
    QString code = row.codcat;
    if (insertion) {
        // The next code is taken inside the immediate transaction, so that no other writer can
        // take the same one before the row is inserted.
        code = Units::nextCadastralCode(db);
        // After "9999" a code such as "10000" has five characters and is refused; the return
        // leaves before the commit.
        if (code.size() > kLastCode.size())
            return fieldRefusal(QStringLiteral("Raggiunto l'ultimo codice catastale (9999): impossibile inserire!"),
                                Field::Code);
        // Code and unit come first, then the eleven shared values, matching the thirteen
        // placeholders.
        platform::Params params{code, row.codint};
        params.append(values);
        db.exec(QStringLiteral(
                    "INSERT INTO ANCATASTO (ACT_CODCAT, ACT_CODINT, ACT_PARTICELLA, ACT_SUB, ACT_CATEGORIA, ACT_CLASSE, "
                    "ACT_CONSISTENZA, ACT_VANIMQ, ACT_VIA, ACT_NUM, ACT_PIANO, ACT_INTERNO, ACT_NOTE) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                params);
    } else {
        platform::Params params = values;
        // The row's code goes last, for the WHERE clause. The unit is not among the updated
        // columns, so a row stays with its unit.
        params.push_back(row.codcat);
        db.exec(QStringLiteral(
                    "UPDATE ANCATASTO SET ACT_PARTICELLA = ?, ACT_SUB = ?, ACT_CATEGORIA = ?, ACT_CLASSE = ?, "
                    "ACT_CONSISTENZA = ?, ACT_VANIMQ = ?, ACT_VIA = ?, ACT_NUM = ?, ACT_PIANO = ?, ACT_INTERNO = ?, "
                    "ACT_NOTE = ? WHERE ACT_CODCAT = ?"),
                params);
    }
    if (renamed)
        db.exec(QStringLiteral("UPDATE ANPERS SET APE_COGNOME = ?, APE_NOME = ? WHERE APE_CODPER = ?"),
                {after.cognome, after.nome, before.codper});
    transaction.commit();
    // An update hands back an empty string, so the caller can tell it from an insertion.
    if (newCode)
        *newCode = insertion ? code : QString();
    return std::nullopt;
}

// Builds the SQL and replaces the contents of `params` with the values for its placeholders, so
// the two must be used together. The order number picks one of five fixed clauses and never enters
// the SQL as text.
QString listStatement(const QString &staircase, int order, platform::Params &params)
{
    static const char *const orders[] = {
        "ORDER BY ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD",
        "ORDER BY AIN_DESCR",
        "ORDER BY (ANPERS.APE_COGNOME || ' ' || IFNULL(ANPERS.APE_NOME, '')) COLLATE NAMES",
        "ORDER BY ACT_PARTICELLA, ACT_SUB",
        "ORDER BY ACT_VIA, ACT_NUM, ACT_PIANO, ACT_INTERNO",
    };
    // The inner joins drop units without a principal owner, a value in the table or a cadastral
    // row. ANPERS is a left join, so an owner code with no person still gives a line, with empty
    // names. A unit with two cadastral rows appears twice.
    QString sql = QStringLiteral("SELECT ") + listFields().join(QStringLiteral(", ")) + QStringLiteral(
        " "
        "FROM ANSCALE INNER JOIN ANINTER ON ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA "
        "AND ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
        "INNER JOIN ANPROP ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT "
        "LEFT JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
        "INNER JOIN ANMILL ON ANINTER.AIN_CODINT = ANMILL.AMI_CODINT AND ANINTER.AIN_CODCON = ANMILL.AMI_CODCON "
        "AND ANINTER.AIN_CODSCA = ANMILL.AMI_CODSCA "
        "INNER JOIN ANTBMILL ON ANTBMILL.ATB_CODTBM = ANMILL.AMI_CODTBM "
        "INNER JOIN ANCATASTO ON ANCATASTO.ACT_CODINT = ANINTER.AIN_CODINT "
        "WHERE ANSCALE.ASC_CODCON = ? AND ANTBMILL.ATB_CODTBM = ? AND ANPROP.APR_PRISEC = 'P'");
    params = {Olmeto::kCondominium, Olmeto::kMillesimalTable};
    if (!staircase.isEmpty()) {
        // The third placeholder is added together with its value, after the two fixed ones, to
        // keep both in step.
        sql += QStringLiteral(" AND ANSCALE.ASC_CODSCA = ?");
        params.push_back(staircase);
    }
    // A number outside 0 to 4 falls back to the first order, so the array is never read past its
    // ends.
    const int o = order >= 0 && order < 5 ? order : 0;
    return sql + QLatin1Char(' ') + QLatin1String(orders[o]);
}

int listField(const QString &field)
{
    // Compares just the part after the dot, ignoring case: "ape_cognome" matches
    // "ANPERS.APE_COGNOME" and gives 9.
    const QStringList &fields = listFields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).section(QLatin1Char('.'), 1).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString searchField(int order)
{
    // Runs parallel to the orders of listStatement: order 2 sorts by surname and name, and its
    // search uses APE_COGNOME, with which that sort key begins. A new order needs an entry in both
    // arrays and a change to both range checks.
    static const char *const fields[] = {"", "AIN_DESCR", "APE_COGNOME", "ACT_PARTICELLA", "ACT_VIA"};
    return order > 0 && order < 5 ? QString::fromLatin1(fields[order]) : QString();
}

}  // namespace Cadastre
