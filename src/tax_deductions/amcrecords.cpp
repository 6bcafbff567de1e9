/*
 * Builds the fixed-length text records of a file and turns them into bytes. Each record is put
 * together by a RecordBuilder, position after position, so the order and widths of the calls are
 * the layout, and alternative branches must fill equal widths. Values from outside go through
 * text() and checkCharacters(); the first bad character comes back as a Refusal and the output
 * string is left as it was. The amounts are whole euros, made by wholeEuro() and split by
 * beneficiaryAmounts().
 */
#include "amcrecords.h"

#include "platform/cp1252.h"
#include "shell/funzioni.h"

#include <numeric>

namespace AmcRecords {

namespace {

// The two strings run in parallel: the letter at a position here is replaced by the one at the
// same position below, so both must keep the same length.
const QString kAccentedVowels = QStringLiteral("ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜ");
const QString kPlainVowels = QStringLiteral("AAAAAEEEEIIIIOOOOOUUUU");

// "CITTÀ" becomes "CITTA'", one character longer for each accent. Small accented letters are not
// in the table and pass unchanged.
QString spellAccents(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        const qsizetype at = kAccentedVowels.indexOf(c);
        if (at < 0) {
            out += c;
        } else {
            out += kPlainVowels.at(at);
            out += QLatin1Char('\'');
        }
    }
    return out;
}

// From the space to the backtick: digits, capitals and common punctuation. Small letters start at
// 0x61 and are refused, as is an accented capital missing from the table, such as Ç.
bool accepted(QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x60; }

QString blanks(int width) { return QString(width, QLatin1Char(' ')); }

// Builds a record field by field; the first refused character stops it.
class RecordBuilder {
public:
    // Neither checked nor padded: the caller must pass exactly the characters the positions need.
    void constant(const QString &value) { line_ += value; }
    void field(const QString &value, int width, const QString &label, bool upper = true)
    {
        const QString prepared = text(value, width, upper);
        // Just the first refusal is kept. Later fields are still appended, but finish() then
        // returns the refusal and drops the line.
        if (!refusal_)
            refusal_ = checkCharacters(prepared, label);
        line_ += prepared;
    }
    void blank(int width) { line_ += blanks(width); }
    std::optional<Refusal> finish(QString &out)
    {
        if (refusal_)
            return refusal_;
        // Blanks up to the last position but one, then the closing A, so the record is kLength
        // characters long.
        blank(kLength - 1 - static_cast<int>(line_.size()));
        line_ += QLatin1Char('A');
        out = line_;
        return std::nullopt;
    }

private:
    QString line_;
    std::optional<Refusal> refusal_;
};

// Header and trailer share one layout and differ in their first character alone.
std::optional<Refusal> headerOrTrailer(const Header &v, QChar kind, QString &out)
{
    RecordBuilder r;
    r.constant(QString(kind));
    r.constant(QStringLiteral("AMC00"));
    r.constant(v.sending == Sending::Ordinary ? QStringLiteral("0")
               : v.sending == Sending::Replacement ? QStringLiteral("1")
                                                   : QStringLiteral("2"));
    // Both branches take 17 positions.
    if (v.sending == Sending::Ordinary)
        r.blank(17);
    else
        r.field(v.protocol, 17, QStringLiteral("protocollo telematico"));
    r.field(v.adminTaxCode, 16, QStringLiteral("codice fiscale dell'amministratore"));
    // A person fills the first 95 positions (24+20+1+8+40+2) and blanks the next 102 (60+40+2);
    // any other administrator does the reverse. What follows thus starts at the same place in both
    // cases.
    if (v.naturalPerson) {
        r.field(v.surname, 24, QStringLiteral("cognome dell'amministratore"));
        r.field(v.firstName, 20, QStringLiteral("nome dell'amministratore"));
        r.field(v.sex, 1, QStringLiteral("sesso dell'amministratore"));
        // 1 March 1960 gives 01031960; an invalid date gives an empty value and so a blank field.
        r.field(v.birthDate.isValid() ? v.birthDate.toString(QStringLiteral("ddMMyyyy")) : QString(), 8,
                QStringLiteral("data di nascita dell'amministratore"), false);
        r.field(v.birthPlace, 40, QStringLiteral("comune o stato estero di nascita dell'amministratore"));
        r.field(v.birthProvince, 2, QStringLiteral("provincia di nascita dell'amministratore"));
        r.blank(60 + 40 + 2);
    } else {
        r.blank(24 + 20 + 1 + 8 + 40 + 2);
        r.field(v.legalName, 60, QStringLiteral("cognome dell'amministratore"));
        r.field(v.domicileCity, 40, QStringLiteral("comune del domicilio fiscale dell'amministratore"));
        r.field(v.domicileProvince, 2, QStringLiteral("provincia del domicilio fiscale dell'amministratore"));
    }
    r.field(v.condominiumTaxCode, 11, QStringLiteral("codice fiscale del condominio"));
    r.field(v.municipalityCode, 4, QStringLiteral("codice catastale di ubicazione del condominio"));
    r.field(v.expenseYear, 4, QStringLiteral("anno delle spese"), false);
    // 17 positions either way: tax code and a 2, or blanks.
    if (v.otherIntermediary) {
        r.field(v.intermediaryTaxCode, 16, QStringLiteral("codice fiscale dell'intermediario"));
        r.constant(QStringLiteral("2"));
    } else {
        r.blank(16 + 1);
    }
    r.field(v.email, 100, QStringLiteral("indirizzo e-mail"));
    return r.finish(out);
}

// All three are needed; with one missing, placeFields() describes the unit in words instead.
bool cadastralData(const Place &p)
{
    return !IsVuoto(p.sheet) && !IsVuoto(p.parcel) && !IsVuoto(p.subUnit);
}

// Positions 1 to 68, shared by both kinds of record "1".
void placeFields(RecordBuilder &r, const Common &c, const Place &p)
{
    // Goes into the refusal messages, not into the record, so that the user can find the unit.
    const QString unit = QStringLiteral(" (unità %1)").arg(p.codint);
    r.constant(QStringLiteral("1001"));
    r.field(c.worksKind.left(1), 1, QStringLiteral("tipologia intervento"), false);
    r.constant(c.sameYear ? QStringLiteral("1") : QStringLiteral("2"));
    r.constant(amount(c.bankTransfers));
    r.constant(amount(c.otherExpenses));
    // Both branches take 44 positions: 1+20+1+4+5+5+4+4 with cadastral data, 1+20+23 without. With
    // the 24 before them they make the 68.
    if (cadastralData(p)) {
        r.constant(QStringLiteral("1"));
        r.blank(20);
        r.field(p.cadastreType == QLatin1String("U") ? QStringLiteral("F") : p.cadastreType, 1,
                QStringLiteral("tipo catasto") + unit);
        r.field(p.urbanSection, 4, QStringLiteral("sezione urbana") + unit);
        r.field(p.sheet, 5, QStringLiteral("foglio") + unit);
        r.field(p.parcel, 5, QStringLiteral("particella") + unit);
        r.field(p.parcel2, 4, QStringLiteral("particella") + unit);
        r.field(p.subUnit, 4, QStringLiteral("subalterno") + unit);
    } else {
        r.constant(QStringLiteral("0"));
        r.field(p.staircase.trimmed() + QLatin1Char(' ') + p.descr.trimmed(), 20,
                QStringLiteral("descrizione") + unit);
        r.blank(23);
    }
}

bool energyWorks(const QString &kind)
{
    // Looks at the first character alone, and just at capitals; the empty test comes first because
    // at(0) needs a character.
    return !kind.isEmpty() && QStringLiteral("CDEFGHI").contains(kind.at(0));
}

}  // namespace

