#pragma once
// The four-corps Adventure battle "9001" of the acceptance test, as a fixture:
// Army1's corps A (infantry, DeadBattle, h1) and B (archers, HoldFast, h2)
// against the monster deck's C (infantry, Entice, h3) and D (archers,
// DeadBattle, h4), six soldiers each, 45 frames a second, frames of 1/45 s,
// seed 42. `RunOnce` plays the formation phase (h2 out of the deck and back,
// B to HoldFast, C to Intercept), the HUD's start and the fight, and gives
// its trace: every battle command with its parameters, the bus events 101,
// 201, 203, 206 and 207 with their bids, and a hash of every unit's position
// every 45 frames. The HUD's deck save goes to a game server peer on
// 127.0.0.1 that holds its answer. A larger line-up (more heroes a side, more soldiers) is
// set in a derived fixture's constructor, for the frame benchmark.
#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/HotApp.h"
#include "battle/BattleModule.h"
#include "battle/ai/CorpBaseAI.h"
#include "battle/ai/PawnBaseAI.h"
#include "battle/ai/ZRBattlePathFind.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BChronosComp.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BSettlementData.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleNet.h"
#include "battle/core/EventDef.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/skills/AttackEffectBase.h"
#include "battle/skills/SkillManager.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "battle/view/BattleFieldUIController.h"
#include "battle/view/KillHeroTip.h"
#include "cards/CardGroupModel.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "engine/random.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/battle_feedback_templates.h"
#include "tests/support/game_server_peer.h"

namespace battle_testing {


using testing_support::WithCells;

// The army factory fixture's card tables and builders, reachable from here.
using CorpsBattleCards = army_factory_testing::ArmyFactoryCards;

// Cell `column` of the row whose first cell is `id` (none: appends a row copied from `copyOf`).
inline void CorpsBattleSet(ConfigTable& table, const std::string& id, const std::string& column, const std::string& value) {
    size_t c = 0;
    while (c < table.columns.size() && table.columns[c] != column) ++c;
    ASSERT_LT(c, table.columns.size()) << table.name << " has no " << column;
    for (auto& row : table.rows)
        if (row.front() == id) {
            row[c] = value;
            return;
        }
    ADD_FAILURE() << table.name << " has no row " << id;
}
inline void CorpsBattleCopyRow(ConfigTable& table, const std::string& from, const std::string& id) {
    for (const auto& row : table.rows)
        if (row.front() == from) {
            auto copy = row;
            copy.front() = id;
            table.rows.push_back(std::move(copy));
            return;
        }
    ADD_FAILURE() << table.name << " has no row " << from;
}
// Appends `cells` as a row by column name; a column the table lacks joins it, empty in the older rows.
inline void CorpsBattleAddRow(ConfigTable& table, const Cells& cells) {
    for (const auto& [column, value] : cells)
        if (std::find(table.columns.begin(), table.columns.end(), column) == table.columns.end()) {
            table.columns.push_back(column);
            for (auto& row : table.rows) row.emplace_back();
        }
    std::vector<std::string> row(table.columns.size());
    for (const auto& [column, value] : cells)
        row[static_cast<size_t>(std::find(table.columns.begin(), table.columns.end(), column) - table.columns.begin())] = value;
    table.rows.push_back(std::move(row));
}
inline ConfigTable* CorpsBattleTable(std::vector<ConfigTable>& tables, const std::string& name) {
    for (auto& t : tables)
        if (t.name == name) return &t;
    return nullptr;
}

class CorpsBattleFixture : public BattleFixture {
protected:
    static constexpr int kFightCap = 8100;
    static constexpr int kH1 = 10000101, kH2 = 10000201, kH3 = 30000101, kH4 = 30000201;
    static constexpr int kCorpsA = 10000100, kCorpsB = 10000200, kCorpsC = 30000100, kCorpsD = 30000200;
    // The skills: h1's active strike, mute and mark, h3's knock-back, and a
    // plain active of the archers; h2's passive heal on every third damage it
    // takes; h1's passive that only the strike's third mark on a unit casts.
    static constexpr int kH1Skill = 51, kH3Skill = 53, kArcherSkill = 54, kH2Passive = 55, kMarkSkill = 56,
                         kFieldSkill = 60;
    static constexpr int kMarkCount = 3, kMarkSeconds = 20, kH2Heal = 50, kH2HealEvery = 3;

    // The rate the outcome in corps_battle.expect holds at (units are driven per frame).
    static constexpr int kFramesPerSecond = 45;
    Clock clock() const override { return {kFramesPerSecond, 1.0f / kFramesPerSecond, 42, true}; }
    // The line-up: heroes a side (at most five; beyond the first two they
    // alternate infantry and archers, DeadBattle) and soldiers a corps.
    int heroesPerSide = 2, soldiers = 6;
    // The battle time the HUD counts down (the fight's cap is shorter).
    virtual int BattleSeconds() const { return 300; }

