/*
 * Drives the rank screen's tabs, the paged lists behind them and the row views. The tabs share one
 * list panel and one own-row anchor, both held by RankCtrl, so a selected tab points the panel's
 * callbacks at itself and builds its own rows there. Selecting and scrolling both lead to
 * GetRankInfo, which asks the server for the next page; OnPage appends the reply's rows and gives
 * the panel its new count. Each tab keeps its own data and page counters, so work on the shared
 * objects after a reply first checks that the tab is still selected.
 */
#include "modes/rank/RankBases.h"

#include <limits>

#include "data/CommonModule.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "presentation/audio/AudioManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/MaskedRpc.h"
#include "ui/events/InputForwarders.h"
#include "engine/ui/scroll_rect.h"
#include "ui/lists/UIWarpContent_V2.h"
#include "ui/widgets/ChoiceWidgets.h"

// An empty id never counts as the local player, even if the local id is empty too.
bool FightRankInfoData::IsLocalPlayer() const {
    return !PlayerModel.PlayerID.empty() && PlayerModel.PlayerID == Player::LocalPlayer().model().PlayerID;
}

// ---------------------------------------------------------------- row view

void BaseRankInfoItemCtrl::RegisterMembers(eng::rt::ClassBuilder<BaseRankInfoItemCtrl>&) {}

const char* BaseRankInfoItemCtrl::TemplateOf(RankType rankType) {
    switch (rankType) {
        case RankType::Fighting: return "BuildOut/ScenePrefabs/Rank/FightingRankInfoItem";
        case RankType::Arena: return "BuildOut/ScenePrefabs/Rank/ArenaRankInfoItem";
        case RankType::DiscoveryProgress: return "BuildOut/ScenePrefabs/Rank/DiscoveryProgressRankInfoItem";
        default: return nullptr;
    }
}

// A rank type without a template gives null and a log entry; the callers check for null before
// using the row.
std::shared_ptr<BaseRankInfoItemCtrl> BaseRankInfoItemCtrl::Create(eng::Transform* parent, RankType rankType) {
    const char* path = TemplateOf(rankType);
    if (!path) {
        eng::log::error("no rank row template for rank type " + std::to_string(static_cast<int>(rankType)));
        return nullptr;
    }
    return LogicUtils::AddHotChild<BaseRankInfoItemCtrl>(parent, path, false);
}

void BaseRankInfoItemCtrl::ShowRankNumber(const eng::Ref<eng::Text>& number, const eng::Ref<eng::Image>& medal, int rank,
                                          bool unranked) {
    // Only ranks 1 to 3 have a medal, and `unranked` overrides the number. This range also keeps
    // the index `rank - 1` below within the three sprites.
    const bool withMedal = !unranked && rank >= 1 && rank <= 3;
    if (number) number->set_text(unranked ? HotBehaviour::LANG(1033) : std::to_string(rank));
    if (!medal) return;
    if (withMedal) {
        medal->owner().set_active(true);
        // The three medals are looked up once: a row rebinding while the list
        // scrolls builds no atlas path.
        struct Medals {
            eng::Ref<eng::Sprite> sprites[3];
        };
        // Rank 2, for example, uses slot 1 and the sprite "No_2". A slot stays empty when its load
        // fails, so the next row with that rank tries again.
        eng::Ref<eng::Sprite>& sprite = eng::reset_static<Medals>().sprites[rank - 1];
        if (!sprite) sprite = ZRResourcesHelper::LoadSprite(kBadgeAtlas, "No_" + std::to_string(rank));
        if (sprite) medal->sprite = sprite;
        medal->set_enabled(true);
    } else {
        medal->owner().set_active(false);
    }
}

