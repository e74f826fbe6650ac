/*
 * Turns files from a built-in folder or from asset packs into asset objects and caches them per
 * file. Both routes end in decode_typed, which picks a decoder by extension, keeps the result in a
 * FileAssets and returns a Ref of the requested type. A decoder reaches other files through
 * ctx.resolve, which re-enters the same load path, so a stack of files being decoded catches
 * cycles. One StoreState holds the shared state; its frame hook completes async loads and its
 * reset hook drops caches and counters. PackWriter builds the bytes that AssetPack::read checks.
 */
#include "engine/assets/store.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/anim_events.h"
#include "engine/audio.h"
#include "engine/crypto.h"
#include "engine/video.h"
#include "engine/assets/template.h"
#include "engine/assets/unload.h"
#include "engine/internal.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite_packing.h"

namespace eng::assets {

// ---------------------------------------------------------------- paths

std::optional<std::string> normalise(std::string_view path) {
    // C file interfaces end a path at a NUL, so a name holding one could open a different file
    // from the one checked here.
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.front() == '/') return std::nullopt;
    // Any colon in second place counts, so "C:a" without a slash is refused as well.
    if (p.size() >= 2 && p[1] == ':') return std::nullopt;  // a drive
    std::string out;
    size_t start = 0;
    // Empty and "." segments are dropped while the rest are joined with single slashes: "a//./b\c"
    // comes out as "a/b/c". A trailing slash only adds one more empty segment.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string_view seg(p.data() + start, end - start);
        start = end + 1;
        if (seg.empty() || seg == ".") continue;
        // A parent step is refused, not resolved, so "a/../b" fails even though it would end up
        // inside the root.
        if (seg == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += seg;
    }
    // A path such as "./" has no real segment left and would otherwise name the root folder
    // itself.
    if (out.empty()) return std::nullopt;
    return out;
}

// The dot is kept and the case left alone: "ui/Icon.PNG" gives ".PNG". A dot in a folder name does
// not count, so "v1.2/icon" gives an empty string.
std::string extension_of(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return std::string(path.substr(dot));
}

