// Map actors walking routes on a built 8×8 map (tile 64) on virtual time in
// frames of 1/60 s: when a walk begins, how long a step takes at 300 map
// units a second, what scale, deactivation and a new route do, and the routes
// and end hooks the followers get.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/HotGameObjectExt.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/AdvMovableItem.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"

namespace {

constexpr float kMoveDt = 1.0f / 60;

// An actor that notes its hooks with the frame they came in.
class NotingActor : public AdvMovableItem {
    ZR_CLASS_NO_MEMBERS(NotingActor, AdvMovableItem, "Tests.Modes.NotingActor")

public:
    std::string name;
    std::vector<std::string>* out = nullptr;
    int begins = 0, ends = 0, moving = 0;
    int beganAt = -1, endedAt = -1;
    static int frame;

protected:
    void OnMoveBegin() override {
        ++begins;
        beganAt = frame;
    }
    void OnMoving() override { ++moving; }
    void OnMoveEnd() override {
        ++ends;
        endedAt = frame;
        if (out) out->push_back(name);
    }
};
int NotingActor::frame = 0;

class AdvMovableWalkTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        eng::rt::register_class<NotingActor>();
        NotingActor::frame = 0;
        grid = testing_support::BuildTestTileMap(8, 8);
    }
    std::shared_ptr<NotingActor> Actor(const std::string& name, int tile) {
        auto go = eng::SceneObject::create(name);
        auto& rect = go->add<eng::LayoutRect>();
        rect.set_anchor_min({0.5f, 0});
        rect.set_anchor_max({0.5f, 0});
        rect.set_pivot({0.5f, 0});
        rect.set_size_delta({64, 64});
        auto actor = HotGameObjectExt::AddHotComponent<NotingActor>(*go);
        actor->name = name;
        actor->out = &ends;
        actor->sprite()->set_locationTile(tile);
        Frames(1);
        return actor;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++NotingActor::frame;
            step(1, kMoveDt);
        }
    }
    std::vector<ZRTMTile*> Route(std::initializer_list<int> ids) const {
        std::vector<ZRTMTile*> out;
        for (int id : ids) out.push_back(grid.tiles[static_cast<size_t>(id)]);
        return out;
    }
    static std::vector<int> Ids(const std::vector<ZRTMTile*>& tiles) {
        std::vector<int> out;
        for (ZRTMTile* t : tiles) out.push_back(t->id());
        return out;
    }
    // Frames until the walk ends (at most 3 s).
    int Walk(NotingActor& actor) {
        const int from = NotingActor::frame;
        for (int i = 0; i < 180 && actor.ends == 0; ++i) Frames(1);
        return actor.endedAt - from;
    }

    testing_support::TestTileMap grid;
    std::vector<std::string> ends;
};

