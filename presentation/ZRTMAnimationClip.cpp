/*
 * Teaches the asset system to build animation clips from JSON. RegisterAssetKind installs one
 * decoder, which reads the optional fields, resolves sprite references through the decode context
 * and returns the finished clip. Malformed values raise a format error and so abort the whole
 * clip, while fields that are absent keep their defaults.
 */
#include "presentation/ZRTMAnimationClip.h"

#include <cmath>
#include <limits>

#include "engine/assets/data_asset.h"
#include "engine/reflect.h"

namespace {

// Accepts null, an asset path, or an atlas with a sprite name. A reference of valid form that
// resolves to an object of another type gives an empty result, whereas a wrong form throws.
eng::Ref<eng::Sprite> ReadSprite(const eng::Json& ref, const eng::assets::DecodeContext& ctx) {
    if (ref.is_null()) return {};
    if (ref.is_string()) {
        eng::Ref<eng::Object> o = ctx.resolve(ref.get<std::string>(), &eng::rt::type_of<eng::Sprite>());
        return eng::Ref<eng::Sprite>(dynamic_cast<eng::Sprite*>(o.get()));
    }
    if (!ref.is_object() || !ref.contains("asset") || !ref["asset"].is_string() || !ref.contains("sprite") ||
        !ref["sprite"].is_string())
        throw eng::FormatError("a frame's sprite is {\"asset\": atlas, \"sprite\": name} or an asset path");
    eng::Ref<eng::Object> o = ctx.resolve(ref["asset"].get<std::string>(), &eng::rt::type_of<eng::SpriteAtlas>());
    auto* atlas = dynamic_cast<eng::SpriteAtlas*>(o.get());
    return atlas ? atlas->find_sprite(ref["sprite"].get<std::string>()) : eng::Ref<eng::Sprite>{};
}

// A number that fits a float, or a format error.
float Seconds(const eng::Json& v, const char* what) {
    double d = eng::assets::data::number(v, what);
    // The negated comparison also rejects NaN, for which a plain "greater than" test would be
    // false; 1e39 is refused as too large for a float.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) throw eng::FormatError(std::string(what) + " is out of range");
    return static_cast<float>(d);
}

}  // namespace

void ZRTMAnimationClip::RegisterAssetKind() {
    // The static initialiser runs the registration on the first call only, so repeated calls are
    // harmless.
    static const bool done = [] {
        namespace a = eng::assets;
        a::register_data_asset(kAssetType, [](const std::string& name, std::string_view data,
                                              const a::DecodeContext& ctx) {
            eng::Json j = eng::json::parse(data);
            auto c = std::make_shared<ZRTMAnimationClip>(name);
            if (const eng::Json* v = a::data::field(j, "length")) c->length = Seconds(*v, "length");
            if (const eng::Json* v = a::data::field(j, "directionCount")) {
                double n = a::data::number(*v, "directionCount");
                // Checked before the cast, since converting an out-of-range double to int is
                // undefined. The limit is 1048576, and a fraction is cut off: 2.7 becomes 2.
                if (!(n >= 0 && n <= 1 << 20)) throw eng::FormatError("directionCount is out of range");
                c->directionCount = static_cast<int>(n);
            }
            if (const eng::Json* v = a::data::field(j, "frames"))
                for (const eng::Json& f : a::data::array(*v, "frames")) {
                    Frame frame;
                    // Empty references are kept in the list, so each sprite's position still
                    // matches its place in the file; a frame without sprites is kept too, because
                    // playback divides the length by the number of frames.
                    if (const eng::Json* s = a::data::field(a::data::object(f, "frames"), "sprites"))
                        for (const eng::Json& ref : a::data::array(*s, "sprites")) frame.sprites.push_back(ReadSprite(ref, ctx));
                    c->frames.push_back(std::move(frame));
                }
            if (const eng::Json* v = a::data::field(j, "events"))
                for (const eng::Json& e : a::data::array(*v, "events")) {
                    const eng::Json& o = a::data::object(e, "events");
                    Event ev;
                    if (const eng::Json* n = a::data::field(o, "name")) {
                        if (!n->is_string()) throw eng::FormatError("an event's \"name\" is a text");
                        ev.name = n->get<std::string>();
                    }
                    if (const eng::Json* t = a::data::field(o, "time")) ev.time = Seconds(*t, "time");
                    c->events.push_back(std::move(ev));
                }
            return a::LoadedAsset{c, eng::Ref<eng::Object>(*c)};
        });
        return true;
    }();
    (void)done;
}
