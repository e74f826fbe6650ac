// A unit's looks and clip tables: side colours, kept materials, head and
// equipment parts on their bones, the weapon trail, the model's load error;
// the clip sets of battle units, card displays and duel displays, the attack,
// combo and cast events, and the clip paths that name nothing or are missing.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/units/AnimatorLoader.h"
#include "battle/units/CharactorLoader.h"
#include "cards/CardMountModel.h"
#include "cards/SkillBase.h"
#include "engine/anim_events.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/ZRUtils.h"
#include "presentation/anim/ZRAnimClip.h"
#include "presentation/anim/ZRAnimator.h"
#include "tests/battle/units/army_factory_fixture.h"

namespace army_factory_testing {
namespace {

class UnitLooksTest : public ArmyFactoryFixture {
protected:
    // Builds a whole corps around a hero card numbered 1000 + troop and returns only its pawn
    // unit. The troop number therefore picks the look under test. Teammates share player p1 with
    // Army1; only Army2 belongs to p2. The result tests false when the model could not be loaded.
    ArmyFactory::ArmyResult Pawn(int troop, CardFaction faction) {
        auto corps = Corps(faction == CardFaction::Army2 ? "p2" : "p1", faction, HeroCard("L", 1000 + troop), 1);
        return ArmyFactory::CreateArmyEntity(*corps->pawnModel, *corps, corps->pawnAttri, "pawn", 5, nullptr, false);
    }
};

// The teammate row is the one that tells the two rules apart: its body takes the lan material as
// Army1 does, while its horse takes the hong one as Army2 does. With only the two armies, body and
// horse would agree in every row.
TEST_F(UnitLooksTest, SideColoursHongForArmy2LanOtherwiseAndTheMountTheOtherWayForTeammates) {
    struct Case {
        CardFaction faction;
        const char* body;
        const char* horse;
    };
    for (const Case& c : {Case{CardFaction::Army1, "spear_lan", "horse_lan"}, Case{CardFaction::Army2, "spear_hong", "horse_hong"},
                          Case{CardFaction::Teammate, "spear_lan", "horse_hong"}}) {
        // Troop 3 is the mounted one here, so the same unit shows body, horse and equipment
        // materials.
        auto unit = Pawn(3, c.faction);
        ASSERT_TRUE(unit);
        EXPECT_EQ(MaterialOf(*unit->soldier, "arm_body"), c.body);
        EXPECT_EQ(MaterialOf(*unit->soldier, "plume"), "own") << "not a body renderer";
        ASSERT_TRUE(unit->mount);
        EXPECT_EQ(MaterialOf(*unit->mount->gameObject, "horse_body"), c.horse);
        // Equipment materials follow the unit's side, each part with its own copy.
        EXPECT_EQ(MaterialOf(*unit->soldier, "shield_mesh"),
                  std::string(c.faction == CardFaction::Army2 ? "shield_hong" : "shield_lan") + " (Instance)");
    }
}

// Built for Army2 so that a side colour, if one were put on, would show as a hong material and not
// as the model's own.
TEST_F(UnitLooksTest, AMaterialKeyOfZeroKeepsTheModelsOwnMaterials) {
    SoldierBaseModel soldier(testing_support::MakeRow(WithCells(UnitFixtureBuilder::SoldierRow("4", "spear"), {{"mat_role", "0"}})));
    auto parent = eng::SceneObject::create("parent");
    auto model = CharactorLoader::CreateCharacter(parent->transform(), &soldier, "n", CardType::Pawn, CardFaction::Army2, false);
    ASSERT_TRUE(model);
    // The created model gets this name for a pawn card as well, and not the name passed in.
    EXPECT_EQ(model->name(), "hero_model");
    EXPECT_EQ(MaterialOf(*model, "arm_body"), "own");
}

// Troop 1 wears no head part, troop 4 a helmet and troop 5 two head parts. The soldier's own head
// is switched off and not removed, so its three detail levels stay on the bone in front of those
// of the worn part.
TEST_F(UnitLooksTest, PartsHangOnTheirBonesAndAHelmetHidesTheSoldiersOwnHead) {
    auto plain = Pawn(1, CardFaction::Army1);
    auto helmeted = Pawn(4, CardFaction::Army1);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(helmeted);
    auto heads = [](const ArmyFactory::ArmyLoadResult& unit) {
        std::vector<std::string> out;
        // A wrong bone path gives a null bone and with it an empty list, so the comparison fails
        // and nothing is dereferenced. Children are listed in the order they were hung, and the
        // suffix marks the inactive ones.
        eng::Transform* bone = unit.soldier->transform().find("Bip01/Bip01 Spine/Bip01 Head");
        for (int i = 0; bone && i < bone->child_count(); ++i)
            out.push_back(bone->child(i).owner().name() + (bone->child(i).owner().active_self() ? "" : " off"));
        return out;
    };
    EXPECT_EQ(heads(*plain), (std::vector<std::string>{"pawnhead_LOD0(Clone)", "pawnhead_LOD1(Clone)",
                                                        "pawnhead_LOD2(Clone)"}));
    EXPECT_EQ(heads(*helmeted),
              (std::vector<std::string>{"pawnhead_LOD0(Clone) off", "pawnhead_LOD1(Clone) off",
                                        "pawnhead_LOD2(Clone) off", "helmet_LOD0(Clone)", "helmet_LOD1(Clone)",
                                        "helmet_LOD2(Clone)"}));
    // Of two head parts the later one is worn.
    auto crested = Pawn(5, CardFaction::Army1);
    ASSERT_TRUE(crested);
    EXPECT_EQ(heads(*crested),
              (std::vector<std::string>{"pawnhead_LOD0(Clone) off", "pawnhead_LOD1(Clone) off",
                                        "pawnhead_LOD2(Clone) off", "crest_LOD0(Clone)", "crest_LOD1(Clone)",
                                        "crest_LOD2(Clone)"}));
    // The armour's "L" and the weapon's " R " (trimmed).
    EXPECT_TRUE(plain->soldier->transform().find("Bip01/L_Hand/shield(Clone)"));
    // The side letter in the equipment data picks the hand bone, and the part hangs there under
    // its clone name.
    EXPECT_TRUE(plain->soldier->transform().find("Bip01/R_Hand/spear_w(Clone)"));
    EXPECT_EQ(MaterialOf(*plain->soldier, "spear_w_mesh"), "spear_w_lan (Instance)");
}

// Compares a pawn with a hero because both the trail object and its material are named differently
// for the two. The trail is looked up while inactive, so find must reach hidden children too.
TEST_F(UnitLooksTest, TheWeaponTrailGetsItsMaterialAndStartsHiddenAndAHeroReceivesClipEvents) {
    auto pawn = Pawn(1, CardFaction::Army1);
    auto hero = ArmyFactory::CreateArmyEntity(*HeroCard("K"), nullptr, false);
    ASSERT_TRUE(pawn);
    ASSERT_TRUE(hero);
    eng::Transform* pawnTrail = pawn->soldier->transform().find("ef_atk_jians_LOD0");
    eng::Transform* heroTrail = hero->soldier->transform().find("ef_atk_jians");
    ASSERT_TRUE(pawnTrail);
    ASSERT_TRUE(heroTrail);
    EXPECT_FALSE(pawnTrail->owner().active_self());
    EXPECT_FALSE(heroTrail->owner().active_self());
    EXPECT_EQ(MaterialOf(*pawn->soldier, "ef_atk_jians_LOD0"), "mat_knife_pawn");
    EXPECT_EQ(MaterialOf(*hero->soldier, "ef_atk_jians"), "mat_knife_hero");
    // Only the hero's model gets the receiver. Its skeletal clips carry their events as engine
    // clip events, while a pawn's baked clips hold theirs in the clip's runtime data, as Events
    // below reads them.
    EXPECT_TRUE(HotGameObjectExt::GetHotComponent<SkelAnimEventReceiver>(*hero->soldier));
    EXPECT_FALSE(HotGameObjectExt::GetHotComponent<SkelAnimEventReceiver>(*pawn->soldier));
}

// Troop 2 names a model that is not in the store. Besides the log, the test checks that nothing
// half-built remains: no scene object with the unit's name and no entry in the army manager.
TEST_F(UnitLooksTest, AMissingModelIsLoggedAndTheUnitNotBuilt) {
    EXPECT_FALSE(Pawn(2, CardFaction::Army1));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR! cardName:pawn2, 加载人物模型失败:BuildOut/ArmyVertAnimator/Pawn_q41/ghost"));
    EXPECT_FALSE(eng::Scenes::find("pawn"));
    EXPECT_EQ(ArmyManager::Inst().AllArmies().Count(), 0);
}

// ------------------------------------------------------------------ clip tables

class UnitClipTablesTest : public ArmyFactoryFixture {
protected:
    // A card by hand: the fixture's soldier, attack skill 41 with these
    // actions and times, an active skill, a horse when asked.
    std::shared_ptr<CardBaseModel> Card(CardType type, const std::string& actions, const std::string& times,
                                        bool mounted, const testing_support::Cells& soldierCells = {}) {
        // The two strings are matched by position: actions are separated by commas, their time
        // lists by semicolons, and the times within a list by commas. With actions 2,5 and times
        // 0.4;0.1,0.3,0.5 the clip of action 2 gets one time and that of action 5 gets three.
        auto card = std::make_shared<CardBaseModel>();
        card->CardType = type;
        // The model name becomes a folder in the clip paths, so the paths that the tests expect
        // contain knight for a hero and spear for a pawn.
        const std::string model = type == CardType::Hero ? "knight" : "spear";
        card->Soldier = std::make_shared<SoldierBaseModel>(
            testing_support::MakeRow(WithCells(UnitFixtureBuilder::SoldierRow("4", model), soldierCells)));
        auto attack = std::make_shared<const SkillBase>(
            testing_support::MakeRow(WithCells(hero_db::Passive("41", "0", "10", "0"),
                                               {{"attack_action", actions}, {"pre_duration", times}})),
            SkType::Attack);
        auto atk = std::make_shared<CardBaseModel::SkillMap>();
        atk->Set(41, SkillInfo::InitSkill(attack, 1));
        card->AtkSkills = atk;
        // The active skill is there for the cast events: its time is what the issue clips are
        // checked against.
        auto active = std::make_shared<const SkillBase>(testing_support::MakeRow(hero_db::Passive("51", "0", "10", "0")),
                                                        SkType::Active);
        card->Skills = std::make_shared<const std::vector<std::shared_ptr<SkillInfo>>>(
            std::vector<std::shared_ptr<SkillInfo>>{SkillInfo::InitSkill(active, 1)});
        if (mounted) card->Mount = std::make_shared<CardMountModel>(7);
        return card;
    }
    // The unit object over a model that carries the animation component of
    // its kind (and, for a hero, the event receiver), as the factory leaves it.
    std::shared_ptr<ArmyAnimator> Load(const CardBaseModel& card, bool exhibition = false, bool all = false,
                                       bool fail = false) {
        // Kept in the fixture and replaced by the next Load. The name k is not free to change, as
        // the combo error message quotes it.
        entity = eng::SceneObject::create("k");
        Model(*entity, card.CardType == CardType::Hero);
        // The 7 is the number under which the animator writes its events; eventId returns it as
        // text, and Events uses it to pick out this animator's entries.
        return AnimatorLoader::LoadAnimator(*entity, card, exhibition, 7, all, fail);
    }
    // Gives the parent object the animation component that the loader looks for: a skeletal
    // animator with its receiver, or the component for baked clips.
    static void Model(eng::SceneObject& parent, bool skeletal) {
        eng::Ref<eng::SceneObject> model = eng::SceneObject::create("model", &parent.transform());
        if (skeletal) {
            model->add<eng::Animator>();
            HotGameObjectExt::AddHotComponent<SkelAnimEventReceiver>(*model);
            return;
        }
        // The object is inactive while the component is added and given its targets, so it becomes
        // active only with animTargets already filled.
        model->set_active(false);
        model->add<ZRAnimation::ZRAnimator>().animTargets.emplace();
        model->set_active(true);
    }
    // Flattens the clip table into pairs of action and index, leaving out empty places. The outer
    // position is the action's enum value, so the result is sorted by action and then index;
    // expected lists must be sorted the same way before comparing.
    static std::vector<std::pair<AnimAction, int>> Set(const ArmyAnimator& a) {
        std::vector<std::pair<AnimAction, int>> out;
        const auto& all = a.clipCollection().allActionClips();
        for (size_t action = 0; action < all.size(); ++action)
            for (size_t index = 0; index < all[action].size(); ++index)
                if (all[action][index]) out.emplace_back(static_cast<AnimAction>(action), static_cast<int>(index));
        return out;
    }
    // "name@time:param" of the clip's events; on a shared skeletal clip, the
    // copies of this animator at this index (in time order).
    static std::vector<std::string> Events(const ArmyAnimator& a, AnimAction action, int index) {
        std::vector<std::string> out;
        const auto* data = a.clipCollection().GetClip(action, index);
        if (!data) return out;
        if (const eng::AnimationClip* clip = data->clip.get()) {
            for (const auto& e : clip->events()) {
                const auto parts = HotHelper::Split(e.string_parameter, '#');
                if (parts.size() == 4 && parts[1] == a.eventId() && parts[2] == std::to_string(index))
                    out.push_back(parts[0] + "@" + zr_numtext::Float(e.time) + ":" + parts[3]);
            }
        } else if (data->runtime && data->runtime->events()) {
            // A baked clip's events belong to this entry alone, so they are taken without
            // filtering and in stored order, which need not be time order.
            for (const auto& e : *data->runtime->events())
                out.push_back(e.name + "@" + zr_numtext::Float(e.time) + ":" + e.param);
        }
        return out;
    }
    // Formats the length with the same function as Events does, so that expected and actual times
    // agree as text.
    static std::string Len(const std::string& column) { return zr_numtext::Float(UnitFixtureBuilder::ClipLength(column)); }