// Only the last dot cuts: "ui/a.b.png" gives "a.b", and a file called ".png" has an empty stem.
std::string stem_of(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// Lets the reset hook close a pack without handing its objects to the graveyard, where unload()
// defers the release.
struct StoreReset {
    static void close(AssetPack& p) { p.close(false); }
};

namespace {

// Only these two exact types count. A null `type` does not, so an untyped load is not logged as a
// texture request even if it returns a texture.
bool is_texture_type(const rt::TypeInfo* type) {
    return type == &rt::type_of<Texture2D>() || type == &rt::type_of<Texture>();
}

// Folds ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 sequences,
// pass unchanged.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// ---------------------------------------------------------------- shared state

struct FileAssets {
    // The object decoded from the file. `sprite` is derived from it on demand and refers to it, so
    // when `main` is killed the sprite is killed first.
    LoadedAsset main;
    LoadedAsset sprite;  // a texture shown as a sprite
};

// An object can be destroyed while its holder still keeps the memory. The Ref then reads null, so
// a holder alone does not prove there is something to return.
bool alive(const LoadedAsset& a) { return a.holder && a.object.get() != nullptr; }

// Destroys an asset with what it owns; the memory goes at the end of the frame.
void kill_loaded(LoadedAsset& a, bool defer_free) {
    // An empty slot is accepted, so callers need not know whether it was ever filled.
    if (!a.holder) return;
    // Killing the holder does not reach what it owns, so a template's tree and an atlas's sprites
    // are destroyed first, while the holder is still there to lead to them.
    if (auto* t = dynamic_cast<TemplateAsset*>(a.holder.get())) t->destroy_tree();
    if (auto* atlas = dynamic_cast<SpriteAtlas*>(a.holder.get()))
        for (auto& s : atlas->sprites()) kill_object(*s);
    kill_object(*a.holder);
    // Moving the holder into the graveyard keeps the dead object's memory for code further up the
    // stack that may still hold a pointer. Without deferral, the assignment below drops this
    // reference at once.
    if (defer_free) state().graveyard.push_back(std::move(a.holder));
    a = LoadedAsset{};
}

void kill_all(std::map<std::string, FileAssets>& files, bool defer_free) {
    for (auto& [path, fa] : files) {
        kill_loaded(fa.sprite, defer_free);
        kill_loaded(fa.main, defer_free);
    }
    files.clear();
}

struct StoreState {
    FileReader reader;
    std::unordered_map<std::string, Decoder> decoders;
    std::filesystem::path builtin_root;
    std::map<std::string, FileAssets> builtin;  // by file path below the root
    // Weak, so the store does not keep a pack alive once its users have let go; open_packs skips
    // expired entries.
    std::vector<std::weak_ptr<AssetPack>> packs;
    std::vector<std::shared_ptr<AssetLoadOperation>> pending;
    int unload_unused = 0;
    std::map<InstanceId, int> unloads;  // by asset
    int unload_total = 0;
    // The files being decoded, outermost first: a file's references load while
    // it decodes, so a file met again here refers to itself.
    std::vector<std::pair<const FileAssets*, std::string>> decoding;
};

void register_builtin_decoders(StoreState& s);

// Built on first use and not deleted, so the pointer captured by both hooks stays valid for the
// rest of the run.
StoreState& store() {
    static StoreState* s = [] {
        auto* st = new StoreState();
        // The state is passed in because calling store() from here would re-enter the initialiser
        // of the static that is still being built.
        register_builtin_decoders(*st);
        Engine::instance().add_frame_hook(Phase::AsyncCompletions, [st] {
            // Loads started during this frame's completions wait for the next one.
            auto now = Time::frame_count();
            std::vector<std::shared_ptr<AssetLoadOperation>> due;
            // Due loads leave `pending` before any of them runs, because completing one may start
            // further loads and those push into the same vector. A load started in frame 10 stays
            // at frame 10 and runs in frame 11.
            std::erase_if(st->pending, [&](auto& op) {
                if (op->started_frame() >= now) return false;
                due.push_back(op);
                return true;
            });
            for (auto& op : due) op->complete();
        });
        // The decoders are not touched, so formats registered by the game are still known after a
        // reset.
        Engine::instance().on_reset([st] {
            st->reader = nullptr;
            st->builtin_root.clear();
            kill_all(st->builtin, false);
            // Taken as a separate list of strong references: close() erases the pack from `packs`,
            // which would break a loop over that vector, and each pack has to live until its
            // close() returns.
            auto packs = AssetPack::open_packs();
            for (auto& p : packs) StoreReset::close(*p);
            st->packs.clear();
            st->pending.clear();
            st->unload_unused = 0;
            st->unloads.clear();
            st->unload_total = 0;
        });
        return st;
    }();
    return *s;
}

// A reference cycle or a chain too deep: it fails every file of the chain, not
// only the innermost, so it passes through the decodes that enclose it.
struct ReferenceChainError : FormatError {
    using FormatError::FormatError;
};

// Files that may decode inside one another (a template naming a template ...).
constexpr size_t kMaxReferenceNesting = 16;

// For a chain of a, b, c with `from` 1 and `last` "b" the text is "b -> c -> b": the loop alone,
// without the files that led to it.
std::string chain_text(const std::vector<std::pair<const FileAssets*, std::string>>& chain, size_t from,
                       const std::string& last) {
    std::string out;
    for (size_t i = from; i < chain.size(); ++i) out += chain[i].second + " -> ";
    return out + last;
}

// Marks a file as being decoded for the duration of its decoder.
class DecodingScope {
public:
    DecodingScope(const FileAssets& fa, const std::string& path) : list_(store().decoding) {
        // Files are told apart by the address of their cache slot, not by path, since a built-in
        // file and a pack entry may share the same path.
        for (size_t i = 0; i < list_.size(); ++i)
            if (list_[i].first == &fa) throw ReferenceChainError("asset reference cycle: " + chain_text(list_, i, path));
        // Tested before the push, so sixteen files can be open at once and the seventeenth throws.
        // A throw from the constructor leaves the list as it was, and no destructor runs to pop
        // it.
        if (list_.size() >= kMaxReferenceNesting)
            throw ReferenceChainError("asset references nest deeper than " + std::to_string(kMaxReferenceNesting) +
                                      ": " + chain_text(list_, 0, path));
        list_.emplace_back(&fa, path);
    }
    // Scopes end in reverse order, also while an exception unwinds, so the last element is the one
    // this scope pushed.
    ~DecodingScope() { list_.pop_back(); }
    DecodingScope(const DecodingScope&) = delete;
    DecodingScope& operator=(const DecodingScope&) = delete;

private:
    std::vector<std::pair<const FileAssets*, std::string>>& list_;
};

// Decodes the file unless its main object is still alive, then fits that object to `type`. A null
// type, Object, or a type it is an instance of gives the object itself; Sprite asked of a
// Texture2D gives a derived sprite. Another type gives none, but the decoded object stays cached
// for a later request. `data` is read only when decoding is needed, so it may be empty for a live
// slot.
Ref<Object> decode_typed(FileAssets& fa, const std::string& path, std::string_view data, const rt::TypeInfo* type,
                         const DecodeContext& ctx) {
    if (!alive(fa.main)) {
        // The main object may have been destroyed elsewhere while its holder stayed here. The
        // leftovers, and a sprite showing the old texture, are released before the slot is filled
        // again.
        kill_loaded(fa.sprite, true);
        if (fa.main.holder) kill_loaded(fa.main, true);
        std::string ext = lower(extension_of(path));
        auto it = store().decoders.find(ext);
        if (it == store().decoders.end()) {
            // A missing decoder is logged, not thrown, so BuiltIn::load can go on to its next
            // candidate and a decoder that asked for this file gets an empty Ref.
            log::error("no decoder for '" + ext + "' files: " + path);
            return {};
        }
        // A file met again inside its own decode fails the decode that reached it.
        DecodingScope scope(fa, path);
        // The scope is opened outside this try, so the error it throws about this file is not
        // caught here but in the decode of the file that named it.
        try {
            fa.main = it->second(stem_of(path), data, ctx);
        } catch (const ReferenceChainError&) {
            log::error(path + ": " + current_exception_text());
            fa.main = LoadedAsset{};
            // This file is still on the list, so a size of 1 marks the outermost one. For a -> b
            // -> a, the decode of b logs and rethrows, then that of a logs and ends with no asset
            // for its caller.
            if (store().decoding.size() > 1) throw;  // the enclosing file fails too
        } catch (...) {
            // Other failures stay with this file. The enclosing decoder sees an empty Ref and
            // decides for itself: a material goes on without its texture, while a controller graph
            // refuses the missing clip.
            log::error(path + ": " + current_exception_text());
            fa.main = LoadedAsset{};
        }
        if (!alive(fa.main)) return {};
    }
    Object* main = fa.main.object.get();
    // Types without an is_engine_instance function match only through the identity tests, hence
    // the null check before the call.
    if (!type || type == &rt::type_of<Object>() || (type->is_engine_instance && type->is_engine_instance(*main)))
        return fa.main.object;
    if (type == &rt::type_of<Sprite>())
        if (auto* tex = dynamic_cast<Texture2D*>(main)) {
            // The sprite is also rebuilt when its texture handle has gone empty, not only when the
            // sprite itself was destroyed. Otherwise repeated requests share one sprite object.
            if (!alive(fa.sprite) || !static_cast<Sprite*>(fa.sprite.object.get())->texture) {
                kill_loaded(fa.sprite, true);
                auto sprite = std::make_shared<Sprite>(tex->name(), Ref<Texture2D>(tex));
                fa.sprite = LoadedAsset{sprite, Ref<Object>(sprite.get())};
            }
            return fa.sprite.object;
        }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- file access

void set_file_reader(FileReader reader) { store().reader = std::move(reader); }

// A reader set by the host replaces the loader completely: when it fails, there is no second try
// on the ordinary path.
LoadResult read_file(const std::string& path) {
    auto& r = store().reader;
    return r ? r(path) : loader::read_file(path);
}

// ---------------------------------------------------------------- decoding

void register_decoder(std::string extension, Decoder decoder) {
    // Keys are lower case to match the lookup in decode_typed, and they include the leading dot.
    // Registering an extension again replaces its decoder, built-in ones included.
    store().decoders[lower(std::move(extension))] = std::move(decoder);
}

bool has_decoder(std::string_view extension) { return store().decoders.count(lower(std::string(extension))) > 0; }

const rt::TypeInfo& class_of(const Object& o) {
    // Most derived first.
    if (dynamic_cast<const SceneObject*>(&o)) return rt::type_of<SceneObject>();
    if (dynamic_cast<const TextAsset*>(&o)) return rt::type_of<TextAsset>();
    if (dynamic_cast<const Texture2D*>(&o)) return rt::type_of<Texture2D>();
    if (dynamic_cast<const Sprite*>(&o)) return rt::type_of<Sprite>();
    if (dynamic_cast<const SpriteAtlas*>(&o)) return rt::type_of<SpriteAtlas>();
    if (dynamic_cast<const Font*>(&o)) return rt::type_of<Font>();
    if (dynamic_cast<const Material*>(&o)) return rt::type_of<Material>();
    if (dynamic_cast<const Shader*>(&o)) return rt::type_of<Shader>();
    if (dynamic_cast<const AnimationClip*>(&o)) return rt::type_of<AnimationClip>();
    // Classes without a test above, a plain Texture among them, are matched by exact dynamic type,
    // so an object of a further derived class does not match. The reference captured in the lambda
    // stays good after the return because type_info objects last for the whole program.
    const std::type_info& ti = typeid(o);
    return rt::engine_type(ti, [&ti](const Object& x) { return typeid(x) == ti; });
}

namespace {

// A missing key reads as 0. The range is tested in 64 bits before narrowing, so 65536 is accepted,
// while 65537 or a negative number throws instead of wrapping into an int.
int dimension(const Json& j, const char* key) {
    if (!j.contains(key)) return 0;
    const Json& v = j[key];
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > (1 << 16))
        throw FormatError(std::string("texture ") + key + " must be a whole number from 0 to 65536");
    return static_cast<int>(v.get<int64_t>());
}

Json parse_object(std::string_view data, const char* what) {
    Json j = json::parse(data);
    if (!j.is_object()) throw FormatError(std::string(what) + " must be a JSON object");
    return j;
}

// `shown` is the object handed to callers when it is not the owner itself, as with a prefab's root
// inside its template. The Ref is taken first, because `holder` is empty after the move.
LoadedAsset own(std::shared_ptr<Object> holder, Object* shown = nullptr) {
    Ref<Object> r(shown ? shown : holder.get());
    return LoadedAsset{std::move(holder), r};
}

void register_builtin_decoders(StoreState& s) {
    Decoder text = [](const std::string& name, std::string_view data, const DecodeContext&) {
        return own(std::make_shared<TextAsset>(name, std::string(data)));
    };
    for (const char* e : {".txt", ".json", ".bytes", ".xml", ".csv", ".js", ".lua", ".html", ".yaml"})
        s.decoders[e] = text;

    // A PNG's size comes from its header; other pictures are described by a
    // JSON object {"width": w, "height": h}, or have no size.
    Decoder texture = [](const std::string& name, std::string_view data, const DecodeContext&) {
        static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        int w = 0, h = 0;
        // The 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length,
        // 4 of "IHDR", then the width at 16 and the height at 20.
        if (data.size() >= 24 && std::memcmp(data.data(), sig, 8) == 0 && data.substr(12, 4) == "IHDR") {
            // PNG numbers are big-endian: 00 00 01 00 gives 256. The cap of 65536 keeps a damaged
            // header from producing a value that does not fit the int.
            auto be = [&](size_t at) {
                uint32_t v = 0;
                for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
                return static_cast<int>(std::min<uint32_t>(v, 1u << 16));
            };
            w = be(16);
            h = be(20);
        } else if (!data.empty() && data.front() == '{') {
            Json j = parse_object(data, "a texture description");
            w = dimension(j, "width");
            h = dimension(j, "height");
        }
        return own(std::make_shared<Texture2D>(name, w, h));
    };
    for (const char* e : {".png", ".jpg", ".jpeg", ".tga", ".psd", ".tex", ".exr"}) s.decoders[e] = texture;

    s.decoders[".spriteatlas"] = [](const std::string& name, std::string_view data, const DecodeContext& ctx) {
        Json j = parse_object(data, "a sprite atlas");
        auto atlas = std::make_shared<SpriteAtlas>(name);
        Ref<Texture2D> tex;
        // Resolved before the sprites are made, because each takes the handle on creation. A
        // texture that fails to load leaves it empty and the atlas still decodes.
        if (j.contains("texture") && j["texture"].is_string()) {
            Ref<Object> t = ctx.resolve(j["texture"].get<std::string>(), &rt::type_of<Texture2D>());
            tex = Ref<Texture2D>(dynamic_cast<Texture2D*>(t.get()));
        }
        if (j.contains("any_name")) {
            if (!j["any_name"].is_boolean()) throw FormatError("\"any_name\" must be true or false");
            if (j["any_name"].get<bool>()) {
                atlas->answers_any_name = true;
                // The list can be left out here because find_sprite makes a sprite when a name is
                // first asked for.
                if (!j.contains("sprites")) return own(atlas);
            }
        }
        if (!j.contains("sprites") || !j["sprites"].is_array()) throw FormatError("a sprite atlas lists its \"sprites\"");
        for (const Json& s : j["sprites"]) {
            std::string sprite_name;
            if (s.is_string()) sprite_name = s.get<std::string>();
            else if (s.is_object() && s.contains("name") && s["name"].is_string()) sprite_name = s["name"].get<std::string>();
            else throw FormatError("a sprite is a name or an object with a \"name\"");
            if (atlas->find_sprite(sprite_name)) throw FormatError("sprite '" + sprite_name + "' appears twice");
            Sprite& sprite = atlas->add_sprite(sprite_name, tex);
            if (s.is_object()) {
                sprite.width = static_cast<float>(dimension(s, "width"));
                sprite.height = static_cast<float>(dimension(s, "height"));
                if (s.contains("packing")) {
                    const Json& p = s["packing"];
                    if (!p.is_string() || (p != "tight" && p != "rectangle"))
                        throw FormatError("\"packing\" is \"tight\" or \"rectangle\"");
                    // Only "tight" is recorded; "rectangle" is accepted and leaves the sprite as
                    // it was made.
                    if (p == "tight") set_packing_mode(sprite, SpritePackingMode::Tight);
                }
            }
        }
        return own(atlas);
    };

    // A font file's own bytes are not read; a JSON object may give its name and size.
    Decoder font = [](const std::string& name, std::string_view data, const DecodeContext&) {
        std::string font_name = name;
        int size = 0;
        if (!data.empty() && data.front() == '{') {
            Json j = parse_object(data, "a font description");
            // A field of the wrong type is ignored, not refused: the name stays the file's stem
            // and the size stays 0.
            if (j.contains("name") && j["name"].is_string()) font_name = j["name"].get<std::string>();
            if (j.contains("size") && j["size"].is_number_integer()) size = static_cast<int>(j["size"].get<int64_t>());
        }
        return own(std::make_shared<Font>(font_name, size));
    };
    for (const char* e : {".ttf", ".otf", ".fontsettings"}) s.decoders[e] = font;

    // A clip's own bytes are not read; a JSON object may give its length in seconds.
    Decoder clip = [](const std::string& name, std::string_view data, const DecodeContext&) {
        float length = 0;
        if (!data.empty() && data.front() == '{') {
            Json j = parse_object(data, "a clip description");
            if (j.contains("length") && j["length"].is_number()) length = j["length"].get<float>();
        }
        return own(std::make_shared<AudioClip>(name, length));
    };
    for (const char* e : {".wav", ".ogg", ".mp3"}) s.decoders[e] = clip;

    // A video's own bytes are not read; a JSON object may give its length and frame size.
    Decoder video = [](const std::string& name, std::string_view data, const DecodeContext&) {
        auto v = std::make_shared<VideoClip>(name);
        if (!data.empty() && data.front() == '{') {
            Json j = parse_object(data, "a video description");
            // Missing or wrongly typed fields leave VideoClip's own defaults in place.
            if (j.contains("length") && j["length"].is_number()) v->length = j["length"].get<float>();
            if (j.contains("width") && j["width"].is_number_integer()) v->width = j["width"].get<int>();
            if (j.contains("height") && j["height"].is_number_integer()) v->height = j["height"].get<int>();
        }
        return own(v);
    };
    for (const char* e : {".mp4", ".webm", ".mov"}) s.decoders[e] = video;

    // An animation clip: a JSON object may give its length in seconds and its
    // events ([{"time", "function", "string"?, "float"?, "int"?}]).
    s.decoders[".anim"] = [](const std::string& name, std::string_view data, const DecodeContext&) {
        auto clip = std::make_shared<AnimationClip>(name, 1);
        // Data that does not start as a JSON object gives the default clip: one second long, not
        // looping and without events.
        if (data.empty() || data.front() != '{') return own(clip);
        Json j = parse_object(data, "an animation clip");
        if (j.contains("length")) {
            if (!j["length"].is_number()) throw FormatError("\"length\" must be a number");
            clip->length = j["length"].get<float>();
        }
        // A "loop" that is not a boolean reads as false, while a "length" of the wrong type is an
        // error.
        if (j.contains("loop")) clip->loop = j["loop"].is_boolean() && j["loop"].get<bool>();
        if (j.contains("events")) {
            if (!j["events"].is_array()) throw FormatError("\"events\" is a list");
            for (const Json& e : j["events"]) {
                if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
                    !e["function"].is_string())
                    throw FormatError("an event is {\"time\": seconds, \"function\": name, ...}");
                AnimationEvent ev;
                ev.time = e["time"].get<float>();
                ev.function_name = e["function"].get<std::string>();
                // The three parameters are optional, and one of another type is passed over, so it
                // keeps its default of empty text or 0.
                if (e.contains("string") && e["string"].is_string()) ev.string_parameter = e["string"].get<std::string>();
                if (e.contains("float") && e["float"].is_number()) ev.float_parameter = e["float"].get<float>();
                if (e.contains("int") && e["int"].is_number_integer()) ev.int_parameter = e["int"].get<int>();
                clip->add_event(std::move(ev));
            }
        }
        return own(clip);
    };

    // A controller graph with its clip slots (a JSON object, see AnimGraphOverride);
    // a state's "clip" (an asset path of the same store) fills its slot.
    Decoder graph = [](const std::string& name, std::string_view data, const DecodeContext& ctx) {
        // The text is parsed twice. decode() builds the graph without access to other files; the
        // second pass looks for "clip" paths, which need ctx.resolve.
        auto g = AnimGraphOverride::decode(name, data);
        Json j = parse_object(data, "a controller graph");
        if (!j.contains("states")) return own(g);
        for (const Json& st : j["states"]) {
            if (!st.contains("clip")) continue;
            if (!st["clip"].is_string()) throw FormatError("a state's \"clip\" is an asset path");
            if (!st.contains("slot")) throw FormatError("a state with a \"clip\" names its \"slot\"");
            const std::string slot = st["slot"].get<std::string>();
            Ref<Object> o = ctx.resolve(st["clip"].get<std::string>(), &rt::type_of<AnimationClip>());
            auto* clip = dynamic_cast<AnimationClip*>(o.get());
            // A clip that cannot be loaded fails the whole graph, so no controller is cached with
            // a named clip silently absent from its slot.
            if (!clip) throw FormatError("the clip of state '" + st["name"].get<std::string>() + "' is missing");
            // The graph keeps only a Ref. The clip itself is owned by the cache entry of its own
            // file, so unloading that file empties the slot.
            g->set_slot(slot, clip);
        }
        return own(g);
    };
    // Written in lower case because the lookup folds the extension first; a ".overrideController"
    // file is found under this key.
    s.decoders[".overridecontroller"] = graph;
    s.decoders[".controller"] = graph;

    s.decoders[".shader"] = [](const std::string& name, std::string_view data, const DecodeContext&) {
        std::string shader_name = name;
        if (!data.empty() && data.front() == '{') {
            Json j = parse_object(data, "a shader description");
            if (j.contains("name") && j["name"].is_string()) shader_name = j["name"].get<std::string>();
        }
        return own(std::make_shared<Shader>(shader_name));
    };

    s.decoders[".mat"] = [](const std::string& name, std::string_view data, const DecodeContext& ctx) {
        Json j = parse_object(data, "a material");
        auto m = std::make_shared<Material>(name);
        if (j.contains("shader") && j["shader"].is_string()) {
            m->shader_name = j["shader"].get<std::string>();
            // A shader named by asset path is loaded; a plain name stays a name.
            if (!extension_of(m->shader_name).empty()) {
                // The test for a path is a dot in the last segment: "fx/glow.shader" is loaded,
                // "UI/Default" is not. If loading fails, `shader` stays empty and shader_name
                // keeps the path.
                Ref<Object> sh = ctx.resolve(m->shader_name, &rt::type_of<Shader>());
                if (auto* p = dynamic_cast<Shader*>(sh.get())) {
                    m->shader = Ref<Shader>(p);
                    m->shader_name = p->name();
                }
            }
        }
        if (j.contains("main_texture") && j["main_texture"].is_string()) {
            Ref<Object> t = ctx.resolve(j["main_texture"].get<std::string>(), &rt::type_of<Texture2D>());
            // An empty Ref gives a null pointer, which dynamic_cast passes through, so a texture
            // that did not load leaves main_texture empty.
            m->main_texture = Ref<Texture2D>(dynamic_cast<Texture2D*>(t.get()));
        }
        return own(m);
    };

    s.decoders[".prefab"] = [](const std::string& name, std::string_view data, const DecodeContext& ctx) {
        TemplateReader r(ctx);
        auto t = r.read(name, data, false);
        // A prefab is shown to callers as its root object, with the template as owner. A scene
        // file below shows the template itself, which the scene callback in AssetPack::open casts
        // back to.
        return own(t, t->root());
    };
    s.decoders[".unity"] = [](const std::string& name, std::string_view data, const DecodeContext& ctx) {
        TemplateReader r(ctx);
        return own(r.read(name, data, true));
    };
}

}  // namespace

// ---------------------------------------------------------------- async loads

AssetLoadOperation::AssetLoadOperation(Source source, std::function<Ref<Object>()> work)
    : source_(source), work_(std::move(work)), started_frame_(Time::frame_count()) {}

std::string AssetLoadOperation::kind() const {
    return source_ == Source::BuiltIn ? "ResourceRequest" : "AssetBundleRequest";
}

// Runs the work at most once. It is moved out of the member first, so what it captured is released
// when this call ends. `done_` is set whether or not the work gave an asset, so a waiting caller
// sees the load finish and must then test the asset.
void AssetLoadOperation::complete() {
    if (done_) return;
    auto work = std::move(work_);
    work_ = nullptr;
    if (work) guarded("", [&] { asset_ = work(); });
    done_ = true;
}

// Starting a load only queues it. The frame hook in store() picks it up from `pending` in a later
// frame, and the caller's shared_ptr shows when it is done.
struct PendingLoads {
    static std::shared_ptr<AssetLoadOperation> start(AssetLoadOperation::Source source,
                                                     std::function<Ref<Object>()> work) {
        auto op = std::make_shared<AssetLoadOperation>(source, std::move(work));
        store().pending.push_back(op);
        return op;
    }
};

void unload_unused_assets() { ++store().unload_unused; }
int unload_unused_requests() { return store().unload_unused; }

}  // namespace eng::assets

