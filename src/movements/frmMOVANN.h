#pragma once

#include "cancellation.h"

#include "platform/database.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTextEdit;

// Cancellation of a recorded movement: the number typed is looked up and the movement shown
// read-only with its kind; "El&imina" removes it with everything it put into the database, and the
// window closes.
class frmMOVANN : public QWidget {
    Q_OBJECT

public:
    explicit frmMOVANN(platform::Database &db, QWidget *parent = nullptr);

    // Window state: the kind of the selected movement (0 none), its stored number, the amounts' format.
    int StatoMov = 0;
    QString sCodMov;
    QString sFormato;
    Cancellation::Selected MovRS;

    QLineEdit *number() const { return fields_[14]; }
    QComboBox *combo(int index) const { return combos_[index]; }
    QLineEdit *date(int index) const { return dates_[index]; }
    QTextEdit *note() const { return note_; }
    QTabWidget *tabs() const { return tabs_; }

    // The click of "Se&leziona" (also run by Euro and Lire with a number typed).
    void seleziona();
    // The click of "El&imina".
    void elimina();
    // What the number field's gaining the focus does: nothing selected, the view emptied.
    void clearView();
    // What the window does each time it comes to the front.
    void activate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    QWidget *buildMovementTab();
    QWidget *buildInvoiceTab();
    QLineEdit *box(int index, QWidget *parent);
    void switchCurrency(bool euro);
    void backToNumber();
    void display(const Cancellation::View &view);
    void showInvoice();
    QString amount(const char *field) const;
    QWidget *frame();

    platform::Database &db_;
    QTabWidget *tabs_;
    QComboBox *combos_[8] = {};
    QLineEdit *dates_[3] = {};
    QLineEdit *fields_[17] = {};  // txtFields; 1 is the description, note_
    QTextEdit *note_;
    QLabel *labels_[16] = {};  // Label1 ... Label15 but 2 and 7
    QLabel *accountLabel_;     // LabelConto
    QLabel *causaleCaption_;  // lbl(11)
    QLabel *noteCaption_;     // lbl(12)
    QRadioButton *debit_;
    QRadioButton *credit_;
    QRadioButton *euro_;
    QRadioButton *lire_;
    bool shownOnce_ = false;
};
