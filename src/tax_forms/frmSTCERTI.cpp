/*
 * Prints the withholding certifications of one agent and year with a date the user types. The
 * constructor adds the date box and the euro or lire buttons to the inherited window. printAction
 * then checks the date and the agent, has gather fill the data, and opens the preview if anything
 * was found. The currency buttons decide the template and nothing else here: gather is not told of
 * them.
 */
#include "frmSTCERTI.h"

#include "certifications.h"

#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "years/years.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

frmSTCERTI::frmSTCERTI(platform::Database &db, QWidget *parent)
    : ReturnWindow(db, Years::ownerLists(),
                   {QStringLiteral("frmSTCERTI"), Certifications::kTitle, true, false, true}, parent)
{
    auto *label = new QLabel(QStringLiteral("Data certificazione"), this);
    label->setObjectName(QStringLiteral("lbl(4)"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    date_ = makeDateField(this, QStringLiteral("MaskEdFields(0)"));
    grid()->addWidget(label, 1, 2);
    grid()->addWidget(date_, 1, 3, Qt::AlignLeft);

    const CurrencyFrame currency = makeCurrencyFrame(this, Qt::Vertical);
    euro_ = currency.euro;
    lire_ = currency.lire;
    // templateName asks whether lire is checked, so euro is also what an unset pair would print.
    euro_->setChecked(true);
    buttons()->insertWidget(1, currency.frame);

    date_->setText(platform::today().toString(QStringLiteral("dd/MM/yyyy")));
    setTabOrder(Text1(), date_);
    setTabOrder(date_, printButton());
    fixDesignedSize(this, 8940, 1725);
}

void frmSTCERTI::printAction()
{
    // The date is checked as on leaving its box, in case the click did not take the focus from it.
    if (!checkDateField(date_))
        return;
    const std::optional<ReturnAgent> agent = checkedAgent();
    if (!agent)
        return;
    guarded(objectName(), [&] {
        int found = 0;
        {
            // This cursor has a block of its own so that it ends before the message box waits for
            // an answer; the preview gets a second one.
            platform::WaitCursor wait;
            found = gather(*agent);
        }
        if (found == 0) {
            platform::MsgBox(QStringLiteral("Nessun dato presente!"), platform::Buttons::Ok, platform::Icon::Critical);
            return;
        }
        platform::WaitCursor wait;
        platform::Report::preview(db_, platform::templatePath(templateName(*agent)), printTitle(), this);
    });
}

int frmSTCERTI::gather(const ReturnAgent &agent)
{
    // The typed date is converted here without a check, so checkDateField must have passed first,
    // as printAction sees to.
    return Certifications::fill(db_, {agent.super, agent.code, agent.year, typedDate(date_->displayText())});
}

QString frmSTCERTI::templateName(const ReturnAgent &) const { return Certifications::templateName(lire_->isChecked()); }

QString frmSTCERTI::printTitle() const { return Certifications::kTitle; }
