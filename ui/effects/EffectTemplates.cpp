// Template readers of the effect components that are engine components (the
// scripts bind their fields by name).
#include "engine/assets/template.h"
#include "engine/ui/template_readers.h"
#include "ui/effects/EffectUtils.h"
#include "ui/effects/FrameAnims.h"
#include "ui/effects/Gradient.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/effects/TweenComponents.h"
#include "ui/effects/UIEffect.h"

namespace {

using eng::Json;
using eng::assets::TemplateReader;
namespace ui = eng::ui;
namespace a = eng::assets;

// A missing key keeps the fallback, but a key that is present must hold exactly three numbers, or
// the reader fails with the key's name. The tests run left to right, so elements are looked at
// only once the value is known to be an array of three. Whole numbers are accepted: [1, 2, 3]
// reads as (1.0, 2.0, 3.0).
eng::Vec3 read_vec3(const Json& s, const char* key, eng::Vec3 fallback, TemplateReader& r) {
    if (!s.contains(key)) return fallback;
    const Json& v = s[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        r.fail(std::string(key) + " is not [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// A template that says nothing gets an enabled component. The default here is a fixed true, unlike
// the other flags, which fall back to the value the component already has.
void enabled(eng::Behaviour& c, const Json& s) { c.set_enabled(TemplateReader::flag(s, "enabled", true)); }

void read_base(UIEffect::UIEffectBase& c, const Json& s) {
    enabled(c, s);
    // The component's own value is passed as the fallback, so the initial value in the class stays
    // the single default and is not repeated here. The readers below follow the same pattern
    // except where noted.
    c.playOnAwake = TemplateReader::flag(s, "playOnAwake", c.playOnAwake);
}

// Reads the settings shared by the effects derived from UIEffectOnce: melt, distortion, palette,
// streamer and blur. Their readers call this first and then read their own fields. It includes
// read_base, so they must not need a separate call for enabled or playOnAwake.
void read_once(UIEffect::UIEffectOnce& c, const Json& s, TemplateReader& r) {
    read_base(c, s);
    // The chosen name becomes a number that is cast to the enum, so the list must stay in the
    // order of LoopType: "PingPong" is third and gives 2. Reordering either side alone would
    // silently change what existing templates mean. The other read_choice calls carry the same
    // rule.
    c.loopType = static_cast<UIEffect::LoopType>(
        ui::read_choice(s, "loopType", {"Once", "Loop", "PingPong", "PingPongOnce"}, static_cast<int>(c.loopType), r));
    c.duration = ui::read_number(s, "duration", c.duration, r);
    c.interval = ui::read_number(s, "interval", c.interval, r);
    c.useSound = TemplateReader::flag(s, "useSound", c.useSound);
    c.delayTime = ui::read_number(s, "delayTime", c.delayTime, r);
    c.volume = ui::read_number(s, "volume", c.volume, r);
}

// Used from the second callback of a registration, where references to other objects and assets
// are resolved; plain values are read in the first. A missing key leaves the field as it was.
void link_texture(const Json& s, const char* key, eng::Ref<eng::Texture>& field, TemplateReader& r) {
    if (s.contains(key)) field = r.resolve_as<eng::Texture>(s[key]);
}

}  // namespace

void RegisterUiEffectTemplateComponents() {
    // The lambda runs while the static is initialised, which C++ does once even under concurrent
    // calls, so calling this function again registers nothing twice. If a registration throws, the
    // static stays uninitialised and the next call starts over from the first component. Call it
    // before reading templates that name these components.
    static const bool done = [] {
        a::register_component<UIFrameAnim>("UIFrameAnim", [](UIFrameAnim& c, const Json& s, TemplateReader& r) {
            enabled(c, s);
            c.Loop = TemplateReader::flag(s, "Loop", c.Loop);
            c.tileX = ui::read_int(s, "tileX", c.tileX, r);
            c.tileY = ui::read_int(s, "tileY", c.tileY, r);
            c.perFrameDuration = ui::read_number(s, "perFrameDuration", c.perFrameDuration, r);
            c.interval = ui::read_number(s, "interval", c.interval, r);
        });
        // Registered with two callbacks: the first reads the plain number, the second links the
        // sprites and the image they are shown on.
        a::register_component<UMovie>(
            "UMovie",
            [](UMovie& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                c.m_sep = ui::read_number(s, "m_sep", c.m_sep, r);
            },
            [](UMovie& c, const Json& s, TemplateReader& r) {
                // The sprites are appended in the order of the array, so that order becomes the
                // order of m_sprites. A value that is not an array is passed over and leaves the
                // list as it was.
                if (s.contains("m_sprites") && s["m_sprites"].is_array())
                    for (const Json& ref : s["m_sprites"]) c.m_sprites.push_back(r.resolve_as<eng::Sprite>(ref));
                if (s.contains("m_Image")) c.m_Image = r.resolve_as<eng::Image>(s["m_Image"]);
            });
        a::register_component<TweenScaleHelper>(
            "TweenScaleHelper", [](TweenScaleHelper& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                // The two ends fall back separately: a template that gives MaxScale alone keeps
                // the component's own MinScale.
                c.MinScale = read_vec3(s, "MinScale", c.MinScale, r);
                c.MaxScale = read_vec3(s, "MaxScale", c.MaxScale, r);
                c.Duration = ui::read_number(s, "Duration", c.Duration, r);
            });
        // No settings beyond enabled, so the reader parameter stays unnamed. The same holds for
        // ParticleEffectPlayCtrl and MaskTint below.
        a::register_component<HideEffectCtrl>("HideEffectCtrl",
                                              [](HideEffectCtrl& c, const Json& s, TemplateReader&) { enabled(c, s); });
        // The effect to play is not a template setting: code passes its path to PlayOnce, as
        // CommonCurveItem does on arrival.
        a::register_component<ParticleEffectPlayCtrl>(
            "ParticleEffectPlayCtrl", [](ParticleEffectPlayCtrl& c, const Json& s, TemplateReader&) { enabled(c, s); });
        a::register_component<MaskTint>("MaskTint", [](MaskTint& c, const Json& s, TemplateReader&) { enabled(c, s); });
        a::register_component<Gradient>("Gradient", [](Gradient& c, const Json& s, TemplateReader& r) {
            enabled(c, s);
            // These two fallbacks are fixed colours, not the component's own: without keys the
            // gradient runs from opaque white at the top to opaque black at the bottom, even if
            // the class starts with other values. Colours are read as floats and converted to the
            // Color32 the fields hold.
            c.topColor = eng::Color32::from(ui::read_color(s, "topColor", {1, 1, 1, 1}, r));
            c.bottomColor = eng::Color32::from(ui::read_color(s, "bottomColor", {0, 0, 0, 1}, r));
        });
        a::register_component<ImageChangeEffect>(
            "ImageChangeEffect", [](ImageChangeEffect& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                // The template key is "type_" with an underscore, although the field is named
                // type. Settings for both kinds are read below whichever is chosen, so maxMelt is
                // filled in for "Distortion" as well.
                c.type = static_cast<ImageChangeEffect::Type>(
                    ui::read_choice(s, "type_", {"Distortion", "Melt"}, static_cast<int>(c.type), r));
                c.useSound = TemplateReader::flag(s, "useSound", c.useSound);
                c.delayTime = ui::read_number(s, "delayTime", c.delayTime, r);
                c.volume = ui::read_number(s, "volume", c.volume, r);
                c.duration = ui::read_number(s, "duration", c.duration, r);
                c.maxDistortion = ui::read_number(s, "maxDistortion", c.maxDistortion, r);
                c.maxMelt = ui::read_number(s, "maxMelt", c.maxMelt, r);
                c.edgeColor = ui::read_color(s, "edgeColor", c.edgeColor, r);
                c.edgeWidth = ui::read_number(s, "edgeWidth", c.edgeWidth, r);
                c.distanceWeight = ui::read_number(s, "distanceWeight", c.distanceWeight, r);
                // Written in the template as the enum's number, not as a name like type_. It uses
                // MeltEffect's own enum, so a given number means the same start position here and
                // in the MeltEffect reader, and renumbering that enum affects templates of both.
                c.beginPos = static_cast<UIEffect::MeltEffect::BeginPosType>(ui::read_int(s, "beginPos", static_cast<int>(c.beginPos), r));
            });
        a::register_component<UIEffect::MeltEffect>(
            "MeltEffect",
            [](UIEffect::MeltEffect& c, const Json& s, TemplateReader& r) {
                read_once(c, s, r);
                c.from = ui::read_number(s, "from", c.from, r);
                c.to = ui::read_number(s, "to", c.to, r);
                c.beginPos = static_cast<UIEffect::MeltEffect::BeginPosType>(ui::read_int(s, "beginPos", static_cast<int>(c.beginPos), r));
                c.distanceWeight = ui::read_number(s, "distanceWeight", c.distanceWeight, r);
                // Two edge colours here, where ImageChangeEffect has a single edgeColor; the keys
                // of the two components are not interchangeable.
                c.edgeColor1 = ui::read_color(s, "edgeColor1", c.edgeColor1, r);
                c.edgeColor2 = ui::read_color(s, "edgeColor2", c.edgeColor2, r);
                c.edgeWidth = ui::read_number(s, "edgeWidth", c.edgeWidth, r);
            },
            [](UIEffect::MeltEffect& c, const Json& s, TemplateReader& r) { link_texture(s, "noiseTex", c.noiseTex, r); });
        // Takes its noise texture in the second callback under the same key as MeltEffect,
        // "noiseTex".
        a::register_component<UIEffect::DistortionEffect>(
            "DistortionEffect",
            [](UIEffect::DistortionEffect& c, const Json& s, TemplateReader& r) {
                read_once(c, s, r);
                c.from = ui::read_number(s, "from", c.from, r);
                c.to = ui::read_number(s, "to", c.to, r);
                c.openDynamic = TemplateReader::flag(s, "openDynamic", c.openDynamic);
                c.speedX = ui::read_number(s, "speedX", c.speedX, r);
                c.speedY = ui::read_number(s, "speedY", c.speedY, r);
                c.intensity = ui::read_number(s, "intensity", c.intensity, r);
            },
            [](UIEffect::DistortionEffect& c, const Json& s, TemplateReader& r) {
                link_texture(s, "noiseTex", c.noiseTex, r);
            });
        a::register_component<UIEffect::PaletteEffect>(
            "PaletteEffect", [](UIEffect::PaletteEffect& c, const Json& s, TemplateReader& r) {
                read_once(c, s, r);
                c.openDynamic = TemplateReader::flag(s, "openDynamic", c.openDynamic);
                // The order must match PaletteType: "Gray" gives 0 and "Contrast" 3. The four
                // amounts below are read whatever the type is, so a component switched to another
                // type later already has its value.
                c.paletteType = static_cast<UIEffect::PaletteType>(ui::read_choice(
                    s, "paletteType", {"Gray", "Brightness", "Saturation", "Contrast"}, static_cast<int>(c.paletteType), r));
                c.gray = ui::read_number(s, "gray", c.gray, r);
                c.brightness = ui::read_number(s, "brightness", c.brightness, r);
                c.saturation = ui::read_number(s, "saturation", c.saturation, r);
                c.contrast = ui::read_number(s, "contrast", c.contrast, r);
                c.from = ui::read_number(s, "from", c.from, r);
                c.to = ui::read_number(s, "to", c.to, r);
                c.color = ui::read_color(s, "color", c.color, r);
            });
        a::register_component<UIEffect::StreamerEffect>(
            "StreamerEffect", [](UIEffect::StreamerEffect& c, const Json& s, TemplateReader& r) {
                read_once(c, s, r);
                c.color = ui::read_color(s, "color", c.color, r);
                c.width = ui::read_number(s, "width", c.width, r);
                c.rotation = ui::read_number(s, "rotation", c.rotation, r);
                // "Hard2Fade" gives 0 and "Fade2Fade" 1. The effect links no texture from the
                // template, so its registration needs no second callback.
                c.fadeType = static_cast<UIEffect::StreamerEffect::FadeType>(
                    ui::read_choice(s, "fadeType", {"Hard2Fade", "Fade2Fade"}, static_cast<int>(c.fadeType), r));
                c.atten = ui::read_int(s, "atten", c.atten, r);
                c.from = ui::read_number(s, "from", c.from, r);
                c.to = ui::read_number(s, "to", c.to, r);
                c.isShowOriginTex = TemplateReader::flag(s, "isShowOriginTex", c.isShowOriginTex);
            });
        a::register_component<UIEffect::BlurEffect>(
            "BlurEffect", [](UIEffect::BlurEffect& c, const Json& s, TemplateReader& r) {
                read_once(c, s, r);
                // Both pairs of limits, Gaussian and radial, are read whichever type is chosen, so
                // a template may carry settings for both.
                c.blurType = static_cast<UIEffect::BlurEffect::BlurType>(
                    ui::read_choice(s, "blurType", {"GaussianBlur", "RadialBlur"}, static_cast<int>(c.blurType), r));
                c.fromGaussian = ui::read_number(s, "fromGaussian", c.fromGaussian, r);
                c.toGaussian = ui::read_number(s, "toGaussian", c.toGaussian, r);
                c.fromRadial = ui::read_number(s, "fromRadial", c.fromRadial, r);
                c.toRadial = ui::read_number(s, "toRadial", c.toRadial, r);
                c.blurCenter = ui::read_vec2(s, "blurCenter", c.blurCenter, r);
                // The key is spelled "samperCount", like the field. Correcting the spelling here
                // alone would make existing templates fall back to the default count.
                c.samperCount = ui::read_int(s, "samperCount", c.samperCount, r);
            });
        a::register_component<UIEffect::OutlineEffect>(
            "OutlineEffect",
            [](UIEffect::OutlineEffect& c, const Json& s, TemplateReader& r) {
                // This effect and the three after it read the base settings alone, so keys such as
                // "duration" or "loopType" have no effect on them. The outline has its own
                // lightTime and darkenTime instead.
                read_base(c, s);
                // "Glow" gives 0 and "Flow" 1. As with the palette, the keys of both kinds are
                // read: the glow settings, and the speeds and flowTex as well.
                c.outlineType = static_cast<UIEffect::OutlineEffect::OutlineType>(
                    ui::read_choice(s, "outlineType", {"Glow", "Flow"}, static_cast<int>(c.outlineType), r));
                c.color = ui::read_color(s, "color", c.color, r);
                c.alphaThreshold = ui::read_number(s, "alphaThreshold", c.alphaThreshold, r);
                c.isShowInnerGlow = TemplateReader::flag(s, "isShowInnerGlow", c.isShowInnerGlow);
                c.glowRange = ui::read_number(s, "glowRange", c.glowRange, r);
                c.glowIntensity = ui::read_number(s, "glowIntensity", c.glowIntensity, r);
                c.openDynamicGlow = TemplateReader::flag(s, "openDynamicGlow", c.openDynamicGlow);
                c.lightTime = ui::read_number(s, "lightTime", c.lightTime, r);
                c.darkenTime = ui::read_number(s, "darkenTime", c.darkenTime, r);
                c.minIntensity = ui::read_number(s, "minIntensity", c.minIntensity, r);
                c.maxIntensity = ui::read_number(s, "maxIntensity", c.maxIntensity, r);
                c.speedX = ui::read_number(s, "speedX", c.speedX, r);
                c.speedY = ui::read_number(s, "speedY", c.speedY, r);
            },
            [](UIEffect::OutlineEffect& c, const Json& s, TemplateReader& r) { link_texture(s, "flowTex", c.flowTex, r); });
        a::register_component<UIEffect::FadeText>("FadeText", [](UIEffect::FadeText& c, const Json& s, TemplateReader& r) {
            read_base(c, s);
            // The left and right sides have separate keys, so a template can set one side and
            // leave the other at its default.
            c.leftMargin = ui::read_number(s, "leftMargin", c.leftMargin, r);
            c.rightMargin = ui::read_number(s, "rightMargin", c.rightMargin, r);
            c.leftFadeRange = ui::read_number(s, "leftFadeRange", c.leftFadeRange, r);
            c.rightFadeRange = ui::read_number(s, "rightFadeRange", c.rightFadeRange, r);
        });
        a::register_component<UIEffect::FlagEffect>("FlagEffect", [](UIEffect::FlagEffect& c, const Json& s, TemplateReader& r) {
            read_base(c, s);
            c.flagRange = ui::read_number(s, "flagRange", c.flagRange, r);
            c.speed = ui::read_number(s, "speed", c.speed, r);
            c.frontBackDistortion = ui::read_number(s, "frontBackDistortion", c.frontBackDistortion, r);
            c.flagHeight = ui::read_number(s, "flagHeight", c.flagHeight, r);
        });
        a::register_component<UIEffect::MotionEffect>(
            "MotionEffect", [](UIEffect::MotionEffect& c, const Json& s, TemplateReader& r) {
                read_base(c, s);
                c.speedX = ui::read_number(s, "speedX", c.speedX, r);
                c.speedY = ui::read_number(s, "speedY", c.speedY, r);
            });
        // The value itself carries nothing; it gives the static something to be initialised with,
        // which is what limits the registrations to one run.
        return true;
    }();
    (void)done;
}
