#pragma once

#include "printframe.h"

// The plain frame (condominium, supercondominium and year lists, two grouping boxes, "Solo saldi") of
// the cash and withholdings prints, and the reactions that the bank and other-account windows share.
class PlainPrintWindow : public PrintFrame {
    Q_OBJECT

public:
    void annulla() override;
    static FrameShape plainShape(const QString &name, const QString &caption, PrintKind kind, const QString &what,
                               const QString &exitTip);

protected:
    PlainPrintWindow(platform::Database &db, const FrameShape &shape, QWidget *parent);

    void listChosen(int index) override;
    void groupChanged(int index, bool on) override;
    const LayoutTable &layoutTable() const override { return LayoutTables::cash(); }
    LayoutState layoutState() const override;
    void completeRequest(PrintRequest &) const override {}

    // "Condominio / supercondominio" unticked unticks "Gestione"; "Gestione" ticked ticks the other.
    void plainInterlocks(int index, bool on);
    // "Solo saldi" is available in the three states of its table (with extra conditions of the window).
    bool plainTotalsRow() const;
};
