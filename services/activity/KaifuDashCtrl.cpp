/*
 * Runs the opening-server race dialog, with live rankings per race, and a preview dialog that
 * lists the awards per rank. Both share a base that wires the grid, close button and scroll area,
 * plays the opening animation and then calls Load. Awards come from the local database, one list
 * per race in rank order, and a race whose list is empty gets no tab. In the race dialog the
 * server's dates must arrive before the tabs are built, because finished races have their lists
 * emptied first. Turning a tab on selects the race, fills the row list and has the grid render it
 * page by page.
 */
#include "services/activity/KaifuDashCtrl.h"

#include <algorithm>
#include <exception>

#include "data/CommonModule.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtilTime.h"
#include "modes/arena/ArenaRecords.h"
#include "modes/rank/RankTabs.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "player/ResUtils.h"
#include "services/activity/ActivityPanel.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/anim/UIUtilities.h"
#include "ui/lists/UIGrid.h"

namespace {

// Text ids for LANG. The arena race has a separate id for its title, while the other two races use
// their tab label as the title too.
constexpr int kKaifuFightingLabel = 1040, kKaifuDiscoveryLabel = 1039, kKaifuArenaLabel = 1038, kKaifuArenaTitle = 778;
constexpr int kKaifuRankText = 1032, kKaifuNotRanked = 1033, kKaifuWindowText = 1240;
constexpr int kKaifuPreviewFighting = 1235, kKaifuPreviewDiscovery = 1236, kKaifuPreviewArena = 1237;

// The result is the key into endDate and desc, so it must match the "type" the server sends.
// ReadAwards compares the table's type column with the same three words. None gives an empty
// string.
const char* KaifuRaceName(RankType type) {
    switch (type) {
        case RankType::Fighting: return "Fighting";
        case RankType::Arena: return "Arena";
        case RankType::DiscoveryProgress: return "Discovery";
        case RankType::None: break;
    }
    return "";
}

// std::to_string writes six decimals, and the trailing zeros are cut: 12.5 becomes "12.500000",
// then "12.5". For 3 the cut leaves "3.", so the bare point is dropped as well. The point also
// stops the cut, so 100 keeps its own zeros.
std::string KaifuNumber(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The race's tab in the group of `parent`; `on` runs when it turns on.
template <class Tab>
void KaifuTab(eng::Transform* parent, const std::string& label, std::function<void()> on) {
    auto tab = Tab::Show(parent, label);
    if (!tab || !tab->toggle) return;
    // The event also fires when a tab turns off, for instance because another one was picked.
    // Those calls are ignored, so one switch runs one `on`.
    tab->toggle->on_value_changed.add_listener([on](bool value) {
        if (value) on();
    });
}

}  // namespace

// ---------------------------------------------------------------- rows and tabs

void KaifuDashItem::RegisterMembers(eng::rt::ClassBuilder<KaifuDashItem>& c) {
    c.field("imgBG", &KaifuDashItem::imgBG);
    c.field("imgRank", &KaifuDashItem::imgRank);
    c.field("playerHeadBG", &KaifuDashItem::playerHeadBG);
    c.field("playerHead", &KaifuDashItem::playerHead);
    c.field("rankTxt", &KaifuDashItem::rankTxt);
    c.field("lvTxt", &KaifuDashItem::lvTxt);
    c.field("playerName", &KaifuDashItem::playerName);
    c.field("playerTitle", &KaifuDashItem::playerTitle);
    c.field("score", &KaifuDashItem::score);
    c.field("go_award", &KaifuDashItem::go_award);
}

// Ranks 1 to 3 have a medal picture, so rank 2 loads "No_2". For any other rank the image is
// hidden rather than left with the picture of an earlier rank.
void KaifuDashItem::ShowMedal(int rank) {
    if (!imgRank) return;
    const bool medal = rank >= 1 && rank <= 3;
    if (medal) ZRResourcesHelper::LoadSpriteToImage(imgRank.get(), "DrillGround", "No_" + std::to_string(rank));
    imgRank->owner().set_active(medal);
}

void KaifuDashItem::ShowAwards(const std::string& award) {
    if (!go_award) return;
    // The old awards go first; without this, showing awards again on the same row would add to
    // those already there.
    LogicUtils::ClearAllOldContents(go_award->transform(), true);
    for (const auto& a : ActivityLobbyPanel::AwardsOf(award)) {
        auto item = AwardResItemCtrl::Show(&go_award->transform(), a, true, nullptr, true, true, true, nullptr);
        if (item && item->gameObject) item->gameObject->transform().set_local_scale({0.75f, 0.75f, 0.75f});
    }
}

void KaifuDashToggle::RegisterMembers(eng::rt::ClassBuilder<KaifuDashToggle>& c) {
    c.field("toggle", &KaifuDashToggle::toggle);
    c.field("descTxt", &KaifuDashToggle::descTxt);
}

std::shared_ptr<KaifuDashToggle> KaifuDashToggle::Show(eng::Transform* parent, const std::string& desc) {
    auto tab = LogicUtils::AddHotChild<KaifuDashToggle>(parent, kPath, false);
    if (tab) tab->Init(parent, desc);
    return tab;
}

// The toggle joins the ToggleGroup found on the parent's own object, so that object has to carry
// the group for the tabs to switch each other off.
void KaifuDashToggle::Init(eng::Transform* parent, const std::string& desc) {
    if (toggle && parent) toggle->set_group(parent->owner().get<eng::ToggleGroup>());
    if (descTxt) descTxt->text = desc;
}

void KaifuDashPreviewToggle::RegisterMembers(eng::rt::ClassBuilder<KaifuDashPreviewToggle>& c) {
    c.field("normalColor", &KaifuDashPreviewToggle::normalColor);
    c.field("selectedColor", &KaifuDashPreviewToggle::selectedColor);
}

std::shared_ptr<KaifuDashPreviewToggle> KaifuDashPreviewToggle::Show(eng::Transform* parent, const std::string& desc) {
    auto tab = LogicUtils::AddHotChild<KaifuDashPreviewToggle>(parent, kPath, false);
    if (!tab) return nullptr;
    tab->Init(parent, desc);
    // The listener below reports later changes only, so the label gets its colour for the starting
    // state here.
    tab->IsSelectedItem(tab->toggle && tab->toggle->is_on());
    if (tab->toggle) {
        // The weak pointer keeps the listener from holding the tab alive, and the lock makes a
        // late event harmless once the tab is gone.
        std::weak_ptr<KaifuDashPreviewToggle> weak = tab;
        tab->toggle->on_value_changed.add_listener([weak](bool on) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->IsSelectedItem(on);
        });
    }
    return tab;
}

