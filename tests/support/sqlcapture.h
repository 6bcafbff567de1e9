#pragma once

#include <QString>

#include <vector>

// The statements the program runs during the tests, kept for the plan check: with the environment
// variable TESSARO_SQL_CAPTURE naming a folder, each distinct statement that the program's own code
// (not a test's) hands to the database layer is written there once, in a file of its own.
namespace SqlCapture {

inline const char *const kVariable = "TESSARO_SQL_CAPTURE";

// Starts keeping the statements when the variable is set; does nothing otherwise.
void startFromEnvironment();

struct Statement {
    QString caller;  // the source file that ran it, relative to src/
    QString sql;
};

// Everything kept in the folder, in file-name order.
std::vector<Statement> read(const QString &folder);

}  // namespace SqlCapture
