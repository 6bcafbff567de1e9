#include "printer.h"

#include "platform/aside.h"
#include "platform/progress.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <utility>

namespace platform {

namespace {

PrinterCapture *g_capture = nullptr;
FormOffsets g_formOffsets;

// The fixed-position prints are laid out on Courier New's metrics. Where it is not installed, the
// metric-compatible Liberation Mono (scripts/deps.sh installs it) keeps every column where it belongs;
// any other monospaced font would not.
const QString kCourierStandIn = QStringLiteral("Liberation Mono");

QFont toQFont(const PrinterFont &font)
{
    QFont f(font.name);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    if (font.name.contains(QLatin1String("courier"), Qt::CaseInsensitive)) {
        f.setFamilies({font.name, kCourierStandIn});
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    }
    return f;
}

// Measuring on a device of 1440 dots per inch gives twips directly, the same for every backend.
QFontMetricsF twipsMetrics(const PrinterFont &font)
{
    static QImage reference = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kTwipsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return QFontMetricsF(toQFont(font), &reference);
}

QStringList splitLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

QString notAcceptingJobs(const QString &printer)
{
    return QStringLiteral("La stampante %1 non accetta lavori di stampa.").arg(printer);
}

// What the print system says of a printer's queue now: whether it takes jobs (a queue rejecting them,
// "cupsreject", would drop every job without a word) and whether its printer is stopped (paused, "cupsdisable":
// it holds the jobs it takes and prints none). A printer the print system does not know is taken at its word.
struct QueueState {
    bool accepts = true;
    bool stopped = false;
};

QueueState queueState(const QString &printer)
{
    // An instance ("Prova/bozza") only chooses the options: the queue is the printer's.
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = printer.section(QLatin1Char('/'), 1).toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.isEmpty() ? nullptr : queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return {};
    QueueState state;
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    state.accepts = !accepting || qstrcmp(accepting, "false") != 0;
    const char *printerState = cupsGetOption("printer-state", dest->num_options, dest->options);
    state.stopped = printerState && QByteArray(printerState).toInt() == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    return state;
}

// The paper a print system's name gives: a PWG name ("iso_a3_297x420mm", "na_letter_8.5x11in"), a legacy one
// ("iso-a3") or a driver's ("A3", "Letter"), each in whatever case the queue was set up with ("a3", "letter"),
// maybe followed by a tray: "A3,Upper". None for a name the print system does not know.
std::optional<QPageSize> paperNamed(const QByteArray &media)
{
    for (const QByteArray &given : media.split(',')) {
        const QByteArray name = given.trimmed();
        if (name.isEmpty())
            continue;
        // The print system's tables are written in one case each: PWG and legacy names in lower case,
        // a driver's as "A3" and "Letter".
        const QByteArray lower = name.toLower();
        const QByteArray upper = name.toUpper();
        const QByteArray capital = upper.left(1) + lower.mid(1);
        for (const QByteArray &spelt : {name, lower, upper, capital}) {
            const pwg_media_t *size = pwgMediaForPWG(spelt.constData());
            if (!size)
                size = pwgMediaForLegacy(spelt.constData());
            if (!size)
                size = pwgMediaForPPD(spelt.constData());
            if (size && size->width > 0 && size->length > 0)
                return QPageSize(QSizeF(size->width, size->length) / 100.0, QPageSize::Millimeter, QString(),
                                 QPageSize::FuzzyMatch);
        }
    }
    return std::nullopt;
}

// The paper a queue is loaded with: its default media as the print system gives it (the queue's own
// default, or the user's choice for it), else its driver's default page size; none where neither says.
std::optional<QPageSize> loadedPaper(const QPrinterInfo &info)
{
    if (info.isNull())
        return std::nullopt;
    const QByteArray queue = info.printerName().section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = info.printerName().section(QLatin1Char('/'), 1).toUtf8();
    QByteArray media;
    // A question to the print system, which may be far: aside under long work.
    asideUnderWork(info.printerName(), [&] {
        if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData())) {
            media = cupsGetOption("media", dest->num_options, dest->options);
            cupsFreeDests(1, dest);
        }
    });
    if (std::optional<QPageSize> named = paperNamed(media))
        return named;
    const QPageSize driver = info.defaultPageSize();
    return driver.isValid() ? std::optional<QPageSize>(driver) : std::nullopt;
}

