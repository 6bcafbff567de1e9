#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// The cadastral rows of the units of the Olmeto complex and the names of their principal owners.
namespace Cadastre {

struct Row {
    QString codcat;
    QString codint;
    QString particella, sub, categoria, classe;
    QString consistenza;  // as the record window shows it: decimal comma, no thousands separator
    bool vani = false;    // the consistency counts rooms
    QString via, num, piano, interno, note;
};

struct OwnerName {
    QString codper;
    QString cognome, nome;
};

enum class Field { Cognome, Consistenza, Code };

// A stored consistency as the window shows it and takes it back: 12.5 gives "12,5", empty gives "".
QString consistencyText(const QVariant &stored);
// The consistency typed (an empty box is 0), Italian separators; nothing when not a number of 0 or more.
std::optional<double> parseConsistency(const QString &text);

std::optional<Row> readRow(platform::Database &db, const QString &codcat);
// Empty names when the person is missing.
OwnerName readOwner(platform::Database &db, const QString &codper);

// Writes the row shown (a new row of the same unit on `insertion`, taking the next code) and the
// owner's name when it changed, in one immediate transaction. `newCode` gets the code inserted.
std::optional<Refusal> save(platform::Database &db, bool insertion, const Row &row, const OwnerName &before,
                            const OwnerName &after, QString *newCode = nullptr);

// The list: one line per cadastral row of each unit of the complex's condominium with a principal
// owner and a value in the complex's table; `staircase` empty for all.
QString listStatement(const QString &staircase, int order, platform::Params &params);
// Where a field (without its table) stands in the list's rows; -1 when absent.
int listField(const QString &field);
// The field the search of an order matches a prefix of; empty for the first order.
QString searchField(int order);

}  // namespace Cadastre
