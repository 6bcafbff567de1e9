/*
 * Builds the dialog shared by the movement prints from a FrameShape and runs its preview. The
 * shape decides which lists, options and boxes exist. A choice in a list goes to listChosen and a
 * changed grouping box to groupChanged, where subclasses react, and the chosen codes are kept in
 * the Cod members. "Anteprima" gathers codes, dates and layout code into a PrintRequest, has it
 * checked, fills the work tables and opens the report.
 */
#include "printframe.h"

#include "printlists.h"

#include "forms/buttonbar.h"
#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/worktables.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

// Qt ignores setChecked(false) on the selected button of an exclusive set, so the exclusivity is
// lifted for the moment of the change. The property has no effect on a button inside a
// QButtonGroup, where the group's own setting rules.
void deselect(QRadioButton *option)
{
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

PrintFrame::PrintFrame(platform::Database &db, const FrameShape &shape, QWidget *parent)
    : QDialog(parent), db_(db), shape_(shape)
{
    setObjectName(shape.name);
    setWindowTitle(shape.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    // The index is the list's fixed number, not its place in the grid: a shape may leave numbers
    // out, and row is counted separately.
    for (const auto &[index, caption] : shape.lists) {
        auto *box = new QComboBox(this);
        box->setObjectName(QStringLiteral("Combokey(%1)").arg(index));
        box->setMinimumContentsLength(30);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lists_[index] = box;
        QWidget *label = nullptr;
        if (!shape.kinds.isEmpty() && (index == 0 || index == 1)) {
            kinds_[index] = new QRadioButton(shape.kinds[index], this);
            kinds_[index]->setObjectName(QStringLiteral("Option%1").arg(index + 1));
            label = kinds_[index];
        } else {
            label = new QLabel(caption, this);
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        // The label takes the row below its list: with list 5 on row 3, the label goes on row 4
        // and the next list on row 5.
        if (index == 5 && shape.accountLabel) {
            labelConto_ = new QLabel(this);
            labelConto_->setObjectName(QStringLiteral("LabelConto"));
            labelConto_->setMinimumWidth(260);
            grid->addWidget(labelConto_, row + 1, 1);
            ++row;
        }
        // activated comes only from a user's choice, so filling a list from code does not run
        // listChosen. The index is copied into the capture because the loop variable is gone by
        // the time the signal arrives.
        connect(box, &QComboBox::activated, this, [this, index = index] { guardedList([&] { listChosen(index); }); });
        ++row;
    }

    // A group of their own: options placed on the window itself would otherwise exclude, and take the
    // Tab stop from, every option of the window's frames.
    if (kinds_[0] && kinds_[1]) {
        auto *kinds = new QButtonGroup(this);
        kinds->addButton(kinds_[0]);
        kinds->addButton(kinds_[1]);
    }

    if (!shape.withoutSupplier.isEmpty()) {
        withoutSupplier_ = new QCheckBox(shape.withoutSupplier, this);
        withoutSupplier_->setObjectName(QStringLiteral("Check3"));
        grid->addWidget(withoutSupplier_, row, 1);
    }

    auto *middle = new QHBoxLayout;
    layout->addLayout(middle);
    auto *groupFrame = new QGroupBox(QStringLiteral("Raggruppati per"), this);
    auto *groupLayout = new QVBoxLayout(groupFrame);
    for (int i = 0; i < shape.groups.size(); ++i) {
        auto *box = new QCheckBox(shape.groups[i], groupFrame);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        groups_.push_back(box);
        groupLayout->addWidget(box);
        // toggled also fires when code ticks a box, which is how one grouping can drive another. A
        // box ticked inside this constructor would not reach the subclass's groupChanged, as the
        // subclass is not built yet.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { groupChanged(i, on); });
    }
    // Kept out of groups_, so its ticks do not run groupChanged and annulla has to reset it
    // separately.
    totals_ = new QCheckBox(shape.totals, groupFrame);
    totals_->setObjectName(QStringLiteral("Check2"));
    groupLayout->addWidget(totals_);
    middle->addWidget(groupFrame);
    if (!shape.orders.isEmpty()) {
        auto *orderFrame = new QGroupBox(QStringLiteral("Ordinati per"), this);
        auto *orderLayout = new QVBoxLayout(orderFrame);
        for (int i = 0; i < 2; ++i) {
            orders_[i] = new QRadioButton(shape.orders[i], orderFrame);
            orders_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 3));
            orderLayout->addWidget(orders_[i]);
        }
        middle->addWidget(orderFrame);
    }

    auto *dateFrame = new QGroupBox(this);
    auto *dateLayout = new QGridLayout(dateFrame);
    const char *dateCaptions[2] = {"Dal giorno", "Al giorno"};
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(dateFrame, QStringLiteral("MaskEdFields(%1)").arg(i));
        // Room for the whole date, however narrow the frame's other controls leave the row.
        dates_[i]->setMinimumWidth(dates_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        dateLayout->addWidget(new QLabel(QString::fromLatin1(dateCaptions[i]), dateFrame), i, 0);
        dateLayout->addWidget(dates_[i], i, 1);
    }
    middle->addWidget(dateFrame);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    const CurrencyFrame currency = makeCurrencyFrame(this);
    euro_ = currency.euro;
    lire_ = currency.lire;
    euro_->setChecked(true);
    buttons->addWidget(currency.frame);
    buttons->addStretch(1);
    QPushButton *preview = addButton(this, buttons, "Cmd_vis", QStringLiteral("A&nteprima"), shape.previewTip);
    QPushButton *cancel =
        addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"), QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"), shape.exitTip);
    connect(preview, &QPushButton::clicked, this, &PrintFrame::anteprima);
    // annulla reads the lists from the database again and is guarded here, while anteprima guards
    // its own work.
    connect(cancel, &QPushButton::clicked, this, [this] { guarded(objectName(), [this] { annulla(); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    emptyOnClose(this, [this] { MovementPrint::empty(db_); });
}

// A list the window does not have counts as not chosen, so the common code can ask about any
// index.
bool PrintFrame::chosen(int index) const
{
    const auto it = lists_.find(index);
    return it != lists_.end() && it->second->currentIndex() >= 0;
}

bool PrintFrame::groupOn(int index) const { return groups_.at(index)->isChecked(); }

void PrintFrame::setBox(QCheckBox *box, bool on)
{
    if (box->isChecked() != on)
        box->setChecked(on);
}

void PrintFrame::setUsable(std::initializer_list<QWidget *> widgets, bool usable)
{
    for (QWidget *w : widgets)
        w->setEnabled(usable);
}

void PrintFrame::empty(int index)
{
    fillChoices(list(index), {});
}

Choices PrintFrame::condominiums() const { return PrintLists::condominiums(db_); }
Choices PrintFrame::supercondominiums() const { return PrintLists::supercondominiums(db_); }
Choices PrintFrame::years(bool condominium, const QString &owner) const
{
    return PrintLists::years(db_, condominium, owner);
}

// A choice of one kind refills the other kind's list if that one held a choice. After a
// condominium is chosen CodSupercondominio keeps its old value, so it must be read only while list
// 1 has a choice, as anteprima does.
void PrintFrame::ownerListChosen(bool condo, const QString &code)
{
    if (chosen(condo ? 1 : 0))
        fill(condo ? 1 : 0, condo ? supercondominiumEntries() : condominiumEntries());
    if (condo) {
        CodCondominio = code;
    } else {
        CodCondominio.clear();
        CodSupercondominio = code;
    }
}

// Only database errors become the window's message; other exceptions pass through. Whatever the
// action had done before failing stays done.
void PrintFrame::guardedList(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::DbError &) {
        platform::MsgBox(shape_.failureMessage);
    }
}

void PrintFrame::setTotalsAvailability(bool available) { totals_->setEnabled(available); }

void PrintFrame::anteprima()
{
    PrintRequest r;
    r.kind = shape_.kind;
    // displayText keeps the blanks of the input mask, so an empty field arrives as "__/__/____";
    // text would drop them.
    r.start = dates_[0]->displayText();
    r.end = dates_[1]->displayText();
    r.euro = euro_->isChecked();
    // The Cod members outlive an emptied list, so each code counts only while its list shows a
    // choice.
    if (chosen(0))
        r.codcon = CodCondominio;
    if (chosen(1))
        r.codsup = CodSupercondominio;
    if (chosen(2))
        r.codges = CodGestione;
    completeRequest(r);
    // A combination of choices without a row gives an empty code, which check refuses just below.
    r.layout = layoutCode(layoutTable(), layoutState());
    if (const auto refusal = MovementPrint::check(r)) {
        // The field of a refusal is an index into dates_; a negative one belongs to no date.
        refuseValue(*refusal, refusal->field >= 0 ? dates_[refusal->field] : nullptr);
        return;
    }
    guarded(objectName(), [&] {
        gatherForPrint(
            [&] {
                // The preview is handed the database and a template name but not the request, so
                // the rows must be in the work tables before it opens.
                MovementPrint::fill(db_, r);
                // Several windows print under the movements' title: each job goes under its window's caption.
                platform::Report::preview(db_, platform::templatePath(MovementPrint::templateName(r)),
                                          MovementPrint::title(r.kind), this, window()->windowTitle());
            },
            [this] { MovementPrint::empty(db_); });
    });
}

