// The card road against the local services, from empty folders, with the
// client's own sockets: from the main city the footer's deck button opens the
// deck edit scene, slot 1's card opens its detail (the deck saved first), the
// hero page's level-up opens the confirmation, whose confirm raises the card
// to level 11 for 500 gold; back in the deck, slot 2's card is dragged onto
// the heap and its heap face onto slot 3, and the return saves the edited
// deck on the way to the main city. Variants: the first save on the way out
// refused, and a player without gold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LogonManagerCtrl.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/SkillInfo.h"
#include "cards/collection/CardGroupCorpsList.h"
#include "cards/collection/CardGroupEditScene.h"
#include "cards/collection/CardGroupEditView.h"
#include "cards/collection/CardGroupHeapList.h"
#include "cards/collection/CardInfoCtrl.h"
#include "cards/collection/CorpsInfoCtrl.h"
#include "cards/screens/CardDetailView.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/PropertyItems.h"
#include "cards/screens/UpgradeCardLevelDialog.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "engine/audio.h"
#include "engine/render_texture.h"
#include "engine/runtime.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/maincity/MainCityView.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "player/ResourceInfo.h"
#include "player/ResourceModule.h"
#include "services/reddot/RedDotNodes.h"
#include "tests/support/acceptance.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/card_world.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/object_path.h"
#include "tests/support/world_acceptance.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace card_road_acceptance {
namespace {

using testing_support::Commands;
using testing_support::DevWorld;
using testing_support::LocalServices;
using Rule = testing_support::GameServerPeer::Rule;
namespace world = testing_support::card_world;

constexpr std::array<uint8_t, 8> kCardRoadKey{0x43, 0x61, 0x72, 0x64, 0x52, 0x6F, 0x61, 0x64};
constexpr const char* kCardRoadLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kCardRoadGuest = std::string(kCardRoadLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kCardRoadEnter = std::string(kCardRoadLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
// The deck edit scene's paths, as `ROAD=cards scripts/run` names them.
const std::string kCardRoadScene = "UIRoot/ScreenSpace/UIPanel/View-CardGroupEdit/CardGroupEditScene";
const std::string kCardRoadSlots = kCardRoadScene + "/Cardgroup/Grid";
const std::string kCardRoadSlot1Card = kCardRoadSlots + "/CorpsInfo[1]/CardInfo/hero1001/GoClick";
const std::string kCardRoadSlot2Card = kCardRoadSlots + "/CorpsInfo[2]/CardInfo/hero1001/GoClick";
const std::string kCardRoadSlot3 = kCardRoadSlots + "/CorpsInfo[3]";
const std::string kCardRoadHeap = kCardRoadScene + "/CardHeapList/Scroll View/Viewport";
const std::string kCardRoadCopy2 = kCardRoadHeap + "/Content/item_hero1001[2]";
constexpr const char* kCardRoadTeamEdit = "Btn_TeamEdit";
constexpr const char* kCardRoadUpgrade = "upgradeBtn";
constexpr const char* kCardRoadConfirm = "comfirmBtn";
constexpr const char* kCardRoadReturn = "BtnReturn";
constexpr const char* kCardRoadSaveFighting = "main.logic_card_and_group.on_saveCardFighting";
constexpr const char* kCardRoadCityScene = "main.logic_main_city.on_getMainCityScene";
constexpr const char* kCardRoadSaveBusy = "SAVE_BUSY";
constexpr const char* kCardRoadBadges = "main.logic_reddot.on_getRedDotInfo";
constexpr const char* kCardRoadSound = "ui_cardupgrade";
constexpr const char* kCardRoadClick = "ui_click";

class CardRoadAcceptanceTest : public testing_support::WorldAcceptanceTest {
protected:
    CardRoadAcceptanceTest() : WorldAcceptanceTest(kCardRoadKey) {}

public:
    // ---- the steps (public: the cases list them as member pointers)

    // 1. The guest signs in as the world's player, whose game opens on the main city.
    void ToMainCity() {
        ASSERT_TRUE(StartInMainCity(client, settings, client_root, kCardRoadGuest, kCardRoadEnter)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump([this] {
            return UIDriver::CanClick(kCardRoadTeamEdit) && OpenMasks().empty() &&
                   testing_support::HasCommand(steps->Pending(), kCardRoadCityScene) && RpcClient::inst()->PendingCount() == 0;
        }));
        steps->Take();
        EXPECT_TRUE(OpenMasks().empty());
    }

    // 2. The footer's deck button: the scene with both cards in the heap,
    // marked as in the deck, slots 1 and 2 with their live pictures, slot 3
    // open and empty, 4 and 5 locked with their tip; nothing is asked.
    void OpenTheDeck() {
        ASSERT_TRUE(ClickWhenReady(kCardRoadTeamEdit));
        CardGroupEditScene* scene = DeckShown();
        ASSERT_TRUE(scene);
        EXPECT_EQ(steps->Take(), Commands{});
        const auto items = scene->heapListCtrl->GetItems();
        ASSERT_EQ(items.size(), 2u);
        for (const auto& item : items) {
            ASSERT_TRUE(item && item->HasFace());
            EXPECT_TRUE(Marked(*item)) << item->hero->pcid;
        }
        const auto& slots = scene->corpsListCtrl->CorpsCtrls();
        ASSERT_EQ(slots.size(), 5u);
        EXPECT_EQ(SlotPcids(*scene), (std::vector<std::string>{"pc-1", "pc-2", "", "", ""}));
        EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 2) << "one live picture per filled slot";
        EXPECT_FALSE(slots[2]->IsLock);
        for (size_t i : {3u, 4u}) {
            EXPECT_TRUE(slots[i]->IsLock) << i + 1;
            auto tips = slots[i]->lockTips();
            ASSERT_TRUE(tips && tips->tips) << i + 1;
            EXPECT_EQ(tips->tips->text, world::kLockedSlotTip);
        }
        ASSERT_TRUE(scene->CurrentGroup_Name);
        EXPECT_EQ(scene->CurrentGroup_Name->text, "主力");
    }

    // 3–4. Slot 1's card: the shown deck is saved first, then the card's
    // detail opens on pc-1 with the next card offered; its hero page asks
    // for the growth table and shows level 10 costing 500 gold.
    void ToTheCardDetail() {
        ASSERT_TRUE(ClickWhenReady(kCardRoadSlot1Card));
        ASSERT_TRUE(WaitForView(CardDetailView::Command)) << UIDriver::CurrentView();
        CardPropBtnHeroDetailPageCtrl* page = nullptr;
        ASSERT_TRUE(pump.Pump([&] {
            page = HeroPage();
            return page && page->cost().size() == 1 && OpenMasks().empty() && RpcClient::inst()->PendingCount() == 0;
        }));
        const Commands in = steps->Take();
        EXPECT_EQ(in, (Commands{world::kSaveDeckCmd, world::kHeroGrowCmd})) << Text(in);
        const auto saves = services->game.requests_for(world::kSaveDeckCmd);
        ASSERT_EQ(saves.size(), 1u);
        const eng::Json& sent = saves[0]["data"];
        EXPECT_EQ(sent["cardgroup_name"], "主力");
        EXPECT_EQ(sent["cardgroup_num"], 1);
        EXPECT_EQ(sent["is_current"], 1);
        EXPECT_EQ(sent["groupType"], 0);
        EXPECT_EQ(Positions(sent), (eng::Json{{"pc-1", 1}, {"pc-2", 2}}));
        EXPECT_EQ(services->game.requests_for(world::kHeroGrowCmd)[0]["data"], eng::Json::object());

        auto view = Detail();
        ASSERT_TRUE(view && view->current() && view->wrapper());
        EXPECT_EQ(view->current()->pcid, "pc-1");
        EXPECT_EQ(view->showCardIndex(), 0);
        auto next = view->wrapper()->nextBtn.lock();
        ASSERT_TRUE(next && next->gameObject);
        EXPECT_TRUE(next->gameObject->active_self()) << "pc-2 follows in the deck's list";
        EXPECT_EQ(view->current()->card_level, 10);
        const ResRecord& cost = page->cost()[0];
        EXPECT_EQ((std::vector<int64_t>{cost.type, cost.id, cost.count}),
                  (std::vector<int64_t>{world::kGoldType, world::kGoldId, 500}));
        auto button = page->wrapper()->upgradeBtn.lock();
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->gray()) << "1000 gold pays for it";
    }

    // 5. The level-up teaches skill 52 at 11: the confirmation shows it with
    // the cost and the power now, and the upgrade sound plays; nothing is asked.
    void OpenTheLevelDialog() {
        const size_t played = eng::audio::played().size();
        ASSERT_TRUE(ClickWhenReady(kCardRoadUpgrade));
        std::shared_ptr<UpgradeCardLevelDialog> dialog;
        ASSERT_TRUE(pump.Pump([&] {
            dialog = LevelDialog();
            return dialog && dialog->shown() && UIDriver::CanClick(kCardRoadConfirm);
        }));
        ASSERT_TRUE(dialog->skillInfo && dialog->card);
        EXPECT_EQ(dialog->skillInfo->ID, 52);
        EXPECT_EQ(dialog->level, 11);
        ASSERT_EQ(dialog->records.size(), 1u);
        EXPECT_EQ(dialog->records[0].count, 500);
        EXPECT_EQ(dialog->records[0].type, world::kGoldType);
        auto before = dialog->wrapper()->before_fight.lock();
        ASSERT_TRUE(before);
        EXPECT_EQ(before->content(), std::to_string(dialog->card->fightingWithoutGroup));
        EXPECT_EQ(Played(played), (std::vector<std::string>{kCardRoadSound}));
        EXPECT_EQ(steps->Take(), Commands{});
    }

    // 6. The confirm: the sound before any answer, then the level-up, the
    // card's refresh and the power reports; the dialog hides, pc-1 is at 11,
    // the gold at 500, the level-up effect plays and the risen attributes'
    // texts float half a second apart.
    void ConfirmTheLevelUp() {
        auto dialog = LevelDialog();
        ASSERT_TRUE(dialog);
        auto view = Detail();
        ASSERT_TRUE(view);
        const size_t played = eng::audio::played().size();
        ASSERT_TRUE(UIDriver::Click(kCardRoadConfirm));
        ASSERT_TRUE(pump.Pump([&] { return !Played(played).empty(); }));
        EXPECT_EQ(Played(played), (std::vector<std::string>{kCardRoadSound}));
        EXPECT_EQ(view->current()->card_level, 10) << "the sound comes before any answer";
        EXPECT_TRUE(dialog->shown());
        ASSERT_TRUE(pump.Pump([&] {
            return !dialog->shown() && view->current()->card_level == 11 && RpcClient::inst()->PendingCount() == 0 &&
                   testing_support::HasCommand(steps->Pending(), world::kTotalFightingCmd);
        }));
        const Commands up = steps->Take();
        EXPECT_EQ(up, (Commands{world::kLevelUpCmd, world::kCardsCmd, kCardRoadSaveFighting, world::kTotalFightingCmd}))
            << Text(up);
        EXPECT_EQ(services->game.requests_for(world::kLevelUpCmd)[0]["data"], (eng::Json{{"level", 11}, {"pcid", "pc-1"}}));
        EXPECT_EQ(services->game.requests_for(world::kCardsCmd)[0]["data"], (eng::Json{{"pcids", {"pc-1"}}}));
        EXPECT_TRUE(services->game.requests_for(world::kTotalFightingCmd)[0]["data"].contains("totalFighting"));
        EXPECT_EQ(ClientGold(), 500);
        EXPECT_EQ(services->cards->Gold(), 500);
        EXPECT_TRUE(view->levelEffect()) << "the level-up effect";
        // Each risen attribute floats its text, the next half a second later.
        ASSERT_TRUE(pump.Pump([&] { return RisenTexts(*view) >= 1; }));
        const double first = eng::Time::time_double();
        ASSERT_TRUE(pump.Pump([&] { return RisenTexts(*view) >= 2; }));
        const double apart = eng::Time::time_double() - first;
        EXPECT_GT(apart, 0.4);
        EXPECT_LT(apart, 0.7);
        level = 11;
    }

    // 7. The return: a new deck scene, the detail's dialogs gone, pc-1 at 11 in the heap.
    void BackToTheDeck() {
        ASSERT_TRUE(ClickWhenReady(kCardRoadReturn));
        CardGroupEditScene* scene = DeckShown();
        ASSERT_TRUE(scene);
        EXPECT_EQ(steps->Take(), Commands{});
        EXPECT_FALSE(CardDetailView::UpgradeCardLevelDialog());
        EXPECT_FALSE(CardDetailView::UpgradeCardStarDialog());
        EXPECT_FALSE(CardDetailView::UpgradePawnStarDialog());
        EXPECT_FALSE(CardDetailView::UpgradeEquipmentRarityDialog());
        EXPECT_FALSE(CardDetailView::CardDebrisDialog());
        auto item = scene->heapListCtrl->GetHeapItem("pc-1");
        ASSERT_TRUE(item && item->hero);
        EXPECT_EQ(item->hero->card_level, level);
    }

    // 8. Slot 2's card onto the heap empties the slot and unmarks pc-2; its
    // heap face onto slot 3 fills that slot with its picture and marks it again.
    void EditTheDeck() {
        CardGroupEditScene* scene = DeckShown();
        ASSERT_TRUE(scene);
        ASSERT_TRUE(Drag(kCardRoadSlot2Card, kCardRoadHeap));
        ASSERT_TRUE(pump.Pump([&] {
            auto item = scene->heapListCtrl->GetHeapItem("pc-2");
            return SlotPcids(*scene)[1].empty() && item && !Marked(*item) && !scene->heapListCtrl->Loading();
        })) << Slots(*scene);
        EXPECT_EQ(SlotPcids(*scene), (std::vector<std::string>{"pc-1", "", "", "", ""}));
        ASSERT_TRUE(Drag(kCardRoadCopy2, kCardRoadSlot3));
        ASSERT_TRUE(pump.Pump([&] {
            auto item = scene->heapListCtrl->GetHeapItem("pc-2");
            return SlotPcids(*scene)[2] == "pc-2" && item && Marked(*item);
        })) << Slots(*scene);
        EXPECT_EQ(SlotPcids(*scene), (std::vector<std::string>{"pc-1", "", "pc-2", "", ""}));
        ASSERT_TRUE(pump.Pump([] { return eng::RenderTexture::live_temporary_count() == 2; }))
            << eng::RenderTexture::live_temporary_count();
        EXPECT_EQ(steps->Take(), Commands{});
    }

    // 9. The return saves the edited deck, then the main city asks for its
    // scene; the client's deck is the one saved.
    void BackToTheCity() {
        const size_t checks = CardUpgradeChecks();
        ASSERT_TRUE(ClickWhenReady(kCardRoadReturn));
        CityAfterTheSave();
        if (HasFatalFailure()) return;
        // The badge batch goes out on its own timer.
        EXPECT_TRUE(pump.Pump([&] { return CardUpgradeChecks() > checks; })) << "the card upgrade badge is checked";
    }
    void CityAfterTheSave() {
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump([this] {
            return OpenMasks().empty() && testing_support::HasCommand(steps->Pending(), kCardRoadCityScene) &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        const Commands out = steps->Take();
        EXPECT_TRUE(InOrder(out, {world::kSaveDeckCmd, kCardRoadCityScene})) << Text(out);
        EXPECT_EQ(Positions(services->game.requests_for(world::kSaveDeckCmd).back()["data"]),
                  (eng::Json{{"pc-1", 1}, {"pc-2", 3}}));
        auto deck = CardGroupManager::inst().GetByNum(1);
        ASSERT_TRUE(deck);
        EXPECT_EQ(deck->DicPos.GetValueByKey(1), "pc-1");
        EXPECT_EQ(deck->DicPos.GetValueByKey(3), "pc-2");
        EXPECT_EQ(deck->DicPos.GetValueByKey(2), "");
        EXPECT_EQ(services->cards->Deck(1)["corpList"].size(), 2u);
    }

    // At the end: the whole road in order, no error logged, no mask, no
    // picture held, no card-screen dialog alive and nothing left unanswered.
    void NothingLeftBehind() {
        EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
        EXPECT_TRUE(OpenMasks().empty());
        EXPECT_EQ(MaskObjects(), std::vector<std::string>{});
        EXPECT_FALSE(CardDetailView::UpgradeCardLevelDialog());
        EXPECT_TRUE(pump.Pump([] { return RpcClient::inst()->PendingCount() == 0; })) << "a request left unanswered";
        const Commands road = testing_support::CommandsSince(services->game, 0);
        EXPECT_TRUE(InOrder(road, {LocalServices::kEnterCmd, kCardRoadCityScene, world::kSaveDeckCmd, world::kHeroGrowCmd,
                                   world::kLevelUpCmd, world::kCardsCmd, kCardRoadSaveFighting, world::kTotalFightingCmd,
                                   world::kSaveDeckCmd, kCardRoadCityScene}))
            << Text(road);
        EXPECT_EQ(std::count(road.begin(), road.end(), world::kLevelUpCmd), 1) << Text(road);
        NetLog::Flush();
        EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{});
    }

    using Step = void (CardRoadAcceptanceTest::*)();
    // Runs the steps in order; a fatal failure ends the road there.
    void Road(std::initializer_list<Step> road) {
        for (Step step : road) {
            (this->*step)();
            if (HasFatalFailure()) return;
        }
    }

protected:
    // ---- helpers

    // The deck scene current, its slots and heap loaded and no mask open.
    CardGroupEditScene* DeckShown() {
        if (!WaitForView(CardGroupEditView::Command)) return nullptr;
        if (!pump.Pump([] {
                auto v = std::dynamic_pointer_cast<CardGroupEditView>(UIRoot::current());
                const CardGroupEditScene* s = v ? v->wrapper.get() : nullptr;
                return s && s->heapListCtrl && !s->heapListCtrl->Loading() && s->corpsListCtrl &&
                       !s->corpsListCtrl->Loading() && OpenMasks().empty() && !UIRoot::loading();
            }))
            return nullptr;
        auto view = std::dynamic_pointer_cast<CardGroupEditView>(UIRoot::current());
        return view ? view->wrapper.get() : nullptr;
    }
    static std::shared_ptr<CardDetailView> Detail() { return std::dynamic_pointer_cast<CardDetailView>(UIRoot::current()); }
    static CardPropBtnHeroDetailPageCtrl* HeroPage() {
        auto view = Detail();
        if (!view || !view->gameObject) return nullptr;
        auto page = HotGameObjectExt::GetHotComponentInChildren<CardPropBtnHeroDetailPageCtrl>(*view->gameObject, false);
        return page && page->wrapper() ? page.get() : nullptr;
    }
    static std::shared_ptr<UpgradeCardLevelDialog> LevelDialog() {
        return std::dynamic_pointer_cast<UpgradeCardLevelDialog>(CardDetailView::UpgradeCardLevelDialog());
    }
    // The attribute texts floating over the detail after a rise.
    static size_t RisenTexts(CardDetailView& view) {
        size_t n = 0;
        for (const auto& c : view.wrapper()->GO_PropertyChange->children())
            if (!c->destroyed())
                if (auto p = HotGameObjectExt::GetHotComponent<PropertyDiolagCtrl>(*c); p && p->InfoText) ++n;
        return n;
    }
    // The heap face shows the in-deck mark.
    static bool Marked(const CardGroupHeapListItem& item) {
        auto face = item.cardCtrl ? item.cardCtrl->standardCard() : nullptr;
        return face && face->ImgInTeam && face->ImgInTeam->owner().active_self();
    }
    static std::vector<std::string> SlotPcids(const CardGroupEditScene& scene) {
        std::vector<std::string> out;
        for (const auto& slot : scene.corpsListCtrl->CorpsCtrls()) out.push_back(slot->Hero() ? slot->Hero()->pcid : "");
        return out;
    }
    static std::string Slots(const CardGroupEditScene& scene) {
        std::string out;
        for (const std::string& pcid : SlotPcids(scene)) out += "[" + pcid + "]";
        return out;
    }
    // The pcid -> pos of a deck save's corps_data.
    static eng::Json Positions(const eng::Json& save) {
        eng::Json out = eng::Json::object();
        for (const auto& [pcid, row] : save["corps_data"].items()) out[pcid] = row["pos"];
        return out;
    }
    static int64_t ClientGold() {
        const auto rows = Modules::Get<ResourceModule>()->FindAllByList({{world::kGoldType, world::kGoldId}});
        const auto row = rows.empty() ? nullptr : rows[0];
        return row ? row->r_num : -1;
    }
    // The clips played since `from`, without the buttons' own click.
    static std::vector<std::string> Played(size_t from) {
        std::vector<std::string> out;
        const auto& all = eng::audio::played();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].clip != kCardRoadClick) out.push_back(all[i].clip);
        return out;
    }
    static void Named(const eng::SceneObject& root, const std::string& name, std::vector<std::string>& out) {
        if (root.name() == name && root.active_in_hierarchy()) out.push_back(testing_support::PathOf(&root));
        for (int i = 0; i < root.transform().child_count(); ++i) Named(root.transform().child(i).owner(), name, out);
    }
    // The "Mask" objects shown under the UI root: the masks the screens raise while they wait.
    static std::vector<std::string> MaskObjects() {
        std::vector<std::string> out;
        if (auto root = UIRoot::Instance(); root && root->gameObject) Named(*root->gameObject, "Mask", out);
        return out;
    }
    static std::string Text(const Commands& list) { return testing_support::CommandsText(list); }
    // The badge batches that asked for the card upgrade node.
    size_t CardUpgradeChecks() const {
        size_t n = 0;
        for (const auto& r : services->game.requests_for(kCardRoadBadges))
            n += r["data"].dump().find(CardUpgradeNode::KEY) != std::string::npos;
        return n;
    }

