#include "printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

PrinterCapture *g_capture = nullptr;

QFont toQFont(const PrinterFont &font)
{
    QFont f(font.name);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    if (font.name.contains(QLatin1String("courier"), Qt::CaseInsensitive)) {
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

class RecordingBackend : public PrinterBackend {
public:
    explicit RecordingBackend(std::shared_ptr<PrintRecording> rec) : rec_(std::move(rec)) {}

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
        ++rec_->documents;
        rec_->pages = pages;
    }

private:
    std::shared_ptr<PrintRecording> rec_;
};

// The system printer, a PDF file or a caller's QPrinter.
class DeviceBackend : public PrinterBackend {
public:
    DeviceBackend(QPrinter *device, std::unique_ptr<QPrinter> owned, bool checkPapers)
        : device_(device), owned_(std::move(owned)), checkPapers_(checkPapers)
    {
    }
    ~DeviceBackend() override
    {
        if (painter_)
            painter_->end();
    }

    bool setPaperSize(PaperSize paper) override
    {
        const QPageSize size = toQPageSize(paper);
        if (checkPapers_) {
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
        if (!ensurePainter())
            return;
        const QFont f = toQFont(font);
        painter_->setFont(f);
        const QFontMetricsF fm(f, device_);
        painter_->drawText(QPointF(toDevice(x), toDevice(y) + fm.ascent()), text);
    }
    void drawLine(int, int, double x1, double y1, double x2, double y2, bool box, bool filled) override
    {
        if (!ensurePainter())
            return;
        painter_->setPen(QPen(Qt::black, std::max(1.0, device_->resolution() / 150.0)));
        if (!box) {
            painter_->drawLine(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
            return;
        }
        const QRectF rect(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
        if (filled)
            painter_->fillRect(rect.normalized(), Qt::black);
        else
            painter_->drawRect(rect.normalized());
    }
    void newPage() override
    {
        if (ensurePainter())
            device_->newPage();
    }
    void endDoc(int) override
    {
        if (painter_) {
            painter_->end();
            painter_.reset();
        }
    }

private:
    double toDevice(double twips) const { return twips * device_->resolution() / kTwipsPerInch; }
    bool ensurePainter()
    {
        if (!painter_) {
            painter_ = std::make_unique<QPainter>();
            if (!painter_->begin(device_)) {
                painter_.reset();
                return false;
            }
        }
        return true;
    }

    QPrinter *device_;
    std::unique_ptr<QPrinter> owned_;
    bool checkPapers_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace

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
        g_capture->recordings_.push_back(rec);
        return recording(rec);
    }
    auto device = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPrinter *raw = device.get();
    return Printer(std::make_unique<DeviceBackend>(raw, std::move(device), true));
}

Printer Printer::pdf(const QString &path)
{
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(path);
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPrinter *raw = device.get();
    return Printer(std::make_unique<DeviceBackend>(raw, std::move(device), false));
}

Printer Printer::recording(std::shared_ptr<PrintRecording> rec)
{
    return Printer(std::make_unique<RecordingBackend>(std::move(rec)));
}

Printer Printer::onDevice(QPrinter *device)
{
    Printer p(std::make_unique<DeviceBackend>(device, nullptr, false));
    p.orientation_ = device->pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                                   : Orientation::Portrait;
    return p;
}

int Printer::installedPrinterCount()
{
    if (g_capture)
        return g_capture->installed_;
    return int(QPrinterInfo::availablePrinterNames().size());
}

QString Printer::defaultPrinterName()
{
    if (g_capture)
        return g_capture->installed_ > 0 ? QStringLiteral("Stampante di prova") : QString();
    return QPrinterInfo::defaultPrinterName();
}

Printer::Printer(std::unique_ptr<PrinterBackend> backend) : backend_(std::move(backend)) {}

Printer::Printer(Printer &&) noexcept = default;

Printer &Printer::operator=(Printer &&other) noexcept
{
    if (this != &other) {
        if (backend_)
            endDoc();  // what this printer drew is not lost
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
    }
    return *this;
}

Printer::~Printer()
{
    if (backend_)
        endDoc();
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

void Printer::startDocument() { open_ = true; }

void Printer::drawPiece(const QString &piece)
{
    startDocument();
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
    startDocument();
    backend_->drawLine(document_, page_, x1 + offsetX_, y1 + offsetY_, x2 + offsetX_, y2 + offsetY_, false,
                       false);
    x_ = x2;
    y_ = y2;
}

void Printer::box(double x1, double y1, double x2, double y2, bool filled)
{
    startDocument();
    backend_->drawLine(document_, page_, x1 + offsetX_, y1 + offsetY_, x2 + offsetX_, y2 + offsetY_, true,
                       filled);
    x_ = x2;
    y_ = y2;
}

void Printer::newPage()
{
    startDocument();
    backend_->newPage();
    ++page_;
    x_ = 0;
    y_ = 0;
}

void Printer::endDoc()
{
    if (!open_)
        return;
    backend_->endDoc(page_);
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

std::shared_ptr<PrintRecording> PrinterCapture::last() const
{
    return recordings_.empty() ? nullptr : recordings_.back();
}

}  // namespace platform
