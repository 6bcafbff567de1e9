#include "reportpreview.h"

#include "platform/dialogs.h"
#include "platform/escapekey.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/progress.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <utility>

namespace platform {

namespace {

// Positions in a rendered report are measured from the sheet's edge.
void setUp(QPrinter &printer, const RenderedReport &report)
{
    printer.setFullPage(true);
    printer.setPageSize(toQPageSize(report.paper));
    printer.setPageOrientation(report.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
}

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

int g_keptPages = 0;

}  // namespace

// The sheets one under the other, each drawn when it first comes into view. Only the last few drawn are
// kept; the others are drawn again when they come back.
class PageView : public QAbstractScrollArea {
public:
    PageView(const RenderedReport &report, QWidget *parent) : QAbstractScrollArea(parent), report_(report)
    {
        setObjectName(QStringLiteral("anteprima"));
        setBackgroundRole(QPalette::Dark);
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        // Always there: a bar that came and went would change the width the sheets are fitted to.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        verticalScrollBar()->setSingleStep(40);
        horizontalScrollBar()->setSingleStep(40);
        setFocusPolicy(Qt::StrongFocus);
    }
    ~PageView() override { drop(); }

    int pages() const { return std::max(1, int(report_.pages.size())); }
    int drawn() const { return drawn_; }
    std::function<void(int)> onPageShown;

    // The page at the top third of the window, from 1.
    int currentPage() const
    {
        const int at = verticalScrollBar()->value() + viewport()->height() / 3;
        return std::clamp(at / stride() + 1, 1, pages());
    }

    void showPage(int page)
    {
        verticalScrollBar()->setValue((std::clamp(page, 1, pages()) - 1) * stride());
        viewport()->update();
    }

    void zoom(double factor)
    {
        fitWidth_ = false;
        setDpi(dpi_ * factor);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        if (fitWidth_)
            setDpi((viewport()->width() - 2 * kGap) * kTwipsPerInch / sheetTwips().width());
        else
            arrange(currentPage());
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Home)
            showPage(1);
        else if (event->key() == Qt::Key_End)
            showPage(pages());
        else
            QAbstractScrollArea::keyPressEvent(event);
    }

    void scrollContentsBy(int, int) override
    {
        viewport()->update();
        if (onPageShown)
            onPageShown(currentPage());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(viewport());
        const QSize sheet = sheetPixels();
        const int x = std::max(kGap, (viewport()->width() - sheet.width()) / 2) - horizontalScrollBar()->value();
        const int top = verticalScrollBar()->value();
        for (int p = std::max(0, (top - kGap) / stride()); p < pages(); ++p) {
            const int y = kGap + p * stride() - top;
            if (y >= viewport()->height())
                break;
            painter.drawImage(QPoint(x, y), page(p));
            painter.setPen(Qt::black);
            painter.drawRect(QRect(QPoint(x, y), sheet).adjusted(-1, -1, 0, 0));
        }
    }

private:
    static constexpr int kGap = 12;        // pixels around the sheets
    static constexpr size_t kKeep = 6;     // pages kept drawn

    QSizeF sheetTwips() const { return paperSizeTwips(report_.paper, report_.orientation); }
    QSize sheetPixels() const
    {
        const QSizeF s = sheetTwips() * (dpi_ / kTwipsPerInch);
        return QSize(std::max(1, int(std::lround(s.width()))), std::max(1, int(std::lround(s.height()))));
    }
    int stride() const { return sheetPixels().height() + kGap; }

    // Whole dots per inch, so that the positions and the fonts of a page scale alike.
    void setDpi(double dpi)
    {
        const int page = currentPage();
        dpi_ = std::clamp(std::round(dpi), 20.0, 600.0);
        drop();
        arrange(page);
    }

