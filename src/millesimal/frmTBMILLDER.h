#pragma once

#include "derivedtables.h"
#include "milltables.h"

#include "platform/database.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

// Fills a millesimal table from others: copy, equal parts, proportion, or the sum, difference,
// product or quotient of two tables, for a whole owner or one staircase.
class frmTBMILLDER : public QDialog {
    Q_OBJECT

public:
    explicit frmTBMILLDER(platform::Database &db, QWidget *parent = nullptr);

    // Combokey(0) condominium, (1) staircase, (2) first table, (3) second table, (4) supercondominium,
    // (5) result table.
    QComboBox *Combokey(int i) const { return lists_[i]; }
    QRadioButton *OptionTip(int i) const { return options_[i]; }
    QLineEdit *proportion() const { return proportion_; }

    QString k_codsup, k_codcon, k_codsca, k_codtbm1, k_codtbm2, k_codtbm3;

    void chooseCondo(int index);
    void chooseSuper(int index);
    void chooseStaircase(int index);
    void chooseTable(int list, int index);
    void chooseOperation(int option);
    void conferma();
    void esci();

protected:
    void done(int result) override;

private:
    void fillCondos();
    void fillSupers();
    void clearLists();
    void fillTables(const MillOwner &owner);

    platform::Database &db_;
    QComboBox *lists_[6] = {};
    QRadioButton *options_[7] = {};
    QLineEdit *proportion_ = nullptr;
};
