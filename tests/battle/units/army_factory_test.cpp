// The army factory end to end: corps from the fixture cards into the
// registry (ids, names, product order, AI, skills, phalanx), the modes that
// build no pawns, the card and duel displays, the unsupported card type, and
// the shadows.
#include <limits>
#include <string>
#include <vector>

#include "battle/ai/CorpBaseAI.h"
#include "battle/ai/HeroBaseAI.h"
#include "battle/ai/PawnBaseAI.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/Phalanx.h"
#include "data/GameSettingHelper.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "presentation/ZRMeshCombine.h"
#include "tests/battle/units/army_factory_fixture.h"

namespace army_factory_testing {
namespace {

// Adds nothing to the shared fixture except a suite name of its own for these tests.
class ArmyFactoryCorpsTest : public ArmyFactoryFixture {};

// Names a product by the first class it can be cast to. An unknown or null product gives "?",
// which then shows up in the failed comparison instead of being passed over.
std::string Kind(const IArmyFactoryProduct* p) {
    if (dynamic_cast<const ZRPathFindMoveCtrl*>(p)) return "movement";
    if (dynamic_cast<const ArmyBaseModel*>(p)) return "model";
    if (dynamic_cast<const ArmyBaseView*>(p)) return "view";
    if (dynamic_cast<const ArmyBaseController*>(p)) return "controller";
    if (dynamic_cast<const ArmyAnimator*>(p)) return "animator";
    if (dynamic_cast<const SkillController*>(p)) return "skill controller";
    if (dynamic_cast<const SkillHandler*>(p)) return "skill handler";
    if (dynamic_cast<const CorpsModel*>(p)) return "corps model";
    if (dynamic_cast<const CorpsView*>(p)) return "corps view";
    if (dynamic_cast<const CorpsController*>(p)) return "corps controller";
    return "?";
}
// Keeps the order of the products, so comparing the result checks the order of assembly as well as
// the set of parts.
std::vector<std::string> Kinds(const ArmyFactory::Products& products) {
    std::vector<std::string> out;
    for (const auto& p : products) out.push_back(Kind(p.get()));
    return out;
}

TEST_F(ArmyFactoryCorpsTest, TwoCorpsFromTheFixturesReachTheRegistryOneWithoutItsPawnsAndWithAFallbackAI) {
    Field(BattleMode::Adventure);
    auto a = ArmyFactory::CreateCorpEntity(*Corps("p1", CardFaction::Army1, HeroCard("A"), 3), false, false);
    // Card 1002 leads troop 2, whose soldier row names the model "ghost". The fixture writes no
    // such asset, so B's two pawns can't be loaded.
    auto b = ArmyFactory::CreateCorpEntity(*Corps("p2", CardFaction::Army2, HeroCard("B", 1002), 2, 2), false, false);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);

    // Ids: the hero B + 1, pawn n B + n + 1.
    const int bid = a->locator->model->Bid;
    EXPECT_EQ(bid, 10000100);
    // With a corps ID of 10000100 the hero is 10000101 and the three pawns are 10000102 to
    // 10000104. Pawn n sits at index n - 1 of the list.
    EXPECT_EQ(a->hero->locator->model()->Bid, bid + 1);
    ASSERT_EQ(a->pawns.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        const auto& pawn = *a->pawns[n - 1];
        EXPECT_EQ(pawn.locator->model()->Bid, bid + n + 1);
        EXPECT_EQ(pawn.entity->name(), "Army1:pawn1 _BID:" + std::to_string(bid + n + 1));
        // The tag follows the faction. Later tests count the objects with this tag to see whether
        // a refused corps left something in the scene.
        EXPECT_EQ(pawn.entity->tag(), "BlueCamp");
        EXPECT_EQ(pawn.locator->corps, a->locator);
    }
    EXPECT_EQ(a->hero->entity->name(), "Army1:hero1001 _BID:" + std::to_string(bid + 1));
    EXPECT_EQ(a->corpEntity->name(), "Army1-Corp-hero1001");
    EXPECT_EQ(b->corpEntity->name(), "Army2-Corp-hero1002");
    EXPECT_EQ(b->corpEntity->tag(), "RedCamp");

