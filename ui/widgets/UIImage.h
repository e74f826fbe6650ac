#pragma once
// The image widget the generated bindings bind: it shows sprites of a sprite
// atlas by address ("atlas/sprite"; middle parts are ignored, one part names
// both) or by name within its atlas, and can size itself to the sprite.
#include <string>

#include "engine/asset.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"

enum class SpriteMatchMode : int32_t { None = 0, NativeSize = 1, FixedWidth = 2, FixedHeight = 3 };

template <>
struct eng::rt::EnumNames<SpriteMatchMode> {
    static std::string full_name() { return "SpriteMatchMode"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"None", 0}, {"NativeSize", 1}, {"FixedWidth", 2}, {"FixedHeight", 3}};
    }
};

class UIImage : public UIBase {
    ZR_CLASS(UIImage, UIBase, "UIImage")

public:
    SpriteMatchMode matchMode = SpriteMatchMode::None;
    // Pixels below alpha 0.1 take no pointer hits.
    bool alphaTest = false;
    eng::Ref<eng::SpriteAtlas> atlas;

    const std::string& url() const { return _url; }
    // Loads the atlas the address names and shows its sprite; an empty or
    // unchanged address does nothing.
    void set_url(const std::string& v);
    const std::string& sprite() const { return _sprite; }
    // Another sprite of the current atlas; ignored without an atlas. The
    // address stays.
    void set_sprite(const std::string& v);
    eng::Image* image();
    eng::Color color();
    void set_color(eng::Color c);
    // Sizes the rectangle by matchMode; the fixed modes keep the size while
    // there is no sprite to measure.
    void Match();

    // Lets UIBase::set_icon reach the image widget of a child.
    static void InstallIconHook();

protected:
    void OnCreate() override;

private:
    std::string _url;
    std::string _sprite;
    eng::Ref<eng::Image> _image;
};
