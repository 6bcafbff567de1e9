#pragma once

#include "entrylists.h"
#include "modification.h"
#include "movementform.h"
#include "windowsteps.h"

#include "platform/database.h"

#include <QWidget>

#include <vector>

// Modification of a recorded movement: "Se&leziona" calls it up by its number and shows it with
// only what its kind may change enabled; "&Salva" checks, writes the change with its re-posting
// and empties the window for the next movement.
class frmMOVMOD : public QWidget {
    Q_OBJECT

public:
    explicit frmMOVMOD(platform::Database &db, QWidget *parent = nullptr);

    // Window state; the save reads the codes.
    Modification::State StatoMov = Modification::State::None;
    QString CodBanca, CodConto, CodSotto, CodFornitore;

    QComboBox *combo(int index) const { return form_.combo(index); }
    QComboBox *supplierList() const { return form_.supplierList(); }
    QLineEdit *field(int index) const { return form_.field(index); }
    DateField *date(int index) const { return form_.date(index); }
    QTextEdit *note() const { return form_.note(); }
    QTabWidget *tabs() const { return form_.tabs(); }

    // The clicks of "Se&leziona" and "&Salva".
    void seleziona();
    void salva();
    // Prints the voucher of the movement just saved when "Stampa pezza giustificativa" is ticked.
    void StampaPezza();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();

    void emptyWindow();
    void lockAll();
    void load(const Modification::Selection &selection);
    void loadPlain();
    void loadInvoice();
    void loadClearing();
    void loadLine();
    void loadPaymentOrSplit();
    void showDates();
    // EVERY: the full account list an owner's payment or a split movement offers.
    void fillBanks(bool chooseOwn = true, bool every = false);
    void fillSubAccounts(bool reservedToo);
    void chooseOwnSupplier();
    void fillSuppliers();
    void chooseBank(int index);
    void chooseSubAccount(int index);
    void chooseSupplier();
    void leaveAmount(int index);
    void switchCurrency(bool toEuro);

    QString shown(double euro) const;  // a stored amount in the currency shown
    Modification::Input input() const;
    void openNeighbour(const QString &name);

    platform::Database &db_;
    WindowSteps steps_;
    Modification::Selected selected_;
    MovementForm form_;
    std::vector<EntryLists::Supplier> supplierRows_;
    Choices bankKinds_;
    std::vector<EntryLists::ChartRow> chart_;
};
