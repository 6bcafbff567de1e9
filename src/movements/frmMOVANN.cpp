#include "frmMOVANN.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using Cancellation::Kind;

namespace {

const QString kEuroFormat = QStringLiteral("###,###,###,##0.00");
const QString kLireFormat = QStringLiteral("###,###,###,##0");
const QString kMovannPosition = QStringLiteral("Movann");
const QString kCausale = QStringLiteral("Causale");
const QString kNoteCaption = QStringLiteral("Descrizione per il rendiconto");

// The single entry of a list that shows one name.
void showOne(QComboBox *box, const QString &text)
{
    box->clear();
    if (text.isEmpty())
        return;
    box->addItem(text);
    box->setCurrentIndex(0);
}

QString textOf(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString(); }

}  // namespace

frmMOVANN::frmMOVANN(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmMOVANN"));
    setWindowTitle(QStringLiteral("Annullamento movimenti contabili"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    tabs_->setTabVisible(1, false);
    euro_->setChecked(true);
    switchCurrency(true);
}

QWidget *frmMOVANN::frame()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

// ---------------------------------------------------------------------------------------------- build

QLineEdit *frmMOVANN::box(int index, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
    field->setAlignment(Qt::AlignRight);
    field->setEnabled(false);
    fields_[index] = field;
    return field;
}

void frmMOVANN::build()
{
    for (int i = 1; i <= 15; ++i) {
        if (i == 2 || i == 7)
            continue;
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i));
        labels_[i]->setFrameShape(QFrame::StyledPanel);
    }
    for (int i = 0; i < 8; ++i) {
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        combos_[i]->setMinimumContentsLength(20);
        combos_[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combos_[i]->setEnabled(false);
    }
    for (int i = 0; i < 3; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        dates_[i]->setText(kEmptyDate);
        dates_[i]->setEnabled(false);
    }

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(buildMovementTab(), QStringLiteral("Movimento"));
    tabs_->addTab(buildInvoiceTab(), QStringLiteral("&Soggetto a ritenuta"));
    tabs_->setProperty("helpContext", 16);
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int tab) { tabs_->setProperty("helpContext", tab == 1 ? 194 : 16); });

    auto *currency = new QGroupBox(this);
    currency->setObjectName(QStringLiteral("FrameEL"));
    euro_ = new QRadioButton(QStringLiteral("Euro"), currency);
    euro_->setObjectName(QStringLiteral("OptionEL(0)"));
    lire_ = new QRadioButton(QStringLiteral("Lire"), currency);
    lire_->setObjectName(QStringLiteral("OptionEL(1)"));
    euro_->setFocusPolicy(Qt::NoFocus);
    lire_->setFocusPolicy(Qt::NoFocus);
    auto *currencyRow = new QHBoxLayout(currency);
    currencyRow->addWidget(euro_);
    currencyRow->addWidget(lire_);
    connect(euro_, &QRadioButton::clicked, this, [this] { switchCurrency(true); });
    connect(lire_, &QRadioButton::clicked, this, [this] { switchCurrency(false); });

    const auto command = [this](const QString &caption, const QString &name, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *sel = command(QStringLiteral("Se&leziona"), QStringLiteral("Cmd_sel"),
                               QStringLiteral("Seleziona i dati del movimento "));
    QPushButton *del = command(QStringLiteral("El&imina"), QStringLiteral("Cmd_del"), QStringLiteral("Elimina il movimento"));
    QPushButton *esci = command(QStringLiteral("&Esci"), QStringLiteral("Cmd_esci"),
                                QStringLiteral("Esci dall'annullamento  movimenti"));
    connect(sel, &QPushButton::clicked, this, &frmMOVANN::seleziona);
    connect(del, &QPushButton::clicked, this, &frmMOVANN::elimina);
    connect(esci, &QPushButton::clicked, this, &QWidget::close);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(currency);
    bottom->addStretch();
    bottom->addWidget(sel);
    bottom->addWidget(del);
    bottom->addWidget(esci);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(bottom);
}

