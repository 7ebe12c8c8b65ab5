// Start-up and board set-up of the game.
#pragma once

// Runs the whole program; returns the process exit status.
int QuorvaneMain(int argc, char** argv);