    eng::Ref<eng::SceneObject> entity;
};

using A = AnimAction;

// Loads the same kinds of card under the three flags of LoadAnimator and compares the clip tables.
// Exhibition alone cuts the table down to a few display clips, all overrides that cut, and fail
// adds one clip to the battle set.
TEST_F(UnitClipTablesTest, BattleUnitsGetTheFullSetDisplaysBirthAndIdleAndDuelsTheFailClipToo) {
    auto card = Card(CardType::Pawn, "2", "0.4", false);
    auto battle = Load(*card);
    std::vector<std::pair<A, int>> full{{A::Attack, 2}, {A::Attack, 6}, {A::Idle, 1}, {A::Idle, 2}, {A::Idle, 3},
                                        {A::Issue, 1},  {A::Move, 1},   {A::Move, 2}, {A::Move, 3}, {A::Move, 4},
                                        {A::Move, 5},   {A::Move, 6},   {A::Move, 7}, {A::Dead, 1}, {A::Win, 1},
                                        {A::Special, 0}, {A::Repel, 1}};
    // Set returns enum order, while the list above is written for reading.
    std::sort(full.begin(), full.end());
    EXPECT_EQ(Set(*battle), full);
    EXPECT_EQ(battle->eventId(), "7");
    EXPECT_EQ(battle->clipCollection().GetClip(A::Dead, 1)->clipPath, "anim_dead") << "a baked clip by its name";

    auto mountedCard = Card(CardType::Hero, "2", "0.4", true);
    // Idle 4 is in this table but not in the unmounted battle set above.
    EXPECT_EQ(Set(*Load(*mountedCard, true)), (std::vector<std::pair<A, int>>{{A::Birth, 0}, {A::Idle, 1}, {A::Idle, 4}}));
    const auto forced = Set(*Load(*mountedCard, true, true));
    // The unmounted set has 17 entries and the other terms add 22, which makes 39. The size alone
    // would not show which clips they are, so three of them are looked up by name afterwards.
    EXPECT_EQ(forced.size(), 17u + 3 + 3 + 7 + 1 + 5 + 3) << "forced: the mounted full set";
    for (std::pair<A, int> clip : {std::pair{A::Birth, 0}, std::pair{A::Attack, 1}, std::pair{A::Fail, 1}})
        EXPECT_TRUE(std::find(forced.begin(), forced.end(), clip) != forced.end())
            << "forced: every clip the capture tool plays, " << static_cast<int>(clip.first);

    auto duel = Load(*card, false, false, true);
    EXPECT_TRUE(duel->clipCollection().ContainsClip(A::Fail, 1));
    // Together with the lookup above, one entry more than the battle set means that the fail clip
    // is the whole difference.
    EXPECT_EQ(Set(*duel).size(), full.size() + 1);
}

// Reads the events of single attacks, a combo and the fixed-index clips. In a combo list the times
// alternate: 0.1, 0.5 and 0.9 trigger a hit, while 0.3 and 0.7 end a step. The trigger's param
// gives the place in the list and the number of hits, so the third hit of three is 4;3.
TEST_F(UnitClipTablesTest, AttackEventsSinglesCombosShieldAndMountedIndexes) {
    auto hero = Load(*Card(CardType::Hero, "2,5", "0.4;0.1,0.3,0.5,0.7,0.9", true));
    EXPECT_EQ(Events(*hero, A::Attack, 2),
              (std::vector<std::string>{"OnAttackTrigger@0.4:0;1", "OnAttackEnd@" + Len("anim_attack_one") + ":"}));
    // The combo steps' texts are alike on a shared clip: only the first is written.
    EXPECT_EQ(Events(*hero, A::Attack, 5),
              (std::vector<std::string>{"OnAttackTrigger@0.1:0;3", "OnAttackEndOfOne@0.3:", "OnAttackTrigger@0.5:2;3",
                                        "OnAttackTrigger@0.9:4;3", "OnAttackEnd@" + Len("anim_attack_combo") + ":"}));
    // These times are none of the card's own: the clips from index 6 on have fixed trigger times,
    // whatever the attack skill says.
    EXPECT_EQ(Events(*hero, A::Attack, 6)[0], "OnAttackTrigger@0.492:0;1");
    EXPECT_EQ(Events(*hero, A::Attack, 7)[0], "OnAttackTrigger@0.924:0;1");
    // Both indexes play the same file, so both events sit on one clip. The index inside the event
    // text keeps them apart, and Events returns only the one asked for.
    for (int index : {8, 9}) {
        EXPECT_EQ(Events(*hero, A::Attack, index)[0], "OnAttackTrigger@0.333:0;1");
        EXPECT_EQ(hero->clipCollection().GetClip(A::Attack, index)->clipPath,
                  "BuildOut/ArmyAnimator/auto/knight/anim_cavalry_attack_one.anim");
    }
    for (int index : {10, 11}) EXPECT_EQ(Events(*hero, A::Attack, index)[0], "OnAttackTrigger@0.333:0;1");
    EXPECT_FALSE(hero->clipCollection().ContainsClip(A::Attack, 3)) << "actions 2 and 5 only";

    // Baked clips take no end event and keep one event per name.
    auto pawn = Load(*Card(CardType::Pawn, "2,5", "0.4;0.1,0.3,0.5,0.7,0.9", false));
    EXPECT_EQ(Events(*pawn, A::Attack, 2), (std::vector<std::string>{"OnAttackTrigger@0.4:0;1"}));
    // Writing a name a second time moves the stored event: the trigger goes from 0.1 over 0.5 to
    // 0.9, the step end from 0.3 to 0.7. The trigger expected here has the last time, 0.9, but the
    // param of the first hit.
    EXPECT_EQ(Events(*pawn, A::Attack, 5),
              (std::vector<std::string>{"OnAttackTrigger@0.9:0;3", "OnAttackEndOfOne@0.7:"}));
}

// A combo must end on a hit, so its list needs an odd count. With four times the fault is only
// logged and loading goes on. The step end at 0.7 is not in the list because its text equals the
// one at 0.3.
TEST_F(UnitClipTablesTest, AnEvenComboListIsAConfigurationErrorThatStillAddsItsEvents) {
    auto hero = Load(*Card(CardType::Hero, "5", "0.1,0.3,0.5,0.7", false));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "连招动作配置错误，连招的event时间必须是奇数个;预制名字:k"));
    EXPECT_EQ(Events(*hero, A::Attack, 5),
              (std::vector<std::string>{"OnAttackTrigger@0.1:0;3", "OnAttackEndOfOne@0.3:", "OnAttackTrigger@0.5:2;3",
                                        "OnAttackEnd@" + Len("anim_attack_combo") + ":"}));
}

