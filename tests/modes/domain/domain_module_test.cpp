// The domain module against a local game server: the level rows and bonus
// tables read at load, the session's production cache, the enter-game data,
// the state of a domain, and the five domain requests with their replies.
#include "tests/modes/domain/domain_fixture.h"

namespace {

using namespace domain_testing;

// Worked through for two heroes: 30 per 60 s cycle over 60 s is 30. The four additions make 0.1 +
// 0.1 + 0.04 + 0 = 0.24, the buff adds 0.1, and 30 x 1.34 is 40.2.
TEST_F(DomainModuleTest, ProductionFollowsTheFormulaInSinglePrecisionAndIsZeroWithoutWorkARowOrAPositiveCycle) {
    Buff(1, 0.1f);
    Session(eng::Json::array({Record(1, 1, "pcA;pcB")}));
    const float product = domains->GetProduct(1);
    const float expected = 40.200001f;
    // Compares the bits, not the rounded value. A change in the order of the operations, or a step
    // done in double, can move the last bit, and a tolerant comparison would let that through.
    EXPECT_EQ(std::memcmp(&product, &expected, sizeof(float)), 0) << product;
    EXPECT_EQ(domains->GetAdditions(1), (std::array<float, 4>{0.1f, 0.1f, 0.04f, 0}));

    struct Case {
        const char* name;
        eng::Json domain;
        float product;
    };
    // The same formula for one hero and no buff, 30 x 1.17 = 35.1. The terms stand in a fixed
    // order and in float, zeros included, because the result is compared with exact equality
    // below.
    const float oneHero = 30.0f / 60.0f * 60.0f * (0.1f + 0.05f + 0.02f + 0.0f + 0.0f + 1.0f);
    // Each zero has its own cause: no hero, no level row, nothing produced, or a cycle that is
    // zero or negative. The last case is the counterpart, where bad hero entries are skipped and
    // the one known hero still counts.
    const Case cases[] = {
        {"idle", Record(1, 1, ""), 0},
        {"only separators", Record(1, 1, ";"), 0},
        {"no level row", Record(1, 3, "pcA"), 0},
        {"empty produce", Record(3, 1, "pcA"), 0},
        {"interval 0", Record(2, 1, "pcA"), 0},
        {"interval -5", Record(5, 1, "pcA"), 0},
        {"an unknown pcid and an empty slot add nothing", Record(1, 1, "pcX;;pcA;"), oneHero},
    };
    // The buff of 0.1 from above would otherwise still count, and oneHero has no share for it.
    Buff(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session(eng::Json::array({c.domain}));
        EXPECT_EQ(domains->GetProduct(c.domain["type"].get<int>()), c.product);
    }
}

// GetProduct works the value out on each call, while GetProduct_V2 reads an array kept per type,
// indexed by produce entry. The test follows that array through its life: empty before Init,
// filled by Init, refreshed by triggers, emptied by OnExit.
TEST_F(DomainModuleTest, TheCacheHoldsOneArrayPerConfiguredTypeAndRefreshesOnBuffsAndTheMuseumWithoutEvents) {
    // Before Init: zeros, and a buff change recomputes zeros without a record.
    EXPECT_EQ(domains->GetProduct_V2(1, 0), 0);
    Buff(1, 0.1f);
    EXPECT_FALSE(domains->data.has_value());
    EXPECT_EQ(domains->GetProduct_V2(1, 0), 0);
    EXPECT_TRUE(trace.empty());

    // The uids matter: Init raises a domain's change once per item, and a domain without items
    // would not be cached. The four types cover one produce entry (1), two (6), none (3) and no
    // level row at all (9).
    domains->Init(eng::Json{{"start_time", 5}},
                  eng::Json::array({Record(1, 1, "pcA;pcB", "u1"), Record(6, 1, "pcA", "u6"), Record(3, 1, "pcA", "u3"),
                                    Record(9, 1, "pcA", "u9")}));
    EXPECT_EQ(domains->GetProduct_V2(1, 0), 40.200001f);
    EXPECT_EQ(domains->GetProduct_V2(1, 1), 0) << "index 1 of a length-1 array";
    EXPECT_EQ(domains->GetProduct_V2(6, 1), domains->GetProduct(6)) << "two produce entries hold the same value";
    EXPECT_EQ(domains->GetProduct_V2(6, 2), 0);
    EXPECT_EQ(domains->GetProduct_V2(3, 0), 0) << "a first row without produce has an empty array";
    EXPECT_EQ(domains->GetProduct_V2(9, 0), 0) << "a type without rows has no entry";
    EXPECT_EQ(domains->GetProduct_V2(1, -1), 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"reward", "domain:1", "domain:6", "domain:3", "domain:9"}))
        << "a type without a cache entry still raises its change";

    trace.clear();
    // A buff change is one of the triggers, so the cached value must match a fresh calculation at
    // once: 30 x (1.24 + 0.5) = 52.2.
    Buff(1, 0.5f);
    const float withBuff = domains->GetProduct(1);
    EXPECT_EQ(domains->GetProduct_V2(1, 0), withBuff);
    // Written straight into the attributes, past the buff service's event, so the cache is now out
    // of date on purpose.
    buffs->attributes.domain_attribute_percents[1] = 1.0f;
    EXPECT_EQ(domains->GetProduct_V2(1, 0), withBuff) << "nothing refreshes without a trigger";
    MuseumItemData item;
    MuseumInfo info;
    // The content of the item does not matter here; the event alone makes the module recalculate.
    // The cache then takes up the buff value written silently above.
    museum->museumItemUpgrade.Invoke(item, info);
    EXPECT_EQ(domains->GetProduct_V2(1, 0), domains->GetProduct(1));
    EXPECT_NE(domains->GetProduct_V2(1, 0), withBuff);
    EXPECT_TRUE(trace.empty()) << "a refresh raises no event";

    // Counted while the module is still attached. Each count must fall by exactly one on OnExit,
    // which catches a handler left behind as well as one that was never added.
    const size_t buffListeners = buffs->onChanged.size(), itemListeners = museum->museumItemUpgrade.size(),
                 animalListeners = museum->animalUpgrade.size();
    domains->OnExit();
    EXPECT_EQ(buffs->onChanged.size(), buffListeners - 1);
    EXPECT_EQ(museum->museumItemUpgrade.size(), itemListeners - 1);
    EXPECT_EQ(museum->animalUpgrade.size(), animalListeners - 1);
    EXPECT_FALSE(domains->data.has_value());
    EXPECT_EQ(domains->GetProduct_V2(1, 0), 0);

    // OnExit took the handlers off and dropped the data, so a new session begins with OnEnter and
    // then Init. Nothing of the first session, such as uid "u1", may be found afterwards.
    domains->OnEnter();
    domains->Init(eng::Json{{"start_time", 7}}, eng::Json::array({Record(2, 1, "", "n2")}));
    // An ASSERT because the next line reads the first element, which must exist.
    ASSERT_EQ(domains->domains.size(), 1u) << "only the new session's domains";
    EXPECT_EQ(domains->domains[0]->type, 2);
    EXPECT_FALSE(domains->Contains("u1"));
    EXPECT_TRUE(domains->Contains("n2"));
}

