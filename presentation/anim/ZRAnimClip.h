#pragma once
// Baked vertex-animation clips. `ZRAnimClipAsset` is the clip as loaded from an
// asset pack (every pose of every sub-mesh and level of detail, baked per
// frame); `ZRAnimClipRuntime` is an animator's copy that reads everything
// through to its asset but owns its event list. The rule that matters: the
// asset's arrays are shared by every copy and never changed after loading,
// while an event added to (or retimed on) one runtime copy stays in that copy.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/mesh.h"

namespace ZRAnimation {

// Arrays are shared by reference, as the design's are; none where a flag says
// the clip carries no such data.
using Vec3Array = std::shared_ptr<std::vector<eng::Vec3>>;

// Normalised interpolation along the shorter arc (the engine's quaternion
// lerp), for hook rotations.
inline eng::Quat Nlerp(eng::Quat a, eng::Quat b, float f) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0 ? -f : f;
    eng::Quat r{a.x * (1 - f) + b.x * s, a.y * (1 - f) + b.y * s, a.z * (1 - f) + b.z * s, a.w * (1 - f) + b.w * s};
    const float m = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    if (m > 0) r = {r.x / m, r.y / m, r.z / m, r.w / m};
    return r;
}

struct HookPoint {
    eng::Vec3 position;
    eng::Quat rotation;
};
using HookArray = std::shared_ptr<std::vector<HookPoint>>;

struct LODVertices {
    Vec3Array vertices;
    Vec3Array normals;
};

// The pose of one sub-mesh in one frame: one entry per level of detail, and
// the sub-mesh's bounds and hook points (per sub-mesh, not per level).
struct MeshFrame {
    std::vector<LODVertices> lodVertices;
    eng::Bounds bounds;
    HookArray hooks;
};
using MeshFramePtr = std::shared_ptr<MeshFrame>;

struct Frame {
    std::vector<MeshFramePtr> meshes;
};
using FrameArray = std::shared_ptr<std::vector<Frame>>;

struct Event {
    std::string name;
    std::string param;
    float time = 0;
};
using EventArray = std::shared_ptr<std::vector<Event>>;

struct MeshVertexCount {
    std::vector<int32_t> lodVertexCount;
};
using MeshVertexCountArray = std::shared_ptr<std::vector<MeshVertexCount>>;
using IntArray = std::shared_ptr<std::vector<int32_t>>;

class ZRAnimClipRuntime;

// What states, the sampler and the blender see of a clip.
class ZRAnimClip {
public:
    virtual ~ZRAnimClip() = default;
    virtual int32_t clipID() const = 0;
    virtual const std::string& name() const = 0;
    virtual void set_name(std::string value) = 0;
    virtual int32_t frameCount() const = 0;
    virtual int32_t frameRate() const = 0;
    virtual void set_frameRate(int32_t value) = 0;
    virtual float length() const = 0;
    virtual void set_length(float value) = 0;
    virtual int32_t meshCount() const = 0;
    virtual void set_meshCount(int32_t value) = 0;
    virtual const MeshVertexCountArray& meshVertexCount() const = 0;
    virtual void set_meshVertexCount(MeshVertexCountArray value) = 0;
    virtual const IntArray& hookCount() const = 0;
    virtual void set_hookCount(IntArray value) = 0;
    virtual int32_t eventCount() const = 0;
    virtual bool containsVertices() const = 0;
    virtual void set_containsVertices(bool value) = 0;
    virtual bool containsNormals() const = 0;
    virtual void set_containsNormals(bool value) = 0;
    virtual bool containsBounds() const = 0;
    virtual void set_containsBounds(bool value) = 0;
    virtual bool containsHooks() const = 0;
    virtual void set_containsHooks(bool value) = 0;
    virtual const FrameArray& frames() const = 0;
    virtual void set_frames(FrameArray value) = 0;
    virtual const EventArray& events() const = 0;
    virtual void set_events(EventArray value) = 0;
};

// Appends one event; an absent array becomes a one-element array. The array is
// replaced, never grown in place, so a clip sharing the old one keeps it.
void AppendEvent(EventArray& events, std::string name, std::string param, float time);

class ZRAnimClipAsset : public eng::Asset, public ZRAnimClip, public std::enable_shared_from_this<ZRAnimClipAsset> {
public:
    // The kind name of the data asset (".asset" files with this "type").
    static constexpr const char* kAssetType = "ZRAnimClipAsset";
    // Registers the decoder of the asset kind (once; later calls do nothing).
    static void RegisterAssetKind();
    // Decodes the JSON of a clip asset; FormatError when it is malformed or its
    // arrays do not hold what its counts and flags promise.
    static std::shared_ptr<ZRAnimClipAsset> Decode(const std::string& name, std::string_view json);

