// The handlers of the twelve calamities; each takes its entry of CalamityList.
#pragma once

void ResolveVolcanoEarthquake(int index);
void ResolveTreachery(int index);
void ResolveFamine(int index);
void ResolveSuperstition(int index);
void ResolveCivilWar(int index);
void ResolveSlaveRevolt(int index);
void ResolveFlood(int index);
void ResolveBarbarianHordes(int index);
void ResolveEpidemic(int index);
void ResolveCivilDisorder(int index);
void ResolveIconoclasm(int index);
void ResolvePiracy(int index);
