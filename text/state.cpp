// The text pages' mutable state, defined in one place; text/state.h says what it is.
#include "text/state.h"

TextState textState;
