/*
 * Prepares a running domain module on top of the resource fixture and gives tests short ways to
 * feed it data. SetUp loads the tables and modules in order of need, with the cards in place
 * before the domain module, and then enters it. Tests usually begin with Session, which restarts
 * the module with chosen records, and then read the shared trace and log. TearDown fails a test
 * that leaves a mask or a request open.
 */
#pragma once
// The domain screens against a local game server: the resource fixture with
// the domain level rows (types 1 to 7), the star bonuses, hero 1001's card
// tables with two cards "pcA" and "pcB" (rarity 2: 0.05, star 2: 0.02), the
// player's bonuses and the museum, and the domain module loaded and entered;
// its events are traced.
#include <algorithm>
#include <cstring>
#include <set>

#include "cards/CardModule.h"
#include "modes/adventure/HookGetRewardViewCtrl.h"
#include "modes/modules/DomainModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/AwardReceiveDialog.h"
#include "player/BuffModule.h"
#include "player/ResourceData.h"
#include "tests/cards/hero_fixture.h"
#include "tests/modes/adventure/resource_fixture.h"
#include "tests/support/hook_reward_templates.h"

namespace domain_testing {

using modes_testing::Rule;
using testing_support::Cells;
using testing_support::ConfigTable;

// Builds one level row with every cell as text. An award is a flat list of triples such as
// "5,1,30", the interval is in seconds, and conditions are joined by ";;". Empty conditions leave
// the row with no demands of its own.
inline Cells LevelRow(int type, int level, const std::string& award, const std::string& interval,
               const std::string& conditions = "") {
    return {{"type", std::to_string(type)},
            {"level", std::to_string(level)},
            {"name", "d" + std::to_string(type) + "-" + std::to_string(level)},
            {"path", "p"},
            {"icon", "i"},
            {"drop", "CommonAtlas/drop"},
            {"levelup_conditions", conditions},
            {"certainAwardRes", award},
            {"uncertainAwardRes", "6,1,1"},
            {"tips", ""},
            {"describe", "[]"},
            {"interval", interval}};
}

class DomainModuleTest : public modes_testing::ResourceFixture {
protected:
    // Types 1 and 8 have a second level, so their level 1 has something to rise to; for type 8
    // that leaves the malformed cost as the obstacle. The other types have one row each and are
    // therefore at their highest level from the start.
    static std::vector<Cells> Levels() {
        return {LevelRow(1, 1, "5,1,30", "60", "battle=100101;;res=5,1,100"), LevelRow(1, 2, "5,1,30", "60"),
                // A cycle of no length, an empty produce, a tower, a negative cycle.
                LevelRow(2, 1, "5,2,12", "0"), LevelRow(3, 1, "", "60"), LevelRow(4, 1, "5,1,10", "60"),
                LevelRow(5, 1, "5,2,6", "-5"),
                // Two produce triples; a short produce.
                LevelRow(6, 1, "5,1,30,5,2,10", "60"), LevelRow(7, 1, "5,1", "60"),
                // A cost that is no list of triples.
                LevelRow(8, 1, "5,1,30", "60", "res=5,1"), LevelRow(8, 2, "5,1,30", "60"),
                // A ten-minute cycle.
                LevelRow(10, 1, "5,1,30", "600")};
    }
    std::vector<ConfigTable> MoreTables() override {
        std::vector<ConfigTable> tables{ConfigTable::FromCells("t_domain_level", Levels()),
                                        ConfigTable{"t_domain_star", {"star", "addition"}, {{"0", "0"}, {"1", "0.1"}}}};
        hero_db::Config heroes;
        heroes.heroes.push_back(hero_db::Hero("1002"));
        // Rarity 2 and card star 2: 0.05 and 0.02.
        heroes.cardStars = {{"0", "", "10"}, {"1", "", "20"}, {"2", "0.02", "30"}};
        for (auto& table : heroes.Tables()) {
            // The hero tables with these two names are left out, so the hero set's rows for them
            // never reach the returned list.
            static const std::set<std::string> kCityOwn{"t_function_unlock_config", "t_resourece_info"};
            if (kCityOwn.count(table.name)) continue;
            // The rarity table is replaced whole before it is added, because the domain bonus
            // needs a domain_addition column; rarity 2 gets 0.05 there.
            if (table.name == "t_card_rarity")
                table = {"t_card_rarity", {"id", "name", "img", "split_award_res", "domain_addition", "max_star"},
                         {{"2", "r2", "", "", "0.05", "5"}}};
            tables.push_back(std::move(table));
        }
        return tables;
    }
    // The base goes first because the store and log used below belong to it. The order after that
    // matters too: templates are written before modules load, and the cards are entered and filled
    // before the domain module is loaded.
    void SetUp() override {
        ResourceFixture::SetUp();
        testing_support::WriteHookRewardTemplates(store);
        testing_support::LoadCommonModule();
        testing_support::LoadModule<ResourceModule>();
        cards = testing_support::LoadModule<CardModule>();
        buffs = std::static_pointer_cast<BuffModule>(Modules::Add(BuffModule::Command, std::make_shared<BuffModule>()));
        museum = testing_support::LoadModule<MuseumModule>();
        cards->OnEnter();
        for (const char* pcid : {"pcA", "pcB"})
            cards->AddCard(std::make_shared<CardHeroModel>(hero_db::Shared(hero_db::Record(pcid, 1, 2)), std::nullopt));
        // Clearing the log here limits loadLog to warnings and errors raised while the domain
        // module loads, such as those about bad level rows. The log is cleared again at the end,
        // so a test sees only its own entries.
        log->clear();
        domains = testing_support::LoadModule<DomainModule>();
        loadLog.clear();
        for (const auto& e : log->entries())
            if (e.level >= eng::LogLevel::Warning) loadLog.push_back(e.text);
        // The listeners are added before OnEnter, so events raised while entering are traced as
        // well. A change to type 3 appears as "domain:3".
        domains->onDomainDataChanged.AddListener([this](int type) { trace.push_back("domain:" + std::to_string(type)); });
        domains->onDomainRewardDataChanged.AddListener([this] { trace.push_back("reward"); });
        domains->OnEnter();
        log->clear();
    }
    // The two checks run before the modules exit, while anything the test left open can still be
    // seen. The domain module exits before the cards, the reverse of the order in which they were
    // entered.
    void TearDown() override {
        EXPECT_TRUE(OpenMasks().empty()) << "no loading mask is left open";
        EXPECT_EQ(OpenBoxes(), 0) << "no request is left waiting";
        domains->OnExit();
        cards->OnExit();
        ResourceFixture::TearDown();
    }
    // Sends the bonus module a complete attributes answer in which one domain type has a
    // percentage and the card groups are empty.
    void Buff(int type, float percent) {
        buffs->ProcessDefaultRespond({{"attributes",
                                       {{"domain_attribute_percents", {{std::to_string(type), percent}}},
                                        {"card_attribute_values", eng::Json::object()},
                                        {"card_attribute_percents", eng::Json::object()},
                                        {"card_dynasty_attribute_values", eng::Json::object()}}}});
    }
    // The interval is 60 for every type, even where the level row says otherwise, as for type 10
    // with 600. An empty heroes text means an idle domain.
    static eng::Json Record(int type, int level, const std::string& heroes, const std::string& items = "", int star = 1) {
        return {{"type", type}, {"level", level}, {"star", star}, {"heroes", heroes}, {"items", items}, {"interval", 60}};
    }
    // A new session holding these domains.
    void Session(const eng::Json& list, const eng::Json& reward = eng::Json{{"start_time", 1000}}) {
        // Leaving and entering again comes before Init, so the new records don't land on top of
        // the previous session. The trace is cleared last, which drops the events that Init itself
        // raised.
        domains->OnExit();
        domains->OnEnter();
        domains->Init(reward, list);
        trace.clear();
    }
    // A resource-change record: a gain to `after`.
    static eng::Json Gain(const char* part, int id, int64_t after, int64_t added) {
        // The id is used as a text key in both data parts. The new total is a number while the
        // added amount is text: a gain of 30 up to 130 gives r_num 130 and add_num "30".
        const std::string key = std::to_string(id);
        return {{part,
                 {{"common",
                   {{"dynamic_data", {{"5", {{key, {{"r_num", after}, {"add_num", std::to_string(added)}}}}}}},
                    {"static_data", {{"5", {{key, Static(id)}}}}}}}}}};
    }
    // Returns the first live reward panel under the default panel, or null if there is none. A
    // child can exist while its component is already gone, so both are checked.
    static std::shared_ptr<HookGetRewardViewCtrl> Panel() {
        for (const auto& c : UIRootCtrl::DefaultPanel()->owner().children())
            if (!c->destroyed())
                if (auto p = HotGameObjectExt::GetHotComponent<HookGetRewardViewCtrl>(*c); p && !IsNone(p)) return p;
        return nullptr;
    }
    // The answer's content is ignored. Writing "callback" into the same trace as the events lets a
    // test check which came first.
    ZRCallBackobject Callback() {
        return ZRCallBackobject([this](const eng::Json&) { trace.push_back("callback"); });
    }

    std::shared_ptr<CardModule> cards;
    std::shared_ptr<BuffModule> buffs;
    std::shared_ptr<MuseumModule> museum;
    std::shared_ptr<DomainModule> domains;
    std::vector<std::string> trace;
    std::vector<std::string> loadLog;
};

}  // namespace domain_testing
