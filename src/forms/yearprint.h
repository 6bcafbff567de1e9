#pragma once

#include "forms/selectors.h"
#include "forms/yearchoice.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QDialog>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;

// What every print of one year of a condominium or supercondominium is chosen with: the lists
// Combokey(0) condominiums and Combokey(1) supercondominiums on the first row, Combokey(3) the years
// under them, each after its bold caption lbl(0..2); below, right-aligned, "A&nteprima" (Cmd_sta, the
// print's title as its tip), "&Annulla" (Cmd_annulla) and "&Esci" (Cmd_esci).
struct YearPrintControls {
    OwnerSelection *selection;  // over the three lists, not loaded yet
    QPushButton *preview;
    QPushButton *cancel;
    QPushButton *exit;
    QHBoxLayout *buttons;  // a stretch, then the three buttons
};

// Lays them out as WINDOW's whole layout.
YearPrintControls makeYearPrintControls(QWidget *window, platform::Database &db, const OwnerLists &owners,
                                        const QString &title, const QString &exitTip);

// A window printing one year in euro or in lire: the controls above with the frame FrameEL before the
// buttons, "Euro" (OptionEL(0), chosen) and "Lire" (OptionEL(1)). "Annulla" empties the
// lists; "Esci" leaves the chosen condominium as the current one. The derived window loads the lists.
class YearPrintWindow : public QDialog {
    Q_OBJECT

public:
    OwnerSelection &selection() { return *selection_; }
    virtual void anteprima() = 0;
    void annulla();
    void esci();

protected:
    YearPrintWindow(platform::Database &db, const OwnerLists &owners, const QString &name, const QString &title,
                    const QString &exitTip, QWidget *parent);

    bool euro() const;
    // "Anteprima": without a year, the critical "Selezionare gestione!"; else, with database failures shown
    // under the window's name, BEFORE (when given) may stop it, FILL runs under the wait cursor and its
    // refusal is shown, or TEMPLATE is previewed as TITLE.
    void preview(const std::function<std::optional<Refusal>(const YearPrintChoice &)> &fill,
                 const QString &templateName, const QString &title,
                 const std::function<bool(const YearPrintChoice &)> &before = {});

    platform::Database &db_;
    OwnerSelection *selection_;

private:
    QRadioButton *euro_;
};
