#include "pbem/pbem_turn.h"

#include "core/state/exit.h"

void EndPbemTurn() {
    ExitMessage[0] = '\0';
    ExitProgram();
}

void SitOutTradeSession() {
    ExitMessage[0] = '\0';
    ExitProgram();
}
