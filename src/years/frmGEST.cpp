/*
 * Shows one year's record for editing, or collects the fields of a new one, and hands them to
 * Years for checking and storing. The constructor builds the fields and then load fills them,
 * choosing by ctx_ which buttons work: a new open year is stored only through rate, a new closed
 * year or an existing one through the save button. rate raises rating_ around salva, and save
 * reads that flag to check the plan too. Insertions leave their codes in the static members, where
 * the instalment grid picks them up.
 */
#include "frmGEST.h"

#include "forms/fieldwidgets.h"
#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Static so that they outlive the window: frmCAUSGRID reads them to show the plan just stored, and
// takes Sup as the owner when Con is blank.
QString frmGEST::Ges;
QString frmGEST::Sup;
QString frmGEST::Con;

const char *const kInterventionLetters[11] = {"", "A", "B", "C", "D", "E", "F", "G", "H", "I", "L"};

namespace {

const char *const kInterventionCaptions[11] = {
    "",
    "Recupero del patrimonio edilizio",
    "Arredo immobili ristrutturati",
    "Riqualifcazione energetica su edificio esistente",
    "Intervento su involucro di edificio esistente",
    "Installazione pannelli solari",
    "Sostituzione impianti climatizzazione invernale",
    "Schermature solari",
    "Impianti climatizzazioni invernali a biomasse",
    "Dispositivi multimediali controllo remoto",
    "Intervento antisismico zone alta pericolosità",
};

RecordWindowParams gestParams()
{
    RecordWindowParams p;
    p.name = QStringLiteral("frmGEST");
    p.caption = QStringLiteral("Gestioni");
    p.positionKey = QStringLiteral("Gest");
    p.saveTip = QStringLiteral("Esci dalle gestioni salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci dalle gestioni annullando le modifiche");
    return p;
}

}  // namespace

// The base class is initialised before the members, so context.insert is read before context is
// moved into ctx_.
frmGEST::frmGEST(platform::Database &db, YearRecordContext context, QWidget *parent)
    : RecordWindow(gestParams(), context.insert, parent), db_(db), ctx_(std::move(context))
{
    build();
    load();
}

void frmGEST::build()
{
    // All fields are on one frame, which goes to the top of the layout, so the tabs of the base
    // window are hidden.
    tabs()->hide();
    auto *frame = new QFrame(this);
    auto *form = new QFormLayout(frame);
    lc_ = new QLabel(frame);
    lc_->setObjectName(QStringLiteral("LC"));
    QFont bold = lc_->font();
    bold.setBold(true);
    lc_->setFont(bold);
    form->addRow(lc_);
    descr_ = makeLineEdit(frame, QStringLiteral("txtFields(0)"), 20, true);
    form->addRow(QStringLiteral("Descrizione"), descr_);
    dtini_ = makeDateField(frame, QStringLiteral("MaskEdFields(0)"));
    dtfin_ = makeDateField(frame, QStringLiteral("MaskEdFields(1)"));
    form->addRow(QStringLiteral("Data inizio"), dtini_);
    form->addRow(QStringLiteral("Data fine"), dtfin_);
    carried_ = new QComboBox(frame);
    carried_->setObjectName(QStringLiteral("comboFields(0)"));
    form->addRow(QStringLiteral("Riporto saldi da"), carried_);
    rateBox_ = makeLineEdit(frame, QStringLiteral("txtFields(1)"), 2);
    rateBox_->setAlignment(Qt::AlignRight);
    installKeyFilter(rateBox_, SoloNumeri);
    form->addRow(QStringLiteral("Numero rate"), rateBox_);
    type_ = new QComboBox(frame);
    type_->setObjectName(QStringLiteral("Combokey(0)"));
    // Decoded as UTF-8 because one caption has an accented letter.
    for (const char *caption : kInterventionCaptions)
        type_->addItem(QString::fromUtf8(caption));
    form->addRow(QStringLiteral("Tipologia intervento"), type_);
    // The cast relies on RecordWindow using a QVBoxLayout; with another kind of layout there, this
    // line would be undefined behaviour.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, frame);

    // "&Rate" goes before "&Salva".
    rateButton_ = addButton(QStringLiteral("Cmd_rate"), QStringLiteral("&Rate"),
                            QStringLiteral("Esci dalle gestioni salvando le modifiche ed inserendo le rate"), 0);
    // Both buttons start disabled, and load enables the one that fits the record. The save button
    // is found by its object name, so that name must stay the same as in the base window.
    findChild<QPushButton *>(QStringLiteral("Cmd_salva"))->setEnabled(false);
    rateButton_->setEnabled(false);
    connect(rateButton_, &QPushButton::clicked, this, [this] { rate(); });
}

