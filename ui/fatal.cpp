/*
 * Prints the message as one line on stderr and exits with status 1.
 */
#include "ui/fatal.h"

#include <cstdio>
#include <cstdlib>

void FatalError(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(1);
}
