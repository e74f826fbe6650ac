/*
 * Runs the lifecycle of actors and their handlers through events and two update lists. Instantiate
 * calls the actor's OnInit, joins the actor list and raises ON_ACTOR_INITED, which makes the
 * waiting handlers initialise and join the handler list. Dispose goes back through
 * ON_ACTOR_DISPOSE while the actor's own state and event table still stand. The registered flags
 * tell the destructors whether a list entry is left to remove.
 */
#include "battle/core/Actor.h"

#include <string>
#include <utility>

#include "battle/core/EventDef.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/ZRHotUpdateManager.h"

namespace BattleLogic {

namespace {

// The update entry of an actor or handler. Its identity is the object and the
// method, so a later copy removes it. An object owned by a shared_ptr is held
// weakly and kept alive for the length of its own update.
template <class T>
ZRUpdateCallback GuardedUpdate(T* self, std::weak_ptr<T> weak, void (T::*method)(float), const char* name) {
    // Read before `weak` moves into the lambda. It tells an object that had no shared owner, which
    // is called directly, from one whose owners have gone, whose tick is skipped.
    const bool shared = !weak.expired();
    return ZRUpdateCallback::with_identity(
        self, ZRUpdateCallback::method_key(method),
        [self, weak = std::move(weak), shared, method](float dt) {
            if (!shared) {
                (self->*method)(dt);
                return;
            }
            if (auto keep = weak.lock()) (keep.get()->*method)(dt);
        },
        name);
}

template <class Key>
void LeaveUpdateList(const ZRUpdateCallback& cb) {
    // Never makes a dispatcher: at teardown there may be none left.
    if (auto d = ZRHotUpdateManager<Key>::existingDispatcher()) d->UnregisterUpdate(cb);
}

}  // namespace

// ------------------------------------------------------------------ Actor

Actor::~Actor() {
    // An empty weak pointer is enough here, since removal goes by object and method alone.
    if (_updateRegistered) LeaveUpdateList<Actor>(GuardedUpdate(this, {}, &Actor::Update, "Actor.Update"));
}

void Actor::ThrowIfInited() const {
    if (_inited) throw eng::Exception("Exception", "Actor已初始化,不能再添加Handler!!!");
}

void Actor::AddHandler(std::shared_ptr<Handler> handler) {
    if (!handler) throw eng::ArgumentNullError("handler");
    handler->Init(this);
    _handlers.push_back(std::move(handler));
}

void Actor::Instantiate() {
    if (_inited) {
        eng::log::error("Actor重复初始化!!!");
        return;
    }
    // Set before OnInit, so CreateHandler throws from inside OnInit. AddHandler still works there,
    // and its handler initialises, because ON_ACTOR_INITED is raised later.
    _inited = true;
    OnInit();
    ZRHotUpdateManager<Actor>::RegisterUpdate(GuardedUpdate(this, weak_from_this(), &Actor::Update, "Actor.Update"));
    _updateRegistered = true;
    GetEvent<SYS_EVENT_DEF::ON_ACTOR_INITED>().Call();
    GetEvent<SYS_EVENT_DEF::ON_BATTLE_DISPOSE>().AddListener(ENG_METHOD(this, Actor::Dispose));
}

void Actor::Dispose() {
    if (!_inited) {
        eng::log::error("Actor尚未初始化!!!");
        return;
    }
    ZRHotUpdateManager<Actor>::UnregisterUpdate(GuardedUpdate(this, {}, &Actor::Update, "Actor.Update"));
    _updateRegistered = false;
    GetEvent<SYS_EVENT_DEF::ON_ACTOR_DISPOSE>().Call();
    GetEvent<SYS_EVENT_DEF::ON_BATTLE_DISPOSE>().RemoveListener(ENG_METHOD(this, Actor::Dispose));
    OnDispose();
    // Clear waits until the end because handlers take their listeners off this actor's table while
    // ON_ACTOR_DISPOSE runs.
    Clear();
}

// ------------------------------------------------------------------ Handler

Handler::~Handler() {
    if (_updateRegistered) LeaveUpdateList<Handler>(GuardedUpdate(this, {}, &Handler::Update, "Handler.Update"));
}

void Handler::Init(Actor* owner) {
    _actor = owner;
    // Init is overloaded, so the cast picks the one without arguments. Dispose names the same
    // object and method to take this listener off.
    owner->GetEvent<SYS_EVENT_DEF::ON_ACTOR_INITED>().AddListener(
        eng::bind_method(this, static_cast<void (Handler::*)()>(&Handler::Init), "Handler.Init"));
    owner->GetEvent<SYS_EVENT_DEF::ON_ACTOR_DISPOSE>().AddListener(ENG_METHOD(this, Handler::Dispose));
}

void Handler::Init() {
    OnInit();
    ZRHotUpdateManager<Handler>::RegisterUpdate(
        GuardedUpdate(this, weak_from_this(), &Handler::Update, "Handler.Update"));
    _updateRegistered = true;
}

// Also runs for a handler added after Instantiate, so an OnDispose override must cope with OnInit
// never having run.
void Handler::Dispose() {
    OnDispose();
    ZRHotUpdateManager<Handler>::UnregisterUpdate(GuardedUpdate(this, {}, &Handler::Update, "Handler.Update"));
    _updateRegistered = false;
    _actor->GetEvent<SYS_EVENT_DEF::ON_ACTOR_INITED>().RemoveListener(
        eng::bind_method(this, static_cast<void (Handler::*)()>(&Handler::Init), "Handler.Init"));
    _actor->GetEvent<SYS_EVENT_DEF::ON_ACTOR_DISPOSE>().RemoveListener(ENG_METHOD(this, Handler::Dispose));
}

}  // namespace BattleLogic