void KaifuDashPreviewToggle::IsSelectedItem(bool on) {
    if (descTxt) descTxt->set_color(ZRUtilColor::HexStringToColorRGBA(on ? selectedColor : normalColor));
}

// ---------------------------------------------------------------- the shared part

void KaifuDashBase::RegisterMembers(eng::rt::ClassBuilder<KaifuDashBase>& c) {
    c.field("contents", &KaifuDashBase::contents);
    c.field("toggleParent", &KaifuDashBase::toggleParent);
    c.field("rect", &KaifuDashBase::rect);
    c.field("btn_close", &KaifuDashBase::btn_close);
    c.field("rankGrid", &KaifuDashBase::rankGrid);
    c.field("scrollRect", &KaifuDashBase::scrollRect);
}

// Returns the list itself, not a copy: LoadToggles empties a finished race through this reference.
// Any type other than Arena and DiscoveryProgress, None included, gets the fighting list.
std::vector<std::string>& KaifuDashBase::AwardsOf(RankType type) {
    if (type == RankType::Arena) return arenaAwardList;
    if (type == RankType::DiscoveryProgress) return discoveryAwardList;
    return fightAwardList;
}

// Rebuilds the three lists from the award table. Position stands for rank, the first row of a type
// being rank 1, so the order in which the query returns rows matters. Rows of an unknown type are
// skipped.
void KaifuDashBase::ReadAwards() {
    fightAwardList.clear();
    arenaAwardList.clear();
    discoveryAwardList.clear();
    ZRSqliteRows rows;
    try {
        rows = ZRSqlite::inst().SqlQuery(kAwardSql);
    } catch (const std::exception& e) {
        // A failed query is logged and leaves `rows` empty, so the lists stay empty and no race
        // gets a tab.
        eng::log::error(std::string("opening-server race awards: ") + e.what());
    }
    for (const ZRSqliteRowPtr& row : rows) {
        const std::string* type = row->Find("type");
        const std::string* award = row->Find("award");
        if (!type) continue;
        // A row without an award still takes its place as an empty string. Dropping it would move
        // the awards of all later ranks up by one.
        const std::string text = award ? *award : std::string();
        if (*type == "Fighting") fightAwardList.push_back(text);
        else if (*type == "Arena") arenaAwardList.push_back(text);
        else if (*type == "Discovery") discoveryAwardList.push_back(text);
    }
}

