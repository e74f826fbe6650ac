/*
 * Builds, stores and edits a flow's steps and defines how the marker and code steps run. The steps
 * lie in one flat vector, and nesting exists only as each step's `level`: a branch is the run of
 * deeper steps right after its marker. A flow is filled either by Read, which makes each step from
 * its key, or by the builder calls, which stamp the flow's current level on it. When a step
 * starts, its OnStart or a later answer settles the status, and a marker has the runner skip its
 * branch when the branch does not apply.
 */
#include "flow/core/Flow.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/log.h"
#include "flow/core/FlowManager.h"
#include "flow/core/keys.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtils.h"
#include "tilemap/TilemapModule.h"

std::string GroupNode::Command = flow_keys::kGroup;
std::string CustomNode::Command = flow_keys::kCustom;
std::string CustomCondition::Command = flow_keys::kCustomCondition;

void Node::RegisterMembers(eng::rt::ClassBuilder<Node>& c) { c.implements<IReflectData>(); }
void Condition::RegisterMembers(eng::rt::ClassBuilder<Condition>& c) { c.implements<IReflectData>(); }
void GroupNode::RegisterMembers(eng::rt::ClassBuilder<GroupNode>& c) { c.static_field("Command", &GroupNode::Command); }
void CustomNode::RegisterMembers(eng::rt::ClassBuilder<CustomNode>& c) {
    c.static_field("Command", &CustomNode::Command);
}
void CustomCondition::RegisterMembers(eng::rt::ClassBuilder<CustomCondition>& c) {
    c.static_field("Command", &CustomCondition::Command);
}

// ---------------------------------------------------------------- Node

void Node::Start(IStepRunner* item) {
    eng::log::info(log());
    // Code and status are set before OnStart because OnStart may already settle them, as a marker
    // does with SUCCESS. Resetting the code keeps a value from an earlier run from steering the
    // markers that follow.
    code = -1;
    status = EStatus::RUNNING;
    OnStart(item);
}

void Node::End() {
    // OnEnd still sees the final status. The code is left alone, because later markers compare
    // with it after this step has ended.
    OnEnd();
    status = EStatus::IDLE;
}

eng::Json Node::WriteBase() const {
    eng::Json j = eng::Json::object();
    j["key"] = key();
    j["level"] = level;
    return j;
}

void Node::ReadBase(const eng::Json& reader) { level = LogicUtils::TryGetInt(reader, "level", 0); }

// A stored condition without "enable" is off, whereas one added in code is switched on by Init.
void Condition::Read(const eng::Json& reader) { enable = LogicUtils::TryGetBool(reader, "enable", false); }

eng::Json Condition::Write() const {
    eng::Json j = eng::Json::object();
    j["key"] = key();
    j["enable"] = enable;
    return j;
}

// ---------------------------------------------------------------- kinds

std::string GroupNode::log() const {
    std::string text = flow_keys::kGroupLog;
    // The log text must contain "{0}"; without it `find` gives npos and `replace` throws.
    return text.replace(text.find("{0}"), 3, group);
}

void GroupNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    group = LogicUtils::TryGetString(reader, "group", "");
    check = LogicUtils::TryGetInt(reader, "check", 0);
}

eng::Json GroupNode::Write() const {
    eng::Json j = WriteBase();
    j["group"] = group;
    j["check"] = check;
    return j;
}

void GroupNode::OnStart(IStepRunner* item) {
    Flow* flow = item ? item->flow() : nullptr;
    if (flow) {
        const auto& nodes = flow->nodes();
        int self = item->current();
        // The deciding step: the nearest earlier step at this level that is no marker.
        int decider = 0;
        // Example with the levels 0, 0, 1, 0, 1: step 0 is a choice that left code 1, steps 1 and
        // 3 are markers checking 0 and 1. Marker 1 finds step 0, sees 1 != 0 and skips step 2.
        // Marker 3 passes over step 2 (deeper) and step 1 (a marker), also finds step 0, and lets
        // step 4 run.
        for (int i = self - 1; i >= 0; --i) {
            const Node& n = *nodes[i];
            if (n.level != level || dynamic_cast<const GroupNode*>(&n)) continue;
            decider = i;
            break;
        }
        // A marker that is the very first step has nothing before it: it
        // compares with itself (code -1) and so skips its branch.
        if (!nodes.empty() && nodes[decider]->code != check) item->PopToNext(level);
    }
    // The marker succeeds whether or not its branch was skipped.
    status = EStatus::SUCCESS;
}