// A new closed year gets a fixed count of 1 instalment and the save button; a new open year gets
// only the rate button. An existing year can be saved, but its instalment count is locked.
void frmGEST::load()
{
    auto *salva = findChild<QPushButton *>(QStringLiteral("Cmd_salva"));
    if (ctx_.insert) {
        dtini_->setText(kEmptyDate);
        dtfin_->setText(kEmptyDate);
        type_->setCurrentIndex(0);
        fillCarriedYears();
        if (ctx_.closed) {
            carried_->setEnabled(false);
            rateBox_->setText(QStringLiteral("1"));
            rateBox_->setEnabled(false);
            salva->setEnabled(true);
        } else {
            rateButton_->setEnabled(true);
        }
        return;
    }
    const std::vector<QVariantList> rows = db_.rows(
        QStringLiteral("SELECT AGE_DESCR, AGE_DTINI, AGE_DTFIN, AGE_RATE, AGE_TIPINT, AGE_CHIUSA FROM ANGEST "
                       "WHERE AGE_CODGES = ?"),
        {ctx_.code});
    // Thrown out of the constructor, so no window comes into being for a missing year, and whoever
    // creates the window has to handle the error.
    if (rows.empty())
        throw platform::DbError(platform::DbError::Kind::NotFound, QStringLiteral("Gestione non trovata"));
    const QVariantList &r = rows.front();
    descr_->setText(r.at(0).toString());
    dtini_->setText(r.at(1).isNull() ? kEmptyDate : DataTesto(r.at(1)));
    dtfin_->setText(r.at(2).isNull() ? kEmptyDate : DataTesto(r.at(2)));
    rateBox_->setText(r.at(3).toString());
    rateBox_->setEnabled(false);
    // Null is told apart from empty: an empty text matches position 0, while "?" matches no letter
    // and leaves the selector at -1. currentFields then hands the stored value back unchanged
    // unless the user picks a type.
    storedTipint_ = r.at(4).isNull() ? QStringLiteral("?") : r.at(4).toString();
    int position = -1;
    for (int i = 0; i < 11; ++i)
        if (storedTipint_ == QLatin1String(kInterventionLetters[i]))
            position = i;
    type_->setCurrentIndex(position);
    if (r.at(5).toInt() != 0)
        lc_->setText(QStringLiteral("GESTIONE CHIUSA"));
    fillCarriedYears();
    salva->setEnabled(true);
}

// Offers the owner's years whose balances can be carried into this one. A year already carried by
// another is left out, so each can be carried only once.
void frmGEST::fillCarriedYears()
{
    const QString ownerField = ctx_.owner.condo ? QStringLiteral("AGE_CODCON") : QStringLiteral("AGE_CODSUP");
    // Years already carried by another year of the same owner, with the year that carries each.
    QHash<QString, QString> carriedBy;
    for (const QVariantList &row :
         db_.rows(QStringLiteral("SELECT AGE_CODGES, AGE_RCODGES FROM ANGEST WHERE %1 = ? AND AGE_RCODGES IS NOT NULL "
                                 "AND AGE_RCODGES <> ''")
                      .arg(ownerField),
                  {ctx_.owner.code}))
        carriedBy.insert(row.at(1).toString(), row.at(0).toString());
    carried_->clear();
    int selected = -1;
    for (const Choice &year : Years::ofOwner(db_, ctx_.owner)) {
        const QString &code = year.code;
        // A year cannot carry its own balances.
        if (!ctx_.insert && code == ctx_.code)
            continue;
        const auto by = carriedBy.constFind(code);
        // If year 12 carries year 11, the map holds 11 with the value 12. Editing year 12 still
        // offers 11 and preselects it below; editing year 13, or inserting a new one, leaves 11
        // out.
        if (by != carriedBy.constEnd() && (ctx_.insert || by.value() != ctx_.code))
            continue;
        carried_->addItem(year.descr, code);
        if (by != carriedBy.constEnd())
            selected = carried_->count() - 1;
    }
    // The blank entry lets an existing year give up the one it carries. It is not the same as no
    // choice at all, index -1, for which save keeps the stored link.
    if (!ctx_.insert)
        carried_->addItem(QString(), QString());
    carried_->setCurrentIndex(selected);
}