TEST_F(DomainModuleTest, InitReadsTheRewardFirstThenIndexesEveryItemOfEachDomain) {
    // Type 1 carries two uids in one string parted by ";", and type 6 carries none. That
    // difference decides the number of events and whether the type is cached.
    domains->Init(eng::Json{{"start_time", 100}, {"max_time", 43200}, {"forceCount", 2}, {"force_refresh_time", 900}},
                  eng::Json::array({Record(1, 1, "pcA", "u1;u2"), Record(6, 1, "pcA", "")}));
    ASSERT_TRUE(domains->data);
    EXPECT_EQ(domains->data->start_time, 100);
    EXPECT_EQ(domains->data->forceCount, 2);
    EXPECT_EQ(domains->data->force_refresh_time, 900);
    std::shared_ptr<DomainData> owner;
    for (const char* uid : {"u1", "u2"}) {
        EXPECT_TRUE(domains->Contains(uid, &owner)) << uid;
        EXPECT_EQ(owner, domains->FindData(1));
    }
    // The pointer still holds domain 1 from the loop, so this also proves that a miss sets it back
    // to null and does not leave the earlier owner in it.
    EXPECT_FALSE(domains->Contains("u3", &owner));
    EXPECT_EQ(owner, nullptr);
    // One event per item, not per domain: two for type 1 and none for type 6. The reward comes
    // first, so a listener to a domain change can already read the new idle start.
    EXPECT_EQ(trace, (std::vector<std::string>{"reward", "domain:1", "domain:1"}));
    EXPECT_EQ(domains->GetProduct_V2(6, 0), 0) << "a working domain without items is not cached at Init";
    // The direct calculation needs only the record and its level row, so it gives a value although
    // the cache for this type reads 0.
    EXPECT_GT(domains->GetProduct(6), 0);

    trace.clear();
    domains->OnExit();
    domains->OnEnter();
    // Both arguments have the wrong shape, a list for the reward object and an object for the
    // domain list. Init must fall back to zeros and an empty list, and it still raises the reward
    // event.
    domains->Init(eng::Json::array({1, 2}), eng::Json{{"type", 1}});
    ASSERT_TRUE(domains->data);
    EXPECT_EQ(domains->data->start_time, 0);
    EXPECT_EQ(domains->data->max_time, 0);
    EXPECT_EQ(domains->data->forceCount, 0);
    EXPECT_EQ(domains->data->force_refresh_time, 0);
    EXPECT_TRUE(domains->domains.empty()) << "a domain value that is no list holds no domain";
    EXPECT_EQ(trace, (std::vector<std::string>{"reward"}));
}

