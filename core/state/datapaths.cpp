/*
 * Decides where the data files lie and opens the catalogues there. SetDataPaths probes for the
 * fourth catalogue and sets the prefixes that CatalogPath puts before the names, so it has to run
 * before OpenCatalogs.
 */
#include "core/state/datapaths.h"

#include <cstdio>

#include "platform/files.h"

std::string WorkDir;
std::string AnimPrefix;
std::string SoundPrefix;
std::string RoutePrefix;
std::string MediaRoot = kDefaultMediaRoot;

plat::CatalogHandle Catalog[kCatalogCount];
const char* const kCatalogNames[kCatalogCount] = {"qvrn.ct1", "qvrn.ct2", "qvrn.ct3", "qvrn.ct4", "qvrn.ct5"};

std::string MediaPrefix() { return MediaRoot + ":\\"; }

void SetDataPaths() {
    WorkDir = plat::WorkingDirectory();
    if (WorkDir.size() > 100) WorkDir.resize(100);
    // The animation subdirectory wins over the working directory; with the catalogue in neither,
    // the prefixes point at the media, as in "D:\qvrn.ct4".
    if (FILE* f = plat::OpenFile("anims\\qvrn.ct4", "rb")) {
        std::fclose(f);
        AnimPrefix = "ANIMS\\";
        SoundPrefix = RoutePrefix = "";
    } else if (FILE* g = plat::OpenFile("qvrn.ct4", "rb")) {
        std::fclose(g);
        AnimPrefix = SoundPrefix = RoutePrefix = "";
    } else {
        AnimPrefix = SoundPrefix = RoutePrefix = MediaPrefix();
    }
}

std::string CatalogPath(int index) {
    if (index == 3) return AnimPrefix + kCatalogNames[index];
    if (index == 4) return SoundPrefix + kCatalogNames[index];
    return kCatalogNames[index];
}

int OpenCatalogs() {
    for (int i = 0; i < kCatalogCount; ++i) {
        Catalog[i] = plat::CatalogOpen(CatalogPath(i));
        if (Catalog[i] == 0) return i;
    }
    return -1;
}

void CloseCatalogs() {
    for (plat::CatalogHandle& h : Catalog) {
        if (h != 0) plat::CatalogClose(h);
        // A zero handle means not open, so closing twice, or after a partly failed OpenCatalogs,
        // does no harm.
        h = 0;
    }
}
