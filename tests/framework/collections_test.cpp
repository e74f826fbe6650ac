/*
 * Exercises the containers of ZRCollections and the string-keyed reference tables through their
 * public calls, so the expectations below pin down behaviour that callers can rely on. Small
 * helpers build shared nodes, copy out what a container's iteration yields, and check which
 * parameter an out-of-range error names. Each container has its own fixture class derived from the
 * engine fixture, whose log lets a test assert that a call logged an error or stayed silent. Heap
 * tests change a node's cost through a shared pointer and then ask the queue to repair itself,
 * while the array tests use iteration to reveal which blocks of storage exist.
 */
#include "framework/ZRCollections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "engine/scene.h"
#include "tests/support/engine_fixture.h"

namespace {

using ZRCollections::ZRPriorityQueue;
using ZRCollections::ZRSegmentedArray;
using ZRCollections::ZRTiledArray;

static_assert(std::is_same_v<ZRCollections::DoubleMap<int, std::string>, DoubleMap<int, std::string>>,
              "both names are one class");
// The array iterators promise only a single pass, and the end is a sentinel of another type. A
// range-for accepts that, but algorithms wanting a matching begin and end pair do not, which is
// why the tests copy into a vector first.
static_assert(std::input_iterator<ZRSegmentedArray<int>::const_iterator>);
static_assert(std::sentinel_for<std::default_sentinel_t, ZRSegmentedArray<int>::const_iterator>);
static_assert(std::input_iterator<ZRTiledArray<int>::const_iterator>);
static_assert(std::sentinel_for<std::default_sentinel_t, ZRTiledArray<int>::const_iterator>);

// A path-search entry: ordered by cost, found again by identity.
struct Node {
    int cost;
    int id;
    // Only cost takes part, so two nodes with different ids can tie. Comparing instead of
    // subtracting keeps the result right for costs far apart, where a difference could overflow.
    int CompareTo(const Node& other) const { return cost < other.cost ? -1 : (cost > other.cost ? 1 : 0); }
};
using NodePtr = std::shared_ptr<Node>;

NodePtr node(int cost, int id = 0) { return std::make_shared<Node>(Node{cost, id}); }

// Copies out whatever iteration yields, which for the arrays is the storage that exists and not
// one value per valid index. An array of length 10 with nothing written therefore walks as empty.
template <class Range>
auto walk(const Range& range) {
    // The iterator may yield a const reference, which a vector cannot hold, so the element type is
    // stripped down to the plain value.
    std::vector<std::remove_cvref_t<decltype(*range.begin())>> out;
    for (const auto& x : range) out.push_back(x);
    return out;
}

// Runs f, which must fail with an out-of-range error naming `parameter`.
template <class F>
void expect_out_of_range(F&& f, const std::string& parameter) {
    try {
        f();
        // Reached only when f returns normally. It records a failure without throwing, so the
        // handler below does not swallow it; an error of another type leaves this function and
        // fails the test by itself.
        ADD_FAILURE() << "no error for " << parameter;
    } catch (const eng::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.type_name(), "ArgumentOutOfRangeException");
        const std::string tail = "Parameter name: " + parameter;
        const std::string& text = e.message();
        // The message must end with the tail, 21 characters for "index". The length test comes
        // first because the unsigned subtraction would wrap round on a shorter message.
        EXPECT_TRUE(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            << text;
    }
}

// ---------------------------------------------------------------------------
// DoubleMap

class CollectionsDoubleMap : public testing_support::EngineTest {};

TEST_F(CollectionsDoubleMap, ConflictingAddsAreIgnoredSilently) {
    DoubleMap<int, std::string> map;
    map.Add(1, "A");
    // Refused because "A" already belongs to key 1; the next call is refused because key 1 is
    // taken. A conflict on either side leaves the first pair as it was.
    map.Add(2, "A");
    map.Add(1, "B");

    EXPECT_EQ(map.Keys(), std::vector<int>{1});
    EXPECT_EQ(map.Values(), std::vector<std::string>{"A"});
    EXPECT_EQ(map.GetValueByKey(1), "A");
    EXPECT_EQ(map.GetKeyByValue("A"), 1);
    EXPECT_FALSE(map.ContainsKey(2));
    EXPECT_FALSE(map.ContainsValue("B"));
    EXPECT_EQ(log->entries().size(), 0u);
}

TEST_F(CollectionsDoubleMap, ContainsNeedsNoPairing) {
    DoubleMap<int, std::string> map;
    map.Add(1, "A");
    map.Add(2, "B");

    struct Case {
        int key;
        const char* value;
        bool expected;
    };
    // Contains asks whether the key exists and whether the value exists, each by itself. Key 1 is
    // paired with "A", yet (1, "B") is true since "B" is held under key 2; a false needs at least
    // one of the two to be missing.
    const Case cases[] = {{1, "B", true}, {1, "A", true}, {2, "A", true}, {3, "A", false}, {1, "C", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + "," + c.value);
        EXPECT_EQ(map.Contains(c.key, c.value), c.expected);
    }
}

TEST_F(CollectionsDoubleMap, MissingLookupsGiveDefaults) {
    DoubleMap<int, std::string> map;
    map.Add(0, "zero");
    map.Add(5, "five");

    // The default for an int key is 0, which is also a real key here, so the two lookups give the
    // same answer. Only ContainsValue tells a missing value from one stored under key 0.
    EXPECT_EQ(map.GetKeyByValue("missing"), 0);
    EXPECT_EQ(map.GetKeyByValue("zero"), 0);
    EXPECT_EQ(map.GetKeyByValue("five"), 5);
    EXPECT_FALSE(map.ContainsValue("missing"));
    EXPECT_TRUE(map.ContainsValue("zero"));
    EXPECT_EQ(map.GetValueByKey(7), "");
}

TEST_F(CollectionsDoubleMap, AbsentKeysAndValuesAreIgnored) {
    DoubleMap<int, NodePtr> byKey;
    // A null pointer counts as no value, so the pair is dropped and key 1 is not taken either.
    byKey.Add(1, nullptr);
    EXPECT_FALSE(byKey.ContainsKey(1));
    auto n = node(3);
    byKey.Add(2, n);
    EXPECT_EQ(byKey.GetKeyByValue(nullptr), 0);
    EXPECT_FALSE(byKey.ContainsValue(nullptr));
    // Removing by null must match nothing; the pair under key 2 has to survive it.
    byKey.RemoveByValue(nullptr);
    EXPECT_EQ(byKey.GetValueByKey(2), n);
    EXPECT_EQ(byKey.GetValueByKey(9), nullptr);

    // The same rule on the key side: a null key stores nothing, so value 5 stays free and can be
    // paired with n afterwards.
    DoubleMap<NodePtr, int> byValue;
    byValue.Add(nullptr, 5);
    EXPECT_FALSE(byValue.ContainsValue(5));
    EXPECT_EQ(byValue.GetValueByKey(nullptr), 0);
    byValue.Add(n, 5);
    EXPECT_EQ(byValue.GetKeyByValue(5), n);

    // An empty optional is treated as absent just like a null pointer.
    DoubleMap<int, std::optional<int>> optional;
    optional.Add(1, std::nullopt);
    EXPECT_TRUE(optional.Keys().empty());
}

TEST_F(CollectionsDoubleMap, RemovalKeepsBothSidesInStep) {
    DoubleMap<int, std::string> map;
    map.Add(1, "A");
    map.Add(2, "B");
    map.Add(3, "C");

    map.RemoveByKey(2);
    EXPECT_FALSE(map.ContainsValue("B"));
    // Works only if RemoveByKey also released "B" on the value side; a stale entry there would
    // make this Add a silent conflict.
    map.Add(4, "B");
    EXPECT_EQ(map.GetKeyByValue("B"), 4);

    map.RemoveByValue("A");
    EXPECT_FALSE(map.ContainsKey(1));
    map.Add(1, "D");

    map.RemoveByKey(42);
    map.RemoveByValue("none");
    // Order is that of insertion, and removal leaves no gap to refill: 1, 2, 3 loses 2, gains 4,
    // loses 1, then gains 1 again at the end, giving 3, 4, 1. The two removals of absent entries
    // change nothing.
    EXPECT_EQ(map.Keys(), (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(map.Values(), (std::vector<std::string>{"C", "B", "D"}));
}

TEST_F(CollectionsDoubleMap, ForEachWalksPairsInKeyOrder) {
    DoubleMap<int, std::string> map(8);
    map.Add(3, "c");
    map.Add(1, "a");
    map.Add(2, "b");

    std::vector<std::pair<int, std::string>> seen;
    map.ForEach([&](const int& k, const std::string& v) { seen.emplace_back(k, v); });
    // Pairs come in the order they were added, 3, 1, 2, and are not sorted by key.
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{3, "c"}, {1, "a"}, {2, "b"}}));

