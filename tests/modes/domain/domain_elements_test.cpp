// The domain map elements against a local game server: the building's idle
// and working looks and its level-up badge, the production-change label, and
// the map popup's two buttons.
#include "modes/DomainViews.h"
#include "modes/ModeDialogs.h"
#include "modes/adventure/AdventureResBuildingDialog.h"
#include "tests/modes/domain/domain_fixture.h"
#include "tests/support/domain_templates.h"
#include "tests/support/res_building_templates.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

using namespace domain_testing;
namespace looks = testing_support::domain_templates;

class DomainElementsTest : public DomainModuleTest {
protected:
    void SetUp() override {
        DomainModuleTest::SetUp();
        testing_support::WriteResBuildingTemplates(store);
        looks::WriteDomainPopup(store);
        for (int type : {1, 8}) looks::WriteDomainLook(store, Look(type), type);
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            return key == "1129" ? "L1129[{0}]" : "L" + key;
        });
    }
    static std::string Look(int type) { return "BuildOut/Tilemap/Prefabs/Look" + std::to_string(type) + ".prefab"; }
    std::shared_ptr<Domain> Building(int type) {
        return UIUtils::CreateUIElementWithParams<Domain>(UIRootCtrl::DefaultPanel(), Look(type), {});
    }
    static bool On(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
};

TEST_F(DomainElementsTest, TheLooksFollowTheirOwnTypeOnly) {
    auto look = Building(1);
    ASSERT_TRUE(look);
    EXPECT_FALSE(On(look->idle));
    EXPECT_FALSE(On(look->work)) << "ruins: neither look";
    domains->Init(eng::Json{{"start_time", 1}}, eng::Json::array({Record(1, 1, "", "u1"), Record(8, 1, "pcA", "u8")}));
    EXPECT_TRUE(On(look->idle));
    EXPECT_FALSE(On(look->work));
    ASSERT_TRUE(look->domain);
    EXPECT_EQ(look->config, domains->Get(1, 1));
    EXPECT_EQ(look->records, (std::vector<ResRecord>{{5, 1, 100}}));
    peer.reply_once(domain_commands::kDispatch, Rule(Rule::Kind::Now, "", eng::Json{{"domain", Record(8, 1, "")}}));
    domains->DispatchHeroes(8, "", {});
    Settle();
    EXPECT_TRUE(On(look->idle)) << "another type's change is not heard";
    peer.reply_once(domain_commands::kDispatch, Rule(Rule::Kind::Now, "", eng::Json{{"domain", Record(1, 1, "pcB")}}));
    domains->DispatchHeroes(1, "pcB", {});
    Settle();
    EXPECT_FALSE(On(look->idle));
    EXPECT_TRUE(On(look->work));

    const int listeners = domains->onDomainDataChanged.Count();
    eng::destroy_now(*look->gameObject);
    EXPECT_EQ(domains->onDomainDataChanged.Count(), listeners - 1) << "a disposed look stops following";
    Own(1, 100);  // a resource change reaches no disposed look
}

TEST_F(DomainElementsTest, TheBadgeNeedsALevelAboveTheBattleAndTheCostAndIsReTestedOnlyForItsResources) {
    auto look = Building(1);
    domains->Init(eng::Json{{"start_time", 1}}, eng::Json::array({Record(1, 1, "", "u1")}));
    EXPECT_FALSE(On(look->reddot)) << "battle 100101 not passed";
    battles->AddPassedBattle("100101");
    Own(1, 50);
    EXPECT_FALSE(On(look->reddot)) << "50 of the 100 the level costs";
    Own(1, 100);
    EXPECT_TRUE(On(look->reddot)) << "a record's resource re-tests the badge";

    // A resource outside the records does not re-test it; a record's does.
    look->reddot->set_active(false);
    Own(2, 7);
    EXPECT_FALSE(On(look->reddot));
    Own(1, 120);
    EXPECT_TRUE(On(look->reddot));

    struct Case {
        const char* name;
        int type;
        int level;
    };
    for (const Case& c : {Case{"at the highest level", 1, 2}, Case{"no level row", 1, 3}, Case{"a malformed cost", 8, 1}}) {
        SCOPED_TRACE(c.name);
        Own(1, 1000);
        auto building = Building(c.type);
        Session(eng::Json::array({Record(c.type, c.level, "")}));
        log->clear();
        building->OnDomainDataChanged(c.type);
        EXPECT_FALSE(building->CheckLevelupConditions());
        EXPECT_FALSE(On(building->reddot));
        if (c.level == 3) {
            EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no level row for level 3"));
        }
        if (c.type == 8) {
            EXPECT_TRUE(log->has(eng::LogLevel::Warning, "the cost \"5,1\" is no list of triples"));
        }
        eng::destroy_now(*building->gameObject);
    }
}

TEST_F(DomainElementsTest, AProductionChangeRisesAsALabelOverTheBuilding) {
    auto look = Building(1);
    domains->Init(eng::Json{{"start_time", 1}}, eng::Json::array({Record(1, 1, "pcA", "u1")}));
    look->OnProductChanged(12.0f, 15.9f);
    look->OnProductChanged(15.9f, 12.0f);
    std::vector<std::string> labels;
    std::vector<eng::SceneObject*> rising;
    for (const auto& c : UIRootCtrl::DefaultPanel()->owner().children())
        if (c->name().rfind("DomainUpgradeUI", 0) == 0) {
            rising.push_back(c.get());
            for (const auto& g : c->children())
                if (g->name() == "title") labels.push_back(HotGameObjectExt::GetHotComponent<UILabel>(*g)->content());
        }
    EXPECT_EQ(labels, (std::vector<std::string>{"+L1129[3]", " L1129[-3]"}));
    ASSERT_EQ(rising.size(), 2u);
    advance(1.6, 0.05f);
    for (const auto& c : UIRootCtrl::DefaultPanel()->owner().children())
        EXPECT_NE(c->name().rfind("DomainUpgradeUI", 0), 0u) << "gone once risen";
}

TEST_F(DomainElementsTest, EachPopupButtonOpensItsDialogBlurredWithTheTypeThenClosesThePopup) {
    Session(eng::Json::array({Record(1, 1, "pcA", "u1")}));
    // The building dialog asks for the owned amount of its cost.
    peer.reply("main.logic_res.on_getPlayerRes",
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"dynamic_data", {{"5", {{"1", {{"r_num", 10}}}}}}},
                              {"static_data", {{"5", {{"1", Static(1)}}}}}}));
    struct Case {
        const char* button;
        std::function<std::shared_ptr<UIDialog>()> dialog;
    };
    const Case cases[] = {{"dispatchBtn", [] { return std::static_pointer_cast<UIDialog>(Dialogs::DomainDispatchDialog()); }},
                          {"upgradeBtn", [] { return std::static_pointer_cast<UIDialog>(Dialogs::AdventureResBuildingDialog()); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto popup = UIUtils::CreateUIElementWithParams<DomainPopupUI>(UIRootCtrl::DefaultPanel(), DomainPopupUI::kPath, {1});
        UIRoot::ShowPopup(popup);
        eng::Transform* button = popup->transform->find(c.button);
        ASSERT_TRUE(button);
        HotGameObjectExt::GetHotComponent<UIButton>(button->owner())->onClick().invoke();
        frame(0.0f);
        EXPECT_TRUE(IsNone(popup)) << "the popup is gone";
        EXPECT_EQ(UIRoot::popup(), nullptr);
        auto dialog = c.dialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->shown());
        Settle();
        advance(0.6, 0.05f);
        dialog->Hide();
        advance(0.6, 0.05f);
    }
}

}  // namespace
