#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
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
