// The turn phases the round driver runs. Each is filled in by its own module; until then a phase
// changes nothing.
#pragma once

void TaxationPhase();
void PopulationExpansionPhase();
void SortNationsByCensus();
void OrderNationsMilitaryLast();
void ShipMaintenancePhase();
void DoShipContruction();
void movement();
void PBEMViewer();
// silent 0: a what-if of the computer players, drawing nothing.
void ResolveConflicts(int draw);
void DoCityConstruction();
void RemoveSurplusPopulation(int draw);
void CheckCitySupport();
void AcquireAdvances();
void ShowAcquisitionWrapup();
// The chart step of SHOW AST: moves the markers and advances Round. True when the game ended.
bool AstChartStepEndsGame();
void ShowFinalStandings();