// Why the print system did not take a job, in Italian; empty for a reason the program does not know.
QString reasonOf(ipp_status_t status, const QByteArray &message)
{
    switch (status) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("il sistema di stampa non consente a questo utente di stampare su questa stampante.");
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
        if (message.startsWith("Too many active jobs"))
            return QStringLiteral("la coda di stampa è piena.");
        if (message.startsWith("Quota limit reached"))
            return QStringLiteral("è stato raggiunto il limite di stampe concesso a questo utente su questa stampante.");
        if (message.startsWith("Not allowed to print"))
            return QStringLiteral("il sistema di stampa non consente a questo utente di stampare su questa stampante.");
        return {};
    case IPP_STATUS_ERROR_TIMEOUT:
        return QStringLiteral("il sistema di stampa non ha ricevuto il lavoro in tempo.");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("la stampante non esiste nel sistema di stampa.");
    case IPP_STATUS_ERROR_GONE:
        return QStringLiteral("la stampante non è più disponibile nel sistema di stampa.");
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
    case IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS:
        return QStringLiteral("il lavoro è troppo grande per la stampante.");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR:
    case IPP_STATUS_ERROR_DOCUMENT_UNPRINTABLE:
        return QStringLiteral("la stampante non sa stampare i documenti PDF che il programma le invia.");
    case IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES:
    case IPP_STATUS_ERROR_CONFLICTING:
        return QStringLiteral("la stampante non accetta le impostazioni della stampa (carta, copie, fronte e retro).");
    case IPP_STATUS_ERROR_INTERNAL:
        return QStringLiteral("il sistema di stampa non risponde o ha avuto un errore interno.");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("il sistema di stampa non è raggiungibile.");
    case IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_VERSION_NOT_SUPPORTED:
        return QStringLiteral("la stampante non sa ricevere lavori nel modo in cui il programma li invia.");
    case IPP_STATUS_ERROR_DEVICE:
        return QStringLiteral("la stampante ha segnalato un guasto.");
    case IPP_STATUS_ERROR_TEMPORARY:
        return QStringLiteral("la stampante ha segnalato un errore temporaneo.");
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("la stampante non accetta lavori di stampa.");
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        return QStringLiteral("la stampante è occupata e non accetta altri lavori.");
    case IPP_STATUS_ERROR_JOB_CANCELED:
        return QStringLiteral("il lavoro è stato annullato sulla stampante.");
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return QStringLiteral("la stampante è disattivata.");
    case IPP_STATUS_ERROR_CUPS_PKI:
    case IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED:
        return QStringLiteral("non è stato possibile stabilire una connessione sicura con il sistema di stampa.");
    default:
        return {};
    }
}

// A full queue is no refusal: it takes jobs again once the printer has printed some.
bool queueFull(ipp_status_t status, const QByteArray &message)
{
    return status == IPP_STATUS_ERROR_TOO_MANY_JOBS || status == IPP_STATUS_ERROR_BUSY
           || (status == IPP_STATUS_ERROR_NOT_POSSIBLE && message.startsWith("Too many active jobs"));
}

// The job refused, as the user reads it: what failed, then why, in Italian; a reason the program does not know
// follows as the print system gave it.
QString jobRefused(const QString &printer, ipp_status_t status, const QByteArray &message)
{
    const QString failed = QStringLiteral("La stampante %1 non ha accettato il lavoro di stampa").arg(printer);
    const QString reason = reasonOf(status, message);
    if (!reason.isEmpty())
        return failed + QStringLiteral(": ") + reason;
    const QString given = QString::fromUtf8(message).trimmed();
    if (given.isEmpty() || status == IPP_STATUS_OK)
        return failed + QStringLiteral(": il sistema di stampa ha interrotto la ricezione del lavoro.");
    return failed + QStringLiteral(". Il sistema di stampa ha risposto: ") + given;
}

// Create-Job as the print system's own client asks it, but for the language of the answer: English, the one
// the print system's reasons are known here in (each is told the user in Italian). 0: no job was made.
int createJob(const QByteArray &queue, const QByteArray &title, std::vector<cups_option_t> &options)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    if (ipp_attribute_t *language = ippFindAttribute(request, "attributes-natural-language", IPP_TAG_LANGUAGE))
        ippSetString(request, &language, 0, "en");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    for (const ipp_tag_t group : {IPP_TAG_OPERATION, IPP_TAG_JOB, IPP_TAG_SUBSCRIPTION})
        cupsEncodeOptions2(request, int(options.size()), options.data(), group);
    const QByteArray resource = "/printers/" + queue;
    ipp_t *answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, resource.constData());
    ipp_attribute_t *id = answer ? ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int job = id && cupsLastError() <= IPP_STATUS_OK_CONFLICTING ? ippGetInteger(id, 0) : 0;
    ippDelete(answer);
    return job;
}

std::optional<PaperSize> paperSizeOf(const QPageSize &page)
{
    for (PaperSize p : {PaperSize::Letter, PaperSize::Legal, PaperSize::A3, PaperSize::A4, PaperSize::A5})
        if (toQPageSize(p).id() == page.id())
            return p;
    return std::nullopt;
}

class RecordingBackend : public PrinterBackend {
public:
    explicit RecordingBackend(std::shared_ptr<PrintRecording> rec) : rec_(std::move(rec)) {}

    void start() override
    {
        if (rec_->noPrinter)
            throw PrintError(PrintError::Kind::NoPrinter, PrintError::kNoPrinter);
        if (rec_->failToStart)
            throw PrintError(PrintError::Kind::DeviceFailed,
                             QStringLiteral("Impossibile avviare la stampa sulla stampante di prova."));
        if (rec_->rejectJobs)
            throw PrintError(PrintError::Kind::Refused, notAcceptingJobs(QStringLiteral("di prova")));
        firstText_ = rec_->texts.size();
        firstLine_ = rec_->lines.size();
        rec_->jobName = jobName_;
    }

    void setJobName(const QString &name) override { jobName_ = name; }

