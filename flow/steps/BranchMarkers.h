#pragma once
// Marker upkeep shared by the deciding steps: where a step stands in its flow
// and which branch markers already follow it.
#include <memory>
#include <string>
#include <vector>

#include "flow/core/Flow.h"

namespace branch_markers {

// The step's index in the flow; -1 when it is not in it.
inline int IndexOf(const Flow& flow, const Node* step) {
    const auto& nodes = flow.nodes();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].get() == step) return static_cast<int>(i);
    return -1;
}

// The markers at `level` that follow index `s`, passing over deeper steps and
// stopping at the first other step at that level or at a shallower one.
inline std::vector<std::shared_ptr<GroupNode>> Following(const Flow& flow, int s, int level) {
    std::vector<std::shared_ptr<GroupNode>> found;
    if (s < 0) return found;
    const auto& nodes = flow.nodes();
    for (size_t i = static_cast<size_t>(s) + 1; i < nodes.size(); ++i) {
        if (nodes[i]->level > level) continue;
        auto marker = std::dynamic_pointer_cast<GroupNode>(nodes[i]);
        if (nodes[i]->level < level || !marker) break;
        found.push_back(marker);
    }
    return found;
}

inline std::shared_ptr<GroupNode> Make(const std::string& group, int check, int level) {
    auto marker = std::make_shared<GroupNode>();
    marker->group = group;
    marker->check = check;
    marker->level = level;
    return marker;
}

inline bool InFlow(const Flow& flow, const std::shared_ptr<GroupNode>& marker) {
    return marker && IndexOf(flow, marker.get()) >= 0;
}

// Keeps one marker per branch (labels from `label(i)`), adds the missing ones
// after the step and removes those beyond `count` with their branches. A step
// that is not in the flow loses all of them.
template <class Label>
void Maintain(Flow& flow, const Node* step, std::vector<std::shared_ptr<GroupNode>>& group, int count, Label label,
              bool relabel) {
    const int s = IndexOf(flow, step);
    if (s < 0) count = 0;
    for (int i = 0; i < count; ++i) {
        if (i < static_cast<int>(group.size())) {
            if (relabel) group[static_cast<size_t>(i)]->group = label(i);
            continue;
        }
        auto marker = Make(label(i), i, step->level);
        group.push_back(marker);
        flow.AddGroup(marker, s);
    }
    while (static_cast<int>(group.size()) > count) {
        flow.RemoveGroup(group.back());
        group.pop_back();
    }
}

}  // namespace branch_markers
