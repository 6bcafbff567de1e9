#pragma once

#include "allocationfile.h"

#include "forms/selectors.h"
#include "platform/database.h"

#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;
class QGridLayout;
class QWidget;

// The lists of a window that allocates a year to the units and the codes their clicks choose: a
// condominium, narrowed to one of its staircases, or a supercondominium, narrowed to one of its
// condominiums; and one of the owner's years, with the year whose balances it carries and its end date.
// The windows offer different years of an owner (the deduction run its deduction years); the rest is one.
class AllocationLists {
public:
    using Years = std::function<Choices(platform::Database &, bool condo, const QString &code)>;

    AllocationLists(platform::Database &db, Years years);

    // The four lists Combokey(0..3) on their grid, their clicks connected.
    QGridLayout *build(QWidget *window);
    QComboBox *combo(int index) const { return combos_[index]; }

    // The chosen codes ("" for none), the chosen year's linked year ("" for none) and end date.
    QString txtKeyC, txtKeyS, txtKeySc, txtKeyG, txtKeyGR;
    QVariant Cdtfin;

    // Every condominium and supercondominium, nothing chosen.
    void fillOwners();
    // The current condominium chosen, as at opening, when the list holds it.
    void chooseCurrent();
    // The clicks of the lists, as the user makes them.
    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void chooseStaircase(int index);
    void chooseYear(int index);
    // "&Annulla": the lists emptied, the codes cleared, the owners listed again with none chosen.
    void clear();

    // Whether list INDEX has an entry chosen, and the text it shows.
    bool chosen(int index) const;
    QString text(int index) const;
    // The texts the lists show, which name the listing files.
    AllocationFile::ListTexts texts() const;

private:
    // A list click: a failure shows the window's request to choose and ends the handler.
    void listStep(const std::function<void()> &action);

    platform::Database &db_;
    Years years_;
    QComboBox *combos_[4] = {};
};
