#pragma once
// Badges. So far the node the player code re-checks: deck edit. The red-dot
// subsystem fills in the nodes' tests and the batched badge query.
class RedDotNode {
public:
    bool flag = false;
    // Marks the node for the next batched badge query.
    void Check() { queryPending = true; }
    bool QueryPending() const { return queryPending; }

private:
    bool queryPending = false;
};

class RedDotManager {
public:
    static RedDotNode& teamedit();
};
