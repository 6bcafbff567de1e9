#include "platform/dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

TEST(Dialog, ScriptAnswersInOrderAndRecordsTheRequests)
{
    DialogScript script;
    script.answer(QStringLiteral("/dati/stabiarc.db")).cancel().answer(QStringLiteral("/backup"));

    EXPECT_EQ(chooseOpenFile(QStringLiteral("Apri"), QStringLiteral("/dati"), QStringLiteral("stabiarc.db"),
                             QStringLiteral("Archivi (*.db)")),
              QStringLiteral("/dati/stabiarc.db"));
    EXPECT_EQ(chooseSaveFile(QStringLiteral("Salva"), QStringLiteral("/tmp"), QStringLiteral("lista.txt")), QString());
    EXPECT_EQ(chooseFolder(QStringLiteral("Cartella"), QStringLiteral("/")), QStringLiteral("/backup"));
    EXPECT_EQ(chooseFolder(QStringLiteral("Ancora"), QStringLiteral("/")), QString());  // queue spent = cancel

    const auto &r = script.requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, DialogRequest::Kind::OpenFile);
    EXPECT_EQ(r[0].title, QStringLiteral("Apri"));
    EXPECT_EQ(r[0].folder, QStringLiteral("/dati"));
    EXPECT_EQ(r[0].proposedName, QStringLiteral("stabiarc.db"));
    EXPECT_EQ(r[0].filter, QStringLiteral("Archivi (*.db)"));
    EXPECT_EQ(r[1].kind, DialogRequest::Kind::SaveFile);
    EXPECT_EQ(r[1].proposedName, QStringLiteral("lista.txt"));
    EXPECT_TRUE(r[1].filter.isEmpty());
    EXPECT_EQ(r[2].kind, DialogRequest::Kind::Folder);
    EXPECT_EQ(r[3].title, QStringLiteral("Ancora"));

    script.clear();
    EXPECT_TRUE(script.requests().empty());
}

// Without a script the real chooser opens in the folder with the proposed name, and a cancel is "".
TEST(Dialog, RealChooserStartsAtTheProposedFileAndCancelGivesEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString title, folder, selected;
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        title = dlg->windowTitle();
        folder = dlg->directory().absolutePath();
        selected = dlg->selectedFiles().value(0);
        dlg->reject();
    });
    poll->start();

    const QString chosen = chooseSaveFile(QStringLiteral("Salva lista"), dir.path(), QStringLiteral("lista.txt"));
    EXPECT_EQ(chosen, QString());
    EXPECT_EQ(title, QStringLiteral("Salva lista"));
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(selected, QDir(dir.path()).filePath(QStringLiteral("lista.txt")));
}

// The save chooser takes a name that does not exist yet, and replaces an existing file only after the
// user says yes; the default suffix completes a bare name.
TEST(Dialog, SaveChooserTakesANewNameAndAsksBeforeAnExistingOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("vecchio.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    // Once the chooser's name box has the focus the user types NAME over the proposed one and presses
    // Enter; a question gets ANSWER; a chooser still open after it is cancelled. (The chooser ignores a
    // name set from outside while its box has the focus: only typing there is the same at every speed.)
    int questions = 0;
    const auto choose = [&](const QString &name, QMessageBox::StandardButton answer, const QString &suffix = {}) {
        QTimer user, boxes;
        bool typed = false;
        QElapsedTimer shown;
        QObject::connect(&boxes, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++questions;
                box->button(answer)->click();
            }
        });
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            if (typed)
                return dlg->reject();
            auto *nameBox = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!shown.isValid())
                shown.start();
            if (!nameBox || !nameBox->hasFocus()) {
                // Only a guard against a chooser that never takes the focus; a loaded machine may take its time.
                if (shown.elapsed() > 60000) {
                    ADD_FAILURE() << "the chooser's name box never had the focus";
                    dlg->reject();
                }
                return;
            }
            typed = true;
            QTest::keyClick(nameBox, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(nameBox, name);
            QTest::keyClick(nameBox, Qt::Key_Return);
        });
        user.start(10);
        boxes.start(10);
        return chooseSaveFile(QStringLiteral("Seleziona"), dir.path(), QStringLiteral("proposto.txt"), {}, suffix);
    };

    EXPECT_EQ(choose(QStringLiteral("nuovo.txt"), QMessageBox::No), dir.filePath(QStringLiteral("nuovo.txt")));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(choose(QStringLiteral("vecchio.txt"), QMessageBox::No), QString());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(choose(QStringLiteral("vecchio.txt"), QMessageBox::Yes), dir.filePath(QStringLiteral("vecchio.txt")));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(choose(QStringLiteral("vecchio"), QMessageBox::Yes, QStringLiteral("txt")),
              dir.filePath(QStringLiteral("vecchio.txt")));
    EXPECT_EQ(questions, 3);
}
