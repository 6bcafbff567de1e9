#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class GridRows;
namespace platform { class Database; }

// The units of a condominium or of one staircase, edited in the cells of the list; a unit is added
// at the end of a staircase, deleted when nothing depends on it, and moved up or down.
class frmSPOINTGRID : public QWidget {
    Q_OBJECT
public:
    explicit frmSPOINTGRID(platform::Database &db, QWidget *parent = nullptr);

    GridRows &rows() { return *model_; }
    int currentRow() const;
    void setCurrentRow(int row);

    void scegliCondominio();
    void scegliScala();
    void scegliOrdine(int option);  // Olmeto edition: 0 staircase order, 1 long description
    void inserimento();
    void elimina();
    void sposta(int direction);     // -1 up, +1 down
    void esci();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void setButtons(bool edit, bool move, bool search);
    bool writeCell(int row, const QString &field, const QString &value);

    platform::Database &db_;
    QComboBox *condo_ = nullptr;
    QComboBox *scala_ = nullptr;
    QRadioButton *optionTBP_[2] = {};
    QLineEdit *text1_ = nullptr;
    QPushButton *seek_ = nullptr;
    QPushButton *ins_ = nullptr, *del_ = nullptr, *up_ = nullptr, *down_ = nullptr;
    QTableView *grid_ = nullptr;
    GridRows *model_ = nullptr;

    QString codcon_, codsup_, codsca_;
    bool byDescription_ = false;
    bool shownOnce_ = false;
};
