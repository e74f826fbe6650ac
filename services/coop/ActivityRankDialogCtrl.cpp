/*
 * Shows a map's exploit ranking as a list that loads page by page, with the award bracket of each
 * rank and a separate row for the local player. Opening runs Show, then Init, which reads the
 * brackets before it sets up the list and sends the first request, because replies look up
 * brackets by rank. Each page of rows is appended to rankInfoDataList and the list is redrawn, its
 * fill callback copying entries into a fixed pool of row objects. Two page counters and three
 * flags, shared by the request, reply and error paths, decide when the next page may be asked for.
 */
#include "services/coop/ActivityRankDialogCtrl.h"

#include <exception>
#include <map>

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "services/coop/ActivityData.h"
#include "services/coop/ActivityDialogParts.h"
#include "services/coop/ActivityManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/MaskedRpc.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/lists/UIWarpContent_V2.h"

namespace parts = activity_dialog_parts;

namespace {
// A missing column gives 0 without a log, while text that is no int32 is logged first. A bracket
// whose limits both fall back to 0 holds rank 0 and no other.
int32_t RankCellInt(const ZRSqliteRow& row, const char* column) {
    const std::string* text = row.Find(column);
    if (!text) return 0;
    try {
        return eng::cs::parse_int32(*text);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string(ActivityRankAwardConfig::kTable) + " " + column + ": " + e.full_text());
        return 0;
    }
}
// An integer of the reply (or its text); 0, logged, for one that is neither.
int32_t RankReplyInt(const eng::Json& map, const std::string& key) {
    try {
        return LogicUtils::TryGetInt(map, key);
    } catch (const std::exception& e) {
        eng::log::error(std::string(activity_commands::kExploitRankData) + " " + key + ": " + eng::exception_text(e));
        return 0;
    }
}
}  // namespace

std::shared_ptr<ActivityRankAwardConfig> ActivityRankAwardConfig::Parse(const ZRSqliteRow& row) {
    auto c = std::make_shared<ActivityRankAwardConfig>();
    c->minRank = RankCellInt(row, "minRank");
    c->maxRank = RankCellInt(row, "maxRank");
    const std::string* image = row.Find("rankImg");
    c->rankImgPath = image ? *image : std::string();
    const std::string* award = row.Find("award");
    if (award && !award->empty()) try {
            if (auto awards = UtilResManager::PreviewAwardByAwardStr(*award)) c->awardList = std::move(*awards);
        } catch (const std::exception& e) {
            eng::log::error(std::string(kTable) + " award: " + eng::exception_text(e));
        }
    return c;
}

// List order decides between overlapping brackets: with 1-10 before 5-20, rank 7 gets the first.
// The result is shared with the list, not copied, so rows of one bracket point to the same config.
std::shared_ptr<ActivityRankAwardConfig> ActivityRankAwardConfig::FirstHolding(
    const std::vector<std::shared_ptr<ActivityRankAwardConfig>>& list, int32_t rank) {
    for (const auto& c : list)
        if (c && c->Holds(rank)) return c;
    return nullptr;
}

std::shared_ptr<ActivityExploitRankData> ActivityExploitRankData::Prase(std::shared_ptr<Player> player,
                                                                        int32_t rankNum, int32_t exploitNum,
                                                                        std::shared_ptr<ActivityRankAwardConfig> config) {
    auto d = std::make_shared<ActivityExploitRankData>();
    d->playerInfo = std::move(player);
    d->rankNum = rankNum;
    d->exploitNum = exploitNum;
    d->curRankConfigData = std::move(config);
    return d;
}

void ActivityExploitRankItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityExploitRankItemCtrl>& c) {
    using D = ActivityExploitRankItemCtrl;
    c.field("RankNumText", &D::RankNumText);
    c.field("RankImg", &D::RankImg);
    c.field("HeadImg", &D::HeadImg);
    c.field("LevelText", &D::LevelText);
    c.field("NameText", &D::NameText);
    c.field("ExploitText", &D::ExploitText);
    c.field("AwardContent", &D::AwardContent);
    c.field("SelfTag", &D::SelfTag);
}

std::shared_ptr<ActivityExploitRankItemCtrl> ActivityExploitRankItemCtrl::Show(eng::Transform* parent) {
    return LogicUtils::AddHotChild<ActivityExploitRankItemCtrl>(parent, kPath, false);
}

// Rank 7 gives " 7 " and rank 100 gives "100". Refresh switches the image type at the same limit.
std::string ActivityExploitRankItemCtrl::RankText(int32_t rank) {
    return rank <= 99 ? " " + std::to_string(rank) + " " : std::to_string(rank);
}

