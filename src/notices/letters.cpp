/*
 * Builds letters as lists of text lines and prints each list as a separate document. StModA4 and
 * StCirco read the body once, then for each person count the step, fetch the volume lines in the
 * Olmeto case, compose the lines with noticeLines or circularLines and hand them to printLetter.
 * Both composers start from headingLines and place everything by counting characters, so the
 * columns line up only in a fixed-width font.
 */
#include "letters.h"

#include "forms/printstep.h"
#include "platform/printer.h"
#include "shell/funzioni.h"

namespace Letters {

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

constexpr int kAddressIndent = 52;
constexpr int kMaxRows = 15;

// Gives 14 lines in every case: 5 empty, 3 of heading, 1 with postcode, city and province, 5
// empty. Empty heading fields still take their line, so the address starts at the same height.
QStringList headingLines(const Texts::Heading &heading)
{
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << QString();
    const QString h = blanks(heading.indent());
    for (const QString &line : heading.lines)
        out << h + line;
    out << h + heading.postcode + QLatin1Char(' ') + heading.city.trimmed() + QLatin1Char(' ') + heading.province;
    for (int i = 0; i < 5; ++i)
        out << QString();
    return out;
}

QString euroColumn(double euro) { return AllineaDestra(FormatoImporto(euro), 18); }
QString lireColumn(double lire) { return AllineaDestra(FormatoIntero(lire), 18); }

// Sum and units of one person's principal units in one millesimal table, over every condominium.
struct Volume {
    // True once a row is found, even one worth 0, so a person with only zero values still gets a
    // total line.
    bool any = false;
    double total = 0;
    std::vector<std::pair<QString, double>> units;  // description and value, values other than 0
};

// A unit is matched by staircase, condominium and unit code together. Values of 120, 0 and 80 give
// a total of 200 and two entries in units.
Volume volumeOf(platform::Database &db, const QString &codper, const QString &table)
{
    Volume v;
    auto q = db.query(QStringLiteral(
        "SELECT ANINTER.AIN_DESCR, ANMILL.AMI_VALORE FROM ANINTER "
        "INNER JOIN ANPROP ON ANINTER.AIN_CODSCA = ANPROP.APR_CODSCA AND ANINTER.AIN_CODCON = ANPROP.APR_CODCON "
        "AND ANINTER.AIN_CODINT = ANPROP.APR_CODINT "
        "INNER JOIN ANMILL ON ANPROP.APR_CODSCA = ANMILL.AMI_CODSCA AND ANPROP.APR_CODCON = ANMILL.AMI_CODCON "
        "AND ANPROP.APR_CODINT = ANMILL.AMI_CODINT "
        "WHERE ANPROP.APR_CODPER = ? AND ANPROP.APR_PRISEC = 'P' AND ANMILL.AMI_CODTBM = ? "
        "ORDER BY ANINTER.AIN_DESCR"),
        {codper, table});
    while (q.next()) {
        v.any = true;
        const double value = q.real(1);
        v.total += value;
        if (value != 0)
            v.units.emplace_back(q.text(0), value);
    }
    return v;
}

// The owner a letter is for, as a stopped run names him so that the user can start again from him.
QString ownerNamed(const QString &name, const QString &code)
{
    // Both values go into one arg call, so a percent sign in a name is not taken for a
    // placeholder.
    return QStringLiteral("%1 (codice %2)").arg(name.simplified(), code);
}

}  // namespace

QStringList noticeLines(const Texts::Heading &heading, const Dues::DovutoProprietario &owner, const QString &body,
                        bool noLire, bool olmeto, const QStringList &volume)
{
    QStringList out = headingLines(heading);
    const QString a = blanks(kAddressIndent);
    // Only the exact text ITALIA is suppressed; its line is still printed as blanks, so the nation
    // does not shift what follows.
    const QString nation = owner.nation == QLatin1String("ITALIA") ? QString() : owner.nation;
    out << a + owner.title << a + owner.name << a + owner.addressB << a + owner.addressA
        << a + owner.postcode + QLatin1Char(' ') + owner.city + QLatin1Char(' ') + owner.province << a + nation;
    if (olmeto)
        out << QString() << QString() << volume;
    out << QString();
    // The split keeps empty parts, so blank lines inside the body survive.
    out << body.split(QLatin1Char('\n'));
    out << QString();

    // Lire row by row, the total their sum; more rows than the table holds leave only the total.
    double euroTotal = 0;
    double lireTotal = 0;
    const bool table = owner.rows.size() <= size_t(kMaxRows);
    for (const Dues::RigaDovuto &row : owner.rows) {
        const double lire = Arrotonda(row.amount * kLireEuro, 0);
        euroTotal += row.amount;
        lireTotal += lire;
        // The sums above have already taken in this row: with 16 rows none is printed, but the
        // total covers all 16.
        if (!table)
            continue;
        QString line = blanks(8) + AllineaSinistra(row.descr, 27) + QLatin1Char(' ');
        if (!olmeto)
            line += DataTesto(row.due) + QLatin1Char(' ');
        line += euroColumn(row.amount);
        if (!noLire)
            line += QLatin1Char(' ') + lireColumn(lire);
        out << line;
    }
    out << QString();
    // Puts the total under the amounts: with Olmeto a row has 8 + 27 + 1 = 36 characters before
    // its amount, as 8 + 6 + 22 here; otherwise a 10-character date and a blank make it 47, as 8 +
    // 6 + 33.
    QString total = blanks(8) + QStringLiteral("TOTALE") + blanks(olmeto ? 22 : 33) + euroColumn(euroTotal);
    if (!noLire)
        total += QLatin1Char(' ') + lireColumn(lireTotal);
    out << total;
    return out;
}

