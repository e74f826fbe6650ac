/*
 * Runs a multi-day event dialog with day tabs, mission rows for the chosen day, and score boxes
 * along a progress bar. Configuration comes from two SQL tables, and the server supplies progress,
 * score and taken flags through HappyAsk, whose success handlers are skipped once the dialog is
 * gone. Init loads the tables, builds the tabs, then asks for the current day, and that reply
 * picks the tab and fills its rows. Tabs, rows and boxes sit in vectors by position, so a failed
 * creation still occupies a slot. Claiming a mission refreshes the score, the boxes and the tab's
 * red dot.
 */
#include "services/activity/HappyDialogCtrl.h"

#include <algorithm>
#include <exception>

#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "player/HeadBannerCtrl.h"
#include "services/activity/ActivityPanel.h"
#include "services/reddot/RedDotManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/anim/UIUtilities.h"
#include "engine/ui/rect.h"

namespace {

// These numbers are passed to LANG to fetch the texts. HappyCumulativeItem::State uses 0 for "no
// tip", so a tip text must not have the number 0.
constexpr int kHappyDayTitle = 1247, kHappyClaimFailed = 1251, kHappyUnAchieve = 1252, kHappyUnOpen = 1253;
constexpr int kHappyScoreTips = 1254, kHappyTime = 1256, kHappyEnded = 1257, kHappyBoxFailed = 1260;

// Cuts at each separator and keeps empty parts, so positions stay aligned with the mission
// numbers: "5,,8" gives "5", "" and "8". An empty text gives no parts at all, not one empty part.
std::vector<std::string> HappySplit(const std::string& text, char by) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t from = 0;
    for (size_t at = text.find(by); at != std::string::npos; at = text.find(by, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// Accepts a number only when it uses up the whole text: "12" gives 12, while "12x" stops after two
// characters and gives 0. Empty, non-numeric and out-of-range texts make stoi throw and also end
// as 0, so callers cannot tell a bad cell from a real zero.
int HappyInt(const std::string& text) {
    try {
        size_t used = 0;
        const int v = std::stoi(text, &used);
        return used == text.size() ? v : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// A column the row does not have reads as an empty string, which HappySplit turns into no parts
// and HappyInt into 0.
std::string HappyCell(const ZRSqliteRowPtr& row, const char* column) {
    const std::string* cell = row->Find(column);
    return cell ? *cell : std::string();
}

// A failed query is logged and treated as an empty table, so the dialog still opens, without the
// tabs or boxes that table would have given.
ZRSqliteRows HappyRows(const char* sql) {
    try {
        return ZRSqlite::inst().SqlQuery(sql);
    } catch (const std::exception& e) {
        eng::log::error(std::string("happy days: ") + e.what());
        return {};
    }
}

void HappyShow(const eng::Ref<eng::SceneObject>& go, bool on) {
    if (go) go->set_active(on);
}

// A null parent gives a null child, so callers have to check the result before using it.
template <class T>
std::shared_ptr<T> HappyChild(eng::Transform* parent, const char* path) {
    return parent ? LogicUtils::AddHotChild<T>(parent, path, false) : nullptr;
}

}  // namespace

// Splits one table row into lists that share a mission number starting at 0. Conditions and scores
// are separated by commas; the items use 'I' between missions and ';' between the awards of one
// mission. For example, "a;bIc" gives mission 0 the awards a and b, and mission 1 the award c. The
// lists may differ in length, so readers of scores and awards check that the mission has an entry.
CumulateAwardData CumulateAwardData::Parse(const std::string& id, const std::string& day, const std::string& mission,
                                           const std::string& condition, const std::string& scores,
                                           const std::string& items) {
    CumulateAwardData d;
    d.id = HappyInt(id);
    d.day = day;
    d.mission = mission;
    d.conditions = HappySplit(condition, ',');
    d.awardActivityScores = HappySplit(scores, ',');
    const auto lists = HappySplit(items, 'I');
    for (size_t l = 0; l < lists.size(); ++l) d.awardDic[static_cast<int>(l)] = HappySplit(lists[l], ';');
    return d;
}

// ---------------------------------------------------------------- mission row

void HappyCumulativeItem::RegisterMembers(eng::rt::ClassBuilder<HappyCumulativeItem>& c) {
    using I = HappyCumulativeItem;
    c.field("btn_receive", &I::btn_receive);
    c.field("progressImg", &I::progressImg);
    c.field("progressTxt", &I::progressTxt);
    c.field("descTxt", &I::descTxt);
    c.field("rewards", &I::rewards);
    c.field("GO_got", &I::GO_got);
    // The registered name differs from the member's name here, so renaming one does not carry over
    // to the other.
    c.field("activityNumAnchor", &I::activityNum);
    c.field("UnTips", &I::UnTips);
}

std::shared_ptr<HappyCumulativeItem> HappyCumulativeItem::CreateItem(eng::Transform* parent) {
    return HappyChild<HappyCumulativeItem>(parent, kPath);
}

// The one place that switches the row's parts, so each Show method leaves a complete look whatever
// was shown before. The progress part is hidden once the award is taken, and a tips value of 0
// hides the tip and leaves its text alone.
void HappyCumulativeItem::State(bool got, bool claim, int tips) {
    HappyShow(progressImg, !got);
    if (auto b = btn_receive.lock(); b && b->gameObject) b->gameObject->set_active(claim);
    if (UnTips) {
        UnTips->owner().set_active(tips != 0);
        if (tips) UnTips->text = LANG(tips);
    }
    HappyShow(GO_got, got);
}

void HappyCumulativeItem::ShowGot() { State(true, false, 0); }
void HappyCumulativeItem::ShowUnAchieve() { State(false, false, kHappyUnAchieve); }
void HappyCumulativeItem::ShowEnd() { State(false, false, kHappyEnded); }
void HappyCumulativeItem::ShowUnOpen() { State(false, false, kHappyUnOpen); }
void HappyCumulativeItem::ShowCanReceive() {
    State(false, true, 0);
    showRP = true;
}

void HappyCumulativeItem::SetBtnGray(bool flag) {
    if (auto b = btn_receive.lock()) {
        b->set_enable(!flag);
        b->set_gray(flag);
    }
}

// ---------------------------------------------------------------- score box

void ActivityScoreRewardItem::RegisterMembers(eng::rt::ClassBuilder<ActivityScoreRewardItem>& c) {
    using I = ActivityScoreRewardItem;
    c.field("go_received", &I::go_received);
    c.field("go_award", &I::go_award);
    c.field("go_mask", &I::go_mask);
    c.field("go_lock", &I::go_lock);
    c.field("go_ef_lighting", &I::go_ef_lighting);
    c.field("go_rp", &I::go_rp);
    c.field("scoreNum", &I::scoreNum);
    c.field("go_kp", &I::go_kp);
    c.field("unAchieve", &I::unAchieve);
    c.field("onAchieve", &I::onAchieve);
    c.field("receivedbtn", &I::receivedbtn);
}

std::shared_ptr<ActivityScoreRewardItem> ActivityScoreRewardItem::CreateItem(eng::Transform* parent) {
    return HappyChild<ActivityScoreRewardItem>(parent, kPath);
}

// Here "unlocked" means ready to claim, not merely reached. A received box passes false for it, so
// it is disabled and masked like a locked one, but shows the received mark instead of the lock and
// keeps the achieved colour.
void ActivityScoreRewardItem::State(bool unlocked, bool received) {
    set_enable(unlocked);
    HappyShow(go_ef_lighting, unlocked);
    HappyShow(go_received, received);
    HappyShow(go_mask, !unlocked);
    HappyShow(go_lock, !unlocked && !received);
    HappyShow(go_rp, unlocked);
    if (go_kp) go_kp->set_color(ZRUtilColor::HexStringToColorRGBA(unlocked || received ? onAchieve : unAchieve));
}

void ActivityScoreRewardItem::OnUnlock() { State(true, false); }
void ActivityScoreRewardItem::OnReceived() { State(false, true); }
void ActivityScoreRewardItem::OnLock() { State(false, false); }

// ---------------------------------------------------------------- day tab

void ActivityDayItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityDayItemCtrl>& c) {
    using I = ActivityDayItemCtrl;
    c.field("toggle", &I::toggle);
    c.field("selectedImg", &I::selectedImg);
    c.field("day_title", &I::day_title);
    c.field("label_recommend", &I::label_recommend);
    c.field("label_hot", &I::label_hot);
    c.field("isLock", &I::isLock);
    c.field("go_rp", &I::go_rp);
    c.field("txtNormalColor", &I::txtNormalColor);
    c.field("txtSelectedColor", &I::txtSelectedColor);
}

// Sets the unselected look at once, because the toggle's listener runs only on a change. Init
// later adds a second listener to the same toggle: this one changes the tab's look, that one fills
// the mission rows.
std::shared_ptr<ActivityDayItemCtrl> ActivityDayItemCtrl::CreateItem(eng::Transform* parent) {
    auto tab = HappyChild<ActivityDayItemCtrl>(parent, kPath);
    if (!tab) return nullptr;
    tab->OnState(false);
    if (tab->toggle) {
        // The listener holds a weak pointer, so the toggle does not keep its own tab alive.
        std::weak_ptr<ActivityDayItemCtrl> weak = tab;
        tab->toggle->on_value_changed.add_listener([weak](bool on) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnState(on);
        });
    }
    return tab;
}

void ActivityDayItemCtrl::SetTextColor(bool selected) {
    if (day_title) day_title->set_color(ZRUtilColor::HexStringToColorRGBA(selected ? txtSelectedColor : txtNormalColor));
}

// Besides the image and text colour, the scene object's name records the state as "down" or "up".
void ActivityDayItemCtrl::OnState(bool down) {
    HappyShow(selectedImg, down);
    SetTextColor(down);
    if (gameObject) gameObject->set_name(down ? "down" : "up");
}

// ---------------------------------------------------------------- the dialog

void HappyDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<HappyDialogCtrl>& c) {
    using D = HappyDialogCtrl;
    c.field("contents", &D::contents);
    c.field("btnClose", &D::btnClose);
    c.field("mainScoreItemAnchor", &D::mainScoreItemAnchor);
    c.field("awards", &D::awards);
    c.field("days", &D::days);
    c.field("boxes", &D::boxes);
    c.field("sliderProgress", &D::sliderProgress);
    c.field("titleBg", &D::titleBg);
    c.field("curScoreTips", &D::curScoreTips);
    c.field("fishText", &D::fishText);
    c.field("scrollRect", &D::scrollRect);
    c.field("contentTransform", &D::contentTransform);
    c.field("viewPointTransform", &D::viewPointTransform);
}

// Gives callbacks a handle that does not prolong the dialog's life. It relies on shared_from_this,
// so the dialog must already be owned by a shared_ptr; a constructor cannot call it.
std::weak_ptr<HappyDialogCtrl> HappyDialogCtrl::Self() {
    return std::static_pointer_cast<HappyDialogCtrl>(shared_from_this());
}

// Adds the canvas group on first use and returns the existing one afterwards, so the opening and
// closing fades work on the same alpha.
eng::CanvasGroup& HappyDialogCtrl::Group() {
    eng::CanvasGroup* group = gameObject->get<eng::CanvasGroup>();
    return group ? *group : gameObject->add<eng::CanvasGroup>();
}

// Pads to two digits: 7 becomes "07" and 12 stays "12".
std::string HappyDialogCtrl::Index2Str(int n) { return (n <= 9 ? "0" : "") + std::to_string(n); }

// Replaces every capital X with the target in green, so "Win X games" with target 5 reads "Win 5
// games" with a green 5. A mission text cannot contain a literal capital X, since it would be
// replaced too.
std::string HappyDialogCtrl::MissionText(const std::string& mission, const std::string& target) {
    std::string out;
    for (char ch : mission) out += ch == 'X' ? "<color=green>" + target + "</color>" : std::string(1, ch);
    return out;
}

std::shared_ptr<HappyDialogCtrl> HappyDialogCtrl::Show() {
    auto dialog = ActivityLobbyPanel::Place<HappyDialogCtrl>(nullptr, kPath);
    if (dialog) dialog->Init();
    return dialog;
}

namespace {

// Sends `cmd` with `data`; `ok` runs while the dialog lives; errors are logged.
void HappyAsk(const std::weak_ptr<HappyDialogCtrl>& weak, const char* cmd, eng::Json data,
              std::function<void(HappyDialogCtrl&, const eng::Json&)> ok,
              std::function<void(const std::string&)> failed = nullptr) {
    // Without a client the request is logged and dropped, and neither callback runs. The failure
    // callback gets no dialog and runs without a check that one still exists, so it must not
    // capture and use the dialog unguarded.
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(cmd) + ": no server connection");
    rpc->RpcWait(
        cmd, std::move(data),
        ZRCallBackobject([weak, ok](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) ok(*self, reply);
        }),
        ZRCallBackString([failed](const std::string& error) {
            if (failed) failed(error);
            else eng::log::error(error);
        }));
}

}  // namespace