// A mounted hero has two issue clips, and both must carry the full cast sequence, each ending at
// its own clip's length. The trigger time comes from the active skill that Card adds and not from
// the attack times.
TEST_F(UnitClipTablesTest, CastEventsFromTheSkillsPreDurationOnBothIssueClips) {
    auto hero = Load(*Card(CardType::Hero, "2", "0.4", true));
    for (int index : {1, 2})
        EXPECT_EQ(Events(*hero, A::Issue, index),
                  (std::vector<std::string>{"OnCastStart@0:", "OnCastTrigger@1:",
                                            "OnCastEnd@" + Len(index == 1 ? "anim_issue_down" : "anim_issue_up") + ":"}))
            << "a skeletal clip keeps its events in time order";
    auto pawn = Load(*Card(CardType::Pawn, "2", "0.4", false));
    // The baked clip has the trigger alone, without the start and end events that the skeletal
    // clips carry.
    EXPECT_EQ(Events(*pawn, A::Issue, 1), (std::vector<std::string>{"OnCastTrigger@1:"}));
}

// Sets apart two ways of having no clip. A key of 0 or an empty key means that none is wanted and
// is passed over quietly, while a key whose file is gone is an error.
TEST_F(UnitClipTablesTest, ClipKeysOfZeroOrEmptyNameNoClipAndAMissingClipIsLogged) {
    // Removed before the load, so the win clip has a valid key but no file behind it.
    assets->Remove("BuildOut/ArmyVertAnimator/Pawn_q41/spear/anim_win_down.asset");
    auto pawn = Load(*Card(CardType::Pawn, "2", "0.4", false, {{"anim_dead", "0"}, {"anim_repel", ""}}));
    EXPECT_FALSE(pawn->clipCollection().ContainsClip(A::Dead, 1));
    EXPECT_FALSE(pawn->clipCollection().ContainsClip(A::Repel, 1));
    EXPECT_FALSE(pawn->clipCollection().ContainsClip(A::Win, 1));
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "Pawn_q41/0"));
    // Exactly one, for the win clip. A second would mean that the 0 or the empty key had been
    // tried as a path.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "failed loading vertex clip at path:"), 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Error,
                         "failed loading vertex clip at path:BuildOut/ArmyVertAnimator/Pawn_q41/spear/anim_win_down.asset"));
}