    std::vector<ConfigTable> Tables() override {
        std::vector<ConfigTable> tables = CorpsBattleCards::CardTablesWith(
            {{"nomal_battle_time", std::to_string(BattleSeconds())}, {"pvp_battle_time", "90"}, {"max_morale", "100"},
             {"max_cd_reduce_percent", "30"}, {"cd_reduce_factor", "100"}, {"skill_affect_grow_ratio", "5"}});
        // h1 and h3 lead infantry (troop 1); h2 and h4 archers (troop 6: the
        // Archer AI, a weapon whose attack reaches 40 on a parabola).
        ConfigTable& heroes = *CorpsBattleTable(tables, "t_card_hero_mem_map");
        for (const auto& [id, troop, skill] : std::vector<std::tuple<std::string, std::string, int>>{
                 {"1001", "1", kH1Skill}, {"1002", "6", kArcherSkill}, {"1003", "1", kH3Skill}, {"1004", "6", kArcherSkill}}) {
            CorpsBattleSet(heroes, id, "default_pawn_mem_map", troop);
            CorpsBattleSet(heroes, id, "activeSkill", "1," + std::to_string(skill));
        }
        CorpsBattleSet(heroes, "1001", "passiveSkill0", "1," + std::to_string(kMarkSkill));
        CorpsBattleSet(heroes, "1002", "passiveSkill0", "1," + std::to_string(kH2Passive));
        ConfigTable& troops = *CorpsBattleTable(tables, "t_card_pawn_mem_map");
        CorpsBattleCopyRow(troops, "1", "6");
        CorpsBattleSet(troops, "6", "ai_id_mem_map", "1");
        CorpsBattleSet(troops, "6", "weapon_id_mem_map", "10");
        CorpsBattleSet(troops, "6", "pawn_name", "pawn6");
        // Command 50 leads six soldiers of either troop; twice the soldiers'
        // count leads that many, two command apiece.
        for (const char* troop : {"1", "6"}) CorpsBattleSet(troops, troop, "command_use", soldiers == 6 ? "8" : "2");
        if (soldiers != 6)
            for (const char* id : {"1001", "1002", "1003", "1004"})
                CorpsBattleSet(heroes, id, "base_command", std::to_string(2 * soldiers));
        ConfigTable& weapons = *CorpsBattleTable(tables, "t_model_weapon_mem_map");
        CorpsBattleCopyRow(weapons, "9", "10");
        CorpsBattleSet(weapons, "10", "atk_skill_mem_map", "42");
        ConfigTable& attacks = *CorpsBattleTable(tables, "t_skill_attack_mem_map");
        CorpsBattleCopyRow(attacks, "41", "42");
        CorpsBattleSet(attacks, "42", "max_range", "40");
        CorpsBattleSet(attacks, "42", "ballistic", "2");
        // The arc: a horizontal speed of 30 and a downward pull of 120, so a
        // shot at the full 40 is in the air for 4/3 s. Without them the arc
        // would end as it starts.
        CorpsBattleSet(attacks, "42", "ballistic_parameter", "30,120");
        // The actives, issued without an action (no animator plays them here).
        auto active = [](int id, const std::string& affects, const std::string& bases, const std::string& durations,
                         const std::string& cool) {
            return WithCells(hero_db::Passive(std::to_string(id), affects, bases, "0"),
                             {{"issue_type", "3"}, {"skill_targets", "3"}, {"radius", "60"}, {"max_range", "60"},
                              {"min_range", "0"}, {"max_tar", "5"}, {"cool", cool}, {"duration", durations},
                              {"grow_rate_target", "0,0,0"}, {"need_action", "0"}});
        };
        const std::string mark = std::to_string(kMarkCount) + "|" + std::to_string(kMarkSkill);
        *CorpsBattleTable(tables, "t_skill_mem_map") = ConfigTable::FromCells(
            "t_skill_mem_map", {active(kH1Skill, "9005,9001,9003", mark + ",30,1",
                                       std::to_string(kMarkSeconds) + ",0,2", "8"),
                                active(kH3Skill, "9002", "10", "1", "10"), active(kArcherSkill, "0", "10", "0", "8")});
        ConfigTable& affects = *CorpsBattleTable(tables, "t_skill_affect_mem_map");
        for (const Cells& row : std::vector<Cells>{
                 // 100 % of the caster's current Strength off the target's Hp, physical.
                 WithCells(skill_rows::Affect("9001", "100", "2"), {{"attri_change_depend_who", "1"},
                                                                    {"attri_depend_type", "101"},
                                                                    {"attri_change_depend_type", "2"},
                                                                    {"damage_type", "2"}}),
                 // A knock-back of 10.
                 WithCells(skill_rows::Affect("9002", "1301", "0"), {{"affect_duration_type", "1"}}),
                 // 5 off the Hp every second (the battle-field skill's 3 s).
                 WithCells(skill_rows::Affect("9004", "100", "2"), {{"affect_duration_type", "2"}, {"damage_type", "4"}}),
                 // Muted for 2 s, the old value restored.
                 WithCells(skill_rows::Affect("9003", "201", "3"),
                           {{"affect_duration_type", "1"}, {"attri_conflict_resolution", "1"}}),
                 // A mark, lasting: its third stack on a unit casts the skill its parameter names.
                 WithCells(skill_rows::Affect("9005", "2201", "0"), {{"affect_duration_type", "1"}}),
                 // 50 onto the Hp, a recovery.
                 WithCells(skill_rows::Affect("9006", "100", "1"), {{"damage_type", "3"}})})
            affects.rows.push_back(ConfigTable::FromCells("x", {row}).rows[0]);
        // The battle's field skill: at the fight's start on every hero.
        ConfigTable& passives = *CorpsBattleTable(tables, "t_skill_passive_mem_map");
        CorpsBattleAddRow(passives, WithCells(hero_db::Passive(std::to_string(kFieldSkill), "9004", "5", "20"),
                                              {{"skill_targets", "201"}, {"issue_type", "3"}, {"duration", "3"},
                                               {"cool", "0"}, {"max_range", "1000"}, {"min_range", "0"},
                                               {"radius", "0"}, {"max_tar", "0"}}));
        // h2: the heal on itself at every third damage it suffers.
        CorpsBattleAddRow(passives, WithCells(hero_db::Passive(std::to_string(kH2Passive), "9006",
                                                               std::to_string(kH2Heal), "121"),
                                              {{"trigger_parameter", std::to_string(kH2HealEvery)}, {"skill_targets", "1"},
                                               {"issue_type", "3"}, {"duration", "0"}, {"cool", "0"},
                                               {"max_range", "0"}, {"min_range", "0"}, {"radius", "0"},
                                               {"max_tar", "1"}}));
        // h1: nothing of its own sets it off (h1 is never healed); a mark casts it.
        CorpsBattleAddRow(passives, WithCells(hero_db::Passive(std::to_string(kMarkSkill), "0", "0", "205"),
                                              {{"skill_targets", "3"}, {"issue_type", "3"}, {"duration", "0"},
                                               {"cool", "0"}, {"max_range", "60"}, {"min_range", "0"},
                                               {"radius", "60"}, {"max_tar", "5"}}));
        for (auto& t : BattleFixture::Tables()) {
            if (t.name == "t_config") continue;
            if (t.name == "t_adv_battle_info") CorpsBattleSet(t, "9001", "battle_field_skill", std::to_string(kFieldSkill));
            tables.push_back(t);
        }
        // The AI scheme icons on the HUD.
        tables.push_back(ConfigTable{"t_scheme_bt_map",
                                     {"id", "icon_path"},
                                     {{"1", "scheme_1"}, {"2", "scheme_2"}, {"3", "scheme_3"}, {"4", "scheme_4"}}});
        return tables;
    }

