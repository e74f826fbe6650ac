#pragma once
// The frame pump: three static lists of scripts (update, late, fixed step) run
// from one engine component, HotUpdater. A script joins a list when its host is
// enabled and its class overrides that operation; the first pass that contains
// it only arms it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/reflect.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

enum class HotUpdateType : int32_t { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

template <>
struct eng::rt::EnumNames<HotUpdateType> {
    static std::string full_name() { return "HotUpdateType"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"Update", 0}, {"LateUpdate", 1}, {"FixedUpdate", 2}};
    }
};

class HotBehaviourUpdater : public eng::rt::Reflected {
    ZR_CLASS(HotBehaviourUpdater, eng::rt::Reflected, "HotBehaviourUpdater")

public:
    using List = std::vector<std::shared_ptr<HotBehaviour>>;

    static void ChangeList(HotUpdateType updateType, bool addOrRemove, const std::shared_ptr<HotBehaviour>& hot);
    static void HotUpdate();
    static void HotFixedUpdate();
    static void PrintHotUpdateDetails();

    static const List& updateHotBehaviours() { return lists().update; }
    static const List& lateUpdateHotBehaviours() { return lists().late; }
    static const List& fixedUpdateHotBehaviours() { return lists().fixed; }

private:
    static void HotLateUpdate();
    struct Lists {
        List update, late, fixed;
        std::shared_ptr<const List> arrUpdates, arrLateUpdates, arrFixedUpdates;
    };
    static Lists& lists();
};

// The engine component on the persistent object "HotUpdater" that drives the
// pump through the script domain.
class HotUpdater final : public eng::Behaviour {
public:
    HotUpdater() : eng::Behaviour(kUpdate | kFixedUpdate) {}
    static void Begin();
    static HotUpdater* inst() { return _inst.get(); }

protected:
    void update() override;
    void fixed_update() override;

private:
    static eng::Ref<HotUpdater> _inst;
};
