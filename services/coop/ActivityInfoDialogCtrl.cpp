/*
 * Runs the activity info dialog: a list of target maps and, for the selected one, its boss, round
 * progress, exploit grade award and rank award. Init loads tables, requests territory and exploit
 * data and calls RefreshWholePanel, which fetches dynamic data and rebuilds the map items.
 * Switching an item's toggle on leads to SelectMap, which stores selecteaActivityMapData and
 * redraws the sections from it. Replies come by callback, so a section draws what is there and is
 * completed later. Callbacks hold the dialog weakly, and Listen ties the shared events to the time
 * it is enabled.
 */
#include "services/coop/ActivityInfoDialogCtrl.h"

#include <algorithm>
#include <exception>

#include "cards/CardHeroModel.h"
#include "cards/CardHooks.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/html_color.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/StringHelper.h"
#include "framework/TimeSystem.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "modes/adventure/AdventureView.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "services/coop/ActivityBossKillRecordDialogCtrl.h"
#include "services/coop/ActivityData.h"
#include "services/coop/ActivityDialogParts.h"
#include "services/coop/ActivityExploitGradeDialogCtrl.h"
#include "services/coop/ActivityManager.h"
#include "services/coop/ActivityRankDialogCtrl.h"
#include "services/coop/ActivityTimeManager.h"
#include "services/team/TeamData.h"
#include "services/team/TeamManager.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace parts = activity_dialog_parts;

namespace {

// Init appends 1, 2 or 3 to this path to find the bar image of that round.
constexpr const char* kInfoRoundImage = "ContentBgImg/ActivityProgressBar/ActivityProgressFillImg";
// Tint of the growth and reach texts once LastRoundWon is true; the plain colour below serves
// until then.
constexpr const char* kInfoWonColour = "#5BCF6AFF";
constexpr const char* kInfoPlainColour = "#706E6EFF";

// Looked up afresh on each call because the activity can change or vanish while the dialog is
// open. Null when there is no manager or it holds no activity.
std::shared_ptr<ActivityData> InfoActivity() {
    auto manager = ActivityManager::Existing();
    return manager ? manager->CurAcrivityData() : nullptr;
}

// A missing activity reads as Closed, so callers can compare stages without a null check of their
// own.
ActivityStage InfoStage() {
    auto activity = InfoActivity();
    return activity ? activity->CurActivityStage() : ActivityStage::Closed;
}

// A null row and a missing column both give an empty string, which lets callers pass an optional
// row such as scan.next unchecked.
std::string InfoCell(const ZRSqliteRowPtr& row, const char* column) {
    const std::string* v = row ? row->Find(column) : nullptr;
    return v ? *v : std::string();
}

// A missing, empty or unreadable cell counts as 0, so a result of 0 does not prove that the table
// holds a zero. Unreadable text is logged with its column name; an empty cell passes silently.
int32_t InfoCellInt(const ZRSqliteRowPtr& row, const char* column) {
    const std::string text = InfoCell(row, column);
    if (text.empty()) return 0;
    try {
        return eng::cs::parse_int32(text);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string(column) + ": " + e.full_text());
        return 0;
    }
}

// The reply counterpart of InfoCellInt: a value that cannot be read is logged under its key and
// becomes 0, so one bad field does not abort the whole callback.
int32_t InfoReplyInt(const eng::Json& map, const std::string& key) {
    try {
        return LogicUtils::TryGetInt(map, key);
    } catch (const std::exception& e) {
        eng::log::error(key + ": " + eng::exception_text(e));
        return 0;
    }
}

void InfoTint(eng::Graphic* g, const char* html) {
    if (!g) return;
    // A colour string that does not parse leaves the present colour in place.
    if (auto c = eng::parse_html_color(html)) g->set_color(*c);
}

// The progress bar's toast by stage: 35 preparing, 34 resting, none otherwise.
void InfoStageToast() {
    const ActivityStage stage = InfoStage();
    if (stage == ActivityStage::Preparatory) parts::Toast(HotBehaviour::LANG(35));
    else if (stage == ActivityStage::Resting) parts::Toast(HotBehaviour::LANG(34));
}

// Replaces the click handler instead of adding one. The sections rebind their buttons at every
// redraw, and without the removal a single click would run one handler per redraw, with outdated
// captured values among them.
void InfoOnClick(const eng::Ref<eng::Button>& button, std::function<void()> onClick) {
    if (!button) return;
    button->on_click.remove_all_listeners();
    button->on_click.add_listener(std::move(onClick));
}

