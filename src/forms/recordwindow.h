#pragma once

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QTabWidget;

// What distinguishes one record window from another.
struct RecordWindowParams {
    QString name;         // object name: "frmPROP"
    QString caption;
    QString positionKey;  // "Prop": "PropLeft" and "PropTop" are written when the window closes
    bool hasContinue = false;
    QString saveTip;
    QString cancelTip;
    QString continueTip;
    std::vector<std::pair<QString, int>> tabs;  // caption and help context of each tab of SSTab1
    bool continueFirst = false;  // "&Continua" opens the strip instead of closing it
    QString continueRefusal;     // shown when "&Continua" is asked while changing a row; silence when empty
    bool continueAfterRefusal = false;  // "&Continua" readies the next row even when a check stopped the save
};

// The record half of a list/record pair: a modal window over a copy of one row, in insert or
// modify mode, that writes only through "&Salva" and "&Continua" and drops everything else.
class RecordWindow : public QDialog {
    Q_OBJECT

public:
    RecordWindow(RecordWindowParams params, bool insert, QWidget *parent = nullptr);

    bool isInsert() const { return insert_; }
    bool modo = false;    // true while "&Continua" runs the save
    bool No_ins = false;  // the save was declined by the user (a duplicate not inserted)

    // The code of the last row this window wrote, empty when it wrote none.
    QString lastSavedCode() const { return lastSaved_; }

    QTabWidget *tabs() const { return tabs_; }
    QWidget *tabPage(int index) const;
    int helpContext() const;

    void salva();
    void continua();
    void annulla();

protected:
    // Runs the window's checks in their order and writes the row; returns the code written, or an
    // empty text when a check stopped the save (its message shown, the focus on the field).
    virtual QString save() = 0;
    // After "&Continua": empties the fields for a new row and puts back those the window carries.
    virtual void beginNewRow() = 0;
    virtual QWidget *firstField() const = 0;
    // Each time the window becomes active; the insert defaults go here.
    virtual void activated() {}

    void done(int result) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab and Shift+Tab run through the fields of every page (followPages).
    bool focusNextPrevChild(bool next) override;

    // The page that holds the fields of a window without tabs, in place of SSTab1.
    QWidget *plainPage();

    // A button of the strip: appended after the common ones, or put at `index` among the strip's
    // buttons (0: the first) when one is given.
    QPushButton *addButton(const QString &objectName, const QString &caption, const QString &tip, int index = -1);

    // A database failure inside a button: shown with the critical icon, nothing else happens.
    bool runGuarded(const std::function<void()> &action);

private:
    RecordWindowParams params_;
    bool insert_;
    QString lastSaved_;
    QTabWidget *tabs_ = nullptr;
    QWidget *plainPage_ = nullptr;
    QHBoxLayout *buttons_ = nullptr;
    QPushButton *salva_ = nullptr;
    QPushButton *annulla_ = nullptr;
    QPushButton *continua_ = nullptr;
    bool centred_ = false;
};
