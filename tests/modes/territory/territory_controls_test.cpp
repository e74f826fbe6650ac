// The territory records, the territory controls on a map's layers and their
// clicks, against a local game server: the rows read as the table gives them,
// each part under its own layer, the flags' looks, and the open-state tip.
#include <algorithm>
#include <optional>

#include "data/LogicCache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "modes/TerritoryHelper.h"
#include "tests/modes/territory/territory_fixture.h"

namespace {

using namespace territory_testing;

// Keeps no state of its own: both helpers read what the fixture and the controls have left behind.
// A test therefore clears the log just before the step whose toasts it compares.
class TerritoryControlsTest : public TerritoryFixture {
protected:
    // The exact texts shown as toasts since the log was last cleared.
    std::vector<std::string> Toasts() const {
        // Toasts are recovered from the log. The fixture's language lookup turns key 1121 into
        // "L1121", so an Info entry starting with "L11" counts, as does "boom", the error text
        // used in the click test. Any other Info text is dropped here, which is why "tips 9" is
        // looked for with Toasted instead.
        std::vector<std::string> out;
        for (const auto& e : log->entries())
            if (e.level == eng::LogLevel::Info && (e.text.rfind("L11", 0) == 0 || e.text == "boom")) out.push_back(e.text);
        return out;
    }
    // Reads the owner's own active flag and says nothing about its parents. A null component
    // counts as not active, so an EXPECT_FALSE on it also passes when the image is missing
    // altogether.
    static bool Active(const eng::Component* c) { return c && c->owner().active_self(); }
};

TEST_F(TerritoryControlsTest, TheRowsReadAsTheTableGivesThemAndABadRowIsSkipped) {
    const auto all = TerritoryItemData::All();
    std::vector<int> ids;
    for (const auto& d : all) ids.push_back(d->id);
    // 10010 stands before 4010 as in Rows(), so a list sorted by id would fail here.
    EXPECT_EQ(ids, (std::vector<int>{3010, 3020, 3030, 10010, 4010})) << "table order, the row of id \"x\" skipped";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "territory row \"x\" skipped"));

    auto hills = Data("3010");
    ASSERT_TRUE(hills);
    // The territory row has no colour of its own: its ownerForce "1" leads to the t_force_info row
    // whose color is this text. The alpha after the comma is kept in the string and is split off
    // later, when the template is tinted.
    EXPECT_EQ(hills->forceColor, "#2F6098,0.5");
    EXPECT_EQ(hills->mainLineImg, "arrow_a");
    // The mainLineArrow cell "arrow_a,120.5,-40" is cut at the commas into the image name, x and
    // y. Having all three parts is also what makes isMainLine true.
    EXPECT_FLOAT_EQ(hills->mainLineImgPos.x, 120.5f);
    EXPECT_FLOAT_EQ(hills->mainLineImgPos.y, -40.0f);
    EXPECT_TRUE(hills->isMainLine);
    EXPECT_EQ(hills->mainArrowTarget, 3020);
    EXPECT_TRUE(hills->needOpenAdjacent) << "7 is true";
    EXPECT_EQ(hills->openPrestige, 120);
    EXPECT_EQ(hills->openBuilding, "3,5;1,2;3,7");
    auto marsh = Data("3020");
    EXPECT_EQ(marsh->forceColor, "") << "an empty force colour stays empty";
    EXPECT_TRUE(marsh->isMainLine);
    EXPECT_FALSE(Data("3030")->isMainLine) << "an empty arrow";
    EXPECT_FALSE(marsh->needOpenAdjacent) << "0 is false";
    // Three ways to have no colour are told apart: force 2 has an empty color, force 9 has no row
    // at all, and both give "". A row read without any forceColor column, as below, gives
    // "0,0,0,0".
    EXPECT_EQ(Data("4010")->forceColor, "") << "a force without a row";

    log->clear();
    // Reads a table that lacks most territory columns, straight through a query instead of All().
    // The constructor has to fall back to a default for each absent column: 0 for the prestige, an
    // empty text for the buildings.
    ZRSqliteRowPtr least = ZRSqlite::inst().SqlQueryOne("select * from t_territory_min");
    ASSERT_TRUE(least);
    TerritoryItemData min(*least);
    EXPECT_EQ(min.forceColor, "0,0,0,0") << "no forceColor column";
    EXPECT_EQ(min.openPrestige, 0);
    EXPECT_EQ(min.openBuilding, "");
    EXPECT_FALSE(min.isMainLine) << "\"arrow_a,1\" has too few parts";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "arrow_a,1"));

    // The player's state and the eras.
    struct Dyn {
        eng::Json entry;
        int id;
        TerritoryFlag flag;
        int map;
        bool conquered;
    };
    // The same four fields come once as numbers and once as strings, and both forms must parse
    // alike. In the second entry hasConquested is "2", which is non-zero and still reads as false.
    for (const Dyn& c : {Dyn{{{"territoryId", 3010}, {"flagState", 1}, {"mapId", 301}, {"hasConquested", 1}}, 3010, TerritoryFlag::Own, 301, true},
                         Dyn{{{"territoryId", "3020"}, {"flagState", "2"}, {"mapId", "302"}, {"hasConquested", "2"}}, 3020, TerritoryFlag::Open, 302, false}}) {
        auto d = TerritoryDynData::Parse(c.entry);
        EXPECT_EQ(d->id, c.id);
        EXPECT_EQ(d->territoryFlag, c.flag);
        EXPECT_EQ(d->mapId, c.map);
        EXPECT_EQ(d->HasConquested, c.conquered) << "only 1 is conquered";
    }
    struct Era {
        eng::Json isFirst;
        bool first;
    };
    // isFirst may be a JSON boolean or a text. The text is compared without regard to case, so
    // "TRUE" counts as true, while "yes" is not accepted as another way of saying it.
    for (const Era& c : {Era{true, true}, Era{"TRUE", true}, Era{"False", false}, Era{"yes", false}}) {
        DynastyData era({{"dynastyId", "1"}, {"isFirst", c.isFirst}});
        EXPECT_EQ(era.IsFirst(), c.first) << c.isFirst.dump();
        EXPECT_EQ(era.Title(), "T1");
        EXPECT_EQ(era.Desc(), "D1");
        EXPECT_EQ(era.MapImg(), "era1");
    }
    log->clear();
    // An era the server names but the config table lacks still gives a usable object: it keeps its
    // id, and its texts are empty. Joining the three texts checks with one comparison that each is
    // empty.
    DynastyData lost({{"dynastyId", "7"}, {"isFirst", true}});
    EXPECT_EQ(lost.Id(), "7");
    EXPECT_EQ(lost.Title() + lost.Desc() + lost.MapImg(), "");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "era \"7\" has no t_dynasty_info row"));
}

