#pragma once

#include <type_traits>
#include <utility>

#include "ui/buttons.h"

// A drawing handed to DrawButtonFace: called in place, nothing copied or allocated.
class FaceDrawing {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FaceDrawing>>>
    FaceDrawing(const F& f) : object_(&f), call_([](const void* o) { (*static_cast<const F*>(o))(); }) {}
    void operator()() const { call_(object_); }

private:
    const void* object_;
    void (*call_)(const void*);
};

// Button faces drawn once and kept: a later draw of the same face at the same place pastes the
// kept pixels (only those the drawing sets) and leaves colour and cursor as the drawing did.
// draw is the real drawing; it runs on a first sight, or where the face cannot be kept.
// Returns whether the kept face was pasted.
bool DrawButtonFace(const Button& b, bool pressed, FaceDrawing draw);
// Forgets every kept face (fonts changed, restart).
void ForgetButtonFaces();