std::shared_ptr<CardHeroModel> InfoBossCard(const std::shared_ptr<ActivityMapData>& map) {
    return map ? map->ActivityMapBossCard() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- arithmetic and tables

namespace activity_info {

// Orders a map's battles for the progress bar: beaten ones, then open ones, then the boss, then
// null entries. The sort is stable, so battles with equal keys keep their relative order. For
// example, boss, open A, beaten B, open C becomes B, A, C, boss.
void SortBattleList(std::vector<std::shared_ptr<AdvActivityBattleData>>& list) {
    // The stated comparison calls two bosses each "after" the other, which no
    // sort may be given; its order is this key's.
    auto key = [](const std::shared_ptr<AdvActivityBattleData>& b) {
        // Null is tested first because the later tests dereference the battle. The boss test comes
        // before IsBeaten, so a beaten boss still stays behind the ordinary battles.
        if (!b) return 3;
        if (b->Property && b->Property->IsBoss()) return 2;
        return b->IsBeaten ? 0 : 1;
    };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

// Fill amount of the round bar. An exact zero is raised to 0.12 so that a fresh round still shows
// a piece of bar: 0 of 5 gives 0.12, 3 of 5 gives 0.6. A total of zero takes the same path and
// avoids the division.
float ProgressFill(int beaten, int total) {
    const float fill = total > 0 ? static_cast<float>(beaten) / static_cast<float>(total) : 0.f;
    return fill == 0.f ? 0.12f : fill;
}

// Cuts the first three characters off the converted time, so a text of the form "00:12:34" would
// leave "12:34". The size test keeps substr from throwing on a shorter text and returns an empty
// string instead.
std::string CountDownText(int seconds) {
    const std::string full = TimeSystem::ConvertToTime(seconds);
    return full.size() > 3 ? full.substr(3) : std::string();
}

// Picks the colour from how far the limit lies above the level. With a limit of 50, level 51 gives
// -1 and "BF8258", level 30 gives 20 and "35CF32", and level 29 gives 21 and "FF2126". The value
// carries no leading "#", unlike the colour constants in this file.
std::string LevelLimitColour(int limit, int level) {
    const int d = limit - level;
    if (d < 0) return "BF8258";
    return d <= 20 ? "35CF32" : "FF2126";
}

// Finds the reached grade, the following one and the highest one in a single pass. Current is the
// last row in table order whose needExploit is met, so the rows have to come with needExploit
// rising. Take grades 0, 1, 2 needing 100, 200, 300: an exploit of 150 gives current 0, next 1,
// top 2; an exploit of 50 gives no current and next 0; an exploit of 300 gives current 2 and no
// next.
GradeScan ScanGrades(const std::string& activityId, int32_t exploit) {
    GradeScan scan;
    ZRSqliteRows rows;
    try {
        rows = ZRSqlite::inst().CacheQuery(ActivityExploitGradeConfig::kTable, "activityId", {activityId});
    } catch (const std::exception& e) {
        eng::log::error(std::string(ActivityExploitGradeConfig::kTable) + " cannot be read: " + eng::exception_text(e));
        // An unreadable table gives three null rows, which the caller draws as no grade.
        return scan;
    }
    for (const auto& row : rows) {
        if (!row) continue;
        const int32_t need = InfoCellInt(row, "needExploit");
        // Set before the test for next below, which compares against the current grade as known at
        // this row.
        if (need <= exploit) scan.current = row;
        // The comparison is strict, so of several rows with the same highest need the first one
        // stays.
        if (!scan.top || need > InfoCellInt(scan.top, "needExploit")) scan.top = row;
        const int32_t grade = InfoCellInt(row, "grade");
        if ((scan.current && grade == InfoCellInt(scan.current, "grade") + 1) || (!scan.current && grade == 0))
            scan.next = row;
    }
    return scan;
}

// Groups the rank award rows by map as pairs of minRank and row, in table order.
// GetExploitRankConfig depends on that order, and OnRankSummary takes the last pair as its
// fallback. If reading throws, whatever was gathered up to then is returned.
RankAwardRows ReadRankAwardRows(const std::string& activityId) {
    RankAwardRows out;
    try {
        for (const auto& row : ZRSqlite::inst().CacheQuery(ActivityRankAwardConfig::kTable, "activityId", {activityId})) {
            if (!row) continue;
            auto& list = out[InfoCell(row, "mapId")];
            const int32_t minRank = InfoCellInt(row, "minRank");
            // A second row with the same minRank replaces the first at its old position, so a map
            // holds one row per minRank.
            auto same = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == minRank; });
            if (same != list.end()) same->second = row;
            else list.emplace_back(minRank, row);
        }
    } catch (const std::exception& e) {
        eng::log::error(std::string(ActivityRankAwardConfig::kTable) + " cannot be read: " + eng::exception_text(e));
    }
    return out;
}

// Finds the row whose range from minRank to maxRank contains the rank, or null. The last row that
// starts at or below the rank decides, hence minRank has to rise through the list. With ranges
// 1-1, 2-3 and 4-10, rank 3 first gets null from 1-1, then the row 2-3, and 4-10 is skipped. Rank
// 11 ends at 4-10, whose maxRank is too small, and gives null; so does rank 0, which lies below
// the first range.
ZRSqliteRowPtr GetExploitRankConfig(const RankAwardRows& rows, const std::string& mapId, int32_t rank) {
    const auto found = rows.find(mapId);
    if (found == rows.end()) return nullptr;
    ZRSqliteRowPtr result;
    for (const auto& [minRank, row] : found->second)
        if (minRank <= rank) result = InfoCellInt(row, "maxRank") >= rank ? row : nullptr;
    return result;
}

}  // namespace activity_info

// ---------------------------------------------------------------- map item

void ActivityMapItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityMapItemCtrl>& c) {
    using D = ActivityMapItemCtrl;
    c.field("ItemToggle", &D::ItemToggle);
    c.field("SelectedMark", &D::SelectedMark);
    c.field("BossNameText", &D::BossNameText);
    c.field("SelectedBossNameText", &D::SelectedBossNameText);
    c.field("BossKilledText", &D::BossKilledText);
    c.field("LevelLimitText", &D::LevelLimitText);
    c.field("BossShowingMark", &D::BossShowingMark);
}

std::shared_ptr<ActivityMapItemCtrl> ActivityMapItemCtrl::Show(eng::Transform* parent,
                                                               std::shared_ptr<ActivityMapData> data,
                                                               ClickHandler onClick) {
    auto item = LogicUtils::AddHotChild<ActivityMapItemCtrl>(parent, kPath, false);
    if (!item) return nullptr;
    // The toggle group sits on the parent, so the items created under one container share it.
    // Without a parent or a group component the toggle gets a null group.
    eng::ToggleGroup* group = parent ? parent->owner().get<eng::ToggleGroup>() : nullptr;
    item->Init(std::move(data), std::move(onClick), group);
    return item;
}

// Fills a freshly created item. The toggle listener is added without removing an earlier one, so
// this has to run once per item, as Show does; later redraws go through Refresh.
void ActivityMapItemCtrl::Init(std::shared_ptr<ActivityMapData> mapData, ClickHandler onClick, eng::ToggleGroup* group) {
    data = std::move(mapData);
    OnClickMapItem = std::move(onClick);
    // Hidden at first; the listener below shows it once the toggle goes on.
    parts::SetShown(SelectedMark.get(), false);
    if (ItemToggle) {
        ItemToggle->set_group(group);
        // The item holds the toggle and the toggle holds the listener, so a strong pointer in the
        // lambda could keep the item alive through its own widget.
        std::weak_ptr<ActivityMapItemCtrl> weak = std::static_pointer_cast<ActivityMapItemCtrl>(shared_from_this());
        ItemToggle->on_value_changed.add_listener([weak](bool on) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            parts::SetShown(self->SelectedMark.get(), on);
            // Going on reports the map to the owner. Going off just hides the mark, so moving from
            // one item to another causes one selection and not two.
            if (on && self->OnClickMapItem && self->data) self->OnClickMapItem(self->data->TargetMapId());
        });
    }
    Refresh();
}

// Redraws the texts and marks from data and leaves the toggle and its listener alone. Without data
// the item keeps its present look.
void ActivityMapItemCtrl::Refresh() {
    if (!data) return;
    auto card = InfoBossCard(data);
    // Without a card the name is empty and the level 0, which gives "Lv0".
    const std::string name = parts::BossName(data) + "Lv" + std::to_string(card ? card->card_level : 0);
    parts::SetText(BossNameText.get(), name);
    parts::SetText(SelectedBossNameText.get(), name);
    parts::SetShown(BossKilledText.get(), data->IsBossKilled());
    parts::SetText(BossKilledText.get(), LANG(68));
    const auto& team = TeamManager::Instance().CurrenTeamCtrl();
    // In a team with data the highest member level counts for the limit; otherwise the local
    // player's own level does.
    const int level = team && team->TeamData() ? team->TeamData()->MaxLevelInTeam() : Player::LocalPlayer().Level();
    const int limit = data->MaxLevelLimit();
    // The first placeholder takes the colour, the second the limit itself.
    parts::SetText(LevelLimitText.get(), CompositeFormat::FillPlaceholders(
                                             LANG(69), {activity_info::LevelLimitColour(limit, level), std::to_string(limit)}));
    // Marks a map whose boss can be fought right now: the fighting stage is on, the ordinary
    // battles are beaten and the boss is not.
    parts::SetShown(BossShowingMark.get(),
                    InfoStage() == ActivityStage::Fighting && data->IsAllCommonKilled() && !data->IsBossKilled());
}

// ---------------------------------------------------------------- progress node

void ActivityProcessBarNodeItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityProcessBarNodeItemCtrl>& c) {
    using D = ActivityProcessBarNodeItemCtrl;
    c.field("NodeImg", &D::NodeImg);
    c.field("NodeButton", &D::NodeButton);
    c.field("KilledTips", &D::KilledTips);
    c.field("LockImg", &D::LockImg);
    c.field("BossFire1", &D::BossFire1);
    c.field("BossFire2", &D::BossFire2);
}

std::shared_ptr<ActivityProcessBarNodeItemCtrl> ActivityProcessBarNodeItemCtrl::Show(
    eng::Transform* parent, const std::string& battleId, std::shared_ptr<ActivityMapData> data) {
    auto item = LogicUtils::AddHotChild<ActivityProcessBarNodeItemCtrl>(parent, kPath, false);
    // The item is returned even when RefreshUI found no battle for the id.
    if (item) item->RefreshUI(battleId, data);
    return item;
}

// Draws one node of the progress bar. The battle is looked up in the map by its static id, and
// lock, fire and killed mark follow from the boss flag, the beaten state and the stage. During the
// resting stage these marks and the tints are left off.
void ActivityProcessBarNodeItemCtrl::RefreshUI(const std::string& battleId, const std::shared_ptr<ActivityMapData>& map) {
    // Bound before the lookup, so the button answers even if the battle is not found and the
    // method returns early.
    InfoOnClick(NodeButton, [] { InfoStageToast(); });
    std::shared_ptr<AdvActivityBattleData> battle;
    if (map)
        for (const auto& b : map->ActivityBattleDataList())
            if (b && b->BattleStaticId == battleId) {
                battle = b;
                break;
            }
    // A battle can only have been found through a non-null map, so past this block map may be
    // dereferenced without a further test.
    if (!battle) {
        parts::Toast(CompositeFormat::FillPlaceholders(LANG(70), {map ? map->TargetMapId() : std::string(), battleId}));
        return;
    }
    const bool resting = InfoStage() == ActivityStage::Resting;
    const bool boss = battle->Property && battle->Property->IsBoss();
    const bool commonsBeaten = map->IsAllCommonKilled();
    if (NodeImg) {
        if (battle->Property)
            if (auto image = battle->Property->ImgPath()) parts::SetActivityImage(NodeImg.get(), *image);
        // A scale of -1 on x mirrors the image horizontally.
        NodeImg->transform().set_local_scale({-1, 1, 1});
    }
    parts::SetShown(KilledTips.get(), battle->IsBeaten && !resting);
    // Just the boss node can be locked, and it stays so until the ordinary battles are beaten.
    const bool locked = boss && !commonsBeaten && !resting;
    parts::SetShown(LockImg.get(), locked);
    // If a boss counts as beaten while still locked, both tints run and the second one remains.
    if (locked) InfoTint(NodeImg.get(), "#000000FF");
    // After the black one.
    if (battle->IsBeaten && !resting) InfoTint(NodeImg.get(), kBeatenTint);
    // Lit on a boss that is open and not yet beaten. It requires commonsBeaten while the lock
    // requires the opposite, so a node does not show fire and lock together.
    const bool fire = !resting && battle->Property &&
                      battle->Property->BattleType == static_cast<int>(ActivityBattleType::Boss) && commonsBeaten &&
                      !battle->IsBeaten;
    parts::SetShown(BossFire1.get(), fire);
    parts::SetShown(BossFire2.get(), fire);
}

// ---------------------------------------------------------------- the dialog

void ActivityInfoDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityInfoDialogCtrl>& c) {
    using D = ActivityInfoDialogCtrl;
    c.field("RawBg", &D::RawBg);
    c.field("CloseButton", &D::CloseButton);
    c.field("ActivityStageText", &D::ActivityStageText);
    c.field("ActivityStageButton", &D::ActivityStageButton);
    c.field("ActivityTitleBg", &D::ActivityTitleBg);
    c.field("CountDownImg", &D::CountDownImg);
    c.field("CountDownText", &D::CountDownText);
    c.field("RestingMark", &D::RestingMark);
    c.field("MapContent", &D::MapContent);
    c.field("MapTitleText", &D::MapTitleText);
    c.field("BossNameText", &D::BossNameText);
    c.field("BossLevelText", &D::BossLevelText);
    c.field("StarContent", &D::StarContent);
    c.field("BossImg", &D::BossImg);
    c.field("BossImgButton", &D::BossImgButton);
    c.field("BossRestingMark", &D::BossRestingMark);
    c.field("MapNameText", &D::MapNameText);
    c.field("BossStateText", &D::BossStateText);
    c.field("BossStateButton", &D::BossStateButton);
    c.field("BossHpSlider", &D::BossHpSlider);
    c.field("BossHpFillImg", &D::BossHpFillImg);
    c.field("MapLockImg", &D::MapLockImg);
    c.field("SendToMapButton", &D::SendToMapButton);
    c.field("SendToMapText", &D::SendToMapText);
    c.field("KillRecordButton", &D::KillRecordButton);
    c.field("BeginTipsText", &D::BeginTipsText);
    c.field("ProgressBarButton", &D::ProgressBarButton);
    c.field("NodeContent", &D::NodeContent);
    c.field("NonFightingTipsText", &D::NonFightingTipsText);
    c.field("GradeTipsText", &D::GradeTipsText);
    c.field("GradeMailTipsText", &D::GradeMailTipsText);
    c.field("GradeNoAwardText", &D::GradeNoAwardText);
    c.field("GradeNoAwardButton", &D::GradeNoAwardButton);
    c.field("GradeExploitImg", &D::GradeExploitImg);
    c.field("GradeFirstTipsText", &D::GradeFirstTipsText);
    c.field("GradeTreasureBox", &D::GradeTreasureBox);
    c.field("GradeExploitText", &D::GradeExploitText);
    c.field("GradeGrowText", &D::GradeGrowText);
    c.field("GradeGrowButton", &D::GradeGrowButton);
    c.field("GradeNextTipsText", &D::GradeNextTipsText);
    c.field("GradeImg", &D::GradeImg);
    c.field("GradeReachText", &D::GradeReachText);
    c.field("RankTipsText", &D::RankTipsText);
    c.field("RankMailTipsText", &D::RankMailTipsText);
    c.field("RankNoAwardText", &D::RankNoAwardText);
    c.field("RankNoAwardButton", &D::RankNoAwardButton);
    c.field("RankNoExploitText", &D::RankNoExploitText);
    c.field("RankExploitImg", &D::RankExploitImg);
    c.field("RankClosestTipsText", &D::RankClosestTipsText);
    c.field("RankFirstTipsText", &D::RankFirstTipsText);
    c.field("RankTreasureBox", &D::RankTreasureBox);
    c.field("RankExploitText", &D::RankExploitText);
    c.field("RankImg", &D::RankImg);
    c.field("RankGrowText", &D::RankGrowText);
    c.field("RankGrowButton", &D::RankGrowButton);
    c.field("RankNumText", &D::RankNumText);
    c.field("RankReachText", &D::RankReachText);
    c.method("OnClickClose", &D::OnClickClose);
}

