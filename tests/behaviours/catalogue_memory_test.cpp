// The catalogue's marks hold on the production's own objects: a behaviour marked
// Stateless is a function of scene time alone (run at t1, then at other times, then
// at t1 again, its object and mesh come out as the first time), and every behaviour
// marked KeepsState shows on some object that it is not.
#include "tests/behaviours/started_content.h"

#include "behaviours/catalogue.h"
#include "timeline/scenes.h"
#include "timeline/views.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// What a draw would use of an object after its behaviour: its fields, and its
// mesh's triangles with the vertices they reach (slots a rebuild left unused keep
// old positions that nothing draws).
struct Outcome {
    SceneObject object;
    std::vector<uint32_t> indices;
    std::vector<uint8_t> vertices;

    static Outcome of(const SceneObject& o) {
        const Mesh& mesh = storeMesh(o.mesh);
        const Vertex* all = meshVertices(o.mesh) - mesh.firstVertex;  // indices are absolute
        Outcome outcome{o, {mesh.indices, mesh.indices + mesh.indexCount}, {}};
        for (uint32_t index : outcome.indices) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(all + index);
            outcome.vertices.insert(outcome.vertices.end(), bytes, bytes + sizeof(Vertex));
        }
        return outcome;
    }
    bool sameAs(const Outcome& other) const {
        return std::memcmp(object.colour, other.object.colour, sizeof object.colour) == 0 &&
               std::memcmp(object.position, other.object.position, sizeof object.position) == 0 &&
               std::memcmp(object.rotation, other.object.rotation, sizeof object.rotation) == 0 &&
               std::memcmp(object.scale, other.object.scale, sizeof object.scale) == 0 && indices == other.indices &&
               vertices == other.vertices;
    }
};

class CatalogueMemory : public StartedContent {};

TEST_F(CatalogueMemory, MarksMatchWhatTheBehavioursKeep) {
    constexpr float t1 = 500.0f, later[] = {2000.0f, 2010.0f, 2020.0f, 2030.0f};
    std::map<std::string, bool> shownToKeep;  // behaviour name -> some object kept state
    for (int scene = 1; scene <= sceneCount; scene++) {
        const View& view = sceneView(scene);
        SceneInstances& objects = sceneObjects(scene);
        for (int k = 0; k < objects.count; k++) {
            SceneObject& object = objects.objects[k];
            if (!object.behaviour) continue;
            auto run = [&](float t) {
                updateCamera(scene, t);  // the anchoring behaviours read the camera's zoom
                setProjection(&view, view.nearDistance, view.farDistance, view.rig.camZoom);
                runSceneObject(object, view, t, ObjectPass::BehaviourOnly, SceneDrawContext{});
            };
            run(t1);
            const Outcome first = Outcome::of(object);
            for (float t : later) run(t);
            run(t1);
            const bool same = first.sameAs(Outcome::of(object));
            const std::string name = behaviourName(object.behaviour);
            if (!behaviourKeepsState(object.behaviour)) {
                EXPECT_TRUE(same) << name << " is marked Stateless but scene " << scene << " object " << k
                                  << " came out differently at the same time";
            } else if (!same) {
                shownToKeep[name] = true;
            }
        }
    }
    for (const CatalogueEntry& entry : behaviourCatalogue) {
        if (entry.memory != KeepsState) continue;
        EXPECT_TRUE(shownToKeep[entry.name]) << entry.name << " is marked KeepsState but never showed it";
    }
}

}  // namespace