std::string CustomNode::log() const { return flow_keys::kCustomLog; }

void CustomNode::OnStart(IStepRunner*) {
    if (!action) {
        // Read from a file: there is no code to run, and waiting would hold
        // the flow manager for ever.
        eng::log::warning("自定义节点 without action: skipped");
        status = EStatus::SUCCESS;
        return;
    }
    // A new token for each start makes the answers to earlier starts stale.
    run_.Renew();
    action([this, token = run_.Token()](bool ok) {
        // The token is tested before `status` is read, because the node may be gone by now and
        // `this` must not be touched then.
        if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
        status = ok ? EStatus::SUCCESS : EStatus::FAIL;
    });
}

// ---------------------------------------------------------------- Flow

Flow::Flow() : uuid(ZRUtils::UUID()), path(flow_keys::kDefaultFlowPath) {}

namespace {
// The kind named by the element's "key", which must derive from Base.
template <class Base>
std::shared_ptr<Base> MakeKind(const eng::Json& element) {
    std::string key = LogicUtils::TryGetString(element, "key", "");
    std::shared_ptr<Base> made = std::dynamic_pointer_cast<Base>(ReflectFactory::Create(key));
    // A null from the factory and a kind with the wrong base both end here, before anything of the
    // element is read.
    if (!made) throw eng::KeyNotFoundError("The given key '" + key + "' was not present in the dictionary.");
    made->Read(element);
    return made;
}

const eng::Json& RequiredList(const eng::Json& reader, const char* key) {
    if (!reader.is_object() || !reader.contains(key) || !reader[key].is_array())
        throw eng::FormatError(std::string("flow without \"") + key + "\" list");
    return reader[key];
}
}  // namespace

// Steps and conditions are appended to the existing lists, so this expects a newly made flow. An
// exception part way leaves the flow partly filled.
void Flow::Read(const eng::Json& reader) {
    // Without a stored "uuid" the flow keeps the one its constructor made.
    uuid = LogicUtils::TryGetString(reader, "uuid", uuid);
    path = LogicUtils::TryGetString(reader, "path", flow_keys::kDefaultFlowPath);
    nameKey = LogicUtils::TryGetString(reader, "name", "");
    name = TilemapModule::LanguageText(nameKey);
    for (const eng::Json& e : RequiredList(reader, "nodes")) nodes_.push_back(MakeKind<Node>(e));
    for (const eng::Json& e : RequiredList(reader, "conditions")) conditions.push_back(MakeKind<Condition>(e));
    trigger = static_cast<FlowTrigger>(LogicUtils::TryGetInt(reader, "trigger", 0));
    id = LogicUtils::TryGetString(reader, "id", "");
    image = LogicUtils::TryGetString(reader, "image", "");
    ui = LogicUtils::TryGetInt(reader, "ui", 0);
    reverse = LogicUtils::TryGetBool(reader, "reverse", false);
    terrian = LogicUtils::TryGetBool(reader, "terrian", false);
    light = LogicUtils::TryGetBool(reader, "light", false);
    extra = reader.contains("extra") ? reader["extra"] : eng::Json();
}