// Gathers the fields as shown, without checking them. With no carried year chosen, rcodges and
// rdescr are left unset, and for an existing year save fills them from the record.
YearFields frmGEST::currentFields() const
{
    YearFields f;
    f.descr = descr_->text();
    f.dtini = dateFromText(dtini_->displayText());
    f.dtfin = dateFromText(dtfin_->displayText());
    if (carried_->currentIndex() >= 0) {
        f.rcodges = carried_->currentData().toString();
        f.rdescr = carried_->currentText();
    }
    f.tipint = type_->currentIndex() >= 0 ? QString::fromLatin1(kInterventionLetters[type_->currentIndex()])
                                          : storedTipint_;
    return f;
}

// Maps the field named by a failed check to its widget, so that refuseValue can point to it.
QWidget *frmGEST::fieldOf(YearField field) const
{
    switch (field) {
    case YearField::Descr: return descr_;
    case YearField::DtIni: return dtini_;
    case YearField::DtFin: return dtfin_;
    case YearField::NumRate: return rateBox_;
    }
    return nullptr;
}

QWidget *frmGEST::firstField() const { return descr_; }

void frmGEST::rate()
{
    // Keeps the plan from being stored through a direct call when load has not enabled the button.
    if (!rateButton_->isEnabled())
        return;
    // save tells a plan from a plain save by this flag alone, so it is up only for the duration of
    // salva.
    rating_ = true;
    salva();
    rating_ = false;
}

// Returns the code of the stored year; an empty text means that nothing was stored.
QString frmGEST::save()
{
    // A new open year cannot be stored without its instalments, so a plain save does nothing.
    if (ctx_.insert && !ctx_.closed && !rating_)
        return {};
    // The instalment count is checked only for a plan. In the other cases its box is locked.
    const auto check = rating_ ? Years::checkPlan(descr_->text(), dtini_->displayText(), dtfin_->displayText(), rateBox_->text())
                               : Years::checkYear(descr_->text(), dtini_->displayText(), dtfin_->displayText());
    if (check) {
        refuseValue(*check, fieldOf(static_cast<YearField>(check->field)));
        return {};
    }
    YearFields f = currentFields();
    if (!ctx_.insert) {
        if (carried_->currentIndex() < 0) {
            // Nothing chosen in the list: the carried year stays as stored.
            const std::vector<QVariantList> r = db_.rows(
                QStringLiteral("SELECT AGE_RCODGES, AGE_RDESCR FROM ANGEST WHERE AGE_CODGES = ?"), {ctx_.code});
            if (!r.empty()) {
                f.rcodges = r.front().at(0).toString();
                f.rdescr = r.front().at(1).toString();
            }
        }
        Years::modifyYear(db_, ctx_.code, f);
        return ctx_.code;
    }
    // Only insertions come this far, so editing an existing year leaves the three static codes as
    // they were.
    Sup = ctx_.owner.sup();
    Con = ctx_.owner.con();
    if (ctx_.closed) {
        Ges = Years::insertClosedYear(db_, ctx_.owner, f);
        return Ges;
    }
    Ges = Years::insertYearWithPlan(db_, ctx_.owner, f, Years::instalmentCount(rateBox_->text()));
    // Set only after the insertion has returned, so a failed one does not count as a stored plan.
    planStored_ = true;
    return Ges;
}
