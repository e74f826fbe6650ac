// Battle utilities over statuses and assets: the status configuration check,
// template instantiation through the resource layer and pooled effects with
// the null-effect fallback and the kill-scene records.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/BFUtils.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/view/KillSceneEffectManager.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "framework/ObjectPoolManager.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;
using eng::LogLevel;

// Runs status checks and asset loads against files that each test writes itself. The fixture
// points the built-in store at a folder of the test's own device root, WritePrefab puts templates
// there, and the tests then go through BFUtils to load, instantiate or pool them. Failures are
// read back from the shared log, so a test that counts messages over several passes clears it
// first. Pool and kill-scene state are reached through their managers, which the effect tests
// inspect after a fetch.
class BFUtilsStatusFxTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
    }
    // A one-object template of the built-in store.
    void WritePrefab(const std::string& path, const std::string& name) {
        auto p = device_root / "Resources" / (path + ".prefab");
        // An output stream does not create folders. Without this the write would fail silently and
        // the test would see a missing asset instead of its template.
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the next load. The single Renderer is what the kill-scene test later counts as
        // one record.
        std::ofstream(p) << R"({"format":"zr.template/1","root":{"name":")" + name +
                                R"(","transform":{"position":[0,0,0]},"components":[{"type":"Renderer"}]}})";
    }
    int LoadErrors(const std::string& path) const { return log->count(LogLevel::Error, "资源加载失败: " + path); }
};

TEST_F(BFUtilsStatusFxTest, StatusConfigVerifyReportsTheFirstFault) {
    // Each expected message ends with this text in place of the status's details.
    const std::string debug = "DEBUG_MSG_NOT_OPEN";  // the battle log switch is off
    struct Row {
        const char* name;
        // Changes a default status; fields left alone keep their defaults, which is how the
        // one-shot rows get their duration.
        std::function<void(ArmyStatus&)> set;
        std::string error;  // empty: the status passes
    };
    const std::vector<Row> rows = {
        {"no kind of effect", [](ArmyStatus&) {}, "配置错误：此状态没有任何影响，请检查配置！，效果详情："},
        {"attribute and buff",
         [](ArmyStatus& s) {
             s.attriType = AttributeType::Hp;
             s.buffType = AffectBuffType::DeathBattle;
         },
         "配置错误：此状态配置的影响类型大于了1种，请检查配置！，效果详情："},
        {"damage source on Agile",
         [](ArmyStatus& s) {
             // The expected message quotes the attribute's number, so it has to follow the enum
             // value of Agile.
             s.attriType = AttributeType::Agile;
             s.damageSrcType = DamageSrcType::CritDamage;
         },
         "配置错误：只有影响了血量的效果才能配置伤害类型，当前效果影响属性：110，效果详情："},
        {"attack damage kept for a time",
         [](ArmyStatus& s) {
             // Hp is a valid target for a damage source, so the positive duration is what makes
             // this row fail.
             s.attriType = AttributeType::Hp;
             s.damageSrcType = DamageSrcType::AttackDamage;
             s.duration = 3;
             s.isEverySecond = AffectDurationType::Continue;
         },
         "配置错误：只有永久性技能才能配置这些伤害类型：普攻伤害、法伤、恢复，当前效果持续类型：1，效果详情："},
        {"one-shot that covers",
         [](ArmyStatus& s) {
             s.moveType = AffectMoveType::Knocked;
             s.conflictResolution = AttributeConflictResolution::CoverWithRestoreOld;
         },
         "配置错误：一次性技能的冲突解决方式只能设置为默认值（共存Coexist），效果详情："},
        {"one-shot skill damage on the shield",
         [](ArmyStatus& s) {
             // The shield takes a damage source without an error, unlike Agile above.
             s.attriType = AttributeType::ShieldValue;
             s.damageSrcType = DamageSrcType::SkillDamage;
         },
         ""},
        {"recover every second until the caster dies",
         [](ArmyStatus& s) {
             // Recover is among the types named in the error for damage kept for a time, yet it
             // passes with duration -2 and EverySecond.
             s.attriType = AttributeType::Hp;
             s.damageSrcType = DamageSrcType::Recover;
             s.duration = -2;
             s.isEverySecond = AffectDurationType::EverySecond;
         },
         ""},
        {"kept block change that covers",
         [](ArmyStatus& s) {
             // A block change accepts a damage source too, and with a duration of 2 a covering
             // resolution is allowed, which the one-shot row is refused.
             s.attriType = AttributeType::BlockValue;
             s.damageSrcType = DamageSrcType::CritDamage;
             s.duration = 2;
             s.conflictResolution = AttributeConflictResolution::CoverWithMaintain;
         },
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log->clear();
        ArmyStatus status;
        row.set(status);
        EXPECT_EQ(BFUtils::StatusConfigVerify(status), row.error.empty());
        // Comparing the whole list, not just searching it, proves that a faulty status logs one
        // message and a good one logs none.
        const std::vector<std::string> expected =
            row.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.error + debug};
        EXPECT_EQ(log->texts(LogLevel::Error), expected);
    }
}

