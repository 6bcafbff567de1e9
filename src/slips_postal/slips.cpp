/*
 * Produces postal slips in three ways from the same list of owners: rows in the work table TMPCC
 * for the preview, pages drawn on continuous forms, and a semicolon-separated file. Each way gets
 * the total in figures and words from totalInWords and stops with a Refusal, a message for the
 * user, when an owner cannot be handled. Each shows detail rows only for owners with one or two.
 */
#include "slips.h"

#include "forms/printstep.h"
#include "platform/cp1252.h"
#include "platform/database.h"
#include "platform/printer.h"
#include "shell/funzioni.h"
#include "shell/importoinlettere.h"

#include <QDir>
#include <QSaveFile>

namespace {

// The continuous forms are calibrated on 57,4 twips to the millimetre, not on the 56,69 of the inch.
constexpr double kSlipTwipsPerMm = 57.4;

QString slipAmount(double amount, int width) { return AllineaDestra(FormatoImporto(amount), width); }

// A value of the slip file: a separator or a line break inside it would break the record.
QString fileValue(const QString &value)
{
    // Each character is replaced one for one, so the length stays the same and the later cut to a
    // width is not affected.
    QString out = value;
    for (QChar &c : out)
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}

// Cuts first and trims afterwards, so leading blanks use up width: " 12345678" cut to 8 gives
// "1234567". A negative width means no cut.
QString cutTrim(const QString &value, int width = -1)
{
    const QString clean = fileValue(value);
    return (width < 0 ? clean : clean.left(width)).trimmed();
}

// Trims both parts and joins them with one blank; the last trim removes that blank when either
// part is empty.
QString fileDetail(const Dues::RigaDovuto &row)
{
    const QString reason = cutTrim(AllineaSinistra(row.descr, 30));
    const QString amount = slipAmount(row.amount, 15).trimmed();
    return (reason + QLatin1Char(' ') + amount).trimmed();
}

}  // namespace