    bool setPaperSize(PaperSize paper) override
    {
        if (rec_->refusedPapers.count(paper))
            return false;
        rec_->paper = paper;
        return true;
    }
    bool setOrientation(Orientation orientation) override
    {
        if (orientation == Orientation::Landscape && rec_->refuseLandscape)
            return false;
        rec_->orientation = orientation;
        return true;
    }
    QSizeF pageSize() const override { return paperSizeTwips(rec_->paper, rec_->orientation); }
    void drawText(int document, int page, double x, double y, const PrinterFont &font,
                  const QString &text) override
    {
        rec_->texts.push_back({document, page, x, y, font.name, font.size, font.bold, font.italic, text});
        rec_->pages = std::max(rec_->pages, page);
    }
    void drawLine(int document, int page, double x1, double y1, double x2, double y2, bool box,
                  bool filled) override
    {
        rec_->lines.push_back({document, page, x1, y1, x2, y2, box, filled});
        rec_->pages = std::max(rec_->pages, page);
    }
    void newPage() override {}
    void endDoc(int pages) override
    {
        if (rec_->refuseJobs) {
            abort();
            throw PrintError(PrintError::Kind::Refused,
                             QStringLiteral("La stampante di prova ha rifiutato il lavoro di stampa."));
        }
        ++rec_->documents;
        rec_->pages = pages;
    }
    void abort() override
    {
        rec_->texts.resize(std::min(rec_->texts.size(), firstText_));
        rec_->lines.resize(std::min(rec_->lines.size(), firstLine_));
    }

private:
    std::shared_ptr<PrintRecording> rec_;
    QString jobName_;
    size_t firstText_ = 0;  // where the open document's items begin
    size_t firstLine_ = 0;
};

bool sameFont(const PrinterFont &a, const PrinterFont &b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.name == b.name;
}

// Texts drawn on a painter whose device has DPI dots per inch; positions in twips. A text is laid out as it
// was measured, at a twip a dot, and scaled to the device: on a device of few dots (a preview) every advance
// would otherwise be rounded to its dots, and a line of text end millimetres away from where it was
// measured to end. The font of the last text is kept for the next, which most often shares it.
class TextPainter {
public:
    void draw(QPainter &painter, double dpi, double x, double y, const PrinterFont &font, const QString &text)
    {
        const QPaintDevice *device = painter.device();
        if (device != device_ || !sameFont(font, font_)) {
            font_ = font;
            device_ = device;
            qfont_ = toQFont(font);
            qfont_.setPointSizeF(font.size * kTwipsPerInch / device->logicalDpiY());
            ascent_ = QFontMetricsF(qfont_, const_cast<QPaintDevice *>(device)).ascent();
        }
        const QTransform before = painter.worldTransform();
        painter.setWorldTransform(QTransform::fromScale(dpi / kTwipsPerInch, dpi / kTwipsPerInch), true);
        painter.setFont(qfont_);
        painter.drawText(QPointF(x, y + ascent_), text);
        painter.setWorldTransform(before);
    }

private:
    const QPaintDevice *device_ = nullptr;
    PrinterFont font_;
    QFont qfont_;
    double ascent_ = 0;
};

