// The host's edit of the players' names and addresses and of the host role.
#pragma once

#include <cstdint>

// Set by EditPbemUserInfo when the host accepted a change.
extern int32_t PlayerInfoEdited;
void EditPbemUserInfo();
