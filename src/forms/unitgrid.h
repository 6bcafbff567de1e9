#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// A child window that works on what belongs to the condominium or supercondominium chosen in its
// lists (Combokey(0) the condominiums), shown in one grid DBGrid1 whose column widths are kept. It
// opens on the condominium last worked on and, on "&Esci", leaves the chosen one as the current one.
class OwnerGridWindow : public QWidget {
    Q_OBJECT

public:
    QComboBox *Combokey(int i) const { return lists_[static_cast<size_t>(i)]; }
    QTableWidget *grid() const { return grid_; }

    virtual void chooseCondo(int index) = 0;

protected:
    // SUPERLIST: which of the lists holds the supercondominiums. The window's object name must be set
    // before anything here runs: failures are shown under it.
    OwnerGridWindow(platform::Database &db, std::function<Choices(platform::Database &)> condominiums,
                    std::function<Choices(platform::Database &)> supercondominiums, int superList,
                    const QString &widthPrefix, QWidget *parent);

    // The next list, Combokey(N), with its caption at ROW, COLUMN of SELECT and the list beside it.
    QLabel *addList(QGridLayout *select, const char *caption, int row, int column);
    // Choosing in the condominium list lists the supercondominiums again, and the other way round,
    // before the window's own handling of the choice; passing through a list changes nothing.
    void refillOtherOnChoice();
    // The grid, one whole row selected at a time; its widths are read now and kept on closing.
    QTableWidget *makeGrid(const QStringList &headers, const std::vector<int> &defaultTwips);

    void fillCondos();
    void fillSupers();
    bool ownerChosen() const;
    // Fills both owner lists and chooses the condominium last worked on, as a click would.
    void openOnCurrentCondo();
    // The chosen condominium (none: empty) becomes the current one and the window closes.
    void leave();

    // Once, when the opening is over.
    virtual void opened() {}
    // After a condominium was chosen and the supercondominiums listed again.
    virtual void condosChosen() {}

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    platform::Database &db_;
    std::vector<QComboBox *> lists_;
    QTableWidget *grid_ = nullptr;

private:
    std::function<Choices(platform::Database &)> condominiums_;
    std::function<Choices(platform::Database &)> supercondominiums_;
    const int superList_;
    const QString widthPrefix_;
    bool shownOnce_ = false;
};

// The units of the chosen owner, one row each, in an order picked among options (the first, "by
// staircase", leaves the lists free; the others lock them and open the search by the order's key);
// one column, the amount or value, is edited in place and shows what is stored, whether the window took
// or refused what was typed.
class UnitGridWindow : public OwnerGridWindow {
    Q_OBJECT

public:
    QRadioButton *OptionTBP(int i) const { return options_[static_cast<size_t>(i)]; }
    QLineEdit *Text1() const { return search_; }
    QPushButton *Cmd_seek() const { return seek_; }

    virtual void chooseOrder(int option) = 0;
    // Moves to the first row whose key in the chosen order starts with the search text.
    void cerca();

protected:
    using OwnerGridWindow::OwnerGridWindow;

    // The order options (OptionTBP(N)) with the search field (Text1) and its button (Cmd_seek), both
    // off until an order other than the first is chosen.
    QHBoxLayout *makeSearchBar(const std::vector<const char *> &captions);
    // The grid whose column EDITABLE alone takes a typed signed decimal number of 14 characters at most.
    QTableWidget *makeUnitGrid(const QStringList &headers, int editable, const std::vector<int> &defaultTwips);
    // Shows ROWS (the texts of every column) and makes the first one current.
    void showRowTexts(const std::vector<QStringList> &rows);
    // The lists are locked, and the search is open, while SEARCHING.
    void setSearching(bool searching);

    // The key of ROW in the chosen order; empty (or null) where the order has no key to search.
    virtual QString searchKey(int row) const = 0;
    // The text the user left in the editable cell of ROW, stored or refused.
    virtual void cellEdited(int row, const QString &text) = 0;
    // What is stored for the editable cell of ROW, as the grid shows it: the cell shows it once the window took or
    // refused what was typed.
    virtual QString storedText(int row) const = 0;

    std::vector<QRadioButton *> options_;
    QLineEdit *search_ = nullptr;
    QPushButton *seek_ = nullptr;

private:
    int editable_ = -1;
};