void paintLine(QPainter &painter, double dpi, double x1, double y1, double x2, double y2, bool box, bool filled)
{
    const double k = dpi / kTwipsPerInch;
    painter.setPen(QPen(Qt::black, std::max(1.0, dpi / 150.0)));
    if (!box) {
        painter.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
        return;
    }
    const QRectF rect(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
    if (filled)
        painter.fillRect(rect.normalized(), Qt::black);
    else
        painter.drawRect(rect.normalized());
}

// One page drawn on a caller's painter (a page of a preview): the sheet is the paper given, whole.
class PainterBackend : public PrinterBackend {
public:
    PainterBackend(QPainter *painter, QSizeF sheet) : painter_(painter), sheet_(sheet) {}
    void start() override {}
    void setJobName(const QString &) override {}
    bool setPaperSize(PaperSize) override { return true; }
    bool setOrientation(Orientation) override { return true; }
    QSizeF pageSize() const override { return sheet_; }
    void drawText(int, int, double x, double y, const PrinterFont &font, const QString &text) override
    {
        text_.draw(*painter_, painter_->device()->logicalDpiX(), x, y, font, text);
    }
    void drawLine(int, int, double x1, double y1, double x2, double y2, bool box, bool filled) override
    {
        paintLine(*painter_, painter_->device()->logicalDpiX(), x1, y1, x2, y2, box, filled);
    }
    void newPage() override {}
    void endDoc(int) override {}
    void abort() override {}

private:
    QPainter *painter_;
    QSizeF sheet_;
    TextPainter text_;
};

// What the print dialog's printer properties add to a job for the print system, as name and value pairs
// (the print engine's own key for them).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// How much of a job goes to the print system between two steps of its progress.
constexpr qint64 kHandOverChunk = 256 * 1024;
// How often a full queue is asked again whether it takes the job.
constexpr int kFullQueueRetryMs = 250;

// MANY: the job is one of a run, whose own message then tells how many went out; "nothing was printed" would
// read against it.
QString noRoomForTheJob(bool many)
{
    const QString folder = QDir::toNativeSeparators(QDir::tempPath());
    if (many)
        return QStringLiteral("Spazio insufficiente nella cartella temporanea %1 per preparare la stampa.").arg(folder);
    return QStringLiteral("Spazio insufficiente nella cartella temporanea %1 per preparare la stampa: "
                          "non è stato stampato nulla.")
        .arg(folder);
}

// The system printer, a PDF file or a caller's QPrinter.
// A job for a printer is first written whole, as the PDF document the print system takes, into a spool file
// of its own in the temporary folder, and reaches the printer only when it has been drawn to its end: the
// print system's engine of the platform ignores an abort and hands over whatever was drawn when its painter
// ends, so a stopped or failed job would otherwise come out in part. The spool is as compact as the document
// itself, and a temporary folder without room for it stops the job before anything is handed over. A PDF
// file is written as drawn.
class DeviceBackend : public PrinterBackend {
public:
    enum class Kind { System, Pdf, Caller };

    DeviceBackend(QPrinter *device, std::unique_ptr<QPrinter> owned, Kind kind)
        : device_(device), owned_(std::move(owned)), kind_(kind)
    {
    }
    ~DeviceBackend() override { drop(); }  // a job left open is dropped: only endDoc hands a job over

    void setJobName(const QString &name) override
    {
        if (!started())
            device_->setDocName(name);
    }
    void setManyJobs(bool many) override { manyJobs_ = many; }

    void start() override
    {
        if (started())
            return;
        // The printer is looked for once; of many jobs, each hand-over asks its queue again.
        if (!checked_) {
            if (kind_ == Kind::System && Printer::installedPrinterCount() == 0)
                throw PrintError(PrintError::Kind::NoPrinter, PrintError::kNoPrinter);
            if (kind_ == Kind::System && !device_->isValid())
                throw PrintError(PrintError::Kind::DeviceFailed, QStringLiteral("La stampante %1 non è disponibile.").arg(name()));
            bool accepts = true;
            if (toPrintSystem())
                asideUnderWork(device_->printerName(), [&, printer = device_->printerName()] { accepts = queueState(printer).accepts; });
            if (!accepts)
                throw PrintError(PrintError::Kind::Refused, notAcceptingJobs(name()));
            checked_ = true;
        }
        auto painter = std::make_unique<QPainter>();
        if (spooled()) {
            auto spool = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("tessaro-stampa-XXXXXX.pdf")));
            if (!spool->open())
                throw PrintError(PrintError::Kind::DeviceFailed,
                                 QStringLiteral("Impossibile preparare il lavoro per la stampante %1 nella cartella temporanea %2.")
                                     .arg(name(), QDir::toNativeSeparators(QDir::tempPath())));
            auto writer = std::make_unique<QPdfWriter>(spool.get());
            writer->setPageLayout(device_->pageLayout());
            writer->setResolution(device_->resolution());
            writer->setTitle(device_->docName());
            writer->setCreator(QCoreApplication::applicationName());
            if (!painter->begin(writer.get()))
                throw PrintError(PrintError::Kind::DeviceFailed,
                                 QStringLiteral("Impossibile preparare il lavoro per la stampante %1.").arg(name()));
            spool_ = std::move(spool);
            writer_ = std::move(writer);
        } else if (!painter->begin(device_)) {
            throw PrintError(PrintError::Kind::DeviceFailed,
                             QStringLiteral("Impossibile scrivere il file %1.").arg(device_->outputFileName()));
        }
        painter_ = std::move(painter);
    }

    bool setPaperSize(PaperSize paper) override
    {
        const QPageSize size = toQPageSize(paper);
        if (kind_ == Kind::System) {
            const QPrinterInfo info(*device_);
            if (!info.isNull()) {
                const auto offered = info.supportedPageSizes();
                const bool found = std::any_of(offered.begin(), offered.end(), [&](const QPageSize &s) {
                    return s.id() == size.id();
                });
                if (!offered.isEmpty() && !found)
                    return false;
            }
        }
        return device_->setPageSize(size);
    }
    bool setOrientation(Orientation orientation) override
    {
        return device_->setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
    }
    QSizeF pageSize() const override
    {
        return device_->pageLayout().paintRect(QPageLayout::Millimeter).size() * Printer::kTwipsPerMm;
    }
    void drawText(int, int, double x, double y, const PrinterFont &font, const QString &text) override
    {
        start();
        text_.draw(*painter_, resolution(), x, y, font, text);
    }
    void drawLine(int, int, double x1, double y1, double x2, double y2, bool box, bool filled) override
    {
        start();
        paintLine(*painter_, resolution(), x1, y1, x2, y2, box, filled);
    }
    void newPage() override
    {
        start();
        const bool added = writer_ ? writer_->newPage() : device_->newPage();
        checkRoom();
        if (!added)
            throw PrintError(PrintError::Kind::DeviceFailed,
                             QStringLiteral("La stampante %1 non ha accettato una nuova pagina.").arg(name()));
    }
    void endDoc(int) override
    {
        if (!painter_)
            return;
        const bool ended = painter_->end();
        painter_.reset();
        if (!spool_) {
            if (!ended)
                throw PrintError(PrintError::Kind::Refused,
                                 QStringLiteral("La stampante %1 non ha completato il lavoro di stampa.").arg(name()));
            return;
        }
        writer_.reset();
        const std::unique_ptr<QTemporaryFile> spool = std::move(spool_);
        if (!ended || !spool->flush() || spool->error() != QFileDevice::NoError)
            throw PrintError(PrintError::Kind::NoRoom, noRoomForTheJob(manyJobs_));
        if (toPrintSystem())
            handOver(*spool);
        else
            writeOut(*spool);
    }
    void abort() override { drop(); }

