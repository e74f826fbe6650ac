/*
 * Prepares a card detail view that can be entered, read and left within a test. SetUp writes the
 * asset files and server answers the views use, and Catalogue supplies heroes, equipment and
 * costs. A test usually creates heroes with Owned, opens the view with Enter or OpenTab, and reads
 * it through the small static helpers. Entering, leaving and settling all pump until no request is
 * pending, so a test sees a finished state. The view helpers depend on the current UIRoot view,
 * while the toast and error helpers read the shared log.
 */
#pragma once
// Card detail view tests: the card screen fixture with the view's templates,
// the hero growth answer, another view to leave to, and owned heroes of card
// 1012 wearing line 7; entering, leaving and reading the view and its hero page.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardHeroModelForm.h"
#include "cards/collection/CardSplitScene.h"
#include "cards/screens/CardDetailView.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/PropertyItems.h"
#include "data/LogicCache.h"
#include "engine/audio.h"
#include "framework/HotGameObjectExt.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/deck_templates.h"
#include "tests/support/flow_templates.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace card_testing {

class CardDetailTest : public CardScreensTest {
protected:
    void SetUp() override {
        namespace tpl = testing_support::award_templates;
        // Runs first, because the code below uses the device folder, peer and log of the base
        // fixture.
        CardScreensTest::SetUp();
        // Returns the key in brackets, "[key]", so tests compare language keys and don't depend on
        // translated texts.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        const auto store = device_root / "Resources";
        testing_support::WriteMaskTemplate(store);
        tpl::WriteFile(store / "BuildOut/Shaders/ImageEffects/FastBlur.shader", R"({"name":"Hidden/FastBlur"})");
        tpl::WriteFile(store / "BuildOut/Clips/UI/ui_cardupgrade.wav", R"({"length": 0.5})");
        tpl::WriteFile(store / CardPropBtnHeroDetailPageCtrl::kUpgradeSound,
                       R"({"type":"TAudioClip","clip":"BuildOut/Clips/UI/ui_cardupgrade.wav","groupTag":"UI","volume":1})");
        // The growth answer carries its three sections as empty objects, so the keys exist while
        // holding no entries.
        peer.reply(LogicCache::kHeroGrowCmd,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"config", eng::Json::object()},
                                  {"addGradeConfig", eng::Json::object()},
                                  {"addRarityConfig", eng::Json::object()}}));
        peer.reply(kTotal, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // Another view to leave to.
        testing_support::WriteAwardDialogTemplates(store);
        testing_support::WriteDeckTemplates(store);
        peer.reply(CardSplitSceneCtrl::kGetSplitCmd,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"cardDerbisInfoList", eng::Json::object()}, {"cardDebrisSplitAwardDic", eng::Json::object()}}));
        // Drops what the setup has logged, so Errors, Toasted and Toasts report only on the test
        // itself.
        log->clear();
    }
    // Stars and rarities replace the base catalogue's lists, while heroes and equipment are
    // appended to them. The base must therefore run first.
    void Catalogue() override {
        CardScreensTest::Catalogue();
        // Star 0 caps at 10, star 1 at 20; rarity 2 reaches star 1.
        config.cardStars = {{"0", "", "10"}, {"1", "", "20"}};
        // Rarity 3 claims 6 stars; hero 1040's rarity is none of the five.
        config.cardRarities = {{"2", "1"}, {"3", "6"}};
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1040"), {{"rarity", "7"}}));
        config.cardJobs = {{"1", "spear", "pokes", "job_spear"}};
        // Hero 1030 learns its skill 51 again at level 3.
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1030"), {{"activeSkill", "1,51;3,51"}}));
        // Every hero wears its three pieces.
        for (int i = 1; i <= 3; ++i)
            config.equips.push_back(hero_db::WithCells(card_rows::Equip(std::to_string(70 + i), i, "0", "0", "7"),
                                                       {{"atk_skill_mem_map", "0"}, {"passive_skill_mem_map", "0"}}));
        for (auto& hero : config.heroes) hero = hero_db::WithCells(hero, {{"default_equip_mem_map", "7"}});
        std::vector<std::vector<std::string>> grow;
        // Creates rows for levels 1 to 19. Level 20 is the cap of star 1 and has no cost row.
        for (int level = 1; level < 20; ++level) grow.push_back({std::to_string(level), "5,2,100"});
        config.extra.push_back(testing_support::ConfigTable{"t_hero_grow", {"hero_level", "cost"}, grow});
        config.extra.push_back(testing_support::ConfigTable{"t_card_equip_update_rarity", {"rarity", "costResource"}, {}});
    }

    // An owned hero of card 1012 (rarity 2) at `level` and `star`.
    std::shared_ptr<CardHeroModel> Owned(const std::string& pcid, int level = 1, int star = 0, int cardId = 1012) {
        eng::Json record = hero_db::Record(pcid, level, star);
        // The record helper has no card id argument here, so the id is set afterwards, before the
        // model is built from the record.
        record["card_id"] = cardId;
        auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(std::move(record)), std::nullopt);
        cards->AddCard(hero);
        return hero;
    }
    // A null card is allowed: hasCard is then false, and the list is passed on just the same.
    static eng::rt::Any Param(const std::shared_ptr<CardHeroModel>& card,
                              std::vector<std::shared_ptr<CardHeroModel>> list,
                              FunctionUnlockConfigDataPtr unlock = nullptr) {
        auto param = std::make_shared<FunctionUnlockForwardParam>();
        param->unlockConfig = std::move(unlock);
        param->hasCard = card != nullptr;
        param->cardSimple = card;
        param->lstCardSimple = std::move(list);
        return eng::rt::Any::boxed(param, eng::rt::type_of<FunctionUnlockForwardParam>());
    }
    // Null when the current view is of another type, for instance after Leave.
    static std::shared_ptr<CardDetailView> View() {
        return std::dynamic_pointer_cast<CardDetailView>(UIRoot::current());
    }
    // Waits until the view has its wrapper, loading has ended and no request is open. The check
    // does not stop the test on a timeout, so the result can be null.
    std::shared_ptr<CardDetailView> Enter(const eng::rt::Any& param) {
        UIRoot::Forward(CardDetailView::Command, param);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = View();
            return v && v->wrapper() && !UIRoot::loading() && rpc->PendingCount() == 0;
        }));
        return View();
    }
    std::shared_ptr<CardDetailView> Enter(const std::shared_ptr<CardHeroModel>& card,
                                          std::vector<std::shared_ptr<CardHeroModel>> list) {
        return Enter(Param(card, std::move(list)));
    }
    // Enters the view on `card` alone and opens tab `tab`: its page as a T.
    template <class T>
    T* OpenTab(const std::shared_ptr<CardHeroModel>& card, int tab) {
        // Kept in the member so that the view stays alive while the test uses the returned raw
        // page pointer.
        view = Enter(card, {card});
        UIRoot::events().GetEvent<UI_EVENT_DEF::CARD_DETAILS_VIEW_TOGGLE>().Call(tab);
        // Null when tab `tab` holds a page of another type. The check below then fails with the
        // logged errors, but the null pointer is still returned.
        auto* page = dynamic_cast<T*>(Tabs(*view)->GetPage(tab));
        EXPECT_TRUE(page && page->wrapper()) << Errors();
        return page;
    }
    // Forwards to the split view and waits until it is shown.
    void Leave() {
        UIRoot::Forward(CardSplitView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            return std::dynamic_pointer_cast<CardSplitView>(UIRoot::current()) && !UIRoot::loading() &&
                   rpc->PendingCount() == 0;
        }));
    }
    // Call this after an action that sends requests, before reading the page.
    void Settle() {
        EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    }
    static std::shared_ptr<UITabs> Tabs(CardDetailView& v) { return v.wrapper()->lanters.lock(); }
    // The hero page is tab 0; the result is null if that tab has no page of this type.
    static CardPropBtnHeroDetailPageCtrl* HeroPage(CardDetailView& v) {
        return dynamic_cast<CardPropBtnHeroDetailPageCtrl*>(Tabs(v)->GetPage(0));
    }
    // A button that is gone or has no game object counts as not shown, so tests need no null
    // checks.
    static bool ButtonShown(const Hot<UIButton>& b) {
        auto button = b.lock();
        return button && button->gameObject && button->gameObject->active_self();
    }
    // A label that no longer exists reads as an empty string, the same as one with empty text.
    static std::string Label(const Hot<UILabel>& label) {
        auto l = label.lock();
        return l ? l->content() : std::string();
    }
    static std::shared_ptr<CommonButton> Upgrade(CardPropBtnHeroDetailPageCtrl& page) {
        return page.wrapper()->upgradeBtn.lock();
    }
    // Needs an existing upgrade button, as the pointer is used without a check.
    static std::string Title(CardPropBtnHeroDetailPageCtrl& page) {
        return Label(Upgrade(page)->wrapper().title);
    }
    bool Toasted(const std::string& text) const { return log->has(eng::LogLevel::Info, text); }
    // Counts entries whose whole text equals `text`, so a toast shown twice gives 2.
    int Toasts(const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text == text;
        return n;
    }
    static std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : eng::audio::played()) out.push_back(p.clip);
        return out;
    }
    // Gives 0 when no loading mask has been created yet.
    static size_t OpenLoadings() {
        auto* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds().size() : 0;
    }
    // The floating texts shown so far under GO_PropertyChange.
    static std::vector<std::string> Floating(CardDetailView& v) {
        std::vector<std::string> out;
        // Children already destroyed can still be in the list and are skipped, as are those
        // without the component or its text.
        for (const auto& c : v.wrapper()->GO_PropertyChange->children())
            if (!c->destroyed())
                if (auto p = HotGameObjectExt::GetHotComponent<PropertyDiolagCtrl>(*c); p && p->InfoText)
                    out.push_back(p->InfoText->text);
        return out;
    }
    std::string Errors() const {
        std::string out;
        for (const auto& e : log->entries())
            if (e.level == eng::LogLevel::Error) out += e.text + "\n";
        return out;
    }
    // The requests of a command the peer has, once all sent before reached it.
    size_t Sent(const std::string& cmd) {
        size_t n = 0;
        // The base version is called by its qualified name, because this overload hides it. Each
        // match adds 1.
        for (const auto& r : CardScreensTest::Sent()) n += r["rpcCmd"] == cmd;
        return n;
    }
    // Fixes the first two arguments at 5 and 2, the numbers each growth cost "5,2,100" starts
    // with, and leaves the gold to the test.
    void Own(int64_t gold) { CardScreensTest::Own(5, 2, gold); }
    void Seconds(float s) {
        // Advances in steps of 0.05. The small margin keeps float rounding from adding a step: 0.5
        // seconds give ten steps, not eleven.
        for (float t = 0; t < s - 1e-4f; t += 0.05f) step(1, 0.05f);
    }
    // The view OpenTab entered.
    std::shared_ptr<CardDetailView> view;
};

}  // namespace card_testing
