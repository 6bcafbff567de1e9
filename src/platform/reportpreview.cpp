#include "reportpreview.h"

#include "platform/dialogs.h"
#include "platform/msgbox.h"

#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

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
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(view_, 1);
    resize(900, 1000);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return int(report_.pages.size()); }

void ReportPreview::paint(QPrinter *printer)
{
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
    QString path = chooseSaveFile(QStringLiteral("Salva PDF"), QString(), windowTitle() + QStringLiteral(".pdf"),
                                  QStringLiteral("PDF (*.pdf)"));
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
