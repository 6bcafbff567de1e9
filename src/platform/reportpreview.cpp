#include "reportpreview.h"

#include "platform/dialogs.h"
#include "platform/msgbox.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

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

}  // namespace

ReportPreview::ReportPreview(RenderedReport report, QWidget *parent)
    : QDialog(parent), report_(std::move(report)), printer_(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setUp(*printer_, report_);

    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("anteprima"));
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paint);

    auto *print = button(QStringLiteral("&Stampa..."), QStringLiteral("Cmd_stampa"), this);
    auto *pdf = button(QStringLiteral("Salva &PDF..."), QStringLiteral("Cmd_pdf"), this);
    auto *zoomIn = button(QStringLiteral("Zoom &+"), QStringLiteral("Cmd_zoomin"), this);
    auto *zoomOut = button(QStringLiteral("Zoom &-"), QStringLiteral("Cmd_zoomout"), this);
    auto *close = button(QStringLiteral("&Chiudi"), QStringLiteral("Cmd_esci"), this);
    connect(print, &QPushButton::clicked, this, &ReportPreview::printReport);
    connect(pdf, &QPushButton::clicked, this, &ReportPreview::savePdf);
    connect(zoomIn, &QPushButton::clicked, view_, [this] { view_->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, view_, [this] { view_->zoomOut(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {print, pdf, zoomIn, zoomOut})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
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

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return int(report_.pages.size()); }

void ReportPreview::paint(QPrinter *printer)
{
    // Nothing drawn starts no page, and the window would show no sheet at all: an empty report (a
    // selection that leaves everything out) shows one blank sheet.
    const bool empty = std::all_of(report_.pages.begin(), report_.pages.end(),
                                   [](const ReportPage &page) { return page.lines.empty(); });
    if (empty) {
        QPainter blank(printer);
        return;
    }
    Printer target = Printer::onDevice(printer);
    try {
        Report::draw(report_, target);
    } catch (const PrintError &e) {
        target.abort();
        showError(windowTitle(), e.description());
    }
}

void ReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, report_);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    paint(&printer);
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
        showError(windowTitle(), e.description());
    }
}

}  // namespace platform
