/*
 * Fills the linked lists of the water windows and keeps the code chosen in each as a key. Choosing
 * an owner empties the other owner list, reloads meters and years for it and then emits
 * ownerPicked; the meter and year choices store their key and emit their own signal. The lists are
 * connected through activated, which Qt emits for the user's choices and not for setCurrentIndex,
 * so code that wants the full effect calls the choose methods itself, as load does.
 */
#include "waterbar.h"

#include "forms/selectors.h"
#include "forms/yearchoice.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QLabel>

WaterBar::WaterBar(platform::Database &db, QWidget *window, QGridLayout *grid, bool twoYears)
    : QObject(window), db_(db)
{
    const char *captions[5] = {"Condominio", "Supercondominio", "Contatore", twoYears ? "Da gestione" : "Gestione",
                               "A gestione"};
    // With one year the loop stops at 4 and lists_[4] stays null; reset and fillMetersAndYears
    // test that pointer before using it.
    for (int i = 0; i < (twoYears ? 5 : 4); ++i) {
        auto *label = new QLabel(QString::fromLatin1(captions[i]), window);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        lists_[i] = new QComboBox(window);
        lists_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        lists_[i]->setMinimumContentsLength(20);
        lists_[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Two pairs of caption and list share a row: i = 3 gives row 1, with the caption in column
        // 2 and the list in column 3.
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(lists_[i], i / 2, (i % 2) * 2 + 1);
    }
    connect(lists_[0], &QComboBox::activated, this, &WaterBar::chooseCondominium);
    connect(lists_[1], &QComboBox::activated, this, &WaterBar::chooseSupercondominium);
    connect(lists_[2], &QComboBox::activated, this, &WaterBar::chooseMeter);
    connect(lists_[3], &QComboBox::activated, this, &WaterBar::chooseYear);
    if (twoYears)
        connect(lists_[4], &QComboBox::activated, this, &WaterBar::chooseTargetYear);
}

void WaterBar::fillOwners()
{
    fillChoices(lists_[0], choicesFrom(db_, QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO ORDER BY ACO_DESCRB")));
    fillChoices(lists_[1], choicesFrom(db_, QStringLiteral("SELECT ASU_DESCRB, ASU_CODSUP FROM ANSUPER ORDER BY ASU_DESCRB")));
}

void WaterBar::load()
{
    fillOwners();
    // A negative index means there is nothing to propose; the bar then stays without an owner and
    // ownerPicked is not emitted.
    const int proposed = chooseNamed(lists_[0], CondominioCorrente);
    if (proposed >= 0)
        chooseCondominium(proposed);
}

// Emits none of the bar's own signals, so a window learns nothing of the reset from the bar.
void WaterBar::reset()
{
    for (QComboBox *l : lists_)
        if (l)
            l->clear();
    keyGA_.clear();
    keyC_.clear();
    keyS_.clear();
    keyCN_.clear();
    keyG_.clear();
    fillOwners();
}

// The owner key must be set before this runs, because super() reads keyS_ to pick the queries. The
// three dependent keys are cleared first, as their codes belong to the former owner.
void WaterBar::fillMetersAndYears()
{
    keyCN_.clear();
    keyG_.clear();
    keyGA_.clear();
    if (super()) {
        fillChoices(lists_[2], choicesFrom(db_, QStringLiteral("SELECT ATB_DESCR, ATB_CODTBM FROM ANTBMILL WHERE"
                                                                " ATB_CONTATORE = 'S' AND ATB_CODSUP = ? ORDER BY ATB_DESCR"),
                                            {keyS_}));
        // The condition given by supercondominiumYears() carries the placeholder that keyS_ is
        // bound to.
        fillChoices(lists_[3], choicesFrom(db_, QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE ")
                                                     + supercondominiumYears() + QStringLiteral(" ORDER BY AGE_DTINI DESC"),
                                            {keyS_}));
    } else {
        fillChoices(lists_[2], choicesFrom(db_, QStringLiteral("SELECT ATB_DESCR, ATB_CODTBM FROM ANTBMILL WHERE"
                                                                " ATB_CONTATORE = 'S' AND ATB_CODCON = ? ORDER BY ATB_DESCR"),
                                            {keyC_}));
        fillChoices(lists_[3], choicesFrom(db_, QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ?"
                                                                " ORDER BY AGE_DTINI DESC"),
                                            {keyC_}));
    }
    if (lists_[4]) {
        // The target years are copied from the list just filled, codes included. Adding the first
        // item to an empty combo box makes it current, hence the reset to -1 at the end; the
        // blocker keeps these passing changes from being signalled.
        const QSignalBlocker block(lists_[4]);
        lists_[4]->clear();
        for (int i = 0; i < lists_[3]->count(); ++i)
            lists_[4]->addItem(lists_[3]->itemText(i), lists_[3]->itemData(i));
        lists_[4]->setCurrentIndex(-1);
    }
}

void WaterBar::chooseCondominium(int index)
{
    chooseQuietly(lists_[0], index);
    // Both owner keys are cleared before one is set, so at most one is ever filled and super() can
    // decide on keyS_ alone.
    keyC_.clear();
    keyS_.clear();
    if (lists_[1]->currentIndex() >= 0)
        chooseQuietly(lists_[1], -1);
    keyC_ = chosenCode(lists_[0]);
    fillMetersAndYears();
    // Emitted last, so that a receiver finds the new key and the refilled lists already in place.
    emit ownerPicked();
}

void WaterBar::chooseSupercondominium(int index)
{
    chooseQuietly(lists_[1], index);
    keyC_.clear();
    keyS_.clear();
    if (lists_[0]->currentIndex() >= 0)
        chooseQuietly(lists_[0], -1);
    // A filled keyS_ turns super() on, which switches the queries of fillMetersAndYears and the
    // list read by ownerText.
    keyS_ = chosenCode(lists_[1]);
    fillMetersAndYears();
    emit ownerPicked();
}

void WaterBar::chooseMeter(int index)
{
    // Without an owner the choice is dropped: no key is stored and no signal goes out. Both year
    // methods start with the same test.
    if (!ownerChosen())
        return;
    chooseQuietly(lists_[2], index);
    keyCN_ = chosenCode(lists_[2]);
    emit meterPicked();
}

void WaterBar::chooseYear(int index)
{
    if (!ownerChosen())
        return;
    chooseQuietly(lists_[3], index);
    keyG_ = chosenCode(lists_[3]);
    emit yearPicked();
}

void WaterBar::chooseTargetYear(int index)
{
    if (!ownerChosen())
        return;
    chooseQuietly(lists_[4], index);
    keyGA_ = chosenCode(lists_[4]);
    // The same signal as for the starting year, so a receiver reads keyG and keyGA to see which of
    // them are set.
    emit yearPicked();
}

QString WaterBar::ownerText() const { return super() ? lists_[1]->currentText() : lists_[0]->currentText(); }
QString WaterBar::meterText() const { return lists_[2]->currentText(); }
QString WaterBar::yearText() const { return lists_[3]->currentText(); }
// The key is tested rather than the list, which gives an empty text whenever a supercondominium is
// the owner.
QString WaterBar::condominiumText() const { return keyC_.isEmpty() ? QString() : lists_[0]->currentText(); }
