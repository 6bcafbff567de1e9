#pragma once

#include "ownerships.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class GridRows;
namespace platform { class Database; }

// The ownership rows of the units of one condominium: views, role filter, initialisation, insertion,
// modification in frmPROINT, deletion, prints and the consistency check on closing.
class frmPROINTGRID : public QWidget {
    Q_OBJECT
public:
    explicit frmPROINTGRID(platform::Database &db, QWidget *parent = nullptr);
    ~frmPROINTGRID() override;

    // What the ownership record window works on: the list's rows and its current row.
    GridRows &rows() { return *model_; }
    int currentRow() const;
    void setCurrentRow(int row);  // -1: no current row
    QString condominiumText() const;
    // Reads the list again with its current statement; returns the new position of that row, or -1.
    int reloadKeeping(qint64 rowid);

    void scegliCondominio();
    void scegliScala();
    void scegliVista(OwnershipFilter::View view);
    void scegliRuolo(OwnershipFilter::Role role);
    void cerca();
    void inizializza();
    void inserimento();
    void modifica();
    void elimina();
    void stampaAgenda();
    void stampaProprietari();
    void esci();
    std::optional<Refusal> ControllaProp();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    OwnershipFilter::View view() const;
    OwnershipFilter::Role role() const;
    void rebuild(const OwnershipFilter &filter);
    bool ensureCondominium();

    platform::Database &db_;
    QComboBox *condo_ = nullptr;
    QComboBox *scala_ = nullptr;
    QRadioButton *optionTBP_[3] = {};
    QRadioButton *optionSEL_[3] = {};
    QCheckBox *checkDTV_ = nullptr;
    QLineEdit *text1_ = nullptr;
    QPushButton *seek_ = nullptr;
    QTableView *grid_ = nullptr;
    GridRows *model_ = nullptr;

    QString txtKey, txtKeySc, k_codsup;
    OwnershipFilter filter_;  // the list's current statement
    bool shownOnce_ = false;
};
