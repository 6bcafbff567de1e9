#pragma once

#include "platform/database.h"

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QWidget;

// The choice of a condominium or supercondominium that the register and the financial summary share:
// in a frame without caption (Frame2), "Condominio" (Option1) with its list Combokey(0) and
// "Supercondominio" (Option2) with its list Combokey(1). A pick selects its option without the reset
// that a click on the option runs, and clears a choice in the other list.
class OwnerChoice : public QObject {
    Q_OBJECT

public:
    // FAILURE is shown, without icon, when a pick cannot be handled; what it did before stays.
    OwnerChoice(platform::Database &db, QWidget *window, QString failure);

    QGroupBox *frame() const { return frame_; }
    // Both lists filled again, nothing chosen.
    void fill();
    // "Condominio" selected, without the handling of a click.
    void selectCondominiumOption();
    bool superSelected() const;
    bool anyChosen() const;

    // The codes of the last pick: a condominium gives its own and its supercondominium's (empty for
    // none), a supercondominium its own only.
    QString codcon;
    QString codsup;

    // Runs at the end of a pick, inside its failure handling.
    std::function<void()> onPicked;

signals:
    // A click on either option.
    void optionClicked();

private:
    void pick(bool super, int index);

    platform::Database &db_;
    QString failure_;
    QGroupBox *frame_;
    QRadioButton *options_[2];
    QComboBox *lists_[2];
};