TEST_F(TerritoryControlsTest, TheInfoRequestHandsOnAMapOrNoneAndAnErrorReachesTheCallerBeforeTheLog) {
    struct Case {
        const char* name;
        eng::Json data;
        bool isMap;
    };
    for (const Case& c : {Case{"a map", eng::Json{{"playerTerritoryInfo", eng::Json::array()}}, true},
                          Case{"a list", eng::Json::array({1, 2}), false}}) {
        SCOPED_TRACE(c.name);
        peer.reply_once(TerritoryHelper::kInfoCmd, Rule(Rule::Kind::Now, "", c.data));
        // The optional tells a callback that never ran from one that ran with a null reply.
        // ASSERT_TRUE(got) covers the first, is_null() below the second.
        std::optional<eng::Json> got;
        // No failure callback is given here, since both replies count as successes. A list instead
        // of a map is no error either: the success callback still runs and is handed null.
        TerritoryHelper::GetPlayerTerritoryInfo("p-1", [&](const eng::Json& reply) { got = reply; }, nullptr, "");
        Settle();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->is_object(), c.isMap);
        EXPECT_EQ(got->is_null(), !c.isMap) << "none for data that is no map";
    }
    peer.reply_once(TerritoryHelper::kInfoCmd, Rule(Rule::Kind::Now, "territory down"));
    log->clear();
    // Starts as true so that the check after Settle also fails when the error callback never runs.
    // Only a callback that finds the log still without the error can set it to false.
    bool loggedFirst = true;
    TerritoryHelper::GetPlayerTerritoryInfo(
        "p-1", [](const eng::Json&) { ADD_FAILURE() << "no success"; },
        [&](const std::string& error) {
            EXPECT_EQ(error, "territory down");
            loggedFirst = log->has(eng::LogLevel::Error, "territory down");
        },
        "");
    Settle();
    EXPECT_FALSE(loggedFirst) << "the caller hears first";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "territory down"));
}

