#pragma once

#include "shell/refusal.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The fixed-width listing files that StampaFileTesto prints (allocations, instalment plans, listings of
// the final accounts): where they live, how they are named and how their lines are laid out and written.
//
// A listing is a series of lines. Free lines (the heading block, empty lines) are written as given.
// Table lines have a left block of a fixed width, then one cell per column, each after two blanks, and
// optionally an ending after two more blanks. A column is made of one or more parts joined by one blank
// (the millesimal value and the share of an allocation column). Every column's parts take the width of
// their longest number, so a number is never cut; texts are cut to the column unless kept whole.
namespace listingfile {

enum class Folder { Preventivi, Consuntivi };

// The folder beside the program ("PREVENTIVI", "CONSUNTIVI"); not created here.
QString folderPath(Folder folder);

// The file name of a listing: each part cleaned as a file name (NomeFileValido, path separators and control
// characters removed), the parts joined by single blanks, then the suffix (" RIP PREVENTIVO.TXT"). Leading dots
// are removed, so the name never hides the file nor leaves the folder; the parts are cut so that the name
// stays within what file systems take.
QString fileName(const QStringList &parts, const QString &suffix);
QString filePath(Folder folder, const QStringList &parts, const QString &suffix);

// A number with `decimals` decimals, a decimal comma and no thousands separator ("1234,50", "-3,5").
QString number(double value, int decimals);

struct Cell {
    enum class Kind { Blank, Text, Numbers, Fill, PartFill };
    Kind kind = Kind::Blank;
    QString text;      // Text: left-aligned in the column
    QString ending;    // Text: kept whole at the right end of the column (" Euro")
    bool whole = false;  // Text: the column widens to the text instead of cutting it
    QStringList parts;   // Numbers: one per part, right-aligned in the part, never cut
    QChar fill;          // Fill: across the column; PartFill: across each part

    static Cell blank() { return {}; }
    static Cell title(const QString &text, const QString &ending = {})
    {
        Cell c;
        c.kind = Kind::Text;
        c.text = text;
        c.ending = ending;
        return c;
    }
    static Cell wholeText(const QString &text)
    {
        Cell c = title(text);
        c.whole = true;
        return c;
    }
    static Cell numbers(const QStringList &texts)
    {
        Cell c;
        c.kind = Kind::Numbers;
        c.parts = texts;
        return c;
    }
    static Cell ruler(QChar fill)
    {
        Cell c;
        c.kind = Kind::Fill;
        c.fill = fill;
        return c;
    }
    static Cell partRulers(QChar fill)
    {
        Cell c = ruler(fill);
        c.kind = Kind::PartFill;
        return c;
    }
};

class Listing {
public:
    // `minimumWidths`: per column, the least width of each of its parts (0 lets the numbers decide).
    Listing(int leftWidth, std::vector<std::vector<int>> minimumWidths);

    void addFree(const QString &line);
    // The left block is cut or blank-padded to the left width; one cell per column, in column order (a row
    // may stop before the last column).
    void addRow(const QString &left, const std::vector<Cell> &cells, const std::optional<QString> &ending = {});

    // The part widths of a column once every line is in.
    std::vector<int> partWidths(int column) const;
    int columnWidth(int column) const;
    // The lines laid out, without line ends.
    QStringList lines() const;

    // Writes the lines, CR LF each, in Windows-1252, under a temporary name renamed into place; the folder is
    // created when missing. A refusal says what could not be written.
    std::optional<Refusal> write(const QString &path) const;

private:
    // A cell as kept: a number's texts are spans of one store shared by the listing, which a listing of
    // thousands of numbers builds and frees far quicker than a list of strings per cell.
    struct Stored {
        Cell::Kind kind = Cell::Kind::Blank;
        QChar fill;
        bool whole = false;
        QString text;
        QString ending;
        size_t firstPart = 0;
        size_t partCount = 0;
    };
    struct Span {
        qsizetype from = 0;
        qsizetype size = 0;
    };
    struct Line {
        bool free = true;
        QString text;
        size_t firstCell = 0;
        size_t cellCount = 0;
        std::optional<QString> ending;
    };
    // Appends the line laid out to `out`.
    void layout(QString &out, const Line &line, const std::vector<std::vector<int>> &widths) const;
    std::vector<std::vector<int>> widths() const;

    int leftWidth_;
    std::vector<std::vector<int>> minimum_;
    std::vector<Line> lines_;
    std::vector<Stored> cells_;
    std::vector<Span> parts_;
    QString store_;
};

// Writes the listing into the folder under the name of its parts and suffix (created when missing).
std::optional<Refusal> writeListing(const Listing &listing, Folder folder, const QStringList &parts,
                                    const QString &suffix);

}  // namespace listingfile