namespace eng {

// Counts the request by instance id and destroys nothing, so handles to the asset stay as they
// were.
void unload_asset(Asset& asset) {
    auto& s = assets::store();
    ++s.unloads[asset.instance_id()];
    ++s.unload_total;
}

int unload_count(const Asset& asset) {
    auto& u = assets::store().unloads;
    // Looked up with find, so asking about an asset adds no zero entry to the map.
    auto it = u.find(asset.instance_id());
    return it == u.end() ? 0 : it->second;
}

int unload_asset_requests() { return assets::store().unload_total; }

}  // namespace eng

namespace eng::assets {

// ---------------------------------------------------------------- built-in store

void BuiltIn::set_root(const std::filesystem::path& folder) { store().builtin_root = folder; }
std::filesystem::path BuiltIn::root() { return store().builtin_root; }

// Tries the files whose stem matches in name order and returns the first that yields the requested
// type. With "icon.png" and "icon.txt" in the folder, a request for a TextAsset decodes the
// picture, passes it over and returns the text; both stay cached. An unset root, a refused path or
// no match gives none.
Ref<Object> BuiltIn::load(std::string_view path_without_extension, const rt::TypeInfo* type) {
    // Logged before any check, so a request made without a root or with a refused path is recorded
    // too.
    if (is_texture_type(type)) record_texture_request(path_without_extension);
    auto& s = store();
    if (s.builtin_root.empty()) return {};
    auto norm = normalise(path_without_extension);
    if (!norm) {
        log::warning("refused asset path: " + std::string(path_without_extension));
        return {};
    }
    // "ui/icon" splits into the folder "ui" and the stem "icon". Without a slash the folder is
    // empty and the root itself is scanned.
    size_t slash = norm->rfind('/');
    std::string folder = slash == std::string::npos ? "" : norm->substr(0, slash);
    std::string stem = slash == std::string::npos ? *norm : norm->substr(slash + 1);
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code forms make a missing folder end the loop with no names instead of throwing.
    for (auto it = std::filesystem::directory_iterator(s.builtin_root / folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string file = it->path().filename().string();
        // The stem must match in case as well. A file without an extension is left out, since the
        // extension is what selects a decoder.
        if (it->is_regular_file(ec) && stem_of(file) == stem && !extension_of(file).empty()) names.push_back(file);
    }
    // The file system lists entries in no fixed order; sorting makes the choice between files of
    // one stem repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& file : names) {
        std::string rel = folder.empty() ? file : folder + "/" + file;
        // Decoding may add other files to this same map while `fa` is in use. That is fine because
        // std::map does not move its elements on insertion. After a failed decode the slot stays
        // empty, and the next load tries the file again.
        FileAssets& fa = s.builtin[rel];
        Ref<Object> got;
        auto decode = [&](std::string_view data) {
            DecodeContext ctx;
            ctx.path = rel;
            ctx.resolve = [](const std::string& path, const rt::TypeInfo* t) {
                // References name a full file, while load() wants no extension, so it is cut off:
                // "ui/icon.png" is asked as "ui/icon". From there the requested type picks among
                // files that share the stem.
                std::string ext = extension_of(path);
                return BuiltIn::load(ext.empty() ? path : path.substr(0, path.size() - ext.size()), t);
            };
            got = decode_typed(fa, rel, data, type, ctx);
        };
        if (alive(fa.main)) {
            // The main object is alive, so decode_typed does not look at the bytes and the file
            // need not be read again.
            decode({});
        } else {
            LoadResult r = read_file((s.builtin_root / rel).string());
            // An unreadable file is passed over in favour of the next candidate.
            if (!r.bytes) continue;
            decode(std::string_view(reinterpret_cast<const char*>(r.bytes->data()), r.bytes->size()));
        }
        if (got) return got;
    }
    return {};
}

std::shared_ptr<AssetLoadOperation> BuiltIn::load_async(std::string_view path_without_extension,
                                                        const rt::TypeInfo* type) {
    // Copied because the load runs in a later frame, when the text behind the view may be gone.
    std::string path(path_without_extension);
    return PendingLoads::start(AssetLoadOperation::Source::BuiltIn, [path, type] { return BuiltIn::load(path, type); });
}

// Handles to the destroyed assets become none, and a later load reads the files again.
void BuiltIn::unload_all() { kill_all(store().builtin, true); }

// ---------------------------------------------------------------- asset packs

struct AssetPack::Cache {
    std::map<std::string, FileAssets> files;
};

// Defined here because deleting the cache needs the complete Cache type, which only this source
// file has.
AssetPack::~AssetPack() = default;

// Checks a whole pack and returns it closed, or returns null with the reason in `error`. Nothing
// is registered with the store, so check() can use it without side effects there. The layout is
// the magic, a four-byte header length, the JSON header, then the data, with entry offsets counted
// from the end of the header.
std::shared_ptr<AssetPack> AssetPack::read(const std::string& file, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AssetPack> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    LoadResult r = read_file(file);
    if (!r.bytes) return fail(r.error.empty() ? "cannot read " + file : r.error);
    const Bytes& b = *r.bytes;
    // The array's closing NUL is not part of the file.
    const size_t magic = sizeof(kPackMagic) - 1;
    if (b.size() < magic + 4 || std::memcmp(b.data(), kPackMagic, magic) != 0) return fail("not an asset pack: " + file);
    size_t header_len = 0;
    // The length is little-endian: the bytes 2C 01 00 00 give 0x12C, or 300.
    for (size_t i = 0; i < 4; ++i) header_len |= size_t{b[magic + i]} << (8 * i);
    const size_t header_at = magic + 4;
    // The test above proves that at least `header_at` bytes exist, so the subtraction cannot wrap
    // below zero.
    if (header_len > kMaxPackHeader || header_len > b.size() - header_at) return fail("truncated asset pack: " + file);
    Json h = json::try_parse(std::string_view(reinterpret_cast<const char*>(b.data() + header_at), header_len));
    if (!h.is_object() || !h.contains("entries") || !h["entries"].is_array())
        return fail("malformed asset pack header: " + file);

    auto pack = std::shared_ptr<AssetPack>(new AssetPack());
    pack->file_ = file;
    pack->data_start_ = header_at + header_len;
    const size_t data_size = b.size() - pack->data_start_;
    // The name and dependencies are optional, and values of another type are dropped. Entries are
    // strict: one bad entry refuses the whole pack.
    if (h.contains("name") && h["name"].is_string()) pack->name_ = h["name"].get<std::string>();
    if (h.contains("dependencies") && h["dependencies"].is_array())
        for (const Json& d : h["dependencies"])
            if (d.is_string()) pack->dependencies_.push_back(d.get<std::string>());
    for (const Json& e : h["entries"]) {
        auto whole = [&](const char* key) {
            return e.contains(key) && e[key].is_number_integer() && e[key].get<int64_t>() >= 0;
        };
        // The object test comes first, so `whole` looks up its keys only on a real object.
        if (!e.is_object() || !e.contains("path") || !e["path"].is_string() || !whole("offset") || !whole("size"))
            return fail("malformed asset pack entry: " + file);
        auto path = normalise(e["path"].get<std::string>());
        auto off = static_cast<uint64_t>(e["offset"].get<int64_t>());
        auto size = static_cast<uint64_t>(e["size"].get<int64_t>());
        if (!path) return fail("asset pack entry with a refused path: " + file);
        // Written as a subtraction because off + size could wrap around. With 100 bytes of data,
        // offset 90 and size 20, the test 20 > 10 refuses the entry.
        if (off > data_size || size > data_size - off) return fail("asset pack entry outside the file: " + *path);
        // find() also matches loosely, so the path it returns is compared once more: "A.txt"
        // beside "a.txt" is allowed, the same path twice is not.
        if (pack->find(*path) && pack->find(*path)->path == *path) return fail("asset pack entry twice: " + *path);
        // Bytes damaged in place keep the size and the index: only the checksum tells.
        if (e.contains("crc32")) {
            // An entry without a checksum is accepted as it is; one that has it must hold a value
            // that fits 32 bits.
            const Json& crc = e["crc32"];
            if (!crc.is_number_integer() || crc.get<int64_t>() < 0 || crc.get<int64_t>() > 0xFFFFFFFFll)
                return fail("malformed asset pack entry: " + file);
            if (crypto::crc32(ByteView(b.data() + pack->data_start_ + off, static_cast<size_t>(size))) != crc.get<int64_t>())
                return fail("asset pack entry damaged (checksum): " + *path);
        }
        pack->entries_.push_back({*path, static_cast<size_t>(off), static_cast<size_t>(size)});
    }
    // Moved only after the loop, because `b` refers to these bytes while the entries are being
    // checked.
    pack->data_ = std::move(*r.bytes);
    return pack;
}

bool AssetPack::check(const std::string& file, std::string* error) { return read(file, error) != nullptr; }

// Opening one file twice gives two packs, each with its own bytes and cached objects. The caller's
// shared_ptr is what keeps a pack alive, since the store and the scene callbacks hold it weakly.
std::shared_ptr<AssetPack> AssetPack::open(const std::string& file, std::string* error) {
    auto pack = read(file, error);
    if (!pack) return nullptr;
    pack->open_ = true;
    pack->cache_ = std::make_unique<Cache>();
    store().packs.push_back(pack);

    // Scenes of the pack load by name while it is open.
    std::weak_ptr<AssetPack> weak = pack;
    for (const Entry& e : pack->entries_) {
        if (lower(extension_of(e.path)) != ".unity") continue;
        std::string path = e.path;
        SceneInternals::register_pack_scene(stem_of(path), [weak, path](Scene& scene) {
            auto p = weak.lock();
            // The callback may run after the pack was released or unloaded, so both are tested;
            // either case ends in the logged error and leaves the scene untouched.
            Ref<Object> asset = p && p->is_open() ? p->load(path) : Ref<Object>();
            auto* t = dynamic_cast<TemplateAsset*>(asset.get());
            if (!t) {
                log::error("scene file is not loaded: " + path);
                return;
            }
            t->instantiate_into(scene);
        });
    }
    return pack;
}

std::vector<std::string> AssetPack::asset_paths() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.path);
    return out;
}

