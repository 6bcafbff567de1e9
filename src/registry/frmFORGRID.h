#pragma once

#include "forms/listwindow.h"
#include "suppliers.h"

class QLineEdit;
class QRadioButton;

// The list of the suppliers (also administrators and withholding payees), narrowed by class, with
// the nine search prints and the two prints of the whole register.
class frmFORGRID : public ListWindow {
    Q_OBJECT

public:
    explicit frmFORGRID(platform::Database &db, QWidget *parent = nullptr);

    Suppliers::Class supplierClass() const { return class_; }
    Suppliers::Order order() const { return order_; }

    // A click on a class option or an order option: the list is opened anew on its selection.
    void setSupplierClass(Suppliers::Class c);
    void setOrder(Suppliers::Order o);
    // The search box's button (Olmeto edition).
    void cerca();
    // Search button n (1 to 9): asks for the text, prints the suppliers found in the class.
    void ricerca(int n);
    // "&Anagrafica" and "A&ge. Tel.".
    void stampaAnagrafica();
    void stampaAgenda();

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;

private:
    QWidget *buildSelectorBar();
    void reopen();
    void printList(const QString &templateName, const QString &title);

    Suppliers::Class class_ = Suppliers::All;
    Suppliers::Order order_ = Suppliers::BySurname;
    QLineEdit *search_ = nullptr;
};
