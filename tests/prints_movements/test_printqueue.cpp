// The movement prints handed to a real print system (a private CUPS server, support/cupsserver): a shared queue
// tells their jobs apart, each under its own print's title.
#include "printestate.h"

#include "support/cupsserver.h"

#include "prints_movements/frmMOVSTA.h"
#include "prints_movements/frmMOVSTAC.h"
#include "prints_movements/frmMOVSTAF.h"
#include "prints_movements/frmMOVSTAR.h"

#include "platform/clock.h"
#include "platform/reportpreview.h"

#include <QDialog>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

class MovementPrintQueue : public PrintEstate {
protected:
    void SetUp() override
    {
        PrintEstate::SetUp();
        CupsServer::requireRunning(server);
        printDay();
        // The movements differ so that the prints have something to list: the one dated 16 March
        // 2005 falls on the day the withholdings window opens with, and the last carries a
        // supplier code.
        move("0000001", "0001", "004", "2004-02-10", "D", 100);
        move("0000002", "0001", "002", "2005-03-16", "A", 13);
        move("0000003", "0001", "003", "2004-03-10", "A", 30, {{"AMO_CODFOR", "00001"}});
    }

    CupsServer server;
};

}  // namespace

TEST_F(MovementPrintQueue, EachPrintReachesTheQueueUnderItsOwnTitle)
{
    const struct {
        const char *title;
        // A factory rather than a window, so each window is built only on its own turn and is gone
        // before the next one opens.
        std::function<QWidget *()> make;
    } cases[] = {
        {"Stampa movimenti", [&] { return new frmMOVSTA(db()); }},
        {"Stampa cassa contanti", [&] { return new frmMOVSTAC(db()); }},
        {"Stampa ritenute da pagare", [&] { return new frmMOVSTAR(db()); }},
        {"Stampe fatture da pagare", [&] { return new frmMOVSTAF(db()); }},
    };
    QStringList expected;
    for (const auto &c : cases) {
        std::unique_ptr<QWidget> w(c.make());
        click(w.get(), "Cmd_vis");
        auto *preview = w->findChild<platform::ReportPreview *>();
        // Stops here when there is no preview, since the lines below use the pointer; the boxes'
        // texts in the message show what the window answered instead.
        ASSERT_NE(preview, nullptr) << c.title << ": " << boxes.texts().join('\n').toStdString();
        // Has to be set before the click below, because a modal dialog holds that call until
        // something accepts it.
        onNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
        preview->findChild<QPushButton *>(QStringLiteral("Cmd_stampa"))->click();
        expected << w->windowTitle();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
    QStringList titles;
    for (const CupsServer::Job &job : server.jobs())
        titles << job.title;
    EXPECT_EQ(titles, expected);
    // The comparison above would still hold if two windows shared a title, so the literal titles
    // are checked too, in printing order.
    EXPECT_EQ(titles, (QStringList{"Stampa movimenti", "Stampa cassa contanti", "Stampa ritenute da pagare",
                                   "Stampe fatture da pagare"}));
}
