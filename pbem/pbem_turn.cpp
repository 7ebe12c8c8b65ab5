#include "pbem/pbem_turn.h"

#include "core/exit.h"

void EndPbemTurn() {
    ExitMessage[0] = '\0';
    ExitProgram();
}

void SitOutTradeSession() {
    ExitMessage[0] = '\0';
    ExitProgram();
}
