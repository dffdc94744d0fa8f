// Silence until the player exists.
#include "music/music.h"

void startMusic() {}
void stopMusic() {}
