#pragma once

#include "extrainstalment.h"

#include "platform/database.h"

#include <QDialog>

class QComboBox;

// "Rate supplementari": the requests of an instalment cause copied into another cause.
class frmRATSUP : public QDialog {
    Q_OBJECT

public:
    explicit frmRATSUP(platform::Database &db, QWidget *parent = nullptr);

    QComboBox *Combokey(int i) const { return lists_[i]; }

    // The choices of the four lists, as the user makes them (index -1: none).
    void chooseCondo(int index);
    void chooseSuper(int index);
    void chooseFrom(int index);
    void chooseTo(int index);
    void elabora();
    void annulla();
    void esci();

private:
    void fillCondos();
    void fillSupers();
    void fillCauses(bool super, const QString &code);
    bool ownerChosen() const;
    // Runs a list choice; any failure reading the lists or the cause asks for the choice again.
    void choiceStep(const std::function<void()> &step);

    platform::Database &db_;
    QComboBox *lists_[4] = {};
    QString codcon_, codsup_;
    ExtraInstalment::Cause from_;
    ExtraInstalment::Cause to_;
};
