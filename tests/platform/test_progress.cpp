#include "platform/progress.h"

#include <QApplication>
#include <QCursor>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

std::vector<QProgressDialog *> shownDialogs()
{
    std::vector<QProgressDialog *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible())
            out.push_back(d);
    return out;
}

bool waitCursor()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

}  // namespace

// A routine called by a window says which part of the work is running, in the window's one dialog, and
// the window's own text comes back when that part ends; the wait cursor lasts the whole wait.
TEST(Progress, StepsUnderTheWaitCursorWithTheInnerPartsLabel)
{
    ProgressCapture capture;
    {
        Progress outer(QStringLiteral("Copia archivio in corso..."), 3);
        EXPECT_TRUE(outer.step(1));
        ASSERT_EQ(shownDialogs().size(), 1u);
        QProgressDialog *dialog = shownDialogs()[0];
        EXPECT_EQ(dialog->labelText(), "Copia archivio in corso...");
        EXPECT_EQ(dialog->maximum(), 3);
        EXPECT_EQ(dialog->value(), 1);
        EXPECT_EQ(dialog->findChild<QPushButton *>(), nullptr);
        {
            Progress inner(QStringLiteral("Verifica della copia di stabiarc.mdb in corso..."));
            EXPECT_TRUE(inner.pulse());
            EXPECT_EQ(shownDialogs(), std::vector<QProgressDialog *>{dialog});
            EXPECT_EQ(dialog->labelText(), "Verifica della copia di stabiarc.mdb in corso...");
            EXPECT_EQ(Progress::current(), &inner);
        }
        EXPECT_EQ(dialog->labelText(), "Copia archivio in corso...");
        EXPECT_EQ(dialog->maximum(), 3);

        // Work that cannot stop half-way is not stopped by Escape or by closing the dialog.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(outer.step(3));
        EXPECT_FALSE(outer.cancelled());
        EXPECT_TRUE(waitCursor());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(shownDialogs().empty());
    EXPECT_EQ(Progress::current(), nullptr);

    ASSERT_EQ(capture.runs().size(), 2u);
    EXPECT_EQ(capture.runs()[0].labels, QStringList{"Copia archivio in corso..."});
    EXPECT_EQ(capture.runs()[0].steps, (std::vector<qint64>{1, 3}));
    EXPECT_TRUE(capture.runs()[0].waitCursorThroughout);
    EXPECT_FALSE(capture.runs()[0].cancellable);
    EXPECT_EQ(capture.runs()[1].pulses, 1);
}

TEST(Progress, AnnullaStopsWorkThatMayStop)
{
    ProgressCapture capture;
    Progress progress(QStringLiteral("Preparazione delle pagine della stampa in corso..."), 10,
                      Progress::Cancel::Allowed);
    EXPECT_TRUE(progress.step(0));
    ASSERT_EQ(shownDialogs().size(), 1u);
    auto *cancel = shownDialogs()[0]->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "&Annulla");
    cancel->click();
    EXPECT_FALSE(progress.step(1));
    EXPECT_TRUE(progress.cancelled());
}

// Alt+A presses "Annulla" as a click does, while the work steps: the work stops.
TEST(Progress, AnnullaAnswersItsAccessKey)
{
    ProgressCapture capture;
    Progress progress(QStringLiteral("Stampa in corso..."), 10, Progress::Cancel::Allowed);
    EXPECT_TRUE(progress.step(0));
    ASSERT_EQ(shownDialogs().size(), 1u);
    QProgressDialog *dialog = shownDialogs()[0];
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto *cancel = dialog->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(cancel->isDown());  // pressed: the click follows in a moment, as a button's access key gives it
    for (qint64 done = 1; progress.step(std::min<qint64>(done, 10)); ++done) {
    }
    EXPECT_TRUE(progress.cancelled());
}

// A wait within counted work says what it waits for over the work's count: the bar where the work stands, the
// work's count in words on the line under; the work's own label comes back when the wait ends.
TEST(Progress, AWaitWithinTheWorkKeepsTheWorksCountInSight)
{
    ProgressCapture capture;
    Progress work(QStringLiteral("Stampa in corso..."), 150, Progress::Cancel::Allowed);
    work.setCountText(QStringLiteral("Sono state stampate 5 lettere su 150."));
    EXPECT_TRUE(work.step(5));
    ASSERT_EQ(shownDialogs().size(), 1u);
    QProgressDialog *dialog = shownDialogs()[0];
    {
        Progress wait(QStringLiteral("La coda è piena..."), Progress::Within::Work, Progress::Cancel::Allowed);
        EXPECT_TRUE(wait.pulse());
        EXPECT_EQ(dialog->labelText(), "La coda è piena...\nSono state stampate 5 lettere su 150.");
        EXPECT_EQ(Progress::currentLabel(), dialog->labelText());
        EXPECT_EQ(dialog->maximum(), 150);
        EXPECT_EQ(dialog->value(), 5);
        wait.setLabel(QStringLiteral("La stampante è ferma..."));
        EXPECT_EQ(dialog->labelText(), "La stampante è ferma...\nSono state stampate 5 lettere su 150.");
        EXPECT_EQ(dialog->value(), 5);
    }
    EXPECT_EQ(dialog->labelText(), "Stampa in corso...");
    ASSERT_EQ(capture.runs().size(), 2u);
    EXPECT_EQ(capture.runs()[1].labels, (QStringList{"La coda è piena...\nSono state stampate 5 lettere su 150.",
                                                     "La stampante è ferma...\nSono state stampate 5 lettere su 150."}));
    EXPECT_EQ(capture.runs()[1].total, 150);
    EXPECT_EQ(capture.runs()[1].steps, std::vector<qint64>{5});
    EXPECT_TRUE(capture.runs()[1].cancellable);
}

// A count of thousands (letters for every owner) shows its bar's text moving from the first tens, a short
// count whole percents.
TEST(Progress, ALongCountShowsTenthsOfAPercent)
{
    ProgressCapture capture;
    const struct {
        qint64 total, done;
        QString shown;
    } cases[] = {
        {30000, 90, QLocale().toString(0.3, 'f', 1) + '%'},
        {30000, 30000, QLocale().toString(100.0, 'f', 1) + '%'},
        {50, 10, QStringLiteral("20%")},
    };
    for (const auto &c : cases) {
        Progress progress(QStringLiteral("Stampa in corso..."), c.total, Progress::Cancel::Allowed);
        EXPECT_TRUE(progress.step(c.done));
        ASSERT_EQ(shownDialogs().size(), 1u);
        const auto *bar = shownDialogs()[0]->findChild<QProgressBar *>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), c.shown) << c.total << " " << c.done;
    }
}

// Work shows only the wait cursor until it has lasted a moment, then its dialog too.
TEST(Progress, TheDialogShowsOnceTheWorkHasLastedAMoment)
{
    for (const int showAfter : {60000, 0}) {
        Progress::setShowAfter(showAfter);
        Progress progress(QStringLiteral("Compattazione archivio in corso..."), 2);
        EXPECT_TRUE(progress.step(1));
        EXPECT_EQ(shownDialogs().size(), showAfter == 0 ? 1u : 0u) << showAfter;
        EXPECT_TRUE(waitCursor());
    }
    Progress::setShowAfter(-1);
}
