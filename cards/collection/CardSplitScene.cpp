/*
 * Shows debris or owned cards for handing in, previews what they return, and sends the chosen ones
 * to the server. Picking a tab sets the mode, loads that mode's records or reuses the ones it has,
 * then filters, sorts and spawns them as widgets over several frames. A widget reports a click by
 * its record's ID; the scene keeps the chosen IDs in a list, and both the preview and the command
 * buttons are redrawn from that list. The commands send the chosen IDs with the previewed returns,
 * and their answers reload the records and rebuild the list. Listeners and answers hold the scene
 * weakly, so one that outlives it leaves it alone.
 */
#include "cards/collection/CardSplitScene.h"

#include <algorithm>
#include <map>
#include <utility>

#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/widgets/CardScreenArt.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/html_color.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/TransformHelper.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/ResourceSystem.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/LanternButtons.h"

namespace {
// Ids of localized texts, resolved through LANG. 395 and 396 do double duty: each is a tab caption
// and also the label of the matching command button.
constexpr int kTextInTeam = 397, kTextNotInTeam = 398, kTextSplit = 395, kTextRebirth = 396;
constexpr int kTextSelectAll = 399, kTextTipsSplit = 400, kTextTipsRebirth = 401, kTextRebirthFull = 402;
constexpr int kTextDeselectAll = 403, kTextNothingChosen = 404, kTextConfirm = 405, kTextConfirmInTeam = 406;
constexpr int kTextConfirmOrange = 407, kTextSplitDone = 408, kTextSplitFailed = 409, kTextRebirthDone = 410;

void Toast(int lang) { AlertManager::ShowMini(HotBehaviour::LANG(lang), CardSplitSceneCtrl::kToastSeconds); }

// Accepts null, so a label that is not set is passed over and the rest of the setup goes on.
void SetSceneText(eng::Text* text, const std::string& value) {
    if (text) text->set_text(value);
}

// The value under `key` of a map, or none.
const eng::Json* Member(const eng::Json& map, const char* key) {
    // The result points into `map` and is good only while that value lives. A value that is no
    // object, such as a null answer, gives none, so callers need no check of their own.
    if (!map.is_object()) return nullptr;
    auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

// One list of a resource block (applied first when it was not yet); none
// for a missing block.
AwardData::List ListOf(const eng::Json* block, const char* key) {
    return block ? AwardData::Parse(*block, key) : AwardData::List{};
}

// Comma-separated text to its pieces, with empty ones dropped: "12,,15" gives {"12", "15"}. A
// missing key gives an empty list, the same as an empty text.
std::vector<std::string> SplitPcids(const eng::Json& rst, const char* key) {
    const eng::Json* text = Member(rst, key);
    std::vector<std::string> out;
    if (!text) return out;
    for (auto& piece : LogicUtils::Explode(ZRJson::ToText(*text), ","))
        if (!piece.empty()) out.push_back(std::move(piece));
    return out;
}

// The form the commands send, type, id and count: type 3, id 25 and count 10 give "3,25,10".
std::string Triple(const AwardData& award) {
    return std::to_string(static_cast<int>(award.ResType)) + "," + std::to_string(award.ResId) + "," +
           std::to_string(award.Count);
}

void LogError(const char* cmd, const std::string& error) { eng::log::error(std::string(cmd) + ": " + error); }

// Tints the shadow effects on the text's object, not the letters themselves. When `html` does not
// parse as a colour, the effects keep the one they had.
void SetEffectColour(eng::Text* text, const char* html) {
    if (!text) return;
    const auto colour = eng::parse_html_color(html);
    if (!colour) return;
    for (eng::Shadow* effect : text->owner().get_all<eng::Shadow>()) effect->effect_color = *colour;
}

eng::Image* ButtonImage(eng::Button* button) { return button ? button->owner().get<eng::Image>() : nullptr; }
}  // namespace

// ---------------------------------------------------------------- view

void CardSplitView::RegisterMembers(eng::rt::ClassBuilder<CardSplitView>& c) {
    c.static_field("Command", &CardSplitView::Command);
}

void CardSplitView::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> scene = UIUtils::CreateGameObject(&gameObject->transform(), kScenePath);
    if (scene) {
        wrapper = HotGameObjectExt::RequireHotComponent<CardSplitSceneCtrl>(*scene);
        wrapper->ObjParam = model ? model->objParam : eng::rt::Any();
    } else {
        eng::log::error(std::string("CardSplitView: no scene ") + kScenePath);
    }
    // Runs even when the scene could not be made, so whoever waits for the view to enter is not
    // left hanging; OnShown tests the wrapper for that case.
    if (callback) callback();
}

// Needs OnEnter to have run, since that makes the wrapper. The scene builds its tabs and listeners
// from this call, not from its creation.
void CardSplitView::OnShown() {
    if (wrapper && !IsNone(wrapper)) wrapper->OnSceneForwarded();
}

void CardSplitView::OnExit(Done callback) {
    if (callback) callback();
}

// ---------------------------------------------------------------- scene: entry

void CardSplitSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<CardSplitSceneCtrl>& c) {
    // The strings are the names the runtime knows these members by. Renaming a C++ member does not
    // change its string, and the two have to be kept in step by hand.
    c.field("ShowInTeamToggle", &CardSplitSceneCtrl::ShowInTeamToggle);
    c.field("ShowNotInTeamToggle", &CardSplitSceneCtrl::ShowNotInTeamToggle);
    c.field("ShowInTeamImg", &CardSplitSceneCtrl::ShowInTeamImg);
    c.field("ShowNotInTeamImg", &CardSplitSceneCtrl::ShowNotInTeamImg);
    c.field("ShowInTeamToggleText", &CardSplitSceneCtrl::ShowInTeamToggleText);
    c.field("ShowNotInTeamToggleText", &CardSplitSceneCtrl::ShowNotInTeamToggleText);
    c.field("LabelParent", &CardSplitSceneCtrl::LabelParent);
    c.field("SelectAllButton", &CardSplitSceneCtrl::SelectAllButton);
    c.field("SelectAllBtnText", &CardSplitSceneCtrl::SelectAllBtnText);
    c.field("SplitButton", &CardSplitSceneCtrl::SplitButton);
    c.field("SplitBtnText", &CardSplitSceneCtrl::SplitBtnText);
    c.field("RebirthButton", &CardSplitSceneCtrl::RebirthButton);
    c.field("RebirthBtnText", &CardSplitSceneCtrl::RebirthBtnText);
    c.field("OperationTipsText", &CardSplitSceneCtrl::OperationTipsText);
    c.field("CardSelectPanelContentGo", &CardSplitSceneCtrl::CardSelectPanelContentGo);
    c.field("ReturnAwardPanelContentGo", &CardSplitSceneCtrl::ReturnAwardPanelContentGo);
    c.method("OnSceneForwarded", &CardSplitSceneCtrl::OnSceneForwarded);
    c.method("OnClickSelectAll", &CardSplitSceneCtrl::OnClickSelectAll);
    c.method("OnClickSplitBtn", &CardSplitSceneCtrl::OnClickSplitBtn);
    c.method("OnClickRebirthBtn", &CardSplitSceneCtrl::OnClickRebirthBtn);
}

// The handle that callbacks capture. A shared one would form a cycle, with the scene's buttons
// holding listeners that in turn keep the scene alive. Needs the scene to be owned by a shared_ptr
// already, so it cannot be called from a constructor.
std::weak_ptr<CardSplitSceneCtrl> CardSplitSceneCtrl::Self() {
    return std::static_pointer_cast<CardSplitSceneCtrl>(shared_from_this());
}

void CardSplitSceneCtrl::OnSceneForwarded() {
    // The banner is made at login; a screen shown without it has no banner steps.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(CardSplitView::Command));
    }
    InitStaticElement();
}

// Collects the toggles, builds the tabs, writes the fixed texts, adds the listeners and opens the
// first tab, in that order: opening a tab resets the rarity toggles and fills the list, so both
// must be ready by then.
void CardSplitSceneCtrl::InitStaticElement() {
    RarityFilterToggleList.clear();
    for (int i = 0; i < 5; ++i) {
        eng::Transform* t = gameObject ? gameObject->transform().find(kRarityTogglePath + std::to_string(i)) : nullptr;
        // A toggle that is not found still takes its slot as null, because the position in this
        // list is the rarity that the filter compares with. Skipping it would shift the higher
        // rarities down by one.
        RarityFilterToggleList.emplace_back(t ? t->owner().get<eng::Toggle>() : nullptr);
        if (!t) eng::log::error("CardSplitSceneCtrl: no rarity toggle " + std::to_string(i));
    }

    const auto weak = Self();
    _labelList.clear();
    struct Tab {
        const char* type;
        int lang;
        const char* sprite;
        void (CardSplitSceneCtrl::*onClick)(const std::string&);
    };
    for (const Tab& tab : {Tab{"0", kTextSplit, "lantern_3_icon_1", &CardSplitSceneCtrl::OnClickSplitMode},
                           Tab{"1", kTextRebirth, "lantern_3_icon_2", &CardSplitSceneCtrl::OnClickRebirthMode}}) {
        auto btn = LabelParent ? LanterTagBtnCtrl::GetTagBtn(&LabelParent->transform()) : nullptr;
        if (!btn) continue;
        // Copied out for the lambda to capture by value: the rows of this table are gone after the
        // loop, while the tab calls back much later.
        const auto onClick = tab.onClick;
        btn->Init(tab.type, LANG(tab.lang), "Friend", tab.sprite,
                  [weak, onClick](const std::string& index) {
                      if (auto self = weak.lock()) ((*self).*onClick)(index);
                  },
                  eng::rt::Any(std::string("0")));
        _labelList.push_back(std::move(btn));
    }

    SetSceneText(ShowInTeamToggleText.get(), LANG(kTextInTeam));
    SetSceneText(ShowNotInTeamToggleText.get(), LANG(kTextNotInTeam));
    SetSceneText(SplitBtnText.get(), LANG(kTextSplit));
    SetSceneText(RebirthBtnText.get(), LANG(kTextRebirth));
    SetSceneText(SelectAllBtnText.get(), LANG(kTextSelectAll));
    // Stays hidden until ApplySelectAllVisibility finds a rarity toggle on and a list with
    // something in it.
    UIUtils::SetShown(SelectAllButton, false);

    // Before the listeners: showInTeam stays false.
    if (ShowNotInTeamToggle) ShowNotInTeamToggle->set_is_on(true);

    for (eng::Toggle* deck : {ShowInTeamToggle.get(), ShowNotInTeamToggle.get()})
        if (deck)
            deck->on_value_changed.add_listener([weak](bool on) {
                // The off event is dropped. When one toggle goes on as the other goes off, the
                // list is rebuilt once instead of twice.
                if (!on) return;
                if (auto self = weak.lock()) self->OnClickShowInTeamToggle();
            });
    // Unlike the pair above, these listeners take on and off alike, since either one changes the
    // set of rarities to show.
    for (const auto& toggle : RarityFilterToggleList)
        if (toggle)
            toggle->on_value_changed.add_listener([weak](bool) {
                if (auto self = weak.lock()) self->OnClickRarityToggle();
            });
    if (SelectAllButton)
        SelectAllButton->on_click.add_listener([weak] {
            if (auto self = weak.lock()) self->OnClickSelectAll();
        });
    if (SplitButton)
        SplitButton->on_click.add_listener([weak] {
            if (auto self = weak.lock()) self->OnClickSplitBtn();
        });
    if (RebirthButton)
        RebirthButton->on_click.add_listener([weak] {
            if (auto self = weak.lock()) self->OnClickRebirthBtn();
        });

    // Last on purpose: the tab's handler works on the toggles, texts and buttons prepared above.
    if (!_labelList.empty() && _labelList.front()->toggle) _labelList.front()->toggle->set_is_on(true);
}

