// The shell's mutable state, defined in one place; shell/state.h says what each
// item is and when it changes. Every initial value is a constant, so nothing here
// depends on the order in which the program's files are initialised.
#include "shell/state.h"

ShellState shellState;