TEST_F(DomainModuleTest, StateRowsAndTheirQueries) {
    struct StateCase {
        const char* heroes;
        DomainState state;
    };
    // A domain works as soon as one part of the ";" list is not empty, whichever part it is.
    // Separators alone count as no heroes.
    for (const StateCase& c : {StateCase{"", DomainState::Idle}, StateCase{";", DomainState::Idle},
                               StateCase{"a;", DomainState::Work}, StateCase{";b", DomainState::Work},
                               StateCase{"a;b", DomainState::Work}}) {
        Session(eng::Json::array({Record(1, 1, c.heroes)}));
        EXPECT_EQ(domains->CheckDomain(1), c.state) << "\"" << c.heroes << "\"";
    }
    // The session holds a record for type 1 only; a type without a record reads as Ruins even
    // though it has level rows.
    EXPECT_EQ(domains->CheckDomain(2), DomainState::Ruins);

    EXPECT_EQ(domains->infos.size(), Levels().size());
    EXPECT_EQ(domains->productConfig.Get(1), 1);
    // Produce is read in groups of three numbers, so six numbers make two entries, while the two
    // numbers of type 7 do not fill one group and count as 0.
    EXPECT_EQ(domains->productConfig.Get(6), 2) << "5,1,30,5,2,10";
    EXPECT_EQ(domains->productConfig.Get(7), 0) << "5,1";
    EXPECT_EQ(domains->productConfig.Get(3), 0) << "empty";
    EXPECT_EQ(domains->GetMaxLevel(1), 2);
    // Type 9 has no level rows; its highest level is 0, not an error.
    EXPECT_EQ(domains->GetMaxLevel(9), 0);
    EXPECT_EQ(domains->Get(1, 3), nullptr);
    auto row = domains->Get(1, 1);
    ASSERT_TRUE(row);
    // The column text holds "key=value" parts separated by ";". Only the ";" splits the parts, so
    // the commas in "5,1,100" stay inside the value.
    EXPECT_EQ(row->conditions, (std::map<std::string, std::string>{{"battle", "100101"}, {"res", "5,1,100"}}));
    EXPECT_EQ(row->drop, "CommonAtlas/drop");
    EXPECT_EQ(row->icon, "i");
    EXPECT_EQ(row->uncertainAwardRes, "6,1,1");
    EXPECT_EQ(domains->Find([](const DomainInfo& i) { return i.level == 2; }), domains->Get(1, 2));
    EXPECT_EQ(domains->FindAll([](const DomainInfo& i) { return i.type == 1; }).size(), 2u);
    EXPECT_EQ(domains->Find([](const DomainInfo& i) { return i.type == 99; }), nullptr);
    EXPECT_EQ(domains->GetDomainStarAddition(1), 0.1f);
    EXPECT_EQ(domains->GetDomainStarAddition(9), 0);
    EXPECT_EQ(domains->GetCardStarAddition(2), 0.02f);
    EXPECT_EQ(domains->GetCardRarityAddition(2), 0.05f);
    EXPECT_EQ(domains->GetCardRarityAddition(4), 0);
    // FindAllData searches the records of the session, whereas Find and FindAll above search the
    // level rows, so it needs records of its own to find.
    Session(eng::Json::array({Record(1, 1, ""), Record(6, 1, "pcA")}));
    EXPECT_EQ(domains->FindAllData([](const DomainData& d) { return d.type > 0; }).size(), 2u);
    EXPECT_EQ(DomainDef::GOLD, 1);
    EXPECT_EQ(DomainDef::PLATFORML, 7);
    // Twelve hours in seconds, 12 x 3600.
    EXPECT_EQ(DomainModule::MAX_TIME, 43200);
}

