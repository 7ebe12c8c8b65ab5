/*
 * Supplies the phase captions, indexed by PhaseId, so their order must follow that enum; "CITY
 * SUPPORT" stands twice because the enum has two support phases, 10 and 17.
 */
#include "core/state/phase_names.h"

const char* const PhaseNames[kPhaseCount] = {
    "TAXATION",        "POPULATION EXPANSION", "CENSUS",          "SHIP MAINTENANCE",   "SHIP CONSTRUCTION",
    "MOVEMENT",        "VIEW MOVEMENT",        "CONFLICT",        "CITY CONSTRUCTION",  "REMOVE SURPLUS",
    "CITY SUPPORT",    "ACQUIRE GOODS",        "DECLARE OFFERS",  "COUNTER OFFERS",     "ACCEPT TRADES",
    "CALAMITIES",      "MONOTHEISM CONVERT",   "CITY SUPPORT",    "ACQUIRE VELTARIS",   "DISCARD EXCESS",
    "SHOW AST",        "SELECT START"};
