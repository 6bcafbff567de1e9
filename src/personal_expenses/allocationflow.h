#pragma once

#include "allocation.h"

#include "platform/database.h"

#include <QString>
#include <QWidget>

#include <array>

class QLabel;

// What the windows of one allocation share, handed down the chain of modal windows: the start window
// fills the movement and the currency, the unit selection what the allocation window shows of it.
struct AllocationContext {
    ExpenseMovement movement;
    bool euro = true;

    // Set by the unit selection before it opens the allocation window.
    QString yearDescr;
    QString ownerName;       // the condominium's or the supercondominium's short name
    QString accountDescr;
    QString subaccountDescr;
    QString staircaseText;   // the staircase chosen in the selection, empty when none
    QString condominiumText; // the condominium chosen in the selection, empty when none
    bool byName = false;     // the selection lists by surname

    // Set by the allocation window when its "&Esci" leaves the whole allocation.
    bool leaveAll = false;

    // The movement's amount as the windows show it: euro, or whole lire.
    double shownAmount() const;
    QString format(double value) const;
};

// A caption label lbl(I) in bold, as the allocation windows show theirs.
QLabel *boldCaption(QWidget *parent, int i, const char *text);

// The movement's header of the selection and allocation windows: Label(0) to Label(10) with their
// captions lbl(0) "Movimento", lbl(1) "del" and lbl(2) "Gestione".
class MovementHeader : public QWidget {
    Q_OBJECT

public:
    explicit MovementHeader(QWidget *parent);
    // Fills the labels; the year, owner and account descriptions come from the context.
    void fill(const AllocationContext &context);
    QLabel *label(int i) const { return labels_[static_cast<size_t>(i)]; }

private:
    std::array<QLabel *, 11> labels_{};
};

// Reads the year, owner and account descriptions of the context's movement.
void describeMovement(platform::Database &db, AllocationContext &context);
