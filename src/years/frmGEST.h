#pragma once

#include "years.h"

#include "forms/recordwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the years list tells the record window when it opens it.
struct YearRecordContext {
    bool insert = true;
    bool closed = false;  // an insert of a year already closed
    YearOwner owner;
    QString code;         // the year modified
};

// The record of one management year: a plain insert (stored only by "&Rate" together with its
// instalment plan), a closed-year insert or a modification.
class frmGEST : public RecordWindow {
    Q_OBJECT

public:
    frmGEST(platform::Database &db, YearRecordContext context, QWidget *parent = nullptr);

    // The year last created here and its owner codes, kept after the window has closed for the
    // causes window that the plan opens.
    static QString Ges;
    static QString Sup;
    static QString Con;

    // "&Rate": stores the new year with its instalment plan and closes.
    void rate();
    bool planStored() const { return planStored_; }

    // Leaving a date field: completes a two-digit year and refuses a text that is no date.

protected:
    QString save() override;
    void beginNewRow() override {}
    QWidget *firstField() const override;

private:
    void build();
    void load();
    void fillCarriedYears();
    YearFields currentFields() const;
    // The box a refusal of the checks names.
    QWidget *fieldOf(YearField field) const;

    platform::Database &db_;
    YearRecordContext ctx_;
    bool rating_ = false;
    bool planStored_ = false;
    QString storedTipint_;
    QLineEdit *descr_ = nullptr;
    QLineEdit *dtini_ = nullptr;
    QLineEdit *dtfin_ = nullptr;
    QComboBox *carried_ = nullptr;
    QLineEdit *rateBox_ = nullptr;
    QComboBox *type_ = nullptr;
    QLabel *lc_ = nullptr;
    QPushButton *rateButton_ = nullptr;
};

// The deduction intervention types, in the order of the list; position 0 is the empty entry.
extern const char *const kInterventionLetters[11];
