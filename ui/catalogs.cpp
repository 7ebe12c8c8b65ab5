#include "ui/catalogs.h"

plat::CatalogHandle CatalogueOf(int) { return 0; }