// A row object is refilled with other entries, so shown states are set both ways and old awards
// are cleared before new ones go in.
void ActivityExploitRankItemCtrl::Refresh(const ActivityExploitRankData& row) {
    parts::SetText(RankNumText.get(), RankText(row.rankNum));
    // Ranks 1 to 3 show no number and rely on the bracket's image; rank 4 is the first with text.
    parts::SetShown(RankNumText.get(), row.rankNum > 3);
    if (RankImg) {
        const bool hasImage = row.curRankConfigData != nullptr;
        parts::SetShown(RankImg.get(), hasImage);
        if (hasImage) parts::SetActivityImage(RankImg.get(), row.curRankConfigData->rankImgPath);
        // Wide numbers stretch the image.
        RankImg->type = row.rankNum > 99 ? eng::Image::Type::Sliced : eng::Image::Type::Simple;
    }
    parts::SetText(NameText.get(), LANG(24));
    if (row.playerInfo) parts::ShowPlayer(row.playerInfo.get(), HeadImg.get(), LevelText.get(), NameText.get());
    else parts::SetText(LevelText.get(), "0");
    parts::SetText(ExploitText.get(), std::to_string(row.exploitNum));
    if (AwardContent) {
        LogicUtils::ClearAllOldContents(AwardContent->transform(), true);
        if (row.curRankConfigData) parts::ShowAwards(AwardContent.get(), row.curRankConfigData->awardList);
    }
    parts::SetShown(SelfTag.get(),
                    row.playerInfo && row.playerInfo->PlayerID() == Player::LocalPlayer().PlayerID());
}

void ActivityRankDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityRankDialogCtrl>& c) {
    using D = ActivityRankDialogCtrl;
    c.field("RawBg", &D::RawBg);
    c.field("TitleText", &D::TitleText);
    c.field("CloseButton", &D::CloseButton);
    c.field("DragPanel", &D::DragPanel);
    c.field("RankContent", &D::RankContent);
    c.field("SelfRankTipsText", &D::SelfRankTipsText);
    c.field("SelfRankNumText", &D::SelfRankNumText);
    c.field("SelfRankImg", &D::SelfRankImg);
    c.field("SelfExploitText", &D::SelfExploitText);
    c.field("SelfLevelText", &D::SelfLevelText);
    c.field("SelfNameText", &D::SelfNameText);
    c.field("SelfHeadImg", &D::SelfHeadImg);
    c.field("SelfAwardContent", &D::SelfAwardContent);
    c.field("SelfNoAwardTips", &D::SelfNoAwardTips);
    c.field("SelfNoExploitTips", &D::SelfNoExploitTips);
    c.method("OnClickClose", &D::OnClickClose);
}

std::shared_ptr<ActivityRankDialogCtrl> ActivityRankDialogCtrl::Show(const std::string& mapId) {
    auto dialog = LogicUtils::AddHotChild<ActivityRankDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (dialog) dialog->Init(mapId);
    return dialog;
}

// Meant to run once per dialog: a second call would add another click listener and append the
// brackets again.
void ActivityRankDialogCtrl::Init(const std::string& id) {
    mapId = id;
    auto manager = ActivityManager::Existing();
    parts::SetText(TitleText.get(),
                   LANG(71) + parts::BossName(manager ? manager->GetActivityMapData(mapId) : nullptr));
    parts::SetText(SelfRankTipsText.get(), LANG(72));
    parts::SetText(SelfNoAwardTips.get(), LANG(73));
    parts::SetText(SelfNoExploitTips.get(), LANG(74));
    if (RawBg && gameObject) EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get());
    // The callback holds a weak pointer so the button does not keep the dialog alive, and IsNone
    // also turns away a dialog whose object is gone while something still shares it.
    std::weak_ptr<ActivityRankDialogCtrl> weak = std::static_pointer_cast<ActivityRankDialogCtrl>(shared_from_this());
    if (CloseButton)
        CloseButton->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickClose();
        });
    const auto activity = manager ? manager->CurAcrivityData() : nullptr;
    // Without an activity the bracket list stays empty, yet the request still goes out with an
    // empty activityId; ranks then appear without images or awards.
    if (!activity) {
        eng::log::warning("当前活动为空，无法获取对应的排名奖励配置！");
    } else {
        try {
            for (const auto& row : ZRSqlite::inst().CacheQuery(ActivityRankAwardConfig::kTable, {"activityId", "mapId"},
                                                               {activity->ActivityId(), mapId}))
                if (row) activityRankAwardConfigList.push_back(ActivityRankAwardConfig::Parse(*row));
        } catch (const std::exception& e) {
            eng::log::error(std::string(ActivityRankAwardConfig::kTable) + " cannot be read: " + eng::exception_text(e));
        }
    }
    InitList();
    ShowActivityRankItem();
}

