/*
 * Creates, numbers, checks, reorders and deletes units in ANINTER, together with the rows that
 * depend on them in other tables. Checks return a Refusal and write nothing, so callers run them
 * before the matching write. Writes that touch several rows open an immediate transaction first
 * and read the next codes inside it, so that no other connection can take the same code in
 * between. A series goes from checkSeries() to seriesLabels(), whose labels insertSeries() then
 * writes.
 */
#include "units.h"

#include <algorithm>

#include "platform/database.h"
#include "shell/funzioni.h"
#include "shell/millesimi.h"
#include "shell/newcode.h"
#include "shell/typednumbers.h"

namespace {

// The number spelled by the leading digits of a code; 0 when it starts with none.
qint64 leadingNumber(const QString &text)
{
    // Stops at the first character that is not a digit: "0042A" gives 42, "A42" gives 0.
    qint64 value = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// A label's numeric value: leading digits with their sign, blanks before them skipped.
qint64 signedNumber(const QString &text)
{
    // " -3b" gives -3 and "+5" gives 5. The digits must follow the sign directly, so "- 3" gives
    // 0, as does a text without a number.
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    const qint64 value = leadingNumber(t.mid(i));
    return negative ? -value : value;
}

QString pad4(qint64 value) { return PadCodice(QString::number(value), 4); }

// The owner and cadastral rows of a new unit; its millesimal rows come from the alignment.
void writeOwnerAndCadastre(platform::Database &db, const UnitPlace &place, const QString &codint, bool olmeto)
{
    // The row names no person yet; the unit merely gets its principal row so that an owner can be
    // entered on it.
    db.exec(QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_PRISEC, APR_RESID, "
                           "APR_CODSUP) VALUES (?, ?, ?, 'P', 'S', ?)"),
            {codint, place.codcon, place.codsca, place.codsup});
    // The next cadastral code is read from the table itself, so within a series each row has to be
    // inserted before the code for the following unit is asked for.
    if (olmeto)
        db.exec(QStringLiteral("INSERT INTO ANCATASTO (ACT_CODCAT, ACT_CODINT, ACT_VANIMQ) VALUES (?, ?, 1)"),
                {Units::nextCadastralCode(db), codint});
}

// For a single new unit. The alignment covers the whole condominium and runs after the unit's row
// is written, because it supplies that unit's millesimal rows.
void writeCompanions(platform::Database &db, const UnitPlace &place, const QString &codint, bool olmeto)
{
    writeOwnerAndCadastre(db, place, codint, olmeto);
    AllineaMillesimi(db, place.codcon, place.codsup);
}

bool hasRow(platform::Database &db, const QString &sql, const QString &code)
{
    return db.scalar(sql, {code}).isValid();
}

}  // namespace