// The order matters: the tables must be loaded before the tabs are counted, and the tabs must
// exist before the current day is requested, because OnCurDay walks them to set locks and choose
// one.
void HappyDialogCtrl::Init() {
    const auto weak = Self();
    if (auto close = btnClose.lock())
        close->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickClose();
        });
    if (curScoreTips) curScoreTips->text = LANG(kHappyScoreTips);
    if (titleBg) ZRResourcesHelper::LoadTextureToRawImage(titleBg.get(), "RechargeActivity/xinshoukuanghuan.png");
    // The opening: a blurred mask behind, the body grown from 0.6 and faded in; loading does not wait.
    if (auto mask = UIMask::CreateMask(&gameObject->transform()); mask && mask->gameObject) {
        // First among its siblings, the mask is drawn behind the dialog's body.
        mask->gameObject->transform().set_sibling_index(0);
        if (contents) contents->transform().set_local_scale({0.6f, 0.6f, 0.6f});
        // The dialog is made invisible only when there is a mask, because the blur callback is
        // what fades it back in. Without a mask, nothing here would restore the alpha.
        Group().alpha = 0;
        mask->ShowBlurEffect([weak] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (self->contents) eng::tween::scale(self->contents->transform(), {1, 1, 1}, 0.5f);
            eng::tween::fade(self->Group(), 1, 0.5f);
        });
    }
    GetHappyRewardInfo();
    const int n = static_cast<int>(cumulateAwardDataDic.size());
    for (int day = 1; day <= n && days; ++day) {
        auto tab = ActivityDayItemCtrl::CreateItem(&days->transform());
        // Stored even when creation failed, so that toggles[day - 1] remains the tab of that day.
        toggles.push_back(tab);
        if (!tab) continue;
        if (tab->toggle) {
            tab->toggle->set_group(days->get<eng::ToggleGroup>());
            // Switching tabs also reports the tab being turned off; only the one turned on may
            // fill the rows.
            tab->toggle->on_value_changed.add_listener([weak, day](bool on) {
                if (auto self = weak.lock(); self && !IsNone(self) && on) self->ShowAwardInfo(day, true);
            });
        }
        if (tab->day_title)
            tab->day_title->text = CompositeFormat::FillPlaceholders(LANG(kHappyDayTitle), {cumulateAwardDataDic[day].day});
    }
    for (int day = 1; day <= n; ++day) ReFreshDayItemRP(day);
    HappyAsk(weak, kDayCmd, eng::Json::object(), [](HappyDialogCtrl& self, const eng::Json& r) { self.OnCurDay(r); });
}

