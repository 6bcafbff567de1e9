#pragma once

#include "allocation.h"

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

// The start of an allocation: which typed movement may be allocated or previewed.
namespace StartChecks {

inline const QString kNoNumber = QStringLiteral("Inserire numero di movimento !");
inline const QString kNoMovement = QStringLiteral("Numero di movimento inesistente !");
inline const QString kNotSubject = QStringLiteral("Movimento non soggetto a ripartizione !");
inline const QString kClosed = QStringLiteral("GESTIONE CHIUSA!");
inline const QString kAgain = QStringLiteral("Movimento gia ripartito, vuoi ripartirlo nuovamente?");
inline const QString kCancelAgain =
    QStringLiteral("Attenzione! Se prosegui, la ripartizione precedentemente effettuata di questo movimento verrà "
                   "completamente annullata. Confermi cancellazione?");
inline const QString kNotYet = QStringLiteral("Movimento non ancora ripartito!");

// The typed number as AMO_CODMOV holds it (right-aligned in 7 characters); empty when the text is not
// 1 to 7 digits.
QString movementKey(const QString &typed);

struct Outcome {
    std::optional<Refusal> refusal;
    std::optional<ExpenseMovement> movement;  // the movement, once found
    bool closedYear = false;                  // the year is closed: a notice before going on
};

// The checks before an allocation, in their order; the first that fails is the refusal.
Outcome forAllocation(platform::Database &db, const QString &typed);
// The checks before the preview of an allocation (no year checks).
Outcome forPreview(platform::Database &db, const QString &typed);

bool hasRows(platform::Database &db, const QString &codmov);
void removeRows(platform::Database &db, const QString &codmov);

}  // namespace StartChecks

// The prints of the personal expenses.
namespace ExpensePrints {

inline const QString kAllocationTitle = QStringLiteral("Stampa ripartizione movimento");
inline const QString kDetailTitle = QStringLiteral("Stampa dettaglio spese personali");

// The rows written for the movement, principal owners' units, by condominium, staircase and unit.
void previewAllocation(platform::Database &db, const ExpenseMovement &movement, bool euro, QWidget *parent = nullptr);

// The movements of a year subject to allocation with the rows charged, credits negative. Refused
// ("Nessun movimento ripartito!") when there is none.
struct DetailScope {
    bool supercondominium = false;
    QString yearCode;
    bool euro = true;
};
std::optional<Refusal> previewDetail(platform::Database &db, const DetailScope &scope, QWidget *parent = nullptr);

// The movements of a year still to allocate, narrowed to an account (and sub-account when given) and
// to a range of dates when given. Refused ("Nessun movimento da ripartire!") when there is none.
struct SearchScope {
    bool supercondominium = false;
    QString yearCode;
    QString conto;   // empty: any account
    QString sotto;   // empty: the whole account
    QDate from;      // both null: any date
    QDate to;
    bool euro = true;
};
std::optional<Refusal> previewUnallocated(platform::Database &db, const SearchScope &scope,
                                          QWidget *parent = nullptr);

}  // namespace ExpensePrints
