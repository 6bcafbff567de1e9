#pragma once

#include "platform/units.h"

#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

class QPainter;
class QPrinter;

namespace platform {

// Values as stored in the layout tables (1 = portrait, 2 = landscape).
enum class Orientation { Portrait = 1, Landscape = 2 };
// Paper codes as stored in the layout tables.
enum class PaperSize { Letter = 1, Legal = 5, A3 = 8, A4 = 9, A5 = 11 };

std::optional<PaperSize> paperSizeFromCode(int code);
std::optional<PaperSize> paperSizeFromName(const QString &name);  // "A4", "a3", "Letter", ...
QString paperSizeName(PaperSize paper);
QPageSize toQPageSize(PaperSize paper);
// The whole sheet in twips, turned for the orientation.
QSizeF paperSizeTwips(PaperSize paper, Orientation orientation);

// A print job that cannot go on: no printer installed, the printer refused the job, the device did not
// start or did not finish, the temporary folder has no room for the job. Thrown by the first drawing call
// of a job (which starts it), by newPage and endDoc, and again by every drawing call after a failed start:
// nothing is drawn into the void.
class PrintError : public std::runtime_error {
public:
    // NoRoom is the program's own sentence, told alone under the print's title wherever the print started.
    enum class Kind { NoPrinter, Refused, DeviceFailed, NoRoom };
    PrintError(Kind kind, const QString &description);
    Kind kind() const { return kind_; }
    QString description() const { return description_; }

    static const QString kNoPrinter;  // "Nessuna stampante definita nel sistema!"

private:
    Kind kind_;
    QString description_;
};

// The user's calibration of pre-printed forms: printer offsets in hundredths of a millimetre, set by the
// program from its settings. Only the prints on pre-printed forms apply them.
struct FormOffsets {
    int left = 0;
    int top = 0;
};
void setFormOffsets(FormOffsets offsets);
FormOffsets formOffsets();

struct PrinterFont {
    QString name = QStringLiteral("Courier New");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
};

// What the in-memory backend keeps of every drawn item. Positions are in twips on the page,
// printer offsets included; pages count from 1, documents from 0.
struct PrintedText {
    int document = 0;
    int page = 1;
    double x = 0;
    double y = 0;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    QString text;
};

struct PrintedLine {
    int document = 0;
    int page = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool box = false;
    bool filled = false;
};

struct PrintRecording {
    // What the backend refuses, so that callers' messages can be tested.
    std::set<PaperSize> refusedPapers;
    bool refuseLandscape = false;
    bool noPrinter = false;    // starting a job fails: no printer installed
    bool failToStart = false;  // starting a job fails: the device does not start
    bool rejectJobs = false;   // starting a job fails: the printer's queue takes no jobs
    bool refuseJobs = false;   // ending a job fails: the printer refuses it when it is handed over

    // What was drawn of the documents ended and of the one open; a refused or abandoned document
    // leaves nothing here.
    std::vector<PrintedText> texts;
    std::vector<PrintedLine> lines;
    int documents = 0;   // documents ended and accepted
    int pages = 0;       // pages of the last document drawn on
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    QString jobName;     // the name the last job started under

    std::vector<PrintedText> textsOnPage(int page, int document = 0) const;
    QStringList textOf(int page, int document = 0) const;  // item texts, in drawing order
};

// Where a Printer's drawing goes. Coordinates are twips from the top-left of the printable area.
// start, newPage and endDoc throw PrintError when the job cannot go on; abort drops the open job.
class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    virtual void start() = 0;
    // The name the print system lists the job under; set before the job starts.
    virtual void setJobName(const QString &name) = 0;
    // See Printer::setManyJobs; only a job for the print system heeds it.
    virtual void setManyJobs(bool) {}
    virtual bool setPaperSize(PaperSize paper) = 0;
    virtual bool setOrientation(Orientation orientation) = 0;
    virtual QSizeF pageSize() const = 0;
    virtual void drawText(int document, int page, double x, double y, const PrinterFont &font,
                          const QString &text) = 0;
    virtual void drawLine(int document, int page, double x1, double y1, double x2, double y2,
                          bool box, bool filled) = 0;
    virtual void newPage() = 0;
    virtual void endDoc(int pages) = 0;
    virtual void abort() = 0;
};

// A drawing surface in twips, drawn line by line like the printer object of the old platform:
// a current position, a current font, text, lines and boxes, new page and end of document.
// The job starts with the first thing drawn (or start()); a job that cannot start, a page the device
// refuses and a job refused at its end throw PrintError, which the caller cannot miss. Destroying the
// printer ends an open job, or drops it when an exception is on its way.
class Printer {
public:
    static constexpr double kTwipsPerMm = kTwipsPerInch / kMillimetresPerInch;

    // The system's default printer (a recording one while a PrinterCapture is alive), on the paper its queue
    // is loaded with until a print names its own.
    static Printer system();
    // A PDF file, written when the document ends.
    static Printer pdf(const QString &path);
    // An in-memory recording that outlives the printer.
    static Printer recording(std::shared_ptr<PrintRecording> recording);
    // Draws on a QPrinter owned by the caller (print preview, print dialog).
    static Printer onDevice(QPrinter *device);
    // Draws one page, the whole sheet, on a painter the caller has begun (a page of a preview).
    static Printer onPainter(QPainter *painter, PaperSize paper, Orientation orientation);

