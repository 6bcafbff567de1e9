#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What differs between the return print windows: the frame around the agent lists is the same.
struct ReturnWindowShape {
    QString name;              // the window's object name, e.g. "frm770SC"
    QString caption;
    bool yearBox = true;       // lbl(2) "Anno" and Text1
    bool truncateBox = false;  // Check1 "Importi in euro troncati", ticked at the start
    bool previewButton = false;  // Cmd_vis "A&nteprima" in place of Cmd_sta "&Stampa"
};

// Whom and which year a print is for, as the window holds them when its button is pressed.
struct ReturnAgent {
    bool super = false;
    QString code;        // the condominium's code (3 digits) or the supercondominium's (2)
    int year = 0;        // 0 in a window without the year box
    bool truncated = false;
};

// The window of one print of the withholding agent's return: the condominium list Combokey(0) and the
// supercondominium list Combokey(1) (choosing in one empties the other), the year box Text1 (the year before
// the current one, digits and minus only, four characters), the print button and "&Esci", which leaves the
// chosen condominium as the current one. The print action checks the printer, the agent and the year, lets
// the window gather its rows, asks "Confermi lancio stampa?" and previews the window's template.
class ReturnWindow : public QDialog {
    Q_OBJECT

public:
    QComboBox *Combokey(int index) const { return index == 0 ? condo_ : super_; }
    QLineEdit *Text1() const { return year_; }
    QCheckBox *Check1() const { return truncate_; }
    QPushButton *printButton() const { return print_; }

    bool agentChosen() const;
    bool super() const;             // the supercondominium list shows an entry and the condominium list none
    QString chosenCode() const { return chosenCode_; }
    // The typed year as a whole number; nothing for an empty box or a text that is no number ("-", "1-2").
    std::optional<int> year() const;

    // The choices, as the mouse and the keyboard make them (tests call these).
    void chooseCondominium(int index);
    void chooseSupercondominium(int index);

    // The print button: by default the shared print action below.
    virtual void printAction();
    void stampa();
    void esci();

protected:
    ReturnWindow(platform::Database &db, const OwnerLists &lists, const ReturnWindowShape &shape, QWidget *parent);

    // The agent of the print: nothing, with the message shown, when the agent or the year is missing.
    std::optional<ReturnAgent> checkedAgent();

    // The window's own part of the print action. Gathers the selection of AGENT (into a work table when the
    // window prints from one) and returns how many rows it found.
    virtual int gather(const ReturnAgent &agent) = 0;
    // After the confirmation: sets the named query the template reads (windows printing from a work table
    // have nothing left to do).
    virtual void prepare(const ReturnAgent &) {}
    // The template's base name for AGENT (as platform::templatePath takes it), and the preview's title.
    virtual QString templateName(const ReturnAgent &agent) const = 0;
    virtual QString printTitle() const = 0;

    // "st770sc" when the amounts are truncated, "st770scnotronca" otherwise.
    static QString truncatedOrNot(const QString &baseName, bool truncated);

    // The grid of the lists and the year box: derived windows add their own controls to it.
    QGridLayout *grid() const { return grid_; }
    // The button row: the print button first, a stretch, then "&Esci".
    QHBoxLayout *buttons() const { return buttons_; }

    platform::Database &db_;

private:
    void load();

    OwnerLists lists_;
    ReturnWindowShape shape_;
    QComboBox *condo_ = nullptr;
    QComboBox *super_ = nullptr;
    QLineEdit *year_ = nullptr;
    QCheckBox *truncate_ = nullptr;
    QPushButton *print_ = nullptr;
    QPushButton *exit_ = nullptr;
    QGridLayout *grid_ = nullptr;
    QHBoxLayout *buttons_ = nullptr;
    QString chosenCode_;
};
