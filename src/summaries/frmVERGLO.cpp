/*
 * Sets up the print of every payment of one owner, with no lists to choose from and no cancel
 * button. The owner is taken at print time.
 */
#include "frmVERGLO.h"

namespace {
SummarySetup verGloSetup()
{
    SummarySetup s;
    s.name = QStringLiteral("frmVERGLO");
    s.caption = QStringLiteral("Stampa versamenti globali proprietari");
    s.templateBase = QStringLiteral("stVerGlo");
    s.previewTip = QStringLiteral("Visualizza l'anteprima di stampa dei versamenti globali proprietari");
    s.exitTip = QStringLiteral("Esci dalla maschera stampa versamenti globali proprietari");
    s.owner = SummarySetup::Owner::AtPrint;
    // kVerGloDigits accepts ticks only from box 0 onward without gaps: "1100" gives '3', while
    // "0100" matches no row.
    s.boxes = {{0, "Condominio / supercondominio"}, {1, "U. I."}, {2, "Gestione"}, {3, "Rata"}};
    s.chain = true;
    s.cancel = false;
    s.digits = &Summaries::kVerGloDigits;
    return s;
}
}  // namespace

frmVERGLO::frmVERGLO(platform::Database &db, QWidget *parent) : SummaryWindow(db, verGloSetup(), parent) {}

int frmVERGLO::fill(const Summaries::Choice &choice) { return Summaries::paymentsOfOwner(db_, choice); }
