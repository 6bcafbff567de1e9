/*
 * Converts between the texts users type, the dates and numbers behind them, and the texts shown or
 * put in SQL. Character positions count from 1 through mid, and the date routines rely on the
 * fixed places of dd/mm/yyyy or mm/dd/yyyy. Typed dates go through typedDate, which completes the
 * year, checks the mask and leaves the calendar check to parseTypedDate. Val is the lenient number
 * reader under nVal and several date routines, while amounts are rounded with Arrotonda before
 * they are formatted. The functions keep no state between calls, but nVal and IsVuoto show a
 * message box for a type they don't know.
 */
#include "funzioni.h"

#include "platform/msgbox.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Characters start..start+len-1 counted from 1; missing characters are simply absent.
QString mid(const QString &text, int start, int len = -1)
{
    if (start - 1 >= text.size())
        return {};
    return text.mid(start - 1, len);
}

QString trimRightBlanks(const QString &text)
{
    // Only the plain space is stripped, so a trailing tab or line feed stays, unlike with
    // QString::trimmed.
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString trimLeftBlanks(const QString &text)
{
    int start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}

QString removeChars(const QString &text, const QString &unwanted)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!unwanted.contains(c))
            out.append(c);
    }
    return out;
}

QChar fillChar(const QString &fill)
{
    return fill.isEmpty() ? QLatin1Char(' ') : fill.at(0);
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// 16th of the month after `month`/`year` texts; a month outside 1-12 leaves the text as it was,
// which no date field accepts.
struct NextMonth {
    // When this is false the other two members are empty, so callers must test it before using
    // them.
    bool valid = false;
    QString month;
    QString year;
};

NextMonth nextMonth(const QString &monthText, const QString &yearText)
{
    const int month = static_cast<int>(Val(monthText));
    NextMonth r;
    if (month < 1 || month > 12)
        return r;
    r.valid = true;
    // December rolls over: "12" and "2023" give "01" and "2024". In other months the year text is
    // passed on as it was typed.
    if (month == 12) {
        r.month = QStringLiteral("01");
        r.year = QString::number(static_cast<long long>(Val(yearText)) + 1);
    } else {
        r.month = twoDigits(month + 1);
        r.year = yearText;
    }
    return r;
}

bool isNumberType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QDate dateOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
        // Ten characters are enough for yyyy-mm-dd, so a database text with a time after the date
        // is read too.
        return QDate::fromString(value.toString().left(10), Qt::ISODate);
    default:
        return {};
    }
}

}  // namespace

// --- SQL text ---------------------------------------------------------------------------------