// Adds the canvas group on first use if the object has none, so callers can fade the dialog
// without a check.
eng::CanvasGroup& KaifuDashBase::Group() {
    eng::CanvasGroup* group = gameObject->get<eng::CanvasGroup>();
    return group ? *group : gameObject->add<eng::CanvasGroup>();
}

// Starts the dialog small and fully transparent, waits for the mask's blur, then fades and scales
// it in over half a second. `loaded` runs when the scaling completes, or right after the fade
// starts if there is no `contents` to scale.
void KaifuDashBase::ShowAnim(std::function<void()> loaded) {
    auto mask = UIMask::CreateMask(&gameObject->transform());
    // First among the siblings, so the mask is drawn behind the dialog's contents.
    if (mask && mask->gameObject) mask->gameObject->transform().set_sibling_index(0);
    if (contents) contents->transform().set_local_scale({0.6f, 0.6f, 0.6f});
    Group().alpha = 0;
    std::weak_ptr<KaifuDashBase> weak = std::static_pointer_cast<KaifuDashBase>(shared_from_this());
    auto grow = [weak, loaded] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        eng::tween::fade(self->Group(), 1, 0.5f);
        if (!self->contents) {
            if (loaded) loaded();
            return;
        }
        eng::tween::scale(self->contents->transform(), {1, 1, 1}, 0.5f)->on_complete([weak, loaded] {
            if (auto s = weak.lock(); s && !IsNone(s) && loaded) loaded();
        });
    };
    // The dialog is still at alpha 0 here. Without a mask nothing would call `grow` later, so it
    // is called directly.
    if (mask) mask->ShowBlurEffect(grow);
    else grow();
}

// Connects the listeners and starts the opening animation. Call it once per dialog, since each
// call adds another set of listeners.
void KaifuDashBase::Open() {
    std::weak_ptr<KaifuDashBase> weak = std::static_pointer_cast<KaifuDashBase>(shared_from_this());
    if (auto grid = rankGrid.lock())
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            // The grid passes its rows as UIBase; an item of another class gives null here and is
            // left unrendered.
            auto* row = dynamic_cast<KaifuDashItem*>(item);
            if (self && !IsNone(self) && row) self->RenderRow(index, *row);
        });
    if (auto close = btn_close.lock())
        close->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickClose();
        });
    if (scrollRect)
        scrollRect->on_value_changed.add_listener([weak](eng::Vec2 p) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ScrollValueChanged(p);
        });
    // Load waits for the opening animation, and by then the row renderer is connected. Filling the
    // grid before that would produce rows nobody fills in.
    ShowAnim([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Load();
    });
}

// Shows at most one page: a list shorter than kPage is shown whole, and an empty one sets the
// count to 0. Call it after the list behind ListCount has been replaced.
void KaifuDashBase::ShowFirstPage() {
    if (auto grid = rankGrid.lock()) grid->set_Count(std::min(kPage, ListCount()));
    // A vertical position of 1 is the top of the list; the horizontal position is kept.
    if (scrollRect) scrollRect->set_normalized_position({scrollRect->normalized_position().x, 1});
}

// Adds the next page of rows when the list is scrolled near its end. The data is already held in
// full, so no request is sent.
void KaifuDashBase::ScrollValueChanged(eng::Vec2 position) {
    auto grid = rankGrid.lock();
    const eng::LayoutRect* area = rect ? rect->get<eng::LayoutRect>() : nullptr;
    if (!grid || !area) return;
    const int shown = grid->Count();
    // The vertical position runs from 1 at the top to 0 at the bottom, and the area's height turns
    // it into a length: 0.1 on a height of 1000 gives 100. Nothing is added while that exceeds
    // kPagingDistance or when the whole list is shown.
    if (position.y * area->rect().height > kPagingDistance || shown >= ListCount()) return;
    // Capped at the list's length: with 25 rows shown, a list of 30 and a page of 10, the target
    // is 30 and five rows are added.
    const int target = std::min(shown + kPage, ListCount());
    for (int i = shown; i < target; ++i) grid->Add();
}