TEST_F(DomainModuleTest, BadConfigurationIsLoggedRowByRowAndNeverStopsTheLoad) {
    // The fixture's own rows: the two cycles that are not positive, one warning each.
    EXPECT_EQ(loadLog.size(), 2u);
    for (const auto& text : loadLog) EXPECT_NE(text.find("is not positive"), std::string::npos) << text;

    // Two faults in one row: a cycle that is no number and a condition part without "=". The parts
    // around the bad one must still be read.
    std::vector<Cells> levels{LevelRow(1, 1, "5,1,30", "x", "battle=1;nothing;res=5,1,1"), LevelRow(1, 2, "5,1,30", "60")};
    // Overwrites the value of the row's second cell, the level column, after the row has been
    // built from valid numbers.
    levels[1][1].second = "two";
    levels.push_back(testing_support::WithCells(LevelRow(2, 1, "5,2,12", "60"), {{"describe", "{not a list"}}));
    // The star table repeats a key and has an unreadable number, and the rarity table is left out
    // on purpose. The card star table after them is valid, to show that it loads in spite of the
    // others.
    testing_support::OpenConfigDb(
        device_root / "bad.db",
        {ConfigTable::FromCells("t_domain_level", levels),
         ConfigTable{"t_domain_star", {"star", "addition"}, {{"1", "0.1"}, {"1", "0.5"}, {"2", "much"}}},
         ConfigTable{"t_card_star", {"star", "domain_addition"}, {{"2", "0.02"}}}});
    log->clear();
    // Loads again on the module that the fixture has already loaded. The log was cleared just
    // before, so the counts below belong to this load alone.
    domains->OnLoad();
    // Counts the entries and does not merely look for one, because each fault has to be reported
    // exactly once.
    auto logged = [this](eng::LogLevel level, const std::string& text) {
        int n = 0;
        for (const auto& e : log->entries())
            if (e.level == level && e.text.find(text) != std::string::npos) ++n;
        return n;
    };
    EXPECT_EQ(logged(eng::LogLevel::Warning, "\"x\" is not a number in column interval"), 1);
    EXPECT_EQ(logged(eng::LogLevel::Warning, "\"two\" is not a number in column level"), 1);
    EXPECT_EQ(logged(eng::LogLevel::Warning, "\"nothing\" has no \"=\""), 1);
    EXPECT_EQ(logged(eng::LogLevel::Warning, "t_domain_star row 2: star 1 is repeated"), 1);
    EXPECT_EQ(logged(eng::LogLevel::Warning, "t_domain_star row 3: \"much\""), 1);
    // The cell "x" causes two different warnings: it is first reported as unreadable, then the 0
    // read in its place is reported as a cycle that is not positive.
    EXPECT_EQ(logged(eng::LogLevel::Warning, "interval 0 is not positive"), 1) << "the unreadable cycle, once";
    EXPECT_EQ(logged(eng::LogLevel::Error, "no such table: t_card_rarity"), 1) << "a missing table names itself, once";
    // No row is dropped for its faults; the three given are the three kept.
    ASSERT_EQ(domains->infos.size(), 3u);
    EXPECT_EQ(domains->Get(1, 1)->conditions, (std::map<std::string, std::string>{{"battle", "1"}, {"res", "5,1,1"}}));
    // The row whose level cell reads "two" is found under level 0, with its other columns intact.
    EXPECT_EQ(domains->Get(1, 0)->interval, 60) << "an unreadable level reads 0";
    EXPECT_TRUE(domains->Get(2, 1)->describes.empty());
    // Star 1 appears with 0.1 and then with 0.5; the repeated row is reported and ignored.
    EXPECT_EQ(domains->GetDomainStarAddition(1), 0.1f) << "the first row holds";
    EXPECT_EQ(domains->GetDomainStarAddition(2), 0);
    EXPECT_EQ(domains->GetCardStarAddition(2), 0.02f) << "each section loads on its own";
    EXPECT_FALSE(domains->cache_t_parlo_content);

    // No level table at all: an empty section and one error.
    testing_support::OpenConfigDb(device_root / "none.db", {ConfigTable{"t_domain_star", {"star", "addition"}, {}}});
    log->clear();
    // Three rows were held from the load before. A load that finds no table must leave the section
    // empty, not keep the old rows.
    domains->OnLoad();
    EXPECT_TRUE(domains->infos.empty());
    EXPECT_EQ(domains->GetMaxLevel(1), 0);
    EXPECT_EQ(logged(eng::LogLevel::Error, "no such table: t_domain_level"), 1);
}

