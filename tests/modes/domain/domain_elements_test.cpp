// The domain map elements against a local game server: the building's idle
// and working looks and its level-up badge, the production-change label, and
// the map popup's two buttons.
#include "flow/DomainViews.h"
#include "modes/ModeDialogs.h"
#include "modes/adventure/AdventureResBuildingDialog.h"
#include "tests/modes/domain/domain_fixture.h"
#include "tests/support/domain_templates.h"
#include "tests/support/res_building_templates.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "engine/anim_events.h"
#include "engine/platform.h"
#include "ui/bindings/generated/Tilemap.h"
#include "engine/layers.h"
#include "engine/ui/canvas.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/ZRTileMapEngine.h"
#include "ui/effects/FlyEffectController.h"

namespace {

using namespace domain_testing;
namespace looks = testing_support::domain_templates;

// Adds the look, popup, overlay, progress and flight templates to the module fixture, so these
// tests build real elements and watch them react to the domain module. Elements are made under the
// default panel unless a test passes its own parent, and time moves forward through frame and
// advance.
class DomainElementsTest : public DomainModuleTest {
protected:
    void SetUp() override {
        DomainModuleTest::SetUp();
        testing_support::WriteResBuildingTemplates(store);
        looks::WriteDomainPopup(store);
        // Look templates are written for types 1 and 8 alone. Tests that need an overlay for type
        // 2 or 10 still hand it a type 1 building: the overlay takes its domain type from its own
        // first parameter, and the building serves as its anchor.
        for (int type : {1, 8}) looks::WriteDomainLook(store, Look(type), type);
        looks::WriteDomainOverlay(store);
        looks::WriteDomainProgress(store);
        looks::WriteDomainFlights(store);
        // Every key comes back as "L" plus itself. Key 1129 also carries a {0} slot, so a test can
        // read the number that was formatted into the text.
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            return key == "1129" ? "L1129[{0}]" : "L" + key;
        });
    }
    static std::string Look(int type) { return "BuildOut/Tilemap/Prefabs/Look" + std::to_string(type) + ".prefab"; }
    std::shared_ptr<Domain> Building(int type) {
        return UIUtils::CreateUIElementWithParams<Domain>(UIRootCtrl::DefaultPanel(), Look(type), {});
    }
    static bool On(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    // A small tile map and its camera over the world origin, one world unit a pixel.
    struct MapWithCamera {
        testing_support::TestTileMap map;
        eng::Ref<eng::SceneObject> camera;
        // Both objects are destroyed at once instead of at the end of a frame, so resetting the
        // owning pointer in the middle of a test leaves no map camera for the next frame to find.
        ~MapWithCamera() {
            if (camera) eng::destroy_now(*camera);
            if (map.mapObj) eng::destroy_now(*map.mapObj);
        }
    };
    static std::unique_ptr<MapWithCamera> MapCamera() {
        auto out = std::make_unique<MapWithCamera>();
        out->map = testing_support::BuildTestTileMap(2, 2);
        out->camera = eng::SceneObject::create("MapCamera");
        // An orthographic size is half the visible height, so half the screen height makes one
        // world unit cover one pixel. The flight test relies on this when it compares world
        // positions with targets worked out from the screen size.
        testing_support::AddMapCamera(*out->camera).orthographic_size = eng::Screen::height() / 2;
        const eng::Vec3 p = out->camera->transform().position();
        // Only x and y move to the origin. The depth that AddMapCamera's setup left on the camera
        // is kept.
        out->camera->transform().set_position({0, 0, p.z});
        return out;
    }
    // The produce icons flying under the overlay.
    static std::vector<eng::SceneObject*> Icons(const DomainUI& ui) {
        // Gathers the live children whose name starts with "ResItem", in child order. Destroyed
        // children are skipped because they can still be in the list, and a raw pointer to one
        // would be of no use to the caller.
        std::vector<eng::SceneObject*> icons;
        for (const auto& c : ui.wrapper->GO_unfull->children())
            if (!c->destroyed() && c->name().rfind("ResItem", 0) == 0) icons.push_back(c.get());
        return icons;
    }
};