    // An empty callback is accepted and must not throw.
    map.ForEach(nullptr);

    // Keys hands back a separate vector, so growing it leaves the map alone.
    auto keys = map.Keys();
    keys.push_back(99);
    EXPECT_FALSE(map.ContainsKey(99));
}

TEST_F(CollectionsDoubleMap, ForEachRefusesChangesDuringTheWalk) {
    DoubleMap<int, std::string> map;
    map.Add(1, "a");
    map.Add(2, "b");
    int calls = 0;
    // The change itself succeeds and the walk then throws before visiting a second pair. Nothing
    // is rolled back: key 1 is gone and key 2 remains, so callers should collect the keys first
    // and remove them after the walk.
    EXPECT_THROW(map.ForEach([&](const int& k, const std::string&) {
        ++calls;
        map.RemoveByKey(k);
    }),
                 eng::InvalidOperationError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(map.Keys(), std::vector<int>{2});
}

TEST_F(CollectionsDoubleMap, ClearEmptiesBothSides) {
    DoubleMap<int, std::string> map;
    map.Add(1, "A");
    map.Clear();
    EXPECT_FALSE(map.ContainsKey(1));
    EXPECT_FALSE(map.ContainsValue("A"));
    EXPECT_TRUE(map.Values().empty());
    // "A" was held by key 1 before the Clear, so this pairing succeeds only if the value side was
    // emptied too.
    map.Add(2, "A");
    EXPECT_EQ(map.GetKeyByValue("A"), 2);
}

// ---------------------------------------------------------------------------
// ZRPriorityQueue

class CollectionsPriorityQueue : public testing_support::EngineTest {};

TEST_F(CollectionsPriorityQueue, DequeuesSmallestFirst) {
    ZRPriorityQueue<int> queue;
    for (int v : {5, 3, 8, 1}) queue.Enqueue(v);
    EXPECT_EQ(queue.count(), 4);
    // Four items fill the starting capacity exactly; growth waits for the next Enqueue.
    EXPECT_EQ(queue.capacity(), 4);

    std::vector<int> out;
    while (!queue.isEmpty()) out.push_back(queue.Dequeue());
    EXPECT_EQ(out, (std::vector<int>{1, 3, 5, 8}));
}

TEST_F(CollectionsPriorityQueue, FullQueueDoublesItsCapacity) {
    ZRPriorityQueue<int> queue;
    for (int v : {5, 3, 8, 1}) queue.Enqueue(v);
    EXPECT_EQ(queue.capacity(), 4);
    // The fifth item finds all four slots in use, so capacity goes from 4 to 8. Three more fill it
    // without growth, and the ninth takes it to 16.
    queue.Enqueue(4);
    EXPECT_EQ(queue.capacity(), 8);
    EXPECT_EQ(queue.count(), 5);

    for (int v : {9, 2, 7}) queue.Enqueue(v);
    EXPECT_EQ(queue.capacity(), 8);
    queue.Enqueue(6);
    EXPECT_EQ(queue.capacity(), 16);

    std::vector<int> out;
    while (!queue.isEmpty()) out.push_back(queue.Dequeue());
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(CollectionsPriorityQueue, CapacityIsAtLeastFour) {
    // Requests below 4, negative ones included, are raised to 4; larger ones are used as asked, so
    // 5 stays 5 and is not rounded to a power of two.
    const std::pair<int, int> cases[] = {{-3, 4}, {0, 4}, {4, 4}, {5, 5}, {100, 100}};
    for (auto [asked, expected] : cases) {
        SCOPED_TRACE(asked);
        ZRPriorityQueue<int> queue(asked);
        EXPECT_EQ(queue.capacity(), expected);
        EXPECT_TRUE(queue.isEmpty());
    }
}

TEST_F(CollectionsPriorityQueue, EmptyQueueGivesTheAbsentValue) {
    ZRPriorityQueue<NodePtr> nodes;
    EXPECT_EQ(nodes.Peek(), nullptr);
    EXPECT_EQ(nodes.Dequeue(), nullptr);
    EXPECT_EQ(nodes.count(), 0);

    ZRPriorityQueue<int> ints;
    ints.Enqueue(7);
    EXPECT_EQ(ints.Dequeue(), 7);
    // An empty queue returns the default value and its count stays at 0 instead of going negative.
    // For ints that 0 looks like a queued 0, so callers must test isEmpty or count first.
    EXPECT_EQ(ints.Dequeue(), 0);
    EXPECT_EQ(ints.Peek(), 0);
    EXPECT_EQ(ints.count(), 0);
}

// Empties the queue it is given, so checks on Peek have to come before it.
std::vector<int> drain_costs(ZRPriorityQueue<NodePtr>& queue) {
    std::vector<int> costs;
    while (!queue.isEmpty()) costs.push_back(queue.Dequeue()->cost);
    return costs;
}

TEST_F(CollectionsPriorityQueue, SortUpRepairsALoweredCost) {
    // Without the repair the lowered node stays deep in the heap.
    for (bool repair : {false, true}) {
        SCOPED_TRACE(repair);
        ZRPriorityQueue<NodePtr> queue;
        std::vector<NodePtr> nodes;
        // Ascending costs leave each node where it was added, so the node of cost 50 sits at the
        // bottom of the heap.
        for (int cost : {10, 20, 30, 40, 50}) {
            nodes.push_back(node(cost));
            queue.Enqueue(nodes.back());
        }
        NodePtr last = nodes.back();
        // The queue shares this node, so the cost changes inside the heap without the queue
        // noticing. From index 4 the repair lifts it past 20 and then past 10 to the root; without
        // it, 10 is still handed out first.
        last->cost = 1;
        if (repair) queue.SortUp(last);

        if (repair) {
            EXPECT_EQ(queue.Peek(), last);
            EXPECT_EQ(drain_costs(queue), (std::vector<int>{1, 10, 20, 30, 40}));
        } else {
            EXPECT_NE(queue.Peek(), last);
            EXPECT_EQ(queue.Dequeue()->cost, 10);
        }
    }
}

TEST_F(CollectionsPriorityQueue, SortUpFindsTheItemByIdentity) {
    ZRPriorityQueue<NodePtr> queue;
    auto a = node(10, 1), b = node(20, 2), c = node(30, 3);
    for (auto& n : {a, b, c}) queue.Enqueue(n);

    auto twin = node(30, 3);  // equal in every field, but not queued
    c->cost = 1;
    twin->cost = 1;
    // Both c and its twin now cost 1, but only c is queued. A search by cost or by field values
    // would find c and lift it; a search by identity finds nothing, so a stays on top and the heap
    // is left unrepaired until the call with c.
    queue.SortUp(twin);
    EXPECT_EQ(queue.Peek(), a);
    EXPECT_EQ(queue.count(), 3);

    queue.SortUp(c);
    EXPECT_EQ(queue.Peek(), c);
}

TEST_F(CollectionsPriorityQueue, SortDownRepairsARaisedCost) {
    ZRPriorityQueue<NodePtr> queue;
    std::vector<NodePtr> nodes;
    for (int cost : {10, 20, 30, 40, 50, 60}) {
        nodes.push_back(node(cost));
        queue.Enqueue(nodes.back());
    }
    NodePtr root = queue.Peek();
    // Raising the root breaks the order downwards, so the repair has to be SortDown. The node of
    // cost 100 changes places with 20, its smaller child, then with 40, the smaller of 40 and 50.
    root->cost = 100;
    queue.SortDown(root);
    EXPECT_EQ(queue.Peek()->cost, 20);
    EXPECT_EQ(drain_costs(queue), (std::vector<int>{20, 30, 40, 50, 60, 100}));
}

TEST_F(CollectionsPriorityQueue, TiesFavourTheParentAndTheLeftChild) {
    ZRPriorityQueue<NodePtr> queue;
    auto first = node(5, 1), second = node(5, 2);
    queue.Enqueue(first);
    queue.Enqueue(second);
    // A new item rises only when it is strictly smaller than its parent, so an equal cost stays
    // below. This is a rule about single steps in the heap and does not promise first-in,
    // first-out among ties.
    EXPECT_EQ(queue.Peek(), first);

    // Heap [a, b, c, d]: taking a moves d to the root, which then sinks to the
    // left of the two equal children.
    ZRPriorityQueue<NodePtr> heap;
    auto a = node(1, 1), b = node(5, 2), c = node(5, 3), d = node(9, 4);
    for (auto& n : {a, b, c, d}) heap.Enqueue(n);
    EXPECT_EQ(heap.Dequeue(), a);
    EXPECT_EQ(heap.Peek(), b);
}

// Items that remember their heap slot: the same heap, found without a scan.
struct SlotNode {
    int cost;
    int id;
    // The value -1 means the item is in no heap.
    int slot = -1;
    int CompareTo(const SlotNode& other) const { return cost < other.cost ? -1 : (cost > other.cost ? 1 : 0); }
};
// Lets the queue keep each item's index inside the item. The position says where to look, and same
// compares pointers to tell whether the entry found there is really that item, so a stale slot
// cannot pass for a queued one.
struct SlotTraits {
    static int compare(SlotNode* const& a, SlotNode* const& b) { return a->CompareTo(*b); }
    static bool same(SlotNode* const& a, SlotNode* const& b) { return a == b; }
    static void set_position(SlotNode* const& n, int i) { n->slot = i; }
    static int position(SlotNode* const& n) { return n->slot; }
};

TEST_F(CollectionsPriorityQueue, KeptSlotsGiveTheSameOrderAsTheScan) {
    // Seeded runs of pushes, pops and lowered costs with many equal costs: both
    // heaps must hand out the same items in the same order.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<std::unique_ptr<SlotNode>> slotted;
        std::vector<NodePtr> scanned;
        ZRPriorityQueue<SlotNode*, SlotTraits> a;
        ZRPriorityQueue<NodePtr> b;
        std::vector<int> queued;  // ids in both queues
        for (int op = 0; op < 400; ++op) {
            // Rolls 0 to 4 push, 5 to 7 lower a cost and 8 or 9 pop, so pushes lead and the queues
            // tend to grow. An empty queue forces a push, which also keeps the modulo by
            // queued.size() below from dividing by zero.
            const unsigned roll = rng() % 10;
            if (roll < 5 || queued.empty()) {
                const int cost = static_cast<int>(rng() % 20);
                // The id is also the index into both slotted and scanned, which holds because
                // nothing is ever erased from either vector.
                const int id = static_cast<int>(slotted.size());
                // Queue a holds raw pointers, so each item needs an address that survives growth
                // of the vector; separate allocations give it one.
                slotted.push_back(std::make_unique<SlotNode>(SlotNode{cost, id}));
                scanned.push_back(node(cost, id));
                a.Enqueue(slotted.back().get());
                b.Enqueue(scanned.back());
                queued.push_back(id);
            } else if (roll < 8) {
                const int id = queued[rng() % queued.size()];
                // The cost drops by 0 to 5 and stops at 0, for example 3 less 5 gives 0. It never
                // rises, so SortUp alone is the right repair.
                const int lower = std::max(0, slotted[static_cast<size_t>(id)]->cost - static_cast<int>(rng() % 6));
                slotted[static_cast<size_t>(id)]->cost = lower;
                scanned[static_cast<size_t>(id)]->cost = lower;
                a.SortUp(slotted[static_cast<size_t>(id)].get());
                b.SortUp(scanned[static_cast<size_t>(id)]);
            } else {
                SlotNode* x = a.Dequeue();
                NodePtr y = b.Dequeue();
                // Ids are compared, not costs, so ties must also break the same way. After a
                // mismatch the two queues hold different items and later checks mean nothing,
                // hence the assert that stops the test.
                ASSERT_EQ(x->id, y->id);
                EXPECT_EQ(x->slot, -1) << "a taken item has no slot";
                queued.erase(std::find(queued.begin(), queued.end(), x->id));
            }
            ASSERT_EQ(a.count(), b.count());
        }
        // An item no longer queued is not moved, even if its old slot is in use.
        if (!a.isEmpty()) {
            SlotNode* top = a.Peek();
            // Queued costs stay at 0 or above, so -5 would win if this item got in. It borrows the
            // slot of the current top, and the queue must notice that another item lives there.
            SlotNode outsider{-5, -1, top->slot};
            a.SortUp(&outsider);
            EXPECT_EQ(a.Peek(), top);
        }
        while (!a.isEmpty()) ASSERT_EQ(a.Dequeue()->id, b.Dequeue()->id);
        EXPECT_TRUE(b.isEmpty());
    }
}

TEST_F(CollectionsPriorityQueue, ClearKeepsCapacityAndReleasesItems) {
    ZRPriorityQueue<NodePtr> queue;
    std::vector<std::weak_ptr<Node>> watched;
    for (int cost : {3, 1, 4, 1, 5}) {
        auto n = node(cost);
        // The local pointer dies at the end of each pass, leaving the queue as sole owner. The
        // weak pointers can then show whether Clear really let go of the items.
        watched.push_back(n);
        queue.Enqueue(n);
    }
    ASSERT_EQ(queue.capacity(), 8);
    queue.Clear();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.count(), 0);
    // Five items had grown the queue to 8. Clear keeps that room for reuse but must still empty
    // the slots, or the old nodes would stay alive in them.
    EXPECT_EQ(queue.capacity(), 8);
    for (auto& w : watched) EXPECT_TRUE(w.expired());
    EXPECT_EQ(queue.Peek(), nullptr);
}