TEST_F(TerritoryControlsTest, EachPartStandsOnItsLayerPlacedAndFilledFromItsRow) {
    auto layers = MakeLayers();
    auto hills = Make(*layers, "3010");
    auto peak = Make(*layers, "3030");
    ASSERT_TRUE(hills && peak);
    // A territory is not one subtree: its own object goes under Items, and each part goes under
    // the anchor of its kind. Moving or hiding a territory's own object therefore does not carry
    // its parts along through the hierarchy.
    EXPECT_EQ(hills->gameObject->transform().parent(), &layers->items->transform());
    EXPECT_EQ(hills->TemplateCtrl()->gameObject->transform().parent(), &layers->templates->transform());
    EXPECT_EQ(hills->_netLineCtrl->gameObject->transform().parent(), &layers->netLines->transform());
    EXPECT_EQ(hills->CityCtrl()->gameObject->transform().parent(), &layers->cities->transform());
    EXPECT_EQ(hills->_cloudCtrl->gameObject->transform().parent(), &layers->clouds->transform());
    // Create is handed the locks anchor as well, but building two territories puts nothing under
    // it.
    EXPECT_TRUE(layers->locks->children().empty()) << "no lock controls";

    auto* region = eng::LayoutRect::of(*hills->TemplateCtrl()->gameObject);
    // templatePosition "0.1,0.1;0.3,0.4" holds two corners, which become the lower and upper
    // anchors. The region is thus a fraction of its layer and scales with the map.
    EXPECT_EQ(region->anchor_min(), (eng::Vec2{0.1f, 0.1f}));
    EXPECT_EQ(region->anchor_max(), (eng::Vec2{0.3f, 0.4f}));
    const eng::Color tint = hills->TemplateCtrl()->TemplateImg->color;
    // The tint comes from "#2F6098,0.5": red is 0x2F = 47, and 47 / 255 is about 0.184. Alpha is
    // not part of the hex digits and is taken from the 0.5.
    EXPECT_NEAR(tint.r, 0x2F / 255.0f, 1e-4);
    EXPECT_NEAR(tint.a, 0.5f, 1e-4) << "the alpha after the comma";
    EXPECT_EQ(hills->TemplateCtrl()->TemplateImg->sprite->name(), "tpl3010");
    EXPECT_EQ(hills->CityCtrl()->TerritoryName->text, "Hills");
    // cityPosition "0.2,0.25" is a single point, unlike the two corners of a template. The size
    // from citySize goes to the image's rectangle, not to the control's own.
    EXPECT_EQ(eng::LayoutRect::of(*hills->CityCtrl()->gameObject)->anchor_min(), (eng::Vec2{0.2f, 0.25f}));
    EXPECT_EQ(eng::LayoutRect::of(hills->CityCtrl()->CityImg->owner())->size_delta(), (eng::Vec2{60, 40}));
    EXPECT_FALSE(Active(hills->CityCtrl()->TrainPointMarkImg.get())) << "not the training ground";
    // The cloud is a texture and is read after this frame, whereas the template's sprite above was
    // already there without one.
    frame(0.0f);  // batched texture loads
    EXPECT_TRUE(hills->_cloudCtrl->imgCloud->texture);
    EXPECT_EQ(eng::LayoutRect::of(hills->_cloudCtrl->imgCloud->owner())->size_delta(), (eng::Vec2{300, 200}));
    EXPECT_EQ(hills->GetCityPosition(), hills->CityCtrl()->gameObject->transform().local_position());

    // A row with no images: its parts are there, none filled.
    EXPECT_FALSE(peak->TemplateCtrl()->TemplateImg->sprite);
    // Peak's row does have a name, yet with an empty cityImg the label is not given it and reads
    // "text". The name thus goes in together with the city image.
    EXPECT_EQ(peak->CityCtrl()->TerritoryName->text, "text");
    EXPECT_FALSE(peak->_cloudCtrl->imgCloud->texture);
}

