#pragma once

#include "devices.h"

#include "forms/listwindow.h"

class QLineEdit;
class QRadioButton;

// The register of the access devices: every kind in one list, in three orders, with a prefix
// search, the record window, and the letter of a device or the top-up letter of a bus card.
class frmTPBGRID : public ListWindow {
    Q_OBJECT

public:
    explicit frmTPBGRID(platform::Database &db, QWidget *parent = nullptr);

    Devices::Order order() const { return order_; }
    QLineEdit *searchBox() const { return search_; }
    // The code the record window inserted; empty when it inserted none.
    QString sCodice;

    // An order option: the search text is emptied and the list read anew in that order.
    void setOrder(Devices::Order order);
    // The search button: the first row, in the current order, whose field starts with the text.
    void cerca();
    // "&Lettera" and "&Ricarica".
    void lettera();
    void ricarica();

    void inserimento() override;
    void modifica() override;

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSelectorBar();
    void preview(const Devices::LetterPlan &plan);

    Devices::Order order_ = Devices::ByCode;
    QLineEdit *search_ = nullptr;
    QRadioButton *options_[3] = {};
};
