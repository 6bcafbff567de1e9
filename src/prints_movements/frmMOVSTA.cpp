/*
 * Runs a print window that narrows step by step: first an owner (list 0 or 1), then a year (list
 * 2), then an account (list 5). listChosen stores the code picked, fills the list that depends on
 * it, and ticks and locks the matching group box. groupChanged keeps the three group boxes
 * consistent and decides whether the totals box may be used. layoutState and completeRequest then
 * turn the same choices into the layout lookup and the print request. A change of kind or annulla
 * takes the window back to its starting lists.
 */
#include "frmMOVSTA.h"

#include "printlists.h"

#include "forms/guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Joins the parts of an account entry in list 5, where listChosen splits them again. The first two
// parts must not contain it; in the third it does no harm, as that part is not read back.
const QChar kMiddleDot(0x00B7);

FrameShape movementsShape()
{
    FrameShape s;
    s.name = QStringLiteral("frmMOVSTA");
    s.caption = QStringLiteral("Stampa movimenti");
    s.kind = PrintKind::Movements;
    s.previewTip = QStringLiteral("Visualizza l'anteprima di stampa dei movimenti ");
    s.exitTip = QStringLiteral("Esci dalla maschera stampa movimenti ");
    s.lists = {{0, QString()}, {1, QString()}, {2, QStringLiteral("Gestione")}, {5, QStringLiteral("Conto / sottoconto")}};
    s.kinds = {QStringLiteral("Condominio"), QStringLiteral("Supercondominio")};
    s.groups = {QStringLiteral("Condominio / supercondominio"), QStringLiteral("Gestione"),
                QStringLiteral("Conto / sottoconto")};
    s.totals = QStringLiteral("Solo totali");
    s.accountLabel = true;
    return s;
}

}  // namespace

frmMOVSTA::frmMOVSTA(platform::Database &db, QWidget *parent) : PrintFrame(db, movementsShape(), parent)
{
    for (QRadioButton *option : kinds_)
        connect(option, &QRadioButton::clicked, this, [this] { guarded(objectName(), [this] { optionClicked(); }); });
    fill(0, condominiums());
    fill(1, supercondominiums());
    kinds_[0]->setChecked(true);
    totals_->setEnabled(false);
}

void frmMOVSTA::listChosen(int index)
{
    const QString code = list(index)->currentData().toString();
    switch (index) {
    case 0:
    case 1: {
        const bool condo = index == 0;
        kinds_[condo ? 0 : 1]->setChecked(true);  // a choice, not a click: the lists stay as they are
        ownerListChosen(condo, code);
        const Choices found = years(condo, code);
        empty(5);
        labelConto_->clear();
        fill(2, found);
        setGroup(0, true);
        group(0)->setEnabled(false);
        break;
    }
    case 2: {
        // The chart belongs to an owner's year, so without an owner the account list is left as it
        // is.
        if (!ownerChosen())
            return;
        CodGestione = code;
        const auto rows = PrintLists::chart(db_, CodGestione);
        labelConto_->clear();
        QComboBox *accounts = list(5);
        {
            // Filling a combo box makes its first entry current. With signals blocked that does
            // not count as a choice, and index -1 then leaves the list open with nothing chosen.
            const QSignalBlocker block(accounts);
            accounts->clear();
            for (const QStringList &r : rows)
                accounts->addItem(r[0] + kMiddleDot + r[1] + kMiddleDot + r[2]);
            accounts->setCurrentIndex(-1);
        }
        setGroup(1, true);
        group(1)->setEnabled(false);
        break;
    }
    case 5: {
        const QStringList parts = list(5)->currentText().split(kMiddleDot);
        CodConto = parts.value(0);
        // An entry "10··Cassa" gives conto "10" and an empty second part, stored as "*" for the
        // whole account; "10·20·Cassa" gives sub-account "20". value() also yields an empty string
        // when the part is absent.
        CodSottoconto = parts.value(1).isEmpty() ? QStringLiteral("*") : parts.value(1);
        const QString descr = PrintLists::accountDescription(db_, CodGestione, CodConto);
        labelConto_->setText(descr.isEmpty() ? QString() : CodConto + QLatin1Char(' ') + descr);
        const bool whole = CodSottoconto == QLatin1String("*");
        // A single sub-account forces group 2 on and locks it; for a whole account the user may
        // choose whether to group by it.
        setGroup(2, !whole);
        group(2)->setEnabled(whole);
        break;
    }
    default:
        break;
    }
}

// The groups nest, so ticking one ticks those before it and unticking one clears those after it:
// ticking group 2 gives 0, 1 and 2, and unticking group 1 then leaves just 0.
void frmMOVSTA::groupChanged(int index, bool on)
{
    if (index == 0 && !on) {
        setGroup(1, false);
        setGroup(2, false);
    } else if (index == 1) {
        if (on)
            setGroup(0, true);
        else
            setGroup(2, false);
    } else if (index == 2 && on) {
        setGroup(0, true);
        setGroup(1, true);
    }
    const bool owner = ownerChosen();
    const bool year = chosen(2);
    const bool account = chosen(5);
    const bool g0 = groupOn(0), g1 = groupOn(1), g2 = groupOn(2);
    // Totals need group 0 and no chosen account. Without owner and year, group 1 is optional and
    // group 2 must be off; an owner alone needs group 1 without 2; an owner with a year needs all
    // three.
    const bool available = !account && g0 &&
                           ((!owner && !year && !g1 && !g2) || (!owner && !year && g1 && !g2) ||
                            (owner && !year && g1 && !g2) || (owner && year && g1 && g2));
    setTotalsAvailability(available);
}

void frmMOVSTA::resetLists()
{
    for (int i = 0; i < 3; ++i)
        setGroup(i, false);
    setBox(totals_, false);
    // Choices in listChosen may have locked these boxes, so they are opened again here.
    for (QCheckBox *box : groups_)
        box->setEnabled(true);
    totals_->setEnabled(false);
}

void frmMOVSTA::optionClicked()
{
    fill(0, condominiums());
    fill(1, supercondominiums());
    empty(2);
    empty(5);
    labelConto_->clear();
    resetLists();
}

// setChecked sends no clicked signal, so optionClicked does not run from here and the clearing and
// refilling are done in this method.
void frmMOVSTA::annulla()
{
    kinds_[0]->setChecked(true);
    for (int i : {0, 1, 2, 5})
        empty(i);
    labelConto_->clear();
    resetLists();
    fill(0, condominiums());
    fill(1, supercondominiums());
}

LayoutState frmMOVSTA::layoutState() const
{
    LayoutState s;
    s.set(Item::Owner, ownerChosen())
        .set(Item::Year, chosen(2))
        .set(Item::Account, chosen(5))
        .set(Item::WholeAccount, chosen(5) && CodSottoconto == QLatin1String("*"))
        .set(Item::Group0, groupOn(0))
        .set(Item::Group1, groupOn(1))
        .set(Item::Group2, groupOn(2))
        .set(Item::Totals, totals_->isChecked());
    return s;
}

void frmMOVSTA::completeRequest(PrintRequest &request) const
{
    request.supercondominiums = kinds_[1]->isChecked();
    // CodConto and CodSottoconto keep their last values after list 5 is emptied, so they count
    // only while an account is chosen.
    if (chosen(5)) {
        request.conto = CodConto;
        request.sotto = CodSottoconto;
    }
}
