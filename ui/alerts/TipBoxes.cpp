/*
 * Builds short-lived tip boxes and works out where they sit beside a target, in the default
 * panel's space. The text box first fills, measures and lays out its texts in Prepare, and only
 * then is placed, because placement reads the background's size. The area box is placed at once
 * and gets its attribute rows after a short delay, from data read through the tipbox hooks. The
 * shared placement code starts from the preferred side, changes sides at the screen edges and
 * moves the arrow along with each choice. Screen edges are taken as half the canvas size on either
 * side of the panel's origin.
 */
#include "ui/alerts/TipBoxes.h"

#include <cmath>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicCommon.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtils.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// Used both as the gap between box and target and as the distance of the arrow beyond the box's
// edge, so the arrow lands in that gap.
constexpr float kArrowDepth = 7;

// Sets the rectangle's size, whatever its anchors.
void set_size(eng::LayoutRect& r, eng::Vec2 size) {
    // A rectangle's size is the span of its anchors plus its size delta, so the span is taken out
    // first. A width of 500 with a delta of -20 has a span of 520; to become 300 wide it needs a
    // delta of -220.
    eng::Vec2 span = r.rect().size() - r.size_delta();
    r.set_size_delta(size - span);
}

// A reference that is not set counts as size zero.
eng::Vec2 size_of(const eng::Ref<eng::LayoutRect>& r) { return r ? r->rect().size() : eng::Vec2{}; }

void set_local_xy(eng::Transform& t, eng::Vec2 p) {
    t.set_local_position({p.x, p.y, t.local_position().z});
}

void set_local_z_rotation(eng::Transform& t, float degrees) {
    // A quaternion takes half the angle, in radians, hence 360 and not 180. For 90 degrees the
    // half is about 0.785, and z and w both come to about 0.707.
    float half = degrees * 3.14159265358979f / 360.f;
    t.set_local_rotation(eng::Quat{0, 0, std::sin(half), std::cos(half)});
}

eng::Transform* default_panel() {
    auto ctrl = UIRootCtrl::inst();
    return ctrl && ctrl->defaultPanel ? &ctrl->defaultPanel->transform() : nullptr;
}

eng::Vec2 canvas_size() {
    auto ctrl = UIRootCtrl::inst();
    return ctrl ? ctrl->canvasSize : eng::Vec2{};
}

// The box's root, a child of the default panel.
template <class T>
std::shared_ptr<T> new_box(const char* path) {
    // Null when the object could not be made, so callers must check the box before showing it.
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(default_panel(), path);
    if (!go) return nullptr;
    return HotGameObjectExt::RequireHotComponent<T>(*go);
}

void select(const eng::Ref<eng::Selectable>& selectable) {
    if (selectable) selectable->select();
}

}  // namespace

// ---------------------------------------------------------------- placement

