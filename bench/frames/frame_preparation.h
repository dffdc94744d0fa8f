// An experiment kept for the frame bench (bench_frames --prepare): the frame's
// field-object rebuilds (a polygonization of the whole grid each) started ahead on
// a worker while the rasteriser finishes the frame before. The draw then takes the
// prepared mesh instead of rebuilding it; the picture is the same, since a rebuild
// is a function of its row and scene time alone.
//
// Not in the player: on the target class (2 cores, 2 rasteriser threads) the worker
// only competes with the rasteriser for the same cores. bench_frames on 2 pinned
// cores measured the whole production's median wall time per frame 10.8 and
// 13.2 ms plain against 12.8 and 13.0 ms with --prepare (runs alternated), and no
// gain in the scenes with field objects either.
#pragma once

#include <cstdint>

struct Script;
struct SceneObject;

// Puts PreparedIsosurface in place of AnimatedIsosurface in every scene object (after
// start-up): only objects taken over use what prepareFrame prepared.
void takeOverFieldObjects();
// AnimatedIsosurface, except that a draw at the prepared scene time takes the
// prepared mesh (once) instead of rebuilding it.
void PreparedIsosurface(SceneObject* object, uint32_t argument, float t);

// Starts the rebuilds of every field object the tracks will draw at production time t
// (not during a transition: an outgoing scene keeps its mesh as it was). Nothing else
// may touch the meshes or the field grids until finishPreparedFrame. Replaces a
// preparation nobody took.
void prepareFrame(const Script& script, float t);
// Waits for the worker, if one runs. The frame drawn next must be the frame at the
// prepared t: a prepared rebuild is taken only by the draw of its object at its scene time.
void finishPreparedFrame();
// Whether the object's mesh already holds its rebuild for row at scene time t (taken
// once), after waiting for the worker.
bool takePreparedFieldObject(const SceneObject* object, int row, float t);
