// The museum's animal screens against the game server: the entry's place,
// states, labels and clicks, the activation with its class-wide event and the
// effect on the unit at tile 206, the animal panel's upgrade with the pet
// badge, and the result dialogs.
#include <gtest/gtest.h>

#include "framework/ZRObjectFinder.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "tests/modes/collection/museum/museum_screens_fixture.h"
#include "ui/widgets/UILabel.h"

namespace {

using namespace museum_testing;
using Rule = testing_support::GameServerPeer::Rule;

// The badge flags and the private cookies are reached through static calls and outlast a test
// object, so the flags are put out both before and after each test. The helpers build server
// replies, read labels and open the animal panel, whose dialog is kept in a member so that the
// test can hide it.
class MuseumAnimalScreensTest : public MuseumScreensTest {
protected:
    void SetUp() override {
        MuseumScreensTest::SetUp();
        Cookie::InitCookiesPrivate("p-1");
        RedDotManager::playerPet().flag(false);
        RedDotManager::playerHead().flag(false);
    }
    void TearDown() override {
        RedDotManager::playerPet().flag(false);
        RedDotManager::playerHead().flag(false);
        MuseumScreensTest::TearDown();
    }
    // Builds the answer used for both the activation and the upgrade: the spent amount of resource
    // 2 under subRes, the fixed area a1, and the animal's id with the level it now has.
    static eng::Json Reply(const std::string& id, int level, int64_t spent) {
        return {{"subRes", Spend(2, spent)}, {"area_id", "a1"}, {"id", id}, {"level", level}};
    }
    // An expired label reads as an empty string, so an expected "" does not tell a missing label
    // from one without text.
    static std::string Text(const Hot<UILabel>& label) {
        auto l = label.lock();
        return l ? l->content() : "";
    }
    // The animal panel of an info dialog opened for `id`.
    std::shared_ptr<MuseumAnimalInfoCtrl> OpenPanel(const std::string& id) {
        dialog = OpenInfo(2, std::stoi(id), 1);
        const auto panels = HotGameObjectExt::GetHotComponentsInChildren<MuseumAnimalInfoCtrl>(*dialog->gameObject, false);
        return panels.empty() ? nullptr : panels[0];
    }
    std::shared_ptr<MuseumItemInfoDialog> dialog;
};

TEST_F(MuseumAnimalScreensTest, AnEntryStandsAtItsPlaceAndShowsItsState) {
    struct Case {
        const char* name;
        const char* id;
        int level;  // -1: no record
        int64_t held;
        bool have, unhave, image, gray;
        const char* sprite;
        const char* label;
        bool badge;
    };
    // Activation costs 500, so 500 held gives the gray icon with the badge, and 499 the closed
    // look. At level 1 a holding of 40 is enough to upgrade. At level 3 the adult picture a1 is
    // shown and the badge stays off even with 500.
    const Case cases[] = {
        {"affordable", "1", -1, 500, true, false, false, true, "c1", "", true},
        {"unaffordable", "1", -1, 499, false, true, true, false, "c1", "", false},
        {"activated, upgradable", "1", 1, 40, true, false, true, false, "c1", "L962", true},
        {"at the top", "1", 3, 500, true, false, true, false, "a1", "L961", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records of the case before are dropped first. The cases with level -1 skip the Init
        // below, so they depend on this to have no record at all.
        museum->OnExit();
        if (c.level >= 0) museum->Init(nullptr, {{"k", Record(c.id, c.level)}});
        Have(2, c.held);
        auto entry = AnimalEntry(c.id);
        ASSERT_TRUE(entry && entry->wrapper());
        const auto& w = *entry->wrapper();
        const eng::Vec3 place = entry->transform->local_position();
        EXPECT_FLOAT_EQ(place.x, 120.5f);
        EXPECT_FLOAT_EQ(place.y, -40.0f);
        EXPECT_FLOAT_EQ(place.z, 0.0f);
        EXPECT_EQ(w.GO_Have->active_self(), c.have);
        EXPECT_EQ(w.GO_unhave->active_self(), c.unhave);
        EXPECT_EQ(w.GO_Image->active_self(), c.image);
        EXPECT_EQ(Shader(w.Image_Icon.get()), c.gray ? "Q41/UI/Gray" : "");
        EXPECT_EQ(Sprite(w.Image_Icon), c.sprite);
        EXPECT_EQ(Text(w.Label), c.label);
        EXPECT_EQ(Text(w.AreaLabel), "汉");
        EXPECT_EQ(w.GO_RedPoint->active_self(), c.badge);
        // isCan stands for an activation that can be paid now: it is true in the first case only.
        // An animal already activated has the open look too, but leaves isCan false.
        EXPECT_EQ(entry->isCan, c.level < 0 && c.have);
        entry->Dispose();
        step();
    }

    // A position without two numbers: (0,0,0), with a warning.
    auto unplaced = AnimalEntry("2");
    EXPECT_EQ(unplaced->transform->local_position(), (eng::Vec3{0, 0, 0}));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "museum animal 2: no position"));
}

