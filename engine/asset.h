#pragma once
// Plain asset objects: textures, sprites, materials, clips and the like that
// scene objects reference. An asset is an engine object with a name; whoever
// loads it owns it (shared_ptr), everyone else holds a Ref. Destroying it makes
// those handles none.
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class Asset : public Object {
public:
    explicit Asset(std::string name = {}) : Object(std::move(name)) {}

protected:
    Asset(const Asset& other) = default;
};

// ---------------------------------------------------------------- data assets
// Headless stand-ins: they keep what callers read back (names, sizes, texts,
// which texture a sprite or material shows), no pixels or GPU state.

// Text or raw bytes of a file (".txt", ".json", ".bytes", ...).
class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string text) : Asset(std::move(name)), text_(std::move(text)) {}
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

// Anything a raw image can show: a picture or a render target.
class Texture : public Asset {
public:
    enum class WrapMode { Repeat, Clamp, Mirror };
    enum class FilterMode { Point, Bilinear, Trilinear };
    explicit Texture(std::string name = {}) : Asset(std::move(name)) {}
    WrapMode wrap_mode = WrapMode::Clamp;
    FilterMode filter_mode = FilterMode::Bilinear;
};

class Texture2D : public Texture {
public:
    explicit Texture2D(std::string name = {}, int width = 0, int height = 0)
        : Texture(std::move(name)), width(width), height(height) {}
    int width;
    int height;

    // Pixels exist only for a texture that read them from a render target (a
    // loaded picture keeps its size alone). Rows run from the bottom up.
    // Copies the area (x, y, w, h) of the active render target to (dest_x,
    // dest_y), cut to both sizes; without an active target nothing is read.
    void read_pixels(int x, int y, int w, int h, int dest_x, int dest_y);
    // Headless there is no upload: applying only marks the pixels as applied.
    void apply() { applied_ = true; }
    bool applied() const noexcept { return applied_; }
    // The pixel at (x, y); transparent black where nothing was read.
    Color pixel(int x, int y) const;

private:
    std::vector<Color> pixels_;
    bool applied_ = false;
};

// A picture cut from a texture (or a whole texture shown as a sprite).
class Sprite : public Asset {
public:
    explicit Sprite(std::string name = {}, Ref<Texture2D> texture = {}) : Asset(std::move(name)), texture(texture) {}
    Ref<Texture2D> texture;

    // Pixel size of the sprite's rectangle; zero: the texture's size.
    float width = 0, height = 0;
    // The sprite's mesh in sprite space: a plain quad unless packed tight.
    struct Point {
        float x = 0, y = 0;
    };
    std::vector<Point> vertices;
    std::vector<Point> uvs;
    std::vector<uint16_t> triangles;

    // Centre and size of the vertices' bounding box.
    Point bounds_center() const {
        auto [lo, hi] = bounds();
        return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    }
    Point bounds_size() const {
        auto [lo, hi] = bounds();
        return {hi.x - lo.x, hi.y - lo.y};
    }

private:
    std::pair<Point, Point> bounds() const {
        if (vertices.empty()) return {};
        Point lo = vertices.front(), hi = lo;
        for (const Point& p : vertices) {
            lo = {p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y};
            hi = {p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y};
        }
        return {lo, hi};
    }
};

// ---------------------------------------------------------------- request log
// Every sprite asked of an atlas and every texture asked of a store since the
// last engine reset, in order, so tests read what a widget asked for without
// authoring the pictures.
struct SpriteRequest {
    std::string atlas;
    std::string sprite;
    friend bool operator==(const SpriteRequest&, const SpriteRequest&) = default;
};
struct AssetRequests {
    std::vector<SpriteRequest> sprites;
    std::vector<std::string> textures;  // the paths as the store was asked
};
const AssetRequests& asset_requests();
void record_sprite_request(std::string_view atlas, std::string_view sprite);
void record_texture_request(std::string_view path);