namespace Units {

QString nextUnitCode(platform::Database &db)
{
    return nextCodeWithin(db, QStringLiteral("ANINTER"), QStringLiteral("AIN_CODINT"), 4, kFull);
}

// Order numbers run separately in each staircase, so units of two staircases may share one, while
// unit codes are numbered over the whole table.
QString nextOrderNumber(platform::Database &db, const QString &codcon, const QString &codsca)
{
    return nextCode(db, QStringLiteral("ANINTER"), QStringLiteral("AIN_CODINTORD"), 4,
                    QStringLiteral("AIN_CODCON = ? AND AIN_CODSCA = ?"), {codcon, codsca});
}

QString nextCadastralCode(platform::Database &db)
{
    return nextCode(db, QStringLiteral("ANCATASTO"), QStringLiteral("ACT_CODCAT"), 4);
}

// Reports the first rule broken, with the field concerned as an integer in the refusal. An empty
// "vani" is accepted; otherwise only a capital S or N passes.
std::optional<Refusal> checkUnit(const UnitData &unit)
{
    const auto refused = [](const QString &message, UnitField field) {
        return Refusal{message, platform::Icon::Critical, static_cast<int>(field)};
    };
    if (unit.descb.isEmpty())
        return refused(QStringLiteral("Inserire descrizione breve!"), UnitField::Descb);
    if (unit.descr.isEmpty())
        return refused(QStringLiteral("Inserire descrizione lunga!"), UnitField::Descr);
    if (!unit.vani.isEmpty() && unit.vani != QLatin1String("S") && unit.vani != QLatin1String("N"))
        return refused(QStringLiteral("Inserire S o N"), UnitField::Vani);
    return std::nullopt;
}

// Does not call checkUnit() itself. The unit, its companion rows and the alignment share one
// transaction, so a unit is not committed without them.
QString insertUnit(platform::Database &db, const UnitPlace &place, const UnitData &unit, bool olmeto)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    const QString codint = nextUnitCode(db);
    const QString order = nextOrderNumber(db, place.codcon, place.codsca);
    db.exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, AIN_CODINTORD, "
                           "AIN_DESCB, AIN_DESCR, AIN_SEZURB, AIN_FOGLIO, AIN_PARTIC1, AIN_PARTIC2, AIN_SUBALT, "
                           "AIN_CATEGORIA, AIN_CLASSE, AIN_CONSISTENZA, AIN_VANI, AIN_UFFICIO) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {codint, place.codcon, place.codsca, place.codsup, order, unit.descb, unit.descr, unit.sezurb,
             unit.foglio, unit.partic1, unit.partic2, unit.subalt, unit.categoria, unit.classe, unit.consistenza,
             unit.vani, unit.ufficio});
    writeCompanions(db, place, codint, olmeto);
    tx.commit();
    return codint;
}

// Numbers: "5" with step -2 and count 3 gives 5, 3, 1. Letters: "A" with step 2 gives A, C, E. The
// first label is kept as typed and the later ones are rebuilt from its value, so "01" with step 1
// continues with 2 and 3.
std::optional<QStringList> seriesLabels(const QString &first, const QString &step, int count, bool letters)
{
    QStringList labels;
    QString label = first;
    const qint64 increment = signedNumber(step);
    for (int i = 0; i < count; ++i) {
        if (letters) {
            // Character codes above 90, the letter Z, are refused, lower-case letters included.
            // The test comes before a label is used, so "Y" with step 1 works for two labels and
            // fails for three, when the third would be 91.
            const int code = label.isEmpty() ? 0 : label.at(0).unicode();
            if (code > 90 || code < 1)
                return std::nullopt;
        }
        labels << label;
        if (letters) {
            const qint64 code = (label.isEmpty() ? 0 : label.at(0).unicode()) + increment;
            // A code outside the 16-bit range becomes an empty label, which the next pass reads as
            // 0 and refuses.
            label = code >= 1 && code <= 0xFFFF ? QString(QChar(static_cast<char16_t>(code))) : QString();
        } else {
            label = QString::number(signedNumber(label) + increment);
        }
    }
    return labels;
}

int seriesCount(const SeriesParams &params)
{
    // A count that is no whole number counts as missing, like 0 and below.
    const std::optional<qint64> count = parseWholeNumber(params.count, true);
    // Clamping before the cast keeps a large value from being cut down to a wrong int: 5000 gives
    // 999, -7 gives -1.
    return count ? static_cast<int>(std::clamp<qint64>(*count, -1, 999)) : -1;
}