// Finds the title whose band holds `power`. A band starts just above its row's "fighting" value
// and runs up to and including the next row's; the last band has no upper end. With rows at 100
// and 500, a power of 100 gives no title, 101 to 500 the first and 501 the second. The rows are
// taken in table order, so they must ascend. A query or number that fails to read is logged and
// gives an empty title.
std::string BaseRankInfoItemCtrl::GetRankName(int power) {
    static const std::string table = "t_fighting_title";
    ZRSqliteTable rows;
    try {
        rows = ZRSqlite::inst().CacheQuery(table);
    } catch (const eng::Exception& e) {
        eng::log::error("t_fighting_title: " + e.full_text());
        return "";
    }
    if (!rows || rows->empty()) return "";
    // The lambda below returns a reference, so the text for a missing column has to outlive the
    // call.
    static const std::string none;
    auto cell = [](const ZRSqliteRowPtr& row, const char* column) -> const std::string& {
        const std::string* text = row->Find(column);
        return text ? *text : none;
    };
    // Walked in place: a row rebinds while the list scrolls.
    auto threshold = [&](size_t i) { return eng::cs::parse_int32(cell((*rows)[i], "fighting")); };
    try {
        if (power <= threshold(0)) return "";
        for (size_t i = 0; i < rows->size(); ++i) {
            // `last` is tested before the next row's threshold is read, which keeps `i + 1` inside
            // the table.
            const bool last = i + 1 == rows->size();
            if (threshold(i) < power && (last || threshold(i + 1) >= power)) return cell((*rows)[i], "title");
        }
    } catch (const eng::Exception& e) {
        eng::log::error("t_fighting_title: " + e.full_text());
    }
    return "";
}

// ---------------------------------------------------------------- screen

void RankCtrl::RegisterMembers(eng::rt::ClassBuilder<RankCtrl>& c) {
    c.field("DragPanel", &RankCtrl::DragPanel);
    c.field("selfAnchor", &RankCtrl::selfAnchor);
    c.field("RankContent", &RankCtrl::RankContent);
    c.field("RankLableToggleGroup", &RankCtrl::RankLableToggleGroup);
}

// ---------------------------------------------------------------- tab

void BaseRankSelectItemCtrl::RegisterMembers(eng::rt::ClassBuilder<BaseRankSelectItemCtrl>& c) {
    c.method("OnPointerClick", &BaseRankSelectItemCtrl::OnPointerClick);
}

namespace {
const eng::rt::TypeInfo* TabClassOf(RankType rankType) {
    const char* name = nullptr;
    switch (rankType) {
        case RankType::Fighting: name = "FightingRankSelectItemCtrl"; break;
        case RankType::Arena: name = "ArenaRankSelectItemCtrl"; break;
        case RankType::DiscoveryProgress: name = "DiscoveryProgressRankSelectItemCtrl"; break;
        default: return nullptr;
    }
    // The tab class is found by name among the classes derived from BaseRankSelectItemCtrl, so
    // this code does not depend on the concrete types. A renamed class must be renamed in the
    // switch above as well.
    return eng::rt::Registry::get().find_derived(name, BaseRankSelectItemCtrl::StaticClass());
}
}  // namespace

// Builds the tab object under the toggle group and attaches the controller class that fits the
// rank type. Null comes back for an unknown type, a missing parent, or an object or component that
// could not be made, so the caller has to check.
std::shared_ptr<BaseRankSelectItemCtrl> BaseRankSelectItemCtrl::Create(eng::ToggleGroup* parent, RankType rankType,
                                                                       std::shared_ptr<::RankCtrl> rankCtrl,
                                                                       const eng::Json& data) {
    const eng::rt::TypeInfo* type = TabClassOf(rankType);
    if (!type) {
        eng::log::error("error type: " + std::to_string(static_cast<int>(rankType)));
        return nullptr;
    }
    if (!parent) return nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(&parent->owner().transform(), kPath, -1, "", false);
    if (!go) return nullptr;
    auto tab = std::dynamic_pointer_cast<BaseRankSelectItemCtrl>(HotGameObjectExt::AddHotComponent(*go, *type));
    if (!tab) return nullptr;
    ZrLableToggle* toggle = go->get_in_children<ZrLableToggle>(true);
    tab->LableToggle = toggle;
    // The group is set before Init adds the toggle's listener, so a change caused by joining the
    // group does not select the tab.
    if (toggle) toggle->set_group(parent);
    if (eng::LayoutRect* rect = eng::LayoutRect::of(*go)) rect->set_size_delta({kWidth, kHeight});
    tab->Init(rankType, data, std::move(rankCtrl));
    return tab;
}

