#pragma once

#include "forms/fieldwidgets.h"
#include "forms/selectors.h"
#include "platform/database.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

// What a print of the amounts owners still owe is asked for: one condominium or one
// supercondominium, optionally a range of due dates, a minimum total per owner and a range of
// owners' print names.
struct SlipChoice {
    bool super = false;
    QString code;           // the condominium's (3) or supercondominium's (2) code
    QDate from, to;         // both or neither
    double minimum = 0;     // euro
    // The owner range: print names, as the owner lists show them. An empty bound leaves its end open.
    QString firstOwner;
    QString lastOwner;

    // Whether an owner's print name lies in the owner range, both bounds included.
    bool ownerInRange(const QString &name) const;
};

// Two owners' print names in the order of the owner lists, the one order of names (platform::compareNames,
// collation NAMES): negative, zero or positive. The range check compares with it, so a name the lists show
// between the bounds is never left out.
int compareOwnerNames(const QString &a, const QString &b);

// The account box of a slip window must hold a choice: else the user is told and the box takes the focus.
bool accountChosen(QComboBox *accounts);

// Where the selection reads its lists: the modules that own the tables give them.
struct SlipLists {
    std::function<Choices(platform::Database &)> condominiums;
    std::function<Choices(platform::Database &)> supercondominiums;
    // The owners of a condominium (super false) or supercondominium: print name and person code.
    std::function<Choices(platform::Database &, bool super, const QString &code)> owners;
};

// The selection shared by the slip and notice windows: Combokey(0) condominiums and Combokey(1)
// supercondominiums (choosing one empties the other), the due dates MaskEdFields(0) "Dal " and
// MaskEdFields(1) "Al ", txtFields(0) "Importo minimo" and the owner range ComboP(0) "Dal
// proprietario" and ComboP(1) "Al proprietario", each after its label lbl(n).
class SlipSelection : public QObject {
    Q_OBJECT

public:
    // Lays the controls on GRID from ROW: the scope lists on that row, the dates and the minimum on the
    // next, the owners on the one after it, leaving ROW + 1 free when `gapForAccount` (the generic slip
    // puts its account list there).
    SlipSelection(platform::Database &db, SlipLists lists, QWidget *window, QGridLayout *grid, bool gapForAccount);

    QComboBox *Combokey(int index) const { return index == 0 ? condo_ : super_; }
    DateField *MaskEdFields(int index) const { return dates_[index]; }
    QLineEdit *txtFields() const { return minimum_; }
    QComboBox *ComboP(int index) const { return owners_[index]; }

    // Fills the scope lists; the condominium named CondominioCorrente (the last of several) is chosen
    // when asked, which lists its owners. The minimum starts at "0,00".
    void load(bool preselectCurrent = true);
    // Dates and minimum back to empty and "0,00"; the scope lists filled again with no choice, the owner
    // lists empty.
    void reset();

    void chooseCondominium(int index);
    void chooseSupercondominium(int index);

    bool scopeChosen() const;
    bool super() const;
    QString scopeCode() const;

    // The checks of a print, in order, the first failing one shown with the critical icon and its
    // focus: the scope, then AFTERSCOPE (when given: a window's own check), the dates, the owner range
    // and the minimum. The choice when every check passes; an owner bound left at the end of its list
    // (or a list with nobody in it) is an open end.
    std::optional<SlipChoice> check(const std::function<bool()> &afterScope = {});

    // Runs after a scope is chosen, before the owner lists are filled; a failure inside it is shown as
    // the lists' failure.
    std::function<void()> onScope;
    // Shown, without icon, when a list cannot react to a choice.
    QString failureMessage = QStringLiteral("Selezionare Supercondominio o Condominio!");

    // Field handlers (tests call them as the events do).
    bool minimumLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillScopes();
    void scopeChosen(bool isSuper);
    bool guarded(const std::function<void()> &action);

    platform::Database &db_;
    SlipLists lists_;
    QComboBox *condo_;
    QComboBox *super_;
    DateField *dates_[2];
    QLineEdit *minimum_;
    QComboBox *owners_[2];
};
