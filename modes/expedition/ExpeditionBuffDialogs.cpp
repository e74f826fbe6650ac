#include "modes/expedition/ExpeditionBuffDialogs.h"

#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "ui/core/UIRoot.h"

std::vector<std::shared_ptr<SkillInfo>> ExpeditionBuffSkills(const std::vector<std::string>& buffIds) {
    std::vector<std::shared_ptr<SkillInfo>> skills;
    if (buffIds.empty()) return skills;
    for (const ZRSqliteRowPtr& row : ZRSqlite::inst().CacheQuery("t_skill_passive_mem_map", "id_mem_map", buffIds)) {
        if (!row) continue;
        try {
            auto skill = SkillInfo::InitSkill(std::make_shared<const SkillBase>(*row, SkType::Passive), 1);
            skill->skType = SkType::Passive;
            skills.push_back(std::move(skill));
        } catch (const std::exception& e) {
            eng::log::warning("expedition buff skipped: " + eng::exception_text(e));
        }
    }
    return skills;
}

void ExpeditionBuffExhibitionDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionBuffExhibitionDialogCtrl>& c) {
    c.field("MaskBtn", &ExpeditionBuffExhibitionDialogCtrl::MaskBtn);
    c.field("BuffContainerGo", &ExpeditionBuffExhibitionDialogCtrl::BuffContainerGo);
    c.field("Btn_close", &ExpeditionBuffExhibitionDialogCtrl::Btn_close);
    c.field("TitleText", &ExpeditionBuffExhibitionDialogCtrl::TitleText);
}

std::shared_ptr<ExpeditionBuffExhibitionDialogCtrl> ExpeditionBuffExhibitionDialogCtrl::Show(
    const std::vector<std::string>& buffIdList) {
    auto dialog = LogicUtils::AddHotChild<ExpeditionBuffExhibitionDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    if (dialog) dialog->Init(buffIdList);
    return dialog;
}

void ExpeditionBuffExhibitionDialogCtrl::Init(const std::vector<std::string>& buffIdList) {
    if (TitleText) TitleText->set_text(LANG(479));
    std::weak_ptr<ExpeditionBuffExhibitionDialogCtrl> weak =
        std::static_pointer_cast<ExpeditionBuffExhibitionDialogCtrl>(shared_from_this());
    for (eng::Button* button : {MaskBtn.get(), Btn_close.get()})
        if (button)
            button->on_click.add_listener([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->HideDialog();
            });
    eng::Transform* container = BuffContainerGo ? &BuffContainerGo->transform() : nullptr;
    for (const auto& skill : ExpeditionBuffSkills(buffIdList))
        CardDetailSkillInfoItemCtrl::Show(container, nullptr, nullptr, skill, 0, true, true);
    for (int slot = static_cast<int>(buffIdList.size()); slot < kSlots; ++slot)
        CardDetailSkillInfoItemCtrl::Show(container, nullptr, nullptr, nullptr, 0, true, false);
}