TEST_F(CollectionsPriorityQueue, DequeueReleasesVacatedSlots) {
    ZRPriorityQueue<NodePtr> queue;
    std::weak_ptr<Node> low, high;
    {
        // These owners end with the block, so from then on only the queue keeps the two nodes
        // alive.
        auto l = node(1), h = node(2);
        low = l;
        high = h;
        queue.Enqueue(h);
        queue.Enqueue(l);
    }
    queue.Dequeue();
    EXPECT_TRUE(low.expired());
    EXPECT_FALSE(high.expired());
    // The first Dequeue moved the remaining node to the root. If the slot it left still held a
    // copy of the pointer, the node would outlive this second Dequeue and the check below would
    // fail.
    queue.Dequeue();
    EXPECT_TRUE(high.expired());
}

TEST_F(CollectionsPriorityQueue, AgreesWithASortedModel) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> value(0, 40);
    std::uniform_int_distribution<int> action(0, 2);
    ZRPriorityQueue<int> queue;
    std::multiset<int> model;
    for (int step = 0; step < 2000; ++step) {
        // Two of three actions push, so the queue grows over the run. With only 41 possible
        // values, duplicates are frequent.
        if (action(random) != 0 || model.empty()) {
            int v = value(random);
            queue.Enqueue(v);
            model.insert(v);
        } else {
            ASSERT_EQ(queue.Dequeue(), *model.begin());
            // Erasing by iterator removes a single copy; erasing by value would drop all equal
            // entries and the model would lose count.
            model.erase(model.begin());
        }
        ASSERT_EQ(queue.count(), static_cast<int>(model.size()));
        if (!model.empty()) {
            ASSERT_EQ(queue.Peek(), *model.begin());
        }
    }
}