// ---------------------------------------------------------------- modes and data

void CardSplitSceneCtrl::OnClickSplitMode(const std::string&) {
    // Picking the open tab again changes nothing, so the filters and the selection survive it.
    if (currentMode == OperatorMode::Splite) return;
    // Set before the calls below, because the refresh, the filter and the choice of record list
    // all read it.
    currentMode = OperatorMode::Splite;
    RefreshUIByCurOperateMode();
    const auto weak = Self();
    // With records at hand the callback runs before this call returns, otherwise when the answer
    // comes. It carries no mode: ShowCardSplitItems reads the current one, so an answer that
    // arrives after a tab switch redraws the tab then open.
    GetSplitCardDebrisData(
        [weak] {
            if (auto self = weak.lock()) self->ShowCardSplitItems();
        },
        false);
}

void CardSplitSceneCtrl::OnClickRebirthMode(const std::string&) {
    if (currentMode == OperatorMode::Rebitrh) return;
    currentMode = OperatorMode::Rebitrh;
    RefreshUIByCurOperateMode();
    const auto weak = Self();
    GetAllRebirthCardData(
        [weak] {
            if (auto self = weak.lock()) self->ShowCardSplitItems();
        },
        false);
}

void CardSplitSceneCtrl::RefreshUIByCurOperateMode() {
    const bool split = currentMode == OperatorMode::Splite;
    SetSceneText(OperationTipsText.get(), LANG(split ? kTextTipsSplit : kTextTipsRebirth));
    // The team filter applies to owned cards; debris records are made with an empty team list and
    // filtered by rarity alone.
    UIUtils::SetShown(ShowInTeamToggle, !split);
    UIUtils::SetShown(ShowNotInTeamToggle, !split);
    // Emptied here and not left to ShowReturnAwardList, which may run only once the server has
    // answered; until then the returns of the previous mode would stay on screen.
    for (const auto& [key, item] : returnAwardResItemDic)
        if (item && item->gameObject) eng::destroy(*item->gameObject);
    returnAwardResItemDic.Clear();
    // Turning off a toggle that was on fires its listener, which rebuilds the list at once from
    // the records held for the new mode. The callback of the data call then builds it again.
    for (const auto& toggle : RarityFilterToggleList)
        if (toggle) toggle->set_is_on(false);
    ShowCommandButtons();
    isSelectAll = false;
    SetSelectAllText(kTextSelectAll);
}

// Makes sure the debris records are loaded, then runs `loadDataFinish`, which may be empty. On an
// error the callback is not run and the records stay as they were; the message is just logged.
void CardSplitSceneCtrl::GetSplitCardDebrisData(LoadDone loadDataFinish, bool forchGetFromServer) {
    // Both the records and the return table must be there to skip the request. An answer that held
    // no debris therefore does not count as loaded, and the next call asks again.
    if (!cardDebrisDataList.empty() && cardDebrisReturnAwardDic.Count() != 0 && !forchGetFromServer) {
        if (loadDataFinish) loadDataFinish();
        return;
    }
    const auto weak = Self();
    RpcClient::inst()->Rpc(
        kGetSplitCmd, eng::Json::object(), ZRCallBackobject([weak, loadDataFinish](const eng::Json& rst) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // The order matters: the records must be in place before the callback builds the list,
            // and building it sets curSelectDataIsNull, which the visibility of the select-all
            // button depends on.
            self->OnSplitDataAnswer(rst);
            if (loadDataFinish) loadDataFinish();
            self->ApplySelectAllVisibility();
        }),
        ZRCallBackString([](const std::string& err) { LogError(kGetSplitCmd, err); }));
}