// Loads both tables, then requests the event period, the score and the taken flags. Days are
// numbered from 1 in the order of the query's rows; the "day" column is used just for the tab
// title, and the row's id identifies the day in requests.
void HappyDialogCtrl::GetHappyRewardInfo() {
    cumulateAwardDataDic.clear();
    int day = 0;
    for (const auto& row : HappyRows(kDaySql))
        cumulateAwardDataDic[++day] =
            CumulateAwardData::Parse(HappyCell(row, "id"), HappyCell(row, "day"), HappyCell(row, "mission"),
                                     HappyCell(row, "condition"), HappyCell(row, "award_activity_score"),
                                     HappyCell(row, "award_item"));
    scoreRewardDataDic.clear();
    for (const auto& row : HappyRows(kBoxSql)) {
        ScoreRewardData box{HappyInt(HappyCell(row, "id")), HappyInt(HappyCell(row, "unlock_score")),
                            HappyCell(row, "award_config")};
        // Boxes are keyed by their own id, while the loops over them count from 1 to the number of
        // boxes. The ids therefore need to run from 1 without gaps; a repeated id replaces the
        // earlier box.
        scoreRewardDataDic[box.id] = box;
    }
    // The box whose id equals the number of boxes sets the full length of the bar: with boxes 1 to
    // 3, it is the unlock score of box 3.
    const int m = static_cast<int>(scoreRewardDataDic.size());
    auto full = scoreRewardDataDic.find(m);
    // No box M: an empty bar, never a division by zero.
    maxScoreNum = full != scoreRewardDataDic.end() ? static_cast<float>(full->second.scoreLock) : 0.f;
    const auto weak = Self();
    HappyAsk(weak, kTimeCmd, eng::Json(day), [](HappyDialogCtrl& self, const eng::Json& r) {
        if (self.fishText)
            self.fishText->text = CompositeFormat::FillPlaceholders(
                LANG(kHappyTime), {ActivityLobbyPanel::TextOf(r, "startData"), ActivityLobbyPanel::TextOf(r, "endData")});
    });
    GetScoreInfo();
    // These replies store the flags without touching a widget. The boxes are styled by the
    // requests GetScoreInfo sends after it has created them.
    for (int i = 1; i <= m; ++i)
        HappyAsk(weak, kBoxCmd, eng::Json(i), [](HappyDialogCtrl& self, const eng::Json& r) {
            self.scoreRewardReceiveDic[ActivityLobbyPanel::IntOf(r, "id")] = ActivityLobbyPanel::FlagOf(r, "received");
        });
}