private:
    bool spooled() const { return kind_ != Kind::Pdf; }
    bool toPrintSystem() const
    {
        return kind_ != Kind::Pdf && device_->outputFormat() == QPrinter::NativeFormat && device_->outputFileName().isEmpty();
    }
    bool started() const { return bool(painter_); }
    double resolution() const { return writer_ ? writer_->resolution() : device_->resolution(); }

    // Nothing of an open job reaches the printer; a PDF file is left as far as it was drawn.
    void drop()
    {
        if (painter_ && !writer_)
            device_->abort();
        if (painter_)
            painter_->end();
        painter_.reset();
        writer_.reset();
        spool_.reset();
    }

    // A page that did not fit the temporary folder: the job cannot be handed over whole.
    void checkRoom() const
    {
        if (spool_ && spool_->error() != QFileDevice::NoError)
            throw PrintError(PrintError::Kind::NoRoom, noRoomForTheJob(manyJobs_));
    }

    // The spooled document, whole, to the file the print dialog named.
    void writeOut(QTemporaryFile &spool)
    {
        const QString path = device_->outputFileName();
        QSaveFile out(path);
        bool written = spool.seek(0) && out.open(QIODevice::WriteOnly);
        while (written && !spool.atEnd()) {
            const QByteArray chunk = spool.read(kHandOverChunk);
            written = !chunk.isEmpty() && out.write(chunk) == chunk.size();
        }
        if (!written || !out.commit())
            throw PrintError(PrintError::Kind::DeviceFailed,
                             QStringLiteral("Impossibile scrivere il file %1.").arg(QDir::toNativeSeparators(path)));
    }

    // The print system's options for the job as the print dialog set them: the paper, the copies, the sides,
    // the orientation and the printer's own properties.
    std::vector<std::pair<QByteArray, QByteArray>> jobOptions() const
    {
        const QPageLayout layout = device_->pageLayout();
        std::vector<std::pair<QByteArray, QByteArray>> options{{"media", layout.pageSize().key().toUtf8()}};
        if (device_->copyCount() > 1) {
            options.emplace_back("copies", QByteArray::number(device_->copyCount()));
            if (device_->collateCopies())
                options.emplace_back("Collate", "True");
        }
        switch (device_->duplex()) {
        case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
        case QPrinter::DuplexAuto:
            options.emplace_back("sides", layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                                        : "two-sided-short-edge");
            break;
        case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
        case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
        }
        if (layout.orientation() == QPageLayout::Landscape)
            options.emplace_back("landscape", QByteArray());
        const QStringList properties = device_->printEngine()->property(kCupsOptions).toStringList();
        for (qsizetype i = 0; i + 1 < properties.size(); i += 2)
            options.emplace_back(properties[i].toUtf8(), properties[i + 1].toUtf8());
        return options;
    }

    // The whole job goes to the printer in one job of the print system, handed over aside while the window
    // pulses, however slow or far the print system is. From its first byte there is no way back: the user
    // follows it on a progress of its own, which offers no stop; or, for one of many jobs, on the progress of
    // the work that makes them, whose "Annulla" keeps back the jobs not yet begun. A queue that is full is
    // waited for, "Annulla" live meanwhile, and asked again every moment until it takes the job; the wait says
    // whether the printer is stopped and, for one of many jobs, keeps the work's count in sight.
    void handOver(QTemporaryFile &spool)
    {
        Progress *work = manyJobs_ ? Progress::current() : nullptr;
        if (work) {
            // However fast the jobs go, a click on "Annulla" made until now is seen before this one begins.
            work->poll();
            if (work->stopAsked())
                throw WorkStopped{};
        }
        Delivery job{device_->printerName(), destination(), device_->docName().toUtf8(), jobOptions(), name()};
        std::optional<Progress> own;
        if (!work)
            own.emplace(QStringLiteral("Invio della stampa alla stampante %1 in corso...").arg(name()), spool.size());
        Progress &shown = own ? *own : *work;
        std::optional<Progress> waiting;  // while the queue has no room
        std::atomic<qint64> sent{0};
        std::atomic<bool> created{false};
        for (;;) {
            Handed handed = Handed::Taken;
            runAside(shown, job.printer, [&] { handed = job.send(spool, sent, created); }, [&] {
                if (created.load())
                    waiting.reset();
                if (own)
                    own->step(sent.load());
            });
            if (handed == Handed::Taken)
                break;
            // A stopped printer holds its jobs for ever: the user hears that it is stopped, not that the queue is
            // full, and the wait goes on by itself once it starts again.
            const QString why = handed == Handed::PrinterStopped
                                    ? QStringLiteral("La stampante %1 è ferma: la stampa riprende appena viene "
                                                     "riavviata...").arg(name())
                                    : QStringLiteral("La coda della stampante %1 è piena: la stampa riprende appena "
                                                     "accetta altri lavori...").arg(name());
            if (waiting)
                waiting->setLabel(why);
            else if (work)
                // One job of many: the work's count stays in sight while it waits.
                waiting.emplace(why, Progress::Within::Work, Progress::Cancel::Allowed);
            else
                waiting.emplace(why, 0, Progress::Cancel::Allowed);
            waitForRoom(*waiting);
        }
        if (own)
            own->step(sent.load());
    }

    // A moment before the full queue is asked again, the window pulsing; a stop asked meanwhile keeps the job
    // back, nothing of it handed over.
    static void waitForRoom(Progress &waiting)
    {
        const QDeadlineTimer moment(kFullQueueRetryMs);
        while (!moment.hasExpired()) {
            waiting.pulse();
            if (waiting.cancelled())
                throw WorkStopped{};
            QThread::msleep(10);
        }
    }

    // How a job's hand-over went: taken, or kept back by a queue with no room, its printer printing or stopped.
    enum class Handed { Taken, QueueFull, PrinterStopped };

    // One job on its way to the print system: all it needs, copied off the device, so that it can go from a
    // thread of its own (the print system's client keeps a connection and a last error per thread).
    struct Delivery {
        QString printer;  // as the program names it, instance included
        QByteArray queue;
        QByteArray title;
        std::vector<std::pair<QByteArray, QByteArray>> options;
        QString shownName;

        // Whether the job was taken, or not made for a queue with no room; throws PrintError when it is refused.
        Handed send(QTemporaryFile &spool, std::atomic<qint64> &sent, std::atomic<bool> &created) const
        {
            // Asked again at the hand-over: the queue may have stopped taking jobs while the job was drawn, and
            // at each try of a wait, whose reason it gives.
            const QueueState state = queueState(printer);
            if (!state.accepts)
                throw PrintError(PrintError::Kind::Refused, notAcceptingJobs(shownName));
            const auto refused = [this](int job) {
                const PrintError error(PrintError::Kind::Refused,
                                       jobRefused(shownName, cupsLastError(), QByteArray(cupsLastErrorString())));
                if (job > 0)
                    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
                return error;
            };
            std::vector<cups_option_t> list;
            for (const auto &[key, value] : options)
                list.push_back({const_cast<char *>(key.constData()), const_cast<char *>(value.constData())});
            const int job = createJob(queue, title, list);
            if (job <= 0) {
                if (queueFull(cupsLastError(), QByteArray(cupsLastErrorString())))
                    return state.stopped ? Handed::PrinterStopped : Handed::QueueFull;
                throw refused(0);
            }
            created = true;
            if (!spool.seek(0)
                || cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
                       != HTTP_STATUS_CONTINUE)
                throw refused(job);
            while (!spool.atEnd()) {
                const QByteArray chunk = spool.read(kHandOverChunk);
                if (chunk.isEmpty()
                    || cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), size_t(chunk.size())) != HTTP_STATUS_CONTINUE) {
                    cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
                    throw refused(job);
                }
                sent += chunk.size();
            }
            // The print system's answer to the whole job: a refusal, or a print system gone while the job was
            // drawn, would otherwise pass for a print.
            if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
                throw refused(job);
            return Handed::Taken;
        }
    };

    // The queue's own name: an instance ("Prova/bozza") only chooses the options.
    QByteArray destination() const { return device_->printerName().section(QLatin1Char('/'), 0, 0).toUtf8(); }

    QString name() const
    {
        return kind_ == Kind::Pdf ? device_->outputFileName() : QLatin1Char('"') + device_->printerName() + QLatin1Char('"');
    }

    QPrinter *device_;
    std::unique_ptr<QPrinter> owned_;
    Kind kind_;
    bool manyJobs_ = false;
    bool checked_ = false;  // the printer was found, and took jobs, when the first job started
    std::unique_ptr<QTemporaryFile> spool_;  // a printer's job, until it is handed over
    std::unique_ptr<QPdfWriter> writer_;     // writing the spool
    std::unique_ptr<QPainter> painter_;      // on the spool's writer, or on a PDF file as it goes
    TextPainter text_;
};

}  // namespace