TEST_F(TerritoryControlsTest, TheFlagsShowOwnershipTheFightAndTheTrainingGround) {
    auto layers = MakeLayers();
    auto hills = Make(*layers, "3010");
    auto ground = Make(*layers, "10010");
    auto& city = *hills->CityCtrl();
    // Counts the sword effects under the fight image. The name is matched by its beginning, so
    // anything appended to it does no harm, and a child already destroyed but still listed is left
    // out.
    auto effects = [&] {
        int n = 0;
        for (const auto& c : city.FightImg->owner().children())
            if (!c->destroyed() && c->name().rfind("ef_ui_jiaozhan", 0) == 0) ++n;
        return n;
    };
    hills->RefreshFlag(TerritoryFlag::Lock);
    EXPECT_TRUE(hills->_cloudCtrl->gameObject->active_self());
    EXPECT_FALSE(Active(city.FightImg.get()));
    // Refreshing to the same flag again is an ordinary case. Without a check for an existing
    // effect, three refreshes would stack three pairs of swords on one city.
    for (int i = 0; i < 3; ++i) hills->RefreshFlag(TerritoryFlag::Open);
    EXPECT_FALSE(hills->_cloudCtrl->gameObject->active_self());
    EXPECT_TRUE(Active(city.FightImg.get()));
    EXPECT_EQ(effects(), 1) << "the crossed swords once over repeated refreshes";
    // Owning replaces the force colour from the row with the fixed Own colour. The swords were
    // showing from the Open refresh before, so this step also proves that they are hidden again.
    hills->RefreshFlag(TerritoryFlag::Own);
    EXPECT_EQ(hills->TemplateCtrl()->TemplateImg->color, TerritoryFlagColor::Own);
    EXPECT_FALSE(hills->_cloudCtrl->gameObject->active_self());
    EXPECT_FALSE(Active(city.FightImg.get()));
    EXPECT_FALSE(Active(city.TrainPointMarkImg.get()));

    // The same Open flag that gave hills its swords gives 10010 the training mark instead. No
    // effect object is even created under its fight image, so there is nothing to hide.
    ground->RefreshFlag(TerritoryFlag::Open);
    EXPECT_FALSE(Active(ground->CityCtrl()->FightImg.get())) << "no fight marker on the training ground";
    EXPECT_TRUE(Active(ground->CityCtrl()->TrainPointMarkImg.get()));
    EXPECT_TRUE(ground->CityCtrl()->FightImg->owner().children().empty());
}