std::optional<Refusal> checkSeries(const SeriesParams &params)
{
    const auto missing = [](const char *message, SeriesField field) {
        return Refusal{QString::fromUtf8(message), platform::Icon::None, static_cast<int>(field)};
    };
    // A count of 0 or below would write nothing and still report success: it counts as missing.
    if (params.count.isEmpty() || seriesCount(params) <= 0)
        return missing("Inserire Numero U.I !", SeriesField::Count);
    // A letter series needs only some text here, since its first character is judged later by
    // seriesLabels().
    if (params.first.isEmpty() || (!params.letters && !parseWholeNumber(params.first, true)))
        return missing("Inserire interno da cui partire !", SeriesField::First);
    const std::optional<qint64> step = parseWholeNumber(params.step, true);
    // A step of 0 would give the same label to the units of the series.
    if (!step || *step == 0)
        return missing("Inserire passo !", SeriesField::Step);
    if (params.prefix.isEmpty())
        return missing("Inserire descrizione lunga!", SeriesField::Prefix);
    // A trial run with the same arguments, made last because it relies on the count and step
    // tested above. It fails only for letters that run out of range, and the refusal points to no
    // field.
    if (!seriesLabels(params.first, params.step, seriesCount(params), params.letters))
        return Refusal{QStringLiteral("Parametri non validi !")};
    return std::nullopt;
}

QStringList insertSeries(platform::Database &db, const UnitPlace &place, const SeriesParams &params,
                         const QStringList &labels, bool olmeto)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // The first code and order number are asked for once and then counted up here, which holds
    // because the transaction keeps other writers out.
    qint64 codint = leadingNumber(nextUnitCode(db));
    // The whole run is checked before the first insert: from 120 with 5 labels it is 120 to 124.
    checkCodesFit(codint, labels.size(), 4, kFull);
    qint64 order = leadingNumber(nextOrderNumber(db, place.codcon, place.codsca));
    const QString prefix = params.prefix.trimmed();
    QStringList codes;
    for (const QString &label : labels) {
        const QString code = pad4(codint);
        // The label alone is the short description; prefix and label, joined by one blank, form
        // the long one: "Int." and "3" give "Int. 3".
        db.exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODINTORD, AIN_DESCB, "
                               "AIN_DESCR, AIN_CODSUP, AIN_SEZURB, AIN_FOGLIO, AIN_PARTIC1, AIN_PARTIC2, AIN_UFFICIO) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {code, place.codcon, place.codsca, pad4(order), label, prefix + QLatin1Char(' ') + label, place.codsup,
                 params.sezurb, params.foglio, params.partic1, params.partic2, params.ufficio});
        writeOwnerAndCadastre(db, place, code, olmeto);
        codes << code;
        ++codint;
        ++order;
    }
    // Only the new units are aligned: aligning the whole condominium after each unit made a series
    // cost the product of its length and the condominium's size.
    AllineaMillesimi(db, place.codcon, place.codsup, codes);
    tx.commit();
    return codes;
}

int unitCount(platform::Database &db, const QString &codcon, const QString &codsca)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANINTER WHERE AIN_CODCON = ? AND AIN_CODSCA = ?"),
                     {codcon, codsca}, 0)
        .toInt();
}

// The staircase is fixed by the condition, so the order number decides which unit is last. It is
// compared as text, which follows the numbers because they are padded to equal width. Without
// units the result is empty.
QString lastLongDescription(platform::Database &db, const QString &codcon, const QString &codsca)
{
    return db.scalar(QStringLiteral("SELECT AIN_DESCR FROM ANINTER WHERE AIN_CODCON = ? AND AIN_CODSCA = ? "
                                    "ORDER BY AIN_CODSCA DESC, AIN_CODINTORD DESC LIMIT 1"),
                     {codcon, codsca}, QString())
        .toString();
}

// Adds a unit with no data entered: the dashes stand in for the two descriptions, which
// checkUnit() does not accept empty.
QString appendUnit(platform::Database &db, const UnitPlace &place, bool olmeto)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    const QString codint = nextUnitCode(db);
    db.exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODINTORD, AIN_CODSUP, "
                           "AIN_DESCB, AIN_DESCR) VALUES (?, ?, ?, ?, ?, '-', '-')"),
            {codint, place.codcon, place.codsca, nextOrderNumber(db, place.codcon, place.codsca), place.codsup});
    writeCompanions(db, place, codint, olmeto);
    tx.commit();
    return codint;
}

