// A melee exchange of two heroes built by the army factory: each blow is an
// attack clip of the real skeleton animator whose events (shared by both
// heroes' clips) reach only the attacker's own receiver entries; the blows
// go through the effect pool, which the battle's teardown leaves empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "engine/anim_events.h"
#include "presentation/anim/ZRAnimClip.h"
#include "tests/battle/units/army_factory_fixture.h"

namespace {

using namespace army_factory_testing;

class MeleeExchangeTest : public ArmyFactoryFixture {
protected:
    // Blows `attacker` lands on `victim` in one attack, read from the damage
    // events the victim raised (a combo's hits share its first hit's change).
    int Swing(ArmyServiceLocator& attacker, ArmyServiceLocator& victim) {
        auto hits = std::make_shared<int>(0);
        const int bid = victim.model()->Bid;
        BGame::EventSystem().AddEventListener(BEventID::AfterArmyDmg,
                                              eng::Delegate<void(IParam*)>([hits, bid](IParam* p) {
                                                  if (static_cast<AfterArmyDmgEvtParam*>(p)->victimBID == bid) ++*hits;
                                              }),
                                              hits);
        attacker.model()->AttackTarget = std::static_pointer_cast<ArmyServiceLocator>(victim.shared_from_this());
        attacker.model()->IsAttackReady = true;
        attacker.controller()->IssueAttack();
        lastIndex = attacker.animator()->actionIndex();
        Frames(90);  // two seconds: longer than any attack clip
        BGame::EventSystem().RemoveEventListenerOfObj(hits);
        return *hits;
    }
    // Hits of the clip last played: one for a single attack, three for the combo.
    int Expected() const { return lastIndex == 5 ? 3 : 1; }
    int lastIndex = -1;
};

TEST_F(MeleeExchangeTest, TwoHeroesOnSharedClipsTradeBlowsByTheirOwnClipEventsAndThePoolEndsEmpty) {
    Field(BattleMode::Adventure);
    field->IsBattleStarted = true;
    // Both heroes wield the fixture's attack skill (single attack 2, combo 5).
    auto heroA = HeroCard("A"), heroB = HeroCard("B");
    for (const auto& card : {heroA, heroB}) card->InitAtkSkills("41");
    auto blue = ArmyFactory::CreateCorpEntity(*Corps("p1", CardFaction::Army1, heroA, 0), false, false);
    auto red = ArmyFactory::CreateCorpEntity(*Corps("p2", CardFaction::Army2, heroB, 0, 2), false, false);
    ASSERT_TRUE(blue && red);
    ArmyServiceLocator& a = *blue->hero->locator;
    ArmyServiceLocator& b = *red->hero->locator;
    ASSERT_TRUE(dynamic_cast<SkelAnimator*>(a.animator()));
    for (ArmyServiceLocator* u : {&a, &b}) {
        u->model()->Strength = 10;
        u->model()->InitAttribute(AttributeType::Hp, 100000);
        u->model()->InitAttribute(AttributeType::MaxHp, 100000);
    }
    b.movement()->position = {0, 0, 1};  // face to face, in reach
    Frames(2);
    // One clip asset, one event copy per hero.
    const auto* clip = a.animator()->clipCollection().GetClip(AnimAction::Attack, 2);
    ASSERT_TRUE(clip && clip->clip);
    EXPECT_EQ(clip->clip.get(), b.animator()->clipCollection().GetClip(AnimAction::Attack, 2)->clip.get());
    int copies = 0;
    for (const auto& ev : clip->clip->events()) copies += ev.string_parameter.starts_with("OnAttackTrigger#") ? 1 : 0;
    EXPECT_EQ(copies, 2);

    std::set<int> indexes;
    for (int round = 0; round < 3; ++round) {
        const int blueHits = Swing(a, b);
        EXPECT_EQ(blueHits, Expected()) << "round " << round << ": blue's own events only, clip " << lastIndex;
        indexes.insert(lastIndex);
        const float blueHp = a.model()->Hp;
        const int redHits = Swing(b, a);
        EXPECT_EQ(redHits, Expected()) << "round " << round << ": red's own events only, clip " << lastIndex;
        indexes.insert(lastIndex);
        EXPECT_LT(a.model()->Hp, blueHp);
    }
    EXPECT_EQ(indexes, (std::set<int>{2, 5})) << "both the single attack and the combo were played";
    ASSERT_TRUE(BattleEffectWithCtrlPool::HasInstance());
    const size_t idle = BattleEffectWithCtrlPool::GetInstance().IdleCount();
    EXPECT_GE(idle, 1u) << "the blows' effects wait in the pool";
    EXPECT_LE(idle, 2u) << "reused, not made per blow";

    eng::Ref<eng::SceneObject> effect = BattleEffectWithCtrlPool::GetInstance().GetEffect("")->gameObject;
    BFUtils::ClearBattleResourceAndPrefab();
    EXPECT_FALSE(BattleEffectWithCtrlPool::HasInstance()) << "the teardown drops the pool";
    Frames(1);
    EXPECT_FALSE(eng::Scenes::find("AttackEffect_" + a.gameObject->name())) << "idle effects destroyed";
    EXPECT_TRUE(effect) << "an effect in flight outlives the teardown";
}

}  // namespace