// The loader hands the animator back and also stores it in the mount control; both must be the
// same object. The horse's table has no issue or special clips, and its attack indexes start at 1
// and not at the card's actions.
TEST_F(UnitClipTablesTest, TheHorseGetsItsOwnTableWithoutEvents) {
    SoldierBaseModel horse(testing_support::MakeRow(UnitFixtureBuilder::SoldierRow("6", "horse")));
    auto object = eng::SceneObject::create("horse");
    Model(*object, false);
    MountCtrl mount;
    auto animator = AnimatorLoader::LoadMountAnimator(CardType::Pawn, horse, *object, mount, false);
    EXPECT_EQ(mount.animator, animator);
    std::vector<std::pair<A, int>> table{{A::Attack, 1}, {A::Attack, 2}, {A::Attack, 3}, {A::Attack, 4}, {A::Attack, 5},
                                         {A::Idle, 1},   {A::Idle, 3},   {A::Move, 1},   {A::Move, 4},   {A::Move, 5},
                                         {A::Move, 6},   {A::Move, 7},   {A::Dead, 1},   {A::Win, 1},    {A::Repel, 1}};
    std::sort(table.begin(), table.end());
    EXPECT_EQ(Set(*animator), table);
    // Events also returns an empty list for a clip that is absent. The table comparison above is
    // what shows that these clips exist and are merely without events.
    for (const auto& [action, index] : table) EXPECT_TRUE(Events(*animator, action, index).empty());
}