    int level = 10;  // pc-1's, once the road has raised it
};

using CardRoad = CardRoadAcceptanceTest;

TEST_F(CardRoadAcceptanceTest, ACardIsLevelledUpThroughItsConfirmationAndTheEditedDeckIsSavedOnTheWayBack) {
    Road({&CardRoad::ToMainCity, &CardRoad::OpenTheDeck, &CardRoad::ToTheCardDetail, &CardRoad::OpenTheLevelDialog,
          &CardRoad::ConfirmTheLevelUp, &CardRoad::BackToTheDeck, &CardRoad::EditTheDeck, &CardRoad::BackToTheCity,
          &CardRoad::NothingLeftBehind});
}

// The first save on the way out is refused: its text shows in the message
// box, the scene stays and the save is sent again 2 s of game time later,
// which passes and lets the city in.
TEST_F(CardRoadAcceptanceTest, ARefusedSaveOnTheWayOutShowsTheServersTextKeepsTheDeckAndRetries) {
    Road({&CardRoad::ToMainCity, &CardRoad::OpenTheDeck, &CardRoad::ToTheCardDetail, &CardRoad::BackToTheDeck,
          &CardRoad::EditTheDeck});
    if (HasFatalFailure()) return;
    services->game.reply_once(world::kSaveDeckCmd, Rule(Rule::Kind::Now, kCardRoadSaveBusy));
    const size_t saves = services->game.requests_for(world::kSaveDeckCmd).size();
    ASSERT_TRUE(ClickWhenReady(kCardRoadReturn));
    ASSERT_TRUE(pump.Pump([&] { return services->game.requests_for(world::kSaveDeckCmd).size() == saves + 1; }));
    const double first = eng::Time::time_double();
    ASSERT_TRUE(pump.Pump([] { return UIDriver::AlertOpen(); }));
    EXPECT_NE(UIDriver::AlertText().find(kCardRoadSaveBusy), std::string::npos) << UIDriver::AlertText();
    EXPECT_EQ(UIDriver::CurrentView(), CardGroupEditView::Command) << "the view stays until a save passes";
    ASSERT_TRUE(pump.Pump([&] { return services->game.requests_for(world::kSaveDeckCmd).size() == saves + 2; }));
    const double apart = eng::Time::time_double() - first;
    EXPECT_GE(apart, CardGroupEditScene::kRetrySeconds - 0.1);
    EXPECT_LT(apart, CardGroupEditScene::kRetrySeconds + 1);
    CityAfterTheSave();
    if (HasFatalFailure()) return;
    NetLog::Flush();
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{std::string("卡组保存失败:") + kCardRoadSaveBusy});
}