    // Products: the unit's in the order of assembly, the corps' own.
    const std::vector<std::string> unit{"movement", "model", "view", "controller",
                                        "animator", "skill controller", "skill handler"};
    EXPECT_EQ(Kinds(a->pawns[0]->_products), unit);
    EXPECT_EQ(Kinds(a->hero->_products), unit);
    EXPECT_EQ(Kinds(a->_products), (std::vector<std::string>{"corps model", "corps view", "corps controller",
                                                              "skill controller", "skill handler"}));
    EXPECT_TRUE(dynamic_cast<VertAnimator*>(a->pawns[0]->locator->animator()));
    EXPECT_TRUE(dynamic_cast<SkelAnimator*>(a->hero->locator->animator()));

    // Registry: corps, hero, pawns, in build order.
    std::vector<int> corps, units;
    for (const auto& entry : ArmyManager::Inst().AllCorps()) corps.push_back(entry.first);
    for (const auto& entry : ArmyManager::Inst().AllArmies()) units.push_back(entry.first);
    const int bidB = b->locator->model->Bid;
    EXPECT_EQ(corps, (std::vector<int>{bid, bidB}));
    // A's four units come first and B adds just its hero, because a pawn that fails to load is not
    // registered.
    EXPECT_EQ(units, (std::vector<int>{bid + 1, bid + 2, bid + 3, bid + 4, bidB + 1}));
    EXPECT_EQ(a->locator->model->hero, a->hero->locator);
    EXPECT_EQ(a->locator->model->pawns.size(), 3u);

    // The missing troop model stops each of B's pawns; B keeps its hero.
    EXPECT_TRUE(b->pawns.empty());
    EXPECT_TRUE(b->locator->model->pawns.empty());
    // B asked for two pawns and both were tried, so the error is logged twice.
    EXPECT_EQ(log->count(eng::LogLevel::Error,
                         "ERROR! cardName:pawn2, 加载人物模型失败:BuildOut/ArmyVertAnimator/Pawn_q41/ghost"),
              2);
    // Its hero's AI kind (its troop's, Irregularly) has no hero class: the infantry one instead.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no AI class \"BattleLogic.HeroAI_Irregularly\""));
    auto* heroB = b->hero->locator.get();
    // The fallback picks another class for the AI object but leaves the kind on the model as it
    // was.
    EXPECT_EQ(heroB->model()->AIType, ArmyAIType::Irregularly);
    ASSERT_TRUE(heroB->AI());
    EXPECT_EQ(heroB->AI()->GetClass().full_name, "BattleLogic.HeroAI_Infantry");
    // AIs are made stopped (no state yet, suspended), with their unit and corps.
    auto madeStopped = [](ArmyServiceLocator* u, const auto* ai, ArmyServiceLocator* bound) {
        // A fatal assertion leaves just this lambda, not the test. The callers pass a null bound
        // when their cast failed, so a missing AI is reported here and the checks that would use
        // it are skipped.
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->State(), -1);
        EXPECT_TRUE(ai->isSuspend());
        EXPECT_EQ(bound, u);
        EXPECT_EQ(ai->corps(), u->corps);
        EXPECT_TRUE(u->updateStart());
    };
    // Both heroes are tested, so the fallback AI must be bound and suspended in the same way as
    // the regular one.
    for (ArmyServiceLocator* u : {a->hero->locator.get(), heroB}) {
        auto* ai = dynamic_cast<HeroBaseAI*>(u->AI());
        madeStopped(u, ai, ai ? ai->hero().get() : nullptr);
    }
    ArmyServiceLocator* pawnA = a->pawns[0]->locator.get();
    auto* pawnAI = dynamic_cast<PawnBaseAI*>(pawnA->AI());
    madeStopped(pawnA, pawnAI, pawnAI ? pawnAI->pawn().get() : nullptr);
    EXPECT_EQ(a->pawns[0]->locator->AI()->GetClass().full_name, "BattleLogic.PawnAI_Infantry");
    ASSERT_TRUE(a->locator->AI);
    EXPECT_EQ(a->locator->AI->GetClass().full_name, "BattleLogic.CorpAI_DeadBattle");
    EXPECT_TRUE(a->locator->AI->isOnIdle());
    // The corps' own AI is suspended too, although updateStart is already true: being ready for
    // updates and being allowed to act are separate states.
    EXPECT_TRUE(a->locator->AI->IsSuspend());
    EXPECT_TRUE(a->locator->updateStart);

