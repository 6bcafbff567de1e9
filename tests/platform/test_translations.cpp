#include "platform/translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

// Qt's own dialogs, buttons and context menus speak Italian once the translations are loaded.
TEST(Translations, QtOwnTextsBecomeItalian)
{
    ASSERT_TRUE(platform::loadQtTranslations(*QCoreApplication::instance()));

    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo").toStdString(), "Ann&ulla");
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All").toStdString(), "Seleziona tutto");

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), "Annulla");

    // The other tests of this program expect Qt as it starts.
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
