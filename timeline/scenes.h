// Scenes: the script's compact descriptors (a camera curve and object groups),
// their run-time object instances, and the per-frame scene draw.
#pragma once

#include "timeline/curves.h"

#include <cstdint>

struct SceneObject;

// A per-object animation routine: (object, argument = high byte of flags, scene time
// in clock units). Contract in behaviours/behaviour.h.
using Behaviour = void (*)(SceneObject* object, uint32_t argument, float sceneTime);

// Render flags: the low byte of a group's flags.
enum : uint16_t {
    FaceCamera = 0x01,       // add the view's camYaw and camPitch to rotation[0] and [1]
    DrawList = 0x02,         // call the mesh's display list
    DrawArrays = 0x04,       // draw from the vertex arrays (only without DrawList)
    NoVertexColours = 0x08,  // colour array off for this draw
    Capture = 0x10,          // draw through the render-to-texture pass
    Capture64 = 0x20,        // with Capture: 64 by 64 into slot 30
    Capture128 = 0x40,       // with Capture, without Capture64: 128 by 128 into slot 7
    CaptureEnd = 0x80,       // with Capture: this object closes the capture
};

// The argument a group passes to its behaviour, in the high byte of its flags.
constexpr uint16_t argument(int value) { return static_cast<uint16_t>(value << 8); }

struct ObjectGroup {
    uint8_t count;        // objects made from the group, 1..255; 0 ends a list
    uint8_t mesh;         // mesh-store number drawn for each object
    uint16_t flags;       // low byte render flags, high byte behaviour argument
    Behaviour behaviour;  // or null for none
};

struct SceneDescriptor {
    const CameraCurve* cameraCurve;  // or null for a fixed camera
    const ObjectGroup* groups;       // ends with a group of count 0
    uint8_t parentView;              // placement parent (0 = root)
    uint8_t referenceView;           // projection reference (0 = root)
};

// The run-time instance of one object, in field order.
struct SceneObject {
    Behaviour behaviour;
    uint16_t mesh;
    uint16_t flags;
    uint8_t colour[4];  // R, G, B, A
    float position[3];
    float rotation[3];  // degrees: about -y, about -x, about z, applied in that order
    float scale[3];
    float phase;  // k / (count - 1) for the k-th object of its group; the last exactly 1.0
    uint16_t indexInGroup;
    uint16_t started;  // free for behaviours (first-time set-up done)
    float state[5];    // free per-behaviour state
};

constexpr int sceneCount = 14;  // a script has exactly this many scenes, 1..14
struct Script;
struct View;

// What a behaviour draws by itself, beside its object's own mesh draw: nothing, the
// meshes firstMesh..firstMesh + meshCount - 1, or (anyMesh) anything at all.
struct OwnDraws {
    bool anyMesh;
    uint16_t firstMesh, meshCount;
};
constexpr OwnDraws drawsAnything = {true, 0, 0};

// What the track that asks for a scene draw tells it; handed down to every object.
struct SceneDrawContext {
    bool outgoingScene = false;  // the outgoing scene of a transition: behaviours leave shared meshes as they are
    bool lastOfFrame = false;    // this draw (of a scene, or of one object) is the frame's last
    // The script's answer for the behaviours of its scenes; null: any may draw anything.
    OwnDraws (*ownDraws)(Behaviour routine) = nullptr;
};

struct SceneInstances {
    int32_t count;         // objects of the scene
    SceneObject* objects;  // the scene's first object; all scenes share one block
};

// Expands every scene's groups of the script into objects in one zeroed block
// (status 1 if memory runs out). Phases are summed in double precision per group.
void instantiateScenes(const Script& script);
// Puts every object back as instantiateScenes left it (behaviour state cleared), in
// the same block: a run that starts again starts from fresh objects.
void resetSceneInstances(const Script& script);
// Scene n's objects (1..14), valid after instantiateScenes.
SceneInstances& sceneObjects(int n);
// Sets up view n and, unless it is hidden, draws scene n's objects in order, each
// after its behaviour ran with sceneTime, under context (lastOfFrame: the scene's
// last object's draw ends the frame).
void drawScene(int n, float sceneTime, const SceneDrawContext& context);
// Profiling: an observer drawScene tells before scene n's view is set up (object
// -1), before each of its objects k (0..count - 1) and after the last (object =
// count). Null (the default) for none; it must not change GL state or the scene.
using SceneDrawObserver = void (*)(int scene, int object);
void observeSceneDraws(SceneDrawObserver observer);
// What drawScene leaves for the next frame, without drawing: places view n and,
// unless drawScene would draw nothing, runs in order the behaviours of scene n's
// objects that keepsState names (no GL), under context as drawScene would.
void stepScene(int n, float sceneTime, bool (*keepsState)(Behaviour routine), const SceneDrawContext& context);

// One object of a scene as the scene draw handles it: the texture matrix loaded
// with the identity, the model-view matrix pushed, the colour array switched by
// NoVertexColours, the behaviour run with the argument and sceneTime; then, with
// Draw, its colour, placement (the view's camera angles added for FaceCamera) and
// mesh drawn; the model-view matrix is popped either way. BehaviourOnly is the
// inspector's: the object's fields as the draw would use them, nothing drawn.
// context is the object's own (lastOfFrame: this object's draw ends the frame).
enum class ObjectPass { Draw, BehaviourOnly };
void runSceneObject(SceneObject& object, const View& view, float sceneTime, ObjectPass pass,
                    const SceneDrawContext& context);
// For the behaviours, whose routines take no context: whether the behaviour now
// running runs for the outgoing scene of a transition (runSceneObject and stepScene
// say so from their context, for the call alone). Behaviours that rebuild shared
// meshes leave them as they are then.
bool drawingOutgoingScene();
// Draws a mesh by the render flags: display list, vertex arrays or nothing. object:
// the object whose own mesh this draw is (it may be drawn as a clear, draw_culling.h),
// or null for a draw a behaviour makes by itself.
void drawObjectMesh(uint16_t flags, uint16_t mesh, const SceneObject* object);
