#pragma once
// The developer options every layer above consults: a script on the persistent
// "UIRoot" object, found and initialised at the first use. Each field may be
// overridden by the preference entry named after it (the options dialog writes
// them); outside Debug builds the switches that change the game are forced to
// their release values whatever the scene or the preferences say.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/HotBehaviour.h"
#include "framework/ZRBuildConfig.h"

template <>
struct eng::rt::EnumNames<ZRBuildType> {
    static std::string full_name() { return "ZRBuildType"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"Debug", 0}, {"Release", 1}, {"ReleaseWithGM", 2}};
    }
};

class Options : public HotBehaviour {
    ZR_CLASS(Options, HotBehaviour, "Options")

public:
    // In declaration order, which the options dialog follows. The defaults are
    // those of a fresh component; the game scene stores its own values.
    ZRBuildType buildTypeInEditor = ZRBuildType::Debug;
    bool disableLogInEditor = false;
    bool printMapPrestige = false;
    bool showMemoryUsage = false;
    bool showFPS = false;
    bool showBattleMonitor = false;
    bool showMainCityTestBtn = false;
    bool ignoreForceGuide = true;
    bool ignoreFunctionUnlockGuide = true;
    bool openOriginOneKeyRegister = true;
    // Seconds before each received reply is handled.
    float testNetDelay = 0;
    bool showIgnoreBeginerGuide = true;
    bool UseModelDissolveEffect = true;
    bool showExpendTime = false;
    bool forceWin = false;
    // One-shot switches: their reader turns them off.
    bool testGotoStartup = false;
    bool testGotoLogin = false;
    bool showMapPrestigeRecord = false;
    std::vector<std::string> SqliteSlowRecordsDisk;
    bool printHotUpdateDestails = false;
    bool openBattleOpt = false;

    // The component of "UIRoot", initialised at the first call; none without
    // that object or without the component (then nothing is cached). A rebuilt
    // root is found and initialised afresh.
    static std::shared_ptr<Options> inst();

    // The preference overrides, the editor step, then the build-type rule.
    void Init();
    void InitAllAttribute();

    // `text` as a value of the field's type, the way the preference entries
    // are written: an enumeration's member name, "True"/"False" in any case,
    // decimal numbers, plain text. None when it does not convert.
    static std::optional<eng::rt::Any> ConvertText(const eng::rt::FieldInfo& field, const std::string& text);

private:
    void ApplyBuildType();
};