// Proves the caching by taking the files away between the preload and the load. A clip that still
// loads can only have come from the cache.
TEST_F(UnitClipTablesTest, PreloadingKeepsACardsBattleClipsInTheCache) {
    SoldierBaseModel soldier(testing_support::MakeRow(UnitFixtureBuilder::SoldierRow("4", "spear")));
    CharactorLoader::PreLoadCharacter(&soldier, CardType::Pawn, false);
    // The frames must come before the removal, so that the preload has run while the files are
    // still there.
    Frames(2);
    // Gone from the store afterwards: the preloaded dead clip still loads, the
    // repel clip (not preloaded) does not.
    for (const char* clip : {"anim_dead", "anim_repel"})
        assets->Remove(std::string("BuildOut/ArmyVertAnimator/Pawn_q41/spear/") + clip + ".asset");
    auto pawn = Load(*Card(CardType::Pawn, "2", "0.4", false));
    EXPECT_TRUE(pawn->clipCollection().ContainsClip(A::Dead, 1));
    EXPECT_FALSE(pawn->clipCollection().ContainsClip(A::Repel, 1));
    // The one error belongs to the repel clip, which shows that the removal worked and the dead
    // clip did not simply come from the store.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "failed loading vertex clip at path:"), 1);
}

}  // namespace
}  // namespace army_factory_testing
