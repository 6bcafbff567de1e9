#pragma once

#include "forms/listwindow.h"

class QLabel;

// The list of the condominiums, with the supercondominium of the current one, their staircases
// and the guided set-up of a new condominium (staircases, units, owners).
class frmCONGRID : public ListWindow {
    Q_OBJECT

public:
    explicit frmCONGRID(platform::Database &db, QWidget *parent = nullptr);

    QLabel *LabelSup = nullptr;  // short description of the current row's supercondominium
    QString FilScala;            // the condominium whose staircases frmSCALE shows
    QString Descond;             // its description, for frmSCALE's caption

    // "&Scale" ("C&omparto" in the Olmeto edition): the staircases of the current condominium, then
    // the questions on its units and owners.
    void scale();

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;

private:
    void updateLabelSup();
    void showStaircases();
    void guidedSetupAfterInsert();
    void unitQuestions();
};
