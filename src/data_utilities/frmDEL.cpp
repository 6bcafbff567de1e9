/*
 * Lets the user choose an owner and, if wanted, one of its years, then passes the choice to the
 * Deletion functions. OwnerSelection works on the three combo boxes and elimina() reads the codes
 * from it. A chosen year narrows the deletion to that year; without one the whole condominium or
 * supercondominium goes. Nothing is deleted before a Yes to the final question, and the selection
 * is reset only after a deletion went through.
 */
#include "frmDEL.h"

#include "deletion.h"

#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "years/years.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Passed as the help number with the question about a year; the questions about whole owners pass
// kNoHelp.
constexpr int kYearDeletionHelp = 85;

QLabel *boldCaption(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// The box is created empty; its entries are left to OwnerSelection.
QComboBox *ownerList(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(180);
    return box;
}

}  // namespace

frmDEL::frmDEL(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmDEL"));
    setWindowTitle(QStringLiteral("Cancellazione dati"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The object names are more than labels: elimina() finds boxes 0 and 1 by them, and a renamed
    // box would give it a null pointer.
    auto *condo = ownerList(QStringLiteral("Combokey(0)"), this);
    auto *super = ownerList(QStringLiteral("Combokey(1)"), this);
    auto *years = ownerList(QStringLiteral("Combokey(3)"), this);
    auto *grid = new QGridLayout;
    grid->addWidget(boldCaption(QStringLiteral("lbl(0)"), QStringLiteral("Condominio"), this), 0, 0);
    grid->addWidget(condo, 0, 1);
    grid->addWidget(boldCaption(QStringLiteral("lbl(1)"), QStringLiteral("Supercondominio"), this), 0, 2);
    grid->addWidget(super, 0, 3);
    grid->addWidget(boldCaption(QStringLiteral("lbl(2)"), QStringLiteral("Gestione"), this), 1, 0);
    grid->addWidget(years, 1, 1);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    // Both buttons have the frame as parent, which makes them exclude each other; elimina()
    // therefore needs to ask only this one.
    complete_ = new QRadioButton(QStringLiteral("Cancellazione completa"), frame);
    complete_->setObjectName(QStringLiteral("Option1(0)"));
    keep_ = new QRadioButton(QStringLiteral("Conservazione dei saldi cassa/banca"), frame);
    keep_->setObjectName(QStringLiteral("Option1(1)"));
    // The window opens on the mode that keeps the balances, so complete deletion takes a
    // deliberate click.
    keep_->setChecked(true);
    auto *options = new QVBoxLayout(frame);
    options->addWidget(complete_);
    options->addWidget(keep_);

    auto *del = new QPushButton(QStringLiteral("E&limina"), this);
    del->setObjectName(QStringLiteral("Cmd_del"));
    del->setToolTip(QStringLiteral("Elimina tutto un condominio, tutto un supercondominio od una singola gestione"));
    auto *exit = new QPushButton(QStringLiteral("&Esci"), this);
    exit->setObjectName(QStringLiteral("Cmd_esci"));
    exit->setToolTip(QStringLiteral("Esci dalla maschera cancellazione dati"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(frame);
    bottom->addStretch();
    bottom->addWidget(del, 0, Qt::AlignBottom);
    bottom->addWidget(exit, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    selection_ = new OwnerSelection(db_, Years::ownerLists(), condo, super, years, this);
    connect(del, &QPushButton::clicked, this, &frmDEL::elimina);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    pressOnEnterAndEsc(this, del, exit);
    // Loads the lists last, with the selection built and the buttons connected.
    selection_->load(false);
}

void frmDEL::elimina()
{
    using platform::Answer;
    using platform::Buttons;
    using platform::Icon;
    // A return inside the lambda ends the whole run, as nothing follows the guarded call.
    guarded(objectName(), [&] {
        const bool condoChosen = selection_->condominiumChosen();
        // One of the two owners is required, while the year stays optional.
        if (!condoChosen && !selection_->supercondominiumChosen()) {
            platform::MsgBox(QStringLiteral("Selezionare un condominio od un supercondominio ed eventualmente una gestione!"),
                             Buttons::Ok, Icon::Critical);
            return;
        }
        const bool year = selection_->yearChosen();
        const QString codges = selection_->codges();
        if (year) {
            // Looks for years that name this one in AGE_RCODGES as the source of their carried
            // balance. Deleting it would leave them referring to a missing year, so one match is
            // enough to refuse. The message shows the first by year code, using its stored
            // description of this year and then its own. Only the deletion of a single year is
            // checked this way.
            const auto carriers = db_.rows(QStringLiteral("SELECT AGE_RDESCR, AGE_DESCR FROM ANGEST WHERE AGE_RCODGES = ?"
                                                          " ORDER BY AGE_CODGES"),
                                           {codges});
            if (!carriers.empty()) {
                platform::MsgBox(QStringLiteral("Attenzione la gestione: ") + carriers.front().at(0).toString() +
                                     QStringLiteral("\nCompare nel riporto saldo della gestione: ") +
                                     carriers.front().at(1).toString() + QStringLiteral("\nImpossibile cancellare!"),
                                 Buttons::Ok, Icon::Critical);
                return;
            }
        }
        // Offers only Ok and so stops nothing; the way out is the question that follows.
        platform::MsgBox(QStringLiteral("ATTENZIONE NON SARA` POSSIBILE RIPRISTINARE I DATI CHE SI ANDRA` AD ELIMINARE!"),
                         Buttons::Ok, Icon::Critical);

        // The texts are taken before the deletion, because the closing message still names what
        // was removed.
        const QString condoText = findChild<QComboBox *>(QStringLiteral("Combokey(0)"))->currentText();
        const QString superText = findChild<QComboBox *>(QStringLiteral("Combokey(1)"))->currentText();
        const QString yearText = selection_->yearDescription();
        // Any answer other than Yes counts as no.
        const auto ask = [](const QString &question, int help) {
            return platform::MsgBox(question, Buttons::YesNo, Icon::Critical, help, {}, 2) == Answer::Yes;
        };
        QString done;
        // The year is tested first: with a condominium and a year both chosen, only the year is
        // deleted and the condominium stays.
        if (year) {
            if (!ask(QStringLiteral("Confermi eliminazione della gestione ") + yearText + QStringLiteral("?"),
                     kYearDeletionHelp))
                return;
            // For a condominium's year the supercondominium code is passed empty. When balances
            // are kept, both codes are written into the marker row and the summaries, so a stray
            // one would book them under the wrong owner too.
            const auto refusal = Deletion::deleteYear(db_, codges, condoChosen ? QString() : selection_->codsup(),
                                                      selection_->codcon(),
                                                      complete_->isChecked() ? Deletion::Mode::Complete
                                                                             : Deletion::Mode::KeepBalances);
            // Comes when balances are to be kept for a year that already holds the marker; the
            // data is unchanged and the selection stays for another choice.
            if (refusal) {
                showRefusal(*refusal);
                return;
            }
            done = QStringLiteral("Gestione ") + yearText + QStringLiteral(" cancellata!");
        } else if (condoChosen) {
            if (!ask(QStringLiteral("Confermi eliminazione del condominio ") + condoText +
                         QStringLiteral("\ned di tutti i dati ad esso collegati?"),
                     platform::kNoHelp))
                return;
            // Gives back no refusal, unlike deleteYear, so the closing message follows directly.
            Deletion::deleteCondominium(db_, selection_->codcon());
            done = QStringLiteral("Condominio ") + condoText + QStringLiteral(" cancellato!");
        } else {
            if (!ask(QStringLiteral("Confermi eliminazione del supercondominio ") + superText +
                         QStringLiteral("\ned di tutti i dati ad esso collegati?"),
                     platform::kNoHelp))
                return;
            Deletion::deleteSupercondominium(db_, selection_->codsup());
            done = QStringLiteral("    Supercondominio ") + superText + QStringLiteral(" cancellato!");
        }
        platform::MsgBox(done, Buttons::Ok, Icon::Information);
        // Done only after a deletion, since the chosen codes no longer stand for the same data; an
        // answer of no leaves the selection as it was.
        selection_->reset();
    });
}