namespace tipbox {

// The offset is measured from the box's centre and the arrow sits on the side facing the target.
// Top means the box is above its target, so the arrow goes below the box: a box 100 high puts it
// at y = -57, turned by 180 degrees. Middle leaves it unturned at the centre.
void SetAnglePos(PosType type, eng::Vec2 box, eng::LayoutRect* arrow) {
    if (!arrow) return;
    eng::Vec2 at{0, 0};
    float turn = 0;
    switch (type) {
        case PosType::Top: at = {0, -box.y / 2 - kArrowDepth}, turn = 180; break;
        case PosType::Left: at = {box.x / 2 + kArrowDepth, 0}, turn = -90; break;
        case PosType::Right: at = {-box.x / 2 - kArrowDepth, 0}, turn = 90; break;
        case PosType::Down: at = {0, box.y / 2 + kArrowDepth}, turn = 0; break;
        default: break;
    }
    set_local_xy(arrow->transform(), at);
    set_local_z_rotation(arrow->transform(), turn);
}

// Also moves the arrow, so the last call decides where it ends up. For Top, with the target's
// centre at y = 0, a target 40 high and a box 100 high, the result is 70 + 7 = 77: the box's lower
// edge lies at 27, 7 above the target's upper edge at 20.
eng::Vec2 SetPos(eng::Vec2 p, PosType type, eng::Vec2 box, eng::Vec2 target, eng::Vec2 space, eng::LayoutRect* arrow) {
    SetAnglePos(type, box, arrow);
    switch (type) {
        case PosType::Top: return {p.x + space.x, p.y + space.y + (box.y + target.y) / 2 + kArrowDepth};
        case PosType::Left: return {p.x + space.x - (box.x + target.x) / 2 - kArrowDepth, p.y + space.y};
        case PosType::Right: return {p.x + space.x + (box.x + target.x) / 2 + kArrowDepth, p.y + space.y};
        case PosType::Down: return {p.x + space.x, p.y + space.y - (box.y + target.y) / 2 - kArrowDepth};
        // Middle puts the box right on the target's centre and leaves `space` out.
        default: return p;
    }
}

eng::Vec2 CalculateRelPos(const eng::LayoutRect& target, PosType preferred, eng::Vec2 box, eng::Vec2 space,
                          eng::Vec2 screen, eng::LayoutRect* arrow) {
    eng::Transform* panel = default_panel();
    eng::Vec3 world = target.transform().position();
    // The box is placed in the panel's local space, so the target's world position is converted
    // into it first; without a panel the world position is used as it is.
    eng::Vec3 local = panel ? panel->inverse_transform_point(world) : world;
    eng::Vec2 p{local.x, local.y};
    eng::Vec2 t = target.rect().size();
    float hw = screen.x / 2, hh = screen.y / 2;
    eng::Vec2 v = SetPos(p, preferred, box, t, space, arrow);
    if (v.y < -hh) v = SetPos(p, PosType::Top, box, t, space, arrow);
    if (v.y + box.y / 2 > hh) v = SetPos(p, PosType::Down, box, t, space, arrow);
    // Each test reads the result of the one before, and the last side chosen wins. SetPos starts
    // again from `p`, so shifts do not add up. On a canvas 1000 wide, a target at x = 400 and 40
    // wide with a box 200 wide on its right gives 527; the box's edge at 627 is past 500, so Left
    // is taken and gives 273.
    if (v.x + box.x / 2 > hw) v = SetPos(p, PosType::Left, box, t, space, arrow);
    if (v.x - box.x / 2 < -hw) v = SetPos(p, PosType::Right, box, t, space, arrow);
    return v;
}

Hooks& hooks() {
    // Built on first use, so start-up code can set the hooks whatever the order of static
    // initialisation.
    static Hooks h;
    return h;
}

}  // namespace tipbox

// ---------------------------------------------------------------- AutoSizeTipBoxCtrl

void AutoSizeTipBoxCtrl::RegisterMembers(eng::rt::ClassBuilder<AutoSizeTipBoxCtrl>& c) {
    c.field("SelectUI", &AutoSizeTipBoxCtrl::SelectUI);
    c.field("BGRect", &AutoSizeTipBoxCtrl::BGRect);
    c.field("AngleRect", &AutoSizeTipBoxCtrl::AngleRect);
    c.field("TitleHeight", &AutoSizeTipBoxCtrl::TitleHeight);
    c.field("Title", &AutoSizeTipBoxCtrl::Title);
    c.field("DescRect", &AutoSizeTipBoxCtrl::DescRect);
    c.field("Desc", &AutoSizeTipBoxCtrl::Desc);
    c.method("OnClick", &AutoSizeTipBoxCtrl::OnClick);
}

std::shared_ptr<AutoSizeTipBoxCtrl> AutoSizeTipBoxCtrl::GetAutoSizeTipBox() { return new_box<AutoSizeTipBoxCtrl>(kPath); }

void AutoSizeTipBoxCtrl::Prepare(const std::string& title, const std::string& desc, ZRCallBackVoid destroyCallBack,
                                 eng::Vec2 posSpace, bool canClick, bool useSelectable) {
    _screenSize = canvas_size();
    PosSpace = posSpace;
    _canClick = canClick;
    _useSelectable = useSelectable;
    if (Title) Title->set_text(ZRUtils::Text(*Title, title));
    if (Desc) Desc->set_text(ZRUtils::Text(*Desc, desc));
    _destroyCallBack = std::move(destroyCallBack);
    // The order matters: SizeBox measures the texts set above, and LayoutTexts reads the heights
    // SizeBox leaves behind. Callers place the box only after Prepare, when BGRect has its final
    // size.
    SizeBox();
    LayoutTexts();
    if (_useSelectable) select(SelectUI);
}