QString text(const QString &value, int width, bool upper)
{
    // The order matters: capitals first, since spellAccents() knows no small letters, and the
    // width last, since each accent adds a character. So "à" becomes "À", then "A'", then is
    // fitted to the field.
    QString v = AllineaSinistra(value, static_cast<int>(value.size()));
    if (upper)
        v = v.toUpper();
    return AllineaSinistra(spellAccents(v), width);
}

QString amount(qint64 value)
{
    // Nine positions with leading zeros: 150 gives 000000150.
    return AllineaDestra(QString::number(value), 9, QStringLiteral("0"));
}

std::optional<Refusal> checkCharacters(const QString &field, const QString &label)
{
    for (const QChar c : field) {
        if (!accepted(c))
            return Refusal{QStringLiteral("Carattere non ammesso \"%1\" nel campo %2!").arg(QString(c), label)};
    }
    return std::nullopt;
}

qint64 wholeEuro(double value)
{
    // Cents first, then euros: 11,4999999 becomes 11,50 and then 12, where a single rounding would
    // give 11.
    return static_cast<qint64>(Arrotonda(Arrotonda(value, 2), 0));
}

std::vector<qint64> beneficiaryAmounts(qint64 registered, const std::vector<int> &shares)
{
    std::vector<qint64> out(shares.size(), 0);
    if (shares.empty())
        return out;
    // A single beneficiary gets the whole amount, whatever his share, even zero.
    if (shares.size() == 1) {
        out[0] = registered;
        return out;
    }
    // The 0.0 makes the sum a double, which keeps the division below from being a whole-number
    // one.
    const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
    qint64 given = 0;
    for (size_t i = 0; i + 1 < shares.size(); ++i) {
        // Divide first, then multiply, half to even on the decimal value: 109 / 100 * 50 is a shade above
        // 54,5 in binary, a tie all the same, and gives 54.
        out[i] = total > 0 ? static_cast<qint64>(Arrotonda(static_cast<double>(registered) / total * shares[i], 0))
                           : 0;
        given += out[i];
    }
    // The last one takes what is left, so the parts add up to the registered amount: 100 over
    // three equal shares gives 33, 33 and 34. If the shares total zero, it takes everything.
    out.back() = registered - given;
    return out;
}