// Clears the anchor first, so repeated refreshes replace the icon instead of stacking a new one on
// it. The icon comes from the fixed score configuration and the number from the caller.
void HappyDialogCtrl::ShowScoreFace(eng::SceneObject* anchor, const std::string& number) {
    if (!anchor) return;
    LogicUtils::ClearAllOldContents(anchor->transform(), true);
    auto awards = ActivityLobbyPanel::AwardsOf(SCORE_CONFIG);
    if (!awards.empty()) AwardResItemCtrl::ShowWithIncomeNumber(&anchor->transform(), awards.front(), number, true, false);
}

// Chooses a box's look from the score and its taken flag, for a box number starting at 1. The
// range check is needed because GetScoreInfo passes an id taken from a server reply, which may not
// match a created box.
void HappyDialogCtrl::SetBoxState(int box, int score) {
    if (box < 1 || box > static_cast<int>(scoreAwardResItemList.size())) return;
    auto item = scoreAwardResItemList[box - 1];
    if (!item) return;
    const auto& data = scoreRewardDataDic[box];
    auto claim = item->receivedbtn.lock();
    // Reaching the score exactly is enough: with an unlock score of 100, 99 is locked and 100 is
    // not. The lock is tested before the taken flag, so a score below the limit shows the box as
    // locked even if it is marked as taken.
    const bool locked = score < data.scoreLock;
    if (locked) item->OnLock();
    else if (scoreRewardReceiveDic[box]) item->OnReceived();
    else item->OnUnlock();
    if (claim && claim->gameObject) claim->gameObject->set_active(!locked && !scoreRewardReceiveDic[box]);
}

