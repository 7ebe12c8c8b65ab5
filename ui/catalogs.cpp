/*
 * Turns a catalogue number into its handle, 0 when out of range.
 */
#include "ui/catalogs.h"

#include "core/state/datapaths.h"

plat::CatalogHandle CatalogueOf(int number) {
    return number >= 1 && number <= kCatalogCount ? Catalog[number - 1] : 0;
}
