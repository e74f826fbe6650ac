// The effect objects of statuses (one per path and unit, counted, on the
// buff anchors; none for corps) and the suffer effect of a hit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/ArmyBaseModel.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/ArmyStatusEffectManager.h"
#include "battle/status/NetCasterData.h"
#include "engine/audio.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;
using testing_support::BattleTestbed;

constexpr const char* kAura = "BuildOut/Art/Effect_q41/aura";
constexpr const char* kSpark = "BuildOut/Art/Effect_q41/spark";

class StatusEffectObjectsTest : public BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        Fighting();
        Prefab(kAura, "aura");
        Prefab(kSpark, "spark");
        blue = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
        red = Corps(CardFaction::Army2, 0, 1, {0, 0, 10});
        Model(blue).transform->owner().transform().set_position({0, 0, 0});
        Model(red).transform->owner().transform().set_position({0, 0, 10});
    }
    static ArmyBaseModel& Model(const MiniCorps& c) { return *c.hero->model(); }
    static std::shared_ptr<ArmyStatus> Status(const std::string& path, BuffAnchor anchor = BuffAnchor::Foot) {
        auto s = ArmyStatus::CreateAttriStatus(std::make_shared<NetCasterData>(1), AttributeType::Strength,
                                               AttributeChangeType::Add, 5);
        s->effectPath = path;
        s->buffAnchor = anchor;
        return s;
    }
    static ArmyStatusItem Item(const std::shared_ptr<ArmyStatus>& s, ArmyStatusEffectManager& m) {
        ArmyStatusItem item;
        item.status = s;
        item.goEffect = m.CreateEffect(*s);
        return item;
    }
    static eng::Transform* Child(eng::Transform& t, const std::string& name) {
        for (int i = 0; i < t.child_count(); ++i)
            if (t.child(i).owner().name() == name) return &t.child(i);
        return nullptr;
    }
    MiniCorps blue, red;
};

TEST_F(StatusEffectObjectsTest, StatusesOfOnePathShareOneObjectAndTheLastRemovalReturnsIt) {
    ArmyStatusEffectManager m(&Model(blue));
    ArmyStatusItem a = Item(Status(kAura), m), b = Item(Status(kAura), m);
    ASSERT_TRUE(a.goEffect);
    EXPECT_EQ(a.goEffect, b.goEffect);
    EXPECT_EQ(m.EffectCount(kAura), 2);
    EXPECT_EQ(a.goEffect->name(), kAura) << "named after its path";
    EXPECT_EQ(a.goEffect->transform().parent(), Model(blue).BuffFootAnchor());
    EXPECT_EQ(a.goEffect->transform().local_position(), (eng::Vec3{0, 0, 0}));
    eng::Ref<eng::SceneObject> go = a.goEffect;
    m.DestroyEffect(a);
    EXPECT_FALSE(a.goEffect);
    EXPECT_TRUE(go->active_self()) << "the second status still shows it";
    m.DestroyEffect(b);
    EXPECT_EQ(m.PathCount(), 0u);
    EXPECT_FALSE(go->active_self()) << "back in the object pool";
}

TEST_F(StatusEffectObjectsTest, NoPathMakesAndCountsNothing) {
    ArmyStatusEffectManager m(&Model(blue));
    log->clear();
    // As the rows' "0" and empty cells name them under the effect folder too.
    for (const char* path : {"0", "", "BuildOut/Art/Effect_q41/0", "BuildOut/Art/Effect_q41/0.prefab",
                             "BuildOut/Art/Effect_q41/.prefab"}) {
        SCOPED_TRACE(path);
        ArmyStatusItem item = Item(Status(path), m);
        EXPECT_FALSE(item.goEffect);
        EXPECT_EQ(m.EffectCount(path), 0);
        m.DestroyEffect(item);
    }
    EXPECT_EQ(m.PathCount(), 0u);
    EXPECT_TRUE(log->texts(eng::LogLevel::Warning).empty());
}

TEST_F(StatusEffectObjectsTest, ACorpsShowsNoEffects) {
    CorpsModel& corps = blue.model();
    ArmyStatusEffectManager m(&corps);
    ASSERT_EQ(corps.Type(), StatusModelType::Corps);
    ArmyStatusItem item = Item(Status(kAura), m);
    EXPECT_FALSE(item.goEffect);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "未定义此类型：Corps"));
}

TEST_F(StatusEffectObjectsTest, EachAnchorHasItsTransformAndABadOneLeavesTheObjectWithoutParent) {
    ArmyBaseModel& model = Model(blue);
    auto& root = model.transform->owner();
    auto head = eng::SceneObject::create("buff_head", &root.transform());
    auto foot = eng::SceneObject::create("buff_foot", &root.transform());
    auto body = eng::SceneObject::create("hit_anchor1", &root.transform());
    struct Case {
        BuffAnchor anchor;
        eng::Transform* parent;
    };
    for (const Case& c : {Case{BuffAnchor::Body, &body->transform()}, Case{BuffAnchor::Head, &head->transform()},
                          Case{BuffAnchor::Foot, &foot->transform()}}) {
        ArmyStatusEffectManager m(&model);
        ArmyStatusItem item = Item(Status(kAura, c.anchor), m);
        ASSERT_TRUE(item.goEffect);
        EXPECT_EQ(item.goEffect->transform().parent(), c.parent) << static_cast<int>(c.anchor);
        m.DestroyEffect(item);
    }
    ArmyStatusEffectManager m(&model);
    ArmyStatusItem odd = Item(Status(kAura, static_cast<BuffAnchor>(7)), m);
    ASSERT_TRUE(odd.goEffect);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "ERROR anchor: 7"));
    EXPECT_NE(odd.goEffect->transform().parent(), &root.transform());
}