const QString PrintError::kNoPrinter = QStringLiteral("Nessuna stampante definita nel sistema!");

PrintError::PrintError(Kind kind, const QString &description)
    : std::runtime_error(description.toStdString()), kind_(kind), description_(description)
{
}

void setFormOffsets(FormOffsets offsets) { g_formOffsets = offsets; }
FormOffsets formOffsets() { return g_formOffsets; }

std::optional<PaperSize> paperSizeFromCode(int code)
{
    switch (code) {
    case 1: return PaperSize::Letter;
    case 5: return PaperSize::Legal;
    case 8: return PaperSize::A3;
    case 9: return PaperSize::A4;
    case 11: return PaperSize::A5;
    default: return std::nullopt;
    }
}

std::optional<PaperSize> paperSizeFromName(const QString &name)
{
    for (PaperSize p : {PaperSize::Letter, PaperSize::Legal, PaperSize::A3, PaperSize::A4, PaperSize::A5})
        if (paperSizeName(p).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return p;
    return std::nullopt;
}

QString paperSizeName(PaperSize paper)
{
    switch (paper) {
    case PaperSize::Letter: return QStringLiteral("Letter");
    case PaperSize::Legal: return QStringLiteral("Legal");
    case PaperSize::A3: return QStringLiteral("A3");
    case PaperSize::A4: return QStringLiteral("A4");
    case PaperSize::A5: return QStringLiteral("A5");
    }
    return {};
}

QPageSize toQPageSize(PaperSize paper)
{
    switch (paper) {
    case PaperSize::Letter: return QPageSize(QPageSize::Letter);
    case PaperSize::Legal: return QPageSize(QPageSize::Legal);
    case PaperSize::A3: return QPageSize(QPageSize::A3);
    case PaperSize::A4: return QPageSize(QPageSize::A4);
    case PaperSize::A5: return QPageSize(QPageSize::A5);
    }
    return QPageSize(QPageSize::A4);
}

QSizeF paperSizeTwips(PaperSize paper, Orientation orientation)
{
    QSizeF size = toQPageSize(paper).size(QPageSize::Millimeter) * Printer::kTwipsPerMm;
    if (orientation == Orientation::Landscape)
        size.transpose();
    return size;
}

std::vector<PrintedText> PrintRecording::textsOnPage(int page, int document) const
{
    std::vector<PrintedText> out;
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(out),
                 [&](const PrintedText &t) { return t.page == page && t.document == document; });
    return out;
}