// Rebuilds the boxes from scratch after the score arrives. Each box then sends its own request for
// the taken flag, and its final look waits for that reply. ReFreshScoreAward is the lighter
// variant that restyles the existing boxes.
void HappyDialogCtrl::GetScoreInfo() {
    const auto weak = Self();
    HappyAsk(
        weak, kScoreCmd, eng::Json(),
        [weak](HappyDialogCtrl& self, const eng::Json& r) {
            self.curScoreNum = ActivityLobbyPanel::IntOf(r, "activityNum");
            if (self.sliderProgress) self.sliderProgress->set_value(self.Share(static_cast<float>(self.curScoreNum)));
            self.ShowScoreFace(self.mainScoreItemAnchor.get(), std::to_string(self.curScoreNum));
            if (self.boxes) LogicUtils::ClearAllOldContents(self.boxes->transform(), true);
            self.scoreAwardResItemList.clear();
            const int m = static_cast<int>(self.scoreRewardDataDic.size());
            for (int i = 1; i <= m; ++i) {
                auto box = self.boxes ? ActivityScoreRewardItem::CreateItem(&self.boxes->transform()) : nullptr;
                // A null box is stored as well, so that position i - 1 still belongs to box i.
                self.scoreAwardResItemList.push_back(box);
                if (box) {
                    const auto& data = self.scoreRewardDataDic[i];
                    if (box->scoreNum) box->scoreNum->text = std::to_string(data.scoreLock);
                    auto awards = ActivityLobbyPanel::AwardsOf(data.awardConfig);
                    if (box->go_award && !awards.empty())
                        AwardResItemCtrl::Show(&box->go_award->transform(), awards.front(), true, nullptr, true, true,
                                               true, nullptr);
                    if (auto claim = box->receivedbtn.lock())
                        claim->onClick().add_listener([weak, i] {
                            if (auto s = weak.lock(); s && !IsNone(s)) s->ReceiveScoreAward(i);
                        });
                }
                HappyAsk(weak, kBoxCmd, eng::Json(i), [](HappyDialogCtrl& s, const eng::Json& b) {
                    const int id = ActivityLobbyPanel::IntOf(b, "id");
                    // The flag must be stored before SetBoxState runs, since that method reads it
                    // back from the map.
                    s.scoreRewardReceiveDic[id] = ActivityLobbyPanel::FlagOf(b, "received");
                    s.SetBoxState(id, s.curScoreNum);
                });
            }
        },
        [](const std::string& error) { AlertManager::Show(error); });
}

// Turns the server's day number into locks, a selected tab and filled rows. A reply without an
// integer day falls back to day 1 rather than leaving the dialog empty.
void HappyDialogCtrl::OnCurDay(const eng::Json& reply) {
    auto it = reply.is_object() ? reply.find("curDayIndex") : reply.end();
    if (!reply.is_object() || it == reply.end() || !it->is_number_integer()) {
        eng::log::error(std::string(kDayCmd) + ": no integer curDayIndex, day 1 kept");
        curDayIndex = 1;
    } else {
        curDayIndex = static_cast<int32_t>(it->get<int64_t>());
    }
    const int n = static_cast<int>(toggles.size());
    for (int day = 1; day <= n; ++day)
        if (toggles[day - 1]) HappyShow(toggles[day - 1]->isLock, day > curDayIndex);
    // With 7 tabs and current day 9, the last tab is opened and the event counts as ended.
    // curDayIndex keeps the 9, because OnProgress compares it with the number of days to choose
    // the ended look.
    int day = curDayIndex;
    if (curDayIndex > n) {
        day = n;
        isEnd() = true;
    }
    // Covers an event without tabs, where the day becomes 0, and a server day below 1; both would
    // index outside the tabs.
    if (day < 1 || day > n) return;
    // The rows and the tab's look are set directly, so they do not depend on set_is_on raising a
    // change event. If it does, the rows are simply rebuilt for the same day.
    ShowAwardInfo(day, true);
    if (auto tab = toggles[day - 1]) {
        if (tab->toggle) tab->toggle->set_is_on(true);
        tab->OnState(true);
        if (tab->gameObject) CenterOnItem(tab->gameObject->transform());
    }
}