void CardSplitSceneCtrl::OnSplitDataAnswer(const eng::Json& rst) {
    const AwardData::List debrisList = ListOf(Member(rst, "cardDerbisInfoList"), "previewResource");

    // The return table is filled before the records are made, since each record takes its rarity's
    // list from it.
    cardDebrisReturnAwardDic.Clear();
    // Missing: no rarity returns anything.
    if (const eng::Json* dic = Member(rst, "cardDebrisSplitAwardDic"); dic && dic->is_object()) {
        for (const auto& [key, block] : dic->items()) {
            int rarity = 0;
            try {
                // The keys are rarities written as text, so "3" becomes 3. A key that is no number
                // costs just its own entry; the other rarities are still read.
                rarity = eng::cs::parse_int32(key);
            } catch (const eng::Exception& e) {
                eng::log::error("cardDebrisSplitAwardDic: skipped the key '" + key + "': " + e.full_text());
                continue;
            }
            cardDebrisReturnAwardDic.Set(rarity, std::make_shared<AwardData::List>(AwardData::Parse(block, "previewResource")));
        }
    }

    cardDebrisDataList.clear();
    for (const auto& debris : debrisList) {
        if (!debris || !debris->CardDebrisAwardData) {
            eng::log::warning("cardDerbisInfoList: an entry that is no debris is skipped");
            continue;
        }
        // Debris the player has none of is left out, as there would be nothing to hand in.
        if (debris->CardDebrisAwardData->ownCount == 0) continue;
        // A rarity without an entry gets a fresh empty list, so its debris is still shown but
        // previews no return. The record shares ownership of the list, so clearing the table on
        // the next answer does not take it away from records still in use.
        const auto* shared = cardDebrisReturnAwardDic.Find(debris->Rarity);
        cardDebrisDataList.push_back(std::make_shared<CardSplitItemData>(
            OperatorMode::Splite, shared ? *shared : std::make_shared<AwardData::List>(), debris, nullptr,
            std::vector<std::string>{}));
    }
}

// Works like GetSplitCardDebrisData, but the records alone decide whether to ask, because each
// card brings its own returns and there is no table by rarity.
void CardSplitSceneCtrl::GetAllRebirthCardData(LoadDone loadDataFinish, bool forchGetFromServer) {
    if (!cardSimpleDataList.empty() && !forchGetFromServer) {
        if (loadDataFinish) loadDataFinish();
        return;
    }
    const auto weak = Self();
    RpcClient::inst()->RpcWait(
        kGetRebirthCmd, eng::Json::object(), ZRCallBackobject([weak, loadDataFinish](const eng::Json& rst) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            self->OnRebirthDataAnswer(rst);
            if (loadDataFinish) loadDataFinish();
            self->ApplySelectAllVisibility();
        }),
        ZRCallBackString([](const std::string& err) { LogError(kGetRebirthCmd, err); }));
}

void CardSplitSceneCtrl::OnRebirthDataAnswer(const eng::Json& rst) {
    // Read before the records are built, which take it to set IsInTeam. It is kept in a member
    // because the rebirth confirmation looks the chosen cards up in it later.
    inTeamPcidArray = SplitPcids(rst, "pcidInTeamStr");
    const std::vector<std::string> allowed = SplitPcids(rst, "allCardPcidStr");
    auto cards = Modules::CardModule();

    // Cleared before the list is checked, so an answer without a list leaves no cards instead of
    // the old ones.
    cardSimpleDataList.clear();
    const eng::Json* list = Member(rst, "cardRebirthAwardList");
    if (!list || !list->is_array()) return;
    for (const auto& entry : *list) {
        const eng::Json* pcidValue = Member(entry, "pcId");
        const std::string pcid = pcidValue ? ZRJson::ToText(*pcidValue) : std::string();
        const auto* owned = cards ? cards->dicAllCards().Find(pcid) : nullptr;
        // The server lists only owned cards it offered; anything else is skipped.
        if (!owned || std::find(allowed.begin(), allowed.end(), pcid) == allowed.end()) {
            eng::log::warning("cardRebirthAwardList: skipped the card '" + pcid + "', not owned or not offered");
            continue;
        }
        auto returns = std::make_shared<AwardData::List>(ListOf(Member(entry, "cardSplitAwardRes"), "previewResource"));
        // The record holds the card module's own model, not a copy, so the refresh in
        // OnRebirthAnswer also reaches the collection.
        cardSimpleDataList.push_back(
            std::make_shared<CardSplitItemData>(OperatorMode::Rebitrh, returns, nullptr, *owned, inTeamPcidArray));
    }
}

