// Work a frame does first that the frame before no longer needs, started ahead on
// a worker while the rasteriser finishes the frame before: the field objects'
// rebuilds (a polygonization of the whole grid each). The frame's own draw then
// takes the prepared mesh instead of rebuilding it; the picture is the same, since
// a rebuild is a function of its row and scene time alone.
#pragma once

struct Script;
struct SceneObject;

// Starts the rebuilds of every field object the tracks will draw at production time t
// (not during a transition: an outgoing scene keeps its mesh as it was). Nothing else
// may touch the meshes, the field grids or the field parameters until
// finishPreparedFrame. Replaces a preparation nobody took.
void prepareFrame(const Script& script, float t);
// Waits for the worker, if one runs. The frame drawn next must be the frame at the
// prepared t: a prepared rebuild is taken only by the draw of its object at its scene time.
void finishPreparedFrame();
// AnimatedIsosurface's question, after waiting for the worker: whether the object's
// mesh already holds its rebuild for row at scene time t (taken once).
bool takePreparedFieldObject(const SceneObject* object, int row, float t);
