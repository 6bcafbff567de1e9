#pragma once

#include "entrylists.h"
#include "modification.h"
#include "windowsteps.h"

#include "platform/database.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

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

    QComboBox *combo(int index) const { return combos_[index]; }
    QComboBox *supplierList() const { return suppliers_; }
    QLineEdit *field(int index) const { return fields_[index]; }
    QLineEdit *date(int index) const { return dates_[index]; }
    QTextEdit *note() const { return note_; }
    QTabWidget *tabs() const { return tabs_; }

    // The clicks of "Se&leziona" and "&Salva".
    void seleziona();
    void salva();
    // Prints the voucher of the movement just saved when "Stampa pezza giustificativa" is ticked.
    void StampaPezza();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    QWidget *buildMovementTab();
    QWidget *buildInvoiceTab();
    QLineEdit *amountBox(int index, QWidget *parent, int maxLength);

    void emptyWindow();
    void lockAll();
    void load(const Modification::Selection &selection);
    void loadPlain();
    void loadInvoice();
    void loadClearing();
    void loadLine();
    void loadPaymentOrSplit();
    void showDates();
    void fillBanks(bool chooseOwn = true);
    void fillSubAccounts(bool reservedToo);
    void chooseOwnSupplier();
    void fillSuppliers();
    void chooseBank(int index);
    void chooseSubAccount(int index);
    void chooseSupplier();
    void leaveAmount(int index);
    void switchCurrency(bool toEuro);

    bool lire() const;
    QString shown(double euro) const;  // a stored amount in the currency shown
    Modification::Input input() const;
    void openNeighbour(const QString &name);
    QWidget *frame();

    platform::Database &db_;
    WindowSteps steps_;
    Modification::Selected selected_;
    QTabWidget *tabs_;
    QComboBox *combos_[8] = {};
    QComboBox *suppliers_;
    QLineEdit *dates_[3] = {};
    QLineEdit *fields_[17] = {};
    QTextEdit *note_;
    QLabel *labels_[16] = {};  // Label1 ... Label15
    QLabel *accountLabel_;     // LabelConto
    QLabel *lbl_[21] = {};
    QRadioButton *debit_;
    QRadioButton *credit_;
    QRadioButton *euro_;
    QRadioButton *lire_;
    QCheckBox *print_;
    QPushButton *bankButton_;
    QPushButton *accountButton_;
    QPushButton *subButton_;
    std::vector<EntryLists::Supplier> supplierRows_;
    Choices bankKinds_;
    std::vector<EntryLists::ChartRow> chart_;
    bool shownOnce_ = false;
};