std::vector<std::string> AssetPack::scene_names() const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (lower(extension_of(e.path)) == ".unity") out.push_back(stem_of(e.path));
    return out;
}

// Three passes, each looser: exact path, path without regard to ASCII case, then bare stem, which
// is tried only for a name with neither slash nor extension. "Icon" finds "ui/icon.png", while
// "ui/icon" does not. Separate passes let an exact match win over a loose one listed earlier.
const AssetPack::Entry* AssetPack::find(std::string_view path_or_name) const {
    for (auto& e : entries_)
        if (e.path == path_or_name) return &e;
    std::string low = lower(std::string(path_or_name));
    for (auto& e : entries_)
        if (lower(e.path) == low) return &e;
    if (path_or_name.find('/') == std::string_view::npos && extension_of(path_or_name).empty())
        for (auto& e : entries_)
            if (lower(stem_of(e.path)) == low) return &e;
    return nullptr;
}

Ref<Object> AssetPack::load_entry(const Entry& e, const rt::TypeInfo* type) {
    // The cache exists only after open() has run, which load() ensures by testing `open_` before
    // it comes here.
    FileAssets& fa = cache_->files[e.path];
    DecodeContext ctx;
    ctx.path = e.path;
    // References reach the other open packs too (a pack's dependencies).
    ctx.resolve = [self = weak_from_this()](const std::string& path, const rt::TypeInfo* t) -> Ref<Object> {
        // The referring pack is asked first, so its own file wins over one of the same path
        // elsewhere. If it gives nothing of the wanted type, the other open packs are asked in the
        // order they were opened, whether or not they are listed as dependencies.
        if (auto p = self.lock())
            if (p->is_open())
                if (Ref<Object> o = p->load(path, t)) return o;
        for (auto& other : AssetPack::open_packs())
            if (other != self.lock())
                if (Ref<Object> o = other->load(path, t)) return o;
        return {};
    };
    // A view into the pack's own bytes, not a copy. A decoder must copy what it keeps, since
    // close() clears them.
    std::string_view data(reinterpret_cast<const char*>(data_.data() + data_start_ + e.offset), e.size);
    return decode_typed(fa, e.path, data, type, ctx);
}