TEST_F(DomainElementsTest, TheLooksFollowTheirOwnTypeOnly) {
    // The building is created before Init on purpose: with no domain data yet it has to show
    // neither look, and the later Init has to reach it through its listener.
    auto look = Building(1);
    ASSERT_TRUE(look);
    EXPECT_FALSE(On(look->idle));
    EXPECT_FALSE(On(look->work)) << "ruins: neither look";
    // Type 1 has no heroes and so counts as idle, while type 8 has pcA at work. The two start in
    // opposite states, which lets the dispatches below change one type at a time.
    domains->Init(eng::Json{{"start_time", 1}}, eng::Json::array({Record(1, 1, "", "u1"), Record(8, 1, "pcA", "u8")}));
    EXPECT_TRUE(On(look->idle));
    EXPECT_FALSE(On(look->work));
    ASSERT_TRUE(look->domain);
    EXPECT_EQ(look->config, domains->Get(1, 1));
    // The single record comes from the level row's condition text "battle=100101;;res=5,1,100":
    // the res part gives the triple 5, 1, 100, and the battle part adds no record.
    EXPECT_EQ(look->records, (std::vector<ResRecord>{{5, 1, 100}}));
    // The answer has to be queued before DispatchHeroes sends its request. The new state is read
    // from the returned domain record, here type 8 with its heroes removed, once Settle has let
    // the exchange finish.
    peer.reply_once(domain_commands::kDispatch, Rule(Rule::Kind::Now, "", eng::Json{{"domain", Record(8, 1, "")}}));
    domains->DispatchHeroes(8, "", {});
    Settle();
    EXPECT_TRUE(On(look->idle)) << "another type's change is not heard";
    peer.reply_once(domain_commands::kDispatch, Rule(Rule::Kind::Now, "", eng::Json{{"domain", Record(1, 1, "pcB")}}));
    domains->DispatchHeroes(1, "pcB", {});
    Settle();
    EXPECT_FALSE(On(look->idle));
    EXPECT_TRUE(On(look->work));

    // The count is taken just before the destruction and compared with one less, so the test
    // doesn't depend on how many other listeners the fixture has added.
    const int listeners = domains->onDomainDataChanged.Count();
    eng::destroy_now(*look->gameObject);
    EXPECT_EQ(domains->onDomainDataChanged.Count(), listeners - 1) << "a disposed look stops following";
    Own(1, 100);  // a resource change reaches no disposed look
}

// Walks the badge through its conditions one at a time: first the battle is missing, then half the
// cost, then both are met. The level 1 row of type 1 asks for battle 100101 and 100 of resource 1.
TEST_F(DomainElementsTest, TheBadgeNeedsALevelAboveTheBattleAndTheCostAndIsReTestedOnlyForItsResources) {
    auto look = Building(1);
    domains->Init(eng::Json{{"start_time", 1}}, eng::Json::array({Record(1, 1, "", "u1")}));
    EXPECT_FALSE(On(look->reddot)) << "battle 100101 not passed";
    // Passing the battle is followed by a resource change that is still too small, so the badge
    // stays off for the cost alone: 50 is below 100.
    battles->AddPassedBattle("100101");
    Own(1, 50);
    EXPECT_FALSE(On(look->reddot)) << "50 of the 100 the level costs";
    Own(1, 100);
    EXPECT_TRUE(On(look->reddot)) << "a record's resource re-tests the badge";

    // A resource outside the records does not re-test it; a record's does.
    look->reddot->set_active(false);
    // The badge was switched off by hand while its conditions still held, so any new test of them
    // would turn it on again. Staying off after resource 2 changes shows that no test ran;
    // resource 1 is in the records and brings the badge back.
    Own(2, 7);
    EXPECT_FALSE(On(look->reddot));
    Own(1, 120);
    EXPECT_TRUE(On(look->reddot));

    struct Case {
        const char* name;
        int type;
        int level;
    };
    // Type 1 has rows for levels 1 and 2, so level 2 has nothing above it and level 3 has no row
    // at all. Type 8 does have a level 2, which leaves its two-number cost "5,1" as the reason for
    // the refusal.
    for (const Case& c : {Case{"at the highest level", 1, 2}, Case{"no level row", 1, 3}, Case{"a malformed cost", 8, 1}}) {
        SCOPED_TRACE(c.name);
        // Owning 1000 rules out a shortage, so a badge that stays off must be caused by the case
        // under test.
        Own(1, 1000);
        auto building = Building(c.type);
        Session(eng::Json::array({Record(c.type, c.level, "")}));
        // Session may already have made the building log its warnings. Clearing here and calling
        // the handler directly ties the warnings checked below to this evaluation.
        log->clear();
        building->OnDomainDataChanged(c.type);
        EXPECT_FALSE(building->CheckLevelupConditions());
        EXPECT_FALSE(On(building->reddot));
        if (c.level == 3) {
            EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no level row for level 3"));
        }
        if (c.type == 8) {
            EXPECT_TRUE(log->has(eng::LogLevel::Warning, "the cost \"5,1\" is no list of triples"));
        }
        eng::destroy_now(*building->gameObject);
    }
}

