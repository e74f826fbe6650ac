#pragma once
// The game-wide event bus: one persistent script with listeners per event id.
//
// It is re-entrant in a controlled way: a dispatch asked for while another runs
// is queued and runs after it, oldest first; listeners added or removed while a
// dispatch runs are applied when it ends, in the order they were asked for (so
// remove-then-add ends registered and add-then-remove ends removed). A dispatch
// calls the listeners registered when it started; one removed at once during it
// (RemoveEventListenerOfObj, Clear) is skipped, every other one is called.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "framework/HotBehaviour.h"

enum class EventID : int32_t {
    Adv_MapLoaded_Evt = 0,
    Task_UpdateTitle_Evt = 1,
    Task_UpdateTarget_Evt = 2,
    Prestige_Update_Evt = 3,
    Prestige_Rcv_Award_Evt = 4,
    Dialog_Begin_Evt = 5,
    Dialog_End_evt = 6,
};

template <>
struct eng::rt::EnumNames<EventID> {
    static std::string full_name() { return "EventID"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"Adv_MapLoaded_Evt", 0},      {"Task_UpdateTitle_Evt", 1}, {"Task_UpdateTarget_Evt", 2},
                {"Prestige_Update_Evt", 3},    {"Prestige_Rcv_Award_Evt", 4}, {"Dialog_Begin_Evt", 5},
                {"Dialog_End_evt", 6}};
    }
};

// The member name of an id ("Prestige_Update_Evt"); the number for another value.
std::string EventIDName(EventID id);

// Base of every event and timer parameter.
class IParam {
public:
    virtual ~IParam() = 0;

protected:
    IParam() = default;
    IParam(const IParam&) = default;
    IParam& operator=(const IParam&) = default;
};
inline IParam::~IParam() = default;

class IntParam : public IParam {
public:
    IntParam() = default;
    explicit IntParam(int32_t v) : value(v) {}
    int32_t value = 0;
};

class BoolParam : public IParam {
public:
    BoolParam() = default;
    explicit BoolParam(bool v) : value(v) {}
    bool value = false;
};

class StringParam : public IParam {
public:
    StringParam() = default;
    explicit StringParam(std::string v) : value(std::move(v)) {}
    std::string value;
};

// The one shared parameter object of kind P, the same for the whole run; an
// engine reset gives it its first values.
template <class P>
const std::shared_ptr<P>& SharedEventParam() {
    static const std::shared_ptr<P> p = [] {
        auto made = std::make_shared<P>();
        eng::Engine::instance().on_reset([raw = made.get()] { *raw = P(); });
        return made;
    }();
    return p;
}

// Shared parameter objects: a caller fills one and dispatches it, so events
// need no allocation. A queued dispatch sees the object's latest values.
class EventParam {
public:
    class ResUpdateEvtParam : public IParam {
    public:
        std::vector<std::vector<int32_t>> resIdLst;
        bool forceNet = false;
    };
    class PrestigeUpdateEvtParam : public IParam {
    public:
        int32_t currentMapID = 0;
        int32_t currentPrestige = 0;
    };

    static const std::shared_ptr<ResUpdateEvtParam>& ResUpdateParam();
    static const std::shared_ptr<PrestigeUpdateEvtParam>& PrestigeUpdateParam();
};

class EventDispatcher : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(EventDispatcher, HotBehaviour, "EventDispatcher")

public:
    // Comparable, so a listener is removed with an equal callback.
    using Callback = eng::Delegate<void(IParam*)>;

    // One listener. The owner is compared by identity and may be absent.
    struct EventInfo {
        const void* EvtObj = nullptr;
        Callback EvtCallback;
        bool removed = false;  // taken out during the running dispatch
    };
    // One queued dispatch; the parameter is held by reference.
    struct EvtDisInfo {
        EventID EvtId;
        std::shared_ptr<IParam> Param;
    };

    // The bus on the persistent object "EventDispatcher", made on first use and
    // again (with no listeners) after that object was destroyed.
    static std::shared_ptr<EventDispatcher> Inst();

    void AddEventListener(EventID id, const Callback& call, const void* obj);
    void RemoveEventListener(EventID id, const Callback& param, const void* obj);
    // Every listener of `callObj` under every id, at once (also during a dispatch).
    void RemoveEventListenerOfObj(const void* callObj);
    // `param` is passed to every listener unchanged, absent included.
    void DispatchEvent(EventID id, std::shared_ptr<IParam> param = nullptr);
    // Every listener under every id, at once; buffered changes and queued
    // dispatches stay.
    void Clear();

    // Live listeners of an id.
    size_t ListenerCount(EventID id) const;

private:
    struct Change {
        bool isAdd;
        EventID id;
        EventInfo info;
    };

    static bool Same(const EventInfo& e, const Callback& call, const void* obj) {
        return e.EvtObj == obj && e.EvtCallback == call;
    }
    void RunDispatch(EventID id, IParam* param);
    void ApplyChanges();
    void Prune();

    std::map<EventID, std::vector<EventInfo>> _evtMap;
    bool disFlag = false;
    std::vector<Change> _changes;  // additions and removals asked for during a dispatch, in order
    std::deque<EvtDisInfo> _disList;
    bool _hasRemoved = false;  // entries were marked removed during the running dispatch
};