    static constexpr const char* kSaveDeck = "main.logic_card_and_group.on_saveCardgroup";

    void SetUp() override {
        BattleFixture::SetUp();
        CorpsBattleCards::LoadCardModules();
        // The unit assets and the unit feedback (tips, bars, banners) join the battle scene's packs.
        testing_support::WriteBattleFeedbackTemplates(device_root / "unit_assets");
        // The null effect the archers' volleys aim at, placed on the ground point.
        testing_support::award_templates::WriteTemplate(device_root / "unit_assets",
                                                         BattleEffectWithCtrlPool::kNullEffect,
                                                         testing_support::award_templates::Node("NullEffect", eng::Json::array()));
        CorpsBattleCards::ShipBattleSceneWithUnits(device_root / "unit_assets");
        // The deck saves go to the game server, which holds its answers: a
        // read-back landing in whatever frame the bytes happen to arrive
        // would make the fight depend on the wall clock.
        peer.reply(kSaveDeck, testing_support::GameServerPeer::Rule(testing_support::GameServerPeer::Rule::Kind::Later));
        RpcClient::inst()->CreateTcpClient(peer.host(), peer.port(), "cn", [this] { connected = true; },
                                           [](const std::string&) {});
        // A fixed count of fixed frames (more only on a slow connect), so the
        // fight starts on the same clock whenever the connect completes.
        for (int i = 0; i < 45 || (!connected && i < 45 * 30); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        ASSERT_TRUE(connected) << "no connection to the game server";
    }
    void TearDown() override {
        BattleNet::SetCommandListener(nullptr);
        peer.release_later(0);
        HotApp::battleZRLog = false;
        BattleFixture::TearDown();
    }

    // A hero card leading the troop its catalogue row names.
    static std::shared_ptr<CardHeroModel> Hero(const std::string& pcid, int cardId) {
        eng::Json record = hero_db::Record(pcid);
        record["card_id"] = cardId;
        record["pawnData"]["pawn_id"] = cardId % 2 ? 1 : 6;
        return std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
    }
    std::shared_ptr<CardGroupModel> Deck(
        const std::vector<std::tuple<std::string, int, int, AISchemeType>>& heroes) const {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        for (const auto& [pcid, cardId, cell, scheme] : heroes) {
            deck->FormAddHero(Hero(pcid, cardId), cell);
            deck->SetPawnNum(pcid, soldiers);
            deck->SetAIScheme(pcid, static_cast<int>(scheme));
        }
        return deck;
    }
    FinishMatchData CorpsMatch() const {
        FinishMatchData data = Match(BattleMode::Adventure, "9001", "0");
        data.mainPid = "p1";
        std::vector<std::tuple<std::string, int, int, AISchemeType>> ours{{"h1", 1001, 3, AISchemeType::DeadBattle},
                                                                          {"h2", 1002, 8, AISchemeType::HoldFast}},
            theirs{{"h3", 1003, 3, AISchemeType::Entice}, {"h4", 1004, 8, AISchemeType::DeadBattle}};
        const int moreCells[] = {1, 5, 9};
        for (int i = 2; i < std::min(heroesPerSide, 5); ++i) {
            ours.emplace_back("h" + std::to_string(2 * i + 1), i % 2 ? 1002 : 1001, moreCells[i - 2], AISchemeType::DeadBattle);
            theirs.emplace_back("h" + std::to_string(2 * i + 2), i % 2 ? 1004 : 1003, moreCells[i - 2], AISchemeType::DeadBattle);
        }
        data.dicBattleCards.Set("p1", Deck(ours));
        data.dicBattleCards.Set("p2", Deck(theirs));
        data.lstPlayerDatas = {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                               std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, true)};
        return data;
    }

