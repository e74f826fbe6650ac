#pragma once
// The badge node contract. A node is one badge of the tree: a leaf tests its
// own feature (locally or by queueing its key for the server's batched
// answer), a parent shows the OR of its children. The node objects live as
// long as the process; a logout unlinks them and keeps their flags.
#include <string>
#include <vector>

#include "net/NetEvent.h"

class RedDotManager;

class RedDotNode {
public:
    virtual ~RedDotNode() = default;

    bool flag() const { return _flag; }
    // A different value is stored, then onChanged hears it. The parent is not
    // told: only UpdateValue propagates.
    void flag(bool value) {
        if (value == _flag) return;
        _flag = value;
        onChanged.Invoke(value);
    }
    NetEvent<bool> onChanged;

    // The node's own answered count plus its children's counts; no screen
    // reads it.
    int count() const { return _count; }
    void count(int value) { _count = value; }
    // Queued for the server (or in the batch out) until its answer: Check does
    // nothing meanwhile.
    bool dirty() const { return _dirty; }

    RedDotNode* parent() const { return _parent; }
    const std::vector<RedDotNode*>& children() const { return _children; }

    // Appends the child, then links it under this node.
    void AddNode(RedDotNode& child);
    // Sets the parent, registers the node, then OnInit.
    void Init(RedDotNode* parent);
    // Queues the node when it is idle and OnCheck wants the server's opinion.
    void Check();
    // Marks the node and queues its key, whatever it was.
    void SetDirty();
    // A parent takes the OR of its children's flags (the given flag ignored);
    // a leaf takes the given flag. The given count is the node's own: its
    // count is that plus its children's counts. Then the parents re-aggregate,
    // and the node is idle again.
    virtual void UpdateValue(bool flag, int count);
    // OnDispose, then the links and the subscribers go.
    void Dispose();

    virtual std::string Key() const = 0;

protected:
    virtual void OnInit() = 0;
    virtual bool OnCheck() = 0;
    virtual void OnDispose() = 0;

private:
    friend class RedDotManager;

    // Recounts the flag and the count from the children, then the parent does.
    void Aggregate();

    bool _flag = false;
    int _count = 0;
    int _ownCount = 0;
    bool _dirty = false;
    RedDotNode* _parent = nullptr;
    std::vector<RedDotNode*> _children;
};

// A node with nothing to subscribe to: OnInit and OnDispose do nothing.
class QuietRedDotNode : public RedDotNode {
protected:
    void OnInit() override {}
    void OnDispose() override {}
};

// A node that checks itself whenever its server push arrives, whatever the
// push carries. RpcClient keeps one listener per push name.
class PushRedDotNode : public RedDotNode {
public:
    const char* push() const { return _push; }

protected:
    explicit PushRedDotNode(const char* push) : _push(push) {}
    void OnInit() override;
    void OnDispose() override;

private:
    const char* _push;
};

// The key of a node class: KEY and the Key it returns.
#define ZR_RED_DOT_KEY(text)                    \
public:                                         \
    static constexpr const char* KEY = text;    \
    std::string Key() const override { return KEY; }