TEST_F(MuseumAnimalScreensTest, ClicksToastAnUnaffordableAnimalAndOpenTheInfoDialogOncePerBinding) {
    Have(2, 10);
    auto locked = AnimalEntry("1");
    locked->OnclickInfo();
    EXPECT_TRUE(Toasted("汉未开放"));
    // A few steps are run before the check, so a dialog that opens late would still be noticed.
    step(3);
    EXPECT_TRUE(ShownDialogs<MuseumItemInfoDialog>().empty());
    EXPECT_FALSE(Submission()->shown());

    museum->Init(nullptr, {{"k", Record("1", 1)}});
    auto entry = AnimalEntry("1");
    entry->OnclickInfo();
    step(3);
    entry->OnclickInfo();
    step(3);
    auto dialogs = ShownDialogs<MuseumItemInfoDialog>();
    ASSERT_EQ(dialogs.size(), 1u) << "one dialog until the list is rebuilt";
    EXPECT_EQ(dialogs[0]->_openType, 2);
    EXPECT_EQ(dialogs[0]->_id, 1);
    EXPECT_EQ(dialogs[0]->_type, 1);
    EXPECT_FALSE(dialogs[0]->ctrl) << "no item panel for an animal";
    EXPECT_FALSE(dialogs[0]->wrapper()->Btn_Left.lock()->gameObject->active_self());
    EXPECT_FALSE(dialogs[0]->wrapper()->Btn_Right.lock()->gameObject->active_self());
    dialogs[0]->Hide();
    step(2);
    // A fresh entry is made for the second opening. The mark that stops a second click goes with
    // the binding, so the new entry starts without it and its click opens the dialog.
    AnimalEntry("1")->OnclickInfo();
    step(3);
    EXPECT_EQ(ShownDialogs<MuseumItemInfoDialog>().size(), 1u) << "a new binding opens it again";
}

