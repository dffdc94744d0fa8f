// The timeline's mutable state, defined in one place; timeline/state.h says what
// each item is and when it changes. Every initial value is a constant, so nothing
// here depends on the order in which the program's files are initialised.
#include "timeline/state.h"

TimelineState timelineState;