TEST_F(BFUtilsStatusFxTest, DurationTypeIsNormalWhenPositiveElseTheTruncatedDuration) {
    struct Row {
        float duration;
        SkDurationType type;
    };
    // The positive test has to come before the truncation, or 0.01 would become 0 and count as
    // Permanent. Truncation goes toward zero: -0.5 gives 0 and -2.5 gives -2, where rounding down
    // would give -1 and -3.
    for (const Row& r : std::vector<Row>{{0.01f, SkDurationType::Normal},
                                         {0, SkDurationType::Permanent},
                                         {-0.5f, SkDurationType::Permanent},
                                         {-2.5f, SkDurationType::UntilCasterDead},
                                         {-3, SkDurationType::UntilBeDamaged}}) {
        ArmyStatus status;
        status.duration = r.duration;
        EXPECT_EQ(status.durationType(), r.type) << r.duration;
    }
}

TEST_F(BFUtilsStatusFxTest, LoadAndInstantiateMakesANewInstanceEachCall) {
    WritePrefab("BuildOut/BattlePrefabs/AIArrow", "AIArrow");
    auto first = BFUtils::LoadAndInstantiate("BuildOut/BattlePrefabs/AIArrow", true);
    auto second = BFUtils::LoadAndInstantiate("BuildOut/BattlePrefabs/AIArrow", false);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    auto prefab = ZRResources::Load<eng::SceneObject>("BuildOut/BattlePrefabs/AIArrow");
    EXPECT_NE(first.get(), prefab.get()) << "an instance, not the cached template";
    // rfind from position 0 is a prefix test, so an instance may carry a suffix after the
    // template's name.
    EXPECT_EQ(first->name().rfind("AIArrow", 0), 0u);
    EXPECT_TRUE(log->texts(LogLevel::Error).empty());
}

TEST_F(BFUtilsStatusFxTest, LoadAndInstantiateOfAMissingAssetIsNoneAndAlwaysReported) {
    // The flag does not silence the resource layer: one error is logged with either value.
    for (bool logFail : {true, false}) {
        SCOPED_TRACE(logFail);
        log->clear();
        EXPECT_FALSE(BFUtils::LoadAndInstantiate("BuildOut/BattlePrefabs/Missing", logFail));
        EXPECT_EQ(LoadErrors("BuildOut/BattlePrefabs/Missing"), 1);
    }
}

TEST_F(BFUtilsStatusFxTest, FetchFXPrefabTakesPooledInstancesOfTheEffect) {
    const std::string path = "BuildOut/Art/Effect_q41/ef_hit_gongj";
    WritePrefab(path, "ef_hit_gongj");
    auto fx = BFUtils::FetchFXPrefab(path);
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->name().rfind("ef_hit_gongj", 0), 0u);
    EXPECT_TRUE(fx->active_self());
    auto prefab = ZRResources::Load<eng::SceneObject>(path);
    ASSERT_NE(ObjectPoolManager::existing(), nullptr);
    // The pool is looked up by template, so this second load must return the same cached object
    // the fetch used.
    EXPECT_NE(ObjectPoolManager::existing()->PoolOf(prefab), nullptr);
    ObjectPoolManager::DestroyPooled(fx);
    // fx is still held here, so equal addresses mean real reuse and not a new object that happens
    // to land on freed memory.
    EXPECT_EQ(BFUtils::FetchFXPrefab(path).get(), fx.get()) << "the returned instance is reused";
    EXPECT_EQ(KillSceneEffectManager::Inst().recordCount(), 0u) << "the kill-scene look is off";
    EXPECT_TRUE(log->texts(LogLevel::Error).empty());
}

TEST_F(BFUtilsStatusFxTest, FetchFXPrefabOfAMissingEffectGivesTheNullEffect) {
    WritePrefab("BuildOut/Art/Effect_q41/NullEffect", "NullEffect");
    auto fx = BFUtils::FetchFXPrefab("BuildOut/Art/Effect_q41/ef_missing");
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->name().rfind("NullEffect", 0), 0u);
    // Falling back does not hide the failure: the missing effect's own path is still reported
    // once.
    EXPECT_EQ(LoadErrors("BuildOut/Art/Effect_q41/ef_missing"), 1);
    auto nullEffect = ZRResources::Load<eng::SceneObject>("BuildOut/Art/Effect_q41/NullEffect");
    EXPECT_NE(ObjectPoolManager::existing()->PoolOf(nullEffect), nullptr);
}

TEST_F(BFUtilsStatusFxTest, WithoutTheNullEffectAMissingEffectGivesNone) {
    EXPECT_FALSE(BFUtils::FetchFXPrefab("BuildOut/Art/Effect_q41/ef_missing"));
    // The fallback is loaded through the same layer, so its absence is reported as well.
    EXPECT_EQ(LoadErrors("BuildOut/Art/Effect_q41/NullEffect"), 1);
    EXPECT_EQ(KillSceneEffectManager::Inst().recordCount(), 0u);
}

TEST_F(BFUtilsStatusFxTest, KillSceneLookRecordsFetchedEffectsUntilTheCleanUp) {
    const std::string path = "BuildOut/Art/Effect_q41/ef_forward";
    WritePrefab(path, "ef_forward");
    KillSceneEffectManager& killScene = KillSceneEffectManager::Inst();
    // Has to come before the fetch, because effects are recorded as they are fetched; with the
    // look off, the earlier tests end with no records.
    killScene.Open();
    auto fx = BFUtils::FetchFXPrefab(path);
    ASSERT_TRUE(fx);
    EXPECT_EQ(killScene.recordCount(), 1u) << "the effect's renderer";
    BFUtils::ClearBattleResourceAndPrefab();
    // The clean-up switches the look off as well as dropping the records.
    EXPECT_FALSE(killScene.isOpenKillSceneEffect());
    EXPECT_EQ(killScene.recordCount(), 0u);
}

}  // namespace
