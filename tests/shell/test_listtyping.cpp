#include "support/windowfocus.h"

#include "shell/listtyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A drop-down list between two boxes, opened by a click, as the windows' lists of condominiums and accounts are.
class ListTypingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chooseTypedInOpenLists();
        // The letters of one search are typed at once here, however slow the machine.
        interval_ = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(600000);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        before = new QLineEdit(window.get());
        list = new QComboBox(window.get());
        list->addItems({QStringLiteral("BANCA"), QStringLiteral("CASSA"), QStringLiteral("Cassa"),
                        QStringLiteral("CONDOMINIO A"), QStringLiteral("CONDOMINIO B")});
        list->setCurrentIndex(-1);
        after = new QLineEdit(window.get());
        for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(list), static_cast<QWidget *>(after)})
            layout->addWidget(w);
        QObject::connect(list, &QComboBox::activated, [this](int index) { activated << list->itemText(index); });
        ASSERT_NE(focusOnceShown(window.get()), nullptr);
    }

    void TearDown() override { QApplication::setKeyboardInputInterval(interval_); }

    // The list opened by a click, the keys typed into it, key by key.
    void openAndType(const QString &typed)
    {
        activated.clear();
        list->setCurrentIndex(-1);
        list->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(list, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(list->view()->isVisible(), 60000);
        for (const QChar ch : typed)
            QTest::keyClick(keyTarget(), ch.toLatin1());
    }

    // Where the platform sends the keys: to the open list while it is open.
    static QWidget *keyTarget()
    {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return QApplication::focusWidget();
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }

    QString highlighted() const { return list->view()->currentIndex().data().toString(); }

    std::unique_ptr<QWidget> window;
    QLineEdit *before = nullptr;
    QComboBox *list = nullptr;
    QLineEdit *after = nullptr;
    QStringList activated;

private:
    int interval_ = 0;
};

// Tab, Shift+Tab and Enter take the item the letters typed highlight, as a choice of the user's; Tab and Shift+Tab
// then go on to the next and the previous box. Escape closes the list with nothing chosen.
TEST_F(ListTypingTest, TabAndEnterTakeTheItemTheLettersHighlight)
{
    const struct {
        const char *key;
        Qt::Key pressed;
        Qt::KeyboardModifiers modifiers;
        QString chosen;
        int focus;  // then in the box after (1), before (-1), or still in the list (0)
    } cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("CONDOMINIO A"), 1},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("CONDOMINIO A"), -1},
        {"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("CONDOMINIO A"), 0},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QString(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        openAndType(QStringLiteral("CON"));
        EXPECT_EQ(highlighted(), "CONDOMINIO A");
        QTest::keyClick(keyTarget(), c.pressed, c.modifiers);
        QTRY_VERIFY_WITH_TIMEOUT(!list->view()->isVisible(), 60000);
        EXPECT_EQ(list->currentText(), c.chosen);
        EXPECT_EQ(activated, c.chosen.isEmpty() ? QStringList() : QStringList{c.chosen});
        QWidget *focus = c.focus > 0 ? static_cast<QWidget *>(after) : c.focus < 0 ? static_cast<QWidget *>(before) : list;
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

// An item that begins with the letters typed, case included, comes before one that does only regardless of case.
// The pointer resting on an item highlights it as the list opens: letters that item begins with leave it
// highlighted, its first letter alone going on to the next item, as a single letter does.
TEST_F(ListTypingTest, AnItemTypedLetterForLetterComesFirst)
{
    const struct {
        QString typed;
        QString chosen;
        int highlightedAtOpen = -1;
    } cases[] = {
        {QStringLiteral("Cassa"), QStringLiteral("Cassa")},
        {QStringLiteral("CASSA"), QStringLiteral("CASSA")},
        {QStringLiteral("Ca"), QStringLiteral("Cassa")},
        {QStringLiteral("cassa"), QStringLiteral("CASSA")},  // neither as typed: the first regardless of case
        {QStringLiteral("cond"), QStringLiteral("CONDOMINIO A")},
        {QStringLiteral("CONDOMINIO B"), QStringLiteral("CONDOMINIO B")},
        {QStringLiteral("CC"), QStringLiteral("Cassa")},  // the same letter again: the next item it begins
        {QStringLiteral("X"), QString()},                  // nothing begins so: nothing highlighted
        {QStringLiteral("CONDOMINIO"), QStringLiteral("CONDOMINIO A"), 3},  // the pointer over "CONDOMINIO A"
        {QStringLiteral("CONDOMINIO B"), QStringLiteral("CONDOMINIO B"), 3},
        {QStringLiteral("C"), QStringLiteral("CONDOMINIO B"), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        openAndType(QString());
        if (c.highlightedAtOpen >= 0)
            list->view()->setCurrentIndex(list->model()->index(c.highlightedAtOpen, 0));
        for (const QChar ch : c.typed)
            QTest::keyClick(keyTarget(), ch.toLatin1());
        EXPECT_EQ(highlighted(), c.chosen);
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(!list->view()->isVisible(), 60000);
        EXPECT_EQ(list->currentText(), c.chosen);
    }
}

}  // namespace

