#pragma once

#include "requests.h"

#include "platform/database.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class RequestsGridModel;

// An owner's requests of payment, unit by unit, with what was paid on each and what is still open:
// amounts and due dates are corrected in the grid and written by "&Salva", a request nothing was
// paid on is deleted, and "&Inserimento" adds one by hand.
class frmRICHPRO : public QDialog {
    Q_OBJECT

public:
    explicit frmRICHPRO(platform::Database &db, QWidget *parent = nullptr);

    // Read by the insertion window.
    QString txtKeyS;  // supercondominium of the unit shown, or ''
    QString txtKeyC;  // condominium of the unit shown, or ''
    QString txtKeyI;  // unit chosen in the list
    QString txtKeyG;  // year chosen in the list
    QString sImporto = QStringLiteral("0");

    QComboBox *DBComboPro() const { return owner_; }
    QComboBox *Combokey(int index) const { return combos_[index]; }
    QLineEdit *MaskEdFields(int index) const { return dates_[index]; }
    QTableView *grid() const { return grid_; }
    QLabel *unitLabel() const { return label_; }
    const std::vector<Requests::Shown> &shownRows() const { return rows_; }

    QString owner() const;
    bool inEuro() const;
    // The due-date filter: both dates typed, or neither applies.
    QDate from() const;
    QDate to() const;

    // Shows the requests of a unit in the grid, with the edits kept for them.
    void showView(const QString &unit, const QString &year);

    void seleziona();
    void precedente();
    void successivo();
    void inserimento();
    void elimina();
    void salva();
    void annulla();

    // Every way of closing ends here: the position and the column widths are kept.
    void done(int result) override;

private:
    enum class State { Choosing, Shown, Saved };

    void build();
    void setState(State state);
    void chooseOwner();
    void chooseSupercondominium();
    void chooseCondominium();
    void currencyChosen();
    void step(int by);
    void showUnit(int index);
    QString yearShown() const;
    bool acceptCell(int row, int column, const QString &text);
    int currentRow() const;
    // Runs a handler; a database failure is shown and the window stays as it was.
    void guardedStep(const std::function<void()> &action);

    platform::Database &db_;
    QComboBox *owner_ = nullptr;
    QComboBox *combos_[4] = {};
    QLineEdit *dates_[2] = {};
    QLabel *label_ = nullptr;
    QTableView *grid_ = nullptr;
    RequestsGridModel *model_ = nullptr;
    QRadioButton *euro_ = nullptr;
    QRadioButton *lireOption_ = nullptr;
    QPushButton *pre_ = nullptr, *suc_ = nullptr, *sel_ = nullptr, *ins_ = nullptr, *del_ = nullptr,
                *salva_ = nullptr, *ann_ = nullptr;

    std::vector<Requests::OwnedCondominium> condominiums_;  // of the chosen owner
    std::vector<Requests::Unit> units_;                     // stepped through
    int position_ = -1;
    std::vector<Requests::Shown> rows_;                     // the unit shown
    Requests::Edits edits_;
    bool lire_ = false;                                     // the currency of the rows read
};
