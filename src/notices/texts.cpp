/*
 * Reads and writes the letter texts in ANTESTI and turns them into what a letter needs. For
 * printing, a stored body passes through plainText, which drops the formatting, and then through
 * the one-argument CorpoLettera, which unifies the line breaks and adds the left margin. The super
 * flag decides whether a code is looked up as a supercondominium or a condominium.
 */
#include "texts.h"

#include "platform/database.h"

#include <QTextDocument>

namespace Texts {

namespace {
const QString kMargin(8, QLatin1Char(' '));
}

QString CorpoLettera(const QString &plain)
{
    QString text = plain;
    // Must come before the lone carriage return, or a Windows line break would turn into two
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QString body = kMargin;
    // Reserves the final size: two one-letter lines are 3 characters with 1 break, so 3 + 8 * 2 =
    // 19.
    body.reserve(text.size() + 8 * (text.count(QLatin1Char('\n')) + 1));
    for (const QChar c : text) {
        body += c;
        if (c == QLatin1Char('\n'))
            body += kMargin;
    }
    return body;
}

QString plainText(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    QTextDocument doc;
    if (Qt::mightBeRichText(stored))
        doc.setHtml(stored);
    else
        doc.setPlainText(stored);
    QString plain = doc.toPlainText();
    plain.replace(QChar::Nbsp, QLatin1Char(' '));
    return plain;
}

QString CorpoLettera(platform::Database &db, const QString &code)
{
    const QString stored =
        db.scalar(QStringLiteral("SELECT ATA_TESTO FROM ANTESTI WHERE ATA_CODTES = ?"), {code}, QString()).toString();
    return CorpoLettera(plainText(stored));
}

Choices of(platform::Database &db, bool super, const QString &code)
{
    Choices out;
    auto q = db.query(super ? QStringLiteral("SELECT ATA_DESCR, ATA_CODTES FROM ANTESTI WHERE ATA_CODSUP = ? ORDER BY rowid")
                            : QStringLiteral("SELECT ATA_DESCR, ATA_CODTES FROM ANTESTI WHERE ATA_CODCON = ? ORDER BY rowid"),
                      {code});
    while (q.next())
        out.push_back({q.text(0), q.text(1)});
    return out;
}

std::variant<QString, Refusal> insert(platform::Database &db, bool super, const QString &code,
                                      const QString &descr, const QString &body)
{
    // The highest code and the new row in one write, so that two workstations never share a code.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // Compared as numbers; a table without texts counts as 0 and starts at 00001, and after 41
    // comes 00042.
    const qint64 last =
        db.scalar(QStringLiteral("SELECT MAX(CAST(ATA_CODTES AS INTEGER)) FROM ANTESTI"), {}, 0).toLongLong();
    if (last >= 99999)
        return Refusal{kNoCodeLeft};
    const QString codtes = QStringLiteral("%1").arg(last + 1, 5, 10, QLatin1Char('0'));
    // The key of the other kind is stored as blanks, three for the condominium and two for the
    // supercondominium.
    db.exec(QStringLiteral("INSERT INTO ANTESTI (ATA_CODTES, ATA_CODCON, ATA_CODSUP, ATA_DESCR, ATA_TESTO) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {codtes, super ? QStringLiteral("   ") : code, super ? code : QStringLiteral("  "), descr, body});
    tx.commit();
    return codtes;
}

void update(platform::Database &db, const QString &codtes, const QString &descr, const QString &body)
{
    // Only description and body change; the text stays with its condominium or supercondominium.
    db.exec(QStringLiteral("UPDATE ANTESTI SET ATA_DESCR = ?, ATA_TESTO = ? WHERE ATA_CODTES = ?"),
            {descr, body, codtes});
}

void remove(platform::Database &db, const QString &codtes)
{
    db.exec(QStringLiteral("DELETE FROM ANTESTI WHERE ATA_CODTES = ?"), {codtes});
}

Heading headingOf(platform::Database &db, bool super, const QString &code)
{
    Heading h;
    // Both queries return their columns in the same order, because the reads below go by position.
    auto q = db.query(super ? QStringLiteral("SELECT ASU_INTCIR1, ASU_INTCIR2, ASU_INTCIR3, ASU_CIRDS, ASU_CAP, "
                                             "ASU_CITTA, ASU_PROV FROM ANSUPER WHERE ASU_CODSUP = ?")
                            : QStringLiteral("SELECT ACO_INTCIR1, ACO_INTCIR2, ACO_INTCIR3, ACO_CIRDS, ACO_CAP, "
                                             "ACO_CITTA, ACO_PROV FROM ANCONDO WHERE ACO_CODCON = ?"),
                      {code});
    if (!q.next())
        return h;
    for (int i = 0; i < 3; ++i)
        h.lines[i] = q.text(i);
    // Only Null keeps the default: an empty side replaces it and, not being exactly "S", moves the
    // heading to 52 blanks.
    if (!q.value(3).isNull())
        h.side = q.text(3);
    h.postcode = q.text(4);
    h.city = q.text(5);
    h.province = q.text(6);
    return h;
}

}  // namespace Texts
