#pragma once

#include "platform/database.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;

// One entry of a drop-down list that chooses a condominium, supercondominium, year, staircase or
// millesimal table: the text shown and the code as its table stores it.
struct Choice {
    QString descr;
    QString code;
};
using Choices = std::vector<Choice>;

// Every selector keeps its entries' codes as text in the item data. A blank entry (no text, no code)
// stands for "no choice".
enum class Blank { None, First };

// The rows of a statement whose first column is the text shown and whose second is the code.
Choices choicesFrom(platform::Database &db, const QString &sql, const platform::Params &params = {});

// Fills the list without running the handlers of the change; afterwards nothing is chosen.
void fillChoices(QComboBox *box, const Choices &choices, Blank blank = Blank::None);
// The chosen entry's code; empty when nothing, or the blank entry, is chosen.
QString chosenCode(const QComboBox *box);
// The last entry whose text equals the description exactly, or -1; an empty description names none.
int lastEntryNamed(const QComboBox *box, const QString &descr);
// Chooses an entry without running the handlers of the change.
void chooseQuietly(QComboBox *box, int index);
// Chooses, quietly, the last entry named so (CondominioCorrente, mostly); returns it, or -1 with
// the choice left as it was.
int chooseNamed(QComboBox *box, const QString &descr);

// Where an owner selection reads its lists: the modules that own the tables give them.
struct OwnerLists {
    std::function<Choices(platform::Database &)> condominiums;
    std::function<Choices(platform::Database &)> supercondominiums;
    // The supercondominium a condominium belongs to; empty for none.
    std::function<QString(platform::Database &, const QString &codcon)> supercondominiumOf;
    // The years of a condominium (condo true) or of a supercondominium alone, latest start first.
    std::function<Choices(platform::Database &, bool condo, const QString &owner)> years;
};

// The choice of a chart shared by the chart lists, the copies and the prints: a condominium list, a
// supercondominium list (choosing one empties the other) and the chosen owner's years.
class OwnerSelection : public QObject {
    Q_OBJECT

public:
    OwnerSelection(platform::Database &db, OwnerLists lists, QComboBox *condominiums, QComboBox *supercondominiums,
                   QComboBox *years, QObject *parent = nullptr);

    // Fills the two owner lists; the condominium whose short description equals CondominioCorrente
    // exactly (the last of several) is chosen, which lists its years.
    void load(bool preselectCurrent = true);
    // Empties everything and fills the owner lists again without a choice.
    void reset();

    bool condominiumChosen() const;
    bool supercondominiumChosen() const;
    bool yearChosen() const;
    QString codcon() const;  // "" when a supercondominium is chosen
    QString codsup() const;  // the supercondominium, or the chosen condominium's own
    QString codges() const;
    QString yearDescription() const;
    QString condominiumText() const;  // for CondominioCorrente: "" when no condominium is chosen

    // The choices, as a click on the lists makes them (tests call these too).
    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void chooseYear(int index);

    // Shown, without icon, when a list cannot react to a click.
    QString failureMessage = QStringLiteral("Selezionare Supercondominio o Condominio e gestione");

signals:
    void ownerChosen();
    void yearPicked();

private:
    void fillYears(bool condo, const QString &owner);
    bool guarded(const std::function<void()> &action);

    platform::Database &db_;
    OwnerLists lists_;
    QComboBox *condo_;
    QComboBox *super_;
    QComboBox *years_;
    QString codsupOfCondo_;
};