// The differences are 3.9 and -3.9, shown as 3 and -3, so the fraction is dropped towards zero;
// rounding down would have given -4. A gain is prefixed with "+", a loss with a space, since its
// number already carries the minus sign.
TEST_F(DomainElementsTest, AProductionChangeRisesAsALabelOverTheBuilding) {
    auto look = Building(1);
    domains->Init(eng::Json{{"start_time", 1}}, eng::Json::array({Record(1, 1, "pcA", "u1")}));
    look->OnProductChanged(12.0f, 15.9f);
    look->OnProductChanged(15.9f, 12.0f);
    std::vector<std::string> labels;
    std::vector<eng::SceneObject*> rising;
    for (const auto& c : UIRootCtrl::DefaultPanel()->owner().children())
        if (c->name().rfind("DomainUpgradeUI", 0) == 0) {
            rising.push_back(c.get());
            for (const auto& g : c->children())
                if (g->name() == "title") labels.push_back(HotGameObjectExt::GetHotComponent<UILabel>(*g)->content());
        }
    EXPECT_EQ(labels, (std::vector<std::string>{"+L1129[3]", " L1129[-3]"}));
    ASSERT_EQ(rising.size(), 2u);
    // After 1.6 s no child with the label's name may remain under the panel, so repeated
    // production changes don't pile up objects there.
    advance(1.6, 0.05f);
    for (const auto& c : UIRootCtrl::DefaultPanel()->owner().children())
        EXPECT_NE(c->name().rfind("DomainUpgradeUI", 0), 0u) << "gone once risen";
}

// Each pass builds a fresh popup for type 1, since a click destroys the one it was made on. The
// dialog is fetched through a function so that it is looked up after the click has opened it.
TEST_F(DomainElementsTest, EachPopupButtonOpensItsDialogBlurredWithTheTypeThenClosesThePopup) {
    Session(eng::Json::array({Record(1, 1, "pcA", "u1")}));
    // The building dialog asks for the owned amount of its cost.
    peer.reply("main.logic_res.on_getPlayerRes",
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"dynamic_data", {{"5", {{"1", {{"r_num", 10}}}}}}},
                              {"static_data", {{"5", {{"1", Static(1)}}}}}}));
    struct Case {
        const char* button;
        std::function<std::shared_ptr<UIDialog>()> dialog;
    };
    const Case cases[] = {{"dispatchBtn", [] { return std::static_pointer_cast<UIDialog>(Dialogs::DomainDispatchDialog()); }},
                          {"upgradeBtn", [] { return std::static_pointer_cast<UIDialog>(Dialogs::AdventureResBuildingDialog()); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto popup = UIUtils::CreateUIElementWithParams<DomainPopupUI>(UIRootCtrl::DefaultPanel(), DomainPopupUI::kPath, {1});
        UIRoot::ShowPopup(popup);
        eng::Transform* button = popup->transform->find(c.button);
        ASSERT_TRUE(button);
        HotGameObjectExt::GetHotComponent<UIButton>(button->owner())->onClick().invoke();
        // A frame of zero length lets the click's work finish without spending any animation time,
        // so the popup must be gone and the dialog shown straight away.
        frame(0.0f);
        EXPECT_TRUE(IsNone(popup)) << "the popup is gone";
        EXPECT_EQ(UIRoot::popup(), nullptr);
        auto dialog = c.dialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->shown());
        Settle();
        // Both the opening and the hiding get 0.6 s to play out, so the second pass doesn't start
        // with the first dialog still on its way in or out.
        advance(0.6, 0.05f);
        dialog->Hide();
        advance(0.6, 0.05f);
    }
}

