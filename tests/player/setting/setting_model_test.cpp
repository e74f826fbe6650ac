// The change-model dialog and its role page against the real game server: the
// seen roles of "UnlockRole" (absent, and the enter-game default of the role
// in use only), the badges, the score level, the choice dialog's unlock
// sequence with the score-up dialog, and the role change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/Cookie.h"
#include "engine/anim_events.h"
#include "engine/ui/slider.h"
#include "flow/ConditionModule.h"
#include "player/setting/SettingModelDialogs.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "tests/player/setting/setting_fixture.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/effects/UIEffect.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace card_testing {
namespace {

constexpr const char* kModelPlayerInfo = "main.logic_player_information.on_updatePlayerInfo";

class SettingChangeModelTest : public SettingTest {
protected:
    void Catalogue() override {
        SettingTest::Catalogue();
        for (auto& table : config.extra) {
            if (table.name == "t_hero_unlock")
                table.rows = {{"r1", "1", "Ann", "0", "first", "0", "m1", "", "h1"},
                              {"3", "3", "Three", "100", "third", "0", "m3", "", "h3"},
                              {"5", "2", "Five", "50", "fifth", "7", "m5", "", "h5"},
                              {"r90", "4", "R90", "90", "", "0", "m1", "", "h1"},
                              {"r30", "5", "R30", "30", "", "7", "m3", "", "h3"},
                              {"r200", "6", "R200", "200", "", "0", "m1", "", "h1"}};
            if (table.name == "t_modelScore")
                table.rows = {{"1", "L1", "0,100", "plus one", "lv1"}, {"2", "L2", "100,300", "plus two", "lv2"}};
            if (table.name == "t_condition") table.rows = {{"7", "r", "p", "win seven"}};
        }
    }
    void SetUp() override {
        SettingTest::SetUp();
        testing_support::WriteModelTemplates(device_root / "Resources", {"m1", "m3", "m5"});
        Cookie::InitCookiesPrivate("p-1");
        conditions = testing_support::LoadModule<ConditionModule>();
        for (RedDotNode* node : std::initializer_list<RedDotNode*>{&RedDotManager::playerRole(), &RedDotManager::playerPet(),
                                                                   &RedDotManager::playerFrame()})
            node->flag(false);
        RedDotManager::CheckPlayerHeadNode();
        peer.reply(kModelPlayerInfo,
                   Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", false}, {"playerInfo", PlayerMap("p-1")}}));
    }
    void Roles(const eng::Json& roles) {
        peer.reply(SettingRolePage::kCheckCmd, Rule(Rule::Kind::Now, "", eng::Json{{"roles", roles}}));
    }
    // The settings screen, then its change-model dialog on the role tab.
    SettingRolePage* Open() {
        view = Enter();
        if (!view) return nullptr;
        view->ChangeModel();
        Settle();
        advance(1);
        Settle();
        return Page();
    }
    std::shared_ptr<SettingChangeModelDialog> Dialog() const { return view ? view->SettingChangeModelDialog : nullptr; }
    SettingRolePage* Page() const {
        auto dialog = Dialog();
        auto tabs = dialog && dialog->wrapper ? dialog->wrapper->optionToggles.lock() : nullptr;
        if (!tabs) return nullptr;
        try {
            return dynamic_cast<SettingRolePage*>(tabs->GetPage(0));
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    // The items under GO_ModelContent, in order, by role id.
    static std::vector<std::string> Order(SettingRolePage& page) {
        std::vector<std::string> ids;
        eng::Transform& content = page.wrapper->GO_ModelContent->transform();
        for (int i = 0; i < content.child_count(); ++i)
            for (const auto* cache : {&page.unlockCache, &page.lockCache})
                for (const auto& [id, item] : *cache)
                    if (item && item->gameObject.get() == &content.child(i).owner()) ids.push_back(id);
        return ids;
    }
    static std::shared_ptr<SettingShowModelItem> Item(SettingRolePage& page, const std::string& id) {
        if (auto it = page.unlockCache.find(id); it != page.unlockCache.end()) return it->second;
        if (auto it = page.lockCache.find(id); it != page.lockCache.end()) return it->second;
        return nullptr;
    }
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    static float Gray(const eng::Ref<eng::SceneObject>& model) {
        auto* effect = model ? model->get<UIEffect::PaletteEffect>() : nullptr;
        return effect ? effect->gray : -1;
    }
    static bool Animating(const eng::Ref<eng::SceneObject>& model) {
        auto* a = model ? model->get_in_children<eng::Animator>(true) : nullptr;
        return a && a->enabled();
    }
    static std::optional<std::string> Seen() { return Cookie::GetPrivate(SettingRolePage::kCookie); }
    static void Click(const Hot<UIButton>& button) {
        if (auto b = button.lock()) b->onClick().invoke();
    }

    SettingView* view = nullptr;
    std::shared_ptr<ConditionModule> conditions;
};

TEST_F(SettingChangeModelTest, WithoutTheCookieEveryUnlockedRoleIsSeenAndTheScoreLevelShows) {
    ASSERT_FALSE(Seen());
    Roles({"r1", 3});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page && page->wrapper) << Logs();
    EXPECT_EQ(Seen(), std::optional<std::string>("r1,3"));
    EXPECT_EQ(page->unlockRoleIds, (std::vector<std::string>{"r1", "3"}));
    EXPECT_EQ(Order(*page), (std::vector<std::string>{"r1", "3", "5", "r90", "r30", "r200"}));
    EXPECT_FALSE(RedDotManager::playerRole().flag());
    EXPECT_FALSE(RedDotManager::playerHead().flag());
    auto current = Item(*page, "r1"), seen = Item(*page, "3"), locked = Item(*page, "5");
    ASSERT_TRUE(current && seen && locked);
    EXPECT_TRUE(Shown(current->wrapper->GO_Using));
    EXPECT_FALSE(Shown(current->wrapper->GO_LOCK));
    EXPECT_FALSE(Shown(seen->wrapper->GO_LOCK));
    EXPECT_FALSE(Shown(seen->wrapper->GO_Using));
    EXPECT_EQ(Gray(seen->model), 1.0f);
    EXPECT_TRUE(Shown(locked->wrapper->GO_LOCK));
    EXPECT_FLOAT_EQ(Gray(locked->model), 0.1f);
    EXPECT_EQ(LabelOf(seen->wrapper->title), "Three");
    // Seen roles 0 + 100 stand on the second level.
    auto& w = *page->wrapper;
    EXPECT_EQ(LabelOf(w.ScoreText), "100/300");
    EXPECT_EQ(LabelOf(w.ScoreLevelText), "L2");
    EXPECT_NEAR(w.Slider_Scroll->value(), 1.0f / 3, 1e-5);
    // Tabs: titles in both labels, the slide-in back at its place.
    auto tabs = Dialog()->wrapper->optionToggles.lock();
    ASSERT_TRUE(tabs && tabs->Count() == 3);
    auto option = UIWrapper::UIWrapper_ModelOptions::BindValue(*tabs->GetItem(2)->gameObject);
    EXPECT_EQ(LabelOf(option->SelectText), "[1072]");
    EXPECT_EQ(LabelOf(option->UnselectTest), "[1072]");
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(*w.GO_ModelContent)->anchored_position().x, 0);
}

TEST_F(SettingChangeModelTest, TheEnterGameDefaultShowsEveryOtherUnlockedRoleAsNew) {
    Cookie::SetPrivate(SettingRolePage::kCookie, "r1");
    Roles({"r1", "3", "r90"});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page) << Logs();
    EXPECT_EQ(Order(*page), (std::vector<std::string>{"3", "r90", "r1", "5", "r30", "r200"}));
    EXPECT_TRUE(RedDotManager::playerRole().flag());
    EXPECT_TRUE(RedDotManager::playerHead().flag());
    EXPECT_TRUE(RedDotManager::changeModel().flag());
    EXPECT_TRUE(Shown(Dialog()->wrapper->GO_RoleRedPoint));
    auto fresh = Item(*page, "3");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(Shown(fresh->wrapper->GO_LOCK));
    EXPECT_FLOAT_EQ(Gray(fresh->model), 0.1f);
    EXPECT_FALSE(Animating(fresh->model));
    // The lock shakes without end.
    advance(3.3);
    EXPECT_NE(fresh->wrapper->GO_LOCK->transform().local_rotation(), eng::Quat::identity());
    // Seen only when clicked: ",3" joins the list.
    fresh->onClick().invoke();
    Settle();
    EXPECT_EQ(Seen(), std::optional<std::string>("r1,3"));
}

}  // namespace
}  // namespace card_testing
