#pragma once

#include "platform/report.h"

#include <QDialog>
#include <QMargins>
#include <QRect>

class QLabel;

namespace platform {

class PageView;

// The preview of a rendered report, from which the user prints it or saves it as a PDF. A page is drawn
// when it comes into view, and only the few pages around the one shown are kept: a report of thousands
// of pages opens at once, and closing the window frees every page with it.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(RenderedReport report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const RenderedReport &report() const { return report_; }
    int pageCount() const;  // sheets shown: an empty report shows one blank sheet

    // Pages drawn since the window opened (a page scrolled away and back is drawn again), and pages
    // kept drawn now in every preview open.
    int drawnPageCount() const;
    static int keptPageCount();
    void showPage(int page);  // from 1

    // The name of the job handed to the print queue; empty: the window's title.
    void setJobName(const QString &name) { jobName_ = name; }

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
    void showPosition(int page);

    RenderedReport report_;
    PageView *view_ = nullptr;
    QLabel *note_ = nullptr;
    QLabel *position_ = nullptr;
    QString jobName_;
};

}  // namespace platform
