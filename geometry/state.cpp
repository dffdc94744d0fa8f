// The geometry subsystem's mutable state, defined in one place; geometry/state.h
// says what each item is and when it changes. Every initial value is a constant (the
// vectors start empty), so nothing here depends on the order in which the program's
// files are initialised.
#include "geometry/state.h"

GeometryState geometryState;
