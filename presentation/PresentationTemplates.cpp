// Template readers of the presentation's engine components: their values and
// references as the templates set them (field names as the components have them).
#include "engine/assets/template.h"
#include "engine/ui/camera.h"
#include "engine/ui/template_readers.h"
#include "presentation/MaterialEffects.h"
#include "presentation/PresentationClasses.h"
#include "presentation/ScreenEffects.h"
#include "presentation/WaterEffect.h"
#include "presentation/ZRHotImageAnimator.h"
#include "presentation/anim/ZRAnimator.h"

namespace {

using eng::Json;
using eng::assets::TemplateReader;
namespace a = eng::assets;
namespace ui = eng::ui;

// The default is true, so a template has to say "enabled": false to get a component that starts
// switched off.
void enabled(eng::Behaviour& c, const Json& s) { c.set_enabled(TemplateReader::flag(s, "enabled", true)); }

template <class T>
void link(const Json& s, const char* key, eng::Ref<T>& field, TemplateReader& r) {
    // A missing key leaves the field as the component already had it, whereas a key that is
    // present overwrites it with whatever the resolver returns.
    if (s.contains(key)) field = r.resolve_as<T>(s[key]);
}

// Shared by the three uvzouge components, which pass themselves as their common base. Each read
// hands in the field's present value as the default, so the numbers set in the class stand when a
// template omits them.
void read_sheet(UVSheetAnimator& c, const Json& s, TemplateReader& r) {
    enabled(c, s);
    c.uvAnimationTileX = ui::read_int(s, "uvAnimationTileX", c.uvAnimationTileX, r);
    c.uvAnimationTileY = ui::read_int(s, "uvAnimationTileY", c.uvAnimationTileY, r);
    c.framesPerSecond = ui::read_number(s, "framesPerSecond", c.framesPerSecond, r);
}

}  // namespace

