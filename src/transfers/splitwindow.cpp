/*
 * Builds the selection window shared by the two splits and runs the one that kind_ names. Each
 * list's activated signal leads to a choose method, which stores the chosen code in a member and
 * refills or empties the lists that depend on it. A condominium or supercondominium has to be
 * chosen first, because the year and unit handlers return at once without one. On preview,
 * anteprima packs the stored codes into a SplitCommon::Choice, passes it to the split's run
 * function and opens the report only if run refuses nothing.
 */
#include "splitwindow.h"

#include "sellersplit.h"
#include "shares.h"
#include "tenancysplit.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/yearchoice.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


namespace {

// guardedChoice shows this one text for any DbError, whatever its cause, including the two that
// chooseYear throws itself.
const QString kSplitFailure = QStringLiteral("Selezionare Supercondominio o Condominio e gestione");

QLabel *splitLabel(const QString &text, int index, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lbl(%1)").arg(index));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

SplitWindow::SplitWindow(platform::Database &db, Kind kind, QWidget *parent) : QDialog(parent), db_(db), kind_(kind)
{
    const bool tenancy = kind_ == Kind::Tenancy;
    setObjectName(tenancy ? QStringLiteral("frmCLC") : QStringLiteral("frmSUD"));
    setWindowTitle(tenancy ? QStringLiteral("Suddivisione spese locatore/conduttore")
                           : QStringLiteral("Stampa suddivisione quote di spesa per cessioni"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    for (int i = 0; i < 5; ++i) {
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        lists_[i]->setMinimumContentsLength(i == 1 ? 20 : 25);
    }
    auto *grid = new QGridLayout;
    grid->addWidget(splitLabel(QStringLiteral("Condominio"), 0, this), 0, 0);
    grid->addWidget(lists_[0], 0, 1);
    grid->addWidget(splitLabel(QStringLiteral("Supercondominio"), 1, this), 0, 2);
    grid->addWidget(lists_[1], 0, 3);
    // Label and list numbers differ here: lbl(2) stands beside lists_[3] and lbl(3) beside
    // lists_[2]. Code must index lists_ by the list's own number, not by its label's.
    grid->addWidget(splitLabel(QStringLiteral("Gestione"), 2, this), 1, 0);
    grid->addWidget(lists_[3], 1, 1);
    grid->addWidget(splitLabel(QStringLiteral("Scala"), 4, this), 2, 0);
    grid->addWidget(lists_[4], 2, 1);
    grid->addWidget(splitLabel(QStringLiteral("U.I."), 3, this), 3, 0);
    grid->addWidget(lists_[2], 3, 1);
    // Only the tenancy window gets the role buttons. For Transfers landlord_ and tenant_ stay
    // null, so anteprima tests tenant_ before using it.
    if (tenancy) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("Frame4"));
        // Both buttons have the frame as parent, which is what makes Qt treat them as exclusive:
        // checking one unchecks the other.
        landlord_ = new QRadioButton(QStringLiteral("Locatore/proprietario"), frame);
        landlord_->setObjectName(QStringLiteral("Option1(0)"));
        tenant_ = new QRadioButton(QStringLiteral("Conduttore/inquilino"), frame);
        tenant_->setObjectName(QStringLiteral("Option1(1)"));
        auto *options = new QVBoxLayout(frame);
        for (QRadioButton *o : {landlord_, tenant_}) {
            QFont bold = o->font();
            bold.setBold(true);
            o->setFont(bold);
            options->addWidget(o);
        }
        tenant_->setChecked(true);
        grid->addWidget(frame, 1, 3, 2, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *preview = addButton(this, buttons, "Cmd_sta", QStringLiteral("A&nteprima"),
                                     tenancy ? TenancySplit::kTitle : SellerSplit::kTitle);
    QPushButton *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                                    QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(
        this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
        tenancy ? QStringLiteral("Esci dalla maschera suddivisione spese locatore/conduttore")
                : QStringLiteral("Esci dalla maschera suddivisione quote di spesa per subentri"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(preview, &QPushButton::clicked, this, &SplitWindow::anteprima);
    connect(cancel, &QPushButton::clicked, this, &SplitWindow::annulla);
    connect(exit, &QPushButton::clicked, this, &SplitWindow::esci);
    pressOnEnterAndEsc(this, preview, exit);
    // QComboBox emits activated only when the user picks an entry, not when code sets the index.
    // The handlers can therefore refill and reset lists without setting each other off.
    connect(lists_[0], &QComboBox::activated, this, &SplitWindow::chooseCondominium);
    connect(lists_[1], &QComboBox::activated, this, &SplitWindow::chooseSupercondominium);
    connect(lists_[2], &QComboBox::activated, this, &SplitWindow::chooseUnit);
    connect(lists_[3], &QComboBox::activated, this, &SplitWindow::chooseYear);
    connect(lists_[4], &QComboBox::activated, this, &SplitWindow::chooseStaircase);

    fillOwners();
    // Preselects the condominium that esci left in CondominioCorrente. A negative index means no
    // entry has that name, and the window then opens with no choice made. The handler is called
    // directly because setting an index from code emits no activated signal.
    const int current = lastEntryNamed(lists_[0], CondominioCorrente);
    if (current >= 0)
        chooseCondominium(current);
}

// Loads the two lists that depend on no other choice, unfiltered. The constructor and annulla both
// start from this state.
void SplitWindow::fillOwners()
{
    fillChoices(lists_[0], choicesFrom(db_, QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO ORDER BY ACO_DESCRB")));
    fillChoices(lists_[1], choicesFrom(db_, QStringLiteral("SELECT ASU_DESCRB, ASU_CODSUP FROM ANSUPER ORDER BY ASU_DESCRB")));
}

// Runs a list's action and turns a DbError into a message and a false result. Nothing is rolled
// back: members assigned before the error keep their new values, so a caller that needs a clean
// state must restore it, as chooseYear does. Other exceptions pass through.
bool SplitWindow::guardedChoice(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const platform::DbError &) {
        platform::MsgBox(kSplitFailure);
        return false;
    }
}

// Lists the units of codcon_, which must be set beforehand. A null codsca means every staircase,
// while an empty but non-null one still adds the filter. Because of the inner join, a unit without
// a matching ANSCALE row is not listed.
void SplitWindow::fillUnits(const QString &codsca)
{
    QString sql = QStringLiteral("SELECT ANINTER.AIN_DESCR, ANINTER.AIN_CODINT FROM ANSCALE JOIN ANINTER "
                                 "ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA "
                                 "WHERE ANSCALE.ASC_CODCON = ?");
    platform::Params params{codcon_};
    if (!codsca.isNull()) {
        sql += QStringLiteral(" AND ANSCALE.ASC_CODSCA = ?");
        params << codsca;
    }
    fillChoices(lists_[2], choicesFrom(db_, sql + QStringLiteral(" ORDER BY ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD"),
                                     params));
}

// The two kinds part here. Transfers drops every earlier choice and offers all units of the
// condominium at once. Tenancy keeps a chosen supercondominium and empties the unit list.
void SplitWindow::chooseCondominium(int index)
{
    guardedChoice([&] {
        chooseQuietly(lists_[0], index);
        const QString years = QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ? "
                                             "ORDER BY AGE_DTINI DESC");
        if (kind_ == Kind::Transfers) {
            codsup_.clear();
            codges_.clear();
            codint_.clear();
            codsca_.clear();
            // A condominium and a supercondominium are not chosen together here.
            if (lists_[1]->currentIndex() >= 0)
                fillChoices(lists_[1], choicesFrom(db_, QStringLiteral("SELECT ASU_DESCRB, ASU_CODSUP FROM ANSUPER "
                                                                     "ORDER BY ASU_DESCRB")));
            codcon_ = chosenCode(lists_[0]);
            fillChoices(lists_[3], choicesFrom(db_, years, {codcon_}));
            // ModoOlmeto sorts the staircases by description instead of by code. The tenancy
            // branch below sorts by code in either mode.
            fillChoices(lists_[4], choicesFrom(db_, QStringLiteral("SELECT ASC_DESCR, ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = ? ")
                                                      + (ModoOlmeto ? QStringLiteral("ORDER BY ASC_DESCR")
                                                                    : QStringLiteral("ORDER BY ASC_CODSCA")),
                                                  {codcon_}));
            // The null string asks fillUnits for the units of all staircases, since none has been
            // chosen yet.
            fillUnits(QString());
            return;
        }
        codcon_ = chosenCode(lists_[0]);
        codsca_.clear();
        codint_.clear();
        fillChoices(lists_[4], choicesFrom(db_, QStringLiteral("SELECT ASC_DESCR, ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = ? "
                                                             "ORDER BY ASC_CODSCA"),
                                         {codcon_}));
        // codint_ has just been cleared, so the previous condominium's units must not stay on
        // offer.
        lists_[2]->clear();
        // With a supercondominium chosen, the year list holds the supercondominium's years, and
        // the chosen year outlives a change of condominium. Only without one do the years follow
        // the condominium.
        if (lists_[1]->currentIndex() < 0) {
            codges_.clear();
            fillChoices(lists_[3], choicesFrom(db_, years, {codcon_}));
        }
    });
}

// Transfers stops once the code is stored. Tenancy goes on to narrow condominiums and years to the
// supercondominium.
void SplitWindow::chooseSupercondominium(int index)
{
    guardedChoice([&] {
        chooseQuietly(lists_[1], index);
        codsup_ = chosenCode(lists_[1]);
        if (kind_ == Kind::Transfers)
            return;
        // The codes are cleared together with their lists, because choice() copies the members as
        // they are and would otherwise pass on a code that no list shows.
        codcon_.clear();
        codges_.clear();
        codsca_.clear();
        codint_.clear();
        lists_[4]->clear();
        lists_[2]->clear();
        fillChoices(lists_[0], choicesFrom(db_, QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO WHERE ACO_CODSUP = ? "
                                                             "ORDER BY ACO_DESCRB DESC"),
                                         {codsup_}));
        // The condition from supercondominiumYears() takes codsup_ as its only bound value, so a
        // change there that adds a placeholder also needs a change to this parameter list.
        fillChoices(lists_[3], choicesFrom(db_, QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE ")
                                                  + supercondominiumYears() + QStringLiteral(" ORDER BY AGE_DTINI DESC"),
                                         {codsup_}));
    });
}

// Stores the year's code together with its linked year and its two dates, which the split needs
// later. The four belong together: either all are set from one ANGEST row or, on failure, all are
// emptied.
void SplitWindow::chooseYear(int index)
{
    if (lists_[0]->currentIndex() < 0 && lists_[1]->currentIndex() < 0)
        return;
    chooseQuietly(lists_[3], index);
    const bool ok = guardedChoice([&] {
        codges_ = chosenCode(lists_[3]);
        const auto rows = db_.rows(QStringLiteral("SELECT AGE_RCODGES, AGE_DTINI, AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ?"),
                                   {codges_});
        // A missing row is thrown as a DbError so that it takes the same path as a failed query:
        // the message, then the reset below.
        if (rows.empty())
            throw platform::DbError(platform::DbError::Kind::NotFound, QStringLiteral("Gestione inesistente"));
        linkedYear_ = SplitCommon::textOf(rows.front().value(0));
        yearStart_ = Shares::dateOf(rows.front().value(1));
        yearEnd_ = Shares::dateOf(rows.front().value(2));
        // Transfers needs both dates, in line with datesRequired in choice(). Tenancy accepts a
        // year whose dates are missing or invalid.
        if (kind_ == Kind::Transfers && (!yearStart_.isValid() || !yearEnd_.isValid()))
            throw platform::DbError(platform::DbError::Kind::NotFound, QStringLiteral("Date della gestione mancanti"));
    });
    if (!ok) {
        // A year the split cannot use stays unchosen, with none of its values.
        chooseQuietly(lists_[3], -1);
        codges_.clear();
        linkedYear_.clear();
        yearStart_ = yearEnd_ = QDate();
    }
}

void SplitWindow::chooseStaircase(int index)
{
    // For a tenancy split a staircase means nothing without its condominium, even if a
    // supercondominium is chosen.
    if (kind_ == Kind::Tenancy && lists_[0]->currentIndex() < 0)
        return;
    guardedChoice([&] {
        chooseQuietly(lists_[4], index);
        codsca_ = chosenCode(lists_[4]);
        // The unit chosen before may belong to another staircase: a unit is chosen again.
        codint_.clear();
        lists_[2]->setCurrentIndex(-1);
        if (kind_ == Kind::Tenancy && lists_[1]->currentIndex() >= 0)
            return;
        fillUnits(codsca_);
    });
}

// Only records the code, as no other list depends on the unit.
void SplitWindow::chooseUnit(int index)
{
    if (lists_[0]->currentIndex() < 0 && lists_[1]->currentIndex() < 0)
        return;
    chooseQuietly(lists_[2], index);
    codint_ = chosenCode(lists_[2]);
}

// Combines two sources: the codes come from the members, while the three chosen flags come from
// what the lists show at this moment. Handlers must keep both in step.
SplitCommon::Choice SplitWindow::choice() const
{
    SplitCommon::Choice c;
    c.codcon = codcon_;
    c.codsup = codsup_;
    c.codges = codges_;
    c.linkedYear = linkedYear_;
    c.codsca = codsca_;
    c.codint = codint_;
    c.yearStart = yearStart_;
    c.yearEnd = yearEnd_;
    c.supercondominiumChosen = lists_[1]->currentIndex() >= 0;
    c.condominiumChosen = lists_[0]->currentIndex() >= 0;
    c.staircaseChosen = lists_[4]->currentIndex() >= 0;
    c.datesRequired = kind_ == Kind::Transfers;
    return c;
}

// Runs the split first and opens the preview only after it succeeds. The choice and the role are
// read once at the start, so run, template and title all refer to the same selection.
void SplitWindow::anteprima()
{
    const SplitCommon::Choice c = choice();
    const bool tenant = tenant_ && tenant_->isChecked();
    guarded(objectName(), [&] {
        std::optional<Refusal> refusal;
        {
            // The inner block ends the wait cursor before a refusal or the preview is shown.
            platform::WaitCursor wait;
            // A warning only informs: the lambda returns nothing, so the split carries on after
            // the message is closed.
            const SplitCommon::Warn warn = [](const QString &text) {
                platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Information);
            };
            refusal = kind_ == Kind::Tenancy ? TenancySplit::run(db_, c, tenant, warn) : SellerSplit::run(db_, c, warn);
        }
        if (refusal) {
            // A refusal's field is an index into lists_, so 3 points at the year list. A negative
            // value means that no list is to blame and none is passed on.
            refuseValue(*refusal, refusal->field >= 0 ? lists_[refusal->field] : nullptr);
            return;
        }
        // The preview must use the same db_ as the run, because TenancySplit::run leaves its lines
        // in TMPSQS, a work table of that connection.
        if (kind_ == Kind::Tenancy)
            platform::Report::preview(db_, platform::templatePath(TenancySplit::templateName(tenant)),
                                      TenancySplit::kTitle, this);
        else
            platform::Report::preview(db_, platform::templatePath(SellerSplit::kTemplate), SellerSplit::kTitle, this);
    });
}

// Returns to an empty selection. Years, staircases and units stay empty until an owner is chosen
// again, and if the owners cannot be reloaded the window closes, having nothing left to choose
// from.
void SplitWindow::annulla()
{
    for (QComboBox *box : lists_)
        box->clear();
    codcon_.clear();
    codsup_.clear();
    codges_.clear();
    codint_.clear();
    codsca_.clear();
    if (!guarded(objectName(), [&] { fillOwners(); }))
        close();
}

// Remembers the condominium by its displayed text, which is what the constructor searches for.
// With none chosen the remembered name is emptied.
void SplitWindow::esci()
{
    CondominioCorrente = lists_[0]->currentIndex() >= 0 ? lists_[0]->currentText() : QString();
    close();
}

