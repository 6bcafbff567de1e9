/*
 * Lets the user choose a condominium or supercondominium, an account and two dates, then prints
 * payment slips for the owners with amounts due. The choices collect in context_: a new scope
 * writes the description lines, a chosen account its bank details, and gathered the two dates.
 * Both prints begin with gathered, which makes the checks and returns the owners; one then draws
 * on the bank's form, the other fills a work table and previews it through a template.
 */
#include "frmSTBB.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/printstep.h"
#include "forms/selectors.h"
#include "forms/worktables.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/report.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The order of the steps matters: all labels must exist before the loop that makes them bold, and
// onScope is set before load, so that a scope reported while loading finds its handler.
frmSTBB::frmSTBB(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTBB"));
    setWindowTitle(QStringLiteral("Moduli di versamenti bancari"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    selection_ = new SlipSelection(db_, {&Condominiums::all, &Supercondominiums::all, &Dues::ownerNames}, this, grid,
                                   true);
    auto label = [&](const QString &name, const QString &text, int row, int column) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        grid->addWidget(l, row, column);
    };
    label(QStringLiteral("lbl(5)"), QStringLiteral("Conto corrente"), 1, 0);
    accounts_ = new QComboBox(this);
    accounts_->setObjectName(QStringLiteral("Combokey(2)"));
    accounts_->setMinimumContentsLength(20);
    accounts_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    grid->addWidget(accounts_, 1, 1);
    label(QStringLiteral("lbl(8)"), QStringLiteral("Data invito pagamento"), 4, 0);
    label(QStringLiteral("lbl(9)"), QStringLiteral("Da pagare entro il"), 4, 2);
    for (int i = 0; i < 2; ++i) {
        // For i = 0 and 1 the names end in (2) and (3), and the fields go to columns 1 and 3,
        // beside their labels in 0 and 2.
        slipDates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i + 2));
        grid->addWidget(slipDates_[i], 4, 1 + 2 * i, Qt::AlignLeft);
    }
    // Every label in bold, the selection's too.
    for (QLabel *l : findChildren<QLabel *>()) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
    }
    // Qt's default tab order follows creation, and accounts_ is created after the selection's
    // fields; these two calls put it between the scope and the first date.
    setTabOrder(selection_->Combokey(1), accounts_);
    setTabOrder(accounts_, selection_->MaskEdFields(0));

    auto *buttons = new QHBoxLayout;
    // The two prints differ in paper: each button says which, with an access key of its own.
    QPushButton *print = addButton(this, buttons, "Cmd_sta", QStringLiteral("&Stampa modulo banca"),
                                   QStringLiteral("Stampa i bollettini sul modulo prestampato della banca del conto"));
    QPushButton *generic = addButton(this, buttons, "Cmd_stagen", QStringLiteral("Stampa &generici"),
                                     QStringLiteral("Stampa i bollettini generici su carta bianca"));
    buttons->addStretch(1);
    QPushButton *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                                    QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(print, &QPushButton::clicked, this, &frmSTBB::stampa);
    connect(generic, &QPushButton::clicked, this, &frmSTBB::stampaGenerica);
    connect(cancel, &QPushButton::clicked, this, &frmSTBB::annulla);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    // QComboBox emits activated when the user picks an entry, not when code changes the list, so
    // refilling the accounts does not trigger a read.
    connect(accounts_, &QComboBox::activated, this, &frmSTBB::chooseAccount);

    selection_->failureMessage = QStringLiteral("Selezionare Supercondominio o Condominio e conto corrente");
    selection_->onScope = [this] {
        // The old accounts go before the queries run: if one fails, the list does not offer
        // accounts of the previous scope.
        fillChoices(accounts_, {});
        BankSlips::descriptionLines(db_, selection_->super(), selection_->scopeCode(), context_.descr1,
                                    context_.descr2);
        fillChoices(accounts_, Dues::accountsOf(db_, selection_->super(), selection_->scopeCode()));
    };
    selection_->load();
}

