/*
 * Decides when a record window closes and when it stays open, while subclasses write the row in
 * save() and prepare the next one in readyForNext().
 */
#include "chartrecorddialog.h"

#include "charts/chartfields.h"

#include "forms/windowstate.h"
#include "platform/msgbox.h"

ChartRecordDialog::ChartRecordDialog(bool insert, const QString &positionKey, QWidget *parent)
    : QDialog(parent), insert_(insert), positionKey_(positionKey)
{
}

void ChartRecordDialog::salva()
{
    if (save())
        accept();
}

void ChartRecordDialog::continua()
{
    if (!insert_) {
        platform::MsgBox(QStringLiteral("Funzione non disponibile in modifica!"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return;
    }
    save();
    readyForNext();
}

void ChartRecordDialog::annulla() { reject(); }

void ChartRecordDialog::done(int result)
{
    // Both accept() and reject() end in done(), so this single call covers either way out.
    savePosition(this, positionKey_);
    QDialog::done(result);
}
