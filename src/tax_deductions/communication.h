#pragma once

#include "amcrecords.h"

#include "forms/selectors.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The yearly communication of a condominium's deductible building expenses to the tax agency: what the
// window lists, the control list of units and beneficiaries, and the communication file.
namespace Communication {

// --- The window's lists -------------------------------------------------------------------------
Choices condominiums(platform::Database &db);
// The condominium's years of deductible works, latest start first.
Choices deductionYears(platform::Database &db, const QString &codcon);
struct YearData {
    QDate start;
    QString worksKind;
};
YearData yearData(platform::Database &db, const QString &codges);
// Every supplier, by surname and name, shown as both.
Choices suppliers(platform::Database &db);
// The e-mail of the condominium's administrator in upper case, "" without one.
QString administratorEmail(platform::Database &db, const QString &codcon);
// A supplier's e-mail as stored, "" without one.
QString supplierEmail(platform::Database &db, const QString &codfor);

// --- Control list -------------------------------------------------------------------------------
struct ListRequest {
    QString expenseYear;  // as typed
    bool yearChosen = false;
    QString codcon;
    QString condominiumText;  // as the lists show them
    QString yearText;
};

// Writes the list of units with their beneficiaries into FOLDER, replacing a file of the same name, and
// gives its path. Reads only.
std::optional<Refusal> writeControlList(platform::Database &db, const ListRequest &request, const QString &folder,
                                        QString &path);

// --- Communication file -------------------------------------------------------------------------
struct Request {
    QString expenseYear;  // as typed
    bool yearChosen = false;
    QString codcon;
    QString codges;
    QString worksKind;  // of the chosen year
    QDate yearStart;
    AmcRecords::Sending sending = AmcRecords::Sending::Ordinary;
    QString protocol;
    bool administratorCommits = true;
    QString intermediary;  // supplier code of the other intermediary, "" when none was picked
    QString email;
    QString bankTransfers;  // the two typed totals, whole euros
    QString otherExpenses;
};

inline const QString kDialogTitle = QStringLiteral("Seleziona");

// The box of the window whose value a refusal of its inputs names (Refusal::field).
enum InputField { ExpenseYearField, ProtocolField, EmailField, BankTransfersField, OtherExpensesField };

// The checks and the records, in the order the user is told: window inputs, the totals against the
// registered expenses, the administrator and the condominium, every character of every record. The units
// whose beneficiaries lack a tax code count as communicated by themselves. Writes nothing.
std::optional<Refusal> prepare(platform::Database &db, const Request &request, QStringList &records);

// The name the file dialog proposes, and the folder it starts in.
QString proposedName(const QString &expenseYear, const QString &condominiumText, const QString &yearText);
QString proposedFolder();

// The file a chosen path names: its base cut and cleaned, its extension kept. Refuses a name without one.
std::optional<Refusal> filePathOf(const QString &chosen, QString &path);

// Marks the units whose beneficiaries lack a tax code as communicated by themselves and writes the file at
// PATH, in one transaction that ends with the file in place: on any refusal or failure neither the marks
// nor the file are left.
std::optional<Refusal> writeFile(platform::Database &db, const Request &request, const QString &path);

}  // namespace Communication
