#pragma once

#include <QDialog>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
namespace platform { class Database; }

// What the two windows that add units to a staircase share: the condominium (Combokey(0)) and
// staircase (Combokey(1)) selectors, the cadastral fields the staircase fills, the "Ufficio" choice
// and the window's position kept however it closes.
class UnitEntryWindow : public QDialog {
    Q_OBJECT

public:
    virtual void scegliCondominio() = 0;  // the condominium selector's entry was chosen
    virtual void scegliScala() = 0;       // the staircase selector's entry was chosen

protected:
    UnitEntryWindow(platform::Database &db, const QString &name, const QString &title, const QString &positionKey,
                    QWidget *parent);

    QLineEdit *addField(QGridLayout *grid, int row, int col, const QString &caption, const QString &name,
                        int maxLength);
    // The "Ufficio" box with OptionS "Si" and OptionN "No".
    QGroupBox *officeBox();
    QPushButton *addButton(QHBoxLayout *row, const QString &name, const QString &caption, const QString &tip);
    // Connects the selectors and chooses the current condominium; called once the window is built.
    void start();
    // Takes the chosen condominium and fills its staircases; false when none is chosen.
    bool takeCondominium();
    // The chosen staircase's code, empty when no condominium or staircase is chosen.
    QString chosenStaircase() const;
    // Keeps the chosen staircase as the one the units go to.
    void takeStaircase(const QString &codsca);
    // Fills the cadastral fields from that staircase, and "Ufficio" with No, when it is found.
    void fillCadastre();
    // Keeps the condominium shown as the current one and the window's position, and closes.
    void leave(int result);
    // The condominium selector took the focus: nothing may be written until a staircase is chosen.
    virtual void condominiumEntered() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    platform::Database &db_;
    QVBoxLayout *layout_;
    QGridLayout *grid_;  // the selectors on rows 0 and 1
    QComboBox *condo_;
    QComboBox *scala_;
    QLineEdit *sezurb_ = nullptr, *foglio_ = nullptr, *partic1_ = nullptr, *partic2_ = nullptr;
    QRadioButton *optionS_ = nullptr, *optionN_ = nullptr;

    QString k_codcon, k_codsup, k_codsca;
    int scalaIndex_ = -1;  // the staircase the units go to

private:
    const QString positionKey_;
};
