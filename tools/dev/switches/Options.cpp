/*
 * Supplies the developer options from a scene component whose values pass through three layers:
 * what the component carries, then stored preferences, then the build-type rule. inst() finds the
 * component, caches it and runs Init. InitAllAttribute walks the registered fields and converts
 * the entry named after each, and ApplyBuildType comes last, because preferences applied after it
 * could turn a forced switch back on.
 */
#include "tools/dev/switches/Options.h"

#include "app/state/ProcessState.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRUtilPlatform.h"

namespace {
struct OptionsStatics {
    Hot<Options> inst;
};
}  // namespace

// The registered name is also the preference key, so renaming a field here leaves its stored entry
// unread.
void Options::RegisterMembers(eng::rt::ClassBuilder<Options>& c) {
    c.field("buildTypeInEditor", &Options::buildTypeInEditor, "EDITOR测试模式");
    c.field("disableLogInEditor", &Options::disableLogInEditor, "是否关闭普通日志");
    c.field("printMapPrestige", &Options::printMapPrestige, "显示地图征服度统计");
    c.field("showMemoryUsage", &Options::showMemoryUsage, "显示内存占用");
    c.field("showFPS", &Options::showFPS, "显示FPS");
    c.field("showBattleMonitor", &Options::showBattleMonitor, "显示战场监控");
    c.field("showMainCityTestBtn", &Options::showMainCityTestBtn, "显示主城测试按钮");
    c.field("ignoreForceGuide", &Options::ignoreForceGuide, "忽略所有新手引导");
    c.field("ignoreFunctionUnlockGuide", &Options::ignoreFunctionUnlockGuide, "忽略所有功能解锁");
    c.field("openOriginOneKeyRegister", &Options::openOriginOneKeyRegister, "开启一键登录");
    c.field("testNetDelay", &Options::testNetDelay, "开启网络延迟测试（单位秒）");
    c.field("showIgnoreBeginerGuide", &Options::showIgnoreBeginerGuide, "显示跳过新手关卡摁钮");
    c.field("UseModelDissolveEffect", &Options::UseModelDissolveEffect, "是否在卡组编辑界面使用模型消融过度效果");
    c.field("showExpendTime", &Options::showExpendTime, "显示界面加载耗时");
    c.field("forceWin", &Options::forceWin, "强制战斗胜利");
    c.field("testGotoStartup", &Options::testGotoStartup, "强制返回启动场景");
    c.field("testGotoLogin", &Options::testGotoLogin, "强制返回登录界面");
    c.field("showMapPrestigeRecord", &Options::showMapPrestigeRecord, "显示当前地图征服度统计");
    c.field("SqliteSlowRecordsDisk", &Options::SqliteSlowRecordsDisk, "sqlite慢查询列表");
    c.field("printHotUpdateDestails", &Options::printHotUpdateDestails, "打印一次所有正在update的热更脚本");
    c.field("openBattleOpt", &Options::openBattleOpt, "显示战斗功能开关面板");
}

std::shared_ptr<Options> Options::inst() {
    auto& st = eng::reset_static<OptionsStatics>();
    // A destroyed component fails this check, and the lookup below starts again.
    if (auto cached = st.inst.lock(); cached && !IsNone(cached)) return cached;
    eng::SceneObject* root = eng::Scenes::find("UIRoot");
    if (!root) return nullptr;
    auto options = HotGameObjectExt::GetHotComponent<Options>(*root);
    if (!options || IsNone(options)) return nullptr;
    // Cached before Init runs, so a nested inst() call gets this component instead of starting a
    // second initialisation.
    st.inst = options;
    options->Init();
    return options;
}

void Options::Init() {
    // Must come first: buildTypeInEditor and disableLogInEditor, both used just below, may
    // themselves be overridden by preferences.
    InitAllAttribute();
    if (ZRUtilPlatform::IsEditor()) {
        ProcessState::BuildConfig();
        // Replaces the build type before ApplyBuildType looks at it, so the editor can try out
        // release behaviour.
        if (auto& build = ProcessState::current().buildConfig) build->buildType = buildTypeInEditor;
        eng::log::set_lowest(disableLogInEditor ? eng::LogLevel::Error : eng::LogLevel::Info);
    }
    ApplyBuildType();
}

// Kinds without a case below give no value, so an entry stored for a list field such as
// SqliteSlowRecordsDisk is skipped by InitAllAttribute.
std::optional<eng::rt::Any> Options::ConvertText(const eng::rt::FieldInfo& field, const std::string& text) {
    using eng::rt::Kind;
    if (!field.type) return std::nullopt;
    try {
        switch (field.type->kind) {
            case Kind::Enum:
                // Matches the exact member name, not its number: for buildTypeInEditor "Release"
                // yields 1, while "1" and "release" yield nothing.
                for (const auto& [name, value] : field.type->enum_members)
                    if (name == text) return eng::rt::Any::enumeration(*field.type, value);
                return std::nullopt;
            case Kind::Bool: return eng::rt::Any(eng::cs::parse_bool(text));
            case Kind::Float: return eng::rt::Any(eng::cs::parse_float(text));
            case Kind::Double: return eng::rt::Any(eng::cs::parse_double(text));
            case Kind::Int32: return eng::rt::Any(eng::cs::parse_int32(text));
            case Kind::String: return eng::rt::Any(text);
            default: return std::nullopt;
        }
    } catch (const std::exception&) {
        // A parse failure ends here as "no value", so one bad entry costs only its own field and
        // the remaining ones still load.
        return std::nullopt;
    }
}

void Options::InitAllAttribute() {
    for (const eng::rt::FieldInfo& field : StaticClass().fields) {
        // A field without an entry keeps the value the component already has.
        if (!field.is_public() || !field.set || !eng::Prefs::has_key(field.name)) continue;
        std::optional<eng::rt::Any> value = ConvertText(field, eng::Prefs::get_text(field.name));
        // A stored entry that does not fit its field is skipped; its text may
        // be anything, so only the field is named.
        if (!value) {
            eng::log::warning("Options: the stored entry of " + field.name + " does not convert to its type; kept");
            continue;
        }
        field.set(*this, *value);
    }
}

// Only Debug keeps the configured switches; Release and ReleaseWithGM are treated alike.
// Diagnostic fields outside the list, such as printMapPrestige and printHotUpdateDestails, keep
// their values in every build.
void Options::ApplyBuildType() {
    const ZRBuildConfig* build = ProcessState::BuildConfig();
    if (build && build->buildType == ZRBuildType::Debug) {
        // This is a copy: changing the option later does not reach ZRTimeStatistic until this
        // method runs again.
        ZRTimeStatistic::showExpendTime = showExpendTime;
        return;
    }
    // Outside Debug (or with no build configuration to tell) the release values.
    for (bool* off : {&showIgnoreBeginerGuide, &openOriginOneKeyRegister, &ignoreForceGuide, &ignoreFunctionUnlockGuide,
                      &showMemoryUsage, &showFPS, &showBattleMonitor, &showMainCityTestBtn, &openBattleOpt,
                      &showExpendTime, &forceWin, &testGotoStartup, &testGotoLogin, &showMapPrestigeRecord})
        *off = false;
    testNetDelay = 0;
    // Unlike the switches above, the release value of this one is on.
    UseModelDissolveEffect = true;
    ZRTimeStatistic::showExpendTime = false;
}
