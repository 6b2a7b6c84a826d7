// Linked with every object of the editing library and no widget library: building it is the
// check, running it does nothing.
int main() { return 0; }