// Reversed order, to see that the item's own comparison decides.
struct Reversed {
    int v;
    // Negative when this value is the larger one, so larger values leave first: 8 against 5 gives
    // 5 - 8 = -3.
    int CompareTo(const Reversed& other) const { return other.v - v; }
    bool operator==(const Reversed&) const = default;
};

TEST_F(CollectionsPriorityQueue, PlainItemsUseTheirOwnComparison) {
    ZRPriorityQueue<Reversed> queue;
    for (int v : {5, 3, 8, 1}) queue.Enqueue(Reversed{v});
    std::vector<int> out;
    while (!queue.isEmpty()) out.push_back(queue.Dequeue().v);
    EXPECT_EQ(out, (std::vector<int>{8, 5, 3, 1}));
}

// ---------------------------------------------------------------------------
// ZRSegmentedArray

class CollectionsSegmentedArray : public testing_support::EngineTest {};

TEST_F(CollectionsSegmentedArray, TenInThreeSegmentsMakesSegmentsOnWrite) {
    // Ten elements in three segments need 4 slots each, 10 / 3 rounded up, so the segments cover
    // indexes 0 to 3, 4 to 7 and 8 to 11.
    ZRSegmentedArray<int> array(10, 3);
    EXPECT_EQ(array.length(), 10);
    // Reading an index whose segment does not exist gives the default and creates nothing, as the
    // empty walk confirms.
    EXPECT_EQ(array[9], 0);
    EXPECT_TRUE(walk(array).empty());

    array.Set(9, 7);
    EXPECT_EQ(array[9], 7);
    EXPECT_EQ(array[8], 0);
    // Only the third segment (indexes 8 to 11) exists; its slot past the end too.
    EXPECT_EQ(walk(array), (std::vector<int>{0, 7, 0, 0}));
    EXPECT_EQ(log->entries().size(), 0u);
}

