// The host's edit of the players' names and addresses and of the host role ("Edit PBEM User
// Info"), offered at every consolidation.
#pragma once

#include <cstdint>

// Set when the host accepted a change.
extern int32_t PlayerInfoEdited;
// The "Revised" texts, one per slot; they stay between two openings in one run.
extern char RevisedNames[8][30];

void EditPbemUserInfo();
// The screen's steps without the drawing and waiting: the start (the host index remembered) and
// one click's id: -1 the screen is left, -100 it stays open. ACCEPT EDITS with a changed host
// asks ask_host_change, which answers whether the change was intended.
void BeginEditPbemUserInfo();
int EditPbemUserInfoButton(int id, bool (*ask_host_change)());
void ResetPbemEdit();
