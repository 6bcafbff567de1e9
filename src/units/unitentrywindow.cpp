/*
 * Builds and runs the common part of the windows that add units: the two selectors, helpers for
 * fields and buttons, and the closing. A derived window adds its own controls and then calls
 * start(). From there the codes are taken in order: takeCondominium() sets k_codcon and k_codsup,
 * takeStaircase() sets k_codsca, and fillCadastre() looks up the staircase by both.
 * CondominioCorrente carries the condominium's text from one window to the next.
 */
#include "unitentrywindow.h"

#include "condominiums/condominiums.h"
#include "forms/selectors.h"

#include "forms/windowstate.h"
#include "platform/database.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

UnitEntryWindow::UnitEntryWindow(platform::Database &db, const QString &name, const QString &title,
                                 const QString &positionKey, QWidget *parent)
    : QDialog(parent), db_(db), positionKey_(positionKey)
{
    setObjectName(name);
    setWindowTitle(title);
    layout_ = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    layout_->addLayout(grid_);
    grid_->addWidget(new QLabel(QStringLiteral("Condominio"), this), 0, 0);
    condo_ = new QComboBox(this);
    condo_->setObjectName(QStringLiteral("Combokey(0)"));
    grid_->addWidget(condo_, 0, 1);
    grid_->addWidget(new QLabel(ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala"), this), 1, 0);
    scala_ = new QComboBox(this);
    scala_->setObjectName(QStringLiteral("Combokey(1)"));
    grid_->addWidget(scala_, 1, 1);
}

QLineEdit *UnitEntryWindow::addField(QGridLayout *grid, int row, int col, const QString &caption,
                                     const QString &name, int maxLength)
{
    grid->addWidget(new QLabel(caption, this), row, col);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    grid->addWidget(edit, row, col + 1);
    return edit;
}

QGroupBox *UnitEntryWindow::officeBox()
{
    auto *office = new QGroupBox(QStringLiteral("Ufficio"), this);
    auto *officeLayout = new QHBoxLayout(office);
    optionS_ = new QRadioButton(QStringLiteral("Si"), office);
    optionS_->setObjectName(QStringLiteral("OptionS"));
    optionN_ = new QRadioButton(QStringLiteral("No"), office);
    optionN_->setObjectName(QStringLiteral("OptionN"));
    officeLayout->addWidget(optionS_);
    officeLayout->addWidget(optionN_);
    return office;
}

QPushButton *UnitEntryWindow::addButton(QHBoxLayout *row, const QString &name, const QString &caption,
                                        const QString &tip)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a text field
    // would press one of them.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// Must not be called from this class's constructor, since it can reach scegliCondominio(), which
// is pure virtual here. QComboBox::activated fires on a user's choice and not on a selection made
// by code, hence the direct call once chooseNamed() finds the current condominium.
void UnitEntryWindow::start()
{
    connect(condo_, &QComboBox::activated, this, [this] { scegliCondominio(); });
    connect(scala_, &QComboBox::activated, this, [this] { scegliScala(); });
    condo_->installEventFilter(this);
    fillChoices(condo_, Condominiums::all(db_));
    if (chooseNamed(condo_, CondominioCorrente) >= 0)
        scegliCondominio();
    condo_->setFocus();
}

bool UnitEntryWindow::takeCondominium()
{
    if (condo_->currentIndex() < 0)
        return false;
    k_codcon = chosenCode(condo_);
    k_codsup = Condominiums::supercondominiumOf(db_, k_codcon);
    fillChoices(scala_, Condominiums::staircases(db_, k_codcon, ModoOlmeto));
    return true;
}

QString UnitEntryWindow::chosenStaircase() const
{
    if (condo_->currentIndex() < 0 || scala_->currentIndex() < 0)
        return {};
    return chosenCode(scala_);
}

void UnitEntryWindow::takeStaircase(const QString &codsca)
{
    k_codsca = codsca;
    scalaIndex_ = scala_->currentIndex();
}

// The four edits and optionN_ start as null, so the derived window must have created them first.
// When no staircase matches, the fields keep what they showed before.
void UnitEntryWindow::fillCadastre()
{
    auto q = db_.query(QStringLiteral("SELECT ASC_SEZURB, ASC_FOGLIO, ASC_PARTIC1, ASC_PARTIC2 FROM ANSCALE "
                                      "WHERE ASC_CODCON = ? AND ASC_CODSCA = ?"),
                       {k_codcon, k_codsca});
    if (q.next()) {
        sezurb_->setText(q.text(0));
        foglio_->setText(q.text(1));
        partic1_->setText(q.text(2));
        partic2_->setText(q.text(3));
        optionN_->setChecked(true);
    }
}

// The current condominium is kept as the text shown, which start() looks up again; with nothing
// chosen it becomes empty. The position is saved before done(), which hides the dialog and may
// delete it.
void UnitEntryWindow::leave(int result)
{
    CondominioCorrente = condo_->currentIndex() < 0 ? QString() : condo_->currentText();
    savePosition(this, positionKey_);
    done(result);
}

bool UnitEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: it still goes on to the base class and the selector.
    if (watched == condo_ && event->type() == QEvent::FocusIn)
        condominiumEntered();
    return QDialog::eventFilter(watched, event);
}

void UnitEntryWindow::closeEvent(QCloseEvent *event)
{
    savePosition(this, positionKey_);
    QDialog::closeEvent(event);
}
