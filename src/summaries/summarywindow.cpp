/*
 * Builds the dialog of one summary print from its SummarySetup and carries a choice from the
 * controls to the report preview. buildControls() creates just the controls the setup asks for, so
 * the pointers of the others stay null. While the user chooses, ownerLeft(), chooseGroup() and
 * chooseYear() refill the lists that depend on the choice, then call the derived window's hooks.
 * anteprima() turns what is on screen into a Choice, finds the template digit, lets the derived
 * fill() write the rows, and previews the template. The owner taken on leaving the picker is kept
 * in owner_, which the owner's lists and the print both read.
 */
#include "summarywindow.h"

#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/worktables.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "shell/keyfilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPushButton *summaryButton(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // Push buttons in a QDialog are auto-default, so Enter in a text field would press one of
    // them; this turns that off.
    b->setAutoDefault(false);
    return b;
}

QLabel *summaryLabel(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

}  // namespace

SummaryWindow::SummaryWindow(platform::Database &db, SummarySetup setup, QWidget *parent)
    : QDialog(parent), db_(db), setup_(std::move(setup))
{
    setObjectName(setup_.name);
    setWindowTitle(setup_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();

    if (picker_)
        fillChoices(picker_, Summaries::persons(db_));
    // setChecked() emits toggled but not clicked, so optionClicked() does not run here. It must
    // not: it ends in a virtual hook, and during this constructor a call would not reach the
    // derived window.
    if (setup_.options)
        options_[0]->setChecked(true);
    // Lists of everything can be filled at once. The owner's lists wait for ownerLeft(), since no
    // owner is known yet.
    if (setup_.lists == SummarySetup::Lists::All) {
        fillGroupList(0);
        fillGroupList(1);
    }
}

void SummaryWindow::buildControls()
{
    auto *grid = new QGridLayout;
    int row = 0;
    if (setup_.owner != SummarySetup::Owner::None) {
        picker_ = new QComboBox(this);
        picker_->setObjectName(QStringLiteral("DBComboPro"));
        picker_->setMinimumWidth(320);
        grid->addWidget(summaryLabel(this, QStringLiteral("Proprietario")), row, 0);
        grid->addWidget(picker_, row++, 1, 1, 3);
        // Two ways lead to ownerLeft(): leaving the picker, seen by eventFilter(), and picking an
        // entry. With AtPrint neither is connected, and anteprima() reads the picker itself.
        if (setup_.owner == SummarySetup::Owner::OnLeave) {
            picker_->installEventFilter(this);
            connect(picker_, &QComboBox::activated, this, [this] { ownerLeft(); });
        }
    }
    if (setup_.lists != SummarySetup::Lists::None) {
        const char *captions[2] = {"Condominio", "Supercondominio"};
        QGridLayout *target = grid;
        int at = row;
        // With options, the lists go one under the other in a frame of their own; without, side by
        // side on one grid row. Adding the radio buttons to the frame's layout makes the frame
        // their parent, and radio buttons exclude each other among siblings, so this pair forms
        // its own group.
        if (setup_.options) {
            auto *frame = new QGroupBox(this);
            frame->setObjectName(QStringLiteral("Frame2"));
            target = new QGridLayout(frame);
            at = 0;
            grid->addWidget(frame, row++, 0, 1, 4);
        } else {
            ++row;
        }
        for (int i = 0; i < 2; ++i) {
            groups_[i] = new QComboBox(this);
            groups_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
            groups_[i]->setMinimumWidth(200);
            if (setup_.options) {
                options_[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
                options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
                target->addWidget(options_[i], at + i, 0);
                target->addWidget(groups_[i], at + i, 1);
                // clicked comes from the user, not from setChecked(), so code that switches the
                // scope has to call optionClicked() itself, as chooseGroup() and
                // selectCondominiumScope() do.
                connect(options_[i], &QRadioButton::clicked, this, [this, i] { optionClicked(i == 1); });
            } else {
                auto *label = summaryLabel(this, QString::fromLatin1(captions[i]));
                label->setObjectName(QStringLiteral("lbl(%1)").arg(i));
                target->addWidget(label, at, i * 2);
                target->addWidget(groups_[i], at, i * 2 + 1);
            }
            // activated is emitted for a user's pick and not when code changes the current entry,
            // so refilling a list does not start chooseGroup() again.
            connect(groups_[i], &QComboBox::activated, this, [this, i](int index) { chooseGroup(i, index); });
        }
    }
    if (setup_.yearList >= 0) {
        years_ = new QComboBox(this);
        years_->setObjectName(QStringLiteral("Combokey(%1)").arg(setup_.yearList));
        years_->setMinimumWidth(200);
        grid->addWidget(summaryLabel(this, QStringLiteral("Gestione")), row, 0);
        grid->addWidget(years_, row++, 1);
        connect(years_, &QComboBox::activated, this, [this](int index) { chooseYear(index); });
    }
    const char *dateCaptions[2] = {"Dal giorno", "Al giorno"};
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        grid->addWidget(summaryLabel(this, QString::fromLatin1(dateCaptions[i])), row, i * 2);
        grid->addWidget(dates_[i], row, i * 2 + 1);
    }
    ++row;

    auto *details = new QHBoxLayout;
    if (!setup_.boxes.empty()) {
        auto *frame = new QGroupBox(QStringLiteral("Con dettaglio"), this);
        frame->setObjectName(QStringLiteral("Frame1"));
        auto *column = new QVBoxLayout(frame);
        for (const SummarySetup::Box &b : setup_.boxes) {
            auto *check = new QCheckBox(QString::fromUtf8(b.caption), frame);
            check->setObjectName(QStringLiteral("Check1(%1)").arg(b.index));
            column->addWidget(check);
            // Keyed by the box's own index, not by its place in the frame: the template digit and
            // the chain go by this index, whatever order the setup shows the boxes in.
            boxes_[b.index] = check;
            const int index = b.index;
            connect(check, &QCheckBox::clicked, this, [this, index] { boxClicked(index); });
        }
        details->addWidget(frame);
    }
    if (setup_.minimum) {
        auto *label = summaryLabel(this, QStringLiteral("Importo minimo €"));
        minimum_ = new QLineEdit(Summaries::kNoMinimumText, this);
        minimum_->setObjectName(QStringLiteral("txtFields(0)"));
        minimum_->setMaxLength(15);
        minimum_->setAlignment(Qt::AlignRight);
        // This class neither enables nor reads the field: anteprima() leaves choice.minimum at
        // kNoMinimum. A derived window reaches the field through minimum() and can set the amount
        // in checkLast().
        minimum_->setEnabled(false);
        minimum_->installEventFilter(this);
        installKeyFilter(minimum_, SoloDecimaliSegno);
        details->addWidget(label);
        details->addWidget(minimum_);
    }
    details->addStretch(1);

    auto *buttons = new QHBoxLayout;
    auto *preview = summaryButton(this, "Cmd_vis", QStringLiteral("A&nteprima"), setup_.previewTip);
    buttons->addWidget(preview);
    const CurrencyFrame currency = makeCurrencyFrame(this);
    euro_ = currency.euro;
    euro_->setChecked(true);
    buttons->addWidget(currency.frame);
    buttons->addStretch(1);
    connect(preview, &QPushButton::clicked, this, [this] { anteprima(); });
    if (setup_.cancel) {
        auto *cancel = summaryButton(this, "Cmd_annulla", QStringLiteral("&Annulla"),
                                     QStringLiteral("Annulla i dati impostati"));
        buttons->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, [this] { annulla(); });
    }
    auto *exit = summaryButton(this, "Cmd_esci", QStringLiteral("&Esci"), setup_.exitTip);
    buttons->addWidget(exit);
    connect(exit, &QPushButton::clicked, this, [this] { esci(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(details);
    layout->addLayout(buttons);
    emptyOnClose(this, [this] { Summaries::empty(db_); });
}

// Any index from 2 up means the year list, so list(2) and list(3) give the same box. The result is
// null where the setup has no such list.
QComboBox *SummaryWindow::list(int index) const { return index < 2 ? groups_[index] : years_; }

QCheckBox *SummaryWindow::box(int index) const
{
    // find() and not operator[], which would insert a null entry for an absent box, and setBoxes()
    // would then dereference it.
    const auto it = boxes_.find(index);
    return it == boxes_.end() ? nullptr : it->second;
}

// Needs a setup with group lists. For an owner's lists it queries with owner_, so owner_ must be
// set before the call.
void SummaryWindow::fillGroupList(int index)
{
    Choices choices;
    if (setup_.lists == SummarySetup::Lists::Owner)
        choices = index == 0 ? Summaries::ownerCondominiums(db_, owner_) : Summaries::ownerSupercondominiums(db_, owner_);
    else
        choices = index == 0 ? Summaries::condominiums(db_) : Summaries::supercondominiums(db_);
    fillChoices(groups_[index], choices);
}

void SummaryWindow::emptyLists()
{
    // Without a value, listsOwner_ differs from any owner, even the same one as before, so the
    // next ownerLeft() fills the lists again.
    listsOwner_.reset();
    for (QComboBox *l : {groups_[0], groups_[1], years_})
        if (l)
            fillChoices(l, {});
}

// setChecked() does not emit clicked, so the chain rule of boxClicked() is not applied and
// boxesChanged() runs once, after all the boxes are set.
void SummaryWindow::setBoxes(bool checked, bool enabled)
{
    for (auto &entry : boxes_) {
        entry.second->setChecked(checked);
        entry.second->setEnabled(enabled);
    }
    boxesChanged();
}

// The option button decides where there is one, even with nothing chosen in its list. Without
// options, a choice in the second list is what makes the scope supercondominiums.
bool SummaryWindow::supercondominiumScope() const
{
    if (setup_.options)
        return options_[1]->isChecked();
    return groups_[1] && !chosenCode(groups_[1]).isEmpty();
}

void SummaryWindow::selectCondominiumScope()
{
    if (!setup_.options || options_[0]->isChecked())
        return;
    options_[0]->setChecked(true);
    optionClicked(false);
}

void SummaryWindow::ownerLeft()
{
    // Taken even when empty, so clearing the picker also clears the owner used by the print.
    owner_ = chosenCode(picker_);
    ownerName_ = owner_.isEmpty() ? QString() : picker_->currentText();
    // Passing through the owner's list without changing it keeps what was chosen in the others.
    if (setup_.lists == SummarySetup::Lists::Owner && listsOwner_ != owner_) {
        fillGroupList(0);
        fillGroupList(1);
        // Set after both fills: if one of them throws, the old value stays, and leaving the picker
        // again with the same owner tries once more.
        listsOwner_ = owner_;
    }
}

void SummaryWindow::optionClicked(bool super)
{
    if (!setup_.optionHandlers)
        return;
    QComboBox *other = groups_[super ? 0 : 1];
    // Refilling is how the other scope loses its choice, so it is done just when there is one to
    // lose, and for an owner's lists just when an owner is known. scopeClicked() is called either
    // way and told which case it was.
    const bool refill = !chosenCode(other).isEmpty()
                        && (setup_.lists != SummarySetup::Lists::Owner || !owner_.isEmpty());
    if (refill)
        fillGroupList(super ? 0 : 1);
    scopeClicked(refill);
}

// Catches database errors and nothing else. What the action did before the failure stays done; the
// steps after it, hooks included, are skipped.
void SummaryWindow::listStep(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::DbError &) {
        platform::MsgBox(setup_.listFailure, platform::Buttons::Ok, platform::Icon::None);
    }
}

void SummaryWindow::chooseGroup(int which, int index)
{
    listStep([&] {
        QComboBox *chosen = groups_[which];
        // After a user's pick the box already shows this entry. A direct call may come with
        // another one current, and the steps below read the code from the box.
        if (chosen->currentIndex() != index)
            chooseQuietly(chosen, index);
        // Choosing from the list of the other scope switches the scope too, and its click handling
        // is run by hand.
        if (setup_.options && !options_[which]->isChecked()) {
            options_[which]->setChecked(true);
            optionClicked(which == 1);
        }
        // Keeps a choice in one group list at a time. It is needed besides optionClicked(), which
        // does nothing without optionHandlers and is not called when there are no options.
        const int other = which == 0 ? 1 : 0;
        if (!chosenCode(groups_[other]).isEmpty()
            && (setup_.lists != SummarySetup::Lists::Owner || !owner_.isEmpty()))
            fillGroupList(other);
        // The years belong to the group just chosen, so they are read again at each choice. The
        // hook comes last and finds the lists already refilled.
        if (years_)
            fillChoices(years_, Summaries::years(db_, which == 1, chosenCode(chosen)));
        groupChosen();
    });
}

void SummaryWindow::chooseYear(int index)
{
    listStep([&] {
        if (years_->currentIndex() != index)
            chooseQuietly(years_, index);
        // A year means something only within a group: with none chosen the entry stays selected
        // but the hook is not called.
        if (chosenCode(groups_[0]).isEmpty() && chosenCode(groups_[1]).isEmpty())
            return;
        yearChosen();
    });
}

void SummaryWindow::boxClicked(int index)
{
    // Keeps the checked boxes a leading run. With boxes 0 to 3 empty, checking 2 also checks 0 and
    // 1; unchecking 1 then clears 2 and leaves 0 alone. setChecked() emits no clicked, so the
    // handler does not call itself.
    if (setup_.chain) {
        const bool checked = boxes_[index]->isChecked();
        for (auto &[i, check] : boxes_) {
            if (checked && i < index)
                check->setChecked(true);
            if (!checked && i > index)
                check->setChecked(false);
        }
    }
    boxesChanged();
}

bool SummaryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A message box or another window taking the focus is not the user leaving the owner: the choices made in
    // the lists stay.
    if (watched == picker_ && focusLeftByUser(event))
        listStep([this] { ownerLeft(); });
    return QDialog::eventFilter(watched, event);
}

// The checks run in a fixed order: the window's first check, owner, dates, template digit, the
// window's last check. The first one that fails ends the print before the work table is touched.
void SummaryWindow::anteprima()
{
    if (!checkFirst())
        return;
    Summaries::Choice choice;
    // With OnLeave the owner is the one taken by ownerLeft(), the same the lists were filled for,
    // and not whatever the picker shows now.
    if (setup_.owner == SummarySetup::Owner::AtPrint) {
        choice.owner = chosenCode(picker_);
        choice.ownerName = choice.owner.isEmpty() ? QString() : picker_->currentText();
    } else {
        choice.owner = owner_;
        choice.ownerName = ownerName_;
    }
    if (setup_.owner != SummarySetup::Owner::None && choice.owner.isEmpty()) {
        critical(QStringLiteral("Selezionare un proprietario!"));
        return;
    }
    // One date without the other is refused; none at all means no period, and from, to and period
    // stay empty.
    const bool given[2] = {!noDateTyped(dates_[0]->displayText()), !noDateTyped(dates_[1]->displayText())};
    if (given[0] != given[1]) {
        refuseValue(QStringLiteral("Selezionare entrambe le date!"), dates_[0]);
        return;
    }
    if (given[0]) {
        // A date typed but never left is checked here as on leaving it.
        if (!checkDateFields({dates_[0], dates_[1]}))
            return;
        choice.from = typedDate(dates_[0]->displayText());
        choice.to = typedDate(dates_[1]->displayText());
        // Equal dates pass and give a period of one day.
        if (choice.to < choice.from) {
            refuseValue(QStringLiteral("La data finale deve essere maggiore di quella iniziale!"), dates_[1]);
            return;
        }
        choice.period = Summaries::periodText(dates_[0]->displayText(), dates_[1]->displayText());
    }

    Summaries::DigitState state;
    // Both group lists are created together, so testing the first for null covers the second.
    state.group = groups_[0] && (!chosenCode(groups_[0]).isEmpty() || !chosenCode(groups_[1]).isEmpty());
    state.year = years_ && !chosenCode(years_).isEmpty();
    // Four positions by box index, with absent boxes as 0: boxes 0 and 1 checked out of 0 to 2
    // give "1100".
    for (int i = 0; i < 4; ++i)
        state.boxes += box(i) && box(i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    // A combination without a rule in the window's table has no template, so it is refused before
    // any rows are gathered.
    const auto digit = Summaries::digitOf(*setup_.digits, state);
    if (!digit) {
        critical(QStringLiteral("Selezione - raggruppamento non previsto!"));
        return;
    }
    if (groups_[0]) {
        // The group is read from the list of the scope in force; an empty code there means all of
        // that scope.
        choice.supercondominiums = supercondominiumScope();
        choice.group = chosenCode(groups_[choice.supercondominiums ? 1 : 0]);
    }
    if (years_)
        choice.year = chosenCode(years_);
    if (!checkLast(choice))
        return;

    guarded(setup_.name, [&] {
        int written = 0;
        if (!gatherForPrint([&] { written = fill(choice); }, [this] { Summaries::empty(db_); }))
            return;
        // Zero rows stop the print just in windows that refuse it; the others preview an empty
        // report.
        if (written == 0 && refusesEmpty()) {
            platform::MsgBox(QStringLiteral("Nessun dato selezionato!"), platform::Buttons::Ok,
                             platform::Icon::Information);
            return;
        }
        // Base ABC with digit 3 gives ABC3E when the euro button is checked and ABC3L otherwise.
        const QString name = setup_.templateBase + *digit + (euro_->isChecked() ? QLatin1Char('E') : QLatin1Char('L'));
        platform::Report::preview(db_, platform::templatePath(name), setup_.caption, this);
    });
}
