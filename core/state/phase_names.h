// The phases of a round (the round driver's states) and their captions.
#pragma once

#include "core/state/territory.h"  // kPhaseCount

enum PhaseId : unsigned char {
    PhaseTaxation, PhasePopulationExpansion, PhaseCensus, PhaseShipMaintenance, PhaseShipConstruction,
    PhaseMovement, PhaseViewMovement, PhaseConflict, PhaseCityConstruction, PhaseRemoveSurplus,
    PhaseCitySupport, PhaseAcquireGoods, PhaseDeclareOffers, PhaseCounterOffers, PhaseAcceptTrades,
    PhaseCalamities, PhaseMonotheismConvert, PhaseCitySupport2, PhaseAcquireAdvances, PhaseDiscardExcess,
    PhaseShowAst, PhaseSelectStart
};

extern const char* const PhaseNames[kPhaseCount];