TEST_F(DomainElementsTest, TheOverlayLaysItselfOutOverItsBuildingAndPromptsADispatchWhileIdle) {
    auto look = Building(1);
    Session(eng::Json::array({Record(1, 1, "", "u1")}));
    auto ui = UIUtils::CreateUIElementWithParams<DomainUI>(UIRootCtrl::DefaultPanel(), DomainUI::kPath, {1, look, true, false});
    ASSERT_TRUE(ui && ui->wrapper);
    auto& w = *ui->wrapper;
    // The expected heights work out to 78 for the progress bar and the dispatch prompt (48 + 30)
    // and 116 for the name (96 + 20). The bar and the prompt can share one place because an idle
    // domain shows the prompt and a working one the bar.
    EXPECT_EQ(eng::LayoutRect::of(*w.GO_progress)->anchored_position(), (eng::Vec2{0, 96 * 0.5f + 30}));
    EXPECT_EQ(eng::LayoutRect::of(*w.GO_dispatch)->anchored_position(), (eng::Vec2{0, 96 * 0.5f + 30}));
    EXPECT_EQ(eng::LayoutRect::of(*w.name.lock()->gameObject)->anchored_position(), (eng::Vec2{0, 96 + 0 + 20}));
    EXPECT_TRUE(On(w.GO_normal));
    EXPECT_FALSE(w.name.lock()->gameObject->active_self()) << "the template's on is false";
    EXPECT_TRUE(On(w.GO_dispatch));
    EXPECT_FALSE(On(w.GO_progress));
    // The list is compared whole: an idle overlay has played the dispatch state and nothing else,
    // so no progress animation was started and then hidden.
    EXPECT_EQ(w.anim->played_states(), (std::vector<std::string>{"GO_dispatch"}));

    peer.reply_once(domain_commands::kDispatch, Rule(Rule::Kind::Now, "", eng::Json{{"domain", Record(1, 1, "pcA")}}));
    domains->DispatchHeroes(1, "pcA", {});
    Settle();
    EXPECT_FALSE(On(w.GO_dispatch));
    EXPECT_TRUE(On(w.GO_progress));
    // The overlay follows domain changes with a listener of its own, apart from the building's.
    // Destroying the overlay has to remove that one and leave the building's in place.
    const int listeners = domains->onDomainDataChanged.Count();
    eng::destroy_now(*ui->gameObject);
    EXPECT_EQ(domains->onDomainDataChanged.Count(), listeners - 1);
}

