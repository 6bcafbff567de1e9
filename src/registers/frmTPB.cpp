/*
 * Builds and runs the record window of one access device. The constructor lays out the fields and
 * connects them, then load() either prepares a new plate or fills the fields from the stored
 * device. Choosing a kind decides which fields can be used, and choosing an owner refills the list
 * of units. save() gathers the fields into one DeviceInput, has it checked, asks for confirmation
 * on insertion and then has it stored; it returns the code when the device was stored and an empty
 * string on the paths that stop earlier.
 */
#include "frmTPB.h"

#include "devicecharge.h"
#include "devices.h"
#include "olmeto.h"

#include "forms/fieldwidgets.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The position of a letter is also its index in options_ and its row in the "Tipo" box, so the
// captions in the constructor must keep this same order.
const QChar kDeviceKinds[] = {QLatin1Char('T'), QLatin1Char('P'), QLatin1Char('B'),
                        QLatin1Char('E'), QLatin1Char('A'), QLatin1Char('H')};

RecordWindowParams deviceParams()
{
    RecordWindowParams p;
    p.name = QStringLiteral("frmTPB");
    p.caption = QStringLiteral("Creazione / modifica targhe - permessi - bus - telecomandi - badge - chiavi");
    p.positionKey = QStringLiteral("Tpb");
    p.saveTip = QStringLiteral("Esci dalle targhe - permessi - bus salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci dalle targhe - permessi - bus annullando le modifiche");
    return p;
}

// 'E' gives 3; a letter outside the table, or the null kind of a window with nothing loaded, gives
// -1, so callers test the result before indexing options_.
int deviceKindIndex(QChar kind)
{
    for (int i = 0; i < 6; ++i)
        if (kDeviceKinds[i] == kind)
            return i;
    return -1;
}

// Plates and bus cards have neither a period nor a supplier.
bool undatedKind(QChar kind) { return kind == QLatin1Char('T') || kind == QLatin1Char('B'); }

// The comparison is exact and the first match wins. The -1 for a missing code can go straight to
// setCurrentIndex, which then shows no choice.
int deviceEntryWithCode(const QComboBox *box, const QString &code)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString() == code)
            return i;
    return -1;
}

}  // namespace