std::optional<Refusal> header(const Header &values, QString &out)
{
    return headerOrTrailer(values, QLatin1Char('0'), out);
}

std::optional<Refusal> trailer(const Header &values, QString &out)
{
    return headerOrTrailer(values, QLatin1Char('9'), out);
}

std::optional<Refusal> unitRecord(const Common &common, const Place &place, qint64 registered, QString &out)
{
    RecordBuilder r;
    placeFields(r, common, place);
    r.constant(QStringLiteral("1"));
    r.constant(amount(registered));
    // The beneficiary's tax code, kind and energy positions stay blank and his amount is zero,
    // which keeps the layout of beneficiaryRecord(). That record's last flag is left to the blanks
    // of finish().
    r.blank(16 + 1 + 1);
    r.constant(amount(0));
    return r.finish(out);
}

std::optional<Refusal> beneficiaryRecord(const Common &common, const Place &place, const Beneficiary &b,
                                         qint64 registered, qint64 advances, QString &out)
{
    const QString unit = QStringLiteral(" (unità %1)").arg(place.codint);
    RecordBuilder r;
    placeFields(r, common, place);
    // The reverse of a unit record: 0 in place of 1, and zero for the unit's amount.
    r.constant(QStringLiteral("0"));
    r.constant(amount(0));
    r.field(b.taxCode, 16, QStringLiteral("codice fiscale del beneficiario") + unit);
    r.field(b.kind.left(1), 1, QStringLiteral("tipologia del beneficiario") + unit);
    r.constant(energyWorks(common.worksKind) ? QStringLiteral("0") : QStringLiteral(" "));
    r.constant(amount(b.amount));
    // Equal amounts count as covered: 500 registered with 500 of advances gives 1, 501 gives 0.
    r.constant(registered <= advances ? QStringLiteral("1") : QStringLiteral("0"));
    return r.finish(out);
}

QByteArray fileBytes(const QStringList &records)
{
    QByteArray out;
    for (const QString &record : records) {
        // Every character has passed the agency's range, which the code page holds.
        out += platform::toCp1252(record).value_or(QByteArray());
        // Every record ends with a line break, the last one included.
        out += "\r\n";
    }
    return out;
}

}  // namespace AmcRecords
