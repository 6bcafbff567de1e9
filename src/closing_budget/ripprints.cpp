/*
 * Finds the text files of a run in the Preventivi folder, prints one, and prepares the check of
 * owners' names. allocationFile and instalmentFile turn the choices into a name through nameParts
 * and an ending, add a coded older name, and let firstExisting pick the file that is there. A path
 * that comes without a refusal can go to printLines. prepareNamesCheck stands apart and works on
 * the database alone.
 */
#include "ripprints.h"

#include "platform/database.h"
#include "platform/printer.h"
#include "shell/listingfile.h"
#include "shell/stampafiletesto.h"

#include <QFileInfo>

namespace RipPrints {

namespace {

// Print files of older versions were named by codes; they are still printed when found.
QString olderName(const Allocation::Choice &choice, const QString &plainPrefix, const QString &superPrefix)
{
    const QString zero = QStringLiteral("000");
    const QString prefix = choice.supercondominium ? superPrefix : plainPrefix;
    QString key = choice.supercondominium ? choice.codcon : choice.codsca;
    // The code part is filled rather than left out: prefix RPRE, key 005 and codges 0012 give
    // RPRE0050012.TXT, and an empty key gives RPRE0000012.TXT.
    if (key.isEmpty())
        key = zero;
    return listingfile::folderPath(listingfile::Folder::Preventivi) + QLatin1Char('/') + prefix + key + choice.codges +
           QStringLiteral(".TXT");
}

Found firstExisting(const QString &path, const QString &older)
{
    if (QFileInfo(path).isFile())
        return {path, std::nullopt};
    // An empty older name means there is none to look for, as with the values-only files.
    if (!older.isEmpty() && QFileInfo(older).isFile())
        return {older, std::nullopt};
    return {QString(), Refusal{kMissingFile}};
}

}  // namespace

// The list has three parts in every case, the second empty when nothing narrower is chosen. Within
// a supercondominium the staircase does not enter the name, even when one is chosen.
QStringList nameParts(const Allocation::Choice &choice, const ListTexts &texts)
{
    QString second;
    if (choice.supercondominium && choice.condominium)
        second = texts.condominium;
    else if (choice.condominium && choice.staircase)
        second = texts.staircase;
    return {choice.supercondominium ? texts.supercondominium : texts.condominium, second, texts.year};
}

Found allocationFile(const Allocation::Choice &choice, const ListTexts &texts)
{
    if (choice.codges.isEmpty())
        return {QString(), Refusal{kChooseYear}};
    if (choice.valuesOnly && choice.withoutValues)
        return {QString(), Refusal{kWrongSelection}};

    QString suffix;
    QString older;
    if (choice.valuesOnly) {
        suffix = choice.merged ? QStringLiteral(" RIP PREVENTIVO ACCORPATO SOLO MILLESIMI.TXT")
                               : QStringLiteral(" RIP PREVENTIVO SOLO MILLESIMI.TXT");
    } else {
        static const char *const suffixes[4] = {" RIP PREVENTIVO.TXT", " RIP PREVENTIVO SENZA MILLESIMI.TXT",
                                                " RIP PREVENTIVO ACCORPATO.TXT",
                                                " RIP PREVENTIVO ACCORPATO SENZA MILLESIMI.TXT"};
        static const char *const prefixes[4][2] = {{"RPRE", "RPSU"}, {"RPR1", "RPS1"}, {"RPR3", "RPS3"}, {"RPR4", "RPS4"}};
        // Merged counts 2 and without values 1, so merged without values is row 3, with prefix
        // RPR4 or RPS4. Both tables rely on this order and must be changed together.
        const int row = (choice.merged ? 2 : 0) + (choice.withoutValues ? 1 : 0);
        suffix = QString::fromLatin1(suffixes[row]);
        older = olderName(choice, QString::fromLatin1(prefixes[row][0]), QString::fromLatin1(prefixes[row][1]));
    }
    return firstExisting(listingfile::filePath(listingfile::Folder::Preventivi, nameParts(choice, texts), suffix), older);
}

Found instalmentFile(const Allocation::Choice &choice, const ListTexts &texts)
{
    if (choice.codges.isEmpty())
        return {QString(), Refusal{kChooseYear}};
    // The same endings as PlanFile::suffix, which names the file when it is written. The choices
    // about values play no part here.
    const QString suffix =
        choice.merged ? QStringLiteral(" RATE PREVENTIVO ACCORPATE.TXT") : QStringLiteral(" RATE PREVENTIVO.TXT");
    const QString older = choice.merged ? olderName(choice, QStringLiteral("RTEB"), QStringLiteral("RTSB"))
                                        : olderName(choice, QStringLiteral("RTEA"), QStringLiteral("RTSU"));
    return firstExisting(listingfile::filePath(listingfile::Folder::Preventivi, nameParts(choice, texts), suffix), older);
}

std::optional<Refusal> printLines(const QString &path, platform::Printer &printer)
{
    // Read before the printer is touched, so a missing file changes no printer setting.
    const std::optional<QStringList> lines = widelisting::readPrintFile(path);
    if (!lines)
        return Refusal{kMissingFile};
    if (!printer.setFontName(QStringLiteral("Courier New")) || !printer.setFontSize(8) ||
        !printer.setOrientation(platform::Orientation::Landscape))
        return Refusal{widelisting::kPrinterRefuses};
    printer.setFontBold(false);
    printer.setFontItalic(false);
    // Measured after the font is set, because the height depends on it.
    const double lineHeight = printer.textHeight();
    bool pageUsed = false;
    printer.moveTo(0, 0);
    for (const QString &line : *lines) {
        if (pageUsed && printer.currentY() + lineHeight > printer.pageHeight()) {
            printer.newPage();
            pageUsed = false;
        }
        printer.printLine(line);
        pageUsed = true;
    }
    printer.endDoc();
    return std::nullopt;
}

// The test decides what counts as different: surname "AB " and name "CD" match the allocation name
// "ab cd" under FirstTwenty, which trims first, but are listed under WholeTexts, where the joined
// text has two blanks.
bool prepareNamesCheck(platform::Database &db, const QString &codcon, NameTest test)
{
    // A missing person or allocation name compares as unknown and lists nothing, while a missing surname
    // or name counts as empty text.
    const QString differs =
        test == NameTest::FirstTwenty
            ? QStringLiteral("SUBSTR(IFNULL(TRIM(ANPERS.APE_COGNOME), '') || ' ' || IFNULL(TRIM(ANPERS.APE_NOME), ''), 1, 20) "
                             "<> SUBSTR(TRIM(ANPERS.APE_NOMRIP), 1, 20) COLLATE NOCASE ")
            : QStringLiteral("(IFNULL(ANPERS.APE_COGNOME, '') || ' ' || IFNULL(ANPERS.APE_NOME, '')) "
                             "<> ANPERS.APE_NOMRIP COLLATE NOCASE ");
    // Both forms of differs end in a blank because ORDER BY is joined straight on. The rows are
    // ownership links, so a unit with two differing owners is listed twice.
    const QString sql = QStringLiteral(
        "SELECT ANSCALE.ASC_CODCON, ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, ANINTER.AIN_DESCB, "
        "ANINTER.AIN_DESCR, ANPERS.APE_NOMRIP, "
        "IFNULL(ANPERS.APE_COGNOME, '') || ' ' || IFNULL(ANPERS.APE_NOME, '') AS NOM, ANPROP.APR_CODPER, "
        "ANPROP.APR_PRISEC, ANPROP.APR_DTACQ, ANPROP.APR_DTVEN, ANPROP.APR_RESID, ANINTER.AIN_CODINT "
        "FROM ((ANSCALE INNER JOIN ANINTER ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
        "AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA) "
        "INNER JOIN ANPROP ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT) "
        "LEFT JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
        "WHERE ANSCALE.ASC_CODCON = ? AND ")
        + differs
        + QStringLiteral("ORDER BY ANSCALE.ASC_CODCON, ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, ANPROP.APR_CODPER");
    const QVariantList params{codcon};
    // Run once just to see whether a row comes back; the named query then gets the same text and
    // parameters.
    platform::Query rows = db.query(sql, params);
    if (!rows.next())
        return false;
    db.removeNamedQuery(kNamesQuery);
    db.setNamedQuery(kNamesQuery, sql, params);
    return true;
}

}  // namespace RipPrints
