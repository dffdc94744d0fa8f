#include "timeline/tracks.h"

float productionEnd = 0.0f;

void computeProductionEnd() {
    const TrackEntry* entry = tracks[0];
    if (entry->flags & TrackEnd) return;
    for (entry++; !(entry->flags & TrackEnd); entry++) {
    }
    productionEnd = 4.0f * entry->start;
}
