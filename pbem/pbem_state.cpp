/*
 * Defines the play-by-email state, empty or zero at the start.
 */
#include "pbem/pbem_state.h"

PbemPlayer PbemPlayers[8];
int16_t PbemHost = 0;
char PbemBaseName[20];
uint32_t PbemGameId = 0;
char FileName[13];