    // A new, empty asset (all counts 0, flags off, no frames, no events).
    static std::shared_ptr<ZRAnimClipAsset> Create();
    explicit ZRAnimClipAsset(std::string name = {});

    // Unique among the clips made in this process, so a cache keyed by it never
    // serves a later clip.
    int32_t clipID() const override { return _clipID; }
    const std::string& name() const override { return eng::Object::name(); }
    void set_name(std::string value) override { eng::Object::set_name(std::move(value)); }
    int32_t frameCount() const override { return _frames ? static_cast<int32_t>(_frames->size()) : 0; }
    int32_t frameRate() const override { return _frameRate; }
    void set_frameRate(int32_t value) override { _frameRate = value; }
    float length() const override { return _length; }
    void set_length(float value) override { _length = value; }
    int32_t meshCount() const override { return _meshCount; }
    void set_meshCount(int32_t value) override { _meshCount = value; }
    const MeshVertexCountArray& meshVertexCount() const override { return _meshVertexCount; }
    void set_meshVertexCount(MeshVertexCountArray value) override { _meshVertexCount = std::move(value); }
    const IntArray& hookCount() const override { return _hookCount; }
    void set_hookCount(IntArray value) override { _hookCount = std::move(value); }
    int32_t eventCount() const override { return _events ? static_cast<int32_t>(_events->size()) : 0; }
    bool containsVertices() const override { return _containsVertices; }
    void set_containsVertices(bool value) override { _containsVertices = value; }
    bool containsNormals() const override { return _containsNormals; }
    void set_containsNormals(bool value) override { _containsNormals = value; }
    bool containsBounds() const override { return _containsBounds; }
    void set_containsBounds(bool value) override { _containsBounds = value; }
    bool containsHooks() const override { return _containsHooks; }
    void set_containsHooks(bool value) override { _containsHooks = value; }
    const FrameArray& frames() const override { return _frames; }
    void set_frames(FrameArray value) override { _frames = std::move(value); }
    const EventArray& events() const override { return _events; }
    void set_events(EventArray value) override { _events = std::move(value); }

    void AddEvent(std::string name, std::string param, float time);
    // This asset becomes a shallow copy of `target`: its name and the eleven
    // stored fields, the arrays shared.
    void ReferenceCopy(const ZRAnimClipAsset& target);
    // A new runtime copy over this asset (which it keeps alive).
    std::shared_ptr<ZRAnimClipRuntime> RuntimeCopy();

private:
    int32_t _clipID;
    // The stored fields, in their serialised order.
    int32_t _frameRate = 0;
    float _length = 0;
    int32_t _meshCount = 0;
    MeshVertexCountArray _meshVertexCount;
    IntArray _hookCount;
    bool _containsVertices = false;
    bool _containsNormals = false;
    bool _containsBounds = false;
    bool _containsHooks = false;
    FrameArray _frames;
    EventArray _events;
};

// An animator's copy of a clip: read-only apart from its own events.
class ZRAnimClipRuntime : public ZRAnimClip {
public:
    explicit ZRAnimClipRuntime(std::shared_ptr<ZRAnimClipAsset> meta);

    const std::shared_ptr<ZRAnimClipAsset>& meta() const { return _meta; }

    int32_t clipID() const override { return _meta->clipID(); }
    const std::string& name() const override { return _meta->name(); }
    void set_name(std::string) override;
    int32_t frameCount() const override { return _meta->frameCount(); }
    int32_t frameRate() const override { return _meta->frameRate(); }
    void set_frameRate(int32_t) override;
    float length() const override { return _meta->length(); }
    void set_length(float) override;
    int32_t meshCount() const override { return _meta->meshCount(); }
    void set_meshCount(int32_t) override;
    const MeshVertexCountArray& meshVertexCount() const override { return _meta->meshVertexCount(); }
    void set_meshVertexCount(MeshVertexCountArray) override;
    const IntArray& hookCount() const override { return _meta->hookCount(); }
    void set_hookCount(IntArray) override;
    // The asset's count, as the design reads it.
    int32_t eventCount() const override { return _meta->eventCount(); }
    bool containsVertices() const override { return _meta->containsVertices(); }
    void set_containsVertices(bool) override;
    bool containsNormals() const override { return _meta->containsNormals(); }
    void set_containsNormals(bool) override;
    bool containsBounds() const override { return _meta->containsBounds(); }
    void set_containsBounds(bool) override;
    bool containsHooks() const override { return _meta->containsHooks(); }
    void set_containsHooks(bool) override;
    const FrameArray& frames() const override { return _meta->frames(); }
    void set_frames(FrameArray) override;
    const EventArray& events() const override { return _events; }
    void set_events(EventArray value) override { _events = std::move(value); }

    void AddEvent(std::string name, std::string param, float time);

private:
    std::shared_ptr<ZRAnimClipAsset> _meta;
    EventArray _events;
};

}  // namespace ZRAnimation
