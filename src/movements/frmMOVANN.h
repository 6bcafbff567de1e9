#pragma once

#include "cancellation.h"
#include "movementform.h"

#include "platform/database.h"

#include <QWidget>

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

    QLineEdit *number() const { return form_.field(14); }
    QComboBox *combo(int index) const { return form_.combo(index); }
    QLineEdit *date(int index) const { return form_.date(index); }
    QTextEdit *note() const { return form_.note(); }
    QTabWidget *tabs() const { return form_.tabs(); }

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
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void switchCurrency(bool euro);
    void backToNumber(const Refusal &refusal);
    void display(const Cancellation::View &view);
    void showInvoice();
    QString amount(const char *field) const;

    platform::Database &db_;
    MovementForm form_;
};