void BaseRankSelectItemCtrl::Init(RankType rankType, const eng::Json& data, std::shared_ptr<::RankCtrl> rankCtrl) {
    curRankType = rankType;
    curItemData = data;
    RankCtrl_ = std::move(rankCtrl);
    DragPanel = RankCtrl_ ? RankCtrl_->DragPanel : eng::Ref<UIWarpContent_V2>();
    // The listeners hold the tab weakly: they live on its own objects and must not keep it alive.
    // Each call also checks IsNone, because the shared pointer alone does not show whether the
    // tab's object still exists.
    std::weak_ptr<BaseRankSelectItemCtrl> weak = std::static_pointer_cast<BaseRankSelectItemCtrl>(shared_from_this());
    if (ZrLableToggle* toggle = LableToggle.get())
        toggle->on_value_changed.add_listener([weak](bool on) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (on) self->OnSelect();
            else self->ClearDradPanel();
        });
    // A click reaches OnSelect even when the toggle's value does not change, which lets a tap on
    // the active tab refresh it. One tap may thus select twice, so OnSelect has to bear being
    // repeated.
    if (gameObject && !gameObject->get<PointerClickHandler>())
        gameObject->add<PointerClickHandler>().onPointerClick.AddListener([weak](eng::PointerEventData&) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnPointerClick();
        });
}

void BaseRankSelectItemCtrl::SetLabel(int text, const char* icon) {
    ZrLableToggle* toggle = LableToggle.get();
    if (!toggle) return;
    toggle->set_LableTextStr(HotBehaviour::LANG(text));
    if (eng::Transform* img = toggle->owner().transform().find("FunctionImg"))
        ZRResourcesHelper::LoadSpriteToImage(img->owner().get<eng::Image>(), kIconAtlas, icon);
}

bool BaseRankSelectItemCtrl::IsSelected() const {
    const ZrLableToggle* toggle = LableToggle.get();
    // A tab without a toggle counts as selected, so its replies still reach the panel.
    return !toggle || toggle->is_on();
}

// Takes over the shared panel for this tab: replaces its callbacks, builds row views of this rank
// type and sets the count from the rows already loaded. A tab selected again therefore shows its
// earlier pages without waiting for a reply.
void BaseRankSelectItemCtrl::InitDragPanel() {
    UIWarpContent_V2* panel = DragPanel.get();
    if (!panel) return;
    std::weak_ptr<BaseRankSelectItemCtrl> weak = std::static_pointer_cast<BaseRankSelectItemCtrl>(shared_from_this());
    panel->onInitializeItem = [weak](eng::SceneObject& go, int index) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnInitializeItem(go, index);
    };
    panel->onRefreshCurItem = [weak](eng::SceneObject& go, int index) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnRefreshCurItem(go, index);
    };
    panel->onUpdateDataCount = ZRCallBackVoid([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnUpdateItemData();
    });
    panel->Init();
    // The cell width follows the panel's own width and must be set before the loop below, which
    // sizes each row by it.
    if (eng::LayoutRect* own = eng::LayoutRect::of(panel->owner())) panel->cellWidth = own->rect().width;
    eng::SceneObject* content = RankCtrl_ ? RankCtrl_->RankContent.get() : nullptr;
    if (content) {
        if (eng::LayoutRect* rect = eng::LayoutRect::of(*content)) rect->set_offset_min({0, 0});
        // A second selection without a clear in between (a tap on the tab
        // that is on) makes the row views anew: the old ones go first.
        LogicUtils::ClearAllOldContents(content->transform(), true);
        _rowViews.clear();
        std::vector<eng::Ref<eng::SceneObject>> rows;
        for (int i = 0; i < panel->ItemPrefabCount(); ++i) {
            auto row = BaseRankInfoItemCtrl::Create(&content->transform(), curRankType);
            // Every row uses the same rank type, so one failure ends the loop; the panel then gets
            // the rows made so far.
            if (!row) break;
            if (eng::LayoutRect* rect = eng::LayoutRect::of(*row->gameObject))
                rect->set_size_delta({panel->cellWidth, panel->cellHeight});
            rows.emplace_back(row->gameObject);
            // Remembers which view belongs to which object, so RefreshRow can find it without a
            // component lookup on each rebind while scrolling.
            _rowViews.emplace_back(row->gameObject.get(), row);
        }
        panel->CreatePrefabForShow(rows);
    }
    panel->SetDataCount(static_cast<int>(RowCount()));
}

