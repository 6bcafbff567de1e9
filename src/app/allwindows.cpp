/*
 * Calls the registration function of each subsystem in turn, so that a program reaches all their
 * windows through one function. Each call is also a direct reference into that subsystem's
 * library.
 */
#include "allwindows.h"

#include "chart_budget/registration.h"
#include "chart_final/registration.h"
#include "condominiums/registration.h"
#include "millesimal/registration.h"
#include "movements/registration.h"
#include "payments/registration.h"
#include "closing_budget/registration.h"
#include "closing_final/registration.h"
#include "balances/registration.h"
#include "personal_expenses/registration.h"
#include "prints_movements/registration.h"
#include "register/registration.h"
#include "summaries/registration.h"
#include "slips_postal/registration.h"
#include "notices/registration.h"
#include "slips_bank/registration.h"
#include "interest/registration.h"
#include "transfers/registration.h"
#include "meters/registration.h"
#include "utilities/registration.h"
#include "tax_forms/registration.h"
#include "tax_returns/registration.h"
#include "tax_deductions/registration.h"
#include "data_utilities/registration.h"
#include "registers/registration.h"
#include "registry/lookups_registration.h"
#include "registry/registration.h"
#include "registry/suppliers_registration.h"
#include "units/registration.h"
#include "years/registration.h"

// A new subsystem needs both its header above and its call here, since nothing in this function
// notices one left out. The program calls it once, after the QApplication exists and before the
// main window is built and loaded.
void registerAllWindows()
{
    registerRegistryWindows();
    registerLookupWindows();
    registerSupplierWindows();
    registerCondominiumWindows();
    registerFinalChartWindows();
    registerYearWindows();
    registerBudgetChartWindows();
    registerUnitWindows();
    registerMillesimalWindows();
    registerMovementWindows();
    registerPaymentWindows();
    registerBudgetClosingWindows();
    registerFinalClosingWindows();
    registerBalanceWindows();
    registerPersonalExpenseWindows();
    registerMovementPrintWindows();
    registerRegisterWindows();
    registerSummaryWindows();
    registerPostalSlipWindows();
    registerNoticeWindows();
    registerBankSlipWindows();
    registerInterestWindows();
    registerTransferWindows();
    registerMeterWindows();
    registerUtilityWindows();
    registerTaxFormWindows();
    registerTaxReturnWindows();
    registerTaxDeductionWindows();
    registerDataUtilityWindows();
    // Not the same function as registerRegisterWindows above, though the names differ by one word:
    // both calls are needed.
    registerRegisterBookWindows();
}