// Named sprites packed together. The atlas owns its sprites. An atlas that
// answers any name (fixtures) makes a sprite for a name it lacks.
class SpriteAtlas : public Asset {
public:
    explicit SpriteAtlas(std::string name = {}) : Asset(std::move(name)) {}
    // The sprite of that exact name, or none; every ask is logged.
    Ref<Sprite> get_sprite(std::string_view sprite_name) const {
        record_sprite_request(name(), sprite_name);
        return find_sprite(sprite_name);
    }
    Ref<Sprite> find_sprite(std::string_view sprite_name) const {
        for (auto& s : sprites_)
            if (s->name() == sprite_name) return Ref<Sprite>(s.get());
        if (answers_any_name) return Ref<Sprite>(&const_cast<SpriteAtlas*>(this)->add_sprite(std::string(sprite_name)));
        return {};
    }
    bool answers_any_name = false;
    Sprite& add_sprite(std::string sprite_name, Ref<Texture2D> texture = {}) {
        sprites_.push_back(std::make_shared<Sprite>(std::move(sprite_name), texture));
        return *sprites_.back();
    }
    const std::vector<std::shared_ptr<Sprite>>& sprites() const noexcept { return sprites_; }

private:
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

// A font; its name is the font's own name, which text widgets compare.
class Font : public Asset {
public:
    explicit Font(std::string name = {}, int size = 0) : Asset(std::move(name)), size(size) {}
    int size;
};

class Shader : public Asset {
public:
    explicit Shader(std::string name = {}) : Asset(std::move(name)) {}
    // The shader of that name, made on first use and kept for the run.
    static Ref<Shader> find(const std::string& shader_name);
    // A shader of the application's built-in resources by its resource path;
    // none for a path the built-in index does not hold.
    static Ref<Shader> builtin(std::string_view resource_path);
};

// The id of a shader property name, the same for the whole run (ids are
// handed out in first-use order; a reset starts over).
int shader_property_to_id(std::string_view name);

// Shader settings by property (name or id) and the enabled keywords; the
// shader itself only reads them, so tests read them back.
class Material : public Asset {
public:
    explicit Material(std::string name = {}) : Asset(std::move(name)) {}
    // A copy is a new material with the same settings.
    Material(const Material& other) = default;
    Ref<Shader> shader;
    std::string shader_name;
    Ref<Texture2D> main_texture;

    void set_float(int id, float v) { floats_[id] = v; }
    void set_float(std::string_view name, float v) { set_float(shader_property_to_id(name), v); }
    void set_int(std::string_view name, int v) { set_float(name, static_cast<float>(v)); }
    float get_float(int id) const { return find_or(floats_, id, 0.f); }
    float get_float(std::string_view name) const { return get_float(shader_property_to_id(name)); }
    bool has_float(std::string_view name) const { return floats_.count(shader_property_to_id(name)) != 0; }

    void set_color(int id, Color c) { colors_[id] = c; }
    void set_color(std::string_view name, Color c) { set_color(shader_property_to_id(name), c); }
    Color get_color(std::string_view name) const { return find_or(colors_, shader_property_to_id(name), Color{}); }
    bool has_color(std::string_view name) const { return colors_.count(shader_property_to_id(name)) != 0; }

    void set_vector(std::string_view name, Vec4 v) { vectors_[shader_property_to_id(name)] = v; }
    Vec4 get_vector(std::string_view name) const { return find_or(vectors_, shader_property_to_id(name), Vec4{}); }

    void set_texture(std::string_view name, Ref<Texture> t) { textures_[shader_property_to_id(name)] = t; }
    Ref<Texture> get_texture(std::string_view name) const {
        return find_or(textures_, shader_property_to_id(name), Ref<Texture>{});
    }
    bool has_texture(std::string_view name) const { return textures_.count(shader_property_to_id(name)) != 0; }

    void enable_keyword(const std::string& k) { keywords_.insert(k); }
    void disable_keyword(const std::string& k) { keywords_.erase(k); }
    bool is_keyword_enabled(const std::string& k) const { return keywords_.count(k) != 0; }

    // The draw order bucket; -1 leaves it to the shader.
    int render_queue = -1;
    // Shader passes are on unless turned off by name ("Always", "ADD", ...).
    void set_shader_pass_enabled(const std::string& pass, bool on) {
        if (on) disabled_passes_.erase(pass); else disabled_passes_.insert(pass);
    }
    bool get_shader_pass_enabled(const std::string& pass) const { return disabled_passes_.count(pass) == 0; }

private:
    template <class M, class V>
    static V find_or(const M& m, int id, V fallback) {
        auto it = m.find(id);
        return it == m.end() ? fallback : it->second;
    }
    std::map<int, float> floats_;
    std::map<int, Color> colors_;
    std::map<int, Vec4> vectors_;
    std::map<int, Ref<Texture>> textures_;
    std::set<std::string> keywords_;
    std::set<std::string> disabled_passes_;
};

}  // namespace eng
