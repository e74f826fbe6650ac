/*
 * Builds the configuration, modules and scripted peer that the inventory screen needs, and lets
 * tests drive that screen through its own toggles and buttons. A test queues a list answer with
 * AnswerNext, opens the screen with Enter, then acts through Tab, Select or clicks; Settle waits
 * for the reply and for the grid built from it. Results are read back from the view's fields, from
 * the requests the peer recorded and from the shared log, which also carries the toasts.
 */
#pragma once
// The inventory against the real game server: the award widget fixture with
// the inventory, award dialog and lantern templates, language texts "[N]",
// the idle boxes' table, a working domain whose production feeds box type 1, the
// conditions and forward rows of the museum items, and the list answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/ui/pointer_driver.h"
#include "flow/ConditionModule.h"
#include "framework/HotGameObjectExt.h"
#include "modes/modules/DomainModule.h"
#include "player/AwardReceiveDialog.h"
#include "player/PlayerModule.h"
#include "player/knapsack/KnapsackGoodsItemCtrl.h"
#include "player/knapsack/KnapsackView.h"
#include "tests/player/award_items_fixture.h"
#include "tests/player/resource_fixture.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/deck_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/knapsack_templates.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/Dialogs.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/LanternButtons.h"

namespace card_testing {

class KnapsackTest : public AwardItemsTest {
protected:
    // The base catalogue runs first because the forward rows below are appended to a table it has
    // already put into config.extra.
    void Catalogue() override {
        AwardItemsTest::Catalogue();
        using testing_support::ConfigTable;
        // Museum items 1 to 5 (type 13): a passing, a one-parameter, a
        // failing, an unconditional and a missing forward row.
        for (int id = 1; id <= 5; ++id)
            resourceRows.push_back({"13", std::to_string(id), "1", "item" + std::to_string(id), "", "m",
                                    std::to_string(200 + id)});
        // Item N points at forward row 200+N, so 201 to 204 are added and item 5's 205 stays
        // absent. The table is found by name; if no table matched, no row would be added.
        for (auto& table : config.extra)
            if (table.name == "t_resourece_forward")
                for (auto row : std::vector<std::vector<std::string>>{{"201", "Adventure", "104,17", "", "", "pass"},
                                                                      {"202", "Adventure", "104", "", "", "pass"},
                                                                      {"203", "Adventure", "104,5", "", "", "fail"},
                                                                      {"204", "Adventure", "104,5", "", "", ""}})
                    table.rows.push_back(row);
        // SetUp gives the player level 12, which passes the parameter 0 and fails 99. The last
        // column is the text toasted on failure.
        config.extra.push_back(ConfigTable{"t_condition",
                                           {"id", "rule", "param", "desc"},
                                           {{"pass", "1", "0", "open"}, {"fail", "1", "99", "level 99 first"}}});
        // Idle boxes: 12001 yields domain type 1, 12002 a type without a
        // domain; 12003 has no row.
        config.extra.push_back(
            ConfigTable{"t_hangUp_Box", {"id", "time", "config"}, {{"12001", "3600", "1"}, {"12002", "3600", "4"}}});
        // The single row is type 1, level 1, the same pair the domain gets in SetUp. Changing one
        // without the other would leave box 12001 without production.
        config.extra.push_back(ConfigTable{"t_domain_level",
                                           {"type", "level", "name", "path", "icon", "drop", "levelup_conditions",
                                            "certainAwardRes", "uncertainAwardRes", "tips", "describe", "interval"},
                                           {{"1", "1", "d1", "", "", "", "", "5,2,12", "", "", "", "60"}}});
        config.extra.push_back(ConfigTable{"t_domain_star", {"star", "addition"}, {{"1", "0.5"}}});
        // These tables have headers but no rows.
        for (const char* parlo : {"t_parlo_character", "t_parlo_event"}) config.extra.push_back(ConfigTable{parlo, {"id"}, {}});
        config.extra.push_back(ConfigTable{"t_parlo_content", {"dialogue_id"}, {}});
    }
    // The base SetUp comes first since device_root, log and the module helpers are used right
    // after it. The templates are written before anything opens a dialog or the screen.
    void SetUp() override {
        AwardItemsTest::SetUp();
        // Every text becomes its key in brackets, so a test can expect "[812]" and pin which key
        // was used without depending on a language.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        const auto store = device_root / "Resources";
        testing_support::WriteAwardDialogTemplates(store);
        testing_support::WriteDeckTemplates(store);
        testing_support::WriteKnapsackTemplates(store);
        testing_support::WriteMaskTemplate(store);
        Dialogs::Init();
        // The player at level 12, for the museum items' level conditions.
        auto player = std::static_pointer_cast<PlayerModule>(
            Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>()));
        player->OnEnter();
        // The level is fed in as if the server had sent it, so no request for it shows up in the
        // peer's record.
        player->ProcessDefaultRespond({{"t_player", {{"player_level", 12}, {"today_online_time", 0}}}});
        conditions = testing_support::LoadModule<ConditionModule>();
        conditions->OnEnter();
        domains = testing_support::LoadModule<DomainModule>();
        domains->OnEnter();
        // One domain at level 1 and star 1, matching the rows of t_domain_level and t_domain_star.
        domains->Init(nullptr, eng::Json::array({{{"type", 1}, {"level", 1}, {"star", 1}, {"heroes", "pc9"}, {"items", "u1"}}}));
        // Clearing last keeps messages from the setup out of the tests' log checks.
        log->clear();
    }
    void TearDown() override {
        // Dialogs go before the base class takes down what they were built on.
        Dialogs::Clear();
        AwardItemsTest::TearDown();
    }