void ActivityRankDialogCtrl::InitList() {
    UIWarpContent_V2* list = DragPanel.get();
    if (!list) return;
    std::weak_ptr<ActivityRankDialogCtrl> weak = std::static_pointer_cast<ActivityRankDialogCtrl>(shared_from_this());
    auto fill = [weak](eng::SceneObject& go, int index) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->FillRow(go, index);
    };
    list->onInitializeItem = fill;
    list->onRefreshCurItem = fill;
    list->onUpdateDataCount = ZRCallBackVoid([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnUpdateItemData();
    });
    list->Init();
    if (eng::LayoutRect* own = eng::LayoutRect::of(list->owner())) list->cellWidth = own->rect().width;
    if (RankContent) {
        if (eng::LayoutRect* rect = eng::LayoutRect::of(*RankContent)) rect->set_offset_min({0, 0});
        RankContent->transform().set_local_position({});
        std::vector<eng::Ref<eng::SceneObject>> rows;
        // Makes the fixed pool of row objects; the number of entries can grow beyond it as pages
        // arrive. If a row cannot be made, the loop ends and the list gets those made so far.
        for (int i = 0; i < list->ItemPrefabCount(); ++i) {
            auto row = ActivityExploitRankItemCtrl::Show(&RankContent->transform());
            if (!row) break;
            rows.emplace_back(row->gameObject);
        }
        list->CreatePrefabForShow(rows);
    }
    list->SetDataCount(static_cast<int>(rankInfoDataList.size()));
}

void ActivityRankDialogCtrl::FillRow(eng::SceneObject& go, int index) {
    // The index comes from the list, whose count is set separately from rankInfoDataList, so it is
    // checked against the entries held now.
    if (index < 0 || static_cast<size_t>(index) >= rankInfoDataList.size()) return;
    auto item = HotGameObjectExt::GetHotComponent<ActivityExploitRankItemCtrl>(go);
    if (item && !IsNone(item) && rankInfoDataList[index]) item->Refresh(*rankInfoDataList[index]);
}

void ActivityRankDialogCtrl::ShowActivityRankItem() {
    // At opening the counters are -1 and 0, so page 0 is asked for and the first becomes 0. Until
    // the reply raises curPageIndex to 1, further calls stop here, so a page is not requested
    // twice at once.
    if (hasLoadedMaxPageIndex >= curPageIndex) return;
    RpcClient* rpc = RpcClient::inst();
    auto manager = ActivityManager::Existing();
    const auto activity = manager ? manager->CurAcrivityData() : nullptr;
    // Leaves before the mask and the counter change; otherwise a loading mask would stay up with
    // no reply to close it.
    if (!rpc) return;
    _mask = AlertManager::ShowLoading();
    ++hasLoadedMaxPageIndex;
    std::weak_ptr<ActivityRankDialogCtrl> weak = std::static_pointer_cast<ActivityRankDialogCtrl>(shared_from_this());
    // A late answer to a closed dialog still closes its mask.
    const std::string mask = _mask;
    MaskedRpc(*rpc, activity_commands::kExploitRankData,
              eng::Json{{"page_index", curPageIndex},
                        {"get_count", kPageCount},
                        {"activityId", activity ? activity->ActivityId() : std::string()},
                        {"mapId", mapId}},
              weak, mask, &ActivityRankDialogCtrl::OnPage, &ActivityRankDialogCtrl::OnPageError);
}

// The busy flag and the mask are cleared before the reply is read, so the early returns below
// leave neither behind.
void ActivityRankDialogCtrl::OnPage(const eng::Json& reply) {
    isDoUpdate = false;
    AlertManager::HideLoading(_mask);
    _mask.clear();
    const bool noRows = !reply.is_object() || !reply.contains("rank_info") || reply["rank_info"].is_null();
    if (curPageIndex == 0) {
        const int32_t rank = RankReplyInt(reply, "selfRankNum");
        Player& local = Player::LocalPlayer();
        // The own row shows the local player: a record of its own that
        // follows the local one's values now.
        auto self = std::make_shared<Player>(local.model());
        SelfRankInfoData = ActivityExploitRankData::Prase(self, rank, RankReplyInt(reply, "selfExploit"),
                                                          ActivityRankAwardConfig::FirstHolding(activityRankAwardConfigList, rank));
        ShowSelfRankInfo();
        // No rows on page 0 is treated as an empty ranking: placeholders fill the list, and
        // isEndUpdate, which is not reset, stops OnUpdateItemData from asking again.
        if (noRows) {
            isEndUpdate = true;
            ShowNullRankInfo();
            return;
        }
    }
    // A later page without rows leaves curPageIndex as it is. If pages 0 and 1 had rows and page 2
    // has none, both counters stand at 2, so the guard in ShowActivityRankItem blocks further
    // requests.
    if (noRows) return;
    const auto players = parts::ReadPlayers(reply);
    const eng::Json& ranks = reply["rank_info"];
    if (ranks.is_array()) {
        for (const eng::Json& entry : ranks) {
            const int32_t rank = RankReplyInt(entry, "rankNum");
            // An entry whose id is not among the reply's players stays in the list with a null
            // player.
            const auto found = players.find(LogicUtils::TryGetString(entry, "player_id"));
            rankInfoDataList.push_back(ActivityExploitRankData::Prase(
                found != players.end() ? found->second : nullptr, rank, RankReplyInt(entry, "exploit"),
                ActivityRankAwardConfig::FirstHolding(activityRankAwardConfigList, rank)));
        }
    } else {
        eng::log::error(std::string(activity_commands::kExploitRankData) + ": rank_info is no list");
    }
    ++curPageIndex;
    Redraw(static_cast<int>(rankInfoDataList.size()));
}

