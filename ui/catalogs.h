// The five open catalogues of the game, by their number 1..5.
#pragma once

#include "platform/catalog.h"

plat::CatalogHandle CatalogueOf(int number);