// Indexes 0 and 1 belong to the selection, 2 and 3 to this window: 3 gives slipDates_[1]. The
// index must lie between 0 and 3.
QLineEdit *frmSTBB::MaskEdFields(int index) const
{
    return index < 2 ? selection_->MaskEdFields(index) : slipDates_[index - 2];
}

// Reads the bank details at the moment of the choice, so the prints take them from context_
// without another query. A DbError is caught here because an exception must not leave a Qt slot.
void frmSTBB::chooseAccount(int index)
{
    chooseQuietly(accounts_, index);
    try {
        context_.account = BankSlips::account(db_, chosenCode(accounts_));
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

void frmSTBB::annulla()
{
    selection_->reset();
    fillChoices(accounts_, {});
    for (QLineEdit *date : slipDates_)
        date->setText(kEmptyDate);
}

std::optional<Dues::Result> frmSTBB::gathered(const DirectPrint *print)
{
    // The function handed to check adds this window's own conditions to the selection's: an
    // account and two acceptable dates.
    const std::optional<SlipChoice> choice = selection_->check(
        [this] { return accountChosen(accounts_) && checkDateFields({slipDates_[0], slipDates_[1]}); });
    if (!choice)
        return std::nullopt;
    // The generic print passes no DirectPrint and so skips the printer test.
    if (print && !printerInstalled(*print))
        return std::nullopt;
    std::optional<Dues::Result> result;
    guarded(objectName(), [&] {
        // The result may already be set when gatherForPrint returns false; clearing it leaves the
        // test below a single sign of failure.
        if (!gatherForPrint([&] { result = Dues::RaccogliDovuti(db_, *choice); }, [this] { Dues::empty(db_); }))
            result.reset();
    });
    if (!result)
        return std::nullopt;
    if (!result->anyRow) {
        platform::MsgBox(Dues::kNoRows, platform::Buttons::Ok, platform::Icon::Critical);
        return std::nullopt;
    }
    // The dates print as their fields show them, the empty mask included.
    context_.invitation = slipDates_[0]->displayText();
    // With an input mask, QLineEdit::text() leaves out the blank characters, so an empty date
    // would lose its underscores; displayText() keeps them.
    context_.payBy = slipDates_[1]->displayText();
    return result;
}

void frmSTBB::stampa()
{
    // Filled in before gathered is called, since the printer test there needs it.
    DirectPrint print;
    print.source = objectName();
    print.title = windowTitle();
    print.db = &db_;  // the slip numbers are kept only for slips printed
    print.preprintedForm = true;
    print.stoppable = true;
    print.empty = [this] { Dues::empty(db_); };
    const std::optional<Dues::Result> dues = gathered(&print);
    if (!dues)
        return;
    // Exactly the codes that have a form: the postal "PTI", small letters or none are no bank's form.
    if (!BankSlips::hasLayout(context_.account.codban)) {
        platform::MsgBox(QStringLiteral("Modulo bancario non previsto!"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return;
    }
    // The owners come from the result in memory. printLayout returns nothing that could be a
    // refusal, so the step reports none.
    printDirect(print, [&](platform::Printer &printer) -> std::optional<Refusal> {
        BankSlips::printLayout(db_, printer, dues->owners, context_);
        return std::nullopt;
    });
}

void frmSTBB::stampaGenerica()
{
    const std::optional<Dues::Result> dues = gathered();
    if (!dues)
        return;
    guarded(objectName(), [&] {
        gatherForPrint(
            [&] {
                // The rows must be in TMPSTBAN before the preview opens, because stBan prints from
                // that table. The clean-up passed below therefore empties it together with the
                // work tables of the gathering.
                BankSlips::fillGeneric(db_, dues->owners, context_);
                platform::Report::preview(db_, platform::templatePath(QStringLiteral("stBan")),
                                          QStringLiteral("Stampa modulo bancario generico"), this);
            },
            [this] { BankSlips::empty(db_); });
    });
}