// Returns the records to show, in their original order, and leaves `list` untouched. Split mode
// filters by rarity; rebirth mode also wants the card's team state to equal showInTeam.
std::vector<std::shared_ptr<CardSplitItemData>> CardSplitSceneCtrl::GetCardSplitDataListAfterFilter(
    const std::vector<std::shared_ptr<CardSplitItemData>>& list) const {
    std::vector<int> rarities;
    for (size_t i = 0; i < RarityFilterToggleList.size(); ++i)
        if (RarityFilterToggleList[i] && RarityFilterToggleList[i]->is_on()) rarities.push_back(static_cast<int>(i));
    // With toggles 1 and 3 on, rarities 0, 2 and 4 are out. With no toggle on nothing is out, so a
    // cleared filter shows the full range and not an empty list.
    auto rarityOut = [&](int rarity) {
        return !rarities.empty() && std::find(rarities.begin(), rarities.end(), rarity) == rarities.end();
    };
    std::vector<std::shared_ptr<CardSplitItemData>> kept;
    for (const auto& item : list) {
        if (!item) continue;
        bool removed = false;
        if (currentMode == OperatorMode::Splite) {
            // A record without its debris or card data cannot be judged by rarity and is kept.
            removed = item->CardDebrisData && rarityOut(item->CardDebrisData->Rarity);
        } else {
            removed = item->IsInTeam != showInTeam ||
                      (item->CardSimpleModel && rarityOut(static_cast<int>(item->CardSimpleModel->rarity())));
        }
        if (!removed) kept.push_back(item);
    }
    return kept;
}

// ---------------------------------------------------------------- list

namespace {
// Sort key of a record, chosen by the record's own mode. Missing data counts as 0 and so sorts to
// the front.
int RarityOf(const CardSplitItemData& item) {
    if (item.CurMode == OperatorMode::Splite) return item.CardDebrisData ? item.CardDebrisData->Rarity : 0;
    return item.CardSimpleModel ? static_cast<int>(item.CardSimpleModel->rarity()) : 0;
}
}  // namespace

// Rebuilds the list for the current mode and filters. The selection does not survive: the chosen
// IDs, the preview and the select-all state all start over.
void CardSplitSceneCtrl::ShowCardSplitItems() {
    // A loader still at work must stop first, or it would go on adding widgets of the old list to
    // the panel that is emptied below.
    if (_corou.valid()) StopCoroutine(_corou);
    _corou = {};
    if (CardSelectPanelContentGo)
        if (auto* rect = CardSelectPanelContentGo->get<eng::LayoutRect>();
            rect && rect->anchored_position().y >= kContentBackY)
            eng::tween::move_local_y(CardSelectPanelContentGo->transform(), 0, kContentBackSeconds);

    auto shown = GetCardSplitDataListAfterFilter(currentMode == OperatorMode::Splite ? cardDebrisDataList
                                                                                      : cardSimpleDataList);
    // Noted before `shown` is moved into the coroutine, after which it can no longer be asked.
    curSelectDataIsNull = shown.empty();
    // Lowest rarity first. The sort is stable, so records of equal rarity keep the order in which
    // the server sent them.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return RarityOf(*a) < RarityOf(*b); });

    if (CardSelectPanelContentGo) TransformHelper::DestroyAllChildren(CardSelectPanelContentGo->transform(), true);
    // Widgets and chosen IDs go together, since an ID is looked up among the widgets. Both are
    // empty before the two redraws below, which therefore gray the command buttons and remove what
    // is left of the preview.
    allCardSplitItemInSelectPanel.Clear();
    selectCardSplitItemIDList.clear();
    isSelectAll = false;
    SetSelectAllText(kTextSelectAll);
    ShowCommandButtons();
    ShowReturnAwardList();
    _corou = StartCoroutine(loadSplitItems(std::move(shown)));
}

// Spreads the creation of widgets over frames, so a long list does not stall one of them. `list`
// is taken by value because the coroutine outlives the call that starts it, and a reference would
// dangle after the first wait.
eng::Routine CardSplitSceneCtrl::loadSplitItems(std::vector<std::shared_ptr<CardSplitItemData>> list) {
    const auto weak = Self();
    const CardSplitItemCtrl::OnClickSplitCard onClick = [weak](const std::string& id, bool refresh) {
        if (auto self = weak.lock()) self->OnClickCardSplitItem(id, refresh);
    };
    for (const auto& data : list) {
        // Tested again in each round, because the panel may have gone while the coroutine waited.
        if (!CardSelectPanelContentGo) co_return;
        auto item = CardSplitItemCtrl::Show(&CardSelectPanelContentGo->transform(), data, {kItemScale, kItemScale}, onClick);
        // A widget enters the dictionary as it is made, so until loading ends a select-all reaches
        // just those made so far.
        if (item) allCardSplitItemInSelectPanel.Set(data->ID(), item);
        co_await eng::end_of_frame();
    }
}

void CardSplitSceneCtrl::OnClickRarityToggle() {
    // Before the visibility check, which reads the curSelectDataIsNull that this call sets.
    ShowCardSplitItems();
    ApplySelectAllVisibility();
}

void CardSplitSceneCtrl::ApplySelectAllVisibility() {
    bool anyRarity = false;
    for (const auto& toggle : RarityFilterToggleList) anyRarity = anyRarity || (toggle && toggle->is_on());
    UIUtils::SetShown(SelectAllButton, anyRarity && !curSelectDataIsNull);
}

