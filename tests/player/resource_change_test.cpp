// The older resource records and resource changes in replies: applied once,
// gains, spends and previews, owned amounts fetched and reused for 60 s, and
// the award texts; against the real game server.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "tests/player/resource_fixture.h"

namespace {

using namespace card_testing;
using eng::LogLevel;

// The record is passed as a mutable JSON node, because a successful parse leaves its marker inside
// that node. A second parse of the same node is recognised by the marker and handed the earlier
// result object.
TEST_F(ResourceChangeTest, ARecordIsAppliedOnce) {
    int events = 0;
    ResourceSystem::OnResourceUpdateEvent() += eng::Delegate<void()>([&] { ++events; });
    eng::Json reply{{"awardRes", {{"addResource", {{"common", Gains({{5, 2, 1900, 1000}})}}}}}};
    const auto first = ResourceSystem::DeserializeResourceByNetRst(reply["awardRes"], false);
    EXPECT_EQ(Held(5, 2)->num(), 1900);
    // Overwriting the count by hand makes a second application visible: it would put 1900 back in
    // place of 5.
    Held(5, 2)->num(5);
    const auto second = ResourceSystem::DeserializeResourceByNetRst(reply["awardRes"], false);
    EXPECT_EQ(second, first) << "the same result object";
    EXPECT_EQ(Held(5, 2)->num(), 5) << "nothing applied again";
    EXPECT_EQ(events, 1);
    EXPECT_EQ(log->count(LogLevel::Warning, "资源数据被重复解析,直接返回缓存"), 1);

    // A reply's award list after its handler applied the record lists it again.
    const auto awards = AwardData::Parse(reply["awardRes"], ResourceOperationKey::ADD);
    ASSERT_EQ(awards.size(), 1u);
    // The award counts what was added, 1000, and not the 1900 owned afterwards.
    EXPECT_EQ(awards[0]->Count, 1000);
    EXPECT_EQ(events, 1);

    // Null, a text and an array have no keys to read or mark, so each gives an unfilled result,
    // stays unchanged and raises no update event.
    for (const eng::Json& notMap : {eng::Json(), eng::Json("text"), eng::Json::array({1})}) {
        eng::Json copy = notMap;
        const auto result = ResourceSystem::DeserializeResourceByNetRst(copy, false);
        EXPECT_FALSE(result->filled) << notMap.dump();
        EXPECT_EQ(copy, notMap) << "no marker";
    }
    EXPECT_EQ(events, 1);

    // A spend list without entries still makes a filled result. The part named in the record
    // counts as present even though its list is empty, while the two parts left out are empty.
    eng::Json onlySub{{"subResource", {{"common", eng::Json::array()}}}};
    const auto sub = ResourceSystem::DeserializeResourceByNetRst(onlySub, false);
    EXPECT_TRUE(sub->filled);
    EXPECT_TRUE(sub->addResource.empty());
    EXPECT_TRUE(sub->previewResource.empty());
    EXPECT_FALSE(sub->subResource.empty());
    // The flag is refused even for a record that has already been parsed and marked.
    EXPECT_THROW(ResourceSystem::DeserializeResourceByNetRst(onlySub, true), eng::NotSupportedError);
}

TEST_F(ResourceChangeTest, ARecordWhoseResultLeftTheCacheIsNeverAppliedAgain) {
    eng::Json first{{"addResource", {{"common", Gains({{5, 2, 10, 10}})}}}};
    ResourceSystem::DeserializeResourceByNetRst(first, false);
    // Each round parses a fresh object, so it takes a cache place of its own. After
    // kResultCacheSize rounds the result of the first record has been pushed out, but the marker
    // in its JSON is still there.
    for (size_t i = 0; i < ResourceSystem::kResultCacheSize; ++i) {
        eng::Json other{{"subResource", {{"common", eng::Json::array()}}}};
        ResourceSystem::DeserializeResourceByNetRst(other, false);
    }
    // The value 3 differs from the record's 10, so applying the record again would show. The
    // parser instead returns an unfilled result and logs an error.
    Held(5, 2)->num(3);
    const auto again = ResourceSystem::DeserializeResourceByNetRst(first, false);
    EXPECT_FALSE(again->filled);
    EXPECT_EQ(Held(5, 2)->num(), 3);
    EXPECT_EQ(log->count(LogLevel::Error), 1);
}

TEST_F(ResourceChangeTest, AFailurePartWayMarksNothing) {
    int events = 0;
    ResourceSystem::OnResourceUpdateEvent() += eng::Delegate<void()>([&] { ++events; });
    // The gain sets the count to 100 and the first spend takes 10, which gives 90. The number 7
    // where a text is expected then throws, before the marker is written and before the update
    // event.
    eng::Json record{{"addResource", {{"common", Gains({{5, 2, 100, 100}})}}},
                     {"subResource", {{"common", {"5,2,10", 7}}}}};
    EXPECT_THROW(ResourceSystem::DeserializeResourceByNetRst(record, false), eng::InvalidCastError);
    EXPECT_EQ(Held(5, 2)->num(), 90) << "what came before the failure stays applied";
    EXPECT_FALSE(record.contains("resultCache"));
    EXPECT_EQ(events, 0);

    // Record 5_9 would have to be created here, and without its static leaf there is no name or
    // other fixed data to create it from.
    eng::Json noStatic{{"addResource", {{"common", Gains({{5, 9, 1, 1}}, false)}}}};
    EXPECT_THROW(ResourceSystem::DeserializeResourceByNetRst(noStatic, false), eng::Exception)
        << "a resource not held needs its static leaf";
}

TEST_F(ResourceChangeTest, GainsSetCountsRefreshTheHudAndAddWonCards) {
    // Holding 5_3 beforehand covers the update of an existing record: 7 held plus 50 added matches
    // the 57 in the reply. The records 5_2 and 5_4 have to be created.
    pool().CreateResourceData("p-1", {{"r_num", 7}}, Static(5, 3), false);
    // The gain triggers a player refresh, so the server needs an answer ready before the record is
    // parsed.
    peer.reply(kPlayerInfo, Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", "False"}, {"playerInfo", PlayerMap("p-1")}}));
    eng::Json record{{"addResource",
                      {{"common", Gains({{5, 2, 1900, 1000}, {5, 3, 57, 50}, {5, 4, 300, 30}})},
                       {"card", {{1001, "C"}, {1002, ""}}}}}};
    const auto result = ResourceSystem::DeserializeResourceByNetRst(record, false);
    const ResourcePart& add = result->addResource;
    EXPECT_EQ(Keys(add.common), (std::vector<std::string>{"5_2", "5_3", "5_4"}));
    EXPECT_EQ(Held(5, 2)->name(), "res2") << "made from the static leaf, trimmed";
    EXPECT_EQ(Held(5, 3)->num(), 57);
    EXPECT_EQ(Held(5, 3)->addNum(), 50);

    ASSERT_EQ(add.card.size(), 2u);
    // Both cards are listed in the result, but just the one with a pcid counts as newly won and
    // enters the player's collection.
    EXPECT_EQ(add.newAddCardList, (std::vector<int>{1001}));
    EXPECT_EQ(cards->dicAllCards().Keys(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(cards->GetCardByPcid("C"), add.card[0]);
    EXPECT_EQ(add.card[1]->pcid, "");
    EXPECT_EQ(add.card[1]->fightingWithoutGroup, 77) << "a card without a pcid takes the catalogue's value";

    // Experience refreshes the player before the cards; card C reports its
    // fighting, the total, and (its star reaches a threshold) a refresh.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(kRefresh).size() == 1; }));
    // The refresh is the last command of the chain, so once it has arrived the whole sequence can
    // be compared. Comparing earlier would depend on timing.
    std::vector<std::string> commands;
    for (const auto& r : Sent()) commands.push_back(r["rpcCmd"]);
    EXPECT_EQ(commands, (std::vector<std::string>{kPlayerInfo, kSaveFight, kTotal, kRefresh}));
}

TEST_F(ResourceChangeTest, SpendsAndPreviews) {
    // Spending 30 from 20 stops at 0 rather than going negative, while subNum keeps the full 30.
    // The second entry, 5_8, is not held and is passed over without an error.
    pool().CreateResourceData("p-1", {{"r_num", 20}}, Static(5, 2), false);
    eng::Json spend{{"subResource", {{"common", {"5,2,30", "5,8,1"}}}}};
    const auto spent = ResourceSystem::DeserializeResourceByNetRst(spend, false);
    EXPECT_EQ(Keys(spent->subResource.common), (std::vector<std::string>{"5_2"})) << "a resource not held is not listed";
    EXPECT_EQ(Held(5, 2)->num(), 0);
    EXPECT_EQ(Held(5, 2)->subNum(), 30);
    EXPECT_TRUE(spent->subResource.card.empty());

    // A preview's r_num goes into previewNum, so the record it creates owns 0. Card ids are
    // accepted both as a number and as a text.
    eng::Json preview{{"previewResource",
                       {{"common", {{"dynamic_data", {{"7", {{"3", {{"r_num", 12}}}}}}}, {"static_data", {{"7", {{"3", Static(7, 3)}}}}}}},
                        {"card", {1001, "1002"}}}}};
    const auto shown = ResourceSystem::DeserializeResourceByNetRst(preview, false);
    ASSERT_EQ(shown->previewResource.common.size(), 1u);
    EXPECT_EQ(Held(7, 3)->num(), 0);
    EXPECT_EQ(Held(7, 3)->previewNum(), 12);
    ASSERT_EQ(shown->previewResource.card.size(), 2u);
    EXPECT_EQ(shown->previewResource.card[1]->card_id, 1002);
    EXPECT_EQ(shown->previewResource.card[0]->fightingWithoutGroup, 77);
    // Previewed cards are built for display and do not enter the collection.
    EXPECT_EQ(cards->dicAllCards().Count(), 0);

    eng::Json emptyPreview{{"previewResource", {{"common", eng::Json::object()}}}};
    EXPECT_TRUE(ResourceSystem::DeserializeResourceByNetRst(emptyPreview, false)->previewResource.common.empty());
}

TEST_F(ResourceChangeTest, OwnedAmountsAreFetchedAndReusedFor60Seconds) {
    // Freshness is measured on the server clock, which this test moves by hand. Record 5_2 is set
    // at second 1,000,000 and 5_3 at 1,000,010, so their ages differ at each later step.
    ServerAt(1'000'000);
    peer.reply(kGetRes, Rule(Rule::Kind::Now, "",
                             eng::Json{{"dynamic_data", {{"5", {{"2", {{"r_num", 10}}}}}}},
                                       {"static_data", {{"5", {{"2", Static(5, 2)}}}}}}));
    EXPECT_EQ(Keys(Fetch({{5, 2}})), (std::vector<std::string>{"5_2"}));
    ServerAt(1'000'010);
    peer.reply(kGetRes, Rule(Rule::Kind::Now, "",
                             eng::Json{{"dynamic_data", {{"5", {{"3", {{"r_num", 3}, {"rMaxNum", "50"}}}, {"9", {{"r_num", 1}}}}}}},
                                       {"static_data", {{"5", {{"3", Static(5, 3)}, {"9", Static(5, 9)}}}}}}));
    EXPECT_EQ(Keys(Fetch({{5, 3}, {5, 2}})), (std::vector<std::string>{"5_3", "5_2"})) << "in the order asked";
    ASSERT_EQ(peer.requests_for(kGetRes).size(), 2u);
    // Record 5_2 is 10 s old and is answered from memory, so the request names 5_3 alone. The two
    // sources are then merged back into the caller's order.
    EXPECT_EQ(peer.requests_for(kGetRes)[1]["data"], (eng::Json{{"res_type_id", {{5, 3}}}}));
    EXPECT_EQ(Held(5, 3)->maxNum(), 50);
    EXPECT_EQ(Held(5, 9), nullptr) << "a pair that was not asked is dropped";
    EXPECT_TRUE(log->has(LogLevel::Warning, "5_9"));

    // All fresh: answered before the call returns, nothing sent.
    bool now = false;
    // The callback is checked without pumping, so a later answer would fail here. A caller must
    // expect its callback to run inside the call.
    UtilResManager::GetMyRes({{5, 2}}, [&](const auto&) { now = true; }, {});
    EXPECT_TRUE(now);
    ServerAt(1'000'060);
    Fetch({{5, 2}});
    EXPECT_EQ(peer.requests_for(kGetRes).size(), 2u) << "60 s after the count was set it is still fresh";
    // Now 5_2 is 71 s old and 5_3 is 61 s old, both past the limit of 60, so both are asked for
    // again.
    ServerAt(1'000'071);
    Fetch({{5, 3}, {5, 2}});
    EXPECT_EQ(peer.requests_for(kGetRes).back()["data"], (eng::Json{{"res_type_id", {{5, 3}, {5, 2}}}}));
    // The fetch just before renewed 5_3, so without the force flag this call would send nothing.
    Fetch({{5, 3}}, true);
    EXPECT_EQ(peer.requests_for(kGetRes).size(), 4u) << "forceNet always asks";

    // A record that only a preview made has no owned count to answer with.
    eng::Json preview{{"previewResource",
                       {{"common", {{"dynamic_data", {{"7", {{"3", {{"r_num", 12}}}}}}}, {"static_data", {{"7", {{"3", Static(7, 3)}}}}}}}}}};
    ResourceSystem::DeserializeResourceByNetRst(preview, false);
    Fetch({{7, 3}});
    EXPECT_EQ(peer.requests_for(kGetRes).back()["data"], (eng::Json{{"res_type_id", {{7, 3}}}}));

    // Records belong to their player: another account asks for its own.
    const size_t asked = peer.requests_for(kGetRes).size();
    // Record 5_3 is still fresh for "p-1", so the extra request can come just from the change of
    // player.
    Player::InitLocalPlayer(PlayerModel(PlayerMap("p-2")));
    Fetch({{5, 3}});
    EXPECT_EQ(peer.requests_for(kGetRes).size(), asked + 1);
}

TEST_F(ResourceChangeTest, TheOnePairFormWithoutARecordAndARefusedFetchFail) {
    // The fetch itself succeeds but brings no entries. The one-pair form has no record to hand
    // over, so it reports this through the failure callback.
    peer.reply(kGetRes, Rule(Rule::Kind::Now, "", eng::Json{{"dynamic_data", eng::Json::object()}}));
    std::string failure;
    // The success callback writes a text too, so a wrong call ends the wait and fails the
    // comparison instead of running into the timeout.
    UtilResManager::GetMyRes(ResourceType::COMMON, 2, [&](const auto&) { failure = "success"; },
                             [&](const std::string& e) { failure = e; });
    ASSERT_TRUE(pump_until([&] { return !failure.empty(); }));
    EXPECT_EQ(failure, "no record");

    peer.reply(kGetRes, Rule(Rule::Kind::Now, "REFUSED"));
    // The next wait ends on a non-empty text, so the old one must be cleared first or the wait
    // would end at once.
    failure.clear();
    UtilResManager::GetMyRes({{5, 2}}, {}, [&](const std::string& e) { failure = e; });
    ASSERT_TRUE(pump_until([&] { return !failure.empty(); }));
    EXPECT_EQ(failure, "REFUSED");
    EXPECT_TRUE(log->has(LogLevel::Error, "REFUSED"));
}

TEST_F(ResourceChangeTest, TheServerPreviewListsItsEntries) {
    peer.reply(kPreview, Rule(Rule::Kind::Now, "",
                              eng::Json{{"previewResource",
                                         {{"common", {{"dynamic_data", {{"5", {{"2", {{"r_num", 100}}}}}}},
                                                      {"static_data", {{"5", {{"2", Static(5, 2)}}}}}}},
                                          {"card", {1001}}}}}));
    AwardData::List got;
    bool done = false;
    // The award texts read as type, id and count, and go out as number triples: "5,2,100" becomes
    // [5, 2, 100].
    UtilResManager::PreviewAwardResource({AwardData::InitParseStr("5,2,100"), AwardData::InitParseStr("1,1001,1")},
                                         [&](const AwardData::List& list) { got = list, done = true; });
    ASSERT_TRUE(pump_until([&] { return done; }));
    EXPECT_EQ(peer.requests_for(kPreview)[0]["data"], (eng::Json{{"previewResource", {{5, 2, 100}, {1, 1001, 1}}}}));
    // The resource entry comes first and the card after it, although the reply holds them in
    // separate lists.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->Count, 100);
    EXPECT_EQ(got[1]->ResType, ResourceType::CARD);
    EXPECT_FALSE(got[1]->IsNewCard);
}

// This class builds on the plain engine fixture because ResourceChangeTest creates the resource
// manager in its own SetUp, which would hide the state tested here.
class ResourcePoolSetUpTest : public testing_support::EngineTest {};

TEST_F(ResourcePoolSetUpTest, EveryCallFailsBeforeTheSetUp) {
    std::string failure;
    UtilResManager::GetMyRes({{5, 2}}, {}, [&](const std::string& e) { failure = e; });
    // The failure arrives before GetMyRes returns, so there is nothing to pump. The calls below
    // have no failure callback and throw instead.
    EXPECT_EQ(failure, UtilResManagerFrame::kNotCreated);
    EXPECT_THROW(UtilResManager::AddCommResource("p", nullptr), eng::NullReferenceError);
    EXPECT_THROW(UtilResManager::PreviewAwardByAwardStr("5,2,1"), eng::NullReferenceError);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, UtilResManagerFrame::kNotCreated));
    UtilResManager::InitResManager();
    // The repeated call shows that setting up twice is accepted.
    UtilResManager::InitResManager();
    EXPECT_NE(UtilResManagerFrame::inst(), nullptr);
    // Once the manager exists, the same kind of call with a null record gives an empty result
    // instead of throwing.
    EXPECT_TRUE(UtilResManager::AddCommResource("", nullptr).empty());
}

}  // namespace