TEST_F(DomainModuleTest, AnUpgradeAppliesItsCostOnceThenRaisesTheChangeThenCallsBack) {
    // Starts at 500 so that the cost of 100 gives 400 when applied once; a second deduction would
    // show as 300.
    Hold(1, 500);
    Session(eng::Json::array({Record(1, 1, "pcA")}));
    // The rule answers one request and is then used up, so each upgrade below sets its own reply
    // first.
    peer.reply_once(domain_commands::kUpgrade,
                    Rule(Rule::Kind::Now, "", eng::Json{{"domain", Record(1, 2, "pcA")}, {"subRes", Spend(1, 100)}}));
    // Notes the amount held at the moment the change is raised. The entry "held:400" proves that
    // the cost was paid before the listeners ran, which a check after Settle could not show.
    domains->onDomainDataChanged.AddListener([this](int) { trace.push_back("held:" + std::to_string(Count(1))); });
    domains->UpgradeDomain(1, Callback());
    Settle();
    EXPECT_EQ(trace, (std::vector<std::string>{"domain:1", "held:400", "callback"}));
    EXPECT_EQ(Count(1), 400) << "applied once";
    EXPECT_EQ(domains->FindData(1)->level, 2);
    EXPECT_EQ(SentOf(domain_commands::kUpgrade).back()["data"], (eng::Json{{"type", 1}}));

    // Without "subRes" nothing is paid; without "domain" the record stays.
    trace.clear();
    // A successful reply that carries neither key. The change and the callback still follow, but
    // the record and the amount must be as before.
    peer.reply_once(domain_commands::kUpgrade, Rule(Rule::Kind::Now, "", eng::Json{{"other", 1}}));
    domains->UpgradeDomain(1, Callback());
    Settle();
    EXPECT_EQ(trace, (std::vector<std::string>{"domain:1", "held:400", "callback"}));
    EXPECT_EQ(domains->FindData(1)->level, 2) << "a reply without \"domain\" keeps the record";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "main.logic_domain.on_domainUpgarde: the reply has no \"domain\"; the record is kept"));

    // An error: a toast of the server's text, nothing else.
    trace.clear();
    // The text in the rule is the server's error. Neither a change nor the callback may follow, so
    // the trace has to stay empty.
    peer.reply_once(domain_commands::kUpgrade, Rule(Rule::Kind::Now, "金币不足"));
    domains->UpgradeDomain(1, Callback());
    Settle();
    EXPECT_TRUE(Toasted("金币不足"));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(domains->FindData(1)->level, 2);
    EXPECT_EQ(Count(1), 400);
}