frmTPB::frmTPB(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : RecordWindow(deviceParams(), insert, parent), db_(db)
{
    QWidget *page = plainPage();
    auto *grid = new QGridLayout(page);
    const auto caption = [&](const QString &text, int row, int column) {
        grid->addWidget(new QLabel(text, page), row, column);
    };

    caption(QStringLiteral("Targa / numero"), 0, 0);
    code_ = makeLineEdit(page, QStringLiteral("txtFields(0)"), 8, true);
    grid->addWidget(code_, 0, 1);

    auto *frame = new QGroupBox(QStringLiteral("Tipo"), page);
    frame->setObjectName(QStringLiteral("Frame3"));
    auto *kinds = new QGridLayout(frame);
    const QString captions[] = {QStringLiteral("T - Targa"),
                                QStringLiteral("P - Permesso"),
                                QStringLiteral("B - Tessera bus: ricarica"),
                                QStringLiteral("E - Numero telecomando"),
                                QStringLiteral("A - Numero badge"),
                                QStringLiteral("H - Numero chiave")};
    for (int i = 0; i < 6; ++i) {
        options_[i] = new QRadioButton(captions[i], frame);
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        kinds->addWidget(options_[i], i, 0);
        const QChar kind = kDeviceKinds[i];
        // clicked comes from the user's click and not from setChecked, so chooseKind can check the
        // option itself without being called again.
        connect(options_[i], &QRadioButton::clicked, this, [this, kind] { chooseKind(kind); });
    }
    topUp_ = makeLineEdit(frame, QStringLiteral("txtFields(1)"), 8);
    installKeyFilter(topUp_, SoloDecimali);
    // Needed for eventFilter to see the focus leave this box and have the amount formatted.
    topUp_->installEventFilter(this);
    // Row 2 is the row of the bus card option, index 2 in kDeviceKinds.
    kinds->addWidget(topUp_, 2, 1);
    grid->addWidget(frame, 1, 0, 1, 2);

    caption(QStringLiteral("Proprietario"), 2, 0);
    owner_ = new QComboBox(page);
    owner_->setObjectName(QStringLiteral("DBComboPro"));
    grid->addWidget(owner_, 2, 1);
    caption(QStringLiteral("Fornitore"), 2, 2);
    supplier_ = new QComboBox(page);
    supplier_->setObjectName(QStringLiteral("DBComboFor"));
    grid->addWidget(supplier_, 2, 3);
    caption(QStringLiteral("Unità immobiliare"), 3, 0);
    unit_ = new QComboBox(page);
    unit_->setObjectName(QStringLiteral("Combokey(1)"));
    grid->addWidget(unit_, 3, 1);
    caption(QStringLiteral("Data inizio"), 3, 2);
    caption(QStringLiteral("Data fine"), 4, 2);
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(page, QStringLiteral("MaskEdFields(%1)").arg(i));
        grid->addWidget(dates_[i], 3 + i, 3);
    }
    for (QComboBox *box : {owner_, supplier_, unit_}) {
        box->setMinimumContentsLength(24);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // activated is sent for the user's choices only: setting an index from code does not run these
    // handlers, which is why load() fills the units and calls chooseUnit itself.
    connect(owner_, &QComboBox::activated, this, [this](int i) { chooseOwner(i); });
    connect(unit_, &QComboBox::activated, this, [this](int i) { chooseUnit(i); });

    // The keys are set before load(), because load() may choose a unit and so write txtKeyI;
    // clearing it afterwards would lose that unit. load() also needs every widget above to exist.
    txtKeyS = QString(QLatin1String(""));
    txtKeyC = Olmeto::kCondominium;
    txtKeyG = Olmeto::kYear;
    txtKeyI = QString(QLatin1String(""));
    runGuarded([&] { load(code); });
    fixDesignedSize(this, 9375, 5790);
}

void frmTPB::load(const QString &code)
{
    // Both lists are filled before any device is shown, since its owner and supplier are found by
    // searching the entries.
    fillChoices(owner_, Devices::owners(db_));
    fillChoices(supplier_, Devices::suppliers(db_));
    if (isInsert()) {
        topUp_->setText(QStringLiteral("10"));
        // A new device starts as a number plate.
        chooseKind(QLatin1Char('T'));
        return;
    }
    const std::optional<Devices::Device> device = Devices::find(db_, code);
    // Kept apart from the code box, which the user may edit: save() hands over both the old code
    // and the new one.
    originalCode_ = code;
    if (!device)
        return;
    code_->setText(device->code);
    // An invalid date means none is stored, and the masked field is then left blank.
    if (device->start.isValid())
        dates_[0]->setText(DataTesto(device->start));
    if (device->end.isValid())
        dates_[1]->setText(DataTesto(device->end));
    owner_->setCurrentIndex(deviceEntryWithCode(owner_, device->owner));
    supplier_->setCurrentIndex(device->supplier.isEmpty() ? -1 : deviceEntryWithCode(supplier_, device->supplier));
    // The units of the owner are there from the start, so that a top-up can be put under one; the
    // unit the device was charged under (or the owner's only one) is shown chosen.
    fillChoices(unit_, Devices::unitsOf(db_, device->owner));
    // Example: with no charged unit in the list, an owner of one unit gets index 0, while an owner
    // of two gets no unit chosen.
    int unit = deviceEntryWithCode(unit_, DeviceCharge(db_).chargedUnit(device->owner, device->kind));
    if (unit < 0 && unit_->count() == 1)
        unit = 0;
    if (unit >= 0)
        chooseUnit(unit);
    // Modifying a bus card is topping it up: the usual top-up is proposed, as for a new card. The box
    // of the other kinds is off and shows nothing.
    topUp_->setText(device->kind == QLatin1Char('B') ? QStringLiteral("10") : QString());
    kind_ = device->kind;
    const int index = deviceKindIndex(kind_);
    if (index >= 0) {
        options_[index]->setChecked(true);
        // In modification this does not touch the dates of a dated kind, as chooseKind proposes a
        // period only when inserting; for a plate or bus card it empties dates and supplier.
        chooseKind(kind_);
        const bool bus = kind_ == QLatin1Char('B');
        for (QLineEdit *date : dates_)
            date->setEnabled(!undatedKind(kind_));
        supplier_->setEnabled(!undatedKind(kind_));
        // chooseKind leaves the top-up box alone, so its state is set here.
        topUp_->setEnabled(bus);
    }
    // The kind of a device stays: only a bus card's own option remains, for its top-up.
    for (int i = 0; i < 6; ++i)
        options_[i]->setEnabled(kDeviceKinds[i] == QLatin1Char('B') && kind_ == QLatin1Char('B'));
}

// Returns null for a letter that is not in kDeviceKinds.
QRadioButton *frmTPB::option(QChar kind) const
{
    const int index = deviceKindIndex(kind);
    return index < 0 ? nullptr : options_[index];
}

// Checks the option, records the kind and adapts the supplier and date fields to it. An unknown
// letter changes nothing. When inserting, each choice of a dated kind writes the proposed period
// again over what the dates held: chosen during 2024, the end becomes 31/12/2024.
void frmTPB::chooseKind(QChar kind)
{
    const int index = deviceKindIndex(kind);
    if (index < 0)
        return;
    options_[index]->setChecked(true);
    kind_ = kind;
    if (undatedKind(kind)) {
        for (QLineEdit *date : dates_) {
            // save() reads the date fields even when they are disabled, so a date left from a kind
            // chosen earlier would be stored with the device.
            date->setText(kEmptyDate);
            date->setEnabled(false);
        }
        supplier_->setCurrentIndex(-1);
        supplier_->setEnabled(false);
        return;
    }
    for (QLineEdit *date : dates_)
        date->setEnabled(true);
    supplier_->setEnabled(true);
    if (isInsert()) {
        const QDate today = platform::today();
        dates_[0]->setText(DataTesto(today));
        dates_[1]->setText(QStringLiteral("31/12/") + QString::number(today.year()));
    }
}

// The index is set here too, for callers other than the box itself; the units are then read for
// the owner now shown. txtKeyI is not changed, and save() takes the unit from the list instead.
void frmTPB::chooseOwner(int index)
{
    runGuarded([&] {
        owner_->setCurrentIndex(index);
        fillChoices(unit_, Devices::unitsOf(db_, chosenCode(owner_)));
    });
}

// A negative index clears the choice in the list but leaves txtKeyI at the unit chosen before.
void frmTPB::chooseUnit(int index)
{
    unit_->setCurrentIndex(index);
    if (index >= 0)
        txtKeyI = PadCodice(unit_->itemData(index), 4);
}

// Rewrites the typed amount in its display format. Text that parseTopUp cannot read stays as
// typed, and save() passes it on to checkDevice.
void frmTPB::topUpLeft()
{
    const QString text = topUp_->text();
    if (text.trimmed().isEmpty())
        return;
    if (const std::optional<qint64> cents = parseTopUp(text)) {
        // The limit is on typing: the separators added here must not cut the amount.
        const QString shown = FormatoImporto(static_cast<double>(*cents) / 100.0);
        // The limit is raised before the text is set, since setText cuts at the current maximum. A
        // shown amount of 13 characters raises it to 13; one of 5 keeps it at 8.
        topUp_->setMaxLength(std::max(8, static_cast<int>(shown.size())));
        topUp_->setText(shown);
    }
}

// The event still goes on to RecordWindow after the formatting, so the base class handling is
// kept.
bool frmTPB::eventFilter(QObject *watched, QEvent *event)
{
    if (focusLeftByUser(event) && watched == topUp_)
        topUpLeft();
    return RecordWindow::eventFilter(watched, event);
}

// Turns the field number of a Refusal into the widget it concerns. A number outside DeviceField
// matches no case and gives null.
QWidget *frmTPB::fieldOf(int field) const
{
    switch (static_cast<DeviceField>(field)) {
    case DeviceField::Code: return code_;
    case DeviceField::Owner: return owner_;
    case DeviceField::Unit: return unit_;
    case DeviceField::Supplier: return supplier_;
    case DeviceField::Start: return dates_[0];
    case DeviceField::End: return dates_[1];
    case DeviceField::TopUp: return topUp_;
    }
    return nullptr;
}

QString frmTPB::save()
{
    // A date typed and never left is checked as leaving it would: a bad one is never stored as none.
    if (!checkDateFields({dates_[0], dates_[1]}))
        return {};
    DeviceInput in;
    in.code = code_->text();
    in.kind = kind_;
    in.owner = chosenCode(owner_);
    in.supplier = chosenCode(supplier_);
    // A plate or bus card has no dates: its fields were emptied with its kind.
    in.start = typedDate(dates_[0]->displayText());
    in.end = typedDate(dates_[1]->displayText());
    // Only the unit the list shows as chosen: another owner's unit chosen earlier does not count.
    in.unit = unit_->currentIndex() < 0 ? QString() : PadCodice(unit_->currentData(), 4);
    in.topUp = topUp_->text();
    in.originalCode = originalCode_;

    // Returns the empty string that save() gives back on refusal, so both checks can end in one
    // statement. A negative field number means that no widget is concerned.
    const auto refuse = [this](const Refusal &refusal) {
        refuseValue(refusal, refusal.field >= 0 ? fieldOf(refusal.field) : nullptr);
        return QString();
    };
    // Checked before the question, so that the user is not asked to confirm data that would be
    // refused.
    if (const std::optional<Refusal> refusal = checkDevice(db_, in, isInsert()))
        return refuse(*refusal);
    if (isInsert()
        && platform::MsgBox(QStringLiteral("Confermi inserimento?"), platform::Buttons::YesNo, platform::Icon::None)
               != platform::Answer::Yes) {
        // Any answer but Yes gives up the insertion as a whole instead of going back to the
        // fields.
        reject();
        return QString();
    }
    // Storing can refuse as well, even after checkDevice passed, and is reported in the same way.
    if (const std::optional<Refusal> refusal = storeDevice(db_, in, isInsert()))
        return refuse(*refusal);
    // The code as it now stands in the box, so the list can find the row even when its code was
    // changed.
    return in.code;
}