eng::Json Flow::Write() const {
    eng::Json j = eng::Json::object();
    j["path"] = path;
    // Stores the key and not the translated `name`, so the file does not depend on the language.
    j["name"] = nameKey;
    j["trigger"] = static_cast<int32_t>(trigger);
    j["id"] = id;
    j["image"] = image;
    j["ui"] = ui;
    j["reverse"] = reverse;
    j["terrian"] = terrian;
    j["light"] = light;
    eng::Json nodeList = eng::Json::array();
    for (const auto& n : nodes_) nodeList.push_back(n->Write());
    j["nodes"] = std::move(nodeList);
    eng::Json conditionList = eng::Json::array();
    for (const auto& c : conditions) conditionList.push_back(c->Write());
    j["conditions"] = std::move(conditionList);
    j["extra"] = extra;
    return j;
}

Flow& Flow::Append(std::shared_ptr<Node> node) {
    // Replaces whatever level the node had with the builder's current one.
    node->level = level;
    nodes_.push_back(std::move(node));
    return *this;
}

Flow& Flow::AppendCallback(Action action, const std::string& name) {
    auto node = std::make_shared<CustomNode>();
    node->action = std::move(action);
    node->name = name;
    return Append(std::move(node));
}

// Adds a marker that compares the flow's `group` with `key` when it runs, not when it is built. At
// level 0 the marker gets level 0 and the steps appended until GroupEnd get level 1, which makes
// them its branch.
Flow& Flow::GroupStart(const std::string& key) {
    AppendCallback([this, key](const Callback& done) {
        // The level building left behind, read when the marker runs.
        if (group != key) {
            if (IStepRunner* runner = FlowManager::StepRunner()) runner->PopToNext(level);
        }
        if (done) done(true);
    });
    // The cast holds because AppendCallback has just put a CustomNode at the back.
    static_cast<CustomNode&>(*nodes_.back()).info = {"GroupStart", {key}};
    ++level;
    return *this;
}

Flow& Flow::GroupEnd() {
    --level;
    return *this;
}

void Flow::Insert(int index, std::shared_ptr<Node> node) {
    // An index out of range goes to the nearest end: with 3 steps, -1 becomes 0 and 99 becomes 3.
    // Unlike Append, the node keeps its own level.
    index = std::clamp(index, 0, static_cast<int>(nodes_.size()));
    nodes_.insert(nodes_.begin() + index, std::move(node));
}

void Flow::Remove(const std::shared_ptr<Node>& node) {
    // Compares pointers, so an equal but separate node is not found.
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it != nodes_.end()) nodes_.erase(it);
}

std::shared_ptr<Condition> Flow::AddCondition(std::shared_ptr<Condition> condition) {
    // Init switches the condition on and ties it to this flow.
    condition->Init(this);
    conditions.push_back(condition);
    return condition;
}

void Flow::condition(std::function<bool()> predicate) {
    auto c = std::make_shared<CustomCondition>();
    c->check = std::move(predicate);
    AddCondition(std::move(c));
}

void Flow::AddGroup(const std::shared_ptr<Node>& node, int start) {
    if (std::find(nodes_.begin(), nodes_.end(), node) != nodes_.end()) return;
    // The search starts after `start` and passes over deeper steps and markers of the node's own
    // level, so a new marker lands behind the branches already there. With `start` 0 and the
    // levels 0, 0 (marker), 1, 0, a level 0 marker goes in at index 3.
    size_t i = static_cast<size_t>(std::max(start + 1, 0));
    for (; i < nodes_.size(); ++i) {
        const Node& n = *nodes_[i];
        if (n.level > node->level) continue;
        if (n.level == node->level && dynamic_cast<const GroupNode*>(&n)) continue;
        break;
    }
    // A `start` beyond the last step is cut to the size, which appends the node.
    nodes_.insert(nodes_.begin() + static_cast<long>(std::min(i, nodes_.size())), node);
}

void Flow::RemoveGroup(const std::shared_ptr<Node>& node) {
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it == nodes_.end()) return;
    // Only the marker's own branch: stop at the first step not deeper than it,
    // so a shallower step of the enclosing structure is never taken along.
    auto end = it + 1;
    while (end != nodes_.end() && (*end)->level > node->level) ++end;
    // For a level 0 marker followed by the levels 1, 2, 0, the marker and the next two steps go
    // and the last one stays.
    nodes_.erase(it, end);
}
