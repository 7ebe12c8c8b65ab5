// Links one layer of the game whole, with only the layers below it, so that a call from a layer
// into one above it is a link error. It never runs.
int main() { return 0; }