// Used for the captures of callbacks that may run after the dialog is closed: a request in flight
// then does not keep the dialog alive. The cast is needed because shared_from_this yields a base
// type.
std::weak_ptr<ActivityInfoDialogCtrl> ActivityInfoDialogCtrl::Weak() {
    return std::static_pointer_cast<ActivityInfoDialogCtrl>(shared_from_this());
}

// The pointer comes back even when Init found no activity and has already closed the dialog again,
// so a non-null result does not mean that it is open.
std::shared_ptr<ActivityInfoDialogCtrl> ActivityInfoDialogCtrl::Show() {
    auto dialog = LogicUtils::AddHotChild<ActivityInfoDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (dialog) dialog->Init();
    return dialog;
}

// One-time setup. The lookup data is gathered before RefreshWholePanel, because the sections drawn
// from there read the map names, the round images and the rank award rows. The two requests are
// sent here once, and their replies fill dictionaries that the sections consult.
void ActivityInfoDialogCtrl::Init() {
    const auto activity = InfoActivity();
    if (!activity) {
        parts::Toast(LANG(25));
        OnClickClose();
        return;
    }
    // Hands the activity's remaining time to the shared timer, from which the countdown text and
    // the stage toast read it.
    ActivityTimeManager::inst().RemainTime(activity->RemainTime());
    // Gets three entries even if a transform is missing, so that index i stands for round i + 1.
    // OnEnable also takes a non-empty list as the sign that Init has come this far.
    roundImages.clear();
    for (int i = 1; i <= 3; ++i) {
        RoundImage round;
        if (gameObject)
            if (eng::Transform* t = gameObject->transform().find(kInfoRoundImage + std::to_string(i))) {
                round.fill = eng::Ref<eng::Image>(t->owner().get<eng::Image>());
                if (eng::Transform* tips = t->find("ActivityProgressTipsText"))
                    round.tips = eng::Ref<eng::Text>(tips->owner().get<eng::Text>());
                if (eng::Transform* num = t->find("ActivityProgressNumText"))
                    round.num = eng::Ref<eng::Text>(num->owner().get<eng::Text>());
            }
        roundImages.push_back(round);
    }
    // Kept in child order, since ShowBossInfo lights the object at index i when the card has at
    // least i + 1 stars.
    StarGoList.clear();
    if (StarContent)
        for (int i = 0; i < StarContent->transform().child_count(); ++i)
            StarGoList.emplace_back(&StarContent->transform().child(i).owner());
    if (RawBg && gameObject) EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get());
    auto weak = Weak();
    InfoOnClick(CloseButton, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickClose();
    });

    // Map names by id. If the table cannot be read the dictionary stays empty and the texts show
    // an empty map name, while the dialog itself goes on.
    advMapIdNameDic.clear();
    try {
        if (const auto table = ZRSqlite::inst().CacheQuery(kMapTable))
            for (const auto& row : *table)
                if (row) advMapIdNameDic[InfoCell(row, "id")] = InfoCell(row, "mapName");
    } catch (const std::exception& e) {
        eng::log::error(std::string(kMapTable) + " cannot be read: " + eng::exception_text(e));
    }

    // The reply may come before or after a map is selected. If it comes first, ShowBossInfo finds
    // the record and draws the lock itself; otherwise ShowBossInfo leaves a callback in
    // GetAllMapOpenStateFinished, which is run below.
    TerritoryHelper::GetPlayerTerritoryInfo(
        Player::LocalPlayer().PlayerID(),
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            const eng::Json list = LogicUtils::TryGetListObject(reply, "playerTerritoryInfo");
            if (list.is_array())
                for (const eng::Json& record : list) {
                    // Caught per record, so the remaining territories are still stored when one
                    // does not parse.
                    try {
                        auto data = TerritoryDynData::Parse(record);
                        if (data) self->territoryDynDataDic[data->mapId] = data;
                    } catch (const std::exception& e) {
                        eng::log::error("playerTerritoryInfo: " + eng::exception_text(e));
                    }
                }
            // The callback is copied before the call, so it may be replaced while it runs. It is
            // empty as long as no section waits for the territory data.
            if (auto done = self->GetAllMapOpenStateFinished) done();
        },
        nullptr, "");

    // Without a client the request is skipped and the exploit dictionary stays empty, while the
    // rest of the dialog is still drawn.
    if (RpcClient* rpc = RpcClient::inst())
        rpc->Rpc(
            activity_commands::kPlayerAllMapExploit, eng::Json{{"activityId", activity->ActivityId()}},
            [weak](const eng::Json& reply) {
                auto self = weak.lock();
                if (!self || IsNone(self)) return;
                const eng::Json list = LogicUtils::TryGetListObject(reply, "dataList");
                // A reply without a list is logged but still falls through to the zero filling
                // below.
                if (list.is_array()) {
                    for (const eng::Json& e : list)
                        self->allMapExploitDic[LogicUtils::TryGetString(e, "map_id")] = InfoReplyInt(e, "exploit");
                } else {
                    eng::log::error(std::string(activity_commands::kPlayerAllMapExploit) + ": dataList is no list");
                }
                // Target maps that the reply leaves out get 0, and try_emplace keeps the values
                // just read. The grade section can then tell a map without exploit, which has an
                // entry of 0, from data that has not arrived, which has no entry.
                if (auto now = InfoActivity())
                    for (const std::string& map : now->TargetMapId()) self->allMapExploitDic.try_emplace(map, 0);
                // Runs the redraws that ShowExploitGradeAwardInfo registered while the dictionary
                // was still empty.
                self->GetAllMapExploitFinished.Call();
            },
            [](const std::string& err) { eng::log::error(err); });

    // Read once for the whole activity and before the first refresh, because OnRankSummary looks
    // up its award rows here.
    exploitRankAwardAllMapConfigDic = activity_info::ReadRankAwardRows(activity->ActivityId());
    InfoOnClick(SendToMapButton, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickSendToMap();
    });
    InfoOnClick(KillRecordButton, [weak] {
        // The map is read at the click and not captured, so the button follows the current
        // selection without being bound again.
        auto self = weak.lock();
        if (self && !IsNone(self) && self->selecteaActivityMapData)
            ActivityBossKillRecordDialogCtrl::Show(self->selecteaActivityMapData);
    });
    RefreshWholePanel();
    // Subscribes at once if the dialog is visible. If it is not, OnEnable does so later.
    Listen(gameObject && gameObject->active_in_hierarchy());
}

// Adds or removes the two event subscriptions. The flag makes repeated calls harmless, so Init,
// OnEnable, OnDisable, OnHide and OnClickClose can call it in any order without subscribing twice.
void ActivityInfoDialogCtrl::Listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    // The handlers are built anew on each call, so the removal below has to match them by object
    // and method and not by instance.
    auto countDown = NetEvent<>::Handler::bind(this, &ActivityInfoDialogCtrl::RefrehCountDownText);
    auto whole = NetEvent<>::Handler::bind(this, &ActivityInfoDialogCtrl::RefreshWholePanel);
    auto manager = ActivityManager::Existing();
    if (on) {
        ActivityTimeManager::inst().CountDownEverySec += countDown;
        if (manager) manager->ActivityDataChanged += whole;
    } else {
        ActivityTimeManager::inst().CountDownEverySec -= countDown;
        if (manager) manager->ActivityDataChanged -= whole;
    }
}

