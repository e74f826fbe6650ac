/*
 * Builds the skill description popup and sizes it to its texts. Show creates the template and
 * binds the skill to it; OnBind needs the wrapper made in OnCreate and does nothing without it.
 * OnBind fills the labels, gets the level description through LevelDesc and chooses the height by
 * skill type. Placing the popup is left to the caller.
 */
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"

#include <utility>

#include "framework/Modules.h"
#include "cards/CardModule.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRUtils.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {
// True for an empty string as well as for one made of whitespace alone, since the search finds no
// other character in either.
bool IsBlankLevelDesc(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}
// A label that is gone or has no text component counts as height 0, so the sums in OnBind need no
// checks of their own.
float PreferredHeight(const Hot<UILabel>& label) {
    auto l = label.lock();
    eng::Text* text = l ? l->text() : nullptr;
    return text ? text->preferred_height() : 0;
}
void SetLabel(const Hot<UILabel>& label, const std::string& content) {
    if (auto l = label.lock()) l->set_content(content);
}
}  // namespace

void CardDetailSkillDescDiolagCtrl::RegisterMembers(eng::rt::ClassBuilder<CardDetailSkillDescDiolagCtrl>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &CardDetailSkillDescDiolagCtrl::skillInfo, "skillInfo");
}

std::shared_ptr<CardDetailSkillDescDiolagCtrl> CardDetailSkillDescDiolagCtrl::Show(std::shared_ptr<SkillInfo> info) {
    auto root = UIRoot::Instance();
    // The root's own object is the first choice of parent; the default panel steps in when there
    // is no root or it has no object.
    eng::Transform* parent =
        root && root->gameObject ? &root->gameObject->transform() : UIRootCtrl::DefaultPanel();
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(parent, std::string(kPath) + ".prefab");
    if (!go) return nullptr;
    auto popup = HotGameObjectExt::RequireHotComponent<CardDetailSkillDescDiolagCtrl>(*go);
    if (popup) popup->Bind(cardscreen::SkillArgs(info));
    return popup;
}

void CardDetailSkillDescDiolagCtrl::OnCreate() {
    if (gameObject) _wrapper = UIWrapper::UIWrapper_CardDetailSkillDescDiolag::BindValue(*gameObject);
}

// Looks the row up by the skill's ID written as text. Leaving the try block without a return means
// that the module, the table or the row is absent, which is logged separately from a read that
// threw. The caller must have checked skillInfo, as OnBind does.
std::string CardDetailSkillDescDiolagCtrl::LevelDesc(bool passive) const {
    auto cards = Modules::CardModule();
    const std::string id = std::to_string(skillInfo->ID);
    // A table whose rows cannot be read (a missing column) describes nothing
    // here; the popup still shows the rest.
    try {
        if (cards) {
            if (passive) {
                if (const auto& table = cards->cache_t_skill_passive_mem_map())
                    if (auto row = table->Get(id)) return row->level_desc;
            } else if (const auto& table = cards->cache_t_skill_mem_map()) {
                if (auto row = table->Get(id)) return row->level_desc;
            }
        }
    } catch (const std::exception& e) {
        eng::log::error(std::string("skill level description of ") + id + ": " + e.what());
        return {};
    }
    eng::log::error(std::string("no ") + (passive ? "t_skill_passive_mem_map" : "t_skill_mem_map") +
                    " row for skill " + id);
    return {};
}

void CardDetailSkillDescDiolagCtrl::Resize(float height) {
    if (auto* rect = rectTransform()) rect->set_size_delta({kWidth, height});
}

void CardDetailSkillDescDiolagCtrl::OnBind() {
    // Without a skill or its base record the popup keeps whatever the template shows.
    if (!_wrapper || !skillInfo || !skillInfo->skBase) return;
    auto& w = *_wrapper;
    const SkillBase& base = *skillInfo->skBase;
    if (auto item = w.skill.lock()) item->Bind(cardscreen::SkillArgs(skillInfo));
    SetLabel(w.name, base.Name);
    // Skills of other types get an empty string, so the template's own cooldown text does not
    // stay.
    SetLabel(w.CDLable, base.skType == SkType::Active ? zr_numtext::Float(skillInfo->CooldownTimer) + LANG(368) : "");
    SetLabel(w.desc, SkillHelper::ProcessSkillDesc(*skillInfo, 1));
    auto levelDesc = w.level_desc.lock();
    // Active skills keep the template's height, as their case does not resize.
    switch (base.skType) {
        case SkType::Active: SetLabel(w.level_desc, LevelDesc(false)); break;
        case SkType::Passive:
        case SkType::HeroPassive: {
            const std::string text = LevelDesc(true);
            SetLabel(w.level_desc, text);
            // Both texts are set before they are measured. With a description 100 high, a blank
            // level text hides the line and gives 100 + 330 = 430; a level text 60 high gives 100
            // + 60 + 500 = 660.
            if (IsBlankLevelDesc(text)) {
                UIUtils::SetShown(w.GO_Line, false);
                Resize(PreferredHeight(w.desc) + 330);
            } else {
                Resize(PreferredHeight(w.desc) + PreferredHeight(w.level_desc) + 500);
            }
            break;
        }
        default:
            SetLabel(w.level_desc, "");
            // These types have no level description, so the label's object goes away together with
            // the line.
            if (levelDesc && levelDesc->gameObject) levelDesc->gameObject->set_active(false);
            UIUtils::SetShown(w.GO_Line, false);
            Resize(PreferredHeight(w.desc) + 330);
            break;
    }
}
