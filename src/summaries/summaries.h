#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The data work of the payment, arrears and statement summaries: the lists the windows choose from,
// the rows each print writes to TMPVERGLO, and the template digit of each window.
namespace Summaries {

// The minimum amount of the arrears of a condominium: its text at opening, which means no minimum.
inline const QString kNoMinimumText = QStringLiteral("-99999999999,99");
constexpr double kNoMinimum = -99999999999.99;

// What a print is chosen with.
struct Choice {
    QString owner;        // person code; empty in the windows without an owner
    QString ownerName;    // as the owner picker shows it
    bool supercondominiums = false;  // the scope
    QString group;        // the chosen condominium or supercondominium of the scope; empty: all of them
    QString year;         // empty: every year
    QDate from, to;       // both or none
    QString period;       // "DAL ... AL ...", or empty
    double minimum = kNoMinimum;
};

// "DAL " from " AL " to, both as typed; empty unless both are given.
QString periodText(const QString &from, const QString &to);

// The typed minimum, cents rounded half to even; empty or the opening text: no minimum. Nothing for a
// text that is no number.
std::optional<double> minimumAmount(const QString &text);

// The lists. Persons show surname and name (either may be missing); the others their description.
Choices persons(platform::Database &db);
Choices condominiums(platform::Database &db);
Choices supercondominiums(platform::Database &db);
Choices ownerCondominiums(platform::Database &db, const QString &owner);
Choices ownerSupercondominiums(platform::Database &db, const QString &owner);
// The years of a condominium, or a supercondominium's own years, latest start first.
Choices years(platform::Database &db, bool supercondominium, const QString &code);

// Empties the prints' work tables, the matching's included, as their windows do when they close: they are
// held in memory.
void empty(platform::Database &db);

// Each print empties TMPVERGLO and fills it in one transaction, and returns the rows written.
int paymentsOfOwner(platform::Database &db, const Choice &choice);          // every payment of the owner
int instalmentsOfOwner(platform::Database &db, const Choice &choice);       // his payments in the scope
// The payments of a year, with those against the adjustment causal of the year it carries over from.
int condominiumPayments(platform::Database &db, const Choice &choice);
int arrearsOfOwner(platform::Database &db, const Choice &choice);
int arrearsOfCondominium(platform::Database &db, const Choice &choice);
int statementOfOwner(platform::Database &db, const Choice &choice);
int statementOfCondominium(platform::Database &db, const Choice &choice);

// The template digit of a window, from its detail boxes and list choices.
struct DigitState {
    bool group = false;   // a condominium or supercondominium is chosen
    bool year = false;
    QString boxes;        // "1" checked, "0" unchecked, by box index; absent boxes "0"
};
struct DigitRule {
    int group;            // 0 no, 1 yes, -1 either
    int year;
    const char *boxes;    // by box index: '1', '0', or '.' for either
    char digit;
};
using DigitTable = std::vector<DigitRule>;
std::optional<QChar> digitOf(const DigitTable &table, const DigitState &state);

extern const DigitTable kVerGloDigits;
extern const DigitTable kVerProDigits;
extern const DigitTable kVerCondDigits;
extern const DigitTable kScoProDigits;
extern const DigitTable kScoConDigits;
extern const DigitTable kEstProDigits;
extern const DigitTable kEstConDigits;

}  // namespace Summaries