    // The heroes' first skills go to the skill registry.
    const auto& skills = SkillManager::Inst().heroSkills();
    // One entry for each hero, in build order. Pawns have skill parts as well but add nothing to
    // this list.
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].first, a->hero->locator->modelRef());
    EXPECT_EQ(skills[0].second, a->hero->locator->model()->Skills.front());

    // The corps' notice reached every unit's parts.
    EXPECT_EQ(a->pawns[2]->locator->model()->corps, a->locator);
    // The model keeps its own link to the corps beside the locator's, which was checked above.
    // Both have to lead to the same corps locator.
    EXPECT_EQ(a->hero->locator->model()->corps, a->locator);
}

TEST_F(ArmyFactoryCorpsTest, ACorpsWhoseIdOrLocalHeroIsTakenIsNotBuiltAndTheRegistryStaysAsItWas) {
    Field(BattleMode::Adventure);
    auto a = ArmyFactory::CreateCorpEntity(*Corps("p1", CardFaction::Army1, HeroCard("A"), 2), false, false);
    ASSERT_TRUE(a);
    // Three units: the hero and its two pawns. A refused corps must leave this number alone.
    const int units = ArmyManager::Inst().AllArmies().Count();
    // The first case puts another hero on the occupied cell 1, so the corps ID clashes. The second
    // uses the free cell 2 but brings hero "A" again, so the refusal has to come from the hero.
    struct Case {
        const char* what;
        std::shared_ptr<BattleCorpsData> data;
    } cases[] = {
        {"the same cell again", Corps("p1", CardFaction::Army1, HeroCard("B"), 1)},
        {"the same local hero at another cell", Corps("p1", CardFaction::Army1, HeroCard("A"), 1, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the first refusal's message can't satisfy the check of
        // the second. It hides the fixture's log inside the loop.
        eng::LogCapture log;
        // Counted right before the attempt: equal numbers afterwards show that no half-built unit
        // stayed in the scene.
        const size_t objects = eng::Scenes::find_all_with_tag("BlueCamp").size();
        EXPECT_FALSE(ArmyFactory::CreateCorpEntity(*c.data, false, false));
        EXPECT_TRUE(log.has(eng::LogLevel::Error, "corps not built, already registered: "));
        EXPECT_EQ(ArmyManager::Inst().AllCorps().Count(), 1);
        EXPECT_EQ(ArmyManager::Inst().AllArmies().Count(), units);
        EXPECT_EQ(eng::Scenes::find_all_with_tag("BlueCamp").size(), objects);
    }
}

TEST_F(ArmyFactoryCorpsTest, AUnitWithoutUsableHealthOrSpeedIsReportedAndNotPutOnTheField) {
    // NaN needs cases of its own because every ordered comparison with it is false: a plain test
    // for Hp <= 0 would let it pass. Infinity, in turn, is greater than zero and would pass the
    // same test for speed.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        bool hero;  // else its troop
        float hp, speed;
        // Hp ends up as an int. 0.9 is positive but would be cut to 0, and 3e9 is above the
        // largest 32-bit value, 2147483647, so both are refused. The text expected for 3e9 stops
        // after the 3 and leaves the rest of the number's format open.
        const char* error;
    } cases[] = {
        {true, 0, 80, "card 1001 has an unusable Hp 0"},
        {true, -5, 80, "card 1001 has an unusable Hp -5"},
        {true, nan, 80, "card 1001 has an unusable Hp nan"},
        {true, 0.9f, 80, "card 1001 has an unusable Hp 0.9"},
        {true, 3e9f, 80, "card 1001 has an unusable Hp 3"},
        {true, 500, nan, "card 1001 has an unusable MoveSpeedWithMount nan"},
        {true, 500, inf, "card 1001 has an unusable MoveSpeedWithMount inf"},
        {true, 500, 0, "card 1001 has an unusable MoveSpeedWithMount 0"},
        {false, -1, 80, "card 1 has an unusable Hp -1"},
        {false, 500, nan, "card 1 has an unusable MoveSpeedWithMount nan"},
        {false, 500, -2, "card 1 has an unusable MoveSpeedWithMount -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The rounds use the same cell and hero. A corps left from the round before would get this
        // one refused as already registered, before its values mattered.
        ArmyManager::Clear();
        Field(BattleMode::Adventure);
        eng::LogCapture log;
        auto data = Corps("p1", CardFaction::Army1, HeroCard("A"), 2);
        // A reference, so the changes reach the attributes in the record that the factory is about
        // to read.
        CardArmyAttribute& attri = c.hero ? *data->heroAttri : *data->pawnAttri;
        attri.Hp = c.hp;
        attri.MoveSpeedWithMount = c.speed;
        // The record's pace, as the roster reads it from these speeds.
        data->MoveSpeed = std::min(data->heroAttri->MoveSpeedWithMount, data->pawnAttri->MoveSpeedWithMount);
        auto corps = ArmyFactory::CreateCorpEntity(*data, false, false);
        EXPECT_TRUE(log.has(eng::LogLevel::Error, c.error));
        // A bad hero stops the whole corps, while a bad troop costs just the pawns.
        if (c.hero) {
            EXPECT_FALSE(corps) << "a corps without its hero is not built";
            EXPECT_EQ(ArmyManager::Inst().AllCorps().Count(), 0);
            EXPECT_EQ(ArmyManager::Inst().AllArmies().Count(), 0);
            EXPECT_TRUE(eng::Scenes::find_all_with_tag("BlueCamp").empty()) << "nothing is left behind";
        } else {
            ASSERT_TRUE(corps) << "the hero fights on without the troop";
            EXPECT_TRUE(corps->pawns.empty());
            EXPECT_EQ(ArmyManager::Inst().AllArmies().Count(), 1);
            // With a troop speed of -2 the record's pace is min(hero, -2) = -2, so the corps can't
            // simply have taken it from the record. With NaN, std::min returns its first argument,
            // the hero's speed.
            EXPECT_FLOAT_EQ(corps->locator->model->GetOrigin(AttributeType::MoveSpeed), data->heroAttri->MoveSpeedWithMount)
                << "the corps moves at its hero's pace";
        }
        // Field makes a new host in the next round, so the old one is destroyed at once rather
        // than left beside it.
        eng::destroy_now(*host);
    }
}

TEST_F(ArmyFactoryCorpsTest, PhalanxPointsAreStretchedByThePawnsBodyRange) {
    Field(BattleMode::Adventure);
    auto a = ArmyFactory::CreateCorpEntity(*Corps("p1", CardFaction::Army1, HeroCard("A"), 3), false, false);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->locator->model->Phalanx);
    // The same shape unstretched.
    auto plain = eng::SceneObject::create("plain");
    auto reference = HotGameObjectExt::AddHotComponent<Phalanx>(*plain);
    // Count, troop type and faction must match those of the built corps, or the points could not
    // be compared index by index.
    reference->CreatePhalanx(3, Phalanx::TypeOf(::ArmyType::Infantry), CardFaction::Army1);
    for (int i = 0; i < 3; ++i) {
        // The cast is not checked at run time; it relies on the entries of pawns being pawn
        // locators.
        auto* pawn = static_cast<PawnServiceLocator*>(a->pawns[i]->locator.get());
        // Collider radius 1, the unit scaled by its view.
        EXPECT_FLOAT_EQ(pawn->model()->BodyRange(), 2 * pawn->model()->ScaleFactor);
        ASSERT_TRUE(pawn->controller()->PhalanxPoint);
        // Pawn i stands on phalanx point i, so the build order decides the place in the formation.
        EXPECT_EQ(pawn->controller()->PhalanxPoint, a->locator->model->Phalanx->GetPhalanxPoint(i));
        // The plain offset is multiplied by the body range. At a scale of 1 the range is 2, so a
        // point at (1, 0, 3) would move to (2, 0, 6).
        EXPECT_EQ(pawn->controller()->PhalanxTransform->local_position(),
                  reference->GetPhalanxPoint(i)->Transform->local_position() * pawn->model()->BodyRange());
    }
}

TEST_F(ArmyFactoryCorpsTest, CooperateBattlesAndEmptyTroopsBuildOnlyTheHeroAndSummonsMarkEveryUnit) {
    struct Case {
        BattleMode mode;
        int pawns;
        bool summon;
        size_t built;
    };
    // In the first case the mode keeps three available pawns from being built, in the second there
    // are none to build. The third builds both pawns and expects the summon flag on the hero and
    // on each of them.
    for (const Case& c : {Case{BattleMode::Cooperate, 3, false, 0}, Case{BattleMode::Adventure, 0, false, 0},
                          Case{BattleMode::Adventure, 2, true, 2}}) {
        // Each round reuses cell 1 and hero "A", so the registry has to be empty before the next
        // corps is built.
        ArmyManager::Clear();
        Field(c.mode);
        auto corps = ArmyFactory::CreateCorpEntity(*Corps("p1", CardFaction::Army1, HeroCard("A"), c.pawns), false,
                                                   c.summon);
        ASSERT_TRUE(corps);
        EXPECT_EQ(corps->pawns.size(), c.built);
        EXPECT_EQ(corps->locator->model->pawns.size(), c.built);
        EXPECT_EQ(corps->hero->locator->model()->AIType, ArmyAIType::Infantry) << "its own card's kind";
        EXPECT_EQ(corps->hero->locator->model()->isSummonUnit, c.summon);
        for (const auto& pawn : corps->pawns) EXPECT_EQ(pawn->locator->model()->isSummonUnit, c.summon);
        eng::destroy_now(*host);
    }
}

TEST_F(ArmyFactoryCorpsTest, AMountIsAnnouncedBeforeTheUnitsLoad) {
    Field(BattleMode::Adventure);
    // Card 1003 leads troop 3, whose row asks for mount 7. That mount is named Dappled, hence the
    // Dappled_Model looked for at the end.
    auto corps = ArmyFactory::CreateCorpEntity(*Corps("p1", CardFaction::Army1, HeroCard("M", 1003), 1), false, false);
    ASSERT_TRUE(corps);
    ASSERT_EQ(corps->pawns.size(), 1u);
    const auto& pawn = *corps->pawns[0];
    ASSERT_TRUE(pawn.mount);
    // The model saw the horse when it loaded; the horse's animator follows its rider.
    EXPECT_TRUE(pawn.locator->model()->HasMount());
    ArmyAnimator& horse = *pawn.mount->animator;
    // The horse has an animator of its own, but it is bound to the rider's locator, not to a
    // separate unit.
    EXPECT_EQ(horse.army(), pawn.locator);
    EXPECT_TRUE(dynamic_cast<VertAnimator*>(&horse)) << "a pawn's horse plays baked clips";
    // The horse hangs under the rider's foot anchor.
    EXPECT_EQ(pawn.mount->gameObject->transform().parent()->owner().name(), "buff_foot");
    EXPECT_TRUE(pawn.mount->gameObject->transform().find("Dappled_Model"));
}

TEST_F(ArmyFactoryCorpsTest, CardDisplaysHaveNoBattlePartsAndDuelDisplaysNeverLoad) {
    auto hero = HeroCard("D");
    // With nullptr as the second argument the unit is built for display: its ID is -1 and it gets
    // no AI and no skill parts. It is still loaded, so it has a model and updateStart is true.
    auto display = ArmyFactory::CreateArmyEntity(*hero, nullptr, false);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->locator->model()->Bid, -1);
    EXPECT_EQ(display->locator->model()->Faction, CardFaction::Army1);
    EXPECT_EQ(display->entity->name(), "GameObject _BID:-1") << "no name given";
    EXPECT_FALSE(display->locator->AI());
    EXPECT_FALSE(display->locator->skillHandler());
    EXPECT_FALSE(display->locator->skillController());
    EXPECT_TRUE(display->locator->updateStart());
    EXPECT_EQ(Animator(*display).army(), display->locator);
    EXPECT_TRUE(display->entity->transform().find("hero_model")) << "the large model under its own name";
    EXPECT_TRUE(display->soldier->transform().find("model:knight_max"));

    auto corps = Corps("p1", CardFaction::Army1, hero, 0);
    // This path makes an animator and nothing else, which is why the locator has no model and
    // updateStart stays false.
    auto duel = ArmyFactory::CreateArmyEntityForShow(*hero, *corps, corps->heroAttri, hero->name() + "_PK", -1);
    ASSERT_TRUE(duel);
    EXPECT_FALSE(Animator(*duel).army()) << "never told of a load";
    EXPECT_FALSE(duel->locator->updateStart());
    EXPECT_FALSE(duel->locator->model());
    // The given name is used as it is, without the " _BID:" suffix that the card display gets.
    EXPECT_EQ(duel->entity->name(), "hero1001_PK");
    EXPECT_EQ(Kinds(duel->_products), (std::vector<std::string>{"animator"}));
    EXPECT_TRUE(Animator(*duel).clipCollection().ContainsClip(AnimAction::Fail, 1)) << "the duel also loads its Fail clip";
    EXPECT_FALSE(Animator(*display).clipCollection().ContainsClip(AnimAction::Fail, 1));
    // A few frames pass first, so a load that came late would show up as a movement part.
    Frames(3);
    EXPECT_EQ(duel->locator->movement(), nullptr);
}

