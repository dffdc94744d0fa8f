// The music player's mutable state, defined in one place; music/state.h says who
// owns each record and what its members are. Every initial value is a constant
// (the members' initialisers), so nothing here depends on the order in which the
// program's files are initialised.
#include "music/state.h"

MusicSetup musicSetup;
BlockFillerState blockFillerState;
SharedPlayerState sharedPlayerState;
MainThreadMusicState mainThreadMusicState;
thread_local bool runningOnAudioThread = false;