// Drops to half opacity at once, then fades out while the contents shrink to 0.3 of their current
// scale. The shrinking takes 0.3 seconds and the fade 0.5, so HideDialog hangs on the fade, the
// longer of the two.
void KaifuDashBase::OnClickClose() {
    Group().alpha = 0.5f;
    if (contents) {
        const eng::Vec3 s = contents->transform().local_scale();
        eng::tween::scale(contents->transform(), {s.x * 0.3f, s.y * 0.3f, s.z * 0.3f}, 0.3f);
    }
    std::weak_ptr<KaifuDashBase> weak = std::static_pointer_cast<KaifuDashBase>(shared_from_this());
    eng::tween::fade(Group(), 0, 0.5f)->on_complete([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->HideDialog();
    });
}

// ---------------------------------------------------------------- the race dialog

void KaifuDashCtrl::RegisterMembers(eng::rt::ClassBuilder<KaifuDashCtrl>& c) {
    c.field("titleImg", &KaifuDashCtrl::titleImg);
    c.field("btn_preview", &KaifuDashCtrl::btn_preview);
    c.field("selfRank", &KaifuDashCtrl::selfRank);
    c.field("selfScore", &KaifuDashCtrl::selfScore);
    c.field("timeTxt", &KaifuDashCtrl::timeTxt);
    c.field("descTxt", &KaifuDashCtrl::descTxt);
    c.field("titleTxt", &KaifuDashCtrl::titleTxt);
    c.field("go_award", &KaifuDashCtrl::go_award);
    c.field("endPic", &KaifuDashCtrl::endPic);
    c.field("selfAnchor", &KaifuDashCtrl::selfAnchor);
}

std::shared_ptr<KaifuDashCtrl> KaifuDashCtrl::Show() {
    auto dialog = ActivityLobbyPanel::Place<KaifuDashCtrl>(nullptr, kPath);
    if (dialog) dialog->Init();
    return dialog;
}

std::string KaifuDashCtrl::ConvertTime(int64_t unixSeconds) {
    return ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), unixSeconds, "MM-dd HH:mm");
}

// Gives 0 for the arena race and None, and also when the module, the key or a readable number is
// missing, so callers never see an exception from a bad setting.
int KaifuDashCtrl::GetMaxRankCountByType(RankType type) {
    if (type != RankType::Fighting && type != RankType::DiscoveryProgress) return 0;
    auto common = Modules::CommonModule();
    const std::optional<std::string> value = common ? common->GetValueByKey("last_rank_for_fighting") : std::nullopt;
    try {
        return value ? eng::cs::parse_int32(*value) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void KaifuDashCtrl::Init() {
    if (titleImg) ZRResourcesHelper::LoadTextureToRawImage(titleImg.get(), kTitlePicture);
    std::weak_ptr<KaifuDashCtrl> weak = std::static_pointer_cast<KaifuDashCtrl>(shared_from_this());
    // The preview button is connected before Open, so it is ready when the opening animation
    // begins.
    if (auto preview = btn_preview.lock())
        preview->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->PreviewAward();
        });
    Open();
}

void KaifuDashCtrl::PreviewAward() { KaifuDashPreview::Show(); }

// Reads the awards, then asks the server for the race dates. The tabs are built in the reply,
// because LoadToggles needs both the award lists and the end times. If the request fails, the
// error is shown as a toast and no tabs appear.
void KaifuDashCtrl::GetRankAwardData() {
    ReadAwards();
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<KaifuDashCtrl> weak = std::static_pointer_cast<KaifuDashCtrl>(shared_from_this());
    rpc->RpcWait(
        kDateCmd, eng::Json(),
        ZRCallBackobject([weak](const eng::Json& data) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            auto begin = data.is_object() ? data.find("serverBeginTime") : data.end();
            if (data.is_object() && begin != data.end() && begin->is_number_integer()) self->startDate = begin->get<int64_t>();
            auto ends = data.is_object() ? data.find("endTimeDic") : data.end();
            if (data.is_object() && ends != data.end() && ends->is_array())
                for (const eng::Json& e : *ends) {
                    if (!e.is_object()) continue;
                    const std::string type = ActivityLobbyPanel::TextOf(e, "type");
                    auto end = e.find("endTime");
                    // An end time that is missing or not an integer is not stored, and LoadToggles
                    // then treats the race as closed even though its description is kept.
                    if (end != e.end() && end->is_number_integer()) self->endDate[type] = end->get<int64_t>();
                    self->desc[type] = ActivityLobbyPanel::TextOf(e, "desc");
                }
            else eng::log::error(std::string(kDateCmd) + ": \"endTimeDic\" is not a list");
            self->LoadToggles();
            // Counted after LoadToggles has added the tabs. With no race open, the end picture
            // replaces the player's own line and there is no tab to select.
            const bool none = !self->toggleParent || self->toggleParent->transform().child_count() == 0;
            if (self->endPic) self->endPic->set_active(none);
            if (self->selfAnchor) self->selfAnchor->set_active(!none);
            if (none) return;
            // Turning the toggle on fires its listener, which calls ShowRankInfo and so loads the
            // first open race.
            if (auto* first = self->toggleParent->transform().child(0).owner().get_in_children<eng::Toggle>(true))
                first->set_is_on(true);
        }),
        ZRCallBackString([](const std::string& error) { ActivityLobbyPanel::Toast(error); }));
}