// Collects every archive that holds data instead of stopping at the first, so the message names
// them together. Millesimal rows count only when their sum is not 0; rows left at zero do not
// block, and deleteUnit() removes them.
std::optional<Refusal> deletionRefusal(platform::Database &db, const QString &codint)
{
    QStringList names;
    if (db.scalar(QStringLiteral("SELECT SUM(AMI_VALORE) FROM ANMILL WHERE AMI_CODINT = ?"), {codint}, 0.0).toDouble()
        != 0.0)
        names << QStringLiteral("millesimi");
    if (hasRow(db, QStringLiteral("SELECT 1 FROM ANSPERS WHERE ASS_CODINT = ? LIMIT 1"), codint))
        names << QStringLiteral("spese personali");
    if (hasRow(db, QStringLiteral("SELECT 1 FROM ANPAGAM WHERE APA_CODINT = ? LIMIT 1"), codint))
        names << QStringLiteral("pagamenti");
    if (hasRow(db, QStringLiteral("SELECT 1 FROM ANRICH WHERE ARI_CODINT = ? LIMIT 1"), codint))
        names << QStringLiteral("richieste");
    return relatedDataRefusal(names);
}

// Tests nothing itself, so deletionRefusal() has to come first: personal expenses, payments and
// requests of the unit are not deleted here and would be left pointing to a missing unit.
void deleteUnit(platform::Database &db, const QString &codint)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("DELETE FROM ANLETT WHERE ALE_CODINT = ?"), {codint});
    db.exec(QStringLiteral("DELETE FROM ANMILL WHERE AMI_CODINT = ?"), {codint});
    db.exec(QStringLiteral("DELETE FROM ANPROP WHERE APR_CODINT = ?"), {codint});
    // A cadastral row of a unit that no longer exists describes nothing.
    db.exec(QStringLiteral("DELETE FROM ANCATASTO WHERE ACT_CODINT = ?"), {codint});
    db.exec(QStringLiteral("DELETE FROM ANINTER WHERE AIN_CODINT = ?"), {codint});
    tx.commit();
}

// A column name cannot be bound as a parameter, so it is put into the statement text and must be a
// real ANINTER column chosen by the calling code. The value is bound.
void setUnitField(platform::Database &db, const QString &codint, const QString &column, const QString &value)
{
    db.exec(QStringLiteral("UPDATE ANINTER SET %1 = ? WHERE AIN_CODINT = ?").arg(column), {value, codint});
}

// The caller passes the numbers the two units hold now. With A at 0003 and B at 0004, B takes 0003
// and A takes 0004. ANLETT keeps its own copy of the order number and must change along with
// ANINTER; the transaction hides the moment when both units have the same number.
void swapOrder(platform::Database &db, const QString &codintA, const QString &ordA, const QString &codintB,
               const QString &ordB)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("UPDATE ANINTER SET AIN_CODINTORD = ? WHERE AIN_CODINT = ?"), {ordA, codintB});
    db.exec(QStringLiteral("UPDATE ANLETT SET ALE_CODINTORD = ? WHERE ALE_CODINT = ?"), {ordA, codintB});
    db.exec(QStringLiteral("UPDATE ANINTER SET AIN_CODINTORD = ? WHERE AIN_CODINT = ?"), {ordB, codintA});
    db.exec(QStringLiteral("UPDATE ANLETT SET ALE_CODINTORD = ? WHERE ALE_CODINT = ?"), {ordB, codintA});
    tx.commit();
}

// An empty list means nothing stands in the way. Otherwise the names are joined in the order
// given, such as "millesimi, pagamenti".
std::optional<Refusal> relatedDataRefusal(const QStringList &archives)
{
    if (archives.isEmpty())
        return std::nullopt;
    return Refusal{QStringLiteral("Sono presenti dati correlati nei seguenti archivi:\n") + archives.join(QStringLiteral(", "))
                   + QStringLiteral(".\nImpossibile cancellazione!")};
}

}  // namespace Units
