/*
 * Plays timed alpha fades over the territory controls of one map. ShowOccupy blinks the current
 * region, deals with the main-line arrows and hands over to ShowBattleFlagAni, which can also be
 * started alone. The steps are spaced by waiting out the tween length, not by tween callbacks.
 * Objects can be destroyed during a wait, so references are tested again afterwards.
 */
#include "modes/territory/TerritorySequences.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/LogicUtils.h"

namespace territory_sequences {
namespace {

// Alpha to 0 and back to `back`, `times` times.
eng::Routine Blink(eng::Ref<eng::Image> image, float back, int times) {
    // One pass is two fades of 0.4 s, so three passes last 2.4 s.
    for (int i = 0; i < times; ++i) {
        if (!image) co_return;
        eng::tween::fade(*image, 0, kFade);
        co_await eng::wait_seconds(kFade);
        if (!image) co_return;
        eng::tween::fade(*image, back, kFade);
        co_await eng::wait_seconds(kFade);
    }
}

// A territory's main-line arrow placed and filled from its own record.
eng::Ref<eng::Image> ShowArrow(const TerritoryItemCtrl& ctrl) {
    const auto& city = ctrl.CityCtrl();
    if (!city || !city->MainLineArrowImg || !ctrl.territoryData) return {};
    eng::Image& arrow = *city->MainLineArrowImg;
    if (auto* r = eng::LayoutRect::of(arrow.owner())) r->set_anchored_position(ctrl.territoryData->mainLineImgPos);
    ZRResourcesHelper::LoadSpriteToImage(&arrow, "BigWorld", ctrl.territoryData->mainLineImg);
    arrow.owner().set_active(true);
    // Has to follow the sprite load, because the size is taken from the sprite the image holds.
    arrow.set_native_size();
    return eng::Ref<eng::Image>(arrow);
}

void SetAlpha(eng::Image& image, float alpha) {
    eng::Color c = image.color;
    c.a = alpha;
    image.set_color(c);
}

}  // namespace

std::shared_ptr<TerritoryItemCtrl> ByMap(const Controls& controls, int mapId) {
    for (const auto& c : controls)
        if (c && !IsNone(c) && c->advMapId() == mapId) return c;
    return nullptr;
}

eng::Routine ShowOccupy(Controls controls, int curMapId, Fireworks fireworks) {
    auto current = ByMap(controls, curMapId);
    if (!current) {
        eng::log::warning("未找到当前所在地区");
        co_return;
    }
    // The last match in list order wins: with main-line ids 2, 5 and 9 in that order and a current
    // id of 7, it is 5.
    std::shared_ptr<TerritoryItemCtrl> nearest;
    for (const auto& c : controls)
        if (c && c->territoryData && c->territoryData->isMainLine && c->id() < current->id()) nearest = c;
    eng::Ref<eng::Image> nearestArrow = nearest ? ShowArrow(*nearest) : eng::Ref<eng::Image>();
    const bool mainLine = current->territoryData && current->territoryData->isMainLine;
    eng::Ref<eng::Image> arrow = mainLine ? ShowArrow(*current) : eng::Ref<eng::Image>();
    // Hidden at once, so that it first appears in the fade or the blink below.
    if (arrow) SetAlpha(*arrow, 0);
    eng::Ref<eng::Image> region = current->TemplateCtrl() ? current->TemplateCtrl()->TemplateImg : eng::Ref<eng::Image>();
    eng::Transform* under = fireworks.parent ? fireworks.parent.get() : (region ? &region->owner().transform() : nullptr);
    if (under)
        if (auto fx = LogicUtils::CreateUIEffect(*under, kFireworks))
            fx->transform().set_local_scale({fireworks.scale, fireworks.scale, fireworks.scale});
    // Passing the region's own alpha makes each blink end at the tint the region had before.
    if (region) co_await Blink(region, region->color.a, 3);
    if (!mainLine) {
        co_await ShowBattleFlagAni(controls, curMapId);
        co_return;
    }
    // With an earlier arrow to fade out, the current one stays at alpha 0 here and comes up in the
    // second half of its first blink.
    if (nearestArrow) {
        eng::tween::fade(*nearestArrow, 0, kFade);
    } else if (arrow) {
        eng::tween::fade(*arrow, 1, kFade);
    }
    co_await eng::wait_seconds(kFade);
    if (arrow) co_await Blink(arrow, 1, 2);
    co_await ShowBattleFlagAni(controls, curMapId);
}

eng::Routine ShowBattleFlagAni(Controls controls, int curMapId) {
    auto current = ByMap(controls, curMapId);
    if (eng::CanvasGroup* group = current && current->CityCtrl() ? current->CityCtrl()->FightGroup() : nullptr)
        eng::tween::fade(*group, 0, kFade);
    co_await eng::wait_seconds(kFade);
    // These fades start together and are not waited for, so the routine ends while they still run.
    for (const auto& c : controls)
        if (c && !IsNone(c) && c->Flag == TerritoryFlag::Open && c->CityCtrl())
            if (eng::CanvasGroup* group = c->CityCtrl()->FightGroup()) eng::tween::fade(*group, 1, kFade);
}

}  // namespace territory_sequences
