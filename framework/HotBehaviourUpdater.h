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
    // One enrolment. The lists do not own their scripts: an entry whose host is
    // gone is dropped by the next pass without touching the script, and a script
    // leaves every list and snapshot when it is freed. The pass reads the armed
    // flag from its snapshot; the script's own flag is the truth it caches.
    struct Entry {
        HotBehaviour* hot = nullptr;
        eng::Ref<HotBehaviourRef> host;
        bool armed = false;
    };
    using List = std::vector<Entry>;

    static void ChangeList(HotUpdateType updateType, bool addOrRemove, const std::shared_ptr<HotBehaviour>& hot);
    static void HotUpdate();
    static void HotFixedUpdate();
    static void PrintHotUpdateDetails();

    static const List& updateHotBehaviours() { return lists().kinds[0].list; }
    static const List& lateUpdateHotBehaviours() { return lists().kinds[1].list; }
    static const List& fixedUpdateHotBehaviours() { return lists().kinds[2].list; }

    // Called by a script that is freed while it may still be enrolled.
    static void Forget(HotBehaviour* hot) noexcept;
    // Passes running now (a freed script may sit in their snapshots).
    static inline int walkingPasses = 0;

    // What a pass walks: per entry one word, the script with its armed flag in
    // the low bit (a script is never at an odd address), and apart from it the
    // host handles, read only when a host may have gone.
    struct Walk {
        static constexpr uintptr_t kArmedBit = 1;
        std::vector<uintptr_t> scripts;  // 0: left by a freed script
        std::vector<eng::Ref<HotBehaviourRef>> hosts;
        static HotBehaviour* script(uintptr_t w) { return reinterpret_cast<HotBehaviour*>(w & ~kArmedBit); }
    };

    struct Kind {
        List list;
        std::shared_ptr<Walk> snapshot;  // absent: rebuilt by the next pass
        std::vector<Walk*> walking;      // snapshots whose pass is running
        // The object table's removal count when every host of the snapshot was
        // last seen alive; while it holds, a pass need not look the hosts up.
        uint64_t hostsSeenAt = 0;
    };

private:
    static void HotLateUpdate();
    struct Lists {
        Kind kinds[3];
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