void CardSplitSceneCtrl::OnClickShowInTeamToggle() {
    // Both toggles end up here, and the state is read from this one alone; without it the cards
    // outside the team are shown. It must be set before the list is rebuilt, since the filter
    // reads it.
    showInTeam = ShowInTeamToggle && ShowInTeamToggle->is_on();
    UIUtils::SetShown(ShowInTeamImg, showInTeam);
    UIUtils::SetShown(ShowNotInTeamImg, !showInTeam);
    ShowCardSplitItems();
}

// ---------------------------------------------------------------- selection and preview

void CardSplitSceneCtrl::OnClickCardSplitItem(const std::string& id, bool refreshCardDebrisNum) {
    // A changed count leaves the set of chosen IDs as it is, so recomputing the returns is enough.
    if (refreshCardDebrisNum) {
        ShowReturnAwardList();
        return;
    }
    const auto* found = allCardSplitItemInSelectPanel.Find(id);
    const auto item = found ? *found : nullptr;
    // The widget has already switched its own state when it calls, so this is the new one. An ID
    // without a widget counts as not selected and is dropped from the list below.
    const bool selected = item && item->IsSelected();
    if (currentMode != OperatorMode::Splite && selected && selectCardSplitItemIDList.size() >= kRebirthMax) {
        Toast(kTextRebirthFull);
        // The widget turned itself on before reporting, so it is turned back off here. That is
        // done without a callback, which would re-enter this method.
        item->SelectThisItem(false, false);
        return;
    }
    auto at = std::find(selectCardSplitItemIDList.begin(), selectCardSplitItemIDList.end(), id);
    // Added just when absent: an ID listed twice would be sent twice and its returns counted
    // double.
    if (selected && at == selectCardSplitItemIDList.end()) selectCardSplitItemIDList.push_back(id);
    if (!selected && at != selectCardSplitItemIDList.end()) selectCardSplitItemIDList.erase(at);
    ShowCommandButtons();
    ShowReturnAwardList();
}

// Shows the button of the current mode and styles both by whether anything is chosen. Graying
// changes the look alone; a gray button still takes clicks, which is why the click handlers check
// for an empty selection themselves.
void CardSplitSceneCtrl::ShowCommandButtons() {
    const bool split = currentMode == OperatorMode::Splite;
    UIUtils::SetShown(SplitButton, split);
    UIUtils::SetShown(RebirthButton, !split);
    const bool none = selectCardSplitItemIDList.empty();
    for (auto [button, text] : {std::pair{SplitButton.get(), SplitBtnText.get()},
                                std::pair{RebirthButton.get(), RebirthBtnText.get()}}) {
        if (none) DisableBtn(button, text);
        else EnableBtn(button, text);
    }
}

void CardSplitSceneCtrl::SetSelectAllText(int lang) { SetSceneText(SelectAllBtnText.get(), LANG(lang)); }

// Sums the returns of the chosen items, then brings the preview in line: entries already shown get
// a new count, new ones are created, and those without a sum are removed. Reusing entries avoids
// rebuilding the panel on each click.
void CardSplitSceneCtrl::ShowReturnAwardList() {
    ZRCollections::OrderedMap<std::string, std::shared_ptr<AwardData>> sums;
    for (const auto& id : selectCardSplitItemIDList) {
        const auto* item = allCardSplitItemInSelectPanel.Find(id);
        if (!item || !*item) continue;
        for (const auto& award : (*item)->ReturnAwardList()) {
            if (!award) continue;
            const std::string key = std::to_string(static_cast<int>(award->ResType)) + "_" + std::to_string(award->ResId);
            // Two items returning 100 and 50 of type 3, id 7 end up as one sum of 150 under "3_7".
            // The first is cloned because in rebirth mode the list holds the records' own awards,
            // and adding to one of those would raise what the card itself returns.
            if (auto* sum = sums.Find(key)) (*sum)->Count += award->Count;
            else sums.Set(key, AwardData::Clone(*award));
        }
    }
    for (const auto& [key, sum] : sums) {
        if (auto* entry = returnAwardResItemDic.Find(key)) {
            if (*entry) (*entry)->RefreshCount(sum->Count);
            continue;
        }
        if (!ReturnAwardPanelContentGo) continue;
        auto entry = AwardResItemCtrl::Show(&ReturnAwardPanelContentGo->transform(), sum, true, nullptr, false, true,
                                            true, nullptr);
        if (!entry) continue;
        // Debris goes to the front of the panel, whatever the order in which the items were
        // chosen.
        if (sum->ResType == ResourceType::CardDebris && entry->gameObject)
            entry->gameObject->transform().set_as_first_sibling();
        returnAwardResItemDic.Set(key, entry);
    }
    // Goes by the key list and not the dictionary itself, from which entries are removed along the
    // way.
    for (const auto& key : returnAwardResItemDic.Keys()) {
        if (sums.ContainsKey(key)) continue;
        if (const auto* entry = returnAwardResItemDic.Find(key); entry && *entry && (*entry)->gameObject)
            eng::destroy(*(*entry)->gameObject);
        returnAwardResItemDic.Remove(key);
    }
}

