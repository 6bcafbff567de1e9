/*
 * Shows the water tariff in eight number fields and stores it again on saving. The constructor
 * builds one row per caption and fills the fields from the stored tariff; leaving a field rewrites
 * its number in the common format. Saving parses all eight fields before it stores anything, so
 * one bad value leaves the stored tariff untouched. The position of a field decides its meaning
 * throughout: 0 to 5 are the prices, 6 the surcharge and 7 the VAT.
 */
#include "frmTARACQ.h"

#include "tariffs.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Same order as fields_, so a caption moved here must move in the loading and saving code too, or
// a number would be stored under another meaning.
const char *const kTariffCaptions[8] = {"Uso domestico a tariffa agevolata", "Uso domestico a tariffa base",
                                        "Primo supero", "Secondo supero", "Eccedenza", "Fognatura e depurazione",
                                        "Cassa conguaglio", "Percentuale IVA"};

QString tariffText(double value) { return FormatoNumero(value, 7); }

}  // namespace

frmTARACQ::frmTARACQ(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmTARACQ"));
    setWindowTitle(QStringLiteral("Tariffe acquedotto"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        auto *label = new QLabel(QString::fromUtf8(kTariffCaptions[i]), this);
        fields_[i] = new QLineEdit(this);
        // The names start at 6: row 0 is txtFields(6) and row 7 is txtFields(13). field()
        // subtracts the same 6.
        fields_[i]->setObjectName(QStringLiteral("txtFields(%1)").arg(i + 6));
        fields_[i]->setAlignment(Qt::AlignRight);
        fields_[i]->setMaxLength(11);
        // The base tariff cannot be negative.
        installKeyFilter(fields_[i], i == 1 ? KeyFilterFunction(SoloDecimali) : KeyFilterFunction(SoloDecimaliSegno));
        // An empty field turns into a formatted zero. A text that does not parse stays as typed,
        // without a message, until salva refuses it.
        whenLeft(fields_[i], [this, i] {
            if (const auto v = parseDecimal(fields_[i]->text().trimmed().isEmpty() ? QStringLiteral("0")
                                                                                    : fields_[i]->text()))
                fields_[i]->setText(tariffText(*v));
        });
        grid->addWidget(label, i, 0);
        grid->addWidget(fields_[i], i, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *save = addButton(this, buttons, "Cmd_salva", QStringLiteral("&Salva"),
                           QStringLiteral("Esci dalla maschera tariffe acquedotto salvando le modifiche"));
    auto *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                             QStringLiteral("Esci dalla maschera tariffe acquedotto annullando le modifiche"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &frmTARACQ::salva);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    pressOnEnterAndEsc(this, save, cancel);

    // Without a stored tariff the fields show the values of a default Net.
    const WaterTariff::Net stored = WaterTariff::load(db_).value_or(WaterTariff::Net{});
    for (int i = 0; i < 6; ++i)
        fields_[i]->setText(tariffText(stored.prices[i]));
    fields_[6]->setText(tariffText(stored.surcharge));
    fields_[7]->setText(tariffText(stored.vat));
}

void frmTARACQ::salva()
{
    double values[8];
    for (int i = 0; i < 8; ++i) {
        const QString text = fields_[i]->text().trimmed();
        // The text is parsed afresh, whatever the formatting on leaving a field has done, and an
        // empty field again counts as 0.
        const auto v = text.isEmpty() ? std::optional<double>(0) : parseDecimal(text);
        // The first bad field stops the save and gets the focus; nothing has been written yet.
        if (!v) {
            refuseValue(QStringLiteral("Valore non valido!"), fields_[i]);
            return;
        }
        values[i] = *v;
    }
    WaterTariff::Net net;
    for (int i = 0; i < 6; ++i)
        net.prices[i] = values[i];
    net.surcharge = values[6];
    net.vat = values[7];
    // The window closes only after a successful save. Otherwise it stays open with the typed
    // values.
    if (guarded(objectName(), [&] { WaterTariff::save(db_, net); }))
        accept();
}