// The steps are driven in turn: click, submission, reply, event, icon on the unit, activation
// dialog, and at last the dialogue box. A second unit stands on another tile to show that the icon
// goes just to the unit at the animal's tile.
TEST_F(MuseumAnimalScreensTest, AnActivationRaisesTheEventOnceBeforeTheEffectOnTheUnitAt206) {
    Have(2, 500);
    auto elsewhere = Unit(31);
    auto unit = Unit(museum_screens::kAnimalTile);
    std::vector<std::string> trace;
    // The handler writes down the state at the moment of the event: whether the record is already
    // stored and how many icons the unit has. The text "stored yes, icons 0" therefore proves the
    // order of record, event and effect. It refers to locals of this test and the event is
    // class-wide, so it is removed at the end.
    auto handler = BattleLogic::Event<>::Handler([&] {
        trace.push_back(std::string("event, stored ") + (museum->GetAnimalData("1") ? "yes" : "no") + ", icons " +
                        std::to_string(HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*unit->gameObject, false).size()));
    });
    MuseumAnimalItemCtrl::onAnmialActivition().AddListener(handler);
    peer.reply(museum_screens::kAnimalActivationCmd, Rule(Rule::Kind::Now, "", Reply("1", 1, 500)));
    auto entry = AnimalEntry("1");
    // The animal has no record and its 500 is held, so the click opens the submission dialog. The
    // request goes out only after Submit.
    entry->OnclickInfo();
    step(3);
    EXPECT_FALSE(Dialogs::MuseumDialog()->shown());
    ASSERT_TRUE(Submission()->shown());
    Submission()->Submit();
    ASSERT_TRUE(pump_until_frozen([&] { return museum->GetAnimalData("1") != nullptr; }));
    EXPECT_EQ(SentOf(museum_screens::kAnimalActivationCmd).back()["data"], (eng::Json{{"id", "1"}, {"map_id", "a1"}}));
    EXPECT_EQ(trace, (std::vector<std::string>{"event, stored yes, icons 0"}));
    step();
    EXPECT_EQ(HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*unit->gameObject, false).size(), 1u);
    EXPECT_TRUE(HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*elsewhere->gameObject, false).empty());
    // Time is moved past the effect in two parts, the second being the sparkle's length and 0.2
    // more. The activation dialog is looked for only after both.
    advance(1.2);
    advance(kSparkleLength + 0.2);
    auto results = ShownDialogs<MuseumAnimalActivationDialog>();
    ASSERT_EQ(results.size(), 1u);
    const auto& w = *results[0]->wrapper();
    EXPECT_EQ(w.Text_Activation_Title->text, "L953");
    EXPECT_EQ(w.Text_Tip->text, "L954");
    EXPECT_EQ(w.Text_Name->text, "小熊");
    EXPECT_EQ(Sprite(w.Image_Icon), "c1");
    ASSERT_EQ(w.Prop_Anchor->child_count(), 1);
    auto line = UIWrapper::UIWrapper_PropItemDesc::BindValue(w.Prop_Anchor->child(0).owner());
    EXPECT_EQ(line->Text_Porp_Desc->text, "<color=#89532D>" + MuseumModule::PropDesc(*Prop("10"), 1) + "</color>");
    EXPECT_EQ(line->Text_Porp_Desc->font_size, 40);
    // The dialogue box belongs to the end of the chain: it is looked for after the result dialog
    // is hidden, and it has to be read before the last checks on the units.
    results[0]->Hide();
    step(2);
    const auto boxes = testing_support::LiveDialogueBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->lines()[0].Content, "熊来了");
    EXPECT_TRUE(testing_support::ReadDialogue(boxes[0]));
    step(2);
    EXPECT_TRUE(Checked(*unit));
    EXPECT_TRUE(Checked(*elsewhere));
    EXPECT_EQ(trace.size(), 1u) << "raised once";
    MuseumAnimalItemCtrl::onAnmialActivition().RemoveListener(handler);
}

