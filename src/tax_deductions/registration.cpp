#include "registration.h"

#include "forms/factory.h"

void registerTaxDeductionWindows()
{
}