// May run before Init has filled anything. The empty list then holds the subscription back, since
// an event would otherwise redraw a dialog that is not set up; Init subscribes at its end.
void ActivityInfoDialogCtrl::OnEnable() {
    if (!roundImages.empty()) Listen(true);
}
void ActivityInfoDialogCtrl::OnDisable() { Listen(false); }
void ActivityInfoDialogCtrl::OnHide() { Listen(false); }

// Also the handler of ActivityDataChanged. It closes the dialog when the activity is gone.
// Otherwise the map items wait for the dynamic data, while the title is drawn at once from what is
// already known.
void ActivityInfoDialogCtrl::RefreshWholePanel() {
    if (!InfoActivity()) {
        OnClickClose();
        return;
    }
    auto weak = Weak();
    // The map list is rebuilt in the callback, because the items and sections read the battle
    // states that this call brings.
    ActivityManager::Instance().GetActivityDynamicData(
        [weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowAllMapItem();
        },
        true);
    ShowActivityStageTitleInfo();
}

// Chooses the title, its background and the click toast by stage. A stage outside the three cases
// leaves the strings empty.
void ActivityInfoDialogCtrl::ShowActivityStageTitleInfo() {
    const ActivityStage stage = InfoStage();
    std::string text, click, bg;
    switch (stage) {
        case ActivityStage::Preparatory:
            text = LANG(28), click = LANG(29), bg = "activity_dialog_title_bg_yellow";
            break;
        // No click text is set here because the fighting toast contains the remaining time and has
        // to be built at the click.
        case ActivityStage::Fighting:
            text = LANG(30), bg = "activity_dialog_title_bg_red";
            break;
        case ActivityStage::Resting:
            text = LANG(27), click = LANG(26), bg = "activity_dialog_title_bg_green";
            break;
        default:
            break;
    }
    parts::SetText(ActivityStageText.get(), text);
    if (ActivityTitleBg) ZRResourcesHelper::LoadSpriteToImage(ActivityTitleBg.get(), parts::kAtlas, bg);
    InfoOnClick(ActivityStageButton, [stage, click] {
        // The stage is the one from the last redraw, while the remaining time is read now. It is
        // split into minutes and seconds without padding: 125 gives "2" and "5".
        if (stage != ActivityStage::Fighting) return parts::Toast(click);
        const int remain = ActivityTimeManager::inst().RemainTime();
        parts::Toast(CompositeFormat::FillPlaceholders(LANG(31), {std::to_string(remain / 60), std::to_string(remain % 60)}));
    });
    // The image belongs to the fighting stage alone. The countdown text also shows while preparing
    // and gives way to the resting mark when resting.
    parts::SetShown(CountDownImg.get(), stage == ActivityStage::Fighting);
    parts::SetShown(CountDownText.get(), stage != ActivityStage::Resting);
    parts::SetShown(RestingMark.get(), stage == ActivityStage::Resting);
    // Fills the text now, so it does not stay blank or stale until the next tick of the timer.
    RefrehCountDownText();
}

// Runs on each tick of CountDownEverySec while the dialog listens, and is kept to a single text
// for that reason.
void ActivityInfoDialogCtrl::RefrehCountDownText() {
    parts::SetText(CountDownText.get(), activity_info::CountDownText(ActivityTimeManager::inst().RemainTime()));
}

// Rebuilds the map items and selects one. Preferred is the map the player is standing on in the
// adventure view, provided that it belongs to the activity; otherwise the first item created is
// taken. A redraw therefore chooses again and does not keep an earlier manual selection.
void ActivityInfoDialogCtrl::ShowAllMapItem() {
    if (MapContent) LogicUtils::ClearAllOldContents(MapContent->transform(), true);
    // Cleared together with the scene objects, so the dictionary does not keep items whose objects
    // were just removed.
    activityMapItemCtrlDic.clear();
    std::shared_ptr<ActivityMapItemCtrl> first;
    auto weak = Weak();
    for (const auto& [id, map] : ActivityManager::Instance().ActivityMapDataDic()) {
        auto item = ActivityMapItemCtrl::Show(MapContent ? &MapContent->transform() : nullptr, map,
                                              [weak](const std::string& mapId) {
                                                  if (auto self = weak.lock(); self && !IsNone(self)) self->SelectMap(mapId);
                                              });
        if (!item) continue;
        activityMapItemCtrlDic[id] = item;
        // The fallback follows the order of the manager's dictionary and skips items that could
        // not be created.
        if (!first) first = item;
    }
    std::shared_ptr<ActivityMapItemCtrl> chosen;
    auto model = UIRoot::model();
    const auto activity = InfoActivity();
    // The tilemap's current map counts just while the UI is in the "Adventure" mode.
    if (model && model->cmd == "Adventure" && activity)
        if (auto shown = TilemapDialog::Current_Map_ID()) {
            const auto& targets = activity->TargetMapId();
            const auto item = activityMapItemCtrlDic.find(*shown);
            // The map has to be a target of the activity and also have an item; being a target
            // alone does not guarantee that one was created.
            if (std::find(targets.begin(), targets.end(), *shown) != targets.end() && item != activityMapItemCtrlDic.end())
                chosen = item->second;
        }
    if (!chosen) chosen = first;
    // With no item at all nothing is selected, and the sections keep what they showed.
    if (!chosen) return;
    // Selecting through the toggle lets the item's own listener show its mark and call SelectMap.
    // Without a toggle there is no listener, so SelectMap is called directly.
    if (chosen->ItemToggle) {
        // Already on (a redraw of the same items): select it all the same.
        if (chosen->ItemToggle->is_on()) chosen->ItemToggle->set_is_on_without_notify(false);
        chosen->ItemToggle->set_is_on(true);
    } else if (chosen->data) {
        SelectMap(chosen->data->TargetMapId());
    }
}

// Entry point for a change of map. The data is stored before the redraw because the sections take
// the map from the member and not from an argument.
void ActivityInfoDialogCtrl::SelectMap(const std::string& mapId) {
    selecteaActivityMapData = ActivityManager::Instance().GetActivityMapData(mapId);
    RefreshMapDataInfoUI();
}

// The grade and rank sections come last and may be completed later by a reply; the others draw
// from data already held.
void ActivityInfoDialogCtrl::RefreshMapDataInfoUI() {
    parts::SetText(MapTitleText.get(), LANG(18) + parts::BossName(selecteaActivityMapData));
    ShowBossInfo();
    ShowMapBattleProgress();
    ShowExploitGradeAwardInfo();
    ShowExploitRankAwardInfo();
}

