// The battle test switches' panel on its template: fourteen rows in order
// showing the switches, a change setting its switch, and the switches'
// lifetime (kept across panels, back on at a restart).
#include <gtest/gtest.h>

#include "engine/ui/toggle.h"
#include "tests/tools/dev/dev_tools_fixture.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace {

const std::vector<std::pair<std::string, bool*>>& BattleTestRows() {
    static const std::vector<std::pair<std::string, bool*>> rows = {
        {"相机", &BattleTestDialog::EnableCamera},
        {"血条&Tips", &BattleTestDialog::EnableBloodBarAndTips},
        {"主动技能", &BattleTestDialog::EnableActiveSkill},
        {"被动技能", &BattleTestDialog::EnablePassiveSkill},
        {"军团AI Update", &BattleTestDialog::EnableCorpAI},
        {"武将AI Update", &BattleTestDialog::EnableHeroAI},
        {"武将移动Update", &BattleTestDialog::EnableHeroMove},
        {"小兵AI Update", &BattleTestDialog::EnablePawnAI},
        {"小兵移动Update", &BattleTestDialog::EnablePawnMove},
        {"小兵控制器Update", &BattleTestDialog::EnablePawnCtrlUpdate},
        {"小兵模型Update", &BattleTestDialog::EnablePawnModelUpdate},
        {"小兵视图Update", &BattleTestDialog::EnablePawnViewUpdate},
        {"小兵技能Update", &BattleTestDialog::EnablePawnSkillUpdate},
        {"小兵所有Update", &BattleTestDialog::EnablePawnUpdate},
    };
    return rows;
}

class BattleTestDialogTest : public testing_support::DevToolsTest {
protected:
    std::shared_ptr<BattleTestDialog> Open() {
        auto panel = BattleTestDialog::Show(&panel_object()->transform());
        step(1);
        return panel;
    }
    eng::SceneObject* panel_object() { return panel.get(); }
    static std::vector<eng::Toggle*> Rows(const BattleTestDialog& dialog) {
        std::vector<eng::Toggle*> rows;
        eng::Transform& grid = dialog.grid->transform();
        for (int i = 0; i < grid.child_count(); ++i) rows.push_back(grid.child(i).owner().get<eng::Toggle>());
        return rows;
    }
    static std::string LabelOf(const eng::Toggle& row) { return row.owner().get_in_children<eng::Text>(true)->text; }
};

TEST_F(BattleTestDialogTest, FourteenRowsInOrderShowTheSwitchesAndSetThem) {
    BattleTestDialog::EnableHeroMove = false;
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    const auto rows = Rows(*dialog);
    ASSERT_EQ(rows.size(), BattleTestRows().size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(BattleTestRows()[i].first);
        ASSERT_TRUE(rows[i]);
        EXPECT_EQ(LabelOf(*rows[i]), BattleTestRows()[i].first);
        EXPECT_TRUE(rows[i]->owner().active_self());
        EXPECT_EQ(rows[i]->is_on(), *BattleTestRows()[i].second);
    }
    // A click on each row flips its own switch only.
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(BattleTestRows()[i].first);
        const bool before = *BattleTestRows()[i].second;
        ASSERT_TRUE(Click(rows[i]->owner()));
        EXPECT_EQ(*BattleTestRows()[i].second, !before);
    }
    for (const auto& [label, flag] : BattleTestRows()) EXPECT_EQ(*flag, label == "武将移动Update") << label;

    // A later panel shows the values the earlier one left.
    eng::destroy_now(*dialog->gameObject);
    auto later = Open();
    const auto again = Rows(*later);
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i]->is_on(), *BattleTestRows()[i].second);

    // A restart brings every switch back on.
    eng::Engine::instance().reset();
    for (const auto& [label, flag] : BattleTestRows()) EXPECT_TRUE(*flag) << label;
}

TEST_F(BattleTestDialogTest, ARowShowsItsStateBeforeItsListenerHearsAnything) {
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    int heard = 0;
    // The template's row is on: showing "off" must not reach the listener.
    eng::Toggle* row = dialog->AddToggle("x", false, [&heard](bool) { ++heard; });
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->is_on());
    EXPECT_EQ(heard, 0);
    row->set_is_on(true);
    EXPECT_EQ(heard, 1);
}

}  // namespace
