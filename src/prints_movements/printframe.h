#pragma once

#include "layoutcodes.h"
#include "movementprint.h"

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// How a print window's frame is made: its lists, boxes and options, in the numbering of its controls.
struct FrameShape {
    QString name;
    QString caption;
    PrintKind kind = PrintKind::Cash;
    QString previewTip;
    QString exitTip;
    std::vector<std::pair<int, QString>> lists;  // Combokey(index) and the caption of its label
    QStringList groups;                          // Check1(0..) in the frame "Raggruppati per"
    QString totals;                              // Check2
    QStringList kinds;                           // Option1, Option2
    QStringList orders;                          // Option3, Option4 in the frame "Ordinati per"
    QString withoutSupplier;                     // Check3
    bool accountLabel = false;                   // LabelConto beside Combokey(5)
    QString failureMessage = QStringLiteral("Selezionare Supercondominio o Condominio e gestione");
};

// The selection frame every movement print window is made of: the lists, the grouping boxes and the
// totals box, the two date fields with their check on leaving, "Euro"/"Lire" and "A&nteprima",
// "&Annulla", "&Esci". A box that the window ticks or unticks runs groupChanged at once, as a click
// does; filling or emptying a list runs nothing. The window derived from it gives the reactions.
class PrintFrame : public QDialog {
    Q_OBJECT

public:
    QComboBox *list(int index) const { return lists_.at(index); }
    QCheckBox *group(int index) const { return groups_.at(index); }
    QCheckBox *totals() const { return totals_; }
    QLineEdit *date(int index) const { return dates_[index]; }

    void anteprima();
    virtual void annulla() = 0;

protected:
    PrintFrame(platform::Database &db, const FrameShape &shape, QWidget *parent);

    // A choice in a list, by the user (the entry is already current); failures show the window's message.
    virtual void listChosen(int index) = 0;
    virtual void groupChanged(int index, bool on) = 0;
    virtual const LayoutTable &layoutTable() const = 0;
    virtual LayoutState layoutState() const = 0;
    virtual void completeRequest(PrintRequest &request) const = 0;

    bool chosen(int index) const;
    bool ownerChosen() const { return chosen(0) || chosen(1); }
    // Ticks or unticks a box; its handling runs when the state changes.
    void setGroup(int index, bool on) { setBox(groups_.at(index), on); }
    static void setBox(QCheckBox *box, bool on);
    void setUsable(std::initializer_list<QWidget *> widgets, bool usable);
    void fill(int index, const Choices &choices) { fillChoices(list(index), choices); }
    void empty(int index);
    // The common owner lists and the years of the chosen owner.
    Choices condominiums() const;
    Choices supercondominiums() const;
    Choices years(bool condominium, const QString &owner) const;
    // The owner lists of the window (the bank window's hold the account's own).
    virtual Choices condominiumEntries() const { return condominiums(); }
    virtual Choices supercondominiumEntries() const { return supercondominiums(); }
    // A condominium (CONDO) or supercondominium chosen with CODE becomes the print's owner; the other
    // list, if something was chosen in it, is filled again so that nothing is.
    void ownerListChosen(bool condo, const QString &code);
    // Runs a list's handling; a database failure shows the window's message and ends it.
    void guardedList(const std::function<void()> &action);
    // Sets the totals box's availability from its table of states.
    void setTotalsAvailability(bool available);
    bool groupOn(int index) const;

    platform::Database &db_;
    FrameShape shape_;
    std::map<int, QComboBox *> lists_;
    std::vector<QCheckBox *> groups_;
    QCheckBox *totals_ = nullptr;
    QCheckBox *withoutSupplier_ = nullptr;
    QRadioButton *kinds_[2] = {nullptr, nullptr};
    QRadioButton *orders_[2] = {nullptr, nullptr};
    QLabel *labelConto_ = nullptr;
    QLineEdit *dates_[2] = {nullptr, nullptr};
    QRadioButton *euro_ = nullptr;
    QRadioButton *lire_ = nullptr;

    // The codes kept for the print: set by the list choices, read only while their list is chosen.
    QString CodCondominio;
    QString CodSupercondominio;
    QString CodGestione;
};

// Deselects an option of an exclusive pair, which a click cannot do.
void deselect(QRadioButton *option);
