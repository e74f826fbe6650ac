#pragma once
// Actors and handlers: the logical objects of a battle, driven 30 times per
// second of scaled game time by one update list for all actors and one for all
// handlers (ZRHotUpdateManager<Actor>, ZRHotUpdateManager<Handler>).
// An actor is an event table with a lifecycle (Instantiate, per-tick update,
// Dispose) and owns the handlers added to it; its handlers initialise after the
// actor's own OnInit and dispose before its OnDispose, in the order added.
// A list entry never calls an actor or handler that is gone: a shared owner is
// held weakly, and the destructor leaves the list.
#include <memory>
#include <vector>

#include "framework/BattleEvent.h"
#include "framework/ZRUpdateCallbackLists.h"

namespace BattleLogic {

class Handler;

class Actor : public Events, public std::enable_shared_from_this<Actor> {
public:
    static constexpr float kUpdateRate = 30;

    Actor() = default;
    ~Actor() override;

    // Only before Instantiate; afterwards throws "Actor已初始化,不能再添加Handler!!!".
    template <class T>
    std::shared_ptr<T> CreateHandler() {
        ThrowIfInited();
        auto handler = std::make_shared<T>();
        AddHandler(handler);
        return handler;
    }
    // Does not check the actor's state: a handler added after Instantiate never
    // initialises, but is disposed with the actor.
    void AddHandler(std::shared_ptr<Handler> handler);

    void Instantiate();
    void Dispose();

    // Set by Instantiate, never cleared.
    bool inited() const { return _inited; }
    const std::vector<std::shared_ptr<Handler>>& handlers() const { return _handlers; }

protected:
    virtual void OnInit() {}
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnDispose() {}

private:
    void ThrowIfInited() const;
    void Update(float deltaTime) { OnUpdate(deltaTime); }

    bool _inited = false;
    bool _updateRegistered = false;
    std::vector<std::shared_ptr<Handler>> _handlers;
};

class Handler : public std::enable_shared_from_this<Handler> {
public:
    static constexpr float kUpdateRate = 30;

    Handler() = default;
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;
    virtual ~Handler();

    // Stores the owner and listens to its ON_ACTOR_INITED and ON_ACTOR_DISPOSE.
    void Init(Actor* owner);
    // The owner, which also owns this handler; none before Init.
    Actor* actor() const { return _actor; }

protected:
    virtual void OnInit() {}
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnDispose() {}

private:
    // Run by the owner's lifecycle events.
    void Init();
    void Dispose();
    void Update(float deltaTime) { OnUpdate(deltaTime); }

    Actor* _actor = nullptr;
    bool _updateRegistered = false;
};

}  // namespace BattleLogic