// Empties the award list of each race that is over, then adds a tab for each race that still has
// awards. The empty list is the only mark of a closed race, so the clearing has to come first.
void KaifuDashCtrl::LoadToggles() {
    const int64_t now = ZRUtilTime::TimeUnix();
    for (RankType type : {RankType::Fighting, RankType::DiscoveryProgress, RankType::Arena}) {
        // A race without an end time gets no tab.
        auto end = endDate.find(KaifuRaceName(type));
        // The end second itself still counts as open: with an end of 1000, the race stays at 1000
        // and closes at 1001.
        if (end == endDate.end() || end->second < now) AwardsOf(type).clear();
    }
    if (!toggleParent) return;
    std::weak_ptr<KaifuDashCtrl> weak = std::static_pointer_cast<KaifuDashCtrl>(shared_from_this());
    const std::pair<RankType, int> tabs[] = {
        {RankType::Fighting, kKaifuFightingLabel}, {RankType::DiscoveryProgress, kKaifuDiscoveryLabel}, {RankType::Arena, kKaifuArenaLabel}};
    for (const auto& [type, label] : tabs) {
        if (AwardsOf(type).empty()) continue;
        // A plain copy for the listener, since a lambda cannot capture a structured binding before
        // C++20.
        const RankType race = type;
        KaifuTab<KaifuDashToggle>(&toggleParent->transform(), LANG(label), [weak, race] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowRankInfo(race, true);
        });
    }
}

// Switches to another race. The window, description and title are filled at once from data already
// received; the rows follow when the server's reply reaches OnRank. Selecting the race already on
// show does nothing, which spares a second request.
void KaifuDashCtrl::ShowRankInfo(RankType type, bool on) {
    if (!on || type == curRankType) return;
    // The grid is cleared before the list it draws from, so no row on show outlasts its data.
    if (auto grid = rankGrid.lock()) grid->Clear();
    curRankList.clear();
    curRankType = type;
    const char* cmd = type == RankType::Arena ? kArenaCmd : type == RankType::DiscoveryProgress ? kDiscoveryCmd : kFightingCmd;
    const std::string race = KaifuRaceName(type);
    auto end = endDate.find(race);
    if (timeTxt)
        timeTxt->text = CompositeFormat::FillPlaceholders(
            LANG(kKaifuWindowText), {ConvertTime(startDate), ConvertTime(end != endDate.end() ? end->second : 0)});
    if (descTxt) descTxt->text = desc.count(race) ? desc[race] : "";
    if (titleTxt)
        titleTxt->text = LANG(type == RankType::Arena ? kKaifuArenaTitle : type == RankType::DiscoveryProgress ? kKaifuDiscoveryLabel : kKaifuFightingLabel);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<KaifuDashCtrl> weak = std::static_pointer_cast<KaifuDashCtrl>(shared_from_this());
    // Asks for as many rows as the race has awards, all in page 0: 20 awards send a get_count of
    // 20. Further paging happens locally in ScrollValueChanged.
    rpc->RpcWait(
        cmd, {{"page_index", 0}, {"get_count", static_cast<int>(AwardsOf(type).size())}},
        ZRCallBackobject([weak, type](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnRank(type, reply);
        }),
        ZRCallBackString([](const std::string& error) { ActivityLobbyPanel::Toast(error); }));
}