namespace Slips {

// Reads the first matching row. When there is none the account comes back as constructed, with no
// error, so callers have to check its contents.
Account account(platform::Database &db, const QString &tipmov)
{
    Account a;
    const auto rows = db.rows(QStringLiteral("SELECT ATI_CODBAN, ATI_CONTO, ATI_DESCONT1, ATI_DESCONT2 FROM ANTIPMOV"
                                             " WHERE ATI_TIPMOV = ?"),
                              {tipmov});
    if (!rows.empty()) {
        a.codban = rows[0][0].toString();
        a.conto = rows[0][1].toString();
        a.descont1 = rows[0][2].toString();
        a.descont2 = rows[0][3].toString();
    }
    return a;
}

// Fills figures and words only for use after a nullopt result; the words are put in capitals once
// the conversion has succeeded.
std::optional<Refusal> totalInWords(const Dues::DovutoProprietario &owner, QString &figures, QString &words)
{
    if (ImportoInLettere(owner.total, figures, words) != 0)
        return Refusal{QStringLiteral("Impossibile scrivere in lettere il totale di %1!").arg(owner.name)};
    words = words.toUpper();
    return std::nullopt;
}

std::optional<Refusal> fillSlips(platform::Database &db, const std::vector<Dues::DovutoProprietario> &owners,
                                 const Account *account)
{
    platform::Transaction tx(db);
    // Deleted inside the transaction, so a refusal further down also brings the previous slips
    // back.
    db.exec(QStringLiteral("DELETE FROM TMPCC"));
    const QString insert = QStringLiteral(
        "INSERT INTO TMPCC (SOMMA, SOMMAL, DESCR1, DESCR2, NOMSTA, INDIRIZA, INDIRIZB, CAP, CITTA, DESCONT1,"
        " DESCONT2, CONTO, IMPOR1, IMPOR2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    PrintCount count(qint64(owners.size()));
    for (size_t i = 0; i < owners.size(); ++i) {
        count.step(qint64(i));
        const Dues::DovutoProprietario &o = owners[i];
        QString figures, words;
        if (auto refusal = totalInWords(o, figures, words))
            return refusal;  // the transaction rolls back: the slips are all written or none
        // Instalment lines only for one or two rows; with more the total alone tells the amount.
        const size_t lines = o.rows.size() <= 2 ? o.rows.size() : 0;
        QString descr[2], amount[2];
        for (size_t i = 0; i < lines; ++i) {
            descr[i] = AllineaSinistra(o.rows[i].descr, 30);
            amount[i] = slipAmount(o.rows[i].amount, 15);
        }
        // The values follow the column list of the insert by position. Without an account its
        // three columns get empty strings, as for the pre-printed form.
        db.exec(insert, {figures, words, descr[0], descr[1], o.name, o.addressA, o.addressB, o.postcode, o.city,
                         account ? account->descont1 : QString(), account ? account->descont2 : QString(),
                         account ? account->conto : QString(), amount[0], amount[1]});
    }
    count.finish();
    tx.commit();
    return std::nullopt;
}

void empty(platform::Database &db)
{
    db.exec(QStringLiteral("DELETE FROM TMPCC"));
    Dues::empty(db);
}

// The amount follows the description directly, and the two widths of 30 and 20 keep it in column
// between the two lines of a slip.
QString detailLine(const Dues::RigaDovuto &row)
{
    return AllineaSinistra(row.descr, 30) + slipAmount(row.amount, 20);
}

// Works in two passes: the totals of all owners are converted before the printer is touched, so a
// refusal cannot come halfway through the printed forms.
std::optional<Refusal> printContinuous(platform::Printer &printer, const std::vector<Dues::DovutoProprietario> &owners)
{
    struct Form {
        QString figures, words, line1, line2;
    };
    // Each owner counted twice: his form made, then drawn.
    PrintCount count(2 * qint64(owners.size()));
    std::vector<Form> forms;
    for (const Dues::DovutoProprietario &o : owners) {
        count.step(qint64(forms.size()));
        Form f;
        if (auto refusal = totalInWords(o, f.figures, f.words))
            return refusal;
        if (o.rows.size() <= 2) {
            if (!o.rows.empty())
                f.line1 = detailLine(o.rows[0]);
            if (o.rows.size() == 2)
                f.line2 = detailLine(o.rows[1]);
        }
        forms.push_back(f);
    }
    // Returns before any printer call, so an empty list does not produce a document.
    if (owners.empty())
        return std::nullopt;

    printer.setFontName(QStringLiteral("Courier new"));
    printer.setFontSize(10);
    for (size_t i = 0; i < owners.size(); ++i) {
        // Continues where the first pass stopped: with three owners that one counts 0 to 2 and
        // this one 3 to 5.
        count.step(qint64(owners.size() + i));
        const Dues::DovutoProprietario &o = owners[i];
        const Form &f = forms[i];
        // Positions are in millimetres. Each text appears twice, on the left and on the right part
        // of the form; the right part has postcode and city on one line, the left on two.
        const struct {
            int x, y;
            QString text;
        } items[] = {
            {75, 1, f.figures},   {240, 1, f.figures},  {32, 7, f.words},       {175, 7, f.words},
            {1, 28, f.line1},     {130, 28, f.line1},   {1, 33, f.line2},       {130, 33, f.line2},
            {1, 41, o.name},      {180, 42, o.name},    {1, 47, o.addressB},    {180, 47, o.addressB},
            {1, 52, o.addressA},  {180, 56, o.addressA}, {1, 58, o.postcode},   {15, 62, o.city},
            {180, 65, o.postcode + QString(10, QLatin1Char(' ')) + o.city},
        };
        if (i > 0)
            printer.newPage();
        for (const auto &item : items) {
            printer.moveTo(item.x * kSlipTwipsPerMm, item.y * kSlipTwipsPerMm);
            printer.printText(item.text);
        }
    }
    count.finish();
    printer.endDoc();
    return std::nullopt;
}

// Month, day, hour and minute are filled to two digits, so that names sort by time: 5 March at
// 9:07 ends in "-03-05-09-07-bollettinipt.txt" after the year.
QString proposedFileName(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    auto two = [](int n) { return AllineaDestra(QString::number(n), 2, QStringLiteral("0")); };
    return QString::number(d.year()) + QLatin1Char('-') + two(d.month()) + QLatin1Char('-') + two(d.day())
           + QLatin1Char('-') + two(t.hour()) + QLatin1Char('-') + two(t.minute())
           + QStringLiteral("-bollettinipt.txt");
}

// Builds one record of 19 fields, whose order is the file's format. The fields are assigned only
// when the total has been accepted.
std::optional<Refusal> exportFields(const Dues::DovutoProprietario &o, const Account &account, QStringList &fields)
{
    QString figures, words;
    if (auto refusal = totalInWords(o, figures, words))
        return refusal;
    // The dots go before the width is checked: a cut would drop the cents.
    const QString total = cutTrim(TogliPunti(figures));
    // Refused and not cut: 12.345.678,90 has 11 characters without its dots and still fits.
    if (total.size() > 11)
        return Refusal{QStringLiteral("Il totale di %1 (%2) non entra nel file!").arg(o.name, figures)};
    QString detail[2];
    if (o.rows.size() <= 2)
        for (size_t i = 0; i < o.rows.size(); ++i)
            detail[i] = fileDetail(o.rows[i]);
    // Name, address and city appear twice, the second time with shorter limits. The seventh field
    // is left empty but must stay, as it holds the place of those after it.
    fields = QStringList{cutTrim(o.name, 30),      cutTrim(o.addressB, 30), cutTrim(o.addressA, 30),
                         cutTrim(o.postcode),      cutTrim(o.city, 30),     cutTrim(o.province),
                         QString(),                cutTrim(account.conto, 8), total,
                         cutTrim(words),           cutTrim(account.descont1, 34), cutTrim(account.descont2, 34),
                         detail[0],                detail[1],               cutTrim(o.name, 23),
                         cutTrim(o.addressB, 23),  cutTrim(o.addressA, 23), cutTrim(o.postcode),
                         cutTrim(o.city, 17)};
    return std::nullopt;
}

// Builds the whole content in memory first, so a refusal for any owner comes before the file is
// opened and leaves an existing one as it was.
std::optional<Refusal> writeExport(const QString &path, const std::vector<Dues::DovutoProprietario> &owners,
                                   const Account &account)
{
    QByteArray bytes;
    for (const Dues::DovutoProprietario &o : owners) {
        QStringList fields;
        if (auto refusal = exportFields(o, account, fields))
            return refusal;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const std::optional<QByteArray> encoded = platform::toCp1252(fields[i]);
            // The message counts fields from 1, so index 8, the total, is reported as 9. Name and
            // value are filled in by a single call, so a percent mark in the name is not taken for
            // a place to fill.
            if (!encoded)
                return Refusal{QStringLiteral("Il campo %1 di %2 contiene un carattere che il file non ammette: \"%3\"")
                                   .arg(i + 1)
                                   .arg(o.name, fields[i])};
            bytes += *encoded;
            // A semicolon goes between fields and a line break after the last, so a record has 18
            // separators.
            bytes += i + 1 < fields.size() ? ";" : "\r\n";
        }
    }
    // Written under a temporary name and moved into place: a failed write leaves no partial file.
    QSaveFile file(path);
    // The steps run from left to right and stop at the first failure; until commit succeeds the
    // file at path is not replaced.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Refusal{QStringLiteral("Impossibile scrivere il file %1!").arg(QDir::toNativeSeparators(path))};
    return std::nullopt;
}

}  // namespace Slips