Ref<Object> AssetPack::load(std::string_view path_or_name, const rt::TypeInfo* type) {
    if (is_texture_type(type)) record_texture_request(path_or_name);
    if (!open_) return {};
    // Entry paths were normalised the same way in read(), so "ui\icon.png" and "./ui/icon.png"
    // both reach "ui/icon.png".
    auto norm = normalise(path_or_name);
    if (!norm) {
        log::warning("refused asset path: " + std::string(path_or_name));
        return {};
    }
    const Entry* e = find(*norm);
    return e ? load_entry(*e, type) : Ref<Object>();
}

std::shared_ptr<AssetLoadOperation> AssetPack::load_async(std::string_view path_or_name, const rt::TypeInfo* type) {
    // Held weakly, so a queued load does not keep the pack alive. If the pack is released or
    // unloaded first, the operation finishes with no asset.
    std::weak_ptr<AssetPack> weak = weak_from_this();
    std::string path(path_or_name);
    return PendingLoads::start(AssetLoadOperation::Source::Pack, [weak, path, type]() -> Ref<Object> {
        auto p = weak.lock();
        return p ? p->load(path, type) : Ref<Object>();
    });
}

void AssetPack::unload() { close(true); }

void AssetPack::close(bool defer_free) {
    if (!open_) return;
    // Cleared before anything is destroyed, so a load or a second close() reached during the
    // teardown finds the pack already closed.
    open_ = false;
    kill_all(cache_->files, defer_free);
    data_.clear();
    // clear() alone would keep the capacity; this asks for the pack's memory to be given back.
    data_.shrink_to_fit();
    auto& packs = store().packs;
    // The same sweep drops the expired entries of packs that were released without unload().
    std::erase_if(packs, [this](auto& w) {
        auto p = w.lock();
        return !p || p.get() == this;
    });
}