namespace {

using namespace army_factory_testing;

class PawnMeleeTest : public ArmyFactoryFixture {};

// Every event of a baked attack clip starts an attack: the combo step's empty
// parameter too, which the unit's attack takes as any other.
TEST_F(PawnMeleeTest, EveryEventOfABakedComboStartsAnAttackTheEmptyParameterToo) {
    Field(BattleMode::Adventure);
    field->IsBattleStarted = true;
    auto blue = ArmyFactory::CreateCorpEntity(*Corps("p1", CardFaction::Army1, HeroCard("A"), 1), false, false);
    auto red = ArmyFactory::CreateCorpEntity(*Corps("p2", CardFaction::Army2, HeroCard("B"), 0, 2), false, false);
    ASSERT_TRUE(blue && red);
    ASSERT_EQ(blue->pawns.size(), 1u);
    ArmyServiceLocator& pawn = *blue->pawns[0]->locator;
    ArmyServiceLocator& hero = *red->hero->locator;
    ASSERT_TRUE(dynamic_cast<VertAnimator*>(pawn.animator()));
    pawn.model()->Strength = 10;
    hero.model()->InitAttribute(AttributeType::Hp, 100000);
    hero.model()->InitAttribute(AttributeType::MaxHp, 100000);
    pawn.movement()->position = {0, 0, 0};
    hero.movement()->position = {0, 0, 1};
    Frames(2);
    pawn.model()->AttackTarget = std::static_pointer_cast<ArmyServiceLocator>(hero.shared_from_this());
    // Attack until the draw gives the combo clip.
    for (int tries = 0; tries < 20 && pawn.animator()->actionIndex() != 5; ++tries) {
        pawn.model()->IsAttackReady = true;
        pawn.controller()->IssueAttack();
    }
    ASSERT_EQ(pawn.animator()->actionIndex(), 5);
    const auto* combo = pawn.animator()->clipCollection().GetClip(AnimAction::Attack, 5);
    ASSERT_TRUE(combo && combo->runtime && combo->runtime->events());
    ASSERT_EQ(combo->runtime->events()->size(), 2u) << "one trigger and one combo step";

    std::vector<std::string> params;
    float hp = hero.model()->Hp;
    for (int frame = 0; frame < 90 && params.size() < 2; ++frame) {
        Frames(1);
        if (hero.model()->Hp < hp) {
            hp = hero.model()->Hp;
            const auto* idle =
                BattleEffectWithCtrlPool::GetInstance().IdleEffects(BattleEffectWithCtrlPool::kNullEffect);
            ASSERT_TRUE(idle && !idle->empty());
            params.push_back(idle->back()->_animationParam);
        }
    }
    std::sort(params.begin(), params.end());
    EXPECT_EQ(params, (std::vector<std::string>{"", "0;3"})) << "both events of one pass hit";
    BFUtils::ClearBattleResourceAndPrefab();
    EXPECT_FALSE(BattleEffectWithCtrlPool::HasInstance());
}

}  // namespace

namespace {

using namespace army_factory_testing;

class HeroCastTest : public ArmyFactoryFixture {};

// A shared cast clip: the start and end act only for the caster's own copy;
// every copy of the trigger reaches the caster's skill controller, flagged
// when it is another unit's.
TEST_F(HeroCastTest, CastEventsOfASharedClipActOnTheCastersOwnCopyAndFlagTheOthers) {
    Field(BattleMode::Adventure);
    field->IsBattleStarted = true;
    auto blue = ArmyFactory::CreateCorpEntity(*Corps("p1", CardFaction::Army1, HeroCard("A"), 0), false, false);
    auto red = ArmyFactory::CreateCorpEntity(*Corps("p2", CardFaction::Army2, HeroCard("B"), 0, 2), false, false);
    ASSERT_TRUE(blue && red);
    ArmyServiceLocator& a = *blue->hero->locator;
    ArmyServiceLocator& b = *red->hero->locator;
    Frames(2);
    const auto* issue = a.animator()->clipCollection().GetClip(AnimAction::Issue, 1);
    ASSERT_TRUE(issue && issue->clip);
    int triggers = 0;
    for (const auto& ev : issue->clip->events()) triggers += ev.string_parameter.starts_with("OnCastTrigger#") ? 1 : 0;
    ASSERT_EQ(triggers, 2) << "one copy per hero";

    a.controller()->SetAction(AnimAction::Issue, 1, true);
    Frames(120);
    EXPECT_EQ(a.skillController()->issueStartEffects, 1);
    std::vector<bool> flags = a.skillController()->issueMissileFlags;
    std::sort(flags.begin(), flags.end());
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
    EXPECT_EQ(b.skillController()->issueStartEffects, 0) << "the other hero played nothing";
    EXPECT_TRUE(b.skillController()->issueMissileFlags.empty());
}

}  // namespace
