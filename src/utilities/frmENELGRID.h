#pragma once

#include "supplies.h"

#include "forms/listwindow.h"

class QLineEdit;

// The list of the utility supplies in three orders, with a prefix search and the record window.
class frmENELGRID : public ListWindow {
    Q_OBJECT

public:
    explicit frmENELGRID(platform::Database &db, QWidget *parent = nullptr);

    Supplies::Order order() const { return order_; }
    QLineEdit *searchBox() const { return search_; }
    // An order option: the search box is emptied and the list opened anew in that order.
    void setOrder(Supplies::Order order);
    // The search button: the first row, in the current order, whose field starts with the text.
    void cerca();

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;

private:
    QWidget *buildSelectorBar();

    Supplies::Order order_ = Supplies::ByCode;
    QLineEdit *search_ = nullptr;
};