// The registrations run inside the initialiser of a static, so C++ runs them once, even with
// callers on several threads; later calls find it set and do nothing.
void RegisterPresentationTemplateComponents() {
    static const bool done = [] {
        // Its targets are bound in the editor; a template binds none (clips
        // without vertices only), so the animator plays states and callbacks.
        a::register_component<ZRAnimation::ZRAnimator>(
            "ZRAnimator", [](ZRAnimation::ZRAnimator& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                // The fallback here is the literal 1 and not the animator's present speed, unlike
                // the readers below that default to the field itself.
                c.set_speed(ui::read_number(s, "speed", 1, r));
                // Makes an empty target list exist without replacing one that is already there, so
                // the animator sees "no targets" instead of "not set".
                if (!c.animTargets) c.animTargets.emplace();
            });
        // Components with references register two functions: the first reads plain values, the
        // second resolves links to other objects. Keep new reference fields in the second one.
        a::register_component<ZRHotImageAnimator>(
            "ZRHotImageAnimator", [](ZRHotImageAnimator& c, const Json& s, TemplateReader&) { enabled(c, s); },
            [](ZRHotImageAnimator& c, const Json& s, TemplateReader& r) { link(s, "InitAnim", c.InitAnim, r); });
        // The grid size and atten have to be in place before the component starts, since start
        // copies them and the simulation uses the copies. The radius is read again at each drop,
        // so it can still change later.
        a::register_component<WaterEffect>("WaterEffect", [](WaterEffect& c, const Json& s, TemplateReader& r) {
            enabled(c, s);
            c.waveWidth = ui::read_int(s, "waveWidth", c.waveWidth, r);
            c.waveHeight = ui::read_int(s, "waveHeight", c.waveHeight, r);
            c.radius = ui::read_int(s, "radius", c.radius, r);
            c.atten = ui::read_number(s, "atten", c.atten, r);
        });
        // It has no values of its own to read beyond the enabled flag; what it works on comes
        // through the two links, and a template may give either, both or neither.
        a::register_component<ImageDistortion>(
            "ImageDistortion", [](ImageDistortion& c, const Json& s, TemplateReader&) { enabled(c, s); },
            [](ImageDistortion& c, const Json& s, TemplateReader& r) {
                link(s, "image", c.image, r);
                link(s, "rawImage", c.rawImage, r);
            });
        a::register_component<DissolveAnimUIMat>("DissolveAnimUIMat",
                                                 [](DissolveAnimUIMat& c, const Json& s, TemplateReader& r) {
                                                     enabled(c, s);
                                                     c.Threshold = ui::read_number(s, "Threshold", c.Threshold, r);
                                                 });
        a::register_component<UVAnimation>(
            "UVAnimation",
            [](UVAnimation& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                // Unlike the fields around it, this one passes no default, so the reader's result
                // replaces the component's own texture name even if the key is absent.
                c.textureName = TemplateReader::text(s, "textureName");
                c.offset = ui::read_vec2(s, "offset", c.offset, r);
                c.offsetSpeed = ui::read_number(s, "offsetSpeed", c.offsetSpeed, r);
            },
            [](UVAnimation& c, const Json& s, TemplateReader& r) { link(s, "material", c.material, r); });
        // Has no fields beyond the sheet's, so the shared reader is registered directly, without a
        // lambda around it.
        a::register_component<uvzouge_basic>("uvzouge_basic", read_sheet);
        a::register_component<uvzouge_switch>("uvzouge_switch", [](uvzouge_switch& c, const Json& s, TemplateReader& r) {
            // The sheet's fields come first through the shared reader; only what the subclass adds
            // is read here.
            read_sheet(c, s, r);
            c.isUI = TemplateReader::flag(s, "isUI", c.isUI);
        });
        a::register_component<uvzouge_new>(
            "uvzouge_new",
            [](uvzouge_new& c, const Json& s, TemplateReader& r) {
                read_sheet(c, s, r);
                c.isUI = TemplateReader::flag(s, "isUI", c.isUI);
                c.isOnce = TemplateReader::flag(s, "isOnce", c.isOnce);
            },
            [](uvzouge_new& c, const Json& s, TemplateReader& r) {
                // Both links are optional on their own: a template that names only "image" leaves
                // render untouched, and the other way round.
                link(s, "image", c.image, r);
                link(s, "render", c.render, r);
            });
        a::register_component<TextureFrameAni>(
            "TextureFrameAni",
            [](TextureFrameAni& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                c.NextTexTime = ui::read_number(s, "NextTexTime", c.NextTexTime, r);
                c.ResetWaitTime = ui::read_number(s, "ResetWaitTime", c.ResetWaitTime, r);
            },
            [](TextureFrameAni& c, const Json& s, TemplateReader& r) { link(s, "AniImg", c.AniImg, r); });
        // The value is the strength the effect starts with: 1 leaves the picture as it is and 0
        // makes it fully grey.
        a::register_component<GrayFadeEffect>("GrayFadeEffect", [](GrayFadeEffect& c, const Json& s, TemplateReader& r) {
            enabled(c, s);
            c.grayFactory = ui::read_number(s, "grayFactory", c.grayFactory, r);
        });
        a::register_component<RenderTextureCtrl>(
            "RenderTextureCtrl", [](RenderTextureCtrl& c, const Json& s, TemplateReader&) { enabled(c, s); },
            [](RenderTextureCtrl& c, const Json& s, TemplateReader& r) {
                // Without "TargetRenderTexture" the component's start does not begin rendering;
                // without "CrystalCamera" it still makes the texture, but no camera is pointed at
                // it.
                link(s, "CrystalCamera", c.CrystalCamera, r);
                link(s, "TargetRenderTexture", c.TargetRenderTexture, r);
            });
        // The value only gives the static something to hold; the registrations above are the point
        // of the lambda.
        return true;
    }();
    (void)done;
}
