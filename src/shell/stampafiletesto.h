#pragma once

#include "refusal.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class Database;
class Printer;
}  // namespace platform

// Prints a wide listing file (the fixed-width allocation and instalment listings) page by page, in
// slices of columns, with the layout row of TBSTARIP that fits the file, as one document. Draws nothing
// and returns the refusal (critical icon) when the file is missing, no layout fits or the printer
// refuses the layout; a printer failure throws platform::PrintError. Windows run it through their
// print step (forms/printstep.h).
std::optional<Refusal> StampaFileTesto(platform::Database &db, const QString &path, const QString &tipo,
                                       const QString &pref, bool accorpato, platform::Printer &printer);

// The steps of StampaFileTesto, apart so that they can be checked without a printer.
namespace widelisting {

inline const QString kNoLayout = QStringLiteral("Non trovati parametri adeguati per il file di stampa!");
inline const QString kPrinterRefuses = QStringLiteral("Parametri selezionati non validi per la stampante!");
inline const QString kMissingFile = QStringLiteral("File di stampa inesistente, effettuare riparto!");

// Lines 1-6 heading, 7-9 column headings, 10 separator, then rows, then two closing lines.
constexpr int kHeadingLines = 6;
constexpr int kLabelWidth = 26;   // the row label printed on every page
constexpr int kMinimumLines = 12;

struct Layout {
    int ncar = 0;          // characters of a printed line
    int righe = 0;         // lines of text the layout holds
    double fontSize = 10;
    int orientation = 1;   // 2 = landscape
    int npag = 1;          // pages the layout's lines are spread over
    int paperSize = 9;
    int margSup = 0;       // blank lines at the top of every page
    int margSin = 0;       // blanks at the start of every line
};

struct Column {
    int start = 0;  // 0-based position in the line
    int width = 0;
};

// The file's lines (Windows-1252, CR LF); nullopt when it cannot be read.
std::optional<QStringList> readPrintFile(const QString &path);

// Columns from the ruler line: from character 27 on, one column per run between pairs of blanks,
// each next column starting two characters after the previous run.
std::vector<Column> rulerColumns(const QString &ruler);

// The first fitting TBSTARIP row: "V" by lines only, any other letter by characters and lines.
std::optional<Layout> chooseLayout(platform::Database &db, const QString &tipo, const QString &pref,
                                   int lineCount, int width);

// Column indexes of each slice: as many columns as keep their cells, each followed by two blanks,
// plus 30 below `ncar`. Empty when some column cannot fit in any slice.
std::vector<std::vector<int>> slices(const std::vector<Column> &columns, int ncar);

// The printed pages, each a list of lines with the margins applied and trailing blanks dropped.
std::vector<QStringList> pages(const QStringList &lines, const std::vector<Column> &columns,
                               const std::vector<std::vector<int>> &slices, const Layout &layout, bool accorpato);

}  // namespace widelisting
