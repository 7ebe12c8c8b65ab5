// The play-by-email state carried in every game file: the player slots, the host, the base name
// and the file's own name.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct PbemPlayer {
    int8_t nation;          // 1..9, 0 not chosen yet
    uint8_t start_area;     // position of the first token, 255 not chosen
    char name_address[30];  // NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(PbemPlayer) == 32);

extern PbemPlayer PbemPlayers[8];
extern int16_t PbemHost;          // slot of the host
extern char PbemBaseName[20];
extern uint32_t PbemGameId;       // the seed when the game was created; never compared
extern char FileName[13];         // the file's own 8.3 name, empty in autosaves