    void arrange(int page)
    {
        const QSize sheet = sheetPixels();
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setRange(0, std::max(0, kGap + pages() * stride() - viewport()->height()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        horizontalScrollBar()->setRange(0, std::max(0, sheet.width() + 2 * kGap - viewport()->width()));
        showPage(page);
    }

    const QImage &page(int p)
    {
        const auto found = std::find_if(kept_.begin(), kept_.end(), [p](const auto &k) { return k.first == p; });
        if (found != kept_.end()) {
            kept_.splice(kept_.begin(), kept_, found);
            return kept_.front().second;
        }
        const qreal ratio = devicePixelRatioF();
        QImage image(sheetPixels() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.setDotsPerMeterX(int(std::lround(dpi_ / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(dpi_ / 0.0254)));
        image.fill(Qt::white);
        if (size_t(p) < report_.pages.size()) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            Printer printer = Printer::onPainter(&painter, report_.paper, report_.orientation);
            Report::drawPage(report_, size_t(p), printer);
        }
        ++drawn_;
        kept_.emplace_front(p, std::move(image));
        ++g_keptPages;
        while (kept_.size() > kKeep) {
            kept_.pop_back();
            --g_keptPages;
        }
        return kept_.front().second;
    }

    void drop()
    {
        g_keptPages -= int(kept_.size());
        kept_.clear();
    }

    const RenderedReport &report_;
    double dpi_ = 72;
    bool fitWidth_ = true;
    int drawn_ = 0;
    std::list<std::pair<int, QImage>> kept_;  // most recently shown first
};

ReportPreview::ReportPreview(RenderedReport report, QWidget *parent) : QDialog(parent), report_(std::move(report))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // It stands in front of every window of the program, which take no click or key until it is closed,
    // whatever window made it: a modeless window's preview leaves neither that window nor the main window
    // live behind it, and a second preview of the same print is never started from behind it.
    setWindowModality(Qt::ApplicationModal);
    keepEscape(this);

    view_ = new PageView(report_, this);
    view_->onPageShown = [this](int page) { showPosition(page); };

    auto *print = button(QStringLiteral("&Stampa..."), QStringLiteral("Cmd_stampa"), this);
    auto *pdf = button(QStringLiteral("Salva &PDF..."), QStringLiteral("Cmd_pdf"), this);
    auto *zoomIn = button(QStringLiteral("Zoom &+"), QStringLiteral("Cmd_zoomin"), this);
    auto *zoomOut = button(QStringLiteral("Zoom &-"), QStringLiteral("Cmd_zoomout"), this);
    auto *close = button(QStringLiteral("&Chiudi"), QStringLiteral("Cmd_esci"), this);
    connect(print, &QPushButton::clicked, this, &ReportPreview::printReport);
    connect(pdf, &QPushButton::clicked, this, &ReportPreview::savePdf);
    connect(zoomIn, &QPushButton::clicked, this, [this] { view_->zoom(1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { view_->zoom(0.8); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {print, pdf, zoomIn, zoomOut})
        buttons->addWidget(b);
    buttons->addStretch();
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("pagine"));
    buttons->addWidget(position_);
    buttons->addStretch();
    buttons->addWidget(close);
    showPosition(1);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("nota"));
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note_->setWordWrap(true);
    note_->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(note_);
    layout->addWidget(view_, 1);

    // A portrait sheet reads well at 900 x 1000, but the window must fit the screen it opens on, or its
    // lower part and its buttons fall off a laptop's screen.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(fittedGeometry(QSize(900, 1000), screen->availableGeometry()));
    else
        resize(900, 700);
}

QRect ReportPreview::fittedGeometry(const QSize &wanted, const QRect &available, const QMargins &frame)
{
    const QRect room = available.marginsRemoved(frame);
    QRect r(QPoint(), wanted.boundedTo(room.size()));
    r.moveCenter(room.center());
    return r;
}

void ReportPreview::setNote(const QString &text)
{
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

QString ReportPreview::note() const { return note_->text(); }

ReportPreview::~ReportPreview()
{
    // The pages and the report go now rather than with the widgets, so that their memory goes back.
    delete view_;
    report_ = RenderedReport();
    returnFreedMemory();
}

int ReportPreview::pageCount() const { return view_->pages(); }

int ReportPreview::drawnPageCount() const { return view_->drawn(); }

int ReportPreview::keptPageCount() { return g_keptPages; }

void ReportPreview::showPage(int page) { view_->showPage(page); }

void ReportPreview::showPosition(int page)
{
    position_->setText(QStringLiteral("Pagina %1 di %2").arg(page).arg(pageCount()));
}

void ReportPreview::printReport()
{
    // Without a printer the print dialog would offer only a file: a PDF is "Salva PDF...".
    if (Printer::installedPrinterCount() == 0) {
        MsgBox(PrintError::kNoPrinter, Buttons::Ok, Icon::Critical);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, report_);
    // A shared queue tells the jobs apart by their names.
    printer.setDocName(jobName_.isEmpty() ? windowTitle() : jobName_);
    if (!choosePrintOptions(printer, this))
        return;
    Progress progress(QStringLiteral("Stampa in corso..."));
    Printer target = Printer::onDevice(&printer);
    try {
        Report::draw(report_, target);
    } catch (const PrintError &e) {
        target.abort();
        // The program's own window: the sentence alone, under the print's title.
        MsgBox(e.description(), Buttons::Ok, Icon::Critical, kNoHelp, windowTitle());
    } catch (const WorkStopped &) {
        // Stopped while the printer's queue was full: nothing of it was handed over.
        target.abort();
    }
}

void ReportPreview::savePdf()
{
    // A title such as "Condominio / supercondominio" must not read as a folder.
    QString proposed = windowTitle();
    proposed.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    QString path = chooseSaveFile(QStringLiteral("Salva PDF"), QString(), proposed + QStringLiteral(".pdf"),
                                  QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        Report::writePdf(report_, path);
    } catch (const PrintError &e) {
        MsgBox(e.description(), Buttons::Ok, Icon::Critical, kNoHelp, windowTitle());
    }
}

}  // namespace platform
