// The program's start-up: memory test, command line, paths, configuration, catalogues, video,
// mouse, buffers, fonts and sound, in that order.
#pragma once

// Runs every start-up step. Returns -1 when the title loop should follow, else the exit status
// of a start-up that ends the program before the screen is set.
int RunStartup(int argc, char** argv);

// Frees the fonts, removes the mouse, restores the video mode (the exit hook of the program).
void ShutdownProgram();
