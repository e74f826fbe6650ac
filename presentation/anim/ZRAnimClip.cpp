/*
 * Builds animation clips from JSON and provides the runtime copies that play them. Decode reads
 * the fields into a new asset, and CheckShape then rejects a clip whose arrays do not fit its
 * declared counts, so sampling code can index without checking again. Frame data is shared by
 * handle between an asset and its reference copies, while a runtime copy keeps its asset and owns
 * only its events. Each asset also takes a fresh clip ID, the key under which the mesh cache files
 * its finished meshes.
 */
#include "presentation/anim/ZRAnimClip.h"

#include <atomic>
#include <cmath>

#include "engine/assets/data_asset.h"
#include "engine/error.h"
#include "engine/json.h"

namespace ZRAnimation {

namespace {
// IDs start at 1 and rise by one per asset constructed, across all threads. They depend on
// construction order, so they identify a clip only within one run.
int32_t NextClipID() {
    static std::atomic<int32_t> next{1};
    return next++;
}

[[noreturn]] void NotImplemented() { throw eng::NotImplementedError("not implemented"); }
}  // namespace

// Builds a longer array and swaps the handle instead of growing in place. Anyone sharing the old
// array, such as an asset made by ReferenceCopy, keeps seeing the old events. A null array counts
// as empty, and the new event goes last whatever its time is.
void AppendEvent(EventArray& events, std::string name, std::string param, float time) {
    auto grown = std::make_shared<std::vector<Event>>();
    grown->reserve((events ? events->size() : 0) + 1);
    if (events) *grown = *events;
    grown->push_back({std::move(name), std::move(param), time});
    events = std::move(grown);
}

// ---------------------------------------------------------------- asset

ZRAnimClipAsset::ZRAnimClipAsset(std::string name) : eng::Asset(std::move(name)), _clipID(NextClipID()) {}

std::shared_ptr<ZRAnimClipAsset> ZRAnimClipAsset::Create() { return std::make_shared<ZRAnimClipAsset>(); }

void ZRAnimClipAsset::AddEvent(std::string name, std::string param, float time) {
    AppendEvent(_events, std::move(name), std::move(param), time);
}

// Takes over the target's data but not its clip ID, so the two assets use separate mesh caches.
// The arrays are shared, not duplicated: a change made inside the frames would show in both,
// whereas AddEvent on one leaves the other alone.
void ZRAnimClipAsset::ReferenceCopy(const ZRAnimClipAsset& target) {
    set_name(target.name());
    _frameRate = target._frameRate;
    _length = target._length;
    _meshCount = target._meshCount;
    _meshVertexCount = target._meshVertexCount;
    _hookCount = target._hookCount;
    _containsVertices = target._containsVertices;
    _containsNormals = target._containsNormals;
    _containsBounds = target._containsBounds;
    _containsHooks = target._containsHooks;
    _frames = target._frames;
    _events = target._events;
}

// The runtime copy holds a shared pointer to this asset and keeps it alive. The asset must itself
// be owned by a shared_ptr, as those from Create and Decode are; otherwise shared_from_this
// throws.
std::shared_ptr<ZRAnimClipRuntime> ZRAnimClipAsset::RuntimeCopy() {
    return std::make_shared<ZRAnimClipRuntime>(shared_from_this());
}

// ---------------------------------------------------------------- runtime copy

ZRAnimClipRuntime::ZRAnimClipRuntime(std::shared_ptr<ZRAnimClipAsset> meta) : _meta(std::move(meta)) {
    // Checked before the event copy below, which reads through the pointer.
    if (!_meta) throw eng::ArgumentNullError("meta");
    // Own records, so retiming one copy's events leaves the asset and the other copies alone.
    if (_meta->eventCount() > 0) _events = std::make_shared<std::vector<Event>>(*_meta->events());
}

// Changes this copy's events only; the asset's own list is not touched.
void ZRAnimClipRuntime::AddEvent(std::string name, std::string param, float time) {
    AppendEvent(_events, std::move(name), std::move(param), time);
}

// A runtime copy describes its asset and cannot change it, so this setter and those below throw.
// Events are the part of a runtime copy that can be extended.
void ZRAnimClipRuntime::set_name(std::string) { NotImplemented(); }
void ZRAnimClipRuntime::set_frameRate(int32_t) { NotImplemented(); }
void ZRAnimClipRuntime::set_length(float) { NotImplemented(); }
void ZRAnimClipRuntime::set_meshCount(int32_t) { NotImplemented(); }
void ZRAnimClipRuntime::set_meshVertexCount(MeshVertexCountArray) { NotImplemented(); }
void ZRAnimClipRuntime::set_hookCount(IntArray) { NotImplemented(); }
void ZRAnimClipRuntime::set_containsVertices(bool) { NotImplemented(); }
void ZRAnimClipRuntime::set_containsNormals(bool) { NotImplemented(); }
void ZRAnimClipRuntime::set_containsBounds(bool) { NotImplemented(); }
void ZRAnimClipRuntime::set_containsHooks(bool) { NotImplemented(); }
void ZRAnimClipRuntime::set_frames(FrameArray) { NotImplemented(); }

// ---------------------------------------------------------------- decoding

namespace {
namespace d = eng::assets::data;
using eng::FormatError;
using eng::Json;

int32_t ReadCount(const Json& v, const std::string& what) {
    double n = d::number(v, what);
    if (!(n >= 0 && n <= 2147483647.0) || n != std::floor(n)) throw FormatError("\"" + what + "\" must be a count");
    return static_cast<int32_t>(n);
}

std::vector<int32_t> ReadCounts(const Json& v, const std::string& what) {
    std::vector<int32_t> out;
    for (const Json& e : d::array(v, what)) out.push_back(ReadCount(e, what));
    return out;
}

// Accepts nested triples or one flat list of numbers, chosen by looking at the first element only.
// An empty list takes the flat path and gives an empty array, not null.
Vec3Array ReadVec3s(const Json& v, const std::string& what) {
    auto out = std::make_shared<std::vector<eng::Vec3>>();
    if (v.is_array() && !v.empty() && v.front().is_array()) {
        // Nested: [[x, y, z], ...].
        out->reserve(v.size());
        for (const Json& e : v) {
            // Each element is read as a list of numbers, so the layout picked from the first
            // element must hold for all of them.
            auto f = d::floats(e, what);
            if (f.size() != 3) throw FormatError("\"" + what + "\": a vector has three numbers");
            out->push_back({f[0], f[1], f[2]});
        }
        return out;
    }
    auto f = d::floats(v, what);
    // Six numbers make two vectors; seven throw, so a trailing partial vector is never dropped
    // silently.
    if (f.size() % 3 != 0) throw FormatError("\"" + what + "\": three numbers per vector");
    out->resize(f.size() / 3);
    for (size_t i = 0; i < out->size(); ++i) (*out)[i] = {f[3 * i], f[3 * i + 1], f[3 * i + 2]};
    return out;
}

eng::Vec3 ReadVec3(const Json& v, const std::string& what) {
    auto f = d::floats(v, what);
    if (f.size() != 3) throw FormatError("\"" + what + "\" must hold three numbers");
    return {f[0], f[1], f[2]};
}

eng::Quat ReadQuat(const Json& v, const std::string& what) {
    auto f = d::floats(v, what);
    if (f.size() != 4) throw FormatError("\"" + what + "\" must hold four numbers (x, y, z, w)");
    return {f[0], f[1], f[2], f[3]};
}

// Reads one mesh of one frame. Absent fields keep their defaults, with null for arrays, because
// whether they may be missing depends on the clip's flags, which CheckShape examines later.
MeshFramePtr ReadMeshFrame(const Json& j) {
    d::object(j, "meshes");
    auto m = std::make_shared<MeshFrame>();
    if (const Json* lods = d::field(j, "lodVertices", "lods"))
        for (const Json& l : d::array(*lods, "lodVertices")) {
            d::object(l, "lodVertices");
            LODVertices lv;
            if (const Json* v = d::field(l, "vertices")) lv.vertices = ReadVec3s(*v, "vertices");
            if (const Json* n = d::field(l, "normals")) lv.normals = ReadVec3s(*n, "normals");
            m->lodVertices.push_back(std::move(lv));
        }
    if (const Json* b = d::field(j, "bounds")) {
        d::object(*b, "bounds");
        if (const Json* c = d::field(*b, "center")) m->bounds.center = ReadVec3(*c, "center");
        if (const Json* e = d::field(*b, "extents")) m->bounds.extents = ReadVec3(*e, "extents");
    }
    if (const Json* hooks = d::field(j, "hooks")) {
        // A hooks field that is present but empty still gives an array. CheckShape relies on the
        // difference: a clip with hooks needs a non-null array even for a mesh with a hook count
        // of 0.
        m->hooks = std::make_shared<std::vector<HookPoint>>();
        for (const Json& h : d::array(*hooks, "hooks")) {
            d::object(h, "hooks");
            HookPoint p;
            if (const Json* pos = d::field(h, "position")) p.position = ReadVec3(*pos, "position");
            if (const Json* rot = d::field(h, "rotation")) p.rotation = ReadQuat(*rot, "rotation");
            m->hooks->push_back(p);
        }
    }
    return m;
}

// Null counts as length 0, so a level declared with no vertices passes whether its array is empty
// or absent.
size_t Size(const Vec3Array& a) { return a ? a->size() : 0; }

// The invariants the sampler and blender index by; a clip that breaks them is
// malformed, never read past its arrays.
void CheckShape(const ZRAnimClipAsset& c) {
    const int32_t meshes = c.meshCount();
    const auto& counts = c.meshVertexCount();
    const bool perVertex = c.containsVertices() || c.containsNormals();
    // Checked before the frame loop, which indexes the counts by mesh and would otherwise read
    // past them.
    if (perVertex && (!counts || counts->size() != static_cast<size_t>(meshes)))
        throw FormatError("a clip with vertices has one vertex count entry per mesh");
    if (c.containsHooks() && (!c.hookCount() || c.hookCount()->size() != static_cast<size_t>(meshes)))
        throw FormatError("a clip with hooks has one hook count per mesh");
    // In float, as the baking tool and the sampler compute frame indexes.
    const double needed = static_cast<double>(std::ceil(c.length() * static_cast<float>(c.frameRate()))) + 1;
    // The extra frame is the one at the very end of the clip. At 30 frames per second, 0.25 s
    // gives 7.5, rounded up to 8, plus 1, so 9 frames. A clip of length 0 still needs one frame.
    // More frames than needed are accepted.
    if (static_cast<double>(c.frameCount()) < needed)
        throw FormatError("a clip of " + std::to_string(c.length()) + " s at " + std::to_string(c.frameRate()) +
                          " frames per second needs " + std::to_string(static_cast<long long>(needed)) + " frames");
    // Relies on Decode having set the frame array, and on ReadMeshFrame never returning null for
    // the entries dereferenced below.
    for (const Frame& f : *c.frames()) {
        if (f.meshes.size() != static_cast<size_t>(meshes)) throw FormatError("every frame has one entry per mesh");
        for (size_t m = 0; m < f.meshes.size(); ++m) {
            const MeshFrame& mf = *f.meshes[m];
            if (perVertex) {
                const auto& lods = (*counts)[m].lodVertexCount;
                // The level count must match before the inner loop, which uses one index for both
                // lists.
                if (mf.lodVertices.size() != lods.size()) throw FormatError("every mesh frame has one entry per level");
                for (size_t l = 0; l < lods.size(); ++l) {
                    const size_t n = static_cast<size_t>(lods[l]);
                    if (c.containsVertices() && Size(mf.lodVertices[l].vertices) != n)
                        throw FormatError("a level's vertices differ from its vertex count");
                    if (c.containsNormals() && Size(mf.lodVertices[l].normals) != n)
                        throw FormatError("a level's normals differ from its vertex count");
                }
            }
            if (c.containsHooks() && (!mf.hooks || mf.hooks->size() != static_cast<size_t>((*c.hookCount())[m])))
                throw FormatError("a mesh frame's hooks differ from its hook count");
        }
    }
}
}  // namespace

// Parses a clip and returns it only if it is complete and consistent; malformed input throws, and
// the half-built asset is dropped. Most fields can be given under either of two names. Absent
// fields keep the asset's defaults, which CheckShape then judges like given values.
std::shared_ptr<ZRAnimClipAsset> ZRAnimClipAsset::Decode(const std::string& name, std::string_view json) {
    const Json j = eng::json::parse(json);
    d::object(j, "clip");
    auto c = std::make_shared<ZRAnimClipAsset>(name);
    if (const Json* v = d::field(j, "_frameRate", "frameRate")) c->_frameRate = ReadCount(*v, "_frameRate");
    if (const Json* v = d::field(j, "_length", "length")) {
        double len = d::number(*v, "_length");
        // The negated test also turns away NaN. The upper limit of a million seconds bounds the
        // value before it is narrowed to float.
        if (!(len >= 0 && len <= 1e6)) throw FormatError("\"_length\" must be a duration in seconds");
        c->_length = static_cast<float>(len);
    }
    if (const Json* v = d::field(j, "_meshCount", "meshCount")) c->_meshCount = ReadCount(*v, "_meshCount");
    if (const Json* v = d::field(j, "_meshVertexCount", "vertexCount")) {
        c->_meshVertexCount = std::make_shared<std::vector<MeshVertexCount>>();
        for (const Json& e : d::array(*v, "_meshVertexCount")) {
            d::object(e, "_meshVertexCount");
            MeshVertexCount mvc;
            if (const Json* l = d::field(e, "lodVertexCount")) mvc.lodVertexCount = ReadCounts(*l, "lodVertexCount");
            c->_meshVertexCount->push_back(std::move(mvc));
        }
    }
    if (const Json* v = d::field(j, "_hookCount", "hookCount"))
        c->_hookCount = std::make_shared<std::vector<int32_t>>(ReadCounts(*v, "_hookCount"));
    if (const Json* v = d::field(j, "_containsVertices", "containsVertices"))
        c->_containsVertices = d::boolean(*v, "_containsVertices");
    if (const Json* v = d::field(j, "_containsNormals", "containsNormals"))
        c->_containsNormals = d::boolean(*v, "_containsNormals");
    if (const Json* v = d::field(j, "_containsBounds", "containsBounds"))
        c->_containsBounds = d::boolean(*v, "_containsBounds");
    if (const Json* v = d::field(j, "_containsHooks", "containsHooks"))
        c->_containsHooks = d::boolean(*v, "_containsHooks");
    // Made even when the field is absent, because CheckShape dereferences it. Such a clip then
    // fails the frame count test and does not crash.
    c->_frames = std::make_shared<std::vector<Frame>>();
    if (const Json* v = d::field(j, "_frames", "frames"))
        for (const Json& f : d::array(*v, "_frames")) {
            d::object(f, "_frames");
            Frame frame;
            if (const Json* meshes = d::field(f, "meshes"))
                for (const Json& m : d::array(*meshes, "meshes")) frame.meshes.push_back(ReadMeshFrame(m));
            c->_frames->push_back(std::move(frame));
        }
    // Without this field the event array is left as it was and no empty one is made.
    // ZRAnimClipRuntime asks for the event count before it reads the array.
    if (const Json* v = d::field(j, "_events", "events")) {
        c->_events = std::make_shared<std::vector<Event>>();
        for (const Json& e : d::array(*v, "_events")) {
            d::object(e, "_events");
            const Json* n = d::field(e, "name");
            const Json* p = d::field(e, "param");
            const Json* t = d::field(e, "time");
            // The types are tested before get, so a wrong one is reported as a format error. A
            // missing name or param becomes an empty text and a missing time becomes 0.
            if ((n && !n->is_string()) || (p && !p->is_string())) throw FormatError("an event's name and param are texts");
            c->_events->push_back({n ? n->get<std::string>() : std::string(), p ? p->get<std::string>() : std::string(),
                                   t ? static_cast<float>(d::number(*t, "time")) : 0.f});
        }
    }
    // Runs last, since it compares fields with each other and they can appear in the file in any
    // order.
    CheckShape(*c);
    return c;
}

void ZRAnimClipAsset::RegisterAssetKind() {
    // The static's initializer runs once even if several threads arrive together, so repeated
    // calls register the kind a single time.
    static const bool done = [] {
        namespace a = eng::assets;
        a::register_data_asset(kAssetType, [](const std::string& name, std::string_view data, const a::DecodeContext&) {
            auto c = Decode(name, data);
            // The result carries both the shared pointer that owns the clip and an object handle
            // to the same clip.
            return a::LoadedAsset{c, eng::Ref<eng::Object>(*c)};
        });
        return true;
    }();
    (void)done;
}

}  // namespace ZRAnimation
