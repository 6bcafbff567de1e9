#pragma once

#include "summaries.h"

#include "platform/database.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// How one summary window is made up.
struct SummarySetup {
    enum class Owner { None, AtPrint, OnLeave };  // no picker; read at the print; taken on leaving it
    enum class Lists { None, Owner, All };        // condominium and supercondominium lists: the owner's or all
    struct Box {
        int index;
        const char *caption;
    };

    QString name, caption, templateBase, previewTip, exitTip;
    Owner owner = Owner::None;
    Lists lists = Lists::None;
    bool options = false;          // "Condominio" / "Supercondominio" decide the scope
    bool optionHandlers = false;   // and clicking them clears the other scope's choice
    int yearList = -1;             // the index of the year list, -1 for none
    std::vector<Box> boxes;        // "Con dettaglio", top to bottom
    bool chain = false;            // checked boxes always a leading run in index order
    bool cancel = true;
    bool minimum = false;
    QString listFailure;           // shown when a list choice fails
    const Summaries::DigitTable *digits = nullptr;
};

// The frame of the seven summary prints: owner picker, scope options, lists, date fields, detail boxes,
// currency; "A&nteprima" checks the choice in the fixed order, fills TMPVERGLO through the window's fill
// and previews its base + digit + E or L template under the window's caption.
class SummaryWindow : public QDialog {
    Q_OBJECT

public:
    void anteprima();
    virtual void annulla() {}
    virtual void esci() { close(); }

    // The list choices, as a click on an entry makes them.
    void chooseGroup(int list, int index);
    void chooseYear(int index);
    // The owner picker left (or its choice changed): the owner and his lists.
    void ownerLeft();

protected:
    SummaryWindow(platform::Database &db, SummarySetup setup, QWidget *parent);

    // The rows of the print; the number written.
    virtual int fill(const Summaries::Choice &choice) = 0;
    // Checks before the common ones (a message shown: false).
    virtual bool checkFirst() { return true; }
    // Checks after the template digit, and the last word on the choice (false: stop, nothing written).
    virtual bool checkLast(Summaries::Choice &) { return true; }
    virtual bool refusesEmpty() const { return false; }
    // A click of an option button (by the user, or by a list choice that switches the scope).
    virtual void scopeClicked(bool refilled) { (void)refilled; }
    virtual void groupChosen() {}
    virtual void yearChosen() {}
    virtual void boxesChanged() {}

    QComboBox *list(int index) const;  // 0 condominiums, 1 supercondominiums, the year list
    QComboBox *yearList() const { return years_; }
    QCheckBox *box(int index) const;
    QRadioButton *option(int index) const { return options_[index]; }
    QLineEdit *date(int index) const { return dates_[index]; }
    QComboBox *picker() const { return picker_; }
    QLineEdit *minimum() const { return minimum_; }

    void fillGroupList(int index);   // the owner's or every condominium (0) or supercondominium (1)
    void emptyLists();               // every list
    void setBoxes(bool checked, bool enabled);
    void selectCondominiumScope();   // "Condominio", running its click when it was not selected
    bool supercondominiumScope() const;

    platform::Database &db_;
    const SummarySetup setup_;

private:
    void buildControls();
    void optionClicked(bool super);
    void boxClicked(int index);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Runs a list handler; a failure shows the window's own message and stops it.
    void listStep(const std::function<void()> &action);

    QComboBox *picker_ = nullptr;
    QRadioButton *options_[2] = {nullptr, nullptr};
    QComboBox *groups_[2] = {nullptr, nullptr};
    QComboBox *years_ = nullptr;
    QLineEdit *dates_[2] = {nullptr, nullptr};
    std::map<int, QCheckBox *> boxes_;
    QLineEdit *minimum_ = nullptr;
    QRadioButton *euro_ = nullptr;
    QString owner_, ownerName_;
    // The owner whose condominiums the lists hold; none while they hold nobody's.
    std::optional<QString> listsOwner_;
};
