// When the layer hands queued drawing to the rasteriser: a software rasteriser starts
// on the queued draws only when something waits or flushes, so a frame whose draws
// are all queued before the first wait runs its vertex work and its rasterising in
// series. The layer tells the policy, whichever backend it draws with, what it queues
// and when the queue empties; the policy flushes (renderFlush) once the queued work
// passes a threshold. A flush only starts work early: it never reorders draws nor
// changes a pixel.
#pragma once

#include <cstdint>

// Forget what was queued (a fresh context, or the start of the layer).
void flushPolicyReset();
// A draw of count indices (triangles x 3) was queued: flushes when the work queued
// since the queue last emptied passes the threshold.
void flushPolicyQueued(int indices);
// A static mesh of count indices in all (every pass's) was made as mesh / was queued.
void flushPolicyMeshMade(uint32_t mesh, int indices);
void flushPolicyMeshQueued(uint32_t mesh);
// The queue emptied: a flush, a finish, a read-back or a copy made the driver start
// (or finish) everything queued so far.
void flushPolicyEmptied();
// A copy into a texture was queued: waits for it (and what it waits for) now. The
// driver makes a draw that samples a texture still being written wait for everything
// queued by then, which would include draws the copy does not depend on.
void flushPolicyCopied();
// Starts the queued work now if any is queued (flush points a caller knows of: before
// work that will wait for what is queued, after work that later draws wait for).
void flushPolicyHandOver();

// The estimated main-thread time, in nanoseconds, of the work queued since the queue
// last emptied (for tests and benchmarks).
int64_t flushPolicyQueuedNanoseconds();