void AutoSizeTipBoxCtrl::SizeBox() {
    bool hasTitle = Title && !Title->text.empty();
    eng::LayoutRect* titleRect = Title ? Title->layout_rect() : nullptr;
    if (hasTitle) {
        float pw = Title->preferred_width();
        float ph = Title->preferred_height();
        if (titleRect) set_size(*titleRect, {pw + 1, ph + 1});
        TitleHeight = ph + 1;
        // A title wider than the limit raises it for the description too: a title 500 wide makes
        // the limit 501. The raised limit stays with this box.
        if (pw > _descMaxWidth) _descMaxWidth = pw + 1;
    } else {
        if (titleRect) set_size(*titleRect, {0, 0});
        TitleHeight = 0;
    }
    float w = _descMaxWidth;
    float d = 0, descHeight = 0;
    if (DescRect && Desc) {
        // Wrapped at the widest width first, then as narrow as its widest line.
        set_size(*DescRect, {w, DescRect->rect().height});
        // The preferred height depends on the width the text wraps at, so it is read only after
        // the width is set.
        float ph = Desc->preferred_height();
        set_size(*DescRect, {w, ph});
        d = std::min(Desc->preferred_width(), _descMaxWidth);
        descHeight = ph + 1;
        set_size(*DescRect, {d, descHeight});
    }
    // The background follows the description's width plus padding. A description 300 wide and 49
    // high under a title height of 31 gives 300 + 40 + 30 = 370 by 49 + 31 + 40 = 120.
    if (BGRect) set_size(*BGRect, {d + _bgWidthSpaceToDesc + 30, descHeight + TitleHeight + 40});
}

void AutoSizeTipBoxCtrl::LayoutTexts() {
    bool hasTitle = Title && !Title->text.empty();
    float descHeight = DescRect ? DescRect->rect().height : 0;
    if (!hasTitle) {
        TitleHeight = 0;
        if (DescRect) set_local_xy(DescRect->transform(), {0, 0});
        return;
    }
    float boxHeight = size_of(BGRect).y;
    // Positions are centres measured from the box's centre. In a box 120 high with a title height
    // of 31, the title sits at 60 - 15.5 - 15 = 29.5, so its top is 15 below the box's edge. A
    // description 49 high then goes to 29.5 - 40 - 10 = -20.5, which leaves 10 between the texts
    // and 15 at the bottom.
    float titleY = boxHeight / 2 - TitleHeight / 2 - 15;
    if (eng::LayoutRect* titleRect = Title->layout_rect()) set_local_xy(titleRect->transform(), {0, titleY});
    if (DescRect) set_local_xy(DescRect->transform(), {0, titleY - (TitleHeight + descHeight) / 2 - 10});
}

void AutoSizeTipBoxCtrl::Show(eng::LayoutRect* target, const std::string& title, const std::string& desc,
                              ZRCallBackVoid destroyCallBack, PosType posAnchor, eng::Vec2 posSpace, bool canClick,
                              bool useSelectable) {
    if (!gameObject) return;
    std::weak_ptr<AutoSizeTipBoxCtrl> weak = std::static_pointer_cast<AutoSizeTipBoxCtrl>(shared_from_this());
    LogicCommon::AddUIEvent(*gameObject, eng::EventTriggerType::Deselect, [weak](eng::PointerEventData& data) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnBoxDeselect(data);
    });
    Prepare(title, desc, std::move(destroyCallBack), posSpace, canClick, useSelectable);
    PosAnchor = posAnchor;
    // Without a target the box stays where it is and its arrow is not touched.
    if (target) {
        eng::Vec2 v = tipbox::CalculateRelPos(*target, PosAnchor, size_of(BGRect), PosSpace, _screenSize, AngleRect.get());
        set_local_xy(*transform, v);
    }
    gameObject->set_active(true);
}

