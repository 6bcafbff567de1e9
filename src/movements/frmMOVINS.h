#pragma once

#include "entry.h"
#include "entrylists.h"
#include "movementform.h"
#include "windowsteps.h"

#include "platform/database.h"

#include <QDate>
#include <QWidget>

#include <vector>

// Entry of one accounting movement, or of a supplier invoice as four linked movements: the owner,
// year, supplier, bank or cash account and sub-account are chosen in a chain; the supplier decides
// the kind of entry; "&Salva" checks, numbers, writes and posts, and the window stays ready for the
// next entry.
class frmMOVINS : public QWidget {
    Q_OBJECT

public:
    explicit frmMOVINS(platform::Database &db, QWidget *parent = nullptr);

    // Window state; the save reads the codes.
    int TipoInserimento = 1;
    QString CodCondominio, CodSupercondominio, CodGestione, CodFornitore;
    QString CodBanca, CodBancaRit, CodBancaPag, CodConto, CodSotto, FlagRip;
    QDate InizioGestione, FineGestione;  // null: not set
    int PosBancaRit = -1, PosBancaPag = -1, IndiceRiscelta = -1;

    QComboBox *combo(int index) const { return form_.combo(index); }
    QComboBox *supplierList() const { return form_.supplierList(); }
    QLineEdit *field(int index) const { return form_.field(index); }
    DateField *date(int index) const { return form_.date(index); }
    QTabWidget *tabs() const { return form_.tabs(); }
    QTextEdit *note() const { return form_.note(); }

    void riCalcolaN() { form_.riCalcolaN(); }
    void riCalcolaT() { form_.riCalcolaT(); }
    // The click of "&Salva".
    void salva();
    // Prints the voucher of the movement just saved when "Stampa pezza giustificativa" is ticked.
    void StampaPezza();
    // What the window does each time it comes to the front.
    void activate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void load();

    // The chain of choices.
    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void ownerChosen();
    void chooseYear(int index);
    void chooseBank(int index);
    void chooseSubAccount(int index);
    void chooseSupplier();
    void emptyBelowOwner();
    void emptySubAccounts();
    void fillSubAccounts();
    void refillSuppliers();
    void setKind(int kind);

    // Amounts and dates.
    // "Data fuori gestione!" for a movement date outside the year: a warning, given once for the same date.
    void movementDateLeft();
    void switchCurrency(bool toEuro);

    MovementEntry::Input input() const;
    void readyForNext();
    void openNeighbour(const QString &name);
    // Runs a step of the window; an unexpected failure is shown and closes the window.
    void step(const QString &source, const std::function<void()> &action);
    // A click of a list; a failure tells to choose the owner and the year.
    void listStep(const std::function<void()> &action);

    platform::Database &db_;
    WindowSteps steps_;
    MovementForm form_;
    std::vector<EntryLists::Supplier> supplierRows_;
    Choices bankKinds_;
    std::vector<EntryLists::ChartRow> chart_;
    QStringList saved_;  // numbers of the last save
    QDate warnedOutOfYear_;  // the movement date last told outside the chosen year
};
