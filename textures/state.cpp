// The texture subsystem's mutable state, defined in one place; textures/state.h
// says what each item is and when it changes. It starts zeroed, so nothing here
// depends on the order in which the program's files are initialised.
#include "textures/state.h"

TextureState textureState;
