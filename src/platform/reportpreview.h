#pragma once

#include "platform/report.h"

#include <QDialog>
#include <QMargins>
#include <QRect>

#include <memory>

class QLabel;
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

    // A line of text above the pages (where the shown file lies, for one); hidden when empty.
    void setNote(const QString &text);
    QString note() const;

    // Where a window that would like `wanted` opens inside `available` (a screen's free area): no larger
    // than the area less the window frame, centred in it.
    static QRect fittedGeometry(const QSize &wanted, const QRect &available,
                                const QMargins &frame = kFrameAllowance);
    // The title bar and borders, which are not known before the window is first shown.
    static constexpr QMargins kFrameAllowance{8, 40, 8, 8};

public slots:
    void printReport();
    void savePdf();

private:
    void paint(QPrinter *printer);

    RenderedReport report_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget *view_ = nullptr;
    QLabel *note_ = nullptr;
};

}  // namespace platform