TEST_F(AdvMovableWalkTest, AStepTakesATileOverTheSpeedAfterATenthOfASecond) {
    // The number of frames from the begin hook to the end: a tile of 64 at 300
    // a second is 12.8 frames, a diagonal 18.1, at scale 2 half of 12.8.
    struct Case {
        const char* name;
        std::initializer_list<int> route;
        float scale;
        int frames;
    };
    const Case cases[] = {
        {"orthogonal", {9, 10}, 1, 13},
        {"diagonal", {9, 18}, 1, 19},
        {"two steps", {9, 10, 11}, 1, 26},
        {"scale 2", {9, 10}, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto actor = Actor(c.name, 9);
        actor->transform->set_local_scale({c.scale, 1, 1});
        const eng::Vec3 start = actor->sprite()->mapPosition();
        const int called = NotingActor::frame;
        actor->MoveByPath(Route(c.route));
        EXPECT_EQ(actor->_moveTime, 0);
        // Nothing moves before 0.1 s (6 frames).
        Frames(5);
        EXPECT_EQ(actor->begins, 0);
        EXPECT_EQ(actor->sprite()->mapPosition(), start);
        Walk(*actor);
        EXPECT_GE(actor->beganAt - called, 6);
        EXPECT_LE(actor->beganAt - called, 7);
        EXPECT_EQ(actor->endedAt - actor->beganAt, c.frames);
        EXPECT_EQ(actor->ends, 1);
        EXPECT_TRUE(actor->complete);
        EXPECT_EQ(actor->sprite()->locationTile(), *(c.route.end() - 1));
        EXPECT_EQ(actor->m_position(), actor->sprite()->mapPosition());
        eng::destroy_now(*actor->gameObject);
    }
}

TEST_F(AdvMovableWalkTest, AOneTileRouteEndsInTheFirstFrameAfterTheDelay) {
    auto actor = Actor("one", 9);
    actor->MoveByPath(Route({9}));
    Walk(*actor);
    EXPECT_EQ(actor->ends, 1);
    EXPECT_EQ(actor->endedAt - actor->beganAt, 1);
    EXPECT_EQ(actor->moving, 0);
    EXPECT_EQ(actor->sprite()->locationTile(), 9);
}

TEST_F(AdvMovableWalkTest, InactiveDisabledRestartedAndEmptyWalks) {
    // Inactive: the route is kept, nothing moves.
    auto idle = Actor("inactive", 9);
    idle->gameObject->set_active(false);
    idle->MoveByPath(Route({9, 10}));
    Frames(60);
    EXPECT_EQ(Ids(idle->_pathList()), (std::vector<int>{9, 10}));
    EXPECT_EQ(idle->begins, 0);
    EXPECT_EQ(idle->sprite()->locationTile(), 9);

    // Deactivated mid-walk: it stops where it is, with no end.
    auto stopped = Actor("stopped", 17);
    stopped->MoveByPath(Route({17, 18, 19, 20}));
    Frames(15);
    ASSERT_EQ(stopped->begins, 1);
    const eng::Vec3 at = stopped->sprite()->mapPosition();
    stopped->gameObject->set_active(false);
    EXPECT_TRUE(stopped->complete);
    EXPECT_TRUE(stopped->_pathList().empty());
    stopped->gameObject->set_active(true);
    Frames(90);
    EXPECT_EQ(stopped->ends, 0);
    EXPECT_EQ(stopped->sprite()->mapPosition(), at);

    // A second route mid-walk: its own begin, and the time starts again.
    auto again = Actor("again", 25);
    again->MoveByPath(Route({25, 26, 27, 28}));
    Frames(15);
    ASSERT_EQ(again->begins, 1);
    EXPECT_GT(again->_moveTime, 0);
    again->MoveByPath(Route({again->sprite()->locationTile(), 33}));
    EXPECT_EQ(again->_moveTime, 0);
    Walk(*again);
    EXPECT_EQ(again->begins, 2);
    EXPECT_EQ(again->ends, 1);
    EXPECT_EQ(again->sprite()->locationTile(), 33);

    // No tiles: a begin, but no motion and no end.
    auto empty = Actor("empty", 41);
    empty->MoveByPath({});
    Frames(60);
    EXPECT_EQ(empty->begins, 1);
    EXPECT_EQ(empty->ends, 0);
    EXPECT_TRUE(empty->complete);
}

TEST_F(AdvMovableWalkTest, FollowersGetTheLeadersRouteOneTileShortThroughEachOthersTiles) {
    auto leader = Actor("leader", 9);
    auto first = Actor("first", 1);
    auto second = Actor("second", 0);
    leader->AddFollower(first);
    leader->AddFollower(second);
    const int called = NotingActor::frame;
    leader->MoveByPath(Route({9, 10, 11}));
    int firstAt = -1, secondAt = -1;
    std::vector<int> firstRoute, secondRoute;
    for (int i = 0; i < 60 && secondAt < 0; ++i) {
        Frames(1);
        if (firstAt < 0 && !first->_pathList().empty()) {
            firstAt = NotingActor::frame - called;
            firstRoute = Ids(first->_pathList());
        }
        if (secondAt < 0 && !second->_pathList().empty()) {
            secondAt = NotingActor::frame - called;
            secondRoute = Ids(second->_pathList());
        }
    }
    // 0.4 s and 0.5 s (24 and 30 frames), within the frame the wait ends in.
    EXPECT_GE(firstAt, 24);
    EXPECT_LE(firstAt, 26);
    EXPECT_GE(secondAt, 30);
    EXPECT_LE(secondAt, 32);
    EXPECT_EQ(firstRoute, (std::vector<int>{1, 9, 10}));
    EXPECT_EQ(secondRoute, (std::vector<int>{0, 1, 9, 10}));
    Frames(120);
    EXPECT_EQ(leader->sprite()->locationTile(), 11);
    EXPECT_EQ(first->sprite()->locationTile(), 10);
    EXPECT_EQ(second->sprite()->locationTile(), 10);

    // A blink: every follower's end first, in order, then the leader's.
    ends.clear();
    leader->BlinkToTile(45);
    EXPECT_EQ(ends, (std::vector<std::string>{"first", "second", "leader"}));
    for (const auto& actor : {leader, first, second}) {
        EXPECT_EQ(actor->sprite()->locationTile(), 45);
    }

    // A removed follower gets no route.
    leader->RemoveFollower(second);
    leader->MoveByPath(Route({45, 46}));
    Frames(60);
    EXPECT_EQ(Ids(first->_pathList()), (std::vector<int>{45, 45})) << "its own tile before the leader's first";
    EXPECT_EQ(Ids(second->_pathList()), (std::vector<int>{0, 1, 9, 10})) << "kept from before";
}

}  // namespace