TEST_F(StatusEffectObjectsTest, TheStatusManagerKeepsTheObjectForItsLastingStatus) {
    ArmyStatusManager& mgr = *Model(blue).StatusManager();
    auto s = Status(kAura);
    s->duration = 5;
    s->globalId = 900;
    mgr.OnSyncAddStatus(s);
    auto item = mgr.GetStatusItemById(900);
    ASSERT_TRUE(item && item->goEffect);
    eng::Ref<eng::SceneObject> go = item->goEffect;
    mgr.OnSyncRemoveStatus({ArmyStatusItemForRemove(900)}, false);
    EXPECT_FALSE(item->goEffect);
    EXPECT_FALSE(go->active_self());
}

class SufferEffectTest : public StatusEffectObjectsTest {
protected:
    static std::shared_ptr<SkillInfo> Skill(const std::string& effect, const std::string& sound) {
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Active);
        base->sSufferEffect = {effect};
        base->sSufferSound = {sound};
        auto info = std::make_shared<SkillInfo>();
        info->skBase = base;
        return info;
    }
    eng::Transform* Shown(eng::Transform& under) const { return Child(under, "spark(Clone)"); }
    // A sound asset at `path` over a clip named `clip`.
    void Sound(const std::string& path, const std::string& clip) {
        Write("BuildOut/Clips/" + clip + ".wav", "{\"length\": 0.5}");
        Write(path, "{\"type\":\"TAudioClip\",\"clip\":\"BuildOut/Clips/" + clip + ".wav\",\"groupTag\":\"Effect\"}");
    }
    void Write(const std::string& path, const std::string& content) {
        auto p = device_root / "Resources" / path;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
};

TEST_F(SufferEffectTest, ADeadCastersEffectSitsOnTheFirstHitAnchorUnturnedAndALivingOnesOnTheNearestFacingTheTarget) {
    ArmyBaseModel& target = Model(red);
    eng::Transform& root = target.transform->owner().transform();
    auto back = eng::SceneObject::create("hit_anchor_back", &root);
    back->transform().set_local_position({0, 1, 2});
    auto front = eng::SceneObject::create("hit_anchor_front", &root);
    front->transform().set_local_position({0, 1, -2});
    auto twin = eng::SceneObject::create("hit_anchor_twin", &root);
    twin->transform().set_local_position({0, 1, -2});
    root.set_rotation(eng::quat_from_euler({0, 30, 0}));
    ASSERT_EQ(target.HitAnchors().size(), 3u);
    auto skill = Skill(kSpark, "");

    // The battle-field caster is no unit: as a dead one.
    ArmyStatusEffectManager::ShowSufferEffect(NetCasterData(-1000), *skill, *red.hero, 0);
    eng::Transform* fx = Shown(back->transform());
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->local_position(), (eng::Vec3{0, 0, 0}));
    const eng::Quat none = fx->rotation();
    EXPECT_NEAR(none.w, 1, 1e-5) << "no rotation";

    FramesFor(2.1f);
    EXPECT_FALSE(fx->owner().active_self()) << "back in the pool after 2 s";

    blue.hero->movement()->position = {0, 0, 0};
    red.hero->movement()->position = {3, 0, 10};
    ArmyStatusEffectManager::ShowSufferEffect(NetCasterData(Model(blue).Bid), *skill, *red.hero, 0);
    eng::Transform* faced = Shown(front->transform());
    ASSERT_TRUE(faced) << "the anchor nearest the caster, the first of two as near";
    EXPECT_FALSE(Shown(twin->transform()));
    const eng::Vec3 forward = faced->rotation().rotate({0, 0, 1});
    const eng::Vec3 expected = eng::Vec3{3, 0, 10}.normalized();
    EXPECT_NEAR(forward.x, expected.x, 1e-4);
    EXPECT_NEAR(forward.y, expected.y, 1e-4);
    EXPECT_NEAR(forward.z, expected.z, 1e-4);
}

TEST_F(SufferEffectTest, AnEmptyEffectPathStillPlaysTheSoundAtTheTarget) {
    const std::string clip = "BuildOut/Sounds/Sfx_Skill/ouch.asset";
    Sound(clip, "ouch");
    red.hero->movement()->position = {4, 0, 10};
    const size_t before = eng::audio::played().size();
    ArmyStatusEffectManager::ShowSufferEffect(NetCasterData(Model(blue).Bid), *Skill("", clip), *red.hero, 0);
    Frames(2);
    ASSERT_EQ(eng::audio::played().size(), before + 1);
    EXPECT_EQ(eng::audio::played().back().clip, "ouch");
    EXPECT_FALSE(Shown(Model(red).transform->owner().transform()));
}

}  // namespace
