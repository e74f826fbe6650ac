/*
 * Turns the settings held by the builder into the JSON of an animation clip and adds it to a pack.
 * json() writes the clip's header fields, then computes each frame's vertices, normals, bounds and
 * hooks from the frame, mesh and item indices, so a test can call the same functions to get the
 * values it expects. Two switches change only the form: one packs the vectors as bytes, the other
 * uses the older field names.
 */
#include "tests/support/clip_asset_builder.h"

#include <cmath>
#include <cstring>

#include "engine/crypto.h"

namespace testing_support {

// Rounds up to whole frame steps and adds one for the frame at time 0: 0.5 s at 10 frames a second
// gives 5 + 1 = 6, and 0.55 s gives 6 + 1 = 7. A clip of length 0 still has one frame.
int ClipAssetBuilder::frameCount() const {
    return static_cast<int>(std::ceil(_length * static_cast<float>(_frameRate))) + 1;
}

// A turn about the y axis by 0.1 radian a frame; a quaternion holds half the angle, hence 0.05.
// Frame 0 is no turn, frame 10 a turn of 1 radian.
eng::Quat ClipAssetBuilder::HookRotation(int frame) {
    const float half = 0.05f * frame;
    return {0.f, std::sin(half), 0.f, std::cos(half)};
}

eng::Json ClipAssetBuilder::vec3s(const std::vector<eng::Vec3>& v) const {
    if (_compact) {
        // Twelve bytes a vector, three floats of four: the y of vector 2 starts at byte 2 * 12 + 1
        // * 4 = 28.
        eng::Bytes bytes(v.size() * 12);
        for (size_t i = 0; i < v.size(); ++i) {
            const float f[3] = {v[i].x, v[i].y, v[i].z};
            for (int k = 0; k < 3; ++k) {
                uint32_t u;
                std::memcpy(&u, &f[k], 4);
                // Shifting writes the lowest byte first whatever the host's byte order, so 1.0
                // becomes 00 00 80 3F.
                for (int b = 0; b < 4; ++b) bytes[i * 12 + k * 4 + b] = static_cast<uint8_t>(u >> (8 * b));
            }
        }
        return {{"f32le", eng::crypto::base64_encode(bytes)}};
    }
    eng::Json a = eng::Json::array();
    for (auto& p : v) a.push_back({p.x, p.y, p.z});
    return a;
}

eng::Json ClipAssetBuilder::json() const {
    // Picks the field name for the chosen form. The pairs differ by more than the underscore in
    // places, as with _meshVertexCount and vertexCount, so both are spelled out.
    const auto key = [this](const char* current, const char* older) { return _older ? older : current; };
    eng::Json j;
    j["type"] = "ZRAnimClipAsset";
    j[key("_frameRate", "frameRate")] = _frameRate;
    j[key("_length", "length")] = _length;
    j[key("_meshCount", "meshCount")] = _meshes.size();
    eng::Json counts = eng::Json::array(), hooks = eng::Json::array();
    for (auto& m : _meshes) {
        counts.push_back({{"lodVertexCount", m.lods}});
        hooks.push_back(m.hooks);
    }
    j[key("_meshVertexCount", "vertexCount")] = counts;
    j[key("_hookCount", "hookCount")] = hooks;
    // The flags stand beside the counts, which are written even when the data they count is left
    // out of the frames.
    j[key("_containsVertices", "containsVertices")] = _vertices;
    j[key("_containsNormals", "containsNormals")] = _normals;
    j[key("_containsBounds", "containsBounds")] = _bounds;
    j[key("_containsHooks", "containsHooks")] = _hooks;
    eng::Json frames = eng::Json::array();
    for (int f = 0; f < frameCount(); ++f) {
        eng::Json meshes = eng::Json::array();
        for (size_t m = 0; m < _meshes.size(); ++m) {
            const int mi = static_cast<int>(m);
            eng::Json lods = eng::Json::array();
            for (size_t l = 0; l < _meshes[m].lods.size(); ++l) {
                // Starts as an object so that a level with neither vertices nor normals is written
                // as {} and not as null, and keeps its place in the list.
                eng::Json lv = eng::Json::object();
                std::vector<eng::Vec3> v, n;
                for (int i = 0; i < _meshes[m].lods[l]; ++i) {
                    v.push_back(Vertex(f, mi, static_cast<int>(l), i));
                    n.push_back(Normal(f, mi, static_cast<int>(l), i));
                }
                if (_vertices) lv["vertices"] = vec3s(v);
                if (_normals) lv["normals"] = vec3s(n);
                lods.push_back(lv);
            }
            eng::Json mf;
            mf[key("lodVertices", "lods")] = lods;
            if (_bounds) {
                auto c = Center(f, mi), e = Extents(mi);
                mf["bounds"] = {{"center", {c.x, c.y, c.z}}, {"extents", {e.x, e.y, e.z}}};
            }
            if (_hooks) {
                eng::Json hs = eng::Json::array();
                for (int h = 0; h < _meshes[m].hooks; ++h) {
                    auto p = HookPosition(f, mi, h);
                    auto r = HookRotation(f);
                    hs.push_back({{"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z, r.w}}});
                }
                mf["hooks"] = hs;
            }
            meshes.push_back(mf);
        }
        frames.push_back({{"meshes", meshes}});
    }
    j[key("_frames", "frames")] = frames;
    // A clip without events has no such field at all, rather than an empty list.
    if (!_events.empty()) {
        eng::Json ev = eng::Json::array();
        for (auto& e : _events) ev.push_back({{"name", e.name}, {"param", e.param}, {"time", e.time}});
        j[key("_events", "events")] = ev;
    }
    return j;
}

void ClipAssetBuilder::addTo(eng::assets::PackWriter& pack, const std::string& assetPath) const {
    pack.add_json(assetPath, json());
}

}  // namespace testing_support