// Unlike Show, this adds no Deselect handler and places no arrow; the box goes through OnClick, if
// `canClick` allows it.
void AutoSizeTipBoxCtrl::ShowByInputPosition(eng::Vec2 target, const std::string& title, const std::string& desc,
                                             ZRCallBackVoid destroyCallBack, eng::Vec2 posSpace, bool canClick,
                                             bool useSelectable) {
    if (!gameObject) return;
    Prepare(title, desc, std::move(destroyCallBack), posSpace, canClick, useSelectable);
    eng::Vec2 box = size_of(BGRect);
    float hw = _screenSize.x / 2, hh = _screenSize.y / 2;
    // Every test reads the point as it was passed in.
    eng::Vec2 v = target;
    if (target.y < -hh) v.y += box.y / 2;
    if (target.y + box.y / 2 > hh) v.y -= box.y / 2;
    // The box is centred on the point and shifted inward by half its width near an edge. On a
    // canvas 1000 wide, a box 200 wide at x = 450 would reach 550, past 500, so it moves to 350
    // and spans 250 to 450.
    if (target.x + box.x / 2 > hw) v.x -= box.x / 2;
    if (target.x - box.x / 2 < -hw) v.x += box.x / 2;
    // Added last, so the edge tests do not count this offset.
    v = v + PosSpace;
    set_local_xy(*transform, v);
    gameObject->set_active(true);
}

void AutoSizeTipBoxCtrl::OnClick() {
    if (!_canClick) return;
    // The callback runs while the box still exists, and only for a click: OnBoxDeselect destroys
    // the box without calling it. The object is tested afterwards in case the callback has already
    // destroyed it.
    if (_destroyCallBack) _destroyCallBack();
    if (gameObject) eng::destroy(*gameObject);
}

void AutoSizeTipBoxCtrl::OnBoxDeselect(eng::PointerEventData&) {
    if (gameObject) eng::destroy(*gameObject);
}

eng::Vec2 AutoSizeTipBoxCtrl::GetRelSize() {
    eng::Vec2 box = size_of(BGRect);
    _relSize = {box.x, box.y + 18};
    return _relSize;
}

// ---------------------------------------------------------------- AutoSizeAreaTipBoxCtrl

void AutoSizeAreaTipBoxCtrl::RegisterMembers(eng::rt::ClassBuilder<AutoSizeAreaTipBoxCtrl>& c) {
    c.field("SelectUI", &AutoSizeAreaTipBoxCtrl::SelectUI);
    c.field("BGRect", &AutoSizeAreaTipBoxCtrl::BGRect);
    c.field("AngleRect", &AutoSizeAreaTipBoxCtrl::AngleRect);
    c.field("Title", &AutoSizeAreaTipBoxCtrl::Title);
    c.method("OnClick", &AutoSizeAreaTipBoxCtrl::OnClick);
}

std::shared_ptr<AutoSizeAreaTipBoxCtrl> AutoSizeAreaTipBoxCtrl::GetAutoSizeTipBox() {
    return new_box<AutoSizeAreaTipBoxCtrl>(kPath);
}

void AutoSizeAreaTipBoxCtrl::Show(eng::LayoutRect* target, const std::string& title, PosType posAnchor,
                                  eng::Vec2 posSpace, bool canClick) {
    if (!gameObject) return;
    std::weak_ptr<AutoSizeAreaTipBoxCtrl> weak = std::static_pointer_cast<AutoSizeAreaTipBoxCtrl>(shared_from_this());
    LogicCommon::AddUIEvent(*gameObject, eng::EventTriggerType::Deselect, [weak](eng::PointerEventData& data) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnBoxDeselect(data);
    });
    _screenSize = canvas_size();
    PosSpace = posSpace;
    _canClick = canClick;
    if (Title) Title->set_text(ZRUtils::Text(*Title, title));
    // This box takes the selection on every Show, with no switch for it; losing the selection
    // later closes it through the Deselect handler.
    select(SelectUI);
    // The owner ends the wait when the box is gone first.
    ZRTimer::Delay(
        kRowDelay,
        [weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->AddRows();
        },
        true, this);
    PosAnchor = posAnchor;
    if (target) {
        // The place is worked out from the size the box has now, before AddRows has run.
        eng::Vec2 v = tipbox::CalculateRelPos(*target, PosAnchor, size_of(BGRect), PosSpace, _screenSize, AngleRect.get());
        set_local_xy(*transform, v);
    }
    gameObject->set_active(true);
}

