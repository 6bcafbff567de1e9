/*
 * Builds a modal dialog for one row: a tab widget over a strip of buttons, completed by a derived
 * class that supplies save(), beginNewRow() and firstField(). Both saving paths run save() inside
 * runGuarded and take a non-empty code to mean that the row was written; salva() then closes the
 * window, while continua() clears it for another row. Accepting and rejecting meet in done(),
 * which stores the position. The help context is kept as a property of the tab widget and read
 * back when F1 is pressed.
 */
#include "recordwindow.h"
#include "shell/keyboard.h"

#include "guard.h"
#include "pages.h"
#include "windowstate.h"
#include "platform/database.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "platform/windowfit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

RecordWindow::RecordWindow(RecordWindowParams params, bool insert, QWidget *parent)
    : QDialog(parent), params_(std::move(params)), insert_(insert)
{
    setObjectName(params_.name);
    setWindowTitle(params_.caption);
    setModal(true);
    // Record windows open from their lists, not through the window registry that orders the others.
    followReadingOrder(this);

    auto *layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    for (const auto &tab : params_.tabs) {
        auto *page = new QWidget(tabs_);
        tabs_->addTab(page, tab.first);
    }
    layout->addWidget(tabs_, 1);
    followPages(this, tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(params_.tabs.size()))
            tabs_->setProperty("helpContext", params_.tabs[static_cast<size_t>(index)].second);
    });
    // The first addTab already made page 0 current, before the handler above was connected, so its
    // help context has to be set by hand.
    if (!params_.tabs.empty())
        tabs_->setProperty("helpContext", params_.tabs.front().second);

    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    // The buttons are made in the order they show, which is also the order the Tab key visits them.
    auto addContinue = [this] {
        continua_ = addButton(QStringLiteral("Cmd_cont"), QStringLiteral("&Continua"), params_.continueTip);
        continua_->setEnabled(insert_);
        connect(continua_, &QPushButton::clicked, this, [this] { continua(); });
    };
    if (params_.hasContinue && params_.continueFirst)
        addContinue();
    salva_ = addButton(QStringLiteral("Cmd_salva"), QStringLiteral("&Salva"), params_.saveTip);
    annulla_ = addButton(QStringLiteral("Cmd_annulla"), QStringLiteral("&Annulla"), params_.cancelTip);
    if (params_.hasContinue && !params_.continueFirst)
        addContinue();
    layout->addLayout(buttons_);
    connect(salva_, &QPushButton::clicked, this, [this] { salva(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { annulla(); });
    annulla_->installEventFilter(this);
}

QPushButton *RecordWindow::addButton(const QString &objectName, const QString &caption, const QString &tip, int index)
{
    // An index counts buttons, not layout items: 0 becomes layout position 1, behind the stretch
    // at 0, and a negative one becomes -1, which appends.
    auto *b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setToolTip(tip);
    // Push buttons in a QDialog are auto-default, and Enter in a field would press one of them.
    b->setAutoDefault(false);
    // The strip opens with the stretch that pushes the buttons to the right.
    buttons_->insertWidget(index < 0 ? -1 : index + 1, b);
    return b;
}

QWidget *RecordWindow::tabPage(int index) const { return tabs_->widget(index); }

QWidget *RecordWindow::plainPage()
{
    // The page is made on the first call and handed out again afterwards. The tab widget is
    // hidden, not deleted, because other methods still use it.
    if (!plainPage_) {
        tabs_->hide();
        plainPage_ = new QWidget(this);
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, plainPage_, 1);
    }
    return plainPage_;
}

int RecordWindow::helpContext() const { return tabs_->property("helpContext").toInt(); }

bool RecordWindow::runGuarded(const std::function<void()> &action) { return guarded(params_.name, action); }

void RecordWindow::salva()
{
    QString code;
    // After a database failure or a refused check the window stays open and lastSaved_ keeps its
    // earlier code.
    if (!runGuarded([&] { code = save(); }) || code.isEmpty())
        return;
    lastSaved_ = code;
    if (!modo)
        accept();
}

void RecordWindow::continua()
{
    if (!insert_) {
        if (!params_.continueRefusal.isEmpty())
            critical(params_.continueRefusal);
        return;
    }
    modo = true;
    QString code;
    const bool ok = runGuarded([&] { code = save(); });
    modo = false;
    // Suppose the last row written was "012" and the next is refused: lastSaved_ stays "012", and
    // the fields are emptied only if continueAfterRefusal is set. No_ins counts as a refusal even
    // when save() returned a code.
    if (ok && !code.isEmpty() && !No_ins)
        lastSaved_ = code;
    else if (!params_.continueAfterRefusal)
        return;
    beginNewRow();
    tabs_->setCurrentIndex(0);
    if (QWidget *first = firstField())
        first->setFocus();
}

void RecordWindow::annulla() { reject(); }

void RecordWindow::done(int result)
{
    // The position is taken while the window is still shown, as QDialog::done hides it.
    if (!params_.positionKey.isEmpty())
        savePosition(this, params_.positionKey);
    QDialog::done(result);
}

void RecordWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance after a hide; the latch keeps a later one from
    // moving the window, changing the page or calling activated() a second time.
    if (!centred_) {
        centred_ = true;
        platform::centreOver(this, nullptr);
        // Typing starts in the first field: a blank typed on a button of the strip would press it.
        tabs_->setCurrentIndex(0);
        if (QWidget *first = firstField())
            first->setFocus();
        activated();
    }
}

bool RecordWindow::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        platform::Help::show(helpContext());
        return true;
    }
    return QDialog::event(event);
}

bool RecordWindow::focusNextPrevChild(bool next) { return focusNextInPages(this, next) || QDialog::focusNextPrevChild(next); }

bool RecordWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Tabbing past the last button comes back to the first page.
    if (watched == annulla_ && event->type() == QEvent::FocusOut)
        tabs_->setCurrentIndex(0);
    return QDialog::eventFilter(watched, event);
}
