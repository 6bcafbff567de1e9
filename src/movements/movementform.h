#pragma once

#include "entry.h"
#include "voucher.h"
#include "windowsteps.h"

#include "forms/fieldwidgets.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QEvent;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QWidget;

// The controls and the two tabs ("Movimento" and "S&oggetto a ritenuta") the movement windows share:
// built once here with their names, captions and tool tips. An entry form also brings the conduct of its
// typed boxes (dates, causale, amounts); each window wires its lists and its save.
class MovementForm {
public:
    // The help pages of the two tabs: F1 opens the one of the tab in front.
    void setHelp(int movementTab, int invoiceTab);

    struct Options {
        // The entry: the withholding and payment dates (MaskEdFields(3)/(4)), their bank button
        // Cmd_insban1, the entry's number beside the amounts (Label2), every "..." button in the order of entry.
        bool entry = false;
        // The movement number typed to call a movement up (txtFields(14)).
        bool number = false;
        // Everything shown for reading only: plain captions, the supplier shown in Combokey(3).
        bool readOnly = false;
        // The banks and movement numbers of the withholding and payment lines.
        bool bankColumns = true;
        // The interest and the withholding's charges shown as lines of their own; with an entry they
        // are typed after the net, before the banks.
        bool chargeLines = false;
        // Leaving "Totale fattura" copies it into "Importo movimento" even over an amount typed there.
        bool totalCopiedAlways = false;
        QString exemptCaption = QStringLiteral("Spese esenti");
        // The captions lbl(0) ... lbl(captions - 1), hidden until placed.
        int captions = 0;
    };

    // Builds into window; watcher gets the events of the typed fields (dates, amounts, number, note).
    MovementForm(QWidget *window, QObject *watcher, const Options &options);

    QTabWidget *tabs() const { return tabs_; }
    QComboBox *combo(int index) const { return combos_[index]; }
    QComboBox *supplierList() const { return suppliers_; }  // null when read-only
    DateField *date(int index) const { return dates_[index]; }
    int dateCount() const { return options_.entry ? 5 : 3; }
    QLineEdit *field(int index) const { return fields_[index]; }
    QTextEdit *note() const { return note_; }
    QLabel *label(int index) const { return labels_[index]; }  // Label1 ... Label15
    QLabel *lbl(int index) const { return lbl_[index]; }
    QLabel *accountLabel() const { return accountLabel_; }
    QRadioButton *debit() const { return debit_; }
    QRadioButton *credit() const { return credit_; }
    QRadioButton *euro() const { return euro_; }
    QRadioButton *lire() const { return lire_; }
    QCheckBox *print() const { return print_; }  // null when read-only
    QPushButton *supplierButton() const { return supplierButton_; }
    QPushButton *bankButton() const { return bankButton_; }
    QPushButton *subButton() const { return subButton_; }
    QPushButton *accountButton() const { return accountButton_; }
    QPushButton *withholdingBankButton() const { return withholdingBankButton_; }

    // Empties what a movement showed; the number stays.
    void clear();
    // The account of the sub-account chosen (index of Combokey(5)), on both tabs.
    void showAccount(const QString &account, int subAccount);

    // A command button of the bottom row, after the ones added before.
    QPushButton *command(const QString &caption, const QString &name, const QString &tip);
    // A typed date fills the later ones: the invoice date the movement and value dates, the movement
    // date the value and payment dates and the 16th of the next month as the withholding date. Only a
    // whole date is copied: one still being typed, half typed or impossible stays in its own box.
    void dateChanged(int index);
    // The value date (lbl(6), MaskEdFields(2)) is typed only for a bank account. Disabled, it follows
    // the movement date as the copies do; one it holds no date, it takes the movement date, so that
    // no check ever asks for a box the user cannot reach.
    void enableValueDate(bool enabled);
    // The conduct of the typed boxes of an entry, which the watcher's event filter hands over first:
    // the causale and the note lead on to the invoice tab; amounts are checked key by key and worked out
    // as they are entered (selected once filled), typed and left. Returns
    // whether the event was the form's; `drop` then says whether it stops there.
    bool entryEvent(QObject *watched, QEvent *event, WindowSteps &steps, bool &drop);
    // The withholding supplier's rates: a professional's cash fund, the VAT, 20 % or 4 % withheld.
    void presetRates(bool professional, const QString &cashRate, const QString &vatRate);
    // The net (txtFields(12)) and the total paid out (Label3), empty sources set to zero first.
    void riCalcolaN();
    void riCalcolaT();
    // Decimals of the currency shown: cents, or whole lire.
    int places() const;
    // An amount as the boxes show it in that currency.
    QString shown(double value) const;
    // What a box shows for nothing: an amount's zero in that currency, a rate's (boxes 5, 7, 9) plain "0".
    QString zeroIn(int index) const;
    // The value of an amount box; a text that is no amount is told and counts 0.
    double valueOf(int index);
    void showAmount(int index);
    // The voucher of what the form shows; the window sets the number and what its kind changes.
    Voucher voucher() const;
    // What the typed boxes hold, for the checks and the save.
    MovementEntry::Typed typed() const;
    // The box a refusal of the checks names (MovementEntry::Focus); null for none.
    QWidget *box(int field) const;
    // Prints it through the print step; a failure is shown (source "StampaPezza") and false returned.
    static bool printed(const Voucher &voucher);
    // The MDI frame of the window, or the window itself.
    QWidget *frame() const;
    bool inLire() const;
    // True the first time the window is shown.
    bool firstShow();

private:
    void leaveCausale(bool movingOn);
    void enterAmount(int index);
    void leaveAmount(int index);
    void invoiceEdited(int index);
    static constexpr int kTotal = -1;
    double worked(int box, const std::function<double(int)> &value) const;
    QWidget *buildMovementTab();
    QWidget *buildInvoiceTab();
    QLabel *caption(int index, const QString &text, QWidget *parent);
    QLineEdit *amountBox(int index, QWidget *parent, int maxLength);
    QPushButton *smallButton(const QString &name, const QString &tip, QWidget *parent);
    void setOrder();

    QWidget *window_;
    QObject *watcher_;
    Options options_;
    QTabWidget *tabs_ = nullptr;
    QComboBox *combos_[8] = {};
    QComboBox *suppliers_ = nullptr;
    DateField *dates_[5] = {};
    QLineEdit *fields_[17] = {};
    QTextEdit *note_ = nullptr;
    QLabel *labels_[16] = {};
    QLabel *accountLabel_ = nullptr;
    QLabel *lbl_[28] = {};
    QRadioButton *debit_ = nullptr;
    QRadioButton *credit_ = nullptr;
    QRadioButton *euro_ = nullptr;
    QRadioButton *lire_ = nullptr;
    QCheckBox *print_ = nullptr;
    QPushButton *supplierButton_ = nullptr;
    QPushButton *bankButton_ = nullptr;
    QPushButton *subButton_ = nullptr;
    QPushButton *accountButton_ = nullptr;
    QPushButton *withholdingBankButton_ = nullptr;
    QHBoxLayout *bottom_ = nullptr;
    bool shown_ = false;
};