    // One tab's list answer: the entries with their static rows.
    static eng::Json List(const std::vector<Give>& goods, const std::vector<int>& rarities = {}) {
        return Block("previewResource", goods, rarities);
    }
    // The next list request gets `answer`; later ones an empty list.
    void AnswerNext(const eng::Json& answer) {
        // The standing reply is an empty list, so a fetch the test did not expect empties the grid
        // instead of repeating the answer and going unnoticed.
        peer.reply(KnapsackHelper::kListCmd, Rule(Rule::Kind::Now, "", List({})));
        peer.reply_once(KnapsackHelper::kListCmd, Rule(Rule::Kind::Now, "", answer));
    }
    // The goodsType of every list request so far.
    std::vector<int> TabsAsked() {
        // The values come in the order of sending, repeats included, so tests can compare the
        // whole history of fetches.
        std::vector<int> out;
        for (const auto& r : Requests(KnapsackHelper::kListCmd)) out.push_back(r["data"]["goodsType"].get<int>());
        return out;
    }
    std::vector<eng::Json> Requests(const std::string& cmd) {
        Sent();
        return peer.requests_for(cmd);
    }

    // Null while another screen is current, because the cast then fails.
    static std::shared_ptr<KnapsackView> View() { return std::dynamic_pointer_cast<KnapsackView>(UIRoot::current()); }
    // Forwards to the screen and waits for tab 0 and its grid.
    KnapsackView* Enter() {
        // Queue the first tab's answer before calling this, as the screen asks for it while
        // opening. The recorded request is part of the condition because the pending count is also
        // zero before anything was sent.
        UIRoot::Forward(KnapsackView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = View();
            return v && v->wrapper && !UIRoot::loading() && rpc->PendingCount() == 0 &&
                   !peer.requests_for(KnapsackHelper::kListCmd).empty();
        })) << Logs();
        auto v = View();
        if (v) Settle(*v);
        // The raw pointer does not keep the view alive, and it is null if the screen did not come
        // up, so callers assert on it first.
        return v.get();
    }
    // Frames until no request waits and the grid is built.
    void Settle(KnapsackView& view) {
        // Both conditions are needed: the pending count drops to zero when the answer arrives,
        // while the grid is still being built over the following frames.
        EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && view._loadCor.done(); })) << Logs();
    }
    void Tab(KnapsackView& view, int tab) {
        // The cast turns a negative index into a huge one, so this check catches both ends of the
        // range.
        ASSERT_LT(static_cast<size_t>(tab), view._btnList.size());
        view._btnList[static_cast<size_t>(tab)]->toggle->set_is_on(true);
        Settle(view);
    }
    // The cells' items as (type, id, count), in grid order.
    static std::vector<Give> Cells(const KnapsackView& view) {
        // Fillers are not among goodsItemCtrls; GridCellCount is the figure that includes them.
        std::vector<Give> out;
        for (const auto& c : view.goodsItemCtrls)
            out.emplace_back(static_cast<int>(c->CurAwardData()->ResType), c->CurAwardData()->ResId,
                             c->CurAwardData()->Count);
        return out;
    }
    static Give Selected(const KnapsackView& view) {
        // With nothing selected the result is an empty Give, which equals no real item.
        const auto& s = view.selectGoodsData;
        return s ? Give{static_cast<int>(s->ResType), s->ResId, s->Count} : Give{};
    }
    static std::shared_ptr<KnapsackGoodsItemCtrl> Cell(const KnapsackView& view, int id) {
        // The type is ignored and the first match in grid order wins, so ids in one list should be
        // unique.
        for (const auto& c : view.goodsItemCtrls)
            if (c->CurAwardData()->ResId == id) return c;
        return nullptr;
    }
    void Select(KnapsackView& view, int id) {
        auto cell = Cell(view, id);
        ASSERT_TRUE(cell) << id;
        cell->CurToggle->set_is_on(true);
    }
    static bool Gray(const eng::Ref<eng::Button>& button) {
        // A missing button, image or material reads as not grey.
        const auto* image = button ? button->owner().get<eng::Image>() : nullptr;
        return image && image->material && image->material->shader_name == "UI/DefaultGray";
    }
    static std::string TextOf(const eng::Ref<eng::Text>& text) { return text ? text->text : ""; }
    // Toasts are found as info entries in the log, so clear the log before checking that a further
    // one appears.
    bool Toasted(const std::string& text) { return log->has(eng::LogLevel::Info, text); }
    std::string Logs() const {
        std::string out;
        for (const auto& e : log->entries()) out += e.text + "\n";
        return out;
    }
    static std::vector<std::shared_ptr<AwardReceiveDialog>> AwardDialogs() {
        std::vector<std::shared_ptr<AwardReceiveDialog>> out;
        // The registry holds weak references, so entries may have expired, and a destroyed dialog
        // can still be listed. Both are skipped, as are other kinds of dialog.
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (auto t = std::dynamic_pointer_cast<AwardReceiveDialog>(d.lock());
                t && !IsNone(t) && !t->gameObject->destroyed())
                out.push_back(t);
        return out;
    }
    static size_t OpenLoadingIds() {
        // No mask instance counts as no open id.
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds().size() : 0;
    }

    std::shared_ptr<ConditionModule> conditions;
    std::shared_ptr<DomainModule> domains;
};

}  // namespace card_testing
