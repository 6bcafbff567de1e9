#pragma once

#include "platform/printer.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <qnamespace.h>

#include <vector>

class QWidget;

namespace platform {

class Database;

// Program folder + "/stampe/" + baseName + ".RPT"; the caller's base name already carries the layout
// code and "E" or "L". The program folder is the executable's unless set (tests, installations).
QString templatePath(const QString &baseName);
void setTemplateProgramFolder(const QString &folder);  // empty: the executable's folder again

// No text is cut to its room (a cell's width less its padding; a form's item without a width has no
// bound). One a little too long is drawn smaller, down to kLeastTextShare of its size; a longer one goes
// on the lines below within its room, broken at blanks, where its line may grow (headings, group lines,
// detail lines, totals: the line is as tall as its tallest text); elsewhere (a form's item, a page line,
// the title) it is drawn as much smaller as it must be.
constexpr double kLeastTextShare = 0.8;

struct ReportCell {
    QString text;
    double x = 0;      // twips from the left edge of the sheet
    double width = 0;  // twips; the room its text is drawn in (in a form, 0: unbounded)
    Qt::Alignment align = Qt::AlignLeft;
};

struct ReportLine {
    // FormField and FormText: a record's field and a fixed text of a form template, each at its own place.
    enum class Kind { PageHeader, Title, ColumnHeadings, GroupHeader, Detail, GroupFooter, GrandTotal, PageFooter,
                      FormField, FormText };
    Kind kind = Kind::Detail;
    int level = -1;      // group level of group headers and footers, outermost 0
    double y = 0;        // twips from the top edge of the sheet
    bool bold = false;
    bool ruleAbove = false;
    bool ruleBelow = false;
    QString label;       // text at the left margin (group headers, footers, grand total)
    // Detail, footer, total and heading lines: one cell per column, in template order (empty text
    // where a footer has no sum). Page headers and footers: their left, centre and right parts.
    std::vector<ReportCell> cells;

    QStringList texts() const;
};

struct ReportPage {
    std::vector<ReportLine> lines;
};

// A report laid out on pages, ready to be drawn; tests read it instead of pixels.
struct RenderedReport {
    QString title;
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    PrinterFont font;
    double lineHeight = 0;  // twips
    double cellPadding = 0; // twips kept free inside each side of a cell when drawn
    double left = 0;        // printable band between the margins, twips from the sheet's left edge
    double right = 0;
    QStringList headings;
    std::vector<ReportPage> pages;

    std::vector<ReportLine> linesOf(ReportLine::Kind kind) const;  // over all pages, in order
    // The room of a line's label: from the left margin to the first cell that shows something on its line.
    double labelRoom(const ReportLine &line) const;
    // Where a text of that width starts when drawn in the cell, by the cell's alignment.
    double textX(const ReportCell &cell, double textWidth) const;
};

// Reports from our own text templates (format in stampe/README.md). Every read goes through the
// connection given, so the work tables (TEMP tables) of that connection are what the report shows.
// A missing template, a bad one or a missing source throws DbError with an Italian message.
class Report {
public:
    // A long report says how far its build has got, under the wait cursor.
    static RenderedReport render(Database &db, const QString &templatePath, const QString &title);
    // Shows a preview window from which the user prints or saves a PDF; returns at once. Returns the
    // window (deleted on close), or nullptr while a ReportCapture is alive or when the user stopped the
    // build.
    static QWidget *preview(Database &db, const QString &templatePath, const QString &title,
                            QWidget *parent = nullptr);
    // Nothing is written when the user stops the build.
    static void toPdf(Database &db, const QString &templatePath, const QString &title, const QString &pdfPath);

    // Every page, then the end of the document. False when the user stopped it: the job is dropped.
    static bool draw(const RenderedReport &report, Printer &printer);
    // One page, as draw() places it, on a printer whose page is ready (a page of a preview).
    static void drawPage(const RenderedReport &report, size_t page, Printer &printer);
    // False when the user stopped it: no file is left.
    static bool writePdf(const RenderedReport &report, const QString &pdfPath);
};

// Hands the memory that a large report freed back to the system: the allocator would otherwise keep
// hundreds of megabytes of small blocks after its preview has closed.
void returnFreedMemory();

// While alive, Report::preview renders and records instead of showing a window.
class ReportCapture {
public:
    struct Shown {
        QString templatePath;
        QString title;
        RenderedReport report;
    };
    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture &) = delete;
    ReportCapture &operator=(const ReportCapture &) = delete;
    const std::vector<Shown> &shown() const { return shown_; }

private:
    friend class Report;
    std::vector<Shown> shown_;
};

}  // namespace platform
