#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// What chosen instalment causes ask of every unit at once: the causes offered in TMPSTSUBITO, marked
// "1" to "4", and the print lines written into TMPSTVSUBITO for the stSubito templates.
namespace InstalmentPrint {

inline const QString kNoCurrentRow = QStringLiteral("Selezionare dati!");
inline const QString kNoMark = QStringLiteral("Selezionare dati!!");
inline const QString kTooManyMarks = QStringLiteral("Selezionare al massimo quattro rate!");
constexpr int kMaxCauses = 4;

struct Cause {
    qint64 id = 0;  // the row of TMPSTSUBITO
    QString year;   // AGE_DESCR
    QString descr;  // ACA_DESCR
    QDate due;
    QString mark;
};

// Empties TMPSTSUBITO and fills it with every instalment cause of the condominium, or with the
// supercondominium's own causes, of all its years, by due date; each keeps the mark of its ANCAUS row.
void fillCauses(platform::Database &db, bool supercondominium, const QString &ownerCode);
std::vector<Cause> causes(platform::Database &db);
void setMark(platform::Database &db, qint64 id, const QString &mark);
void clearMarks(platform::Database &db);

struct Choice {
    bool supercondominium = false;
    QString ownerCode;
    QString ownerText;  // the list's text, for the heading
    bool merged = false;
    bool euro = true;
};

// Writes the print lines of the marked causes, in the order of their marks, into TMPSTVSUBITO in one
// transaction. Every unit's principal owner is found before anything is written; a refusal leaves the
// table as the previous print left it.
std::optional<Refusal> fill(platform::Database &db, const Choice &choice);

// "stSubitoE" / "stSubitoL" merged by owner, "stSubito1E" / "stSubito1L" by unit.
QString templateName(bool merged, bool euro);

}  // namespace InstalmentPrint