void AutoSizeAreaTipBoxCtrl::AddRows() {
    auto attributes = tipbox::hooks().cardAttributes();
    if (!attributes) return;
    auto rows = attributes->GetAll();
    for (const auto& row : *rows) {
        int id = 0;
        try {
            id = eng::cs::parse_int32(row->id);
        } catch (const eng::Exception&) {
            continue;  // an id that is no number names no attribute a map grants
        }
        std::optional<float> buff = tipbox::hooks().areaBuffValue(id);
        // No value here means there is no source for any attribute, so the loop ends instead of
        // trying the next row.
        if (!buff) return;
        float value = *buff;
        // Only bonuses above zero get a row, which also keeps the reciprocal in FormatValue from
        // dividing by zero.
        if (value <= 0) continue;
        auto item = CommonAttributeTipCtrl::Show(BGRect ? &BGRect->transform() : nullptr);
        // The value travels as text because Init takes a string and parses it back.
        if (item) item->Init(id, zr_numtext::Float(value));
    }
}

void AutoSizeAreaTipBoxCtrl::OnClick() {
    if (!_canClick) return;
    if (gameObject) eng::destroy(*gameObject);
}

void AutoSizeAreaTipBoxCtrl::OnBoxDeselect(eng::PointerEventData&) {
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- CommonAttributeTipCtrl

const std::vector<int> CommonAttributeTipCtrl::precents = {10, 11, 12, 13, 14, 15, 16, 18, 19, 25, 26};

void CommonAttributeTipCtrl::RegisterMembers(eng::rt::ClassBuilder<CommonAttributeTipCtrl>& c) {
    c.field("img", &CommonAttributeTipCtrl::img);
    c.field("text", &CommonAttributeTipCtrl::text);
    c.field("valueText", &CommonAttributeTipCtrl::valueText);
}

std::shared_ptr<CommonAttributeTipCtrl> CommonAttributeTipCtrl::Show(eng::Transform* parent) {
    return UIUtils::CreateUIElement<CommonAttributeTipCtrl>(parent, kPath);
}

std::string CommonAttributeTipCtrl::FormatValue(int attriID, float value) {
    // Attribute 5 is shown as a reciprocal with one decimal: 0.4 becomes 2.5. The value must not
    // be zero.
    if (attriID == 5) return zr_numtext::Decimals(1 / value, 1, true);
    // Ids in this list hold fractions: 0.15 for attribute 10 is shown as 15%. Other ids fall
    // through and are shown as they are, without decimals.
    for (int p : precents)
        if (p == attriID) return zr_numtext::Decimals(value * 100, 0, true) + "%";
    return zr_numtext::Decimals(value, 0, true);
}

void CommonAttributeTipCtrl::Init(int attriID, const std::string& attriValue) {
    auto attributes = tipbox::hooks().cardAttributes();
    // The table is keyed by the id as text. Without a table or a row, the icon and name keep what
    // the template holds, and the value is still shown.
    auto row = attributes ? attributes->Get(std::to_string(attriID)) : nullptr;
    if (row) {
        ZRResourcesHelper::LoadSpriteToImage(img.get(), "CardAtlas", row->icon);
        if (text) text->set_text(row->name);
    }
    if (valueText) valueText->set_text(FormatValue(attriID, eng::cs::parse_float(attriValue)));
}

void RegisterTipBoxClasses() {
    eng::rt::register_class<AutoSizeTipBoxCtrl>();
    eng::rt::register_class<AutoSizeAreaTipBoxCtrl>();
    eng::rt::register_class<CommonAttributeTipCtrl>();
}
