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
    if (!_dirty && OnCheck()) SetDirty();
}

void RedDotNode::SetDirty() {
    _dirty = true;
    RedDotManager::UpdateRedDotInfo(Key(), this);
}

void RedDotNode::UpdateValue(bool flag, int count) {
    int passed = count;
    if (!_children.empty()) {
        bool any = false;
        int sum = count;
        for (const RedDotNode* child : _children) {
            any = any || child->_flag;
            sum += child->_count;
        }
        _count = sum;
        passed = sum;
        this->flag(any);
    } else {
        this->flag(flag);
    }
    if (_parent) _parent->UpdateValue(flag, passed);
    _dirty = false;
}

void RedDotNode::Dispose() {
    OnDispose();
    _children.clear();
    onChanged.Clear();
    _parent = nullptr;
}

void PushRedDotNode::OnInit() {
    if (auto* rpc = RpcClient::inst()) rpc->On(_push, [this](const eng::Json&) { Check(); });
}

void PushRedDotNode::OnDispose() {
    if (auto* rpc = RpcClient::inst()) rpc->RemoveOn(_push);
}
