#pragma once
// Badges. So far the nodes the player and card code reach: deck edit and
// the empty deck. The red-dot subsystem fills in the nodes' tests and the
// batched badge query.
class RedDotNode {
public:
    bool flag = false;
    // Marks the node for the next batched badge query.
    void Check() { queryPending = true; }
    bool QueryPending() const { return queryPending; }

private:
    bool queryPending = false;
};

// The empty-deck badge. The red-dot subsystem adds its test (shown while the
// current Preset deck is not full); so far it counts the notices that the
// current deck was read back or saved.
class CardGroupEmptyNode : public RedDotNode {
public:
    void OnSaveCurrentGroup() { ++savedNotices; }
    int SavedNotices() const { return savedNotices; }

private:
    int savedNotices = 0;
};

class RedDotManager {
public:
    static RedDotNode& teamedit();
    static CardGroupEmptyNode& cardGroupEmpty();
    // The client reset; notes the call until the red-dot tree is built here.
    static void Clear();
    // The messenger badge asks the server again; noted likewise.
    static void RefreshMessengerBadge();
};
