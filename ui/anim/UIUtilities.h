#pragma once
// The small UI utilities: ZRAnimFade (group-opacity fades, at most one per
// element), ZRUtilColor (colours from hex texts), ZRUtilDepth (own sorting
// depth), UIRotate (spinning), Empty4Raycast (invisible hit target) and
// PolygonImage (tight sprite meshes).
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCallBack.h"

// Remembers the fade now running on its element.
class ZRAnimFadeAttach : public eng::Behaviour {
public:
    ZRAnimFadeAttach() = default;
    // A copy runs no fade.
    ZRAnimFadeAttach(const ZRAnimFadeAttach& other) : eng::Behaviour(other) {}
    ENG_CLONEABLE(ZRAnimFadeAttach)
    eng::tween::TweenPtr currentTweener;
};

class ZRAnimFade {
public:
    ZRAnimFade() = delete;
    // Fades the element's group opacity from where it is to 0 (1) over
    // `duration` seconds of unscaled time. A fade still running on it stops
    // where it is, without its callback; a duration of 0 sets the opacity at
    // once and runs no callback.
    static void ShowFadeOut(eng::SceneObject& go, ZRCallBackVoid finishCallBack, float duration,
                            eng::tween::Ease ease = eng::tween::kDefaultEase);
    static void ShowFadeIn(eng::SceneObject& go, ZRCallBackVoid finishCallBack, float duration,
                           eng::tween::Ease ease = eng::tween::kDefaultEase);

private:
    static void Fade(eng::SceneObject& go, float to, ZRCallBackVoid finish, float duration, eng::tween::Ease ease);
};

class ZRUtilColor {
public:
    ZRUtilColor() = delete;
    // "#RRGGBB" with opaque alpha; anything else (0, 0, 0, 0).
    static eng::Color GetColorFromHexWithoutAlpha(const std::string& hexColor);
    // "#RRGGBBAA"; anything else white.
    static eng::Color HexStringToColorRGBA(const std::string& hexColor);
};

// Gives a UI element its own canvas at `depth`, or sets the sorting order of
// the renderers below an object; applied once, when first enabled.
class ZRUtilDepth : public eng::Behaviour {
public:
    ZRUtilDepth() = default;
    ZRUtilDepth(const ZRUtilDepth&) = default;
    ENG_CLONEABLE(ZRUtilDepth)

    bool isUI = false;
    int depth = 0;

    void Refresh();
    static void SetDepth(eng::SceneObject& go, bool isUI, int depth);

protected:
    void on_enable() override { Refresh(); }

private:
    void Apply();
    bool _haveRefresh = false;
};

// Turns its element 5 degrees clockwise per fixed step.
class UIRotate : public eng::Behaviour {
public:
    UIRotate() : eng::Behaviour(kFixedUpdate) {}
    UIRotate(const UIRotate&) = default;
    ENG_CLONEABLE(UIRotate)

protected:
    void fixed_update() override;
};

// Draws nothing and still takes pointer hits.
class Empty4Raycast : public eng::Graphic {
public:
    Empty4Raycast() = default;
    Empty4Raycast(const Empty4Raycast&) = default;
    ENG_CLONEABLE(Empty4Raycast)

protected:
    void populate_mesh(eng::UiMesh& mesh) const override { mesh.clear(); }
};

// Replaces a simple image's quad by its sprite's tight polygon.
class PolygonImage : public eng::Behaviour, public eng::MeshModifier {
public:
    PolygonImage() = default;
    PolygonImage(const PolygonImage& other) : eng::Behaviour(other) {}
    ENG_CLONEABLE(PolygonImage)

    void modify_mesh(eng::UiMesh& mesh) override;

private:
    eng::Ref<eng::LayoutRect> _rect;
    eng::Ref<eng::Image> _image;
    bool _looked_up = false;
};

// Turns `t` about its local z axis by `degrees`.
void RotateLocalZ(eng::Transform& t, float degrees);