// Draws the boss card, stars, health and state text, and settles whether the map lock can be drawn
// now. Without a map it returns and leaves the earlier content.
void ActivityInfoDialogCtrl::ShowBossInfo() {
    const auto& map = selecteaActivityMapData;
    if (!map) return;
    auto card = InfoBossCard(map);
    parts::SetText(BossNameText.get(), parts::BossName(map));
    parts::SetText(BossLevelText.get(), "Lv" + std::to_string(card ? card->card_level : 0));
    // Star index i is lit from i + 1 stars on: a card with 3 stars lights indices 0, 1 and 2.
    // Without a card they all go dark.
    for (size_t i = 0; i < StarGoList.size(); ++i)
        if (StarGoList[i]) StarGoList[i]->set_active(card && card->card_star >= static_cast<int>(i + 1));
    auto boss = map->MapBossAdvBattleData();
    if (BossImg && boss && boss->Property)
        if (auto image = boss->Property->ImgPath()) ZRResourcesHelper::LoadSpriteToImage(BossImg.get(), parts::kAtlas, *image);
    // The card is captured as a shared pointer, so it stays valid for the click even if the
    // selection has moved on.
    InfoOnClick(BossImgButton, [card] {
        if (card) CardHooks::inst().showCardDetailInfo(card, nullptr);
    });
    const ActivityStage stage = InfoStage();
    parts::SetShown(BossRestingMark.get(), stage == ActivityStage::Resting);
    const auto name = advMapIdNameDic.find(map->TargetMapId());
    const std::string mapName = name != advMapIdNameDic.end() ? name->second : std::string();
    parts::SetText(MapNameText.get(), mapName);
    // Territory records are keyed by number while the activity names its maps by string. An id
    // that does not parse leaves the key at 0.
    int32_t mapKey = 0;
    try {
        mapKey = eng::cs::parse_int32(map->TargetMapId());
    } catch (const eng::Exception&) {
    }
    // With a record present the lock is drawn now, otherwise when the territory reply comes in.
    // Just one callback is kept, so a later selection replaces the earlier one; ShowMapUnlock
    // reads the selected map when it runs and thus draws the latest.
    if (territoryDynDataDic.count(mapKey)) {
        ShowMapUnlock();
    } else {
        auto weak = Weak();
        GetAllMapOpenStateFinished = [weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowMapUnlock();
        };
    }
    const bool commonsBeaten = map->IsAllCommonKilled();
    // Stays empty in one case: the fighting stage is on, the ordinary battles are beaten and the
    // boss is alive. The empty text then doubles as the sign that the boss can be fought, which
    // hides the label and keeps the colours below.
    std::string state;
    if (map->IsBossKilled()) state = LANG(41);
    else if (!(commonsBeaten && stage == ActivityStage::Fighting)) state = LANG(42);
    parts::SetText(BossStateText.get(), state);
    parts::SetShown(BossStateText.get(), !state.empty());
    // Explains the missing condition while ordinary battles remain. Once they are beaten the click
    // does nothing.
    InfoOnClick(BossStateButton, [commonsBeaten, mapName] {
        if (!commonsBeaten) parts::Toast(CompositeFormat::FillPlaceholders(LANG(44), {mapName}));
    });
    if (BossHpSlider && boss) {
        // The range is set before the value so that the value is applied to this boss's range and
        // not the previous one's. With 1000 total and 300 damage the slider stands at 700.
        BossHpSlider->set_range(0, static_cast<float>(boss->TotalHp));
        BossHpSlider->set_value(static_cast<float>(boss->TotalHp - boss->TotalDamage));
    }
    // Image and health bar turn grey whenever a state text is shown, that is, whenever the boss
    // cannot be fought now.
    const bool grey = !state.empty();
    if (BossImg) LogicUtils::SetUI2Gray(BossImg->owner(), grey);
    if (BossHpFillImg) LogicUtils::SetUI2Gray(BossHpFillImg->owner(), grey);
}

// True just when a territory record exists for the selected map and its flag is Own. No selection,
// an id that is no number, a missing record and a null record all count as not open.
bool ActivityInfoDialogCtrl::IsMapOpen() const {
    if (!selecteaActivityMapData) return false;
    try {
        const auto found = territoryDynDataDic.find(eng::cs::parse_int32(selecteaActivityMapData->TargetMapId()));
        return found != territoryDynDataDic.end() && found->second &&
               found->second->territoryFlag == TerritoryFlag::Own;
    } catch (const eng::Exception&) {
        return false;
    }
}

// Draws the lock and the travel button for the selected map. It runs from ShowBossInfo or from the
// territory reply, so it takes everything from current state.
void ActivityInfoDialogCtrl::ShowMapUnlock() {
    const bool open = IsMapOpen();
    parts::SetShown(MapLockImg.get(), !open);
    parts::SetText(SendToMapText.get(), LANG(32));
    const ActivityStage stage = InfoStage();
    // The button is hidden while resting or preparing; whether it can be pressed depends
    // separately on the map being open.
    parts::SetShown(SendToMapButton.get(), stage != ActivityStage::Resting && stage != ActivityStage::Preparatory);
    if (SendToMapButton) {
        SendToMapButton->interactable = open;
        LogicUtils::SetUI2Gray(SendToMapButton->owner(), !open);
    }
}

// Checks in this order: a team member who is not the leader is turned away first, then a map that
// is not open. After that the player has to confirm in a modal.
void ActivityInfoDialogCtrl::OnClickSendToMap() {
    const auto& team = TeamManager::Instance().CurrenTeamCtrl();
    if (team && !team->LocalPlayerIsTeamLeader()) return parts::Toast(LANG(45));
    // Asked again at the click, since the button shows the state of its last redraw. It also
    // answers false when no map is selected.
    if (!IsMapOpen()) return parts::Toast(LANG(46));
    if (!selecteaActivityMapData) return;
    // Copied, so the confirmation leads to the map chosen at the click even if the selection
    // changes while the modal is open.
    const std::string mapId = selecteaActivityMapData->TargetMapId();
    const auto name = advMapIdNameDic.find(mapId);
    auto weak = Weak();
    AlertManager::ShowModal(
        CompositeFormat::FillPlaceholders(LANG(47), {name != advMapIdNameDic.end() ? name->second : std::string()}),
        ZRCallBackVoid([weak, mapId] {
            // The jump does not need the dialog and takes place even if it has gone; just the
            // closing depends on it.
            AdventureView::JumpToAdvMapTile(mapId, "");
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickClose();
        }));
}