QWidget *frmMOVANN::buildMovementTab()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    // A caption of a display control: greyed with it.
    const auto caption = [page](const QString &text) {
        auto *l = new QLabel(text, page);
        l->setEnabled(false);
        return l;
    };
    // The small buttons beside the lists do nothing here.
    const auto withButton = [page](QWidget *field, const QString &name, const QString &tip) {
        auto *button = new QPushButton(QStringLiteral("..."), page);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        button->setEnabled(false);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
        auto *row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };

    auto *number = new QLineEdit(page);
    number->setObjectName(QStringLiteral("txtFields(14)"));
    number->setMaxLength(7);
    number->setAlignment(Qt::AlignRight);
    number->setMaximumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16);
    installKeyFilter(number, SoloNumeri);
    number->installEventFilter(this);
    fields_[14] = number;
    grid->addWidget(new QLabel(QStringLiteral("Movimento"), page), 0, 0);
    grid->addWidget(number, 0, 1);

    for (int i : {0, 1, 2, 3, 4, 5})
        combos_[i]->setParent(page);
    grid->addWidget(caption(QStringLiteral("Condominio")), 1, 0);
    grid->addWidget(combos_[0], 1, 1);
    grid->addWidget(caption(QStringLiteral("Supercondominio")), 1, 2);
    grid->addWidget(combos_[1], 1, 3);
    grid->addWidget(caption(QStringLiteral("Gestione")), 2, 0);
    grid->addWidget(combos_[2], 2, 1);
    grid->addWidget(caption(QStringLiteral("Fornitore")), 2, 2);
    grid->addLayout(withButton(combos_[3], QStringLiteral("Cmd_insforn"), QStringLiteral("Anagrafica fornitori")), 2, 3);

    auto *dates = new QHBoxLayout;
    const char *dateCaptions[] = {"Data fattura", "Data movimento", "Data valuta"};
    for (int i = 0; i < 3; ++i) {
        dates_[i]->setParent(page);
        dates_[i]->setMaximumWidth(dates_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        if (i > 0)
            dates->addWidget(caption(QString::fromUtf8(dateCaptions[i])));
        dates->addWidget(dates_[i]);
    }
    dates->addStretch();
    grid->addWidget(caption(QString::fromUtf8(dateCaptions[0])), 3, 0);
    grid->addLayout(dates, 3, 1, 1, 3);

    grid->addWidget(caption(QStringLiteral("Banca/Cassa")), 4, 0);
    grid->addLayout(withButton(combos_[4], QStringLiteral("Cmd_insban"), QStringLiteral("Cassa / Banche")), 4, 1);
    grid->addWidget(caption(QStringLiteral("Sottoconto")), 4, 2);
    grid->addLayout(withButton(combos_[5], QStringLiteral("Cmd_inssot"), QStringLiteral("Sottoconti")), 4, 3);

    auto *sides = new QGroupBox(page);
    sides->setObjectName(QStringLiteral("Frame1"));
    debit_ = new QRadioButton(QStringLiteral("Dare"), sides);
    debit_->setObjectName(QStringLiteral("Option1"));
    credit_ = new QRadioButton(QStringLiteral("Avere"), sides);
    credit_->setObjectName(QStringLiteral("Option2"));
    auto *sidesRow = new QHBoxLayout(sides);
    sidesRow->setContentsMargins(6, 2, 6, 2);
    sidesRow->addWidget(debit_);
    sidesRow->addWidget(credit_);
    sidesRow->addStretch();
    sides->setEnabled(false);
    grid->addWidget(sides, 5, 1);

    accountLabel_ = new QLabel(page);
    accountLabel_->setObjectName(QStringLiteral("LabelConto"));
    accountLabel_->setFrameShape(QFrame::StyledPanel);
    grid->addLayout(withButton(accountLabel_, QStringLiteral("Cmd_inscon"), QStringLiteral("Conti")), 5, 3);

    auto *causale = new QLineEdit(page);
    causale->setObjectName(QStringLiteral("txtFields(0)"));
    causale->setEnabled(false);
    fields_[0] = causale;
    causaleCaption_ = caption(kCausale);
    causaleCaption_->setObjectName(QStringLiteral("lbl(11)"));
    grid->addWidget(causaleCaption_, 6, 0);
    grid->addWidget(causale, 6, 1, 1, 3);

    note_ = new QTextEdit(page);
    note_->setObjectName(QStringLiteral("txtFields(1)"));
    note_->setAcceptRichText(false);
    note_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    note_->setFixedHeight(note_->fontMetrics().lineSpacing() * 3 + 12);
    note_->setEnabled(false);
    noteCaption_ = caption(kNoteCaption);
    noteCaption_->setObjectName(QStringLiteral("lbl(12)"));
    noteCaption_->setWordWrap(true);
    grid->addWidget(noteCaption_, 7, 0);
    grid->addWidget(note_, 7, 1, 1, 3);

    auto *amounts = new QGroupBox(page);
    amounts->setObjectName(QStringLiteral("Frame2"));
    auto *a = new QGridLayout(amounts);
    a->addWidget(caption(QStringLiteral("Totale fattura")), 0, 0);
    a->addWidget(box(2, amounts), 0, 1);
    a->addWidget(caption(QStringLiteral("Importo movimento")), 0, 2);
    a->addWidget(box(3, amounts), 0, 3);
    labels_[1]->setParent(amounts);
    labels_[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels_[1]->setEnabled(false);
    a->addWidget(caption(QStringLiteral("Differenza")), 1, 0);
    a->addWidget(labels_[1], 1, 1);
    grid->addWidget(amounts, 8, 0, 1, 4);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget *frmMOVANN::buildInvoiceTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *facts = new QGridLayout;
    const std::pair<const char *, int> heads[] = {{"Condominio", 8},  {"Supercondominio", 13}, {"Gestione", 9},
                                                  {"Fornitore", 14},  {"Conto", 10},           {"Data movimento", 15},
                                                  {"Sottoconto", 11}, {"Causale", 12}};
    int r = 0;
    int c = 0;
    for (const auto &[text, label] : heads) {
        labels_[label]->setParent(page);
        facts->addWidget(new QLabel(QString::fromUtf8(text), page), r, c);
        facts->addWidget(labels_[label], r, c + 1);
        c = c == 0 ? 2 : 0;
        if (c == 0)
            ++r;
    }
    facts->setColumnStretch(1, 1);
    facts->setColumnStretch(3, 1);
    layout->addLayout(facts);

    auto *amounts = new QGridLayout;
    r = 0;
    const auto line = [&](const QString &caption, QWidget *rate, QWidget *amount) {
        amounts->addWidget(new QLabel(caption, page), r, 0);
        if (rate)
            amounts->addWidget(rate, r, 1);
        amounts->addWidget(amount, r++, 2);
    };
    line(QStringLiteral("Imponibile"), nullptr, box(4, page));
    line(QStringLiteral("Cassa"), box(5, page), box(6, page));
    line(QStringLiteral("IVA"), box(7, page), box(16, page));
    line(QStringLiteral("Sp. es. parcella"), nullptr, box(8, page));
    line(QStringLiteral("Ritenuta"), box(9, page), box(10, page));
    line(QStringLiteral("Interessi"), nullptr, box(15, page));
    line(QStringLiteral("Spese pag."), nullptr, box(11, page));
    const int withholdingRow = r - 1;
    line(QStringLiteral("Netto"), nullptr, box(12, page));
    line(QStringLiteral("Spese pag."), nullptr, box(13, page));
    const int paymentRow = r - 1;
    for (int i : {5, 7, 9})
        fields_[i]->setMaximumWidth(fields_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    for (int i : {3, 4, 5, 6}) {
        labels_[i]->setParent(page);
        labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    amounts->addWidget(new QLabel(QStringLiteral("Totale movimento"), page), r, 0);
    amounts->addWidget(labels_[3], r, 2);
    amounts->addWidget(labels_[6], r, 4);

    // The banks and numbers of the withholding and payment lines, which this window never fills.
    for (int i : {6, 7})
        combos_[i]->setParent(page);
    auto *bankButton = new QPushButton(QStringLiteral("..."), page);
    bankButton->setObjectName(QStringLiteral("Command1"));
    bankButton->setToolTip(QStringLiteral("Cassa / Banche"));
    bankButton->setAutoDefault(false);
    bankButton->setEnabled(false);
    bankButton->setFixedWidth(bankButton->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    auto *withholdingBank = new QHBoxLayout;
    withholdingBank->addWidget(combos_[6], 1);
    withholdingBank->addWidget(bankButton);
    amounts->addWidget(new QLabel(QStringLiteral("Banca/Cassa"), page), withholdingRow - 1, 3);
    amounts->addWidget(new QLabel(QStringLiteral("Movimento"), page), withholdingRow - 1, 4);
    amounts->addLayout(withholdingBank, withholdingRow, 3);
    amounts->addWidget(labels_[4], withholdingRow, 4);
    amounts->addWidget(combos_[7], paymentRow, 3);
    amounts->addWidget(labels_[5], paymentRow, 4);
    layout->addLayout(amounts);
    layout->addStretch();
    return page;
}

// ------------------------------------------------------------------------------------------ life cycle

void frmMOVANN::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    restorePosition(frame(), kMovannPosition, 1000, 1000);
    onComingBack(this, [this] { activate(); });
    activate();
}

void frmMOVANN::closeEvent(QCloseEvent *event)
{
    if (!frame()->isMinimized())
        guarded(objectName(), [this] { savePosition(frame(), kMovannPosition); });
    QWidget::closeEvent(event);
}

void frmMOVANN::activate()
{
    tabs_->setCurrentIndex(0);
    number()->setFocus();
}

void frmMOVANN::clearView()
{
    StatoMov = 0;
    for (QComboBox *c : combos_)
        c->clear();
    for (QLineEdit *d : dates_)
        d->setText(kEmptyDate);
    for (int i = 0; i < 17; ++i)
        if (fields_[i] && i != 14)
            fields_[i]->clear();
    note_->clear();
    for (int i : {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15})
        labels_[i]->clear();
    accountLabel_->clear();
}

// A refused selection or Delete leaves nothing selected and the user at the number.
void frmMOVANN::backToNumber()
{
    clearView();
    tabs_->setCurrentIndex(0);
    number()->setFocus();
}

bool frmMOVANN::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == number()) {
        if (event->type() == QEvent::FocusIn) {
            clearView();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            causaleCaption_->setText(kCausale);
            noteCaption_->setText(kNoteCaption);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                platform::beep();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMOVANN::switchCurrency(bool euro)
{
    sFormato = euro ? kEuroFormat : kLireFormat;
    if (!number()->text().isEmpty())
        seleziona();
}

// ------------------------------------------------------------------------------------------- selection

QString frmMOVANN::amount(const char *field) const
{
    const QVariant v = MovRS.row.value(QLatin1String(field));
    if (v.isNull())
        return {};
    return sFormato == kEuroFormat ? FormatoImporto(v.toDouble()) : FormatoIntero(EuroInLire(v.toDouble()));
}

void frmMOVANN::seleziona()
{
    Cancellation::Selected selected;
    std::optional<Refusal> refusal;
    Cancellation::View view;
    const bool ran = guarded(QStringLiteral("Cmd_sel"), [&] {
        refusal = Cancellation::select(db_, number()->text(), selected);
        if (!refusal)
            view = Cancellation::view(db_, selected);
    });
    if (!ran)
        return;
    if (refusal) {
        showRefusal(*refusal);
        backToNumber();
        return;
    }
    MovRS = selected;
    sCodMov = selected.number;

    for (int i = 0; i < 6; ++i)
        combos_[i]->clear();
    for (QLineEdit *d : dates_)
        d->setText(kEmptyDate);
    for (int i = 0; i < 4; ++i)
        if (fields_[i])
            fields_[i]->clear();
    note_->clear();
    labels_[1]->clear();
    if (MovRS.closedYear)
        platform::MsgBox(QStringLiteral("GESTIONE CHIUSA!"), platform::Buttons::Ok, platform::Icon::Information);
    StatoMov = static_cast<int>(MovRS.kind);
    tabs_->setTabVisible(1, false);
    display(view);
}

void frmMOVANN::display(const Cancellation::View &view)
{
    const QVariantMap &row = MovRS.row;
    const Kind kind = MovRS.kind;
    if (kind != Kind::Payment) {
        showOne(view.condominium.isEmpty() ? combos_[1] : combos_[0],
                view.condominium.isEmpty() ? view.supercondominium : view.condominium);
        showOne(combos_[2], view.year);
        showOne(combos_[3], MovRS.supplier);
    }
    if (kind == Kind::Supplier)
        dates_[0]->setText(DataTesto(row.value(QStringLiteral("AMO_DDFATT"))));
    dates_[1]->setText(DataTesto(row.value(QStringLiteral("AMO_DTMOV"))));
    if (kind == Kind::Plain || kind == Kind::Supplier)
        dates_[2]->setText(DataTesto(row.value(QStringLiteral("AMO_DTVAL"))));

    for (const Choice &b : view.banks)
        combos_[4]->addItem(b.descr, b.code);
    combos_[4]->setCurrentIndex(view.bank);
    combos_[5]->addItems(view.subAccounts);
    combos_[5]->setCurrentIndex(view.subAccount);
    accountLabel_->setText(view.accountLine);
    (textOf(row, "AMO_DAAV") == QLatin1String("D") ? debit_ : credit_)->setChecked(true);

    fields_[0]->setText(textOf(row, "AMO_CAUSALE"));
    if (kind == Kind::Payment) {
        causaleCaption_->setText(QStringLiteral("Nominativo"));
        noteCaption_->clear();
    } else {
        note_->setPlainText(textOf(row, "AMO_NOTE"));
    }
    if (kind == Kind::Supplier) {
        fields_[2]->setText(amount("AMO_TOTFAT"));
        const double a = row.value(QStringLiteral("AMO_IMPORTO")).toDouble();
        const double t = row.value(QStringLiteral("AMO_TOTFAT")).toDouble();
        labels_[1]->setText(sFormato == kEuroFormat ? FormatoImporto(a - t) : FormatoIntero(EuroInLire(a) - EuroInLire(t)));
    }
    if (kind != Kind::Parent)
        fields_[3]->setText(amount("AMO_IMPORTO"));
    else
        showInvoice();
}

void frmMOVANN::showInvoice()
{
    const QVariantMap &row = MovRS.row;
    labels_[8]->setText(combos_[0]->currentText());
    labels_[13]->setText(combos_[1]->currentText());
    labels_[9]->setText(combos_[2]->currentText());
    labels_[14]->setText(combos_[3]->currentText());
    labels_[10]->setText(accountLabel_->text());
    labels_[11]->setText(combos_[5]->currentText());
    labels_[15]->setText(dates_[1]->text());
    labels_[12]->setText(fields_[0]->text());
    // Rates as stored, never converted.
    const std::pair<int, const char *> rates[] = {{5, "AMO_ALCASSA"}, {7, "AMO_ALIVA"}, {9, "AMO_ALRITE"}};
    for (const auto &[index, field] : rates) {
        const QVariant v = row.value(QLatin1String(field));
        fields_[index]->setText(v.isNull() ? QString()
                                           : QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    const std::pair<int, const char *> amounts[] = {{4, "AMO_IMPONIB"}, {6, "AMO_CASSA"},     {16, "AMO_IVA"},
                                                    {8, "AMO_SPESPA"},  {10, "AMO_RITE"},     {15, "AMO_INTERESSI"},
                                                    {11, "AMO_SPPAG1"}, {13, "AMO_SPPAG2"},   {12, "AMO_NETTO"}};
    for (const auto &[index, field] : amounts)
        fields_[index]->setText(amount(field));
    labels_[3]->setText(amount("AMO_IMPORTO"));
    const QString parent = textOf(row, "AMO_PUNT");
    tabs_->setTabVisible(1, !(textOf(row, "AMO_CONTO") == QLatin1String("%") && parent.isEmpty()));
}

// ------------------------------------------------------------------------------------------------ delete

void frmMOVANN::elimina()
{
    if (StatoMov < 0 || StatoMov > 5)
        return;
    Cancellation::Selected shown = MovRS;
    shown.kind = static_cast<Kind>(StatoMov);
    if (const auto refusal = Cancellation::deleteRefusal(shown)) {
        showRefusal(*refusal);
        backToNumber();
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione !"), platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    Cancellation::Outcome outcome;
    if (!guarded(QStringLiteral("Cmd_del"), [&] { outcome = Cancellation::cancel(db_, sCodMov); }))
        return;
    if (outcome.refusal) {
        showRefusal(*outcome.refusal);
        backToNumber();
        return;
    }
    platform::MsgBox(outcome.message, platform::Buttons::Ok, platform::Icon::Information);
    close();
}
