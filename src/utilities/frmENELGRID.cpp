/*
 * Lists the utility supplies in a grid with a bar to choose the order and search by prefix. The
 * base ListWindow gets its columns, texts and first record source from suppliesParams(), and the
 * bar is added on top. The order chosen is kept in order_, which decides both how setOrder() loads
 * the rows and which field cerca() searches. Inserting and modifying open frmENEL, while deleting
 * goes to Supplies.
 */
#include "frmENELGRID.h"

#include "frmENEL.h"

#include "forms/buttonbar.h"
#include "forms/likesearch.h"
#include "platform/msgbox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

ListWindowParams suppliesParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmENELGRID");
    p.caption = QStringLiteral("Definizione utenze");
    // The first load is by code, which has to agree with the option buildSelectorBar() checks at
    // the start.
    p.recordSource = Supplies::recordSource(Supplies::ByCode);
    p.codeField = QStringLiteral("ten_codene");
    p.widthKeyPrefix = QStringLiteral("EnelgridCol");
    p.columns = {{QStringLiteral("ten_codene"), QStringLiteral("Codice utenza"), 1380},
                 {QStringLiteral("asu_descrb"), QStringLiteral("Supercondominio"), 1604},
                 {QStringLiteral("aco_descrb"), QStringLiteral("Condominio"), 2715},
                 {QStringLiteral("Denom"), QStringLiteral("Fornitore"), 3195},
                 {QStringLiteral("ati_descr"), QStringLiteral("Banca/cassa"), 2295},
                 {QStringLiteral("age_descr"), QStringLiteral("Gestione"), 2520},
                 {QStringLiteral("ten_conto"), QStringLiteral("Conto"), 630},
                 {QStringLiteral("ten_sotto"), QStringLiteral("Sottoconto"), 570}};
    p.emptySelectionMessage = QStringLiteral("Selezionare un codice utenza!");
    p.insertTip = QStringLiteral("Inserisci una utenza");
    p.modifyTip = QStringLiteral("Modifica una utenza");
    p.deleteTip = QStringLiteral("Elimina una utenza");
    p.exitTip = QStringLiteral("Esci da tabella utenze");
    return p;
}

}  // namespace

frmENELGRID::frmENELGRID(platform::Database &db, QWidget *parent) : ListWindow(db, suppliesParams(), parent)
{
    setSelectorBar(buildSelectorBar());
}

QWidget *frmENELGRID::buildSelectorBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("picSelect"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *orders = new QGroupBox(bar);
    auto *orderRow = new QHBoxLayout(orders);
    const QString captions[] = {QStringLiteral("Codice utenza"), QStringLiteral("Condominio"),
                                QStringLiteral("Fornitore")};
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(captions[i], orders);
        option->setObjectName(QStringLiteral("OptionTBP(%1)").arg(i));
        option->setChecked(i == 0);
        orderRow->addWidget(option);
        // The option's position is cast straight to Supplies::Order, so the captions must follow
        // the order of that enumeration. clicked is used because setChecked() does not emit it, so
        // building the bar reloads nothing.
        connect(option, &QRadioButton::clicked, this, [this, i] { setOrder(static_cast<Supplies::Order>(i)); });
    }
    row->addWidget(orders);
    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("Text1"));
    search_->setMaxLength(30);
    row->addWidget(search_);
    auto *seek = new QPushButton(bar);
    seek->setObjectName(QStringLiteral("Cmd_seek"));
    seek->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(seek, &QPushButton::clicked, this, [this] { cerca(); });
    pressOnEnterAndEsc(this, seek, nullptr);
    row->addWidget(seek);
    row->addStretch(1);
    return bar;
}

void frmENELGRID::setOrder(Supplies::Order order)
{
    order_ = order;
    // The text was typed for the field of the previous order, so it is dropped when the field
    // changes.
    search_->clear();
    try {
        setRecordSource(Supplies::recordSource(order_));
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        // If the new rows cannot be loaded, the error is shown and the grid is not activated.
        return;
    }
    activate();
}

void frmENELGRID::cerca()
{
    try {
        platform::Recordset &rs = MyRS();
        if (rs.recordCount() == 0)
            return;
        // Each search starts from the first row, so repeating it finds the same first match and
        // does not move on to the next. A blank text simply returns to the first row.
        rs.moveFirst();
        const QString text = search_->text().trimmed();
        if (!text.isEmpty()) {
            rs.findFirst(likeCondition(Supplies::searchField(order_)), {likePrefixPattern(text)});
            // A search that finds nothing goes back to the first row, so showCurrent() has a
            // current record to show.
            if (rs.noMatch())
                rs.moveFirst();
        }
        showCurrent();
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

QString frmENELGRID::runRecordWindow() { return runRecord<frmENEL>(); }

std::optional<Refusal> frmENELGRID::deleteRow(const QString &code) { return Supplies::remove(db(), code); }
