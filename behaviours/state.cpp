// The behaviours' mutable state, defined in one place; behaviours/state.h says what
// it is and when it changes. Its initial value is a constant, so nothing here
// depends on the order in which the program's files are initialised.
#include "behaviours/state.h"

BehaviourState behaviourState;