TEST_F(DomainModuleTest, AnAdvanceWaitsBehindTheMaskAndRecordsTheDomainUnderTheUid) {
    Session(eng::Json::array({Record(1, 1, "")}));
    // A Later reply is held back until release_later, which gives the test time to see the mask
    // while the request is still open.
    peer.reply(domain_commands::domain_advance::kCommand, Rule(Rule::Kind::Later, "", eng::Json{{"domain", Record(9, 1, "")}}));
    std::vector<std::string> failed;
    domains->AdvanceDomain(9, "u9", Callback(), ZRCallBackString([&failed](const std::string& e) { failed.push_back(e); }));
    // Waits until the server has the request. Looking for the mask before that could test a moment
    // when nothing had been sent.
    EXPECT_TRUE(pump_until([&] { return !SentOf(domain_commands::domain_advance::kCommand).empty(); }));
    EXPECT_EQ(OpenBoxes(), 1) << "the waiting mask while the request is out";
    peer.release_later(1);
    Settle();
    EXPECT_EQ(trace, (std::vector<std::string>{"domain:9", "callback"}));
    std::shared_ptr<DomainData> owner;
    // The uid is the one given in the call; the lookup ties it to the record that came with the
    // reply.
    ASSERT_TRUE(domains->Contains("u9", &owner));
    EXPECT_EQ(owner->type, 9);
    EXPECT_EQ(domains->domains.size(), 2u) << "an unowned type is appended";
    EXPECT_EQ(SentOf(domain_commands::domain_advance::kCommand).back()["data"], (eng::Json{{"type", 9}, {"uid", "u9"}}));

    // A reply without "domain": an owned record stays, an unowned type gets none.
    trace.clear();
    // A mark set only on the client side. If the missing "domain" led to a fresh record in place
    // of this one, the 3 would be lost.
    domains->FindData(1)->star = 3;
    // Type 1 is owned and type 8 is not. Both get an empty reply, and both still raise their
    // change and call back.
    for (int type : {1, 8}) {
        peer.reply_once(domain_commands::domain_advance::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        domains->AdvanceDomain(type, "w" + std::to_string(type), Callback(), {});
        Settle();
    }
    EXPECT_EQ(domains->FindData(1)->star, 3);
    EXPECT_EQ(domains->FindData(8), nullptr);
    EXPECT_FALSE(domains->Contains("w8"));
    EXPECT_EQ(trace, (std::vector<std::string>{"domain:1", "callback", "domain:8", "callback"}));

    // "existed": logged and handed back, no toast.
    trace.clear();
    // This error text is treated apart from others: it goes to the failure callback and into the
    // log as an error, and the success callback is not called.
    peer.reply_once(domain_commands::domain_advance::kCommand, Rule(Rule::Kind::Now, "existed"));
    domains->AdvanceDomain(2, "u2", Callback(), ZRCallBackString([&failed](const std::string& e) { failed.push_back(e); }));
    Settle();
    EXPECT_EQ(failed, (std::vector<std::string>{"existed"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "existed"));
    // A toast would leave an Info entry with its text, so the absence of one equal to "existed"
    // shows that the player was told nothing.
    const auto infos = log->texts(eng::LogLevel::Info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "existed"), 0) << "no toast";
    EXPECT_TRUE(trace.empty());
}

TEST_F(DomainModuleTest, ADispatchNeedsAnOwnedDomainAndReadsTheDomainAndTheRewardRecord) {
    Session(eng::Json::array({Record(1, 1, "pcA")}));
    // The frame after this call gives a request the chance to go out, so the empty list really
    // means that nothing was sent.
    domains->DispatchHeroes(2, "pcA;", Callback());
    frame(0.0f);
    EXPECT_TRUE(SentOf(domain_commands::kDispatch).empty()) << "an unowned type sends nothing";
    // The reply changes both the domain and the reward record. They are applied in that order,
    // each with its own event, and the callback runs when both are in place.
    peer.reply_once(domain_commands::kDispatch,
                    Rule(Rule::Kind::Now, "", eng::Json{{"domain", Record(1, 1, ";")}, {"info", {{"start_time", 4242}}}}));
    domains->DispatchHeroes(1, ";", Callback());
    Settle();
    EXPECT_EQ(SentOf(domain_commands::kDispatch).back()["data"], (eng::Json{{"type", 1}, {"heroes", ";"}}));
    EXPECT_EQ(trace, (std::vector<std::string>{"domain:1", "reward", "callback"}));
    // The heroes ";" hold no name, so the domain falls back to Idle and its cached production goes
    // to 0 without a further call.
    EXPECT_EQ(domains->CheckDomain(1), DomainState::Idle);
    EXPECT_EQ(domains->GetProduct_V2(1, 0), 0);
    EXPECT_EQ(domains->data->start_time, 4242);
}

TEST_F(DomainModuleTest, ACollectionOpensThePanelWithTheCollectedTimeAndAppliesTheRewardsOnce) {
    Hold(1, 10);
    struct Case {
        const char* name;
        bool take;
    };
    // The panel can end in two ways, by the take button or by being destroyed untaken, and the
    // player must get the rewards exactly once in both.
    for (const Case& c : {Case{"taken", true}, Case{"disposed untaken", false}}) {
        SCOPED_TRACE(c.name);
        // Read anew in each pass, since the pass before has left 50 more: 10 becomes 60, and 60
        // becomes 110.
        const int64_t held = Count(1);
        Session(eng::Json::array({Record(1, 1, "pcA")}), eng::Json{{"start_time", 1000}});
        // Preview and rewards carry the same gain. Only one of them may be added, so applying both
        // would show as 100 more and not 50.
        peer.reply_once(domain_commands::kRewards,
                        Rule(Rule::Kind::Now, "",
                             eng::Json{{"info", {{"start_time", 4600}}},
                                       {"previewReward", Gain("previewResource", 1, held + 50, 50)},
                                       {"rewards", Gain("addResource", 1, held + 50, 50)}}));
        domains->GetDomainReward();
        Settle();
        EXPECT_EQ(SentOf(domain_commands::kRewards).back()["data"], eng::Json::object());
        auto panel = Panel();
        ASSERT_TRUE(panel);
        // The old start is subtracted from the new one, 4600 - 1000, so the old value must be read
        // before the reply replaces the record.
        EXPECT_EQ(panel->Interval(), 3600);
        EXPECT_EQ(panel->AwardResItems().size(), 1u) << "the preview list";
        EXPECT_EQ(domains->data->start_time, 4600) << "the record is new from the reply on";
        // The idle start changes with the reply, but the resources and the reward event wait until
        // the panel is closed.
        EXPECT_EQ(Count(1), held) << "nothing before the take";
        EXPECT_TRUE(trace.empty());
        if (c.take) panel->OnGetRewardClick();
        else eng::destroy(*panel->gameObject);
        // Lets the panel's destruction finish before it is looked for again and the amounts are
        // compared.
        frame(0.0f);
        EXPECT_FALSE(Panel());
        EXPECT_EQ(Count(1), held + 50);
        EXPECT_EQ(trace, (std::vector<std::string>{"reward"}));
    }

    // A reply without "info" keeps the record and collects no time.
    peer.reply_once(domain_commands::kRewards, Rule(Rule::Kind::Now, "", eng::Json::object()));
    domains->GetDomainReward();
    Settle();
    auto panel = Panel();
    ASSERT_TRUE(panel);
    // The record still starts at 4600 from the loop above. Without a new start there is no
    // difference to show, so the time is 0.
    EXPECT_EQ(panel->Interval(), 0);
    EXPECT_EQ(domains->data->start_time, 4600);
    eng::destroy(*panel->gameObject);
    frame(0.0f);
}

TEST_F(DomainModuleTest, AForcedCollectionRefusesWithoutAWorkingNonTowerDomainAndSendsOnce) {
    struct Refusal {
        eng::Json list;
        const char* toast;
    };
    // Type 4 is the tower, and its work does not count. In the first list it stands alone, which
    // gives "L949"; in the second there is another domain, but it is idle, which gives "L950".
    for (const Refusal& r : {Refusal{eng::Json::array({Record(4, 1, "pcA")}), "L949"},
                             Refusal{eng::Json::array({Record(4, 1, "pcA"), Record(1, 1, "")}), "L950"}}) {
        Session(r.list);
        // Cleared in each pass so that a toast of the pass before cannot satisfy the check.
        log->clear();
        domains->GetDomainRewardForce(Callback());
        frame(0.0f);
        EXPECT_TRUE(Toasted(r.toast)) << r.toast;
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_TRUE(SentOf(domain_commands::kRewardForce).empty());

    Hold(1, 10);
    // One working domain besides the tower is enough for the request to be sent.
    Session(eng::Json::array({Record(4, 1, "pcA"), Record(2, 1, "pcB")}));
    peer.reply_once(domain_commands::kRewardForce,
                    Rule(Rule::Kind::Now, "", eng::Json{{"info", {{"forceCount", 1}}}, {"rewards", Gain("addResource", 1, 15, 5)}}));
    domains->GetDomainRewardForce(Callback());
    Settle();
    // Counts over the whole test, so it also confirms that neither refusal reached the server.
    EXPECT_EQ(SentOf(domain_commands::kRewardForce).size(), 1u);
    EXPECT_EQ(trace, (std::vector<std::string>{"reward", "callback"}));
    EXPECT_EQ(domains->data->forceCount, 1);
    // The amount is already 15 while the dialog is still open. Unlike the panel of an ordinary
    // collection, this dialog shows what has been given and does not hold it back.
    EXPECT_EQ(Count(1), 15);
    auto dialogs = Open<AwardReceiveDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->txtTitle ? dialogs[0]->txtTitle->text : "", "L912");
    EXPECT_FALSE(dialogs[0]->isPreview);
    // Closes the dialog so that it does not stay open when the test ends.
    dialogs[0]->OnClickClose();
    frame(0.0f);
}

}  // namespace
