/*
 * Builds the buttons shared by the print windows in two steps, so that a window can add its own
 * between the preview button and the closing ones.
 */
#include "printbuttons.h"

#include "forms/buttonbar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QPushButton *addPreviewButton(QDialog *window, QHBoxLayout *bar)
{
    return addButton(window, bar, "Cmd_vis", QStringLiteral("A&nteprima"),
                     QStringLiteral("Visualizza l'anteprima di stampa dei movimenti "));
}

QPushButton *addClosingButtons(QDialog *window, QHBoxLayout *bar)
{
    bar->addStretch(1);
    QPushButton *cancel =
        addButton(window, bar, "Cmd_annulla", QStringLiteral("&Annulla"), QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit =
        addButton(window, bar, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci dalla maschera stampa movimenti "));
    // Closing is wired here, while the cancel button is returned because its action differs by
    // window and the caller must connect it.
    QObject::connect(exit, &QPushButton::clicked, window, &QDialog::close);
    return cancel;
}