QStringList PrintRecording::textOf(int page, int document) const
{
    QStringList out;
    for (const PrintedText &t : textsOnPage(page, document))
        out << t.text;
    return out;
}

// ---------------------------------------------------------------- Printer

Printer Printer::system()
{
    if (g_capture) {
        auto rec = std::make_shared<PrintRecording>();
        rec->refusedPapers = g_capture->refusedPapers_;
        rec->refuseLandscape = g_capture->refuseLandscape_;
        rec->noPrinter = g_capture->installed_ <= 0;
        rec->failToStart = g_capture->failToStart_;
        rec->refuseJobs = g_capture->refuseJobs_;
        rec->rejectJobs = g_capture->rejectJobs_;
        g_capture->recordings_.push_back(rec);
        return recording(rec);
    }
    std::unique_ptr<QPrinter> device;
    std::optional<QPageSize> loaded;
    // The printer and its paper are the print system's answers, which a distant one gives slowly: aside under
    // long work.
    asideUnderWork(QString(), [&] {
        // Without a default printer the first one installed; without any, the job fails when it starts.
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
            if (!all.isEmpty())
                info = all.first();
        }
        device = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        loaded = loadedPaper(info);
    });
    // A print that names no paper goes out on the queue's, whole on the sheets the printer is loaded with.
    if (loaded)
        device->setPageSize(*loaded);
    QPrinter *raw = device.get();
    Printer p(std::make_unique<DeviceBackend>(raw, std::move(device), DeviceBackend::Kind::System));
    if (const std::optional<PaperSize> known = loaded ? paperSizeOf(*loaded) : std::nullopt)
        p.paper_ = *known;
    return p;
}

Printer Printer::pdf(const QString &path)
{
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(path);
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPrinter *raw = device.get();
    return Printer(std::make_unique<DeviceBackend>(raw, std::move(device), DeviceBackend::Kind::Pdf));
}

Printer Printer::recording(std::shared_ptr<PrintRecording> rec)
{
    return Printer(std::make_unique<RecordingBackend>(std::move(rec)));
}

Printer Printer::onPainter(QPainter *painter, PaperSize paper, Orientation orientation)
{
    Printer p(std::make_unique<PainterBackend>(painter, paperSizeTwips(paper, orientation)));
    p.paper_ = paper;
    p.orientation_ = orientation;
    return p;
}

Printer Printer::onDevice(QPrinter *device)
{
    Printer p(std::make_unique<DeviceBackend>(device, nullptr, DeviceBackend::Kind::Caller));
    p.orientation_ = device->pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                                   : Orientation::Portrait;
    return p;
}

QString Printer::defaultPrinterRefusal()
{
    if (g_capture)
        return g_capture->rejectJobs_ ? notAcceptingJobs(QStringLiteral("di prova")) : QString();
    QString name;
    bool accepts = true;
    // Questions to the print system, which may be far: aside under long work.
    asideUnderWork(QString(), [&] {
        name = QPrinterInfo::defaultPrinterName();
        accepts = queueState(name).accepts;
    });
    return accepts ? QString() : notAcceptingJobs(QLatin1Char('"') + name + QLatin1Char('"'));
}

int Printer::installedPrinterCount()
{
    if (g_capture)
        return g_capture->installed_;
    int count = 0;
    asideUnderWork(QString(), [&count] { count = int(QPrinterInfo::availablePrinterNames().size()); });
    return count;
}

QString Printer::defaultPrinterName()
{
    if (g_capture)
        return g_capture->installed_ > 0 ? QStringLiteral("Stampante di prova") : QString();
    return QPrinterInfo::defaultPrinterName();
}

Printer::Printer(std::unique_ptr<PrinterBackend> backend)
    : backend_(std::move(backend)), uncaught_(std::uncaught_exceptions())
{
}

Printer::Printer(Printer &&) noexcept = default;

Printer &Printer::operator=(Printer &&other) noexcept
{
    if (this != &other) {
        finish();  // what this printer drew is not lost
        backend_ = std::move(other.backend_);
        font_ = other.font_;
        paper_ = other.paper_;
        orientation_ = other.orientation_;
        x_ = other.x_;
        y_ = other.y_;
        offsetX_ = other.offsetX_;
        offsetY_ = other.offsetY_;
        document_ = other.document_;
        page_ = other.page_;
        open_ = std::exchange(other.open_, false);
        uncaught_ = other.uncaught_;
    }
    return *this;
}

Printer::~Printer() { finish(); }

