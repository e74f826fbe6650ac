/*
 * Shows atlas sprites on the Image element of the widget's own object and fits the rectangle to
 * them. An address or sprite name is resolved against the atlas, written to the element, and
 * followed by Match, which also runs once at creation. The atlas loaded for an address stays in
 * the widget, so later changes by sprite name need no load.
 */
#include "ui/widgets/UIImage.h"

#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "framework/HotGameObjectExt.h"

void UIImage::RegisterMembers(eng::rt::ClassBuilder<UIImage>& c) {
    c.field("matchMode", &UIImage::matchMode);
    c.field("alphaTest", &UIImage::alphaTest);
    c.field("atlas", &UIImage::atlas);
    c.method("Match", &UIImage::Match);
}

eng::Image* UIImage::image() {
    if (!_image && gameObject)
        if (auto* i = gameObject->get<eng::Image>()) _image = eng::Ref<eng::Image>(*i);
    return _image.get();
}

void UIImage::OnCreate() {
    eng::Image* i = image();
    if (i && alphaTest) i->alpha_hit_test_minimum_threshold = 0.1f;
    Match();
}

void UIImage::set_url(const std::string& v) {
    if (v.empty() || v == _url) return;
    // With "bag/icons/sword" the atlas name is "bag" and the sprite "sword". With plain "sword"
    // both searches give npos, so substr returns the whole text and it names both.
    const size_t first = v.find('/');
    const size_t last = v.rfind('/');
    const std::string atlasName = v.substr(0, first);
    const std::string spriteName = last == std::string::npos ? v : v.substr(last + 1);
    atlas = ZRResources::Load<eng::SpriteAtlas>(ZRResourcesHelper::GetAtlasPath(atlasName), true);
    _sprite = spriteName;
    // Without an atlas the sprite is cleared, so the picture of the previous address doesn't stay
    // on screen under the new one.
    if (eng::Image* i = image()) i->sprite = atlas ? atlas->get_sprite(spriteName) : eng::Ref<eng::Sprite>();
    _url = v;
    Match();
}

void UIImage::set_sprite(const std::string& v) {
    if (v == _sprite || !atlas || v.empty()) return;
    _sprite = v;
    if (eng::Image* i = image()) i->sprite = atlas->get_sprite(v);
    Match();
}

eng::Color UIImage::color() {
    eng::Image* i = image();
    return i ? i->color : eng::Color{};
}

void UIImage::set_color(eng::Color c) {
    if (eng::Image* i = image()) i->set_color(c);
}

void UIImage::Match() {
    eng::Image* i = image();
    eng::LayoutRect* r = rectTransform();
    if (matchMode == SpriteMatchMode::None || !i || !r) return;
    if (matchMode == SpriteMatchMode::NativeSize) {
        i->set_native_size();
        return;
    }
    const eng::Sprite* s = i->sprite.get();
    if (!s) return;
    const eng::Texture2D* tex = s->texture.get();
    // A sprite without a size of its own is measured by its texture; with neither, the value is 0
    // and the checks below prevent a division by zero.
    const float sw = s->width > 0 ? s->width : (tex ? static_cast<float>(tex->width) : 0);
    const float sh = s->height > 0 ? s->height : (tex ? static_cast<float>(tex->height) : 0);
    const eng::Rect own = r->rect();
    using Axis = eng::LayoutRect::Axis;
    if (matchMode == SpriteMatchMode::FixedWidth && sw > 0) {
        r->set_size_with_current_anchors(Axis::Horizontal, own.width);
        r->set_size_with_current_anchors(Axis::Vertical, own.height * own.width / sw);
    } else if (matchMode == SpriteMatchMode::FixedHeight && sh > 0) {
        r->set_size_with_current_anchors(Axis::Horizontal, own.width * own.height / sh);
        r->set_size_with_current_anchors(Axis::Vertical, own.height);
    }
}

void UIImage::InstallIconHook() {
    UIBase::SetImageUrlHook([](eng::SceneObject& go, const std::string& url) {
        auto img = HotGameObjectExt::GetHotComponent<UIImage>(go);
        if (!IsNone(img)) img->set_url(url);
    });
}