    // A command's parameters as text: numbers and texts as they are, target
    // lists as their bids, a status as its id, kind and parameters. Status
    // ids count on from battle to battle: they show less `gidBase`.
    static std::string ParamText(const std::any& p, int gidBase) {
        if (const int* v = std::any_cast<int>(&p)) return std::to_string(*v);
        if (const std::string* t = std::any_cast<std::string>(&p)) return "\"" + *t + "\"";
        if (const auto* lists = std::any_cast<std::shared_ptr<TargetLists>>(&p)) {
            std::string text = "[";
            if (*lists)
                for (const auto& group : **lists) {
                    text += "(";
                    for (const auto& unit : group) text += (unit && unit->model() ? std::to_string(unit->model()->Bid) : "-") + " ";
                    text += ")";
                }
            return text + "]";
        }
        if (const auto* s = std::any_cast<std::shared_ptr<ArmyStatus>>(&p)) {
            if (!*s) return "status null";
            const ArmyStatus& st = **s;
            return "status " + std::to_string(st.globalId - gidBase) + " sk " + std::to_string(st.skID) + " affect " +
                   std::to_string(st.affectId) + " attri " + std::to_string(static_cast<int>(st.attriType)) + " move " +
                   std::to_string(static_cast<int>(st.moveType)) + " param " + st.staticParam + "/" + st.dynamicParam +
                   " dur " + std::to_string(st.duration);
        }
        return "?";
    }

    // A removal text ("<gid>,<param>;...") and a status id, less `gidBase`.
    static std::string RemovalText(const std::any& p, int gidBase) {
        const std::string* text = std::any_cast<std::string>(&p);
        if (!text) return ParamText(p, gidBase);
        std::string out;
        std::stringstream entries(*text);
        for (std::string entry; std::getline(entries, entry, ';');) {
            const size_t comma = entry.find(',');
            out += GidText(std::string(entry.substr(0, comma)), gidBase) +
                   (comma == std::string::npos ? "" : entry.substr(comma)) + ";";
        }
        return out;
    }
    static std::string GidText(const std::any& p, int gidBase) {
        if (const int* v = std::any_cast<int>(&p)) return std::to_string(*v - gidBase);
        if (const std::string* t = std::any_cast<std::string>(&p)) {
            try {
                return std::to_string(std::stoi(*t) - gidBase);
            } catch (const std::exception&) {
                return *t;
            }
        }
        return ParamText(p, gidBase);
    }

    // The definitions every unit's skills share, as text: a skill's fields
    // are the configuration's and never change in a fight.
    static std::string SkillBaseText(const SkillBase& b) {
        std::ostringstream t;
        auto floats = [&t](const std::vector<float>& v) {
            for (float f : v) t << f << ",";
            t << ";";
        };
        t << b.ID << " " << b.Name << " " << b.CD << " " << static_cast<int>(b.IssueType) << " "
          << static_cast<int>(b.SkillTrigger) << " " << b.TriggerParameter << " " << b.targetAffectStr << " "
          << b.IsNeedAction << b.IsNeedTarget << " " << b.RangeLimit << " ";
        for (auto target : b.skillTargets) t << static_cast<int>(target) << ",";
        for (const auto& group : b.base_dps_target)
            for (const auto& v : group) t << v << ",";
        floats(b.MinRange);
        floats(b.MaxRange);
        floats(b.Radius);
        for (int n : b.MaxTargetsNumber) t << n << ",";
        for (const auto& d : b.Duration) floats(d);
        for (auto ballistic : b.Ballistic) t << static_cast<int>(ballistic) << ",";
        for (const auto& e : b.sRailEffect) t << e << ",";
        t << b.sIssueEffect;
        return t.str();
    }
    static std::map<std::string, std::string> SkillBases() {
        std::map<std::string, std::string> bases;
        auto add = [&bases](const std::string& owner, const std::shared_ptr<SkillInfo>& skill) {
            if (skill && skill->skBase) bases[owner + "/" + std::to_string(skill->ID)] = SkillBaseText(*skill->skBase);
        };
        for (const auto& [hero, skill] : SkillManager::Inst().heroSkills()) add(hero ? std::to_string(hero->Bid) : "-", skill);
        for (const auto& skill : SkillManager::Inst().battleFieldSkills()) add("field", skill);
        for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies())
            for (const auto* list : {&unit->model()->Skills, &unit->model()->AtkSkills, &unit->model()->PassiveSkills})
                for (const auto& skill : *list) add(std::to_string(bid), skill);
        return bases;
    }

    // The cooldown timer of the skill the skill registry holds for a hero.
    static float RegisteredCooldown(int bid) {
        for (const auto& [hero, skill] : SkillManager::Inst().heroSkills())
            if (hero && skill && hero->Bid == bid) return skill->CooldownTimer;
        return -1;
    }

    // One engine frame; its wall time in microseconds.
    double TimedFrame() {
        const auto t0 = std::chrono::steady_clock::now();
        Frames(1);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }

