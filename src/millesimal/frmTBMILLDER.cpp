/*
 * Collects the choices for deriving one millesimal table from others and hands them to
 * `DerivedTables`. Choosing a condominium or a supercondominium refills the table lists, and a
 * condominium also brings its staircases. The `choose...` methods keep the selected codes in the
 * `k_` members, while `chooseOperation` enables just the inputs that the chosen operation needs.
 * `conferma` checks the choices, builds a `Derivation` from those members and then checks, asks
 * and runs, in that order. The window stays open afterwards, so another derivation can follow.
 */
#include "frmTBMILLDER.h"

#include "condominiums/supercondominiums.h"
#include "forms/fieldwidgets.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpReplace = 183;

// The common message for a database error while the lists of a newly chosen owner are being
// filled.
void derivedListError() { platform::MsgBox(QStringLiteral("Selezionare Supecondominio o Condominio e tabelle")); }

}  // namespace

frmTBMILLDER::frmTBMILLDER(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmTBMILLDER"));
    setWindowTitle(QStringLiteral("Tabelle millesimali derivate"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    for (int i = 0; i < 6; ++i) {
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        lists_[i]->setMinimumContentsLength(20);
        // Sizes the lists by the minimum length set above instead of by their longest entry, so
        // long names do not stretch the window.
        lists_[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    auto *owners = new QGridLayout;
    auto *condoLabel = new QLabel(QStringLiteral("Condominio"), this);
    condoLabel->setObjectName(QStringLiteral("lbl(0)"));
    auto *superLabel = new QLabel(QStringLiteral("Supercondominio"), this);
    superLabel->setObjectName(QStringLiteral("lbl(5)"));
    auto *staircaseLabel = new QLabel(ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala"), this);
    staircaseLabel->setObjectName(QStringLiteral("lbl(1)"));
    owners->addWidget(condoLabel, 0, 0);
    owners->addWidget(lists_[0], 0, 1);
    owners->addWidget(superLabel, 0, 2);
    owners->addWidget(lists_[4], 0, 3);
    owners->addWidget(staircaseLabel, 1, 0);
    owners->addWidget(lists_[1], 1, 1);
    layout->addLayout(owners);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *frameLayout = new QGridLayout(frame);
    // The position of a caption is its operation number, which `conferma` casts straight to
    // `Derivation::Op`; the order here must follow that enumeration.
    const char *captions[] = {"Copiatura", "Parti uguali", "Proporzionale", "Somma", "Sottrazione", "Moltiplicazione",
                              "Divisione"};
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        options_[i]->setObjectName(QStringLiteral("OptionTip(%1)").arg(i));
        group->addButton(options_[i], i);
        frameLayout->addWidget(options_[i], i, 0);
        // `clicked` comes from the user and not from `setChecked`, so `chooseOperation` can set
        // the button itself without being called again.
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { chooseOperation(i); });
    }
    proportion_ = new QLineEdit(frame);
    proportion_->setObjectName(QStringLiteral("txtFields(0)"));
    proportion_->setAlignment(Qt::AlignRight);
    proportion_->setMaxLength(6);
    proportion_->setEnabled(false);
    installKeyFilter(proportion_, SoloDecimaliSegno);
    frameLayout->addWidget(proportion_, 2, 1);
    const char *tableLabels[][2] = {{"lbl(2)", "Prima tabella"}, {"lbl(3)", "Seconda tabella"}, {"lbl(4)", "Tabella risultato"}};
    // List numbers of the first, second and result table; 4 is skipped because it is the
    // supercondominium list.
    const int tableLists[] = {2, 3, 5};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QString::fromUtf8(tableLabels[i][1]), frame);
        label->setObjectName(QLatin1String(tableLabels[i][0]));
        frameLayout->addWidget(label, 7 + i, 0);
        frameLayout->addWidget(lists_[tableLists[i]], 7 + i, 1);
        const int list = tableLists[i];
        connect(lists_[list], &QComboBox::activated, this, [this, list](int index) { chooseTable(list, index); });
    }
    // No operation is chosen at the start, and the second table is needed only from "Somma"
    // onwards.
    lists_[3]->setEnabled(false);
    layout->addWidget(frame);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&Conferma"), this);
    ok->setObjectName(QStringLiteral("Cmd_ins"));
    auto *exit = new QPushButton(QStringLiteral("&Esci"), this);
    exit->setObjectName(QStringLiteral("Cmd_annulla"));
    for (QPushButton *b : {ok, exit}) {
        // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter in
        // the proportion box does not press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { conferma(); });
    connect(exit, &QPushButton::clicked, this, [this] { esci(); });
    // Choosing in one owner list empties the other; passing through a list changes nothing.
    connect(lists_[0], &QComboBox::activated, this, [this](int i) {
        guarded(objectName(), [this] { fillSupers(); });
        chooseCondo(i);
    });
    connect(lists_[4], &QComboBox::activated, this, [this](int i) {
        guarded(objectName(), [this] { fillCondos(); });
        // Needed here because `chooseSuper` refills the table lists but not the staircase list,
        // which would keep the entries of the earlier condominium. `chooseCondo` does its own
        // clearing.
        clearLists();
        chooseSuper(i);
    });
    connect(lists_[1], &QComboBox::activated, this, [this](int i) { chooseStaircase(i); });
    setTabOrder(lists_[0], lists_[4]);

    // Opening.
    int current = -1;
    // If reading fails, `current` stays -1 and no condominium is preselected. `chooseCondo` is
    // called outside this block because it reports its own database errors.
    guarded(objectName(), [&] {
        fillSupers();
        fillCondos();
        current = lastEntryNamed(lists_[0], CondominioCorrente);
    });
    if (current >= 0)
        chooseCondo(current);
}

void frmTBMILLDER::fillCondos() { fillChoices(lists_[0], Condominiums::all(db_)); }

void frmTBMILLDER::fillSupers() { fillChoices(lists_[4], Supercondominiums::all(db_)); }

// Drops everything that depends on the owner, including the remembered staircase code, so that no
// staircase of one condominium is used with another.
void frmTBMILLDER::clearLists()
{
    for (int i : {1, 2, 3, 5}) {
        lists_[i]->clear();
        lists_[i]->setCurrentIndex(-1);
    }
    k_codsca.clear();
}

void frmTBMILLDER::fillTables(const MillOwner &owner)
{
    // One query serves the three lists, so they offer the same tables.
    const Choices tables = MillTables::choices(db_, owner);
    for (int i : {2, 3, 5})
        fillChoices(lists_[i], tables);
}

// Also called from the code, hence the explicit `setCurrentIndex`. A negative index only deselects
// and leaves the dependent lists alone. Clearing must come before filling, since `clearLists`
// would otherwise empty the new staircases and tables.
void frmTBMILLDER::chooseCondo(int index)
{
    lists_[0]->setCurrentIndex(index);
    if (index < 0)
        return;
    try {
        k_codcon = chosenCode(lists_[0]);
        clearLists();
        fillChoices(lists_[1], Condominiums::staircases(db_, k_codcon, ModoOlmeto));
        fillTables({false, k_codcon});
    } catch (const platform::DbError &) {
        derivedListError();
    }
}

void frmTBMILLDER::chooseSuper(int index)
{
    lists_[4]->setCurrentIndex(index);
    if (index < 0)
        return;
    try {
        k_codsup = chosenCode(lists_[4]);
        // Staircases are offered for condominiums only, so a supercondominium starts without one.
        k_codsca.clear();
        fillTables({true, k_codsup});
    } catch (const platform::DbError &) {
        derivedListError();
    }
}

void frmTBMILLDER::chooseStaircase(int index)
{
    lists_[1]->setCurrentIndex(index);
    // A staircase counts only together with a chosen condominium; otherwise the remembered code is
    // left unchanged.
    if (index < 0 || lists_[0]->currentIndex() < 0)
        return;
    k_codsca = chosenCode(lists_[1]);
}

// List 2 sets the first table's code, 3 the second's and 5 the result's. Without a chosen owner,
// or with a negative index, the code stays as it was.
void frmTBMILLDER::chooseTable(int list, int index)
{
    lists_[list]->setCurrentIndex(index);
    if (index < 0 || (lists_[0]->currentIndex() < 0 && lists_[4]->currentIndex() < 0))
        return;
    const QString code = chosenCode(lists_[list]);
    (list == 2 ? k_codtbm1 : list == 3 ? k_codtbm2 : k_codtbm3) = code;
}

// Option 1 (equal parts) needs no source table, 0 and 2 need the first, and 3 to 6 need both.
// Option 2 alone uses the proportion. For example, option 4 enables both source lists and disables
// the proportion box.
void frmTBMILLDER::chooseOperation(int option)
{
    options_[option]->setChecked(true);
    proportion_->setEnabled(option == 2);
    lists_[2]->setEnabled(option != 1);
    lists_[3]->setEnabled(option >= 3);
}

// The checks mirror what `chooseOperation` enables, so an input that the operation does not use is
// not demanded. Each refusal returns before the database is touched.
void frmTBMILLDER::conferma()
{
    int op = -1;
    for (int i = 0; i < 7; ++i)
        if (options_[i]->isChecked())
            op = i;
    auto refuse = [](const QString &text, QWidget *box = nullptr) { refuseValue(text, box, platform::Icon::None); };
    if (op < 0)
        return refuse(QStringLiteral("Selezionare un criterio di generazione !"));
    if (op != 1 && lists_[2]->currentIndex() < 0)
        return refuse(QStringLiteral("Selezionare la prima tabella !"));
    if (lists_[5]->currentIndex() < 0)
        return refuse(QStringLiteral("Specificare la tabella risultato !"));
    Derivation d;
    d.op = static_cast<Derivation::Op>(op);
    if (op == 2) {
        if (proportion_->text().isEmpty())
            return refuse(QStringLiteral("Specificare la proporzione !"), proportion_);
        const std::optional<double> p = DerivedTables::parseProportion(proportion_->text());
        if (!p)  // a lone minus sign, two commas
            return refuse(QStringLiteral("Specificare la proporzione !"), proportion_);
        d.proportion = *p;
    }
    if (op >= 3 && lists_[3]->currentIndex() < 0)
        return refuse(QStringLiteral("Selezionare la seconda tabella !"));
    d.first = k_codtbm1;
    d.second = k_codtbm2;
    d.result = k_codtbm3;
    // The list decides, not the remembered code: with no staircase selected, the derivation covers
    // the whole owner.
    d.staircase = lists_[1]->currentIndex() >= 0 ? k_codsca : QString();

    // The returns inside this block leave only the lambda, so after a refusal or an answer other
    // than Yes the window stays open with its choices intact.
    guarded(objectName(), [&] {
        if (const auto refusal = DerivedTables::check(db_, d))
            return showRefusal(*refusal);
        // The question appears only if the first call reports that it is needed, and it comes
        // before `run`, which does the replacing.
        if (DerivedTables::needsReplaceQuestion(db_, d)
            && platform::MsgBox(QStringLiteral("Valori millesimali presenti in tabella risultato, vuoi sostituire?"),
                                platform::Buttons::YesNo, platform::Icon::None, kHelpReplace)
                   != platform::Answer::Yes)
            return;
        {
            // The inner block ends the wait cursor before the closing message appears. If `run`
            // throws, that message is skipped.
            platform::WaitCursor wait;
            DerivedTables::run(db_, d);
        }
        platform::MsgBox(QStringLiteral("Valori millesimali inseriti !"), platform::Buttons::Ok,
                         platform::Icon::Information);
    });
}

// Keeps the condominium's name for the next window, where the constructor looks it up again; with
// a supercondominium chosen, the name is emptied.
void frmTBMILLDER::esci()
{
    CondominioCorrente = lists_[0]->currentIndex() >= 0 ? lists_[0]->currentText() : QString();
    reject();
}

// `QDialog` passes through here on accept, reject and close, so the position is saved whichever
// way the window ends.
void frmTBMILLDER::done(int result)
{
    savePosition(this, QStringLiteral("Tbmillder"));
    QDialog::done(result);
}