// Turns the reply into the race's row list, shows the player's own line and then the first page. A
// reply without "rank_info" changes nothing. If "rank_info" is present but not an object, the list
// ends up empty and the own line is still handled.
void KaifuDashCtrl::OnRank(RankType type, const eng::Json& reply) {
    auto info = reply.is_object() ? reply.find("rank_info") : reply.end();
    if (!reply.is_object() || info == reply.end() || info->is_null()) return;
    auto& list = type == RankType::Arena ? arenaRankList : type == RankType::DiscoveryProgress ? discoveryRankList : fightingRankList;
    list.clear();
    const std::vector<std::string>& awards = AwardsOf(type);
    if (info->is_object())
        for (auto it = info->begin(); it != info->end(); ++it) {
            // Each row is parsed on its own, so a bad one is logged and left out while the rest
            // still show. Arena rows are parsed from the value alone; the other races take the
            // rank from the JSON key.
            try {
                if (type == RankType::Arena) list.push_back(ArenaRankInfoData::Parse(it.value()));
                else list.push_back(std::make_shared<FightRankInfoData>(type, eng::cs::parse_int32(it.key()), PlayerModel(it.value())));
            } catch (const std::exception& e) {
                eng::log::error(std::string("opening-server race row: ") + e.what());
            }
        }
    auto self = reply.find("self_info");
    const bool hasSelf = self != reply.end() && !self->is_null();
    const int maxRank = static_cast<int>(awards.size());
    // Ranks count from 1 and the list from 0, so rank 3 reads awards[2]. A rank outside the list
    // gives an empty award instead of reading past the end.
    auto awardOf = [&awards](int rank) { return rank >= 1 && rank <= static_cast<int>(awards.size()) ? awards[rank - 1] : std::string(); };
    if (hasSelf && type == RankType::Arena) {
        try {
            auto own = ArenaRankInfoData::Parse(*self);
            // The arena race has no separate score here: the rank is passed as the score too, just
            // as RenderRow does for the other players.
            ShowSelfRankInfo(own->Rank, std::to_string(own->Rank), awardOf(own->Rank), maxRank);
        } catch (const std::exception& e) {
            eng::log::error(std::string("opening-server race own arena row: ") + e.what());
        }
    } else if (hasSelf) {
        const int rank = ActivityLobbyPanel::IntOf(reply, "self_rank");
        Player& local = Player::LocalPlayer();
        // The reply is merged into the shared local player, so other users of that object see the
        // new values as well. It must happen before the score is read from the model below.
        local.UpdatePlayerData(*self);
        const PlayerModel& model = local.model();
        const std::string score =
            type == RankType::Fighting ? std::to_string(model.TotalFighting) : KaifuNumber(model.TotalDiscoveryProgress);
        ShowSelfRankInfo(rank, score, awardOf(rank), maxRank);
    } else if (type == RankType::Arena) {
        // A rank of -1 is below 1, so ShowSelfRankInfo writes the "not ranked" text for the rank,
        // and the same text is passed as the score.
        ShowSelfRankInfo(-1, LANG(kKaifuNotRanked), "", maxRank);
    }
    // RenderRow and the paging work on this copy, so it has to be set before ShowFirstPage asks
    // for rows.
    curRankList = list;
    ShowFirstPage();
}

// A rank below 1 or beyond maxRank reads as not ranked. OnRank passes the number of awards as
// maxRank, so with 20 awards rank 20 is shown as a number and rank 21 is not.
void KaifuDashCtrl::ShowSelfRankInfo(int rank, const std::string& score, const std::string& award, int maxRank) {
    if (selfRank)
        selfRank->text = LANG(kKaifuRankText) + ":" + (rank < 1 || rank > maxRank ? LANG(kKaifuNotRanked) : std::to_string(rank));
    if (selfScore) selfScore->text = score;
    if (!go_award) return;
    LogicUtils::ClearAllOldContents(go_award->transform(), true);
    for (const auto& a : ActivityLobbyPanel::AwardsOf(award)) {
        auto item = AwardResItemCtrl::Show(&go_award->transform(), a, true, nullptr, true, true, true, nullptr);
        if (item && item->gameObject) item->gameObject->transform().set_local_scale({0.75f, 0.75f, 0.75f});
    }
}