// Undoes the counter step of the request, so a failed page 0 puts it back to -1 and the same page
// can be asked for again. The rows already held are untouched.
void ActivityRankDialogCtrl::OnPageError(const std::string& err) {
    --hasLoadedMaxPageIndex;
    isDoUpdate = false;
    // Holds OnUpdateItemData back until the routine ends; otherwise a list resting at its end
    // could repeat the failing request at once.
    isRequestError = true;
    AlertManager::HideLoading(_mask);
    _mask.clear();
    parts::Toast(err);
    ResetRequestTime();
}

// Passing through 0 makes the second call a change of count even when the total is the same as
// before.
void ActivityRankDialogCtrl::Redraw(int count) {
    if (UIWarpContent_V2* list = DragPanel.get()) {
        list->SetDataCount(0);
        list->SetDataCount(count);
    }
}

// Needs SelfRankInfoData with a player in it; OnPage sets both just before the call.
void ActivityRankDialogCtrl::ShowSelfRankInfo() {
    const ActivityExploitRankData& row = *SelfRankInfoData;
    parts::SetText(SelfExploitText.get(), std::to_string(row.exploitNum));
    parts::ShowPlayer(row.playerInfo.get(), SelfHeadImg.get(), SelfLevelText.get(), SelfNameText.get());
    parts::SetShown(SelfRankNumText.get(), row.rankNum > 3);
    parts::SetText(SelfRankNumText.get(), std::to_string(row.rankNum));
    parts::SetShown(SelfRankImg.get(), row.rankNum != 0);
    if (row.rankNum != 0 && row.curRankConfigData)
        parts::SetActivityImage(SelfRankImg.get(), row.curRankConfigData->rankImgPath);
    // The bracket decides between the awards and the no-award tip, so one of the two is shown. The
    // exploit tip is independent: a player with 0 exploit and no bracket sees both tips.
    parts::SetShown(SelfAwardContent.get(), row.curRankConfigData != nullptr);
    parts::SetShown(SelfNoAwardTips.get(), row.curRankConfigData == nullptr);
    parts::SetShown(SelfNoExploitTips.get(), row.exploitNum == 0);
    if (SelfAwardContent) LogicUtils::ClearAllOldContents(SelfAwardContent->transform(), true);
    if (row.curRankConfigData) parts::ShowAwards(SelfAwardContent.get(), row.curRankConfigData->awardList);
}

// Entries without a player still get their rank's bracket, so the list can show the image and
// awards that belong to each place.
void ActivityRankDialogCtrl::ShowNullRankInfo() {
    for (int rank = 1; rank <= kPlaceholderRows; ++rank)
        rankInfoDataList.push_back(ActivityExploitRankData::Prase(
            nullptr, rank, 0, ActivityRankAwardConfig::FirstHolding(activityRankAwardConfigList, rank)));
    ++curPageIndex;
    Redraw(kPageCount);
}

// isDoUpdate covers a request under way, isEndUpdate an empty ranking and isRequestError the pause
// after a failure. The first request from Init does not pass here, so the page guard is what stops
// a second one during it.
void ActivityRankDialogCtrl::OnUpdateItemData() {
    if (isDoUpdate || isEndUpdate || isRequestError) return;
    isDoUpdate = true;
    ShowActivityRankItem();
}

// A routine still waiting is stopped first, so an older failure cannot lift the pause early; each
// failure gets its full wait, 3 seconds by default.
void ActivityRankDialogCtrl::ResetRequestTime() {
    if (_resetRoutine.valid()) StopCoroutine(_resetRoutine);
    _resetRoutine = StartCoroutine(ResetRequestRoutine(resetRequestTime));
}

eng::Routine ActivityRankDialogCtrl::ResetRequestRoutine(float seconds) {
    co_await eng::wait_seconds_real(seconds);
    isRequestError = false;
}

void ActivityRankDialogCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}