TEST_F(MuseumAnimalScreensTest, ThePanelShowsTheAnimalAndItsCostAndRefusesWhatItCannotDo) {
    museum->Init(nullptr, {{"k", Record("1", 2)}});
    // The upgrade from level 2 costs 41, so 40 held is one short. The click then toasts L955 and
    // sends nothing.
    Have(2, 40);
    auto panel = OpenPanel("1");
    ASSERT_TRUE(panel && panel->wrapper());
    const auto& w = *panel->wrapper();
    EXPECT_EQ(w.Text_Name->text, "小熊");
    EXPECT_EQ(w.Text_Desc_Title->text, "L958");
    EXPECT_EQ(w.Text_Prop_Title->text, "L959");
    EXPECT_EQ(w.Text_Btn->text, "L960");
    EXPECT_EQ(w.Text_Level->text, "lv2");
    EXPECT_EQ(Sprite(w.Image_Icon), "c1");
    // The color tells reached from unreached: at level 2 the bonus marked [2] is green and the one
    // marked [3] is gray.
    EXPECT_EQ(LineTexts(w.GO_prop_2), (std::vector<std::string>{"<color=#008000>[2]" + Prop("11")->desc,
                                                                 "<color=#8E8787>[3]" + Prop("12")->desc}));
    const auto prop = Prop("10");
    // The growing bonus shows its value at the current level 2, followed in green by the gain of
    // one more level.
    EXPECT_EQ(LineTexts(w.GO_Prop_1),
              (std::vector<std::string>{"<color=#89532D>" + MuseumModule::PropDesc(*prop, 2) + "</color><color=#008000>+ " +
                                        MuseumModule::PropValueDesc(*prop, 1) + "</color>"}));
    EXPECT_TRUE(w.GO_Btn_Anchor->active_self());
    EXPECT_FALSE(w.GO_Level_Max->active_self());
    EXPECT_FALSE(panel->canUpgrade) << "41 needed, 40 owned";
    panel->AnimalUpgrade();
    EXPECT_TRUE(Toasted("L955"));
    EXPECT_TRUE(SentOf(MuseumModule::kAnimalUpgradeCmd).empty());
    dialog->Hide();
    step(2);

    // At the top (a cost row stands there): 956.
    museum->OnExit();
    museum->Init(nullptr, {{"k", Record("1", 3)}});
    Have(2, 500);
    auto top = OpenPanel("1");
    // The affordable flag is true here because level 3 has a cost row and 500 covers it. The
    // refusal with L956 thus comes from the top level itself, so canUpgrade alone does not say
    // that a request will be sent.
    EXPECT_TRUE(top->canUpgrade);
    EXPECT_TRUE(top->wrapper()->GO_Level_Max->active_self());
    EXPECT_EQ(top->wrapper()->Text_Name->text, "熊猫");
    EXPECT_EQ(Sprite(top->wrapper()->Image_Icon), "a1");
    top->AnimalUpgrade();
    EXPECT_TRUE(Toasted("L956"));
    EXPECT_TRUE(SentOf(MuseumModule::kAnimalUpgradeCmd).empty());
    dialog->Hide();
    step(2);

    // A level without a cost row: no cost, not upgradable.
    museum->Init(nullptr, {{"m", Record("3", 4)}});
    // Animal 3 at level 4 has no cost row, so costItems stays null and canUpgrade false. Code that
    // reads the cost has to allow for that null.
    auto noCost = OpenPanel("3");
    EXPECT_FALSE(noCost->costItems);
    EXPECT_FALSE(noCost->canUpgrade);
    dialog->Hide();
    step(2);
}