// Rebuilds the nodes of the selected map and the bar of the current round. The battle list is
// sorted in place first, so the nodes appear with beaten battles in front and the boss last.
void ActivityInfoDialogCtrl::ShowMapBattleProgress() {
    // The placeholder receives an opening colour tag; no closing tag is passed here.
    parts::SetText(BeginTipsText.get(), CompositeFormat::FillPlaceholders(LANG(33), {"<color=#F06C53FF>"}));
    InfoOnClick(ProgressBarButton, [] { InfoStageToast(); });
    if (NodeContent) LogicUtils::ClearAllOldContents(NodeContent->transform(), true);
    const auto& map = selecteaActivityMapData;
    // The old nodes are already cleared at this point, so without a selection the bar stays empty.
    if (!map) {
        eng::log::warning("还没有选中任何地图");
        return;
    }
    // The manager's list itself, as the screens after this one read it.
    activity_info::SortBattleList(map->activityBattleDataList);
    int beaten = 0;
    for (const auto& battle : map->ActivityBattleDataList()) {
        if (!battle) continue;
        // A bool added to an int, so each beaten battle counts 1 and the boss is included.
        beaten += battle->IsBeaten;
        ActivityProcessBarNodeItemCtrl::Show(NodeContent ? &NodeContent->transform() : nullptr, battle->BattleStaticId, map);
    }
    const ActivityStage stage = InfoStage();
    parts::SetShown(NonFightingTipsText.get(), stage != ActivityStage::Fighting);
    // Stays empty in the fighting stage, where the label is hidden, and for a closed activity.
    std::string tips;
    if (stage == ActivityStage::Resting) tips = CompositeFormat::FillPlaceholders(LANG(36), {"<color=#BDDAD6FF>"});
    else if (stage == ActivityStage::Preparatory) tips = CompositeFormat::FillPlaceholders(LANG(37), {"<color=#BDDAD6FF>"});
    parts::SetText(NonFightingTipsText.get(), StringHelper::StoredLineBreaks(tips));
    const int total = static_cast<int>(map->ActivityBattleDataList().size());
    // Of the three bars the one for the current round is shown, and just while fighting. Its tips
    // and number texts were found beneath it in Init, so hiding the bar's object hides them as
    // well.
    for (size_t i = 0; i < roundImages.size(); ++i) {
        const RoundImage& round = roundImages[i];
        const int number = static_cast<int>(i) + 1;
        const bool shown = number == map->CurRoundNum() && stage == ActivityStage::Fighting;
        parts::SetShown(round.fill.get(), shown);
        if (!shown) continue;
        if (round.fill) round.fill->set_fill_amount(activity_info::ProgressFill(beaten, total));
        // With 3 of 5 battles beaten the text reads "(3/5)" beside a fill of 0.6.
        parts::SetText(round.num.get(), "(" + std::to_string(beaten) + "/" + std::to_string(total) + ")");
        // Rounds 1, 2 and 3 use the texts 38, 39 and 40.
        parts::SetText(round.tips.get(), LANG(37 + number));
    }
}

// True once the boss of the final round is beaten. With a maximum of 3, a beaten boss in round 2
// still gives false, because the current round has to equal the maximum.
bool ActivityInfoDialogCtrl::LastRoundWon() const {
    const auto& map = selecteaActivityMapData;
    if (!map || map->CurRoundNum() != map->MaxRepeatRoundTimes()) return false;
    auto boss = map->MapBossAdvBattleData();
    return boss && boss->IsBeaten;
}

// Shared by the grade and rank sections, which pass their own pair of texts. Winning is tested
// before the stage, so a won final round keeps its text while resting. Otherwise resting and
// preparing share one text, and other stages show the round, such as "2/3". Without a map the
// reach text is left as it is.
void ActivityInfoDialogCtrl::ShowLastRoundState(eng::Text* grow, eng::Text* reach) {
    const auto& map = selecteaActivityMapData;
    const bool won = LastRoundWon();
    const char* colour = won ? kInfoWonColour : kInfoPlainColour;
    InfoTint(grow, colour);
    InfoTint(reach, colour);
    const ActivityStage stage = InfoStage();
    if (won) parts::SetText(reach, LANG(56));
    else if (stage == ActivityStage::Resting || stage == ActivityStage::Preparatory) parts::SetText(reach, LANG(57));
    else if (map)
        parts::SetText(reach, std::to_string(map->CurRoundNum()) + "/" + std::to_string(map->MaxRepeatRoundTimes()));
}

// Draws the parts that depend on the stage and boss alone, then hands over to
// ShowExploitGradeAwardDnyInfo for those that need the exploit figure.
void ActivityInfoDialogCtrl::ShowExploitGradeAwardInfo() {
    const ActivityStage stage = InfoStage();
    parts::SetText(GradeTipsText.get(), LANG(48));
    parts::SetText(GradeMailTipsText.get(), LANG(stage == ActivityStage::Resting ? 52 : 49));
    parts::SetText(GradeNoAwardText.get(), LANG(50));
    parts::SetShown(GradeExploitImg.get(), stage != ActivityStage::Preparatory);
    parts::SetShown(GradeFirstTipsText.get(), stage == ActivityStage::Preparatory);
    auto boss = selecteaActivityMapData ? selecteaActivityMapData->MapBossAdvBattleData() : nullptr;
    parts::SetText(GradeFirstTipsText.get(), (boss && boss->Property ? boss->Property->Name : std::string()) + LANG(51));
    // An empty dictionary means that the exploit reply has not been stored yet. The listener
    // repeats the dynamic part when it has; the direct call below then stops at its lookup.
    if (allMapExploitDic.empty()) {
        auto weak = Weak();
        GetAllMapExploitFinished.AddListener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowExploitGradeAwardDnyInfo();
        });
    }
    ShowExploitGradeAwardDnyInfo();
}

// Draws the grade for the selected map's exploit. It runs directly on selection and again from the
// exploit reply, so it reads the selection and the activity anew.
void ActivityInfoDialogCtrl::ShowExploitGradeAwardDnyInfo() {
    const auto& map = selecteaActivityMapData;
    const auto activity = InfoActivity();
    if (!map || !activity) return;
    const std::string mapId = map->TargetMapId();
    const auto found = allMapExploitDic.find(mapId);
    if (found == allMapExploitDic.end()) {
        eng::log::error("没有找到mapId:" + mapId + "的战功数据");
        return;
    }
    const int32_t exploit = found->second;
    const ActivityStage stage = InfoStage();
    const activity_info::GradeScan scan = activity_info::ScanGrades(activity->ActivityId(), exploit);
    // Before the fighting starts there is no reached grade to show, so the highest one is
    // presented as a preview.
    const ZRSqliteRowPtr shown = stage == ActivityStage::Preparatory ? scan.top : scan.current;
    parts::SetShown(GradeNoAwardText.get(), !shown);
    // The box also shows while preparing if the table gave no row, because it opens the grade
    // list.
    parts::SetShown(GradeTreasureBox.get(), shown || stage == ActivityStage::Preparatory);
    parts::SetShown(GradeMailTipsText.get(), shown != nullptr);
    parts::SetText(GradeExploitText.get(), std::to_string(exploit));
    parts::SetShown(GradeGrowText.get(), shown != nullptr);
    // No next row remains once the highest grade is reached, and the hint disappears. The text set
    // below is then just the prefix, out of sight.
    parts::SetShown(GradeNextTipsText.get(), scan.next && stage != ActivityStage::Preparatory);
    parts::SetText(GradeNextTipsText.get(), LANG(53) + InfoCell(scan.next, "needExploit"));
    if (GradeImg)
        ZRResourcesHelper::LoadSpriteToImage(GradeImg.get(), parts::kAtlas,
                                             shown ? InfoCell(shown, "gradeImg") : std::string("exploit_level_none"));
    // Falls back to the next grade's rate when none is reached; the text itself was hidden above
    // in that case.
    parts::SetText(GradeGrowText.get(), "X" + InfoCell(shown ? shown : scan.next, "killAllRoundBossGrowRate"));
    // Id and exploit are copied into the handler, so the grade dialog opens with the values drawn
    // here.
    auto openGrades = [mapId, exploit] { ActivityExploitGradeDialogCtrl::Show(mapId, exploit); };
    InfoOnClick(GradeNoAwardButton, openGrades);
    InfoOnClick(GradeTreasureBox, openGrades);
    const bool won = LastRoundWon();
    const std::string rounds = std::to_string(map->MaxRepeatRoundTimes()), bossName = parts::BossName(map);
    // Round state, round count and boss name are fixed at the redraw; a later change reaches the
    // toast with the next one.
    InfoOnClick(GradeGrowButton, [won, rounds, bossName] {
        parts::Toast(won ? LANG(54) : CompositeFormat::FillPlaceholders(LANG(55), {rounds, bossName}));
    });
    ShowLastRoundState(GradeGrowText.get(), GradeReachText.get());
}