TEST_F(CollectionsSegmentedArray, RejectsIndexesOutsideTheLength) {
    ZRSegmentedArray<int> array(10, 3);
    // Index 11 would fit in the third segment's spare slots, yet it is refused: the limit is the
    // length asked for, not the room allocated.
    for (int index : {-1, 10, 11, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        expect_out_of_range([&] { (void)array[index]; }, "index");
        expect_out_of_range([&] { array.Set(index, 1); }, "index");
    }
    // The bounds check comes before any segment is made, so refused writes leave no storage
    // behind.
    EXPECT_TRUE(walk(array).empty());
}

TEST_F(CollectionsSegmentedArray, ReplacesBadCounts) {
    struct Case {
        int length, segments;
        int expectedLength;
        int lengthLogs, segmentsLogs;
        // Writing index 0 creates just the first segment, so the walk's size equals the segment
        // length.
        size_t walkedAfterWritingIndexZero;  // the segment length, when something fits
    };
    // A negative length becomes 0 and logs an error. A negative segment count logs too and falls
    // back to one segment holding everything; a count of 0 gets the same fallback without a log
    // entry.
    const Case cases[] = {
        {-5, 3, 0, 1, 0, 0},
        {10, -2, 10, 0, 1, 10},
        {10, 0, 10, 0, 0, 10},
        {-1, -1, 0, 1, 1, 0},
        {10, 1, 10, 0, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + "/" + std::to_string(c.segments));
        // The log is shared by all cases of this test, so the counts below hold only if it starts
        // empty each time.
        log->clear();
        ZRSegmentedArray<int> array(c.length, c.segments);
        EXPECT_EQ(array.length(), c.expectedLength);
        EXPECT_EQ(log->count(eng::LogLevel::Error, "length can less than zero"), c.lengthLogs);
        EXPECT_EQ(log->count(eng::LogLevel::Error, "segments can less than zero"), c.segmentsLogs);
        // The total must equal the two expected messages together, which rules out other errors.
        EXPECT_EQ(log->count(eng::LogLevel::Error), c.lengthLogs + c.segmentsLogs);
        if (c.expectedLength == 0) {
            expect_out_of_range([&] { array.Set(0, 1); }, "index");
        } else {
            array.Set(0, 1);
            EXPECT_EQ(walk(array).size(), c.walkedAfterWritingIndexZero);
        }
    }
}

TEST_F(CollectionsSegmentedArray, MoreSegmentsThanElements) {
    // Three elements over ten segments round up to one slot per segment, so writing index 2
    // creates a single slot and the walk yields just that 5.
    ZRSegmentedArray<int> array(3, 10);
    array.Set(2, 5);
    EXPECT_EQ(walk(array), std::vector<int>{5});
    EXPECT_EQ(array[1], 0);
}

TEST_F(CollectionsSegmentedArray, ClearDropsEverySegment) {
    ZRSegmentedArray<std::shared_ptr<Node>> array(4, 2);
    EXPECT_EQ(array[3], nullptr);
    auto n = node(1);
    array.Set(0, n);
    array.Set(3, n);
    EXPECT_EQ(walk(array).size(), 4u);
    array.Clear();
    EXPECT_TRUE(walk(array).empty());
    EXPECT_EQ(array[0], nullptr);
    // Two slots held the node before; a count of 1 shows that Clear dropped both references and
    // only n is left.
    EXPECT_EQ(n.use_count(), 1);
}

TEST_F(CollectionsSegmentedArray, WalkSeesTheStorageOfEachStep) {
    ZRSegmentedArray<int> array(9, 3);
    array.Set(0, 1);
    std::vector<int> seen;
    for (int v : array) {
        // Segments are 3 long and only the first exists when the loop starts. Writing index 6 on
        // the first step creates the third, and the walk reaches it after skipping the second,
        // which was never written.
        if (seen.empty()) array.Set(6, 7);
        seen.push_back(v);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 0, 7, 0, 0}));

    array.Set(3, 2);
    seen.clear();
    for (int v : array) {
        seen.push_back(v);
        // With the storage gone, the next step finds nothing and the loop ends after one value.
        // The loop variable is a copy, so it does not depend on the dropped segment.
        array.Clear();
    }
    EXPECT_EQ(seen, std::vector<int>{1});
}