void HappyDialogCtrl::ShowAwardInfo(int day, bool on) {
    if (on) InitCumulateItem(day);
}

// Rebuilds the rows of one day. Each row goes through two requests in sequence: first whether its
// award was taken, then its progress, whose handler picks the final look. An unknown day leaves
// the current rows in place.
void HappyDialogCtrl::InitCumulateItem(int day) {
    auto found = cumulateAwardDataDic.find(day);
    if (found == cumulateAwardDataDic.end() || !awards) return;
    // Set before the requests go out, because their replies compare it with their own day to
    // detect that the player has moved to another tab.
    shownDay = day;
    LogicUtils::ClearAllOldContents(awards->transform(), true);
    happyCumulativeItemList.clear();
    const CumulateAwardData& data = found->second;
    const auto weak = Self();
    for (size_t l = 0; l < data.conditions.size(); ++l) {
        const int mission = static_cast<int>(l);
        auto row = HappyCumulativeItem::CreateItem(&awards->transform());
        // The slot is kept even for a failed row, since replies and claims find rows by mission
        // number.
        happyCumulativeItemList.push_back(row);
        if (auto b = row ? row->btn_receive.lock() : nullptr) {
            b->onClick().remove_all_listeners();
            b->onClick().add_listener([weak, day, mission] {
                if (auto s = weak.lock(); s && !IsNone(s)) s->ReceiveAward(day, mission);
            });
        }
        HappyAsk(weak, kReceivedCmd, eng::Json(MissionKey(data.id, mission)),
                 [day, mission](HappyDialogCtrl& s, const eng::Json& r) {
                     // A reply for a day no longer on show would restyle a row of another day.
                     if (s.shownDay != day || mission >= static_cast<int>(s.happyCumulativeItemList.size())) return;
                     const bool received = ActivityLobbyPanel::FlagOf(r, "received");
                     auto item = s.happyCumulativeItemList[mission];
                     const CumulateAwardData& d = s.cumulateAwardDataDic[day];
                     if (item && item->descTxt) item->descTxt->text = MissionText(d.mission, d.conditions[mission]);
                     const auto weakSelf = s.Self();
                     // Progress is requested for the whole day's id, not for the single mission,
                     // and the taken flag travels along in the callback because OnProgress tests
                     // it first.
                     HappyAsk(weakSelf, kProgressCmd, eng::Json{{"index", d.id}, {"isEnd", isEnd()}},
                              [day, mission, received](HappyDialogCtrl& t, const eng::Json& p) {
                                  t.OnProgress(day, mission, received, p);
                              });
                     if (!item) return;
                     // The score list can be shorter than the list of conditions, so its length is
                     // checked before reading.
                     const std::string score =
                         mission < static_cast<int>(d.awardActivityScores.size()) ? d.awardActivityScores[mission] : "";
                     s.ShowScoreFace(item->activityNum.get(), score);
                     if (item->rewards) {
                         LogicUtils::ClearAllOldContents(item->rewards->transform(), true);
                         auto list = d.awardDic.find(mission);
                         if (list != d.awardDic.end())
                             for (const std::string& text : list->second) {
                                 auto awards = ActivityLobbyPanel::AwardsOf(text);
                                 if (!awards.empty())
                                     AwardResItemCtrl::Show(&item->rewards->transform(), awards.front(), true, nullptr,
                                                            true, true, true, nullptr);
                             }
                     }
                 });
    }
}

// Repeats the day and range checks of the previous step, as the tab may have changed while this
// second request was under way.
void HappyDialogCtrl::OnProgress(int day, int mission, bool received, const eng::Json& reply) {
    if (shownDay != day || mission >= static_cast<int>(happyCumulativeItemList.size())) return;
    auto item = happyCumulativeItemList[mission];
    if (!item) return;
    // A taken award settles the look, so neither progress nor the day matters any more.
    if (received) return item->ShowGot();
    const CumulateAwardData& d = cumulateAwardDataDic[day];
    const std::string& target = d.conditions[mission];
    const int count = ActivityLobbyPanel::IntOf(reply, "cumulateNum");
    const bool open = curDayIndex >= day;
    const int n = static_cast<int>(cumulateAwardDataDic.size());
    const bool reached = count >= HappyInt(target);
    if (item->progressTxt)
        item->progressTxt->text = CompositeFormat::FillPlaceholders(
            reached ? "<color=green>{0}</color>/{1}" : "<color=red>{0}</color>/{1}", {std::to_string(count), target});
    // The order of the cases decides the result. On current day 3, a mission of day 4 is unopened
    // even if its count is reached. With 7 days and current day 8, a count of 5 out of 5 can still
    // be claimed, while 3 out of 5 shows as ended.
    if (!open) item->ShowUnOpen();
    else if (reached) item->ShowCanReceive();
    else if (curDayIndex > n) item->ShowEnd();
    else item->ShowUnAchieve();
}