TEST_F(DomainElementsTest, TheBarFillsOncePerCycleOnTheDeviceClockAndShowsFullAfterTwelveHours) {
    constexpr int64_t kStart = 1'000'000;
    Session(eng::Json::array({Record(10, 1, "pcA", "u10")}), eng::Json{{"start_time", kStart}});
    auto look = Building(1);
    auto make = [&] {
        return UIUtils::CreateUIElementWithParams<DomainUI>(UIRootCtrl::DefaultPanel(), DomainUI::kPath, {10, look, true, false});
    };
    // 450 s into a 600 s cycle.
    eng::wall_clock::set_manual((kStart + 450) * 1000);
    auto ui = make();
    auto& w = *ui->wrapper;
    frame(0.0f);  // arms the overlay
    frame(0.0f);
    EXPECT_FLOAT_EQ(w.Image_progress->fill_amount(), 0.75f);
    EXPECT_TRUE(On(w.GO_frame));
    EXPECT_FALSE(On(w.GO_eff));
    // 150 s of the cycle remain, and in that time the bar goes from 0.75 to 0.96. Halfway, after
    // 75 s, it stands at 0.75 + 0.21 / 2 = 0.855.
    advance(75, 0.05f);
    EXPECT_NEAR(w.Image_progress->fill_amount(), 0.855f, 0.002f) << "linear towards 0.96";
    advance(74.8, 0.05f);
    EXPECT_NEAR(w.Image_progress->fill_amount(), 0.96f, 0.002f);
    // This passes the end of the cycle by about 0.1 s. The bar drops to 0 and the effect replaces
    // the frame. The next two steps of 0.4 s land about 0.5 s and 0.9 s into the effect, on either
    // side of its 0.7 s.
    advance(0.3, 0.05f);
    EXPECT_FLOAT_EQ(w.Image_progress->fill_amount(), 0) << "emptied at 0.96, not 1";
    EXPECT_TRUE(On(w.GO_eff));
    EXPECT_FALSE(On(w.GO_frame));
    EXPECT_EQ(w.anim->played_states().back(), "GO_unfull");
    advance(0.4, 0.05f);
    EXPECT_TRUE(On(w.GO_eff)) << "0.7 s of the effect";
    advance(0.4, 0.05f);
    EXPECT_FALSE(On(w.GO_eff));
    EXPECT_TRUE(On(w.GO_frame));
    // The device clock went on with the frames: the next cycle starts at its beginning.
    EXPECT_LT(w.Image_progress->fill_amount(), 0.01f);
    advance(1, 0.05f);
    EXPECT_GT(w.Image_progress->fill_amount(), 0.001f) << "and fills again";
    eng::destroy_now(*ui->gameObject);

    struct Case {
        const char* name;
        int64_t elapsed;
        bool full;
        float fill;
    };
    // 43200 s is exactly twelve hours and already counts as full. One second less is 71 whole
    // cycles plus 599 s, so the bar starts at 599 / 600, above the 0.96 that a running fill heads
    // for. A clock behind the start time gives 0.
    for (const Case& c : {Case{"twelve hours", 43200, true, 0}, Case{"a second less", 43199, false, 599.0f / 600},
                          Case{"a device clock an hour behind", -3600, false, 0}}) {
        SCOPED_TRACE(c.name);
        eng::wall_clock::set_manual((kStart + c.elapsed) * 1000);
        auto bar = make();
        frame(0.0f);  // arms the overlay
        frame(0.0f);
        EXPECT_EQ(On(bar->wrapper->GO_full), c.full);
        EXPECT_EQ(On(bar->wrapper->GO_unfull), !c.full);
        if (c.full) {
            EXPECT_EQ(bar->wrapper->anim->played_states().back(), "GO_full");
        } else {
            EXPECT_NEAR(bar->wrapper->Image_progress->fill_amount(), c.fill, 1e-4) << "never negative";
        }
        eng::destroy_now(*bar->gameObject);
    }
}

// Type 2 has an interval of 0, which can't be divided into a fill. The domain has heroes and would
// otherwise show its bar, so the bar is hidden because of the interval alone. Twenty frames run,
// yet the warning is logged once.
TEST_F(DomainElementsTest, ACycleOfNoLengthHidesTheBarAndRunsNothing) {
    Session(eng::Json::array({Record(2, 1, "pcA", "u2")}), eng::Json{{"start_time", 100}});
    eng::wall_clock::set_manual(1000 * 1000);
    auto look = Building(1);
    auto ui = UIUtils::CreateUIElementWithParams<DomainUI>(UIRootCtrl::DefaultPanel(), DomainUI::kPath, {2, look, true, false});
    log->clear();
    advance(1, 0.05f);
    EXPECT_FALSE(On(ui->wrapper->GO_progress));
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "no positive interval"), 1) << "once per overlay";
    eng::destroy_now(*ui->gameObject);
}