// Empties the shared panel and the own-row anchor when the tab goes off. Only the views go: the
// loaded rows and the page counters stay for the next selection.
void BaseRankSelectItemCtrl::ClearDradPanel() {
    isEndUpdate = false;
    _rowViews.clear();
    if (UIWarpContent_V2* panel = DragPanel.get()) {
        panel->SetDataCount(0);
        panel->SetContentToOriginalPos();
        if (eng::SceneObject* content = panel->content.get()) LogicUtils::ClearAllOldContents(content->transform());
    }
    if (eng::SceneObject* anchor = RankCtrl_ ? RankCtrl_->selfAnchor.get() : nullptr)
        LogicUtils::ClearAllOldContents(anchor->transform(), true);
}

// The panel is set up first, so its callbacks already belong to this tab when the page arrives. An
// own row known from an earlier load is placed at once; on the first visit it comes with the first
// page.
void BaseRankSelectItemCtrl::OnSelect() {
    InitDragPanel();
    GetRankInfo();
    AudioManager::PlayClip(kSelectSound);
    if (SelfRow()) PlaceSelfRow();
}

void BaseRankSelectItemCtrl::OnPointerClick() { OnSelect(); }

void BaseRankSelectItemCtrl::OnUpdateItemData() {
    // Scrolling asks for nothing while a page is under way, after the last page, or during the
    // pause that follows an error. OnPage and OnPageError clear isDoUpdate.
    if (isDoUpdate || isEndUpdate || isRequestError) return;
    isDoUpdate = true;
    if (IsSelected()) GetRankInfo();
}

// Asks for page curPageIndex unless that page was asked for already. hasLoadedMaxPageIndex goes up
// when the request is sent, curPageIndex only when rows arrive. With 1 and 2, page 2 is requested
// and both stand at 2, so a repeated call returns early; the reply then moves curPageIndex to 3
// and opens the way for the next page.
void BaseRankSelectItemCtrl::GetRankInfo() {
    // A page already asked for is not asked again.
    if (hasLoadedMaxPageIndex >= curPageIndex) return;
    RpcClient* rpc = RpcClient::inst();
    // Leaving here, before the counter moves and the mask opens, keeps the page free to be asked
    // for later.
    if (!rpc) return;
    _mask = AlertManager::ShowLoading();
    ++hasLoadedMaxPageIndex;
    std::weak_ptr<BaseRankSelectItemCtrl> weak = std::static_pointer_cast<BaseRankSelectItemCtrl>(shared_from_this());
    // A reply after the tab went still closes its mask.
    const std::string mask = _mask;
    MaskedRpc(*rpc, PageCommand(), eng::Json{{"page_index", curPageIndex}, {"get_count", ::RankCtrl::PAGE_DATA_COUNT}},
              weak, mask, &BaseRankSelectItemCtrl::OnPage, &BaseRankSelectItemCtrl::OnPageError);
}

