/*
 * Shows a banner with a hero's skill name and head picture that follows the hero. Create
 * instantiates the prefab and runs Init, which fills in texts and pictures and leaves the content
 * hidden; Show turns the content on for kShowTime, and Update keeps it above the followed
 * transform. Showing and hiding switch only the content object, not the banner itself.
 */
#include "battle/view/ActiveWC.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BattleFieldController.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "player/ResUtils.h"

namespace BattleLogic {

void ActiveWC::RegisterMembers(eng::rt::ClassBuilder<ActiveWC>& c) {
    c.field("content", &ActiveWC::content);
    c.field("txtSkName", &ActiveWC::txtSkName);
    c.field("imgBGFrame", &ActiveWC::imgBGFrame);
    c.field("imgHeadFrame", &ActiveWC::imgHeadFrame);
    c.field("riHeroHead", &ActiveWC::riHeroHead);
    c.field("RedTxtColor", &ActiveWC::RedTxtColor);
    c.field("BlueTxtColor", &ActiveWC::BlueTxtColor);
}

std::shared_ptr<ActiveWC> ActiveWC::Create(ArmyBaseModel& hero) {
    // The banner names the hero's first skill; a hero without one gets no banner.
    if (hero.Skills.empty() || !hero.Skills.front()) return nullptr;
    auto field = BattleFieldController::inst();
    // Without a field or its tip panel the banner is still made, but with no parent given.
    eng::Ref<eng::SceneObject> go = field && field->SkillTipPanel
                                        ? LogicUtils::CreatePrefab(field->SkillTipPanel->transform(), kTemplate)
                                        : LogicUtils::CreatePrefab(kTemplate);
    if (!go) return nullptr;
    auto banner = HotGameObjectExt::GetHotComponent<ActiveWC>(*go);
    // The component has to come with the prefab and is not added here. If it is absent, the new
    // instance is destroyed so that no unusable banner stays in the scene.
    if (!banner || IsNone(banner)) {
        eng::log::error(std::string("BattleLogic.ActiveWC is missing on ") + kTemplate);
        eng::destroy(*go);
        return nullptr;
    }
    banner->Init(hero);
    return banner;
}

void ActiveWC::Init(ArmyBaseModel& hero) {
    SetFollowParams(hero.BuffHeadAnchor());
    // The conditional yields a new value, not a reference into Skills; binding it to a const
    // reference keeps it alive until Init ends.
    const auto& skill = hero.Skills.empty() ? nullptr : hero.Skills.front();
    if (txtSkName && skill && skill->skBase) txtSkName->set_text(skill->skBase->Name);
    const char *frame = nullptr, *head = nullptr;
    const eng::Color* color = nullptr;
    if (hero.Faction == CardFaction::Army2) {
        frame = "fight_frame2_2";
        head = "fight_head_bg4";
        color = &RedTxtColor;
    } else if (hero.Faction == CardFaction::Army1) {
        frame = "fight_frame2_1";
        head = "fight_head_bg3";
        color = &BlueTxtColor;
    }
    // Frame, head and colour are set together, so testing frame alone also covers head and the
    // dereference of color. Any other faction keeps the prefab's look.
    if (frame) {
        if (imgBGFrame) ZRResourcesHelper::LoadSpriteToImage(imgBGFrame.get(), "UIBattleAtlas", frame);
        if (imgHeadFrame) ZRResourcesHelper::LoadSpriteToImage(imgHeadFrame.get(), "UIBattleAtlas", head);
        if (txtSkName) txtSkName->set_color(*color);
    }
    if (riHeroHead)
        ZRResourcesHelper::LoadTextureToRawImage(riHeroHead.get(), ResUtils::CombineCardHeadPath(hero.FaceIcon), {},
                                                 true);
    if (content) content->set_active(false);
}

void ActiveWC::Show() {
    if (content) content->set_active(true);
    // Each show hides on its own schedule; a later one does not extend it.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    ZRTimer::Delay(
        kShowTime,
        [weak] {
            // The weak pointer has the base type; the downcast holds because it was taken from
            // this very ActiveWC.
            auto self = std::static_pointer_cast<ActiveWC>(weak.lock());
            if (self && !IsNone(self) && self->content) self->content->set_active(false);
        },
        false, this);
}

void ActiveWC::Update() {
    // Must come first: _followTran is read below only after Follow has succeeded. The content then
    // gets just a height offset, its local x and z being set to 0 on each update.
    if (!Follow()) return;
    if (content) content->transform().set_local_position({0, CalcHeightOffset(_followTran->position(), View_Y_Offset), 0});
}

}  // namespace BattleLogic
