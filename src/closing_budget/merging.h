#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The data work of the merging of instalments: the causes of a condominium or supercondominium
// listed in the work table TMPSTSUBITO, two of them marked, and per unit the giving instalment's
// request carried into the receiving one's when their sum stays within a maximum.
namespace Merging {

inline const QString kReceiving = QStringLiteral("1");
inline const QString kGiving = QStringLiteral("2");

struct CauseRow {
    qint64 rowid = 0;  // of the work-table row
    QString codcau, codges, yearDescr, descr, sel;
    QDate dtscad;
};

// Empties TMPSTSUBITO and fills it with the causes of the condominium (of every year), or the
// supercondominium's own, each with its year's description, by due date.
void fill(platform::Database &db, bool super, const QString &code);
std::vector<CauseRow> rows(platform::Database &db);
void mark(platform::Database &db, qint64 rowid, const QString &sel);
void clearMarks(platform::Database &db);

// The maximum shown at opening and after each merge or cancel.
QString defaultMaximum();
// "###,###,###,##0.00" of a typed maximum; the text unchanged when it is no number.
QString formatMaximum(const QString &text);

struct Result {
    int merged = 0;
};
// Merges the marked instalments of the scope's units: refusals come before the first change, and
// the changes are written all together. A unit whose owner has a giving request but no receiving one
// is left as it is, so that no amount is lost.
std::optional<Refusal> merge(platform::Database &db, bool super, const QString &code, const QString &maximum,
                             Result &result);

}  // namespace Merging