void BaseRankSelectItemCtrl::OnPage(const eng::Json& reply) {
    isDoUpdate = false;
    AlertManager::HideLoading(_mask);
    _mask.clear();
    const eng::Json* ranks = reply.is_object() && reply.contains("rank_info") ? &reply["rank_info"] : nullptr;
    // A reply without rows marks the end of the list. curPageIndex does not advance, so the check
    // in GetRankInfo also holds back another request for this page.
    if (!ranks || ranks->is_null()) {
        isEndUpdate = true;
        OnNoRows();
        return;
    }
    AppendRows(*ranks);
    // This has to come before the increment, since only page 0 brings the player's own row.
    if (curPageIndex == 0) OnFirstPage(reply);
    ++curPageIndex;
    // A tab that went off meanwhile keeps its rows for its next selection.
    if (!IsSelected()) return;
    if (UIWarpContent_V2* panel = DragPanel.get()) {
        panel->SetDataCount(0);
        panel->SetDataCount(static_cast<int>(RowCount()));
    }
}

void BaseRankSelectItemCtrl::OnPageError(const std::string& err) {
    // Takes back the step made when the request was sent, so the same page can be asked for again:
    // with both counters at 2, this one returns to 1.
    --hasLoadedMaxPageIndex;
    isDoUpdate = false;
    // Stops requests caused by scrolling until ResetRequestRoutine clears it. Selecting the tab
    // calls GetRankInfo directly and is not held back.
    isRequestError = true;
    AlertManager::HideLoading(_mask);
    _mask.clear();
    AlertManager::ShowMini(err, 1.7f);
    ResetRequestTime();
}

// Rebuilds the player's own row in the shared anchor. It does nothing while another tab is
// selected, or a late reply would put this tab's row under the other list; OnSelect places it
// later.
void BaseRankSelectItemCtrl::PlaceSelfRow() {
    if (!IsSelected()) return;
    eng::SceneObject* anchor = RankCtrl_ ? RankCtrl_->selfAnchor.get() : nullptr;
    if (!anchor) return;
    LogicUtils::ClearAllOldContents(anchor->transform(), true);
    auto item = BaseRankInfoItemCtrl::Create(&anchor->transform(), curRankType);
    if (!item) return;
    if (eng::LayoutRect* rect = eng::LayoutRect::of(*item->gameObject))
        if (const UIWarpContent_V2* panel = DragPanel.get()) rect->set_size_delta({panel->cellWidth, panel->cellHeight});
    item->gameObject->transform().set_local_position({});
    item->Refreah(SelfRow(), true);
    _selfItem = item;
}

void BaseRankSelectItemCtrl::OnInitializeItem(eng::SceneObject& go, int dataIndex) { RefreshRow(go, dataIndex); }
void BaseRankSelectItemCtrl::OnRefreshCurItem(eng::SceneObject& go, int dataIndex) { RefreshRow(go, dataIndex); }

void BaseRankSelectItemCtrl::RefreshRow(eng::SceneObject& go, int dataIndex) {
    // The panel's index may lie outside the loaded rows; such a call leaves the row view
    // unchanged.
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= RowCount()) return;
    std::shared_ptr<BaseRankInfoItemCtrl> row;
    for (const auto& [object, view] : _rowViews)
        if (object == &go) row = view.lock();
    // Covers an object that is not in _rowViews or whose view has expired.
    if (!row) row = HotGameObjectExt::GetHotComponent<BaseRankInfoItemCtrl>(go);
    if (row && !IsNone(row)) row->Refreah(RowAt(static_cast<size_t>(dataIndex)), false);
}

void BaseRankSelectItemCtrl::ResetRequestTime() {
    // An earlier timer is stopped first; otherwise it would end the new pause too soon.
    if (resetRequestCoroutine.valid()) StopCoroutine(resetRequestCoroutine);
    resetRequestCoroutine = StartCoroutine(ResetRequestRoutine(resetRequestTime));
}

eng::Routine BaseRankSelectItemCtrl::ResetRequestRoutine(float seconds) {
    co_await eng::wait_seconds_real(seconds);
    isRequestError = false;
}

