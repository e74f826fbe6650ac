#pragma once
// The card draw against the real game server: the award fixture (hero 1001,
// its debris, the resource catalogue, the local player "p-1", a UI root with
// the award and card templates) with the card-draw templates, language rows
// that read as their ids but for a few composed ones, and a stand-in of the
// draw screen holding the two pack badges.
#include <memory>
#include <string>
#include <vector>

#include "framework/HotGameObjectExt.h"
#include "modes/ModeViews.h"
#include "modes/collection/carddraw/DivinationCardPackData.h"
#include "modes/collection/carddraw/DivinationTurtleBtnCtrl.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/carddraw_templates.h"
#include "ui/alerts/AlertWidgets.h"

namespace carddraw_testing {

using card_testing::Rule;

class CardDrawTest : public card_testing::AwardItemsTest {
protected:
    void SetUp() override {
        AwardItemsTest::SetUp();
        testing_support::WriteCardDrawTemplates(device_root / "Resources");
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            if (key == "453") return "T453{0}一";
            if (key == "451") return "T451({0})";
            return key;
        });
        viewGo = eng::SceneObject::create("DivinationView");
        view = HotGameObjectExt::AddHotComponent<DivinationView>(*viewGo);
        for (const char* name : {"GO_cat1RedPoint", "GO_cat2RedPoint"}) {
            auto point = eng::SceneObject::create(name, &viewGo->transform());
            point->set_active(false);
            view->RedPointList.push_back(point);
        }
    }
    // Heroes 1002 (orange), 1003 (blue) and 1004 (green) beside the blue 1001,
    // each with its debris row; hero 1001 has a class row.
    void Catalogue() override {
        AwardItemsTest::Catalogue();
        const std::pair<const char*, const char*> heroes[] = {{"1002", "4"}, {"1003", "2"}, {"1004", "1"}};
        for (const auto& [id, rarity] : heroes) {
            config.heroes.push_back(hero_db::WithCells(hero_db::Hero(id), {{"rarity", rarity}}));
            debrisRows.push_back({id, std::string("c") + id, "debris", "", "", "", "20", rarity, "1", "1", "0"});
        }
        config.cardJobs = {{"1", "骑兵", "job desc", "job_icon_1"}};
        // Hero 1001's design text and passive lines: 201 from level 1, none,
        // then 203 until level 5 and 202 from there.
        config.heroes[0] = hero_db::WithCells(config.heroes[0], {{"purpose_of_hero_design", "为战而生"},
                                                                 {"passiveSkill0", "1,201"},
                                                                 {"passiveSkill1", ""},
                                                                 {"passiveSkill2", "1,203;5,202"}});
    }
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        AwardItemsTest::TearDown();
    }

    // A pack record as the server sends it: pack "1" at position 1, no costs
    // and no free draws unless changed.
    static eng::Json Pack(eng::Json changes = eng::Json::object()) {
        eng::Json pack{{"id", "1"},
                       {"position", 1},
                       {"name", "黄猫"},
                       {"img", "btn1;btn10"},
                       {"desc", "d"},
                       {"costResStr", ";"},
                       {"freeTypeStr", "0;0"},
                       {"freeParamStr", "0;0"},
                       {"onceFreeCountToday", 0},
                       {"tenFreeCountToday", 0},
                       {"lastOnceFreeChouKaTime", 0},
                       {"lastTenFreeChouKaTime", 0}};
        for (auto& [key, value] : changes.items()) pack[key] = value;
        return pack;
    }
    std::shared_ptr<DivinationTurtleBtnCtrl> Group(const eng::Json& pack, std::function<void()> once = {},
                                                   std::function<void()> ten = {}, int groupId = 0) {
        return DivinationTurtleBtnCtrl::Show(&panel->transform(), DivinationCardPackData::Parse(pack), std::move(once),
                                             std::move(ten), view, groupId);
    }
    bool RedPoint(size_t i) const { return view->RedPointList[i]->active_self(); }
    bool Logged(eng::LogLevel level, const std::string& part) const {
        for (const auto& e : log->entries())
            if (e.level == level && e.text.find(part) != std::string::npos) return true;
        return false;
    }
    static size_t OpenMasks() {
        AlertLoading* l = AlertLoading::Instance();
        return l ? l->OpenIds().size() : 0;
    }
    // Frames of exactly 50 ms: the server clock the client runs moves with them
    // to the millisecond.
    void RunFor(double seconds) { step(static_cast<int>(seconds / 0.05 + 0.5), 0.05f); }

    eng::Ref<eng::SceneObject> viewGo;
    std::shared_ptr<DivinationView> view;
};

}  // namespace carddraw_testing
