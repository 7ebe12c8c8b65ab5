// Where the program looks for its files, and the five catalogue handles.
//
// Prefixes are DOS name prefixes for plat::OpenFile: "" is the working directory, "ANIMS\" its
// animation subdirectory, and the media root's prefix ("D:\") stands for the media directory
// (QUORVANE_MEDIA, see the README).
#pragma once

#include <string>

#include "platform/catalog.h"

extern std::string WorkDir;      // the working directory at start-up, no trailing separator
extern std::string AnimPrefix;   // animation catalogue and opening-title files
extern std::string SoundPrefix;  // sound catalogue
extern std::string RoutePrefix;  // sea-route files
extern std::string MediaRoot;    // drive letter of the media
constexpr const char* kDefaultMediaRoot = "D";

constexpr int kCatalogCount = 5;
extern plat::CatalogHandle Catalog[kCatalogCount];
extern const char* const kCatalogNames[kCatalogCount];  // "qvrn.ct1" .. "qvrn.ct5"

// The media root's prefix: the drive letter followed by ":\".
std::string MediaPrefix();

// Fills WorkDir and the three prefixes from the catalogues found.
void SetDataPaths();

// Opens the five catalogues (the fourth under AnimPrefix, the fifth under SoundPrefix). Returns -1
// when all opened, else the index of the first that failed (the others stay as they are).
int OpenCatalogs();
void CloseCatalogs();

// The DOS name a catalogue is opened by.
std::string CatalogPath(int index);
