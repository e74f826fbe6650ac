/*
 * Carries badge state up a tree. Check queues a node's key, the answer arrives through
 * UpdateValue, and Aggregate then recomputes each ancestor up to the root. Dispose drops links and
 * subscribers but leaves flag and count.
 */
#include "services/reddot/RedDotNode.h"

#include "net/RpcClient.h"
#include "services/reddot/RedDotManager.h"

void RedDotNode::AddNode(RedDotNode& child) {
    _children.push_back(&child);
    child.Init(this);
}

void RedDotNode::Init(RedDotNode* parent) {
    _parent = parent;
    RedDotManager::Add(*this);
    OnInit();
}

void RedDotNode::Check() {
    // The dirty test comes first because OnCheck can have side effects: BountyListNode's sends a
    // request.
    if (!_dirty && OnCheck()) SetDirty();
}

void RedDotNode::SetDirty() {
    _dirty = true;
    RedDotManager::UpdateRedDotInfo(Key(), this);
}

void RedDotNode::UpdateValue(bool flag, int count) {
    _ownCount = count;
    if (_children.empty()) {
        _count = count;
        this->flag(flag);
        _dirty = false;
        if (_parent) _parent->Aggregate();
        return;
    }
    Aggregate();
}

void RedDotNode::Aggregate() {
    // Each level counts its own answer once: re-adding what a child passed up
    // would count it again at every level above.
    bool any = false;
    // Own count 1 with children at 2 and 3 gives 6, and a repeat gives 6 again.
    int sum = _ownCount;
    for (const RedDotNode* child : _children) {
        any = any || child->_flag;
        sum += child->_count;
    }
    _count = sum;
    this->flag(any);
    _dirty = false;
    if (_parent) _parent->Aggregate();
}

void RedDotNode::Dispose() {
    OnDispose();
    _children.clear();
    onChanged.Clear();
    _parent = nullptr;
}

void PushRedDotNode::OnInit() {
    // The callback captures a bare this, so it must not outlive the node.
    if (auto* rpc = RpcClient::inst()) rpc->On(_push, [this](const eng::Json&) { Check(); });
}

void PushRedDotNode::OnDispose() {
    if (auto* rpc = RpcClient::inst()) rpc->RemoveOn(_push);
}
