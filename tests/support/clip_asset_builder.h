#pragma once
// Procedural baked clips for tests, fixtures and fuzz seeds: the JSON of a
// "ZRAnimClipAsset" data asset (current or older field names, nested or
// compact float arrays), written into a pack or decoded directly. Every value
// follows from (frame, mesh, level, index), so a test can tell which frame a
// sample came from (see Vertex, Normal, Center, Hook).
#include <string>
#include <vector>

#include "engine/assets/store.h"
#include "engine/json.h"
#include "engine/math.h"

namespace testing_support {

class ClipAssetBuilder {
public:
    struct ClipEvent {
        std::string name, param;
        float time = 0;
    };

    ClipAssetBuilder& frameRate(int rate) { _frameRate = rate; return *this; }
    ClipAssetBuilder& length(float seconds) { _length = seconds; return *this; }
    // One sub-mesh: its vertex count at each level, and its hook points.
    ClipAssetBuilder& mesh(std::vector<int> lodVertexCounts, int hooks = 0) {
        _meshes.push_back({std::move(lodVertexCounts), hooks});
        return *this;
    }
    ClipAssetBuilder& event(std::string name, std::string param, float time) {
        _events.push_back({std::move(name), std::move(param), time});
        return *this;
    }
    ClipAssetBuilder& vertices(bool on) { _vertices = on; return *this; }
    ClipAssetBuilder& normals(bool on) { _normals = on; return *this; }
    ClipAssetBuilder& bounds(bool on) { _bounds = on; return *this; }
    ClipAssetBuilder& hooks(bool on) { _hooks = on; return *this; }
    // The names older assets were stored with ("frameRate", "vertexCount", "lods" ...).
    ClipAssetBuilder& olderNames(bool on = true) { _older = on; return *this; }
    // Vector arrays as {"f32le": "<base64>"} instead of [[x, y, z], ...].
    ClipAssetBuilder& compact(bool on = true) { _compact = on; return *this; }

    // ceil(length x rate) + 1 frames.
    int frameCount() const;
    eng::Json json() const;
    std::string text() const { return eng::json::dump(json()); }
    // Adds the clip at `assetPath` (a ".asset" path) to the pack.
    void addTo(eng::assets::PackWriter& pack, const std::string& assetPath) const;

    static eng::Vec3 Vertex(int frame, int mesh, int lod, int index) {
        return {static_cast<float>(frame), mesh + 0.1f * lod, 0.01f * index};
    }
    static eng::Vec3 Normal(int frame, int mesh, int lod, int index) {
        return {0.f, 1.f, 0.001f * (frame + 10 * mesh + 100 * lod + index)};
    }
    static eng::Vec3 Center(int frame, int mesh) { return {static_cast<float>(frame), static_cast<float>(mesh), 0.f}; }
    static eng::Vec3 Extents(int mesh) { return {1.f + mesh, 1.f, 1.f}; }
    static eng::Vec3 HookPosition(int frame, int mesh, int hook) {
        return {static_cast<float>(frame), static_cast<float>(mesh), static_cast<float>(hook)};
    }
    static eng::Quat HookRotation(int frame);

private:
    struct Mesh {
        std::vector<int> lods;
        int hooks;
    };
    eng::Json vec3s(const std::vector<eng::Vec3>& v) const;

    int _frameRate = 30;
    float _length = 1;
    std::vector<Mesh> _meshes;
    std::vector<ClipEvent> _events;
    bool _vertices = true, _normals = true, _bounds = true, _hooks = false;
    bool _older = false, _compact = false;
};

}  // namespace testing_support
