/*
 * Builds a battle-test panel with one toggle row for each developer switch. Show creates the panel
 * and runs Init, which pairs every label with the address of a switch and has AddToggle copy the
 * template row for it. A toggled row then writes straight into the shared switch, so the panel
 * keeps no state of its own.
 */
#include "tools/dev/switches/BattleTestDialog.h"

#include <utility>

#include "engine/log.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/LogicUtils.h"

void BattleTestDialog::RegisterMembers(eng::rt::ClassBuilder<BattleTestDialog>& c) {
    c.field("TemplateToggle", &BattleTestDialog::TemplateToggle);
    c.field("grid", &BattleTestDialog::grid);
}

std::shared_ptr<BattleTestDialog> BattleTestDialog::Show(eng::Transform* parent) {
    auto panel = LogicUtils::AddHotChild<BattleTestDialog>(parent, kPath, false);
    if (panel) panel->Init();
    return panel;
}

// Run once per panel: rows are appended and none are removed first, so a second call would double
// them.
void BattleTestDialog::Init() {
    const std::pair<const char*, bool*> rows[] = {
        {"相机", &EnableCamera},
        {"血条&Tips", &EnableBloodBarAndTips},
        {"主动技能", &EnableActiveSkill},
        {"被动技能", &EnablePassiveSkill},
        {"军团AI Update", &EnableCorpAI},
        {"武将AI Update", &EnableHeroAI},
        {"武将移动Update", &EnableHeroMove},
        {"小兵AI Update", &EnablePawnAI},
        {"小兵移动Update", &EnablePawnMove},
        {"小兵控制器Update", &EnablePawnCtrlUpdate},
        {"小兵模型Update", &EnablePawnModelUpdate},
        {"小兵视图Update", &EnablePawnViewUpdate},
        {"小兵技能Update", &EnablePawnSkillUpdate},
        {"小兵所有Update", &EnablePawnUpdate},
    };
    // The switches outlive every panel, so the rows may hold them directly.
    for (const auto& [label, flag] : rows) AddToggle(label, *flag, [flag = flag](bool on) { *flag = on; });
    // The grid lays out children it had when enabled; the rows came later.
    if (grid)
        if (auto* layout = grid->get<eng::LayoutGroup>()) layout->set_dirty();
}

eng::Toggle* BattleTestDialog::AddToggle(const std::string& label, bool defaultV, std::function<void(bool)> callback) {
    // With either reference unset, each of Init's fourteen calls logs this and the panel stays
    // without rows.
    if (!TemplateToggle || !grid) {
        eng::log::error("BattleTestDialog: the template row or the grid is missing");
        return nullptr;
    }
    eng::Ref<eng::SceneObject> row = eng::instantiate(*TemplateToggle, &grid->transform());
    row->transform().set_local_position({0, 0, 0});
    row->transform().set_local_scale({1, 1, 1});
    // Lets the scene keep the template itself inactive while its copies show.
    row->set_active(true);
    if (auto* text = row->get_in_children<eng::Text>(true)) text->set_text(label);
    auto* toggle = row->get<eng::Toggle>();
    if (!toggle) return nullptr;
    // Set before the listener is attached, so showing the initial value never calls the callback.
    toggle->set_is_on(defaultV);
    toggle->on_value_changed.add_listener(std::move(callback));
    return toggle;
}
