#pragma once
// The split and rebirth screen against the real game server: the card screen
// fixture (heroes of rarities 1 to 4, the award widgets) with the award
// dialogs, the collection templates, language texts "[N]", and builders of
// the server's list answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "cards/collection/CardSplitScene.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "tests/player/resource_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/deck_templates.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/LanternButtons.h"

namespace card_testing {

using Scene = CardSplitSceneCtrl;

// (debris id, rarity, owned) of a debris list answer.
using Debris = std::tuple<int, int, int64_t>;

class CardSplitTest : public CardScreensTest {
protected:
    void SetUp() override {
        CardScreensTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        const auto store = device_root / "Resources";
        testing_support::WriteAwardDialogTemplates(store);
        testing_support::WriteDeckTemplates(store);
        log->clear();
    }

    // The split list answer: the debris, and per rarity what one returns.
    static eng::Json SplitList(const std::vector<Debris>& debris,
                               const std::vector<std::pair<std::string, std::vector<Give>>>& returns) {
        std::vector<Give> entries;
        std::vector<int> rarities;
        for (const auto& [id, rarity, own] : debris) entries.emplace_back(6, id, own), rarities.push_back(rarity);
        eng::Json dic = eng::Json::object();
        for (const auto& [rarity, gives] : returns) dic[rarity] = Block("previewResource", gives);
        return {{"cardDerbisInfoList", Block("previewResource", entries, rarities)}, {"cardDebrisSplitAwardDic", dic}};
    }
    // The rebirth list answer: every card offered returns `gives`.
    static eng::Json RebirthList(const std::vector<std::string>& pcids, const std::string& inTeam,
                                 const std::vector<Give>& gives = {{5, 2, 100}}) {
        eng::Json list = eng::Json::array();
        std::string all;
        for (const auto& p : pcids) {
            list.push_back({{"pcId", p}, {"cardSplitAwardRes", Block("previewResource", gives)}});
            all += (all.empty() ? "" : ",") + p;
        }
        return {{"cardRebirthAwardList", list}, {"allCardPcidStr", all}, {"pcidInTeamStr", inTeam}};
    }
    void AnswerSplitList(const eng::Json& answer) { peer.reply(Scene::kGetSplitCmd, Rule(Rule::Kind::Now, "", answer)); }
    void AnswerRebirthList(const eng::Json& answer) {
        peer.reply(Scene::kGetRebirthCmd, Rule(Rule::Kind::Now, "", answer));
    }
    // Owned heroes (rarity 1 to 4) under their pcids.
    void OwnHero(const std::string& pcid, int rarity, int star = 0) { cards->AddCard(Hero(pcid, 1, star, rarity)); }

    static std::shared_ptr<CardSplitView> View() { return std::dynamic_pointer_cast<CardSplitView>(UIRoot::current()); }
    // Forwards to the screen, waits for the split list and every item.
    Scene* Enter() {
        UIRoot::Forward(CardSplitView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = View();
            return v && v->wrapper && !UIRoot::loading() && rpc->PendingCount() == 0 &&
                   !peer.requests_for(Scene::kGetSplitCmd).empty();
        })) << Logs();
        auto v = View();
        Scene* scene = v ? v->wrapper.get() : nullptr;
        if (scene) Settle(*scene);
        return scene;
    }
    // Frames until no request waits and the loader made every item.
    void Settle(Scene& scene) {
        EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && scene._corou.done(); }));
    }
    void Rebirth(Scene& scene) {
        scene._labelList[1]->toggle->set_is_on(true);
        Settle(scene);
    }
    static std::shared_ptr<CardSplitItemCtrl> Item(Scene& scene, const std::string& id) {
        const auto* found = scene.allCardSplitItemInSelectPanel.Find(id);
        return found ? *found : nullptr;
    }
    static std::vector<std::string> Listed(Scene& scene) { return scene.allCardSplitItemInSelectPanel.Keys(); }
    void Click(Scene& scene, const std::string& id) {
        auto item = Item(scene, id);
        ASSERT_TRUE(item) << id;
        item->btnClickCard->press();
    }
    static void Rarity(Scene& scene, int rarity, bool on) { scene.RarityFilterToggleList[rarity]->set_is_on(on); }
    std::string Logs() const {
        std::string out;
        for (const auto& e : log->entries()) out += e.text + "\n";
        return out;
    }
    bool Toasted(const std::string& text) { return log->has(eng::LogLevel::Info, text); }
    // The preview entries as (type, id, count), in the panel's order.
    static std::vector<Give> Preview(Scene& scene) {
        std::vector<Give> out;
        for (const auto& c : scene.ReturnAwardPanelContentGo->children())
            if (!c->destroyed())
                if (auto item = HotGameObjectExt::GetHotComponent<AwardResItemCtrl>(*c); item && item->data())
                    out.emplace_back(static_cast<int>(item->data()->ResType), item->data()->ResId, item->data()->Count);
        return out;
    }
    // The open award dialogs.
    static std::vector<std::shared_ptr<AwardReceiveDialog>> Dialogs() {
        std::vector<std::shared_ptr<AwardReceiveDialog>> out;
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (auto t = std::dynamic_pointer_cast<AwardReceiveDialog>(d.lock()); t && !IsNone(t) && !t->gameObject->destroyed())
                out.push_back(t);
        return out;
    }
    std::vector<eng::Json> Requests(const std::string& cmd) {
        Sent();
        return peer.requests_for(cmd);
    }
};

}  // namespace card_testing