// Draws the fixed texts first and then asks for the local player's rank. The figures themselves
// follow in OnRankSummary, and until then the section keeps its earlier ones.
void ActivityInfoDialogCtrl::ShowExploitRankAwardInfo() {
    const ActivityStage stage = InfoStage();
    parts::SetText(RankTipsText.get(), LANG(58));
    parts::SetText(RankMailTipsText.get(), LANG(stage == ActivityStage::Resting ? 63 : 59));
    parts::SetText(RankNoAwardText.get(), LANG(60));
    parts::SetText(RankNoExploitText.get(), LANG(62));
    parts::SetShown(RankExploitImg.get(), stage != ActivityStage::Preparatory);
    parts::SetShown(RankClosestTipsText.get(), stage != ActivityStage::Preparatory);
    parts::SetShown(RankFirstTipsText.get(), stage == ActivityStage::Preparatory);
    const auto& map = selecteaActivityMapData;
    auto boss = map ? map->MapBossAdvBattleData() : nullptr;
    parts::SetText(RankFirstTipsText.get(), (boss && boss->Property ? boss->Property->Name : std::string()) + LANG(61));
    const auto activity = InfoActivity();
    if (!map || !activity) return;
    const std::string mapId = map->TargetMapId();
    auto openRanks = [mapId] { ActivityRankDialogCtrl::Show(mapId); };
    // Bound before the request, so the rank list can be opened without a client and before the
    // reply has come.
    InfoOnClick(RankNoAwardButton, openRanks);
    InfoOnClick(RankTreasureBox, openRanks);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    auto weak = Weak();
    // The map id travels with the callback because the player may select another map before the
    // reply arrives; OnRankSummary compares it with the selection.
    rpc->Rpc(
        activity_commands::kLoclPlayerExploitRankAward, eng::Json{{"activityId", activity->ActivityId()}, {"mapId", mapId}},
        [weak, mapId](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnRankSummary(mapId, reply);
        },
        [](const std::string& err) { eng::log::error(err); });
}

// Draws rank, exploit, the closest competitor and the award from the reply. Stage and final-round
// state are taken at arrival, not at the time of the request.
void ActivityInfoDialogCtrl::OnRankSummary(const std::string& mapId, const eng::Json& reply) {
    // A reply for a map no longer selected draws nothing.
    if (!selecteaActivityMapData || selecteaActivityMapData->TargetMapId() != mapId) return;
    const ActivityStage stage = InfoStage();
    const int32_t myExploit = InfoReplyInt(reply, "myExploit");
    int32_t rank = InfoReplyInt(reply, "myRankNum");
    // If the field is absent both closest values are 0, and the hint is hidden by the test on
    // closestExploit below.
    const bool closest = reply.is_object() && reply.contains("closestExploit");
    const int32_t closestExploit = closest ? InfoReplyInt(reply, "closestExploit") : 0;
    const int32_t closestRank = closest ? InfoReplyInt(reply, "closestRankNum") : 0;
    // While preparing, the award for first place is shown as a preview whatever rank the reply
    // gives. This has to precede the award lookup and the test for an empty result.
    if (stage == ActivityStage::Preparatory) rank = 1;
    parts::SetShown(RankClosestTipsText.get(), closestExploit != 0 && stage != ActivityStage::Preparatory);
    parts::SetText(RankClosestTipsText.get(), CompositeFormat::FillPlaceholders(
                                                  LANG(64), {std::to_string(closestRank), std::to_string(closestExploit)}));
    parts::SetText(RankExploitText.get(), std::to_string(myExploit));
    // Both must be 0. A player with exploit but without a rank does not get the two empty-state
    // texts.
    const bool nothing = rank == 0 && myExploit == 0;
    parts::SetShown(RankNoAwardText.get(), nothing);
    parts::SetShown(RankNoExploitText.get(), nothing);
    const ZRSqliteRowPtr award = activity_info::GetExploitRankConfig(exploitRankAwardAllMapConfigDic, mapId, rank);
    parts::SetShown(RankMailTipsText.get(), award != nullptr);
    parts::SetShown(RankTreasureBox.get(), award || stage == ActivityStage::Preparatory);
    parts::SetShown(RankImg.get(), rank != 0);
    if (rank != 0) {
        const auto rows = exploitRankAwardAllMapConfigDic.find(mapId);
        // A ranked player outside the award ranges still gets an image, taken from the map's last
        // row. With rows ending at rank 10, rank 12 finds no award but uses that row's picture,
        // while the mail hint and the growth text stay hidden because they depend on award.
        ZRSqliteRowPtr shown = award;
        if (rows == exploitRankAwardAllMapConfigDic.end() || rows->second.empty())
            eng::log::error("“t_activity_exploit_rank_award 表中没有" + mapId + "地图的配置");
        else if (!shown)
            shown = rows->second.back().second;
        if (RankImg && shown) parts::SetActivityImage(RankImg.get(), InfoCell(shown, "rankImg"));
        parts::SetText(RankGrowText.get(), "X" + InfoCell(shown, "killAllRoundBossGrowRate"));
        const bool won = LastRoundWon();
        const std::string rounds = std::to_string(selecteaActivityMapData->MaxRepeatRoundTimes());
        const std::string bossName = parts::BossName(selecteaActivityMapData);
        InfoOnClick(RankGrowButton, [won, rounds, bossName] {
            parts::Toast(won ? LANG(65) : CompositeFormat::FillPlaceholders(LANG(66), {rounds, bossName}));
        });
        // Ranks 1 to 3 show just the image; from 4 on the number is shown too.
        parts::SetShown(RankNumText.get(), rank > 3);
        parts::SetText(RankNumText.get(), std::to_string(rank));
    }
    // Outside the block above, so that a player without a rank also has the growth text hidden and
    // the reach text redrawn.
    parts::SetShown(RankGrowText.get(), award != nullptr);
    ShowLastRoundState(RankGrowText.get(), RankReachText.get());
}

// Unsubscribes before destroying, because the time manager and the activity manager live on and
// their handlers are bound to this object. Init also calls it when no activity exists, before
// anything was subscribed.
void ActivityInfoDialogCtrl::OnClickClose() {
    Listen(false);
    if (gameObject) eng::destroy(*gameObject);
}