void BaseRankSelectItemCtrl::OnDispose() {
    // The timer is stopped before the base class disposes, so it cannot resume and write to a tab
    // that is gone.
    if (resetRequestCoroutine.valid()) StopCoroutine(resetRequestCoroutine);
    resetRequestCoroutine = {};
    UIBase::OnDispose();
}

// Gives the lowest place that still counts as ranked. Types other than Fighting and
// DiscoveryProgress get 0, a cap that every positive rank exceeds. A missing module, a missing
// value or a failed read means no cap, so a configuration gap does not turn ranked players into
// unranked ones.
int BaseRankSelectItemCtrl::GetMaxRankCountByType(RankType rankType) {
    if (rankType != RankType::Fighting && rankType != RankType::DiscoveryProgress) return 0;
    constexpr int kNoCap = std::numeric_limits<int>::max();
    std::shared_ptr<CommonModule> common;
    try {
        common = Modules::Get<CommonModule>();
    } catch (const eng::KeyNotFoundError&) {
        return kNoCap;
    }
    std::optional<float> limit;
    try {
        limit = common ? common->GetNumberByKey("last_rank_for_fighting") : std::nullopt;
    } catch (const eng::Exception& e) {
        eng::log::error("last_rank_for_fighting: " + e.full_text());
    }
    return limit ? static_cast<int>(*limit) : kNoCap;
}

// ---------------------------------------------------------------- player tabs

void FightRankSelectItemBase::AppendRows(const eng::Json& rankInfo) {
    if (!rankInfo.is_object()) {
        eng::log::error(std::string(PageCommand()) + ": rank_info is no map");
        return;
    }
    for (const auto& [key, player] : rankInfo.items()) {
        // A row that does not read is left out, alone.
        try {
            rankInfoDataList.push_back(
                std::make_shared<FightRankInfoData>(curRankType, eng::cs::parse_int32(key), PlayerModel(player)));
        } catch (const eng::Exception& e) {
            eng::log::error(std::string(PageCommand()) + " row " + key + ": " + e.full_text());
        }
    }
}

// Errors stop here so that OnPage can go on to advance the page and refresh the list even when the
// own row cannot be read.
void FightRankSelectItemBase::OnFirstPage(const eng::Json& reply) {
    if (!reply.contains("self_info") || reply["self_info"].is_null()) return;
    try {
        SelfRankInfoData = GetSelfRankItemData(curRankType, reply);
        PlaceSelfRow();
    } catch (const eng::Exception& e) {
        eng::log::error(std::string(PageCommand()) + " own row: " + e.full_text());
    }
}

// Builds the own row from the first page; the caller must have checked that "self_info" is there.
// A rank that is missing, unreadable or beyond the cap becomes -1: with a cap of 100, rank 100
// stays and 101 turns into -1.
std::shared_ptr<FightRankInfoData> FightRankSelectItemBase::GetSelfRankItemData(RankType rankType,
                                                                                const eng::Json& myRankInfo) {
    int rank = -1;
    // The server's rank may be a text or a number; dump turns the number 12 into "12", so both
    // forms go through the same parser.
    const std::string text = myRankInfo.contains("self_rank") && !myRankInfo["self_rank"].is_null()
                                 ? (myRankInfo["self_rank"].is_string() ? myRankInfo["self_rank"].get<std::string>()
                                                                        : myRankInfo["self_rank"].dump())
                                 : std::string();
    try {
        rank = eng::cs::parse_int32(text);
    } catch (const eng::Exception&) {
        eng::log::warning(std::string(PageCommand()) + ": self_rank \"" + text + "\" is no number");
    }
    Player& local = Player::LocalPlayer();
    // The local player is updated first, so the row made below carries the values from this reply.
    local.UpdatePlayerData(myRankInfo["self_info"]);
    return std::make_shared<FightRankInfoData>(rankType, rank > GetMaxRankCountByType(rankType) ? -1 : rank,
                                               local.model());
}