    static uint64_t PositionHash() {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, size_t n) {
            const auto* b = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
        };
        for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies()) {
            const eng::Vec3 at = unit->position();
            mix(&bid, sizeof bid);
            for (float f : {at.x, at.y, at.z}) mix(&f, sizeof f);
        }
        return h;
    }

    // What one run shows beyond its trace. Frames count from the fight's
    // start; `seq` orders commands and bus events as they came.
    struct Observed {
        bool check = false;  // the per-frame invariants and watches
        std::vector<std::string> violations;
        int endFrame = -1, victoryFrame = -1, finishes = 0;
        BattleResult result = BattleResult::NONE;
        struct Cmd {
            int seq, frame, globalFrame, ms;
            SyncCommand cmd;
            std::vector<std::string> args;
            std::shared_ptr<ArmyStatus> status;  // of an AddStatus
        };
        std::vector<Cmd> commands;
        struct Bus {
            int seq, frame, id, a, b;
            float damage;
        };
        std::vector<Bus> bus;
        std::vector<std::pair<int, int>> hpDrops, hpRises;  // frame, bid: the unit's Hp went down (up) in that frame
        std::map<int, std::vector<std::pair<int, int>>> corpsStates;  // corps: (frame, state) at each change
        std::map<int, std::vector<std::pair<int, int>>> morale;       // corps: (frame, morale) at each change
        std::map<int, std::vector<int>> muteEnds;                     // unit: frames IsMute went back to 0
        std::map<int, int> ms;                                        // frame: battle ms
        int finishFrame = -1;
        int h3Death = -1, cDefeat = -1;
        // h2's registered skill's cooldown at the end of the last frame, and
        // before (that value) and after h1's first issue.
        float h2Cd = -1, h2CdBefore = -1, h2CdAfter = -1;
        bool h1Issued = false;
        // The skills' definitions as the fight starts and as it ends.
        std::map<std::string, std::string> skillBasesAtStart, skillBasesAtEnd;
        bool irregularAfterDefeat = false;
        // The kill banner right after the first hero death.
        int killVictim = 0;
        bool killShown = false;
        std::string killText;
        eng::Color killSlash{};
        std::map<std::string, float> hpRatios;
        bool fieldSkillsCleared = false;
        int units = 0, aliveAfterSettle = 0;
        // Wall time of each engine frame: the formation phase's (units
        // standing, nothing decided) and the fight's.
        int formationFrames = 10;
        std::vector<double> formationUs, fightUs;
        std::vector<std::string> acts;
        BattleModule::StatisticsTable own, enemy;
        // unit: (frame, stacks of h1's strike's marks) at each change, from 0
        std::map<int, std::vector<std::pair<int, int>>> marks;
        // The paths of the flights seen under way; the flights under way and
        // parked once the fight's last frame ran, and once the battle closed.
        std::set<std::string> flightPaths;
        size_t liveAfterFight = 0, parkedAfterFight = 0, liveAfterClose = 0, parkedAfterClose = 0;
        int flightsSeen = 0;
        // (frame, caster) for each arc under way at the end of that frame.
        std::set<std::pair<int, int>> arcs;
        // The deck saves the game server got from this run.
        std::vector<eng::Json> saves;

        std::vector<const Cmd*> Commands(SyncCommand kind) const {
            std::vector<const Cmd*> found;
            for (const auto& c : commands)
                if (c.cmd == kind) found.push_back(&c);
            return found;
        }
        std::vector<const Bus*> Events(int id) const {
            std::vector<const Bus*> found;
            for (const auto& b : bus)
                if (b.id == id) found.push_back(&b);
            return found;
        }
    };

    // The registry, side lists, hero containers, positions, statuses and
    // attributes the fight must keep on every frame.
    static void CheckInvariants(Observed& seen, int f) {
        auto fail = [&](const std::string& what) {
            if (seen.violations.size() < 20) seen.violations.push_back("frame " + std::to_string(f) + ": " + what);
        };
        auto& armies = ArmyManager::Inst();
        auto in = [](const std::vector<ArmyRef>& list, const ArmyRef& unit) {
            return std::find(list.begin(), list.end(), unit) != list.end();
        };
        std::vector<int> alive, listed = armies.aliveArmyBidLst();
        for (const auto& [bid, unit] : armies.AllArmies())
            if (!unit->model()->IsDead) alive.push_back(bid);
        std::sort(listed.begin(), listed.end());
        std::sort(alive.begin(), alive.end());
        if (listed != alive) {
            std::string diff;
            for (int b : listed) if (!std::binary_search(alive.begin(), alive.end(), b)) diff += " +" + std::to_string(b);
            for (int b : alive) if (!std::binary_search(listed.begin(), listed.end(), b)) diff += " -" + std::to_string(b);
            fail("the living bid list is not the living units:" + diff);
        }
        std::set<int> gids;
        for (const auto& [bid, unit] : armies.AllArmies()) {
            const ArmyBaseModel& m = *unit->model();
            const bool local = in(armies.localAliveArmies(), unit), opponent = in(armies.opponentAliveArmies(), unit);
            if (!m.IsDead && local == opponent) fail(std::to_string(bid) + " is not in exactly one side list");
            if (m.IsDead && (local || opponent)) fail(std::to_string(bid) + " is dead but in a side list");
            if (!m.IsDead && m.CardType == CardType::Hero) {
                bool held = false;
                if (m.Faction == CardFaction::Army1)
                    for (const auto& [pcid, hero] : armies.localAliveHeros()) held = held || hero == unit;
                else
                    held = in(armies.opponentAliveHeros(), unit);
                if (!held) fail(std::to_string(bid) + " is a living hero outside its container");
            }
            const eng::Vec3 at = unit->position();
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
                fail(std::to_string(bid) + " has no finite position");
            if (m.ShieldValue.get() < 0) fail(std::to_string(bid) + " has a negative shield");
            if (const auto& statuses = m.StatusManager()) {
                if (m.IsDead && !statuses->Items().empty()) fail(std::to_string(bid) + " is dead and keeps statuses");
                for (const auto& item : statuses->Items())
                    if (item && item->status && !gids.insert(item->status->globalId).second)
                        fail("status id " + std::to_string(item->status->globalId) + " twice");
            }
        }
        // The grids: each cell counts the units whose field covers it.
        if (auto field = BattleFieldController::inst())
            for (const bool hero : {false, true}) {
                const ZRBattlePathFind& grid = hero ? *field->HeroPathFindManager : *field->PathFindManager;
                std::vector<int> expected(static_cast<size_t>(grid.gridCount), 0);
                for (const auto& [bid, unit] : armies.AllArmies()) {
                    const ZRPathFindMoveCtrl* move = unit->movement();
                    if (!move || (hero && !move->isHero)) continue;
                    const UnitField& cells = hero ? move->indexForHeroArr : move->indexArr;
                    for (int x = std::max(cells.ax, 0); x <= cells.dx && x < grid.xMax; ++x)
                        for (int z = std::max(cells.az, 0); z <= cells.dz && z < grid.zMax; ++z)
                            ++expected[static_cast<size_t>(grid.GridId(x, z))];
                }
                for (int id = 0; id < grid.gridCount; ++id) {
                    const int count = grid.gridHadArmyCount(id);
                    if (count < 0 || count != expected[static_cast<size_t>(id)])
                        fail(std::string(hero ? "hero" : "soldier") + " grid cell " + std::to_string(id) + " counts " +
                             std::to_string(count) + ", covered by " + std::to_string(expected[static_cast<size_t>(id)]));
                }
            }
        for (const auto& [bid, corps] : armies.AllCorps()) {
            const int morale = corps->model->Morale();
            if (morale < 0 || morale > 100) fail("corps " + std::to_string(bid) + " morale " + std::to_string(morale));
        }
        // Deliveries: each one under way is live and not parked; each parked
        // one is ended, off the update list and out of sight.
        for (const auto& flight : AttackEffectBase::LiveFlights()) {
            ++seen.flightsSeen;
            seen.flightPaths.insert(flight->fxPath());
            if (flight->_ballisticType == AttackBallistic::Parabola) seen.arcs.emplace(f, flight->_casterBid);
            if (!flight->isLive() || flight->_hasDestroy) fail("a flight on the update list has ended");
        }
        if (BattleEffectWithCtrlPool::HasInstance()) {
            std::set<std::string> paths = seen.flightPaths;
            paths.insert(BattleEffectWithCtrlPool::kNullEffect);
            for (const auto& path : paths)
                if (const auto* idle = BattleEffectWithCtrlPool::GetInstance().IdleEffects(path))
                    for (const auto& eff : *idle) {
                        if (eff->isLive()) fail("a flight of " + path + " is parked and live");
                        if (!eff->_hasDestroy) fail("a parked flight of " + path + " has not ended");
                        if (eff->transform() && eff->transform()->position() != BattleEffectWithCtrlPool::_hidePos)
                            fail("a parked flight of " + path + " is in sight");
                    }
        }
    }

    // The watches of one frame of the fight.
    void Watch(Observed& seen, int f, std::map<int, float>& hp, std::map<int, int>& mute, BattleFieldUIController& hud) {
        CheckInvariants(seen, f);
        for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies()) {
            const auto& statuses = unit->model()->StatusManager();
            const int stacks = statuses ? statuses->GetMarkStackCount(kH1Skill) : 0;
            auto& marks = seen.marks[bid];
            if (marks.empty() ? stacks != 0 : marks.back().second != stacks) marks.emplace_back(f, stacks);
        }
        seen.ms[f] = BChronosComp::TimeMS();
        seen.h2Cd = RegisteredCooldown(kH2);
        for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies()) {
            const float now = unit->model()->GetDynamic(AttributeType::Hp);
            if (auto it = hp.find(bid); it != hp.end() && now < it->second) seen.hpDrops.emplace_back(f, bid);
            if (auto it = hp.find(bid); it != hp.end() && now > it->second) seen.hpRises.emplace_back(f, bid);
            hp[bid] = now;
            const int m = static_cast<int>(unit->model()->GetDynamic(AttributeType::IsMute));
            if (mute[bid] != 0 && m == 0) seen.muteEnds[bid].push_back(f);
            mute[bid] = m;
        }
        for (const auto& [bid, corps] : ArmyManager::Inst().AllCorps()) {
            auto& states = seen.corpsStates[bid];
            const int state = corps->AI ? corps->AI->State() : -1;
            if (states.empty() || states.back().second != state) states.emplace_back(f, state);
            auto& morale = seen.morale[bid];
            if (morale.empty() || morale.back().second != corps->model->Morale())
                morale.emplace_back(f, corps->model->Morale());
        }
        auto h3 = ArmyManager::Inst().GetArmy(kH3);
        if (seen.h3Death < 0 && h3 && h3->model()->IsDead) seen.h3Death = f;
        auto c = ArmyManager::Inst().GetCorp(kCorpsC);
        if (seen.h3Death >= 0 && seen.cDefeat < 0 && c && c->AI && c->AI->isOnDefeat()) {
            seen.cDefeat = f;
            bool all = !c->model->pawns.empty();
            for (const auto& pawn : c->model->pawns)
                if (!pawn->model()->IsDead) all = all && dynamic_cast<PawnAI_Irregularly*>(pawn->AI()) != nullptr;
            seen.irregularAfterDefeat = all;
        }
        if (seen.killVictim == 0 && hud.killTips)
            for (const Observed::Bus* b : seen.Events(BEventID::ArmyDead)) {
                auto victim = ArmyManager::Inst().GetArmy(b->a);
                if (!victim || victim->model()->CardType != CardType::Hero) continue;
                seen.killVictim = b->a;
                auto tip = HotGameObjectExt::GetHotComponent<KillHeroTip>(*hud.killTips);
                seen.killShown = tip && hud.killTips->active_in_hierarchy();
                if (tip && tip->txtKill) seen.killText = tip->txtKill->text;
                if (tip && tip->SlashImg) seen.killSlash = tip->SlashImg->color;
                break;
            }
    }

    // One run of the script: the formation, the HUD's start, the fight to
    // its end (at most `cap` frames), the settlement. The trace as text.
    std::string RunOnce(Observed& seen, int cap = kFightCap) {
        // Units and corps tick on every 2nd and 5th global frame: each run
        // starts on the same phase of the counter.
        while (HotBehaviour::frameCount % 10 != 0) Frames(1);
        eng::Random::set_seed(42);
        std::ostringstream trace;
        int start = -1, seq = 0, gidBase = -1;
        auto at = [&] { return start < 0 ? -1 : frame() - start; };
        BattleNet::SetCommandListener([&](SyncCommand cmd, const NetParams& params) {
            Observed::Cmd c{seq++, at(), static_cast<int>(HotBehaviour::frameCount), BChronosComp::TimeMS(), cmd, {}, nullptr};
            trace << "f" << at() << " cmd " << static_cast<int>(cmd);
            for (const auto& p : params)
                if (const auto* s = std::any_cast<std::shared_ptr<ArmyStatus>>(&p); s && *s) {
                    c.status = *s;
                    if (gidBase < 0) gidBase = (*s)->globalId - 1;
                }
            for (size_t i = 0; i < params.size(); ++i) {
                c.args.push_back(ParamText(params[i], gidBase));
                trace << " " << (i == 2 && cmd == SyncCommand::RemoveStatus ? RemovalText(params[i], gidBase)
                                 : i == 2 && cmd == SyncCommand::ChangeAttributeByStatus ? GidText(params[i], gidBase)
                                                                                        : c.args.back());
            }
            trace << "\n";
            seen.commands.push_back(std::move(c));
        });
        auto owner = std::make_shared<int>(0);
        for (int id : {BEventID::IssueSkill, BEventID::ArmyDead, BEventID::AfterArmyDmg, BEventID::CorpEnterAttack,
                       BEventID::ArmySuicide, BEventID::FinishBattle})
            BGame::EventSystem().AddEventListener(id, eng::Delegate<void(IParam*)>([&, id](IParam* p) {
                                                      if (id == BEventID::FinishBattle) {
                                                          ++seen.finishes;
                                                          seen.finishFrame = at();
                                                          return;
                                                      }
                                                      Observed::Bus b{seq++, at(), id, 0, 0, 0};
                                                      if (auto* e = dynamic_cast<IssueSkillEvtParam*>(p)) {
                                                          b.a = e->casterBID, b.b = e->skID;
                                                          if (e->casterBID == kH1 && !seen.h1Issued) {
                                                              seen.h1Issued = true;
                                                              seen.h2CdBefore = seen.h2Cd;
                                                              seen.h2CdAfter = RegisteredCooldown(kH2);
                                                          }
                                                      }
                                                      if (auto* e = dynamic_cast<ArmyDeadEvtParam*>(p))
                                                          b.a = e->victimBID, b.b = e->casterBID;
                                                      if (auto* e = dynamic_cast<AfterArmyDmgEvtParam*>(p))
                                                          b.a = e->victimBID, b.b = e->casterBID, b.damage = e->damage;
                                                      if (auto* e = dynamic_cast<CorpEnterAttackEvtParam*>(p)) b.a = e->corpBID;
                                                      trace << "f" << b.frame << " bus " << id << " " << b.a << " " << b.b
                                                            << "\n";
                                                      seen.bus.push_back(b);
                                                  }),
                                                  owner);

        const size_t savesBefore = peer.requests_for(kSaveDeck).size();
        auto battle = Battle::CreateBattle<AdventureBattle>(CorpsMatch());
        for (int i = 0; i < 400 && battle->machine->index() != Battle::FORMATE; ++i) Frames(1);
        auto field = BattleFieldController::inst();
        BattleFieldUIController* hud = field ? field->BUIController() : nullptr;
        if (!hud) return trace.str() + "no field or HUD\n";
        // The formation phase: h2 out of the deck and back in, then the
        // schemes: h2's corps came back with a new hero's scheme and is made
        // HoldFast again; C turns to Intercept.
        BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd);
        auto deck = BattleCardManager::Inst().GetCardgroup("p1");
        std::shared_ptr<CardHeroModel> h2;
        for (const auto& hero : deck ? deck->Heros : std::vector<std::shared_ptr<CardHeroModel>>{})
            if (hero && hero->pcid == "h2") h2 = hero;
        if (!h2) return trace.str() + "no h2\n";
        ArmyManager::Inst().FormRemoveCard(h2, "p1");
        trace << "removed " << ArmyManager::Inst().AllCorps().Count() << " corps\n";
        Frames(2);
        ArmyManager::Inst().FormCreateCard(h2, "p1", std::nullopt);
        for (const auto& [corps, to] : std::vector<std::pair<int, AISchemeType>>{{kCorpsB, AISchemeType::HoldFast},
                                                                                 {kCorpsC, AISchemeType::Intercept}}) {
            // As the scheme choice does: the deck stores it, then the corps hears of it.
            if (corps == kCorpsB) deck->SetAIScheme(h2->pcid, static_cast<int>(to));
            auto scheme = BEventParam::ChangeCorpSchemeParam();
            scheme->corpBID = corps;
            scheme->scheme = to;
            BGame::EventSystem().DispatchEvent(BEventID::ChangeCorpScheme, scheme);
        }
        for (int i = 0; i < seen.formationFrames; ++i) seen.formationUs.push_back(TimedFrame());
        for (const auto& [bid, corps] : ArmyManager::Inst().AllCorps())
            trace << "corps " << bid << " scheme " << static_cast<int>(corps->model->Scheme) << " hero "
                  << (corps->model->hero ? corps->model->hero->model()->Bid : 0) << " pawns "
                  << corps->model->pawns.size() << " morale " << corps->model->Morale() << "\n";
        // The HUD: auto casting on, then its start button.
        if (!hud->IsAutoSkill) hud->OnClickSwitchAutoSkill();
        trace << "auto " << hud->IsAutoSkill << "\n";
        // The formation phase takes as many frames as the loads need: the
        // fight starts on the same phase of the tick counter each run.
        while (HotBehaviour::frameCount % 10 != 0) Frames(1);
        std::map<int, float> hp;
        std::map<int, int> mute;
        for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies()) hp[bid] = unit->model()->GetDynamic(AttributeType::Hp);
        hud->OnClickStartBattle();
        for (int i = 0; i < 100 && battle->machine->index() == Battle::FORMATE; ++i) Frames(1);
        start = frame();
        if (seen.check) Watch(seen, -1, hp, mute, *hud);  // what the start did
        if (seen.check) seen.skillBasesAtStart = SkillBases();
        for (int i = 0; i < cap && battle->machine->index() == Battle::BATTLE; ++i) {
            seen.fightUs.push_back(TimedFrame());
            const int f = at();
            if (f % 45 == 0) trace << "f" << f << " positions " << PositionHash() << "\n";
            if (seen.victoryFrame < 0 && field->BResult() == BattleResult::VICTORY) seen.victoryFrame = f;
            if (seen.check) Watch(seen, f, hp, mute, *hud);
        }
        seen.result = field->BResult();
        seen.endFrame = at();
        if (seen.check) seen.skillBasesAtEnd = SkillBases();
        trace << "f" << seen.endFrame << " result " << static_cast<int>(seen.result) << "\n";
        for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies()) {
            trace << "unit " << bid << " hp " << static_cast<int>(unit->model()->Hp) << " dead "
                  << (unit->model()->IsDead ? 1 : 0) << "\n";
        }
        if (seen.check) {
            seen.hpRatios = ArmyManager::Inst().GetAliveHeroHpRatio();
            // The acts the finish gave, on the frame after it.
            for (int i = 0; i < 45 && seen.finishFrame < 0; ++i) Frames(1);
            Frames(1);
            seen.fieldSkillsCleared = SkillManager::Inst().battleFieldSkills().empty();
            for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies())
                if (!unit->model()->IsDead) {
                    const auto acts = Acts(unit);
                    seen.acts.push_back(std::to_string(bid) + " " + (acts.empty() ? "none" : acts.front()));
                }
            if (auto module = Modules::BattleModule()) {
                seen.own = module->ownBattleData;
                seen.enemy = module->enemyBattleData;
            }
        }
        for (int i = 0; i < 45 * 10 && battle->machine->index() == Battle::SETTLE; ++i) Frames(1);
        for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies()) {
            ++seen.units;
            seen.aliveAfterSettle += !unit->model()->IsDead;
        }
        auto parked = [] {
            return BattleEffectWithCtrlPool::HasInstance() ? BattleEffectWithCtrlPool::GetInstance().IdleCount() : 0;
        };
        seen.liveAfterFight = AttackEffectBase::LiveFlights().size();
        seen.parkedAfterFight = parked();
        BattleNet::SetCommandListener(nullptr);
        battle.reset();
        field.reset();
        UIRoot::Forward(HotInterfaceCommand::MainCity);
        Frames(2);
        seen.liveAfterClose = AttackEffectBase::LiveFlights().size();
        seen.parkedAfterClose = parked();
        // The save left in the fight's first frame; the server has it by now
        // (waited for without frames, which would move the clock).
        for (int i = 0; i < 2500 && peer.requests_for(kSaveDeck).size() <= savesBefore; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto saves = peer.requests_for(kSaveDeck);
        seen.saves.assign(saves.begin() + static_cast<std::ptrdiff_t>(std::min(savesBefore, saves.size())), saves.end());
        return trace.str();
    }

    testing_support::GameServerPeer peer;
    bool connected = false;

    static float Sum(const BattleModule::StatisticsTable& table, const char* key) {
        float sum = 0;
        for (const auto& [name, values] : table)
            if (const float* v = values.Find(key)) sum += *v;
        return sum;
    }
};

}  // namespace battle_testing