TEST_F(TerritoryControlsTest, AClickEntersOpensTheTrainingGroundOrSaysWhyOverTheOpenStateCheck) {
    auto layers = MakeLayers();
    struct Case {
        const char* name;
        const char* territory;
        TerritoryFlag flag;
        eng::Json reply;  // null: no request expected
        std::vector<std::string> toasts;
    };
    // Texts are built from the 3010 row. Border "3020,9": only 3020 has a row, so only Marsh is
    // named, but L1116 follows because two ids are listed. Buildings "3,5;1,2;3,7": 3 occurs
    // twice, keeps its first place and takes the last level, giving b3 at 7 and then b1 at 2. The
    // level fills the {0} of text 1114, while the prestige 120 is simply appended to L1115.
    const std::vector<Case> cases{
        {"None", "3020", TerritoryFlag::None, nullptr, {"L1121"}},
        {"state 0", "3010", TerritoryFlag::Lock, eng::Json{{"state", "0"}}, {"L1113"}},
        {"a map without a state", "3010", TerritoryFlag::Lock, eng::Json::object(), {}},
        {"level", "3010", TerritoryFlag::Lock, eng::Json{{"state", "1"}}, {"L1114[5]"}},
        {"border: the suffix counts the listed ids", "3010", TerritoryFlag::Lock, eng::Json{{"state", 2}},
         {"L1118L1117MarshL1116"}},
        {"prestige", "3010", TerritoryFlag::Lock, eng::Json{{"state", "3"}}, {"L1115120"}},
        {"buildings: first place, last level", "3010", TerritoryFlag::Lock, eng::Json{{"state", "4"}},
         {"L1120L1119[b3|7],L1119[b1|2]"}},
        {"an unknown state", "3010", TerritoryFlag::Lock, eng::Json{{"state", "5"}}, {}},
        {"a state that is no number", "3010", TerritoryFlag::Lock, eng::Json{{"state", "x"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ctrl = Make(*layers, c.territory);
        ctrl->RefreshFlag(c.flag);
        // Requests add up over the cases of the loop, so each case compares against the count from
        // just before its click.
        const size_t asked = Sent(TerritoryHelper::kOpenStateCmd);
        if (!c.reply.is_null()) peer.reply_once(TerritoryHelper::kOpenStateCmd, Rule(Rule::Kind::Now, "", c.reply));
        log->clear();
        // A click on the city reaches the territory.
        ctrl->CityCtrl()->OnClick();
        // Looked at between the click and Settle, while a box put up for the request would still
        // be open.
        EXPECT_TRUE(OpenMasks().empty()) << "no wait box";
        Settle();
        EXPECT_EQ(Sent(TerritoryHelper::kOpenStateCmd), asked + (c.reply.is_null() ? 0 : 1));
        if (!c.reply.is_null()) {
            EXPECT_EQ(peer.requests_for(TerritoryHelper::kOpenStateCmd).back()["data"], (eng::Json{{"territoryId", ctrl->id()}}));
        }
        // The whole list is compared, so an empty expectation means that nothing was said at all.
        // That is the rule for an unknown, unreadable or absent state: the click is answered with
        // silence, not with a default text.
        EXPECT_EQ(Toasts(), c.toasts);
    }
    // An error is said as it is.
    auto hills = Make(*layers, "3010");
    hills->RefreshFlag(TerritoryFlag::Lock);
    // A failed request takes another way than a state: the server's text becomes the toast without
    // any language lookup. The click goes through the cloud this time, the part that covers a
    // locked territory.
    peer.reply_once(TerritoryHelper::kOpenStateCmd, Rule(Rule::Kind::Now, "boom"));
    log->clear();
    hills->_cloudCtrl->OnClick();
    Settle();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"boom"});
    // A reply without data is read like state 0 and gives L1113, whereas an empty map, as in the
    // cases above, gives no text.
    EXPECT_EQ(TerritoryItemCtrl::OpenTipText(*Data("3010"), nullptr), "L1113") << "no reply data";
}

TEST_F(TerritoryControlsTest, EachPartsButtonReachesItsTerritory) {
    auto layers = MakeLayers();
    auto none = Make(*layers, "3020");
    ASSERT_TRUE(none);
    // With the flag None a click is answered with L1121 at once and without a request. The loop
    // can therefore read the toast right after the press, with no reply to queue and no Settle.
    none->RefreshFlag(TerritoryFlag::None);
    const std::vector<std::pair<const char*, TerritoryPartCtrl*>> parts{{"template", none->TemplateCtrl().get()},
                                                                        {"net line", none->_netLineCtrl.get()},
                                                                        {"city", none->CityCtrl().get()},
                                                                        {"cloud", none->_cloudCtrl.get()}};
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(part && part->gameObject);
        auto* button = part->gameObject->get<eng::Button>();
        ASSERT_TRUE(button);
        // Cleared for each part, so the one toast expected below must come from this press and
        // cannot be left over from the part before.
        log->clear();
        button->press();
        EXPECT_EQ(Toasts(), std::vector<std::string>{"L1121"}) << "the territory heard the click";
        EXPECT_FALSE(log->has(eng::LogLevel::Warning, "no operation"));
    }
}

TEST_F(TerritoryControlsTest, TheTrainingGroundOpensItsListOrItsUnlockTipsWhateverItsFlag) {
    auto layers = MakeLayers();
    auto ground = Make(*layers, "10010");
    // For an ordinary territory Lock would send the open-state request. The training ground goes
    // by the NanMan unlock instead, so while that is locked the click shows the tips and the
    // request count stays at 0.
    ground->RefreshFlag(TerritoryFlag::Lock);
    NanManLocked(true);
    log->clear();
    ground->TemplateCtrl()->OnClick();
    Settle();
    EXPECT_TRUE(Toasted("tips 9"));
    EXPECT_TRUE(Open<Select>().empty());
    EXPECT_EQ(Sent(TerritoryHelper::kOpenStateCmd), 0u);
    NanManLocked(false);
    // None would make an ordinary territory say L1121. Here the list opens all the same, and its
    // train point "1001" is the advMapId of row 10010.
    ground->RefreshFlag(TerritoryFlag::None);
    ground->OnClick();
    Settle();
    ASSERT_EQ(Open<Select>().size(), 1u);
    EXPECT_EQ(Open<Select>().back()->CurTrainPointId(), "1001");
}

}  // namespace