// The previewed returns as one flat list, three fields per award: two of them might read
// "1,0,500,3,25,10". It is taken from the preview entries, so ShowReturnAwardList must have run
// since the last change of the selection.
std::string CardSplitSceneCtrl::ReturnTriples() const {
    std::string out;
    for (const auto& [key, entry] : returnAwardResItemDic) {
        if (!entry || !entry->data()) continue;
        if (!out.empty()) out += ",";
        out += Triple(*entry->data());
    }
    return out;
}

void CardSplitSceneCtrl::OnClickSelectAll() {
    isSelectAll = !isSelectAll;
    SetSelectAllText(isSelectAll ? kTextDeselectAll : kTextSelectAll);
    const auto widgets = allCardSplitItemInSelectPanel.Values();
    if (!isSelectAll) {
        // Each widget reports back to OnClickCardSplitItem, which takes its ID off the list and
        // redraws the preview; nothing has to be cleared here.
        for (const auto& item : widgets)
            if (item && item->IsSelected()) item->SelectThisItem(false, true);
        return;
    }
    if (currentMode == OperatorMode::Splite) {
        // No limit applies to debris. SelectThisItem ignores widgets already selected, so their
        // IDs are not reported again.
        for (const auto& item : widgets)
            if (item) item->SelectThisItem(true, true);
        return;
    }
    // Also keeps the subtraction below from wrapping around, as the sizes are unsigned.
    if (selectCardSplitItemIDList.size() > kRebirthMax - 1) return;
    // Fixed before the loop, because the list grows with each selection made in it. With two cards
    // chosen, kRebirthMax - 2 more are taken, so the limit's toast is not triggered.
    const size_t wanted = kRebirthMax - selectCardSplitItemIDList.size();
    for (size_t n = 0; n < wanted; ++n) {
        // Searches from the front each time; the widget chosen in the round before is now selected
        // and is passed over. Cards are thus filled in list order, lowest rarity first.
        auto next = std::find_if(widgets.begin(), widgets.end(), [](const auto& w) { return w && !w->IsSelected(); });
        if (next == widgets.end()) break;
        (*next)->SelectThisItem(true, true);
    }
}

void CardSplitSceneCtrl::EnableBtn(eng::Button* button, eng::Text* text) {
    SetEffectColour(text, kEnabledColor);
    // The image lets go of the gray material before the slot that holds it is reset.
    if (eng::Image* image = ButtonImage(button)) image->material = {};
    (button == RebirthButton.get() ? _rebirthGray : _splitGray).reset();
}

void CardSplitSceneCtrl::DisableBtn(eng::Button* button, eng::Text* text) {
    SetEffectColour(text, kDisabledColor);
    // Each button has its own slot for its gray material, so enabling one does not touch the
    // other.
    cardscreen::SetGrayMaterial(ButtonImage(button), button == RebirthButton.get() ? _rebirthGray : _splitGray);
}

// ---------------------------------------------------------------- commands

void CardSplitSceneCtrl::OnClickSplitBtn() {
    if (selectCardSplitItemIDList.empty()) {
        Toast(kTextNothingChosen);
        return;
    }
    SplitCardDebris();
}

void CardSplitSceneCtrl::SplitCardDebris() {
    std::string cost;
    for (const auto& id : selectCardSplitItemIDList) {
        const auto* item = allCardSplitItemInSelectPanel.Find(id);
        if (!item || !*item) continue;
        if (!cost.empty()) cost += ",";
        // The ID of a debris record is its resource id as text, so it fits as the middle field: 3
        // pieces of debris 1203 add the debris type followed by ",1203,3".
        cost += std::to_string(static_cast<int>(ResourceType::CardDebris)) + "," + id + "," +
                std::to_string((*item)->SelectCardDebrisNum());
    }
    const eng::Json args{{"costResStr", cost}, {"returnResStr", ReturnTriples()}};
    const auto weak = Self();
    RpcClient::inst()->RpcWait(kSplitCmd, args, ZRCallBackobject([weak](const eng::Json& rst) {
                                   if (auto self = weak.lock(); self && !IsNone(self)) self->OnSplitAnswer(rst);
                               }),
                               ZRCallBackString([](const std::string& err) { LogError(kSplitCmd, err); }));
}

void CardSplitSceneCtrl::OnSplitAnswer(const eng::Json& rst) {
    const auto weak = Self();
    // Asked for before the outcome is looked at, so a refusal also ends with fresh counts and an
    // empty selection. Forced, because the records held still show the counts from before the
    // split.
    GetSplitCardDebrisData(
        [weak] {
            if (auto self = weak.lock()) self->ShowCardSplitItems();
        },
        true);
    // Anything but a true boolean is a refusal.
    const eng::Json* success = Member(rst, "subSuccess");
    if (!success || !success->is_boolean() || !success->get<bool>()) {
        Toast(kTextSplitFailed);
        return;
    }
    if (const eng::Json* cost = Member(rst, "costRes")) ResourceSystem::DeserializeResourceByNetRst(*cost, false);
    // A missing block gives an empty list, and the dialog opens all the same.
    AwardData::List gained = ListOf(Member(rst, "returnAward"), "addResource");
    AwardReceiveDialog::Show(LANG(kTextSplitDone), gained, false);
}