// ---------------------------------------------------------------------------
// ZRTiledArray

class CollectionsTiledArray : public testing_support::EngineTest {};

TEST_F(CollectionsTiledArray, BadDimensionsNameTheFirstBadParameter) {
    struct Case {
        int tileSize, rowCount, columnCount;
        const char* parameter;
    };
    // The checks run in the order tileSize, rowCount, columnCount and stop at the first failure:
    // (-1, 0, 0) is wrong three times over but names tileSize.
    const Case cases[] = {
        {0, 1, 1, "tileSize"}, {-1, 0, 0, "tileSize"},   {1, 0, 1, "rowCount"},
        {2, -3, 0, "rowCount"}, {1, 1, 0, "columnCount"}, {3, 2, -1, "columnCount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        expect_out_of_range([&] { ZRTiledArray<int> array(c.tileSize, c.rowCount, c.columnCount); }, c.parameter);
    }
}

TEST_F(CollectionsTiledArray, EdgeTwoMapsIndexesIntoTiles) {
    ZRTiledArray<int> array(2, 1, 2);
    EXPECT_EQ(array.length(), 8);

    // A 2 x 4 grid: index 5 is in tile (0,0) at (1,1), the tile's last slot;
    // index 6 is in tile (0,1) at (1,0), the third slot of the second tile.
    struct Case {
        int index;
        std::vector<int> walked;
    };
    // Index 5 shares the tile of index 0, so one tile of 4 slots exists. Index 6 creates the
    // second tile, and the walk doubles to 8.
    const Case cases[] = {
        {5, {1, 0, 0, 2}},
        {6, {1, 0, 0, 0, 0, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ZRTiledArray<int> one(2, 1, 2);
        one.Set(0, 1);
        one.Set(c.index, 2);
        EXPECT_EQ(walk(one), c.walked);
        EXPECT_EQ(one[c.index], 2);
    }

    for (int i = 0; i < 8; ++i) array.Set(i, i);
    // Indexes run along whole grid rows, while the walk finishes one tile before the next. The
    // first tile holds columns 0 and 1 of both rows, indexes 0, 1, 4 and 5; the second holds 2, 3,
    // 6 and 7.
    EXPECT_EQ(walk(array), (std::vector<int>{0, 1, 4, 5, 2, 3, 6, 7}));
}

TEST_F(CollectionsTiledArray, FirstIndexOfTheSecondTileForEveryEdge) {
    // Index `edge` starts the second tile; float reciprocals miss this at 41.
    for (int edge = 1; edge <= 64; ++edge) {
        SCOPED_TRACE(edge);
        ZRTiledArray<int> array(edge, 1, 2);
        array.Set(0, 1);
        // Row 0, column `edge` is the first slot of the second tile, so it must appear in the walk
        // right after the edge * edge slots of the first. For edge 3 that is position 9 of 18.
        array.Set(edge, 2);
        const auto seen = walk(array);
        // An assert, since the lookups by position below need both tiles to be present.
        ASSERT_EQ(seen.size(), static_cast<size_t>(2 * edge * edge));
        EXPECT_EQ(seen[0], 1);
        EXPECT_EQ(seen[static_cast<size_t>(edge * edge)], 2);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 2), 1);
        EXPECT_EQ(array[edge], 2);
        EXPECT_EQ(array[0], 1);
    }
}

TEST_F(CollectionsTiledArray, WholeGridsRoundTripTileByTile) {
    struct Case {
        int tileSize, rowCount, columnCount;
    };
    const Case cases[] = {{2, 1, 2}, {3, 2, 3}, {1, 3, 4}, {4, 2, 1}, {5, 3, 2}, {41, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tileSize) + "x" + std::to_string(c.rowCount) + "x" +
                     std::to_string(c.columnCount));
        ZRTiledArray<int> array(c.tileSize, c.rowCount, c.columnCount);
        const int width = c.tileSize * c.columnCount;
        ASSERT_EQ(array.length(), width * c.tileSize * c.rowCount);
        // Storing i + 1 keeps each written value different from the default 0, so a slot that was
        // missed shows up.
        for (int i = 0; i < array.length(); ++i) array.Set(i, i + 1);

        std::vector<int> expected;
        for (int tileRow = 0; tileRow < c.rowCount; ++tileRow)
            for (int tileColumn = 0; tileColumn < c.columnCount; ++tileColumn)
                for (int row = 0; row < c.tileSize; ++row)
                    for (int column = 0; column < c.tileSize; ++column)
                        expected.push_back((tileRow * c.tileSize + row) * width + tileColumn * c.tileSize + column + 1);
        EXPECT_EQ(walk(array), expected);
        for (int i = 0; i < array.length(); ++i) ASSERT_EQ(array[i], i + 1) << i;
    }
}