TEST_F(MuseumAnimalScreensTest, ReachingTheTopShowsTheAdultAndItsDialogAndLightsThePetBadgeById) {
    struct Case {
        const char* cookie;  // nullptr: no key
        bool badge;
    };
    // The two lists share 11 and differ in 12 against 1, and just the first lights the badge, so
    // the ids in the cookie decide and not its mere presence. Without the key the badge stays dark
    // even at the top.
    for (const Case& c : {Case{"11,12", true}, Case{"1,11", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.cookie ? c.cookie : "none");
        RedDotManager::playerPet().flag(false);
        RedDotManager::playerHead().flag(false);
        // The cookies are emptied and opened again for each case, since the last one needs the key
        // to be absent and the case before has written it.
        Cookie::Clear();
        Cookie::InitCookiesPrivate("p-1");
        if (c.cookie) Cookie::SetPrivate(MuseumAnimalInfoCtrl::kPetCookie, c.cookie);
        museum->OnExit();
        museum->Init(nullptr, {{"k", Record("1", 2)}});
        Have(2, 500);
        auto panel = OpenPanel("1");
        ASSERT_TRUE(panel);
        // Opening the panel at level 2 must leave the badge alone; it may light only when the
        // upgrade reaches level 3.
        EXPECT_FALSE(RedDotManager::playerPet().flag()) << "below the top";
        peer.reply_once(MuseumModule::kAnimalUpgradeCmd, Rule(Rule::Kind::Now, "", Reply("1", 3, 41)));
        panel->AnimalUpgrade();
        ASSERT_TRUE(pump_until_frozen([&] { return museum->GetAnimalData("1")->level == 3; }));
        step(3);
        // The same panel object is read again after the reply, so these checks show that it
        // redraws itself in place as the adult.
        const auto& w = *panel->wrapper();
        EXPECT_EQ(w.Text_Name->text, "熊猫");
        EXPECT_EQ(Sprite(w.Image_Icon), "a1");
        EXPECT_TRUE(w.GO_Level_Max->active_self());
        EXPECT_EQ(LineFlashes(w.GO_prop_2), (std::vector<bool>{false, true})) << "only the line of level 3";
        EXPECT_EQ(RedDotManager::playerPet().flag(), c.badge);
        EXPECT_EQ(RedDotManager::playerHead().flag(), c.badge);
        auto results = ShownDialogs<MuseumAnimalUpgradeDialog>();
        ASSERT_EQ(results.size(), 1u);
        const auto& r = *results[0]->wrapper();
        EXPECT_TRUE(r.GO_old->active_self());
        EXPECT_FALSE(r.GO_Museum_Item->active_self());
        EXPECT_EQ(r.Text_Tip->text, "L964");
        EXPECT_EQ(r.Text_old_Name->text, "熊猫");
        EXPECT_EQ(Text(r.Old_Title), "L966");
        EXPECT_EQ(Text(r.Old_Tip), "熊猫长大了");
        EXPECT_EQ(Sprite(r.Old_Image.lock()->image()), "a1");
        eng::SceneObject* flash = ZRObjectFinder::FindChild(w.GO_Head.get(), museum_screens::kHeadFlash);
        ASSERT_TRUE(flash);
        EXPECT_TRUE(flash->active_self());
        // The head flash is on right after the upgrade and has switched itself off by 2.1 seconds.
        advance(2.1);
        EXPECT_FALSE(flash->active_self());
        results[0]->Hide();
        dialog->Hide();
        step(2);
    }
}

TEST_F(MuseumAnimalScreensTest, TheUpgradeDialogBelowTheTopShowsTheIncrementAndTheStaticPropOfTheLevel) {
    // The record is built by hand and not stored in the module: the dialog draws the animal from
    // the record passed to it.
    auto record = std::make_shared<MuseumAnimalData>();
    record->id = "1";
    record->level = 2;
    int closed = 0;
    auto dialog = UIDialog::CreateDialog<MuseumAnimalUpgradeDialog>();
    // The arguments are the record and a callback for the closing, in this order. Each is boxed
    // with its own type, and the callback's count is checked after the hide.
    const eng::rt::Args args{eng::rt::Any::boxed(record, eng::rt::type_of<MuseumAnimalData>()),
                             eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>([&] { ++closed; }),
                                                 eng::rt::type_of<ZRCallBackVoid>())};
    UIUtils::ShowBlur(dialog, &args);
    step(3);
    const auto& w = *dialog->wrapper();
    EXPECT_FALSE(w.GO_old->active_self());
    EXPECT_TRUE(w.GO_Museum_Item->active_self());
    EXPECT_EQ(w.Text_Item_Name->text, "小熊");
    EXPECT_EQ(w.Text_Item_Level->text, "lv2");
    EXPECT_EQ(w.Text_Item_Upgrade->text, "L965");
    EXPECT_EQ(Sprite(w.Image_Item_Icon), "c1");
    const auto prop = Prop("10");
    ASSERT_EQ(w.Item_Prop_Anchor->child_count(), 1);
    auto line = UIWrapper::UIWrapper_PropItemDesc::BindValue(w.Item_Prop_Anchor->child(0).owner());
    // The line starts from the level before, 2 - 1 = 1, and adds the gain of one level in green.
    // The info panel differs: at level 2 it starts from the value of level 2.
    EXPECT_EQ(line->Text_Porp_Desc->text, "<color=#89532D>" + MuseumModule::PropDesc(*prop, 1) + "</color><color=#008000> +" +
                                              MuseumModule::PropValueDesc(*prop, 1) + "</color>");
    EXPECT_TRUE(w.Text_Static_Prop->owner().active_self());
    // Prop 11 is the bonus unlocked at level 2, the level of the record, so its description stands
    // on the static line.
    EXPECT_EQ(w.Text_Static_Prop->text, Prop("11")->desc);
    dialog->Hide();
    step(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(IsNone(dialog)) << "destroyed when hidden";
}

}  // namespace
