// The "Acquire Veltaris Tools" screen: a person selects advances and pays for them with cards,
// treasury and Mining; a computer's purchase is shown on the same screen.
#pragma once

#include <cstdint>
#include <string>

// The turn of nation s at this machine, its turn begun (BeginAdvanceTurn) and not yet ended: false
// when no advance is available, and then no screen was shown.
bool PersonAcquiresAdvances(int s);
// The purchase ComputerAcquireAdvances has just made for s, with the credits it used: the screen
// with the hand face down and the payment, then the message of what s acquired.
void ShowComputerPurchase(int s, int32_t credits_used);

// "%s has acquired \n" and the advances of the list, joined by " and \n" and ", \n", then ".".
std::string AcquiredMessageText(int nation, int count, const int16_t* list);
// That text in a box with CONTINUE over the screen; the advance buttons stay as they are drawn.
void ShowAcquiredMessage(int nation, int count, const int16_t* list);
