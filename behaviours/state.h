// The behaviours' own mutable state: one record, private to this folder. It belongs
// to the main thread and changes while frames are drawn. The stateful behaviours
// (marked in the catalogue) also keep state where their data lives: per object in
// the scene objects' started and state fields, the trail's values in its shared
// grid (geometry), the sparks' random draws in the texture generator's sequence.
#pragma once

struct BehaviourState {
    float sparkOrbitAngle = 0.0f;  // radians, single precision; each spark launch adds a quarter turn (1.57075)
};
extern BehaviourState behaviourState;
