#include "registration.h"

#include "forms/factory.h"

void registerTaxReturnWindows()
{
}
