#pragma once

#include "platform/report.h"

#include <QDialog>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace platform {

// The preview of a rendered report, from which the user prints it or saves it as a PDF.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(RenderedReport report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const RenderedReport &report() const { return report_; }
    int pageCount() const;

public slots:
    void printReport();
    void savePdf();

private:
    void paint(QPrinter *printer);

    RenderedReport report_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget *view_ = nullptr;
};

}  // namespace platform