// Fills one grid row from curRankList. An index outside the list is ignored.
void KaifuDashCtrl::RenderRow(int index, KaifuDashItem& item) {
    if (index < 0 || index >= static_cast<int>(curRankList.size())) return;
    const auto& row = curRankList[index];
    // Stays null for an arena row without player data. The name, title, level, score and head are
    // then skipped, while the rank, medal, background and awards are still set.
    const PlayerModel* model = nullptr;
    if (auto arena = std::dynamic_pointer_cast<ArenaRankInfoData>(row))
        model = arena->PlayerArenaData() ? &arena->PlayerArenaData()->PlayerInfo() : nullptr;
    else if (auto fight = std::dynamic_pointer_cast<FightRankInfoData>(row))
        model = &fight->PlayerModel;
    if (model) {
        if (item.playerName) item.playerName->text = model->PlayerNickName;
        if (item.playerTitle) item.playerTitle->text = model->PlayerTitles;
        if (item.lvTxt) item.lvTxt->text = std::to_string(model->Level);
        // The score column depends on the race: the rank for the arena, total fighting power as an
        // integer, or discovery progress without trailing zeros.
        if (item.score)
            item.score->text = row->RankType == RankType::Arena     ? std::to_string(row->Rank)
                               : row->RankType == RankType::Fighting ? std::to_string(model->TotalFighting)
                                                                     : KaifuNumber(model->TotalDiscoveryProgress);
        // The head needs the role table; a row without it still shows.
        if (item.playerHead)
            eng::guarded("opening-server race head", [&] {
                ZRResourcesHelper::LoadTextureToRawImage(item.playerHead.get(),
                                                         ResUtils::CombineCardHeadPath(model->FaceId()));
            });
    }
    if (item.rankTxt) item.rankTxt->text = std::to_string(row->Rank);
    item.ShowMedal(row->Rank);
    // Rows with an even index show the background and odd ones hide it, which gives alternating
    // stripes.
    if (item.imgBG) item.imgBG->owner().set_active(index % 2 == 0);
    // More rows than awards: the extra rows show none.
    const std::vector<std::string>& awards = AwardsOf(row->RankType);
    item.ShowAwards(index < static_cast<int>(awards.size()) ? awards[index] : std::string());
}

// ---------------------------------------------------------------- the preview

void KaifuDashPreview::RegisterMembers(eng::rt::ClassBuilder<KaifuDashPreview>&) {}

std::shared_ptr<KaifuDashPreview> KaifuDashPreview::Show() {
    auto dialog = ActivityLobbyPanel::Place<KaifuDashPreview>(nullptr, kPath);
    if (dialog) dialog->Init();
    return dialog;
}

void KaifuDashPreview::Init() { Open(); }

// Builds the preview's tabs from the award table alone, without asking the server. End times are
// not checked, so a race that is over still has a tab here as long as the table holds awards for
// it.
void KaifuDashPreview::GetAwardInfo() {
    ReadAwards();
    if (!toggleParent) return;
    std::weak_ptr<KaifuDashPreview> weak = std::static_pointer_cast<KaifuDashPreview>(shared_from_this());
    const std::pair<RankType, int> tabs[] = {{RankType::Fighting, kKaifuPreviewFighting},
                                             {RankType::DiscoveryProgress, kKaifuPreviewDiscovery},
                                             {RankType::Arena, kKaifuPreviewArena}};
    for (const auto& [type, label] : tabs) {
        if (AwardsOf(type).empty()) continue;
        const RankType race = type;
        KaifuTab<KaifuDashPreviewToggle>(&toggleParent->transform(), LANG(label), [weak, race] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowRankInfo(race, true);
        });
    }
    if (toggleParent->transform().child_count() == 0) return;
    // Selects the first tab, whose listener then calls ShowRankInfo to fill the grid.
    if (auto* first = toggleParent->transform().child(0).owner().get_in_children<eng::Toggle>(true)) first->set_is_on(true);
}

// Needs no request: the race's awards are copied into curList and the first page is shown straight
// away. The copy must come before ShowFirstPage, which sizes the grid by it.
void KaifuDashPreview::ShowRankInfo(RankType type, bool on) {
    if (!on || type == curRankType) return;
    if (auto grid = rankGrid.lock()) grid->Clear();
    curRankType = type;
    curList = AwardsOf(type);
    ShowFirstPage();
}

// The preview has no players, so the position in the list is the rank: index 0 shows "1", the
// first medal and the first award.
void KaifuDashPreview::RenderRow(int index, KaifuDashItem& item) {
    if (index < 0 || index >= static_cast<int>(curList.size())) return;
    if (item.rankTxt) item.rankTxt->text = std::to_string(index + 1);
    item.ShowMedal(index + 1);
    item.ShowAwards(curList[index]);
}