TEST_F(CollectionsTiledArray, RejectsIndexesOutsideTheLength) {
    ZRTiledArray<int> array(2, 1, 2);
    // Index 8 equals the length, the first value past the end.
    for (int index : {-1, 8, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        expect_out_of_range([&] { (void)array[index]; }, "index");
        expect_out_of_range([&] { array.Set(index, 1); }, "index");
    }
}

TEST_F(CollectionsTiledArray, ClearDropsEveryTile) {
    ZRTiledArray<std::string> array(2, 2, 2);
    EXPECT_TRUE(walk(array).empty());
    EXPECT_EQ(array[15], "");
    array.Set(15, "x");
    // Index 15 is the last of 16, and writing it creates only its own tile of 2 x 2 slots.
    EXPECT_EQ(walk(array).size(), 4u);
    array.Clear();
    EXPECT_TRUE(walk(array).empty());
    EXPECT_EQ(array[15], "");
}

// ---------------------------------------------------------------------------
// Reference tables

class CollectionsDictionary : public testing_support::EngineTest {};

TEST_F(CollectionsDictionary, KeepsInsertionOrderAcrossReplaceAndRemove) {
    auto a = eng::SceneObject::create("a");
    auto b = eng::SceneObject::create("b");
    StringUnityObjectDictionary table;
    table.Set("b", b);
    table.Set("a", a);
    table.Set("c", a);
    // Set on an existing key replaces the value in place, so "b" keeps its first position.
    table.Set("b", a);
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(table.Get("b").get(), a.get());

    EXPECT_TRUE(table.Remove("a"));
    EXPECT_FALSE(table.Remove("a"));
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"b", "c"}));

    // Add refuses a key that is present, where Set would overwrite it. In the same way Get throws
    // for a missing key, while TryGetValue reports it by returning false.
    EXPECT_THROW(table.Add("b", b), eng::ArgumentError);
    EXPECT_THROW((void)table.Get("missing"), eng::KeyNotFoundError);
    eng::Ref<eng::Object> found;
    EXPECT_FALSE(table.TryGetValue("missing", found));
    EXPECT_TRUE(table.TryGetValue("c", found));
    EXPECT_EQ(found.get(), a.get());
}