// Sends the mission's award texts, key and score to the server, and marks the row as taken only
// after a successful reply. Missing awards are sent as an empty array and a missing score as 0.
void HappyDialogCtrl::ReceiveAward(int day, int mission) {
    auto found = cumulateAwardDataDic.find(day);
    if (found == cumulateAwardDataDic.end()) return;
    const CumulateAwardData& d = found->second;
    auto list = d.awardDic.find(mission);
    eng::Json resList = eng::Json::array();
    if (list != d.awardDic.end())
        for (const auto& text : list->second) resList.push_back(text);
    const int score =
        mission < static_cast<int>(d.awardActivityScores.size()) ? HappyInt(d.awardActivityScores[mission]) : 0;
    HappyAsk(
        Self(), kClaimCmd, eng::Json{{"resList", resList}, {"index", MissionKey(d.id, mission)}, {"score", score}},
        [day, mission](HappyDialogCtrl& s, const eng::Json& r) {
            ActivityLobbyPanel::ShowGained(r);
            // The player may have changed tabs before the reply, so the row is touched only if its
            // day is still on show. The refreshes below run regardless, because the score, the
            // boxes and the red dot do not depend on the visible tab.
            if (s.shownDay == day && mission < static_cast<int>(s.happyCumulativeItemList.size()))
                if (auto item = s.happyCumulativeItemList[mission]) item->ShowGot();
            s.ReFreshMainCoinItem();
            s.ReFreshScoreAward();
            s.ReFreshDayItemRP(day);
        },
        [](const std::string& error) {
            eng::log::error(error);
            eng::log::error(HotBehaviour::LANG(kHappyClaimFailed));
        });
}

// Claims a score box. Unlike a mission claim, "resList" is the configured text itself and not an
// array. A failure is shown to the player as a toast, whereas a failed mission claim is only
// logged.
void HappyDialogCtrl::ReceiveScoreAward(int box) {
    auto found = scoreRewardDataDic.find(box);
    if (found == scoreRewardDataDic.end()) return;
    HappyAsk(
        Self(), kBoxClaimCmd,
        eng::Json{{"resList", found->second.awardConfig}, {"rcvIndex", box}, {"scoreNum", found->second.scoreLock}},
        [box](HappyDialogCtrl& s, const eng::Json& r) {
            ActivityLobbyPanel::ShowGained(r);
            // Updates the local flag at once, so a later SetBoxState sees the box as taken without
            // waiting for another reply.
            s.scoreRewardReceiveDic[box] = true;
            if (box >= 1 && box <= static_cast<int>(s.scoreAwardResItemList.size()) && s.scoreAwardResItemList[box - 1])
                s.scoreAwardResItemList[box - 1]->OnReceived();
            s.ReFreshMainCoinItem();
        },
        [](const std::string&) {
            ActivityLobbyPanel::Toast(HotBehaviour::LANG(kHappyBoxFailed));
            eng::log::warning(HotBehaviour::LANG(kHappyClaimFailed));
        });
}

// Asks for the score again and updates the icon's number immediately, while the bar slides to its
// new value over two seconds. It leaves curScoreNum alone; ReFreshScoreAward stores that.
void HappyDialogCtrl::ReFreshMainCoinItem() {
    HappyAsk(Self(), kScoreCmd, eng::Json(), [](HappyDialogCtrl& s, const eng::Json& r) {
        const int num = ActivityLobbyPanel::IntOf(r, "activityNum");
        s.ShowScoreFace(s.mainScoreItemAnchor.get(), std::to_string(num));
        if (!s.sliderProgress) return;
        // The tween holds its own reference to the slider and checks it at each step, so it does
        // not need the dialog to outlive the two seconds.
        eng::Ref<eng::Slider> bar = s.sliderProgress;
        eng::tween::to([bar] { return bar ? bar->value() : 0.f; },
                       [bar](float v) {
                           if (bar) bar->set_value(v);
                       },
                       s.Share(static_cast<float>(num)), 2.f);
    });
}

