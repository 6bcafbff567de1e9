#include "frmVERPROPST.h"

frmVERPROPST::frmVERPROPST(platform::Database &db, const ReceiptInput &input, QWidget *parent)
    : QDialog(parent), db_(db), input_(input)
{
    setWindowTitle(QStringLiteral("Stampa ricevuta versamento"));
}