// A player without gold: the hero page's button is grey, a click on it
// toasts the shortage and opens no dialog, and nothing is asked.
TEST_F(CardRoadAcceptanceTest, WithoutGoldTheLevelUpButtonIsGreyAndAClickToastsTheShortage) {
    eng::Json answer = LocalServices::EnterGameAnswer();
    answer["clientData"]["t_player_resource"][0]["r_num"] = 0;
    services->game.reply(LocalServices::kEnterCmd, Rule(Rule::Kind::Now, "", answer));
    Road({&CardRoad::ToMainCity, &CardRoad::OpenTheDeck});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickWhenReady(kCardRoadSlot1Card));
    CardPropBtnHeroDetailPageCtrl* page = nullptr;
    ASSERT_TRUE(pump.Pump([&] {
        page = HeroPage();
        return page && page->cost().size() == 1 && OpenMasks().empty() && RpcClient::inst()->PendingCount() == 0 &&
               UIDriver::CanClick(kCardRoadUpgrade);
    }));
    EXPECT_EQ(ClientGold(), 0);
    auto button = page->wrapper()->upgradeBtn.lock();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->gray());
    steps->Take();
    ASSERT_TRUE(UIDriver::Click(kCardRoadUpgrade));
    const std::string shortage = HotBehaviour::LANG(CardPropBtnHeroDetailPageCtrl::kShortText);
    ASSERT_TRUE(pump.Pump([&] { return HasToast(shortage); })) << shortage;
    for (int i = 0; i < 10; ++i) pump.Pump([] { return true; });
    auto dialog = LevelDialog();
    EXPECT_FALSE(dialog && dialog->shown());
    EXPECT_EQ(steps->Take(), Commands{});
    EXPECT_EQ(Detail()->current()->card_level, 10);
}

}  // namespace
}  // namespace card_road_acceptance