void HappyDialogCtrl::ReFreshScoreAward() {
    const auto weak = Self();
    HappyAsk(
        weak, kScoreCmd, eng::Json(),
        [weak](HappyDialogCtrl& s, const eng::Json& r) {
            s.curScoreNum = ActivityLobbyPanel::IntOf(r, "activityNum");
            // The score is copied into the callbacks, so the boxes of one refresh are judged by
            // the same total even if curScoreNum changes in between.
            const int score = s.curScoreNum;
            for (int i = 1; i <= static_cast<int>(s.scoreRewardDataDic.size()); ++i)
                HappyAsk(weak, kBoxCmd, eng::Json(i), [i, score](HappyDialogCtrl& t, const eng::Json& b) {
                    t.scoreRewardReceiveDic[i] = ActivityLobbyPanel::FlagOf(b, "received");
                    t.SetBoxState(i, score);
                });
        },
        [](const std::string& error) { AlertManager::Show(error); });
}

// Asks by the day's row id, but finds the tab by its position. The tab is checked when the reply
// arrives, because creating it may have failed.
void HappyDialogCtrl::ReFreshDayItemRP(int day) {
    auto found = cumulateAwardDataDic.find(day);
    if (found == cumulateAwardDataDic.end()) return;
    HappyAsk(Self(), kToggleCmd, eng::Json{{"index", found->second.id}}, [day](HappyDialogCtrl& s, const eng::Json& r) {
        if (day >= 1 && day <= static_cast<int>(s.toggles.size()) && s.toggles[day - 1])
            HappyShow(s.toggles[day - 1]->go_rp, ActivityLobbyPanel::FlagOf(r, "flag"));
    });
}

namespace {

// The world point of the centre of the object's rectangle.
eng::Vec3 HappyWidgetCentre(eng::Transform& t) {
    eng::LayoutRect* r = eng::LayoutRect::of(t.owner());
    // The local position is that of the pivot, so the distance from pivot to centre is added: with
    // pivot x 0 and width 200 the centre lies 100 further right, with pivot 0.5 nothing is added.
    // Without a parent, the local point already is the world point.
    eng::Vec3 local = t.local_position();
    if (r) {
        const eng::Rect box = r->rect();
        local.x += (0.5f - r->pivot().x) * box.width;
        local.y += (0.5f - r->pivot().y) * box.height;
    }
    return t.parent() ? t.parent()->transform_point(local) : local;
}

float HappyClamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

// Scrolls until the target's centre meets the viewport's centre, as far as the content's edges
// allow. Both centres are first converted to the scroll rect's own space, so that their distance
// can be set against the widths and heights.
void HappyDialogCtrl::CenterOnItem(eng::Transform& target) {
    if (!scrollRect || !contentTransform || !viewPointTransform) return;
    eng::Transform& view = scrollRect->owner().transform();
    const eng::Vec3 a = view.inverse_transform_point(HappyWidgetCentre(target));
    const eng::Vec3 b = view.inverse_transform_point(HappyWidgetCentre(viewPointTransform->transform()));
    const eng::LayoutRect* content = eng::LayoutRect::of(*contentTransform);
    const eng::LayoutRect* port = eng::LayoutRect::of(*viewPointTransform);
    if (!content || !port) return;
    // The span is the distance the content can travel, which a normalized position of 0 to 1
    // covers. With content 1000 wide and a viewport of 400 it is 600; a target 150 right of the
    // centre moves the position by 150 / 600, for example from 0.2 to 0.45. The clamp stops tabs
    // near the ends from scrolling past the edge.
    const float spanX = content->rect().width - port->rect().width;
    const float spanY = content->rect().height - port->rect().height;
    const eng::Vec2 now = scrollRect->normalized_position();
    // A content no larger than its viewport has nowhere to scroll along that axis.
    const eng::Vec2 to{spanX != 0 ? HappyClamp01(now.x - (b.x - a.x) / spanX) : now.x,
                       spanY != 0 ? HappyClamp01(now.y - (b.y - a.y) / spanY) : now.y};
    eng::Ref<eng::ScrollRect> strip = scrollRect;
    eng::tween::to([strip] { return strip ? strip->normalized_position() : eng::Vec2{}; },
                   [strip](eng::Vec2 p) {
                       if (strip) strip->set_normalized_position(p);
                   },
                   to, 3.f);
}

// Plays the closing animation and hides the dialog when the fade completes, not at once. The red
// dot refreshes at the end do not wait for the fade.
void HappyDialogCtrl::OnClickClose() {
    eng::CanvasGroup& group = Group();
    group.alpha = 0.5f;
    if (contents) {
        // The target is 30% of the current scale rather than a fixed size, so closing during the
        // opening animation still shrinks the body from where it is.
        const eng::Vec3 s = contents->transform().local_scale();
        eng::tween::scale(contents->transform(), {s.x * 0.3f, s.y * 0.3f, s.z * 0.3f}, 0.3f);
    }
    const auto weak = Self();
    eng::tween::fade(group, 0, 0.5f)->on_complete([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->HideDialog();
    });
    if (auto manager = RedDotManager::Instance()) manager->GetActivityReddotInfo();
    if (auto banner = HeadBannerCtrl::inst()) banner->RefreshActivityRP();
}