TEST_F(ArmyFactoryCorpsTest, ACardThatIsNoUnitIsRefusedAndLeavesNothing) {
    CardBaseModel corpsCard;
    corpsCard.CardType = CardType::Corps;
    // Written out instead of using EXPECT_THROW because the message is checked too. Without an
    // exception, ADD_FAILURE makes the test fail.
    try {
        ArmyFactory::CreateArmyEntity(corpsCard, nullptr, false);
        ADD_FAILURE() << "no error";
    } catch (const eng::NotSupportedError& e) {
        EXPECT_NE(std::string(e.what()).find("unhandled card type：Corps"), std::string::npos) << e.what();
    }
        // Looks for the bare default name, which an unnamed unit has without its " _BID:" suffix.
        EXPECT_FALSE(eng::Scenes::find("GameObject"));
}

TEST_F(ArmyFactoryCorpsTest, PlanarShadowsWithAFieldInPKOrWithRealTimeShadowsElseABlob) {
    struct Case {
        bool field;
        BattleMode mode;
        bool realtime;
        bool planar;
    };
    // The rows amount to: planar when there is a field and either the mode is PK or real-time
    // shadows are on. In the first row no field is made, so its PK is not applied and real-time
    // shadows alone still give a blob. That row has to come first, while no field exists yet.
    for (const Case& c : {Case{false, BattleMode::PK, true, false}, Case{true, BattleMode::PK, false, true},
                          Case{true, BattleMode::Adventure, true, true},
                          Case{true, BattleMode::Adventure, false, false}}) {
        if (c.field) Field(c.mode);
        // Set before the unit is built, because the kind of shadow is chosen during the build.
        GameSettingHelper::SetIsRealtimeShadow(c.realtime);
        auto unit = ArmyFactory::CreateArmyEntity(*HeroCard("S"), nullptr, false);
        ASSERT_TRUE(unit);
        eng::Transform* blob = unit->entity->transform().find("BlobShadow(Clone)");
        // The two kinds exclude each other: a unit has either the blob object or a second material
        // on its body.
        EXPECT_EQ(blob != nullptr, !c.planar);
        if (blob) {
            EXPECT_EQ(blob->local_position(), (eng::Vec3{0, 0.1f, 0}));
        }
        // The planar shadow is an extra material on the same renderer, so the body has 2 materials
        // with it and 1 without.
        EXPECT_EQ(RendererNamed(*unit->soldier, "hero_base_body")->shared_materials.size(), c.planar ? 2u : 1u);
        // The first row makes no field, so host may still be empty here.
        if (host) eng::destroy_now(*host);
    }
}

