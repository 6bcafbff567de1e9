#pragma once

#include "bills.h"

#include "movements/movementform.h"
#include "movements/windowsteps.h"

#include "platform/database.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;

// What the bill window keeps while it is open: the codes of the selected supply and of the user's
// choices, the supplier's kind and the rates of the last withholding bill.
struct BillState {
    QString codSuper, codCondo, codGestione, codUtenza;
    QString codBanca, codBancaRit, codBancaPag;
    QString codConto, codSotto, flagRip;
    QString codFornitore;
    bool fornRitenuta = false;
    QString percCassa, percIva, percRit;
    QStringList saved;  // numbers of the last save, as stored

    // Seleziona starts over: no supply, no choice; the supplier's kind goes with its code, so a
    // supplier the lists no longer offer cannot leave the previous supply's kind behind.
    void beginSelection();
};

// The controls each of the window's three resets empties, sets to zero and disables.
struct BillReset {
    bool description = false;   // txtFields(1)
    bool accountLabel = false;  // LabelConto
    bool disable = false;       // the bill's controls, until the next Seleziona
    bool supplyCode = false;    // DBComboCU emptied, "Dare" chosen, the focus on the code
};

// The entry of a utility supply's bill: Seleziona presets it from the supply, the lists and boxes
// react as the movement entry does, Salva checks, posts and readies the window for the next bill.
class frmENELFATT : public QDialog {
    Q_OBJECT

public:
    explicit frmENELFATT(platform::Database &db, QWidget *parent = nullptr);

    static const BillReset kOnSelect;
    static const BillReset kOnCodeClick;
    static const BillReset kAfterSave;

    const BillState &state() const { return state_; }
    MovementForm &form() { return form_; }
    QComboBox *supplyCodes() const { return codes_; }

    void seleziona();
    void salva();
    // Any click on the supply-code list: the form waits for the next Seleziona.
    void codeClicked();
    void StampaPezza();
    void riCalcolaN() { form_.riCalcolaN(); }
    void riCalcolaT() { form_.riCalcolaT(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void build();
    void reset(const BillReset &table);
    void step(const QString &source, const std::function<void()> &action) { steps_.step(source, action); }
    void chooseBank(int index);
    void chooseSubAccount(int index);
    void chooseSupplier(int index);
    Bills::Input input() const;

    platform::Database &db_;
    BillState state_;
    WindowSteps steps_;
    // Before the form: it sends the window events while it is built.
    QComboBox *codes_ = nullptr;
    QPushButton *select_ = nullptr;
    MovementForm form_;
};
