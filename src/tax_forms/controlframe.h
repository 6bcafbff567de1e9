#pragma once

#include "controlprints.h"

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// What the three control prints share: the condominium list Combokey(0) and the supercondominium list
// Combokey(1) (a choice in one empties the other), the supplier list DBComboFor, the period fields
// MaskEdFields(0) "Dal " and (1) "Al " with their check on leaving, the filling of the work table handed
// to the report preview, and "&Esci", which leaves the chosen condominium as the current one.
class ControlPrintFrame : public QDialog {
    Q_OBJECT

public:
    QComboBox *Combokey(int index) const { return index == 0 ? condo_ : super_; }
    QComboBox *DBComboFor() const { return suppliers_; }
    QLineEdit *MaskEdFields(int index) const { return dates_[index]; }

    QString condominiumCode() const { return condominiumCode_; }
    QString supercondominiumCode() const { return supercondominiumCode_; }
    // The supplier the list shows as picked; empty while it shows none.
    QString pickedSupplier() const;

    // The choices as a click on the lists makes them (tests call these too).
    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void pickSupplier(int index);

    virtual void anteprima() = 0;
    void esci();

protected:
    ControlPrintFrame(platform::Database &db, const QString &name, const QString &caption, QWidget *parent);

    // The window's own reaction after a choice in a list has set the codes.
    virtual void condominiumChosen() {}
    virtual void supercondominiumChosen() {}

    // Lays the window out once the derived window has made its own controls: the lists (with the widgets
    // beside each one), the rows of ABOVEDATES, the period, the rows of BELOWDATES, the buttons.
    void layOut(QWidget *besideCondominiums, QWidget *besideSupercondominiums, const QList<QLayout *> &aboveDates,
                const QList<QWidget *> &belowDates, int widthTwips, int heightTwips);
    // A bold caption lbl(INDEX).
    QLabel *caption(int index, const QString &text);
    // The mode buttons OptionCS(0) (the condominiums) and OptionCS(1) (the supercondominiums), one group.
    void makeModes(QRadioButton *(&modes)[2]);
    // The supplier row ("Fornitore" and DBComboFor) and the row of the frame Frame1 with one class button
    // per caption into CLASSES, named OptionSEL(N) by NUMBERS, the first one set; a click on one runs
    // CHOOSE with its number.
    QList<QLayout *> supplierRows(const QStringList &captions, const QList<int> &numbers, QRadioButton **classes,
                                  const std::function<void(int)> &choose);
    // The owner of a print by its mode: the condominium list's when CONDOMINIUMS, else the
    // supercondominium list's, with the code only while that list shows an entry.
    ControlPrints::Owner ownerByMode(bool condominiums) const;

    void loadSuppliers(const Choices &choices);
    // Fills the owner lists, with nothing chosen.
    void loadOwners();

    // The dates as typed; null for an empty field.
    QDate from() const;
    QDate to() const;
    // Both period fields typed, valid and in order; otherwise the message, and false.
    bool checkPeriod();
    // Runs each date field's check, as on leaving it (the click on a button may not have taken the focus).
    bool checkDates();

    // Refills the work table through FILL with the hourglass; nothing found is "Nessun dato presente!",
    // otherwise the template is previewed under TITLE.
    void previewFilled(const std::function<int()> &fill, const QString &templateName, const QString &title);

    platform::Database &db_;
    OwnerLists lists_;

private:
    QComboBox *condo_ = nullptr;
    QComboBox *super_ = nullptr;
    QComboBox *suppliers_ = nullptr;
    QLineEdit *dates_[2] = {nullptr, nullptr};
    QPushButton *preview_ = nullptr;
    QPushButton *exit_ = nullptr;
    QString condominiumCode_;
    QString supercondominiumCode_;
};