std::vector<std::shared_ptr<AssetPack>> AssetPack::open_packs() {
    std::vector<std::shared_ptr<AssetPack>> out;
    for (auto& w : store().packs)
        if (auto p = w.lock())
            if (p->open_) out.push_back(p);
    return out;
}

// ---------------------------------------------------------------- writer

PackWriter& PackWriter::add(std::string asset_path, std::string_view bytes) {
    // The reader refuses a pack with a path twice, so writing one is refused here, where it is made.
    const auto norm = normalise(asset_path);
    // Paths are compared in normalised form, so "a//b.txt" collides with "a/b.txt". The entry
    // itself is stored as the caller wrote it, and read() normalises it again.
    for (const auto& [path, data] : entries_)
        if (norm && normalise(path) == norm) throw std::invalid_argument("asset pack entry twice: " + *norm);
    entries_.emplace_back(std::move(asset_path), std::string(bytes));
    return *this;
}

PackWriter& PackWriter::depends_on(std::string pack_name) {
    dependencies_.push_back(std::move(pack_name));
    return *this;
}

// Writes the layout that read() expects. Offsets are running sums of the sizes: entries of 5 and 3
// bytes get offsets 0 and 5. The data must therefore follow in the order in which the entries were
// listed.
Bytes PackWriter::build() const {
    Json h = Json::object();
    h["name"] = name_;
    h["dependencies"] = dependencies_;
    h["entries"] = Json::array();
    uint64_t offset = 0;
    for (auto& [path, bytes] : entries_) {
        h["entries"].push_back({{"path", path},
                                {"offset", offset},
                                {"size", uint64_t{bytes.size()}},
                                {"crc32", crypto::crc32(ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))}});
        offset += bytes.size();
    }
    // Turned into text before any byte is written, because its length goes in front of it. Offsets
    // count from the header's end, so its length does not change them.
    std::string header = json::dump(h);
    const size_t magic = sizeof(kPackMagic) - 1;
    Bytes out;
    out.reserve(magic + 4 + header.size() + offset);
    for (size_t i = 0; i < magic; ++i) out.push_back(static_cast<uint8_t>(kPackMagic[i]));
    // Low byte first, matching the loop in read().
    for (size_t i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((header.size() >> (8 * i)) & 0xff));
    out.insert(out.end(), header.begin(), header.end());
    for (auto& [path, bytes] : entries_) out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

void PackWriter::write(const std::filesystem::path& file) const {
    // A bare file name has no parent folder to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    Bytes b = build();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    // A stream that could not be opened is already in a failed state, so this test reports that
    // case too.
    if (!out) throw IOError("cannot write " + file.string());
}

}  // namespace eng::assets