void CardSplitSceneCtrl::OnClickRebirthBtn() {
    if (selectCardSplitItemIDList.empty()) {
        Toast(kTextNothingChosen);
        return;
    }
    // The strongest warning wins: a card in a team outranks an orange one, and that outranks the
    // plain text. The loop therefore stops at a team card but goes on after an orange one, since a
    // later card may still be in a team.
    int text = kTextConfirm;
    for (const auto& id : selectCardSplitItemIDList) {
        if (std::find(inTeamPcidArray.begin(), inTeamPcidArray.end(), id) != inTeamPcidArray.end()) {
            text = kTextConfirmInTeam;
            break;
        }
        const auto* item = allCardSplitItemInSelectPanel.Find(id);
        // The conditional makes a temporary shared_ptr, which the reference keeps alive to the end
        // of the round.
        const auto& data = item && *item ? (*item)->CurCardSplitData() : nullptr;
        // Rarity 4 is orange, the highest of the five filter toggles.
        if (data && data->CardSimpleModel && static_cast<int>(data->CardSimpleModel->rarity()) >= 4)
            text = kTextConfirmOrange;
    }
    const auto weak = Self();
    AlertManager::ShowModal(
        LANG(text), ZRCallBackVoid([weak] {
            // The selection is read when the player confirms, not when the dialog opens.
            if (auto self = weak.lock(); self && !IsNone(self)) self->RebirthCard();
        }),
        ZRCallBackVoid([] {}));
}

void CardSplitSceneCtrl::RebirthCard() {
    // Sent without the wait mask: a second confirm before the answer would
    // hand the same cards in again.
    if (_rebirthInFlight) {
        eng::log::warning(std::string(kRebirthCmd) + " is still waiting for its answer; the confirm is ignored");
        return;
    }
    std::string pcids;
    // IDs 7 and 9 give "7,9". The parentheses are needed: without them `+ id` would belong to the
    // comma branch alone and the first ID would be lost.
    for (const auto& id : selectCardSplitItemIDList) pcids += (pcids.empty() ? "" : ",") + id;
    const eng::Json args{{"selectCardPcid", pcids}, {"returnAwardStr", ReturnTriples()}};
    const auto weak = Self();
    // Set before sending: if the answer came during the call itself, setting it afterwards would
    // leave the flag up and block further rebirths.
    _rebirthInFlight = true;
    RpcClient::inst()->Rpc(kRebirthCmd, args, ZRCallBackobject([weak](const eng::Json& rst) {
                                              auto self = weak.lock();
                                              if (!self || IsNone(self)) return;
                                              // Lowered before the answer is handled, so an
                                              // exception in there cannot keep the command locked.
                                              self->_rebirthInFlight = false;
                                              self->OnRebirthAnswer(rst);
                                          }),
                                          ZRCallBackString([weak](const std::string& err) {
                                              // An error lowers the flag too, so the player can
                                              // confirm again.
                                              if (auto self = weak.lock()) self->_rebirthInFlight = false;
                                              LogError(kRebirthCmd, err);
                                          }));
}

// Refreshes the reborn cards, shows what was gained, reloads both record lists and asks for a new
// fighting total. A null answer does none of this.
void CardSplitSceneCtrl::OnRebirthAnswer(const eng::Json& rst) {
    if (rst.is_null()) return;
    eng::log::warning(eng::json::dump(rst));
    if (const eng::Json* records = Member(rst, "newCardInfo"); records && records->is_array()) {
        for (const auto& record : *records) {
            const eng::Json* pcidValue = Member(record, "pcid");
            const std::string pcid = pcidValue ? ZRJson::ToText(*pcidValue) : std::string();
            // Matches by pcid against the records loaded earlier, so this must come before the
            // reload below, whose answer replaces them.
            auto it = std::find_if(cardSimpleDataList.begin(), cardSimpleDataList.end(), [&](const auto& item) {
                return item && item->CardSimpleModel && item->CardSimpleModel->pcid == pcid;
            });
            if (it == cardSimpleDataList.end()) {
                eng::log::warning("newCardInfo: skipped the card '" + pcid + "', not in the rebirth list");
                continue;
            }
            // A record that does not read is skipped: the return and the total still follow.
            try {
                (*it)->CardSimpleModel->RefreshByNetData(std::make_shared<const eng::Json>(record), true);
            } catch (const std::exception& e) {
                eng::log::error("newCardInfo: skipped the card '" + pcid + "': " + e.what());
            }
        }
    }
    if (const eng::Json* gained = Member(rst, "returnRes")) {
        AwardData::List list = AwardData::Parse(*gained, "addResource");
        AwardReceiveDialog::Show(LANG(kTextRebirthDone), list, false);
        const auto weak = Self();
        GetAllRebirthCardData(
            [weak] {
                if (auto self = weak.lock()) self->ShowCardSplitItems();
            },
            true);
        // Returns can include debris, so the debris records are reloaded too; otherwise the split
        // tab would reuse the old ones. No callback is given, as the list on screen is rebuilt by
        // the call above.
        GetSplitCardDebrisData(nullptr, true);
    }
    // Outside the block above, so it is also asked for when the answer names no returns.
    if (auto cards = Modules::CardModule()) cards->Request_UpdateAllCardTotalFighting();
}
