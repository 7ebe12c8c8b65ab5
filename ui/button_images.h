#pragma once

#include <functional>

#include "ui/buttons.h"

// Button faces drawn once and kept: a later draw of the same face at the same place pastes the
// kept pixels (only those the drawing sets) and leaves colour and cursor as the drawing did.
// draw is the real drawing; it runs on a first sight, or where the face cannot be kept.
// Returns whether the kept face was pasted.
bool DrawButtonFace(const Button& b, bool pressed, const std::function<void()>& draw);
// Forgets every kept face (fonts changed, restart).
void ForgetButtonFaces();