// A destructor cannot report: callers that must know call endDoc themselves.
void Printer::finish() noexcept
{
    if (!backend_ || !open_)
        return;
    if (std::uncaught_exceptions() > uncaught_) {
        abort();  // a print broken off half-way is not handed to the printer
        return;
    }
    try {
        endDoc();
    } catch (const PrintError &e) {
        qWarning("%s", e.what());
    } catch (const WorkStopped &) {
        // One of many jobs, kept back by the user's stop: nothing of it was handed over.
    }
}

bool Printer::setPaperSize(PaperSize paper)
{
    if (!backend_->setPaperSize(paper))
        return false;
    paper_ = paper;
    return true;
}

bool Printer::setOrientation(Orientation orientation)
{
    if (!backend_->setOrientation(orientation))
        return false;
    orientation_ = orientation;
    return true;
}

bool Printer::setFont(const PrinterFont &font)
{
    if (font.name.trimmed().isEmpty() || font.size <= 0 || font.size > 2048)
        return false;
    font_ = font;
    return true;
}

bool Printer::setFontName(const QString &name)
{
    PrinterFont f = font_;
    f.name = name;
    return setFont(f);
}

bool Printer::setFontSize(double points)
{
    PrinterFont f = font_;
    f.size = points;
    return setFont(f);
}

void Printer::setFontBold(bool bold) { font_.bold = bold; }
void Printer::setFontItalic(bool italic) { font_.italic = italic; }

double Printer::pageWidth() const { return backend_->pageSize().width(); }
double Printer::pageHeight() const { return backend_->pageSize().height(); }

void Printer::setOffsets(int leftHundredthsMm, int topHundredthsMm)
{
    offsetX_ = hundredthsOfMillimetreToTwips(leftHundredthsMm);
    offsetY_ = hundredthsOfMillimetreToTwips(topHundredthsMm);
}

void Printer::setJobName(const QString &name)
{
    if (!open_)
        backend_->setJobName(name);
}

void Printer::setManyJobs(bool many) { backend_->setManyJobs(many); }

void Printer::start()
{
    if (open_)
        return;
    backend_->start();
    open_ = true;
}

void Printer::drawPiece(const QString &piece)
{
    start();
    if (!piece.isEmpty())
        backend_->drawText(document_, page_, x_ + offsetX_, y_ + offsetY_, font_, piece);
}

void Printer::printText(const QString &text)
{
    const QStringList pieces = splitLines(text);
    const double lineHeight = textHeight();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        drawPiece(pieces[i]);
        if (i + 1 < pieces.size()) {
            x_ = 0;
            y_ += lineHeight;
        } else {
            x_ += textWidth(pieces[i]);
        }
    }
}

void Printer::printLine(const QString &text)
{
    printText(text);
    x_ = 0;
    y_ += textHeight();
}

double Printer::textWidth(const QString &text) const
{
    const QFontMetricsF fm = twipsMetrics(font_);
    double widest = 0;
    for (const QString &piece : splitLines(text))
        widest = std::max(widest, fm.horizontalAdvance(piece));
    return widest;
}

double Printer::textHeight(const QString &text) const
{
    return twipsMetrics(font_).height() * double(splitLines(text).size());
}

void Printer::line(double x1, double y1, double x2, double y2)
{
    start();
    backend_->drawLine(document_, page_, x1 + offsetX_, y1 + offsetY_, x2 + offsetX_, y2 + offsetY_, false,
                       false);
    x_ = x2;
    y_ = y2;
}

void Printer::box(double x1, double y1, double x2, double y2, bool filled)
{
    start();
    backend_->drawLine(document_, page_, x1 + offsetX_, y1 + offsetY_, x2 + offsetX_, y2 + offsetY_, true,
                       filled);
    x_ = x2;
    y_ = y2;
}

void Printer::newPage()
{
    start();
    backend_->newPage();
    ++page_;
    x_ = 0;
    y_ = 0;
}

void Printer::endDoc()
{
    if (!open_)
        return;
    const int pages = page_;
    resetDocument();
    backend_->endDoc(pages);
}

void Printer::abort()
{
    if (!open_)
        return;
    resetDocument();
    backend_->abort();
}

void Printer::resetDocument()
{
    open_ = false;
    ++document_;
    page_ = 1;
    x_ = 0;
    y_ = 0;
}

// ---------------------------------------------------------------- PrinterCapture

PrinterCapture::PrinterCapture(int installedPrinters) : installed_(installedPrinters) { g_capture = this; }

PrinterCapture::~PrinterCapture()
{
    if (g_capture == this)
        g_capture = nullptr;
}

PrinterCapture &PrinterCapture::refusePaper(PaperSize paper)
{
    refusedPapers_.insert(paper);
    return *this;
}

PrinterCapture &PrinterCapture::refuseLandscape()
{
    refuseLandscape_ = true;
    return *this;
}

PrinterCapture &PrinterCapture::failToStart(bool fail)
{
    failToStart_ = fail;
    return *this;
}

PrinterCapture &PrinterCapture::refuseJobs(bool refuse)
{
    refuseJobs_ = refuse;
    return *this;
}

PrinterCapture &PrinterCapture::rejectJobs(bool reject)
{
    rejectJobs_ = reject;
    return *this;
}

std::shared_ptr<PrintRecording> PrinterCapture::last() const
{
    return recordings_.empty() ? nullptr : recordings_.back();
}

}  // namespace platform
