// The program's entry point: one run of the console dialogue.

#include "dialogue/Dialogue.h"

int main(int argc, char** argv) { return dialogue::run(argc, argv); }