QString Apici(const QString &text)
{
    // Doubles each quote for use inside an SQL literal, so L'Aquila becomes L''Aquila. The
    // enclosing quotes are left to the caller.
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString VirgolaInPunto(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

QString TogliPunti(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('.'));
    return out;
}

int ContaVirgole(const QString &text)
{
    return static_cast<int>(text.count(QLatin1Char(',')));
}

QString DataSQL(const QString &text)
{
    // "05/03/2024" is taken apart as "03", "/", "05", "/" and "2024", giving "03/05/2024". A
    // shorter text simply loses the pieces it lacks.
    return mid(text, 4, 2) + mid(text, 3, 1) + mid(text, 1, 2) + mid(text, 6, 1) + mid(text, 7, 4);
}

// --- Dates ------------------------------------------------------------------------------------

QString DataTesto(const QVariant &date)
{
    static const QString empty = QStringLiteral("__/__/____");
    const QDate d = dateOf(date);
    if (!d.isValid() || d == QDate(1899, 12, 30))
        return empty;
    return QStringLiteral("%1/%2/%3").arg(twoDigits(d.day()), twoDigits(d.month())).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString CompletaAnno(const QString &mask)
{
    const QString yy = mid(mask, 7, 2);
    // Completes only when the last two places are still empty and the two before them are not:
    // "05/03/24__" qualifies, "05/03/2024" and "05/03/____" come back unchanged.
    if (mid(mask, 9, 2) != QLatin1String("__") || yy == QLatin1String("__"))
        return mask;
    const double n = Val(yy);
    // 24 gives 2024 and 30 gives 1930. A single typed digit, as in "2___", gives "202_", whose
    // remaining mask character makes typedDate refuse it.
    const QString century = (n >= 0 && n <= 29) ? QStringLiteral("20") : QStringLiteral("19");
    return mask.left(6) + century + yy;
}

bool DataValida(const QString &text)
{
    const double day = Val(mid(text, 1, 2));
    const double month = Val(mid(text, 4, 2));
    const double year = Val(mid(text, 7, 4));
    // Val stops at the first character that is no digit, so a year such as "202_" reads as 202 and
    // fails the lower limit.
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1000 && year <= 3000;
}

QDate parseTypedDate(const QString &text)
{
    // Dropping the mask characters lets "5_/3_/2024" be read as 5/3/2024.
    const QString cleaned = removeChars(text, QStringLiteral("_")).trimmed();
    QString day, month, year;
    if (cleaned.contains(QLatin1Char('/'))) {
        const QStringList parts = cleaned.split(QLatin1Char('/'));
        if (parts.size() != 3)
            return {};
        day = parts.at(0).trimmed();
        month = parts.at(1).trimmed();
        year = parts.at(2).trimmed();
        if (day.isEmpty() || day.size() > 2 || month.isEmpty() || month.size() > 2)
            return {};
    } else if (cleaned.size() == 6 || cleaned.size() == 8) {
        // Without separators the places decide: "050324" splits into 05, 03 and 24, and eight
        // digits leave a four-digit year.
        day = cleaned.left(2);
        month = cleaned.mid(2, 2);
        year = cleaned.mid(4);
    } else {
        return {};
    }
    if (year.size() != 2 && year.size() != 4)
        return {};
    // Only the digits 0 to 9 pass, which keeps out signs such as "+5" that toInt would accept.
    for (const QChar c : day + month + year) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    int y = year.toInt();
    // The same pivot as in CompletaAnno, so a grid cell and a masked box agree on the century. The
    // two must change together.
    if (year.size() == 2)
        y += y <= 29 ? 2000 : 1900;
    if (y < 1000 || y > 3000)
        return {};
    // The calendar check happens here: QDate is invalid for a day the month doesn't have, such as
    // 31/02.
    return QDate(y, month.toInt(), day.toInt());
}

namespace {

// The mask's shape: dd/mm/yyyy with "_" (or blanks) where nothing was typed.
bool maskShaped(const QString &text)
{
    return text.size() == 10 && text.at(2) == QLatin1Char('/') && text.at(5) == QLatin1Char('/');
}

}  // namespace

bool noDateTyped(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}

QDate typedDate(const QString &text)
{
    // An empty mask and a bad date both come back null; badDateTyped tells them apart by calling
    // noDateTyped itself.
    if (noDateTyped(text))
        return {};
    if (!maskShaped(text))
        return parseTypedDate(text);
    // In the mask a blank left anywhere but in a two-digit year's place is a date half typed.
    const QString completed = CompletaAnno(text);
    // Checked before parsing because parseTypedDate drops the mask characters and would take the
    // half-typed "5_/03/2024" as 5 March.
    if (completed.contains(QLatin1Char('_')) || completed.contains(QLatin1Char(' ')) || !DataValida(completed))
        return {};
    return parseTypedDate(completed);
}

bool badDateTyped(const QString &text) { return !noDateTyped(text) && !typedDate(text).isValid(); }

QString dateToCopy(const QString &text)
{
    // While the year is typed, "05/03/20__" already reads as 2020: a box still being typed in copies
    // nothing until its text is whole (leaving it completes a two-digit year).
    if (text.contains(QLatin1Char('_')))
        return {};
    const QDate d = typedDate(text);
    // Going through DataTesto normalises the copy, so "5/3/24" arrives in the other box as
    // "05/03/2024".
    return d.isValid() ? DataTesto(d) : QString();
}

QString Sedici(const QString &text)
{
    return QStringLiteral("16") + mid(text, 3);
}

QString SediciMeseDopo(const QString &text)
{
    // "20/12/2023" gives month 12 and year 2023, hence "16/01/2024".
    const NextMonth next = nextMonth(mid(text, 4, 2), mid(text, 7));
    if (!next.valid)
        return QStringLiteral("16") + mid(text, 3);
    return QStringLiteral("16") + mid(text, 3, 1) + next.month + mid(text, 6, 1) + next.year;
}

QString SediciMeseDopoSQL(const QString &text)
{
    const NextMonth next = nextMonth(mid(text, 1, 2), mid(text, 7));
    // With a month outside 1-12 only the day is replaced; the month stays, so the text is still no
    // date.
    if (!next.valid)
        return mid(text, 1, 3) + QStringLiteral("16") + mid(text, 6);
    // The same step for month-first text: "12/20/2023" becomes "01/16/2024".
    return next.month + mid(text, 3, 1) + QStringLiteral("16") + mid(text, 6, 1) + next.year;
}

QString SediciGennaio(const QString &text)
{
    const long long year = static_cast<long long>(Val(mid(text, 7)));
    // "01/10/2024" gives "02/16/2023", while "05/10/2024" gives "01/16/2024".
    const bool january = mid(text, 1, 2) == QLatin1String("01");
    return (january ? QStringLiteral("02") : QStringLiteral("01")) + mid(text, 3, 1) + QStringLiteral("16")
           + mid(text, 6, 1) + QString::number(january ? year - 1 : year);
}

// --- Text and numbers -----------------------------------------------------------------------

QString AllineaSinistra(const QString &text, int width, const QString &fill)
{
    // Without this, left would return the whole string for a negative width; right in
    // AllineaDestra does the same.
    if (width < 0)
        width = 0;
    // Adds a full width of filling and then cuts, which covers short and long texts alike: "AB" to
    // 5 with "*" is "AB*****", cut to "AB***".
    return (trimRightBlanks(text) + QString(width, fillChar(fill))).left(width);
}

QString AllineaDestra(const QString &text, int width, const QString &fill)
{
    if (width < 0)
        width = 0;
    // The cut is on the left: "12" to 5 with "0" gives "00012", but "123456" to 5 loses its first
    // digit and gives "23456".
    return (QString(width, fillChar(fill)) + trimLeftBlanks(text)).right(width);
}

QString NomeFileValido(const QString &text)
{
    // Characters are removed, not replaced, so "a/b" and "ab" give the same name, and a text made
    // only of these characters gives an empty one.
    return removeChars(text, QStringLiteral("/\\:*?\"<>|'"));
}

QString PulisciTesto(const QString &text)
{
    // "Pound sign" covers both the hash and the sterling sign: neither belongs in a file name.
    return removeChars(text, QStringLiteral(" /\\:*?\"<>|'!#\u00A3$%&()=^+\u00B0\u00A7;,."));
}

double Val(const QString &text)
{
    // Blanks, tabs and line feeds are skipped wherever they are, as the typed numbers expect.
    std::string s;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        // A character outside ASCII becomes a control character that ends the number. Cutting its
        // code to one byte could turn it into a digit.
        s += c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x01';
    }
    std::size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num += s[i++];
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        num += s[i++];
        digits = true;
    }
    // The comma is no decimal point here, so "1.234,50" reads as 1.234. Italian amounts need
    // another reader or a conversion first.
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            num += s[i++];
            digits = true;
        }
    }
    // A lone sign or point spells no number.
    if (!digits)
        return 0.0;
    // "d" marks an exponent as "e" does and is rewritten for strtod, so "1d3" is 1000. The
    // exponent is added only if digits follow: "12e" stays 12.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    const double v = std::strtod(num.c_str(), nullptr);
    // An overflowing text such as "1e999" gives 0, so callers never receive an infinity.
    return std::isfinite(v) ? v : 0.0;
}