TEST_F(ArmyFactoryCorpsTest, ThePlanarShadowSkipsEffectsOutlinesAndAPawnsNonBodyPartsOnceOnly) {
    ZRMeshCombineManager* manager = ZRMeshCombineManager::CreateInstance();
    ASSERT_TRUE(manager);
    // Placed under the manager before the units are built, so it is already there when their
    // shadows are applied.
    auto merged = eng::SceneObject::create("ef_merged", &manager->owner().transform());
    merged->add<eng::Renderer>();
    Field(BattleMode::PK);
    auto hero = ArmyFactory::CreateArmyEntity(*HeroCard("S"), nullptr, false);
    // The temporary hero card lives until the end of this statement, so its pawn card stays valid
    // for the whole call.
    auto pawn = ArmyFactory::CreateArmyEntity(*HeroCard("S")->cardPawn, nullptr, false);
    ASSERT_TRUE(hero);
    ASSERT_TRUE(pawn);
    auto count = [](const eng::SceneObject& root, const std::string& name) {
        // The renderer has to exist under root: a null result from the lookup is not caught here.
        return RendererNamed(root, name)->shared_materials.size();
    };
    struct Case {
        const eng::SceneObject* root;
        const char* renderer;
        size_t materials;
    };
    // The names decide. On a unit, effects and outlines keep their single material, and
    // arm_body_outline does so although it contains "body". The pawn's plume is not a body part.
    // The merged object gets a shadow despite its "ef_" prefix, and two units were built by now,
    // so its 2 also shows that the second build added nothing.
    for (const Case& c : {Case{hero->soldier.get(), "hero_base_body", 2}, Case{hero->soldier.get(), "ef_glow", 1},
                          Case{hero->soldier.get(), "hero_base_outline", 1}, Case{pawn->soldier.get(), "arm_body", 2},
                          Case{pawn->soldier.get(), "plume", 1}, Case{pawn->soldier.get(), "arm_body_outline", 1},
                          Case{merged.get(), "ef_merged", 2}})
        EXPECT_EQ(count(*c.root, c.renderer), c.materials) << c.renderer;
    // The hero's view gives its renderers their own copies (its glitter collects them).
    EXPECT_EQ(MaterialOf(*hero->soldier, "hero_base_body", 1), "PlanarShadow (Instance)");
    // The merged renderer keeps the shared material itself, so its name has no "(Instance)".
    EXPECT_EQ(MaterialOf(*merged, "ef_merged", 1), "PlanarShadow");
    // Again: still the one pair.
    ArmyFactory::LoadPlanarShadow(*hero->entity, CardType::Hero);
    // Adding again without a check would make 3. The material already there is a copy named
    // "PlanarShadow (Instance)", so the check has to recognise copies too.
    EXPECT_EQ(count(*hero->soldier, "hero_base_body"), 2u);
    EXPECT_EQ(MaterialOf(*hero->soldier, "hero_base_body", 0), "knight_lan (Instance)");
    EXPECT_EQ(count(*merged, "ef_merged"), 2u);
    // The manager was created by this test, so it is destroyed here and not left for the tests
    // that follow.
    ZRMeshCombineManager::Destroy();
}

}  // namespace
}  // namespace army_factory_testing