// The overlay closes when two things have happened: the answer has arrived and the animation has
// ended. Here the answer comes first, at about 1 s, so the mask must stay until the ring's 2 s and
// the burst's further 1 s are over.
TEST_F(DomainElementsTest, TheOccupationOverlayFillsItsRingThenBurstsAndHoldsTheMaskUntilAnsweredAndAnimated) {
    auto progress = UIUtils::CreateUIElementWithParams<DomainProgressUI>(UIRootCtrl::DefaultPanel(), DomainProgressUI::kPath, {1});
    ASSERT_TRUE(progress && progress->wrapper);
    auto& w = *progress->wrapper;
    EXPECT_EQ(OpenMasks().size(), 1u);
    EXPECT_FLOAT_EQ(w.Image_circle->fill_amount(), 0);
    frame(0.0f);
    advance(1.0, 0.05f);
    EXPECT_NEAR(w.Image_circle->fill_amount(), 0.5f, 0.03f) << "0 to 1 in 2 s";
    progress->Finished();
    EXPECT_FALSE(IsNone(progress)) << "answered early: the animation goes on";
    // The total is now 2.1 s, just past the ring's 2 s. The ring and its shadow are hidden and the
    // burst has been started, but the overlay itself still lives.
    advance(1.1, 0.05f);
    EXPECT_FALSE(w.Image_circle->owner().active_self());
    EXPECT_FALSE(w.Image_shadow->owner().active_self());
    EXPECT_EQ(zr_calls::LastArgs("DomainProgressUI.Burst"), DomainProgressUI::kBurst);
    EXPECT_FALSE(IsNone(progress)) << "1 s more";
    advance(1.0, 0.05f);
    EXPECT_TRUE(IsNone(progress));
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(DomainElementsTest, AfterEachCycleFourProduceIconsFlyFromTheEffectWhenTheOverlayIsOnTheMapScreen) {
    constexpr int64_t kStart = 1'000'000;
    Session(eng::Json::array({Record(10, 1, "pcA", "u10")}), eng::Json{{"start_time", kStart}});
    auto look = Building(1);
    // A second before the end of a 600 s cycle.
    auto overlay = [&](eng::Transform* parent, bool fly) {
        eng::wall_clock::set_manual((kStart + 599) * 1000);
        auto ui = UIUtils::CreateUIElementWithParams<DomainUI>(parent, DomainUI::kPath, {10, look, true, fly});
        ui->imgPath = "coin";
        frame(0.0f);  // arms the overlay
        frame(0.0f);
        return ui;
    };
    auto camera = MapCamera();
    auto map = eng::SceneObject::create("Map");
    auto ui = overlay(&map->transform(), true);
    auto& w = *ui->wrapper;
    const float width = eng::Screen::width();
    // Both coordinates scale with the screen's width and are then shifted to an origin at the
    // centre. On a screen of 1000 by 600 the target would be x = 420 - 500 = -80 and y = 50 - 300
    // = -250.
    const eng::Vec3 target{0.42f * width - width / 2, 0.05f * width - eng::Screen::height() / 2, -1};
    const eng::Vec3 from1 = w.EffectImg1->owner().transform().position();
    advance(1.1, 0.01f);
    EXPECT_TRUE(On(w.GO_eff));
    EXPECT_TRUE(Icons(*ui).empty()) << "not while the effect shows";
    // The effect starts at 1.0 s and lasts 0.7 s, so at 1.75 s the first icon has been flying for
    // 0.05 s. The others follow at 1.8, 1.9 and 2.0 s, which gives two icons at 1.85 s and four at
    // 2.05 s.
    advance(0.65, 0.01f);  // 0.05 s into the flight
    ASSERT_EQ(Icons(*ui).size(), 1u);
    eng::SceneObject& first = *Icons(*ui).front();
    EXPECT_EQ(first.layer(), eng::layers::name_to_layer("ZRTileMap"));
    EXPECT_EQ(first.transform().find("icon")->owner().layer(), eng::layers::name_to_layer("ZRTileMap"));
    ASSERT_TRUE(first.get<eng::Canvas>());
    EXPECT_TRUE(first.get<eng::Canvas>()->override_sorting);
    EXPECT_EQ(first.get<eng::Canvas>()->sorting_order, 2);
    EXPECT_EQ(ui->camera, ZRTileMapEngine::camera()->tmCamera());
    advance(0.1, 0.01f);
    EXPECT_EQ(Icons(*ui).size(), 2u) << "0.1 s apart";
    advance(0.2, 0.01f);
    ASSERT_EQ(Icons(*ui).size(), 4u);
    EXPECT_NE(Icons(*ui)[1]->transform().position().x, Icons(*ui)[0]->transform().position().x)
        << "the even ones start from the second image";
    // The first icon's last place before it is gone.
    eng::Ref<eng::SceneObject> firstRef(first);
    eng::Vec3 at{};
    // The position is read before each frame, so the last value read is the place one frame before
    // the icon vanished; the tolerance of 0.5 covers that gap. The limit of 100 frames ends the
    // loop if the icon never arrives.
    for (int i = 0; i < 100 && firstRef && !firstRef->destroyed(); ++i) {
        at = firstRef->transform().position();
        frame(0.01f);
    }
    EXPECT_FALSE(firstRef && !firstRef->destroyed()) << "gone on arrival";
    EXPECT_NEAR(at.x, target.x, 0.5f) << "the x of the target is from the screen's width";
    EXPECT_NEAR(at.y, target.y, 0.5f) << "and so is its y";
    EXPECT_NEAR(at.z, target.z, 0.01f);
    EXPECT_GT(std::abs(from1.y - target.y), 100.0f) << "it did travel";
    EXPECT_EQ(Icons(*ui).size(), 3u);
    advance(0.4, 0.01f);
    EXPECT_TRUE(Icons(*ui).empty());
    eng::destroy_now(*ui->gameObject);

    struct Case {
        const char* name;
        bool fly;
        eng::Vec3 at;
        bool camera;
    };
    // The case without a camera has to come last: resetting the pointer destroys the map and its
    // camera, and nothing in the loop builds them again.
    for (const Case& c : {Case{"playFly false", false, {}, true}, Case{"off the screen", true, {5000, 0, 0}, true},
                          Case{"no map camera", true, {}, false}}) {
        SCOPED_TRACE(c.name);
        if (!c.camera) camera.reset();
        map->transform().set_position(c.at);
        auto quiet = overlay(&map->transform(), c.fly);
        bool effect = false;
        // 250 frames make 2.5 s, enough for the end of the cycle, the effect and all four launch
        // times. Icons are looked for in every frame, so a short-lived one can't slip past.
        for (int i = 0; i < 250; ++i) {
            frame(0.01f);
            effect = effect || On(quiet->wrapper->GO_eff);
            EXPECT_TRUE(Icons(*quiet).empty());
        }
        EXPECT_TRUE(effect) << "the cycle's effect plays all the same";
        eng::destroy_now(*quiet->gameObject);
    }
    eng::destroy_now(*map);
}

TEST_F(DomainElementsTest, TheOccupationStarsFlyToTheOccupationPointOnceTheBurstHasPlayed) {
    auto camera = MapCamera();
    ASSERT_TRUE(camera);
    auto uiCamera = eng::SceneObject::create("UICamera");
    UIRootCtrl::inst()->defaultCamera = eng::Ref<eng::Camera>(uiCamera->require<eng::Camera>());
    auto fly = Dialogs::FlyEffectController();
    ASSERT_TRUE(fly);
    // Counts the live stars under the fly controller by their name prefix, leaving out destroyed
    // ones so that a landed star is not counted.
    auto stars = [&] {
        int n = 0;
        for (const auto& c : fly->gameObject->children())
            if (!c->destroyed() && c->name().rfind("OccupyPointStar", 0) == 0) ++n;
        return n;
    };
    auto progress = UIUtils::CreateUIElementWithParams<DomainProgressUI>(UIRootCtrl::DefaultPanel(), DomainProgressUI::kPath, {1});
    ASSERT_TRUE(progress);
    // Answering before the first frame means the animation alone decides the timing. At 2.2 s the
    // ring is done and the burst is playing; by 2.6 s the flight has begun, by 2.9 s all stars are
    // out, and by 4.4 s they have landed and the overlay is gone.
    progress->Finished();
    frame(0.0f);
    advance(2.2, 0.02f);
    EXPECT_FALSE(fly->shown()) << "the burst is still playing";
    advance(0.4, 0.02f);
    EXPECT_TRUE(fly->shown());
    advance(0.3, 0.02f);
    EXPECT_EQ(stars(), DomainProgressUI::kStars);
    advance(1.5, 0.02f);
    EXPECT_EQ(stars(), 0) << "landed";
    EXPECT_TRUE(IsNone(progress));
}

}  // namespace
