#pragma once

#include "chartkey.h"

#include "forms/selectors.h"

#include "platform/database.h"

#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

// What the automatic generation windows of both charts share: the chart to prepare (Combokey(0)
// owner, Combokey(2) year), the chart to copy (Combokey(1) owner, Combokey(3) budget or final,
// Combokey(4) year), the "Conferma" and "Esci" buttons and the checks of these choices. A chart adds
// its own choices from Combokey(5) on.
class ChartGenerationWindow : public QDialog {
    Q_OBJECT

public:
    struct Kind {
        QString name;             // "frmPRGAUTO": the window is named with a final S or C
        QString chart;            // "preventivo" in the title
        QString positionKey;      // "Prgauto": the position is kept with a final s or c
        int combos = 5;
        QString structureMissing; // the message when Combokey(3) is not chosen
    };

    // Window state, codes as text.
    QString A_codcon, A_codsup, S_codsup, A_codges, P_codcon, P_codsup, P_codges;

    QComboBox *combo(int index) const { return combos_[index]; }
    void chooseInList(int index, int entry);  // as a click on Combokey(index)
    void conferma();
    void esci();

protected:
    enum class Chart { Budget, Final };
    // OWNERS: where the owner and year lists come from.
    ChartGenerationWindow(platform::Database &db, Chart chart, bool supercondominium, OwnerLists owners,
                          QWidget *parent);

    // Fills the owner lists and chooses the current condominium; called once the chart's own
    // choices are built.
    void start();
    // A chart's part of a choice, after the shared part; index is the list's.
    virtual void chosen(int index, int entry) = 0;
    // Whether the list must hold an entry once chosen.
    virtual bool entryNeeded(int index) const { (void)index; return true; }
    // The chart's own checks and its generation; returns the closing message, or nothing after
    // showing why it stopped.
    virtual std::optional<QString> generate() = 0;

    QString ownerCode(int comboIndex) const;
    // The target and the source chart as chosen.
    ChartGeneration generation() const;
    // Fills a year list with the owner's years, latest first, left unchosen and without signals.
    void fillYears(QComboBox *combo, const QString &ownerCode);
    // Shows the message and puts the focus on the field it concerns; always nothing.
    std::nullopt_t stop(const QString &message, QWidget *focus);

    void done(int result) override;

    platform::Database &db_;
    const bool super_;
    QComboBox *combos_[7] = {};
    QGroupBox *target_;
    QGroupBox *source_;
    QGridLayout *sourceGrid_;
    QVBoxLayout *layout_;
    QLabel *labels_[3];  // the target's "Gestione", the source's owner and "Struttura del"

private:
    const Kind kind_;
    const OwnerLists owners_;
};