// The address has five lines, without a nation, and under Olmeto one empty line precedes the
// volume where a notice has two.
QStringList circularLines(const Texts::Heading &heading, const Recipient &person, const QString &body, bool olmeto,
                          const QStringList &volume)
{
    QStringList out = headingLines(heading);
    const QString a = blanks(kAddressIndent);
    out << a + person.title << a + person.surname + QLatin1Char(' ') + person.name << a + person.addressB
        << a + person.addressA
        << a + person.postcode + QLatin1Char(' ') + person.city + QLatin1Char(' ') + person.province;
    if (olmeto)
        out << QString() << volume;
    out << QString();
    out << body.split(QLatin1Char('\n'));
    out << QString();
    return out;
}

QStringList noticeVolume(platform::Database &db, const QString &codper)
{
    const Volume v = volumeOf(db, codper, QStringLiteral("0029"));
    QStringList out;
    // An empty list adds no volume lines, but the composer's own spacing lines stay in the letter.
    if (!v.any)
        return out;
    out << blanks(8) + AllineaSinistra(QStringLiteral("Volume convenzionale totale"), 35) + QLatin1Char(' ')
               + AllineaDestra(FormatoImporto(v.total), 8) + QStringLiteral(" mc");
    for (const auto &[descr, value] : v.units)
        out << blanks(8) + AllineaSinistra(descr, 35) + QLatin1Char(' ') + AllineaDestra(FormatoImporto(value), 8)
                   + QStringLiteral(" mc");
    return out;
}

QStringList circularVolume(platform::Database &db, const QString &codper)
{
    const Volume v = volumeOf(db, codper, QStringLiteral("0023"));
    QStringList out;
    if (!v.any)
        return out;
    out << blanks(8) + QStringLiteral("Volume convenzionale MC        ") + FormatoImporto(v.total);
    // The description keeps its own length here, so the values do not form a column as they do in
    // noticeVolume.
    for (const auto &[descr, value] : v.units)
        out << blanks(8) + descr + blanks(3) + AllineaDestra(FormatoImporto(value), 8);
    return out;
}

void printLetter(platform::Printer &printer, const QStringList &lines)
{
    printer.setFontName(QStringLiteral("Courier new"));
    printer.setFontSize(10);
    // Measured after the font is set, because the height depends on it.
    const double lineHeight = printer.textHeight();
    printer.moveTo(0, 0);
    for (const QString &line : lines) {
        // Tested before each line: with a page of 100 and lines of 30 three fit, and the fourth,
        // reaching from 90 to 120, opens a new page.
        if (printer.currentY() + lineHeight > printer.pageHeight())
            printer.newPage();
        printer.printLine(line);
    }
    printer.endDoc();
}

void StModA4(platform::Database &db, platform::Printer &printer, const Texts::Heading &heading,
             const QString &textCode, const std::vector<Dues::DovutoProprietario> &owners, bool noLire, bool olmeto)
{
    const QString body = Texts::CorpoLettera(db, textCode);
    PrintCount count(qint64(owners.size()));
    for (size_t i = 0; i < owners.size(); ++i) {
        const Dues::DovutoProprietario &owner = owners[i];
        // Counted before the letter is composed, so a stop raised here falls between two letters.
        count.step(qint64(i), ownerNamed(owner.name, owner.code));
        const QStringList volume = olmeto ? noticeVolume(db, owner.code) : QStringList();
        printLetter(printer, noticeLines(heading, owner, body, noLire, olmeto, volume));
    }
    count.finish();
}

void StCirco(platform::Database &db, platform::Printer &printer, const Texts::Heading &heading,
             const QString &textCode, const std::vector<Recipient> &recipients, bool olmeto)
{
    // Read once, since the text is the same for every recipient.
    const QString body = Texts::CorpoLettera(db, textCode);
    PrintCount count(qint64(recipients.size()));
    for (size_t i = 0; i < recipients.size(); ++i) {
        const Recipient &person = recipients[i];
        count.step(qint64(i), ownerNamed(person.surname + QLatin1Char(' ') + person.name, person.code));
        const QStringList volume = olmeto ? circularVolume(db, person.code) : QStringList();
        printLetter(printer, circularLines(heading, person, body, olmeto, volume));
    }
    count.finish();
}

}  // namespace Letters