    static int installedPrinterCount();
    // What the print system says of the default printer when its queue takes no jobs ("La stampante ...
    // non accetta lavori di stampa"); empty when it takes them.
    static QString defaultPrinterRefusal();
    static QString defaultPrinterName();

    explicit Printer(std::unique_ptr<PrinterBackend> backend);
    Printer(Printer &&) noexcept;
    Printer &operator=(Printer &&) noexcept;
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;
    ~Printer();

    // Settings: false when the printer refuses them (the current value stays).
    bool setPaperSize(PaperSize paper);
    bool setOrientation(Orientation orientation);
    bool setFont(const PrinterFont &font);
    bool setFontName(const QString &name);
    bool setFontSize(double points);
    void setFontBold(bool bold);
    void setFontItalic(bool italic);
    const PrinterFont &font() const { return font_; }
    PaperSize paperSize() const { return paper_; }
    Orientation orientation() const { return orientation_; }

    // The printable area in twips.
    double pageWidth() const;
    double pageHeight() const;

    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double twips) { x_ = twips; }
    void setCurrentY(double twips) { y_ = twips; }
    void moveTo(double x, double y) { x_ = x; y_ = y; }

    // Printer offsets in hundredths of a millimetre, added to every position drawn from now on.
    void setOffsets(int leftHundredthsMm, int topHundredthsMm);

    // Text at the current position; every line break starts a new line at the left edge.
    // printText leaves the position after the text, printLine at the start of the next line.
    void printText(const QString &text);
    void printLine(const QString &text = {});

    double textWidth(const QString &text) const;   // widest line, in twips
    double textHeight(const QString &text = QStringLiteral("X")) const;  // all lines, in twips

    void line(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2, bool filled = false);

    // The name a shared queue shows the job under (the print's window title), for a job not yet started.
    void setJobName(const QString &name);
    // Starts the job now; nothing when it is open already. Throws PrintError.
    void start();
    bool started() const { return open_; }
    void newPage();
    // Hands the job to the printer; throws PrintError when it is refused. Nothing when no job is open.
    // A printer's job is written, as it is drawn, whole into a spool in the temporary folder (a page that
    // finds no room there throws PrintError, with nothing handed over); here it goes to the print system,
    // aside from the program's thread, under a progress that steps and offers no stop (but see setManyJobs).
    // A queue that is full (as many jobs as the print system holds at once) is no refusal: the job waits,
    // the progress saying so with "Annulla" live (or that the printer is stopped, where it is: then the queue
    // takes jobs again once the printer starts), until the queue takes it; a stop then throws WorkStopped,
    // nothing of the job handed over. A refusal is told in Italian, a reason the program does not know after
    // an Italian sentence saying what failed.
    void endDoc();
    // Drops the open job: nothing of it is printed.
    void abort();
    // The jobs are the units of long work, one after another under its progress (a letter for every owner,
    // counted with a stop): each is handed over under that progress as it stands, its label, its count and
    // its "Annulla" kept, and the window turns just before, so that a stop asked until then keeps the job
    // back (endDoc throws WorkStopped, nothing of it handed over); a wait for the queue keeps the work's count
    // in sight (Progress::Within). Otherwise a hand-over shows a progress of its own, which offers no stop.
    void setManyJobs(bool many);
    int page() const { return page_; }

private:
    void drawPiece(const QString &piece);
    void resetDocument();
    void finish() noexcept;

    std::unique_ptr<PrinterBackend> backend_;
    PrinterFont font_;
    PaperSize paper_ = PaperSize::A4;
    Orientation orientation_ = Orientation::Portrait;
    double x_ = 0;
    double y_ = 0;
    double offsetX_ = 0;
    double offsetY_ = 0;
    int document_ = 0;
    int page_ = 1;
    bool open_ = false;
    int uncaught_ = 0;  // exceptions on their way when the printer was made
};

// While alive, Printer::system() records instead of printing and the installed-printer count is the
// one given (with none, a job fails to start as on a machine without printers). Tests read every
// recording made, in order.
class PrinterCapture {
public:
    explicit PrinterCapture(int installedPrinters = 1);
    ~PrinterCapture();
    PrinterCapture(const PrinterCapture &) = delete;
    PrinterCapture &operator=(const PrinterCapture &) = delete;

    // Applied to every recording made from now on.
    PrinterCapture &refusePaper(PaperSize paper);
    PrinterCapture &refuseLandscape();
    PrinterCapture &failToStart(bool fail = true);   // the device does not start
    PrinterCapture &refuseJobs(bool refuse = true);  // the printer refuses every job handed over
    PrinterCapture &rejectJobs(bool reject = true);  // the printer's queue takes no jobs at all

    const std::vector<std::shared_ptr<PrintRecording>> &recordings() const { return recordings_; }
    std::shared_ptr<PrintRecording> last() const;

private:
    friend class Printer;
    int installed_;
    std::set<PaperSize> refusedPapers_;
    bool refuseLandscape_ = false;
    bool failToStart_ = false;
    bool refuseJobs_ = false;
    bool rejectJobs_ = false;
    std::vector<std::shared_ptr<PrintRecording>> recordings_;
};

}  // namespace platform
