#pragma once

#include "merging.h"

#include "platform/database.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Accorpa rate": two instalments of a condominium or supercondominium marked in the list of its
// causes, the giving one merged unit by unit into the receiving one up to a maximum amount.
class frmACCRAT : public QWidget {
    Q_OBJECT

public:
    explicit frmACCRAT(platform::Database &db, QWidget *parent = nullptr);

    QComboBox *Combokey(int i) const { return lists_[i]; }
    QLineEdit *txtFields() const { return maximum_; }
    QTableWidget *grid() const { return grid_; }
    const std::vector<Merging::CauseRow> &rows() const { return rows_; }

    QString txtKeyC, txtKeyS;

    // The choices of the two lists, as the user makes them (index -1: none).
    void chooseCondo(int index);
    void chooseSuper(int index);
    // Marks the grid's current row ("1" receiving, "2" giving) and moves to the next one.
    void markCurrent(const QString &sel);
    void accorpa();
    void annulla();
    void esci();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillCondos();
    void fillSupers();
    void reload(int currentRow);
    void afterChoice();

    platform::Database &db_;
    QComboBox *lists_[2] = {};
    QLineEdit *maximum_ = nullptr;
    QPushButton *sel1_ = nullptr;
    QPushButton *sel2_ = nullptr;
    QTableWidget *grid_ = nullptr;
    std::vector<Merging::CauseRow> rows_;
    bool shownOnce_ = false;
};