TEST_F(CollectionsDictionary, EntriesMayBeEmptyOrOutliveTheirObject) {
    auto a = eng::SceneObject::create("a");
    StringGameObjectDictionary table;
    // A null reference is a legal entry here: the key exists and counts, unlike in DoubleMap,
    // where null is ignored.
    table.Set("empty", nullptr);
    table.Set("a", a);
    table.Set("transform", nullptr);
    StringUnityObjectDictionary objects;
    objects.Set("transform", eng::Ref<eng::Object>(&a->transform()));
    EXPECT_EQ(objects.Get("transform").get(), static_cast<eng::Object*>(&a->transform()));

    EXPECT_TRUE(table.ContainsKey("empty"));
    EXPECT_TRUE(table.Get("empty").is_none());

    // Destroying the object takes its transform with it. The tables are not told: their keys and
    // counts stay, but the references now read as none, so ContainsKey alone does not prove there
    // is a live object.
    eng::destroy_now(*a);
    EXPECT_TRUE(table.ContainsKey("a"));
    EXPECT_TRUE(table.Get("a").is_none());
    EXPECT_TRUE(objects.Get("transform").is_none());
    EXPECT_EQ(table.Count(), 3);
}

TEST_F(CollectionsDictionary, CopiesAreIndependent) {
    auto a = eng::SceneObject::create("a");
    StringGameObjectDictionary original;
    original.Set("x", a);
    original.Set("y", nullptr);
    // The copy has its own entries, but its references name the same scene object as the
    // original's. Clearing or refilling either table does not show in the other.
    StringGameObjectDictionary copy = original;
    original.Clear();
    original.Set("z", a);

    EXPECT_EQ(copy.Keys(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(copy.Get("x").get(), a.get());
    EXPECT_FALSE(copy.ContainsKey("z"));
    copy.Remove("x");
    EXPECT_EQ(copy.Keys(), std::vector<std::string>{"y"});
    EXPECT_EQ(original.Keys(), std::vector<std::string>{"z"});

    std::vector<std::string> walked;
    // Iteration yields key and reference pairs. The reference is followed without a check, which
    // is fine here because the only entry left is "z", whose object is alive.
    for (const auto& [key, value] : original) walked.push_back(key + ":" + value->name());
    EXPECT_EQ(walked, std::vector<std::string>{"z:a"});
}

}  // namespace