double nVal(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    const int id = value.typeId();
    if (isNumberType(id))
        return value.toDouble();
    switch (id) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::QString:
    case QMetaType::QChar:
        return Val(value.toString());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // The text is read up to the first slash, so 05/03/2024 counts as 5. An invalid date gives
        // the empty mask and so 0.
        return Val(DataTesto(value));
    default:
        platform::MsgBox(QStringLiteral("Tipo non riconosciuto da nVal"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return 0.0;
    }
}

bool IsVuoto(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    const int id = value.typeId();
    if (isNumberType(id))
        return value.toDouble() == 0.0;
    switch (id) {
    case QMetaType::QString:
    case QMetaType::QChar:
        // Only spaces count as blank; a text holding just a tab is not empty.
        return trimLeftBlanks(trimRightBlanks(value.toString())).isEmpty();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return !dateOf(value).isValid();
    case QMetaType::Bool:
        return false;  // a Boolean always holds a value
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    default:
        break;
    }
    // Pointers to QObject classes have no fixed type id to list in the switch, so they are
    // recognised by their metatype flag.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return value.value<QObject *>() == nullptr;
    platform::MsgBox(QStringLiteral("Tipo non riconosciuto"), platform::Buttons::Ok, platform::Icon::Critical);
    return false;
}

// --- Amounts --------------------------------------------------------------------------------------

double LireInEuro(double lire)
{
    return Arrotonda(lire / kLireEuro, 2);
}

QString FormatoNumero(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // Rounding comes before the sign is tested and the digits are taken, so that both describe the
    // same value.
    const double rounded = Arrotonda(value, decimals);
    const QString plain = QString::number(std::fabs(rounded), 'f', decimals);
    const qsizetype point = decimals > 0 ? plain.indexOf(QLatin1Char('.')) : plain.size();
    const QString whole = plain.left(point);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A point goes in wherever the digits still to come are a multiple of three: in "1234"
        // that is before the 2, giving "1.234".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped.append(QLatin1Char('.'));
        grouped.append(whole.at(i));
    }
    if (decimals > 0)
        grouped += QLatin1Char(',') + plain.mid(point + 1);
    // The sign depends on the rounded value, so -0.004 with two decimals prints "0,00" without a
    // minus.
    return rounded < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString FormatoImporto(double value)
{
    return FormatoNumero(value, 2);
}

QString FormatoIntero(double value)
{
    return FormatoNumero(value, 0);
}

QString PadCodice(const QVariant &code, int width)
{
    QString text;
    // Numeric codes are rounded to a whole number, so a double 7.0 with width 3 becomes "007". A
    // null value has an empty text and becomes all zeros.
    if (isNumberType(code.typeId()))
        text = QString::number(static_cast<long long>(std::llround(code.toDouble())));
    else
        text = code.toString().trimmed();
    return text.rightJustified(width, QLatin1Char('0'));
}

// --- Database -------------------------------------------------------------------------------------

QVariant ValoreCampo(platform::Database &db, const QString &sql, const QString &fieldName,
                     const platform::Params &params, const QVariant &defaultValue)
{
    return db.field(sql, fieldName, params, defaultValue);
}

void InizioElaborazione() {}

void RegistraErrore() {}
