#pragma once

#include "platform/database.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Catasto": the cadastral rows of the complex's units with their staircase, value in the complex's
// table and principal owner, in five orders, filtered by one staircase once one is chosen.
class frmCATGRID : public QWidget {
    Q_OBJECT

public:
    explicit frmCATGRID(platform::Database &db, QWidget *parent = nullptr);

    QComboBox *Combokey(int i) const { return lists_[static_cast<size_t>(i)]; }
    QRadioButton *OptionTBP(int i) const { return options_[static_cast<size_t>(i)]; }
    QTableWidget *grid() const { return grid_; }

    void chooseStaircase(int index);
    void chooseOrder(int order);
    void cerca();
    void modifica();
    void inserimento();
    void esci();

    // The record window, modal; returns the code of the row it inserted, empty when it wrote none
    // (tests replace it).
    std::function<QString(bool insertion, const QString &codcat, const QString &codper)> runRecord;

    QString currentCode() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Line {
        QString codcat;
        QString codper;
    };
    void read(const QString &current = {});
    void fillCondos();
    void fillSupers();

    platform::Database &db_;
    std::vector<QComboBox *> lists_;
    std::vector<QRadioButton *> options_;
    QLineEdit *search_ = nullptr;
    QPushButton *seek_ = nullptr;
    QTableWidget *grid_ = nullptr;
    std::vector<Line> lines_;
    QString staircase_;
    int order_ = 0;
    bool shownOnce_ = false;
};
