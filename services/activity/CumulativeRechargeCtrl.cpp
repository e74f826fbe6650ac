/*
 * Shows the award steps for an accumulated amount and lets the player take those already reached.
 * Two panels share the code and differ in a Kind table of paths, commands, texts and flags. Init
 * loads the steps from the local table and asks the server for the state; OnState stores the
 * answer and sets the grid's count, and RenderRow joins both by row id. ReceiveAward sends the
 * claim and marks the row on success. canRcvCount links these steps: rendering raises it, claims
 * lower it, and at zero the lobby is told through hideDotAction.
 */
#include "services/activity/CumulativeRechargeCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/lists/UIGrid.h"

// The values are matched by position, so their order must follow the members of Kind. The two
// closing flags are the reverse of those in kUsed.
const CumulativeRechargeCtrl::Kind CumulativeRechargeCtrl::kRecharge{
    "BuildOut/ScenePrefabs/Activity/CumulativeRecharge/CumulativeRecharge",
    "RechargeActivity/leijichongzhi.png",
    "t_activity_cumulative_info",
    "main.logic_cumulativerecharge.on_getCumulateRechargeInfo",
    "main.logic_cumulativerecharge.on_receiveCumulateRechargeAward",
    1242,
    true,
    false};

const CumulativeRechargeCtrl::Kind CumulativeUsedCtrl::kUsed{
    "BuildOut/ScenePrefabs/Activity/CumulativeRecharge/CumulativeUsed",
    "RechargeActivity/leijixiaohao.png",
    "t_activity_cumulative_used_info",
    "main.logic_cumulativerecharge.on_getCumulateUsedInfo",
    "main.logic_cumulativerecharge.on_receiveCumulateUsedAward",
    1243,
    false,
    true};

CumulativeRechargeInfo CumulativeRechargeInfo::Parse(const eng::Json& map) {
    return {ActivityLobbyPanel::TextOf(map, "id"), ActivityLobbyPanel::FlagOf(map, "received")};
}

// ---------------------------------------------------------------- the row widget

void CumulativeRechargeItem::RegisterMembers(eng::rt::ClassBuilder<CumulativeRechargeItem>& c) {
    c.field("btn_receive", &CumulativeRechargeItem::btn_receive);
    c.field("progressImg", &CumulativeRechargeItem::progressImg);
    c.field("progressTxt", &CumulativeRechargeItem::progressTxt);
    c.field("descTxt", &CumulativeRechargeItem::descTxt);
    c.field("rewards", &CumulativeRechargeItem::rewards);
    c.field("GO_got", &CumulativeRechargeItem::GO_got);
}

// Grey and clickable go together: a grey button is also disabled, so a step not yet reached cannot
// be claimed.
void CumulativeRechargeItem::SetBtnGray(bool flag) {
    auto button = btn_receive.lock();
    if (!button) return;
    button->set_gray(flag);
    button->set_enable(!flag);
}

// Turns a row into its taken state right after a claim, without rendering it again. Unlike
// RenderRow it also enables the animation under the mark.
void CumulativeRechargeItem::ShowGot() {
    if (auto button = btn_receive.lock(); button && button->gameObject) button->gameObject->set_active(false);
    if (progressImg) progressImg->owner().set_active(false);
    if (!GO_got) return;
    GO_got->set_active(true);
    if (auto* anim = GO_got->get_in_children<ZRUIAnimation>(true)) anim->set_enabled(true);
}

// ---------------------------------------------------------------- the panel

void CumulativeRechargeCtrl::RegisterMembers(eng::rt::ClassBuilder<CumulativeRechargeCtrl>& c) {
    c.field("titleImg", &CumulativeRechargeCtrl::titleImg);
    c.field("timeText", &CumulativeRechargeCtrl::timeText);
    c.field("descText", &CumulativeRechargeCtrl::descText);
    c.field("awards", &CumulativeRechargeCtrl::awards);
    c.field("scrollView", &CumulativeRechargeCtrl::scrollView);
    c.field("content", &CumulativeRechargeCtrl::content);
}

void CumulativeUsedCtrl::RegisterMembers(eng::rt::ClassBuilder<CumulativeUsedCtrl>&) {}

std::shared_ptr<CumulativeRechargeCtrl> CumulativeRechargeCtrl::Show(int32_t sessionID, const std::string& desc,
                                                                     eng::Transform* parent, bool isDayRefresh,
                                                                     const std::string& startDate,
                                                                     const std::string& endDate) {
    return ShowAs<CumulativeRechargeCtrl>(kRecharge, sessionID, desc, parent, isDayRefresh, startDate, endDate);
}

std::shared_ptr<CumulativeUsedCtrl> CumulativeUsedCtrl::Show(int32_t sessionID, const std::string& desc,
                                                             eng::Transform* parent, bool isDayRefresh,
                                                             const std::string& startDate, const std::string& endDate) {
    return ShowAs<CumulativeUsedCtrl>(kUsed, sessionID, desc, parent, isDayRefresh, startDate, endDate);
}

// Fills in the fixed parts of the panel and then asks for the player's state. The row renderer and
// the award rows must be ready before the request, because OnState sets the grid's count from
// those rows.
void CumulativeRechargeCtrl::Init(int32_t id, const std::string& description, bool dayRefresh,
                                  const std::string& start, const std::string& end) {
    const Kind& k = kind();
    if (titleImg) ZRResourcesHelper::LoadTextureToRawImage(titleImg.get(), k.titlePicture);
    sessionID = id;
    desc = description;
    isDayRefresh = dayRefresh;
    startDate = start;
    endDate = end;
    if (descText) descText->text = desc;
    // The time window needs both ends; with one date missing the text stays as the template has
    // it.
    if (!startDate.empty() && !endDate.empty()) {
        const std::string from = ShortDeviceText(startDate), to = ShortDeviceText(endDate);
        // A date of another shape shows no window; the rows still show.
        if (timeText && !from.empty() && !to.empty())
            timeText->text = CompositeFormat::FillPlaceholders(LANG(kWindowText), {from, to});
    }
    if (auto grid = awards.lock()) {
        const auto weak = WeakAs<CumulativeRechargeCtrl>();
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            auto* row = dynamic_cast<CumulativeRechargeItem*>(item);
            if (self && !IsNone(self) && row) self->RenderRow(index, *row);
        });
    }
    // The rows of this run, by value: the id is never put into query text.
    cumulativeAwardData.clear();
    for (const ZRSqliteRowPtr& row : ZRSqlite::inst().CacheQuery(k.awardTable, "sessionID", std::to_string(sessionID))) {
        CumulativeAwardData d;
        // Missing columns become empty text. The id is kept as a string, since it is the key into
        // the server's state map.
        d.id = row->Find("id") ? *row->Find("id") : "";
        const std::string* aim = row->Find("condition");
        try {
            d.aimCount = aim ? eng::cs::parse_int32(*aim) : 0;
        } catch (const std::exception&) {
            // A row with an unreadable condition is logged but stays in the list.
            eng::log::error(std::string(k.awardTable) + " row " + d.id + ": condition is no integer");
        }
        d.reward = row->Find("reward") ? *row->Find("reward") : "";
        cumulativeAwardData.push_back(std::move(d));
    }

    eng::Json args = {{"sessionID", sessionID}, {"isDayRefresh", isDayRefresh}};
    // The start date is sent only when it is present and can be converted; otherwise the argument
    // is left out.
    if (!startDate.empty())
        if (const std::optional<int64_t> unix = ServerUnix(startDate))
            args["startDate"] = k.startInMs ? *unix * 1000 : *unix;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(k.stateCmd) + ": no server connection");
    const auto weak = WeakAs<CumulativeRechargeCtrl>();
    // Command and flag are copied for the error callback, which therefore works even when the
    // panel is gone.
    const std::string cmd = k.stateCmd;
    const bool toast = k.stateErrorToast;
    rpc->RpcWait(
        cmd, args,
        ZRCallBackobject([weak](const eng::Json& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnState(data);
        }),
        ZRCallBackString([cmd, toast](const std::string& error) {
            if (toast) Toast(error);
            else eng::log::error(cmd + ": " + error);
        }));
}

// Replaces the whole state with the answer before any row is drawn from it. A missing "rstInfos"
// list is logged, and every row is then drawn as not reached.
void CumulativeRechargeCtrl::OnState(const eng::Json& data) {
    curCount = IntOf(data, "curCount");
    cumulativeRechargeInfo.clear();
    for (const eng::Json* m : MapsOf(data, "rstInfos", kind().stateCmd)) {
        CumulativeRechargeInfo info = CumulativeRechargeInfo::Parse(*m);
        // Keyed by id for RenderRow; if an id occurs twice, the later entry wins.
        cumulativeRechargeInfo[info.id] = info;
    }
    // Reset before the count is set, because RenderRow adds to it for every row that can be
    // claimed.
    canRcvCount = 0;
    if (auto grid = awards.lock()) grid->set_Count(static_cast<int>(cumulativeAwardData.size()));
    SlideIn(scrollView, {0, -kSlideDistance, 0}, kSlideSeconds);
}

// Joins the local step with the server's state. With 300 collected, a step of 100 not yet taken
// shows a green 300/100, has a live button and counts as claimable; a step of 500 shows a red
// 300/500 and a grey button. A step the server did not list shows 0 and stays grey, whatever was
// collected.
void CumulativeRechargeCtrl::RenderRow(int index, CumulativeRechargeItem& item) {
    if (index < 0 || index >= static_cast<int>(cumulativeAwardData.size())) return;
    const CumulativeAwardData& row = cumulativeAwardData[index];
    auto state = cumulativeRechargeInfo.find(row.id);
    int32_t shown = 0;
    bool taken = false, reached = false;
    if (state != cumulativeRechargeInfo.end()) {
        shown = curCount;
        taken = state->second.received;
        // Meeting the condition exactly is enough.
        reached = curCount >= row.aimCount;
        if (reached && !taken) ++canRcvCount;
    }
    const char* colour = reached ? "green" : "red";
    if (item.progressTxt)
        item.progressTxt->text = std::string("<color=") + colour + ">" + std::to_string(shown) + "</color>/" +
                                 std::to_string(row.aimCount);
    // The text receives the colour name first and the required amount second.
    if (item.descTxt)
        item.descTxt->text = CompositeFormat::FillPlaceholders(LANG(kind().rowText), {colour, std::to_string(row.aimCount)});
    if (auto button = item.btn_receive.lock()) {
        if (button->gameObject) button->gameObject->set_active(!taken);
        // A row can be rendered again; without this, older listeners would stay and one click
        // would send several claims.
        button->onClick().remove_all_listeners();
        const auto weak = WeakAs<CumulativeRechargeCtrl>();
        button->onClick().add_listener([weak, index] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ReceiveAward(index);
        });
    }
    if (item.progressImg) item.progressImg->owner().set_active(!taken);
    if (item.GO_got) item.GO_got->set_active(taken);
    item.SetBtnGray(!reached);
    if (!item.rewards) return;
    // Awards from an earlier render are removed first, or they would pile up in a reused row.
    LogicUtils::ClearAllOldContents(item.rewards->transform(), true);
    for (const auto& award : AwardsOf(row.reward)) {
        auto face = AwardResItemCtrl::Show(&item.rewards->transform(), award, true, nullptr, true, true, true, nullptr);
        if (face && face->gameObject) {
            eng::Transform& t = face->gameObject->transform();
            const eng::Vec3 s = t.local_scale();
            // scaleRate is added to the scale, not multiplied: a face at 1 ends at 1 + scaleRate.
            // Depth is left alone.
            t.set_local_scale({s.x + scaleRate, s.y + scaleRate, s.z});
        }
    }
}

// Claims one step. Nothing changes locally until the server confirms, so after an error the row
// stays as it was and can be tried again.
void CumulativeRechargeCtrl::ReceiveAward(int index) {
    if (index < 0 || index >= static_cast<int>(cumulativeAwardData.size())) return;
    // The end date matters only for activities that do not refresh daily. A claim in the very
    // second of the end still goes out, and a date that cannot be converted does not block it.
    if (!endDate.empty() && !isDayRefresh) {
        const std::optional<int64_t> end = ServerUnix(endDate);
        if (end && *end < ZRUtilTime::TimeUnix()) return Toast(LANG(kEndedText));
    }
    RpcClient* rpc = RpcClient::inst();
    const Kind& k = kind();
    if (!rpc) return eng::log::error(std::string(k.takeCmd) + ": no server connection");
    // Copied, so the reply marks the id that was asked for even if the rows have been reloaded
    // since.
    const std::string id = cumulativeAwardData[index].id;
    const auto weak = WeakAs<CumulativeRechargeCtrl>();
    rpc->RpcWait(
        k.takeCmd, {{"id", id}},
        ZRCallBackobject([weak, index, id](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // Creates the entry if the state map has none, and records the claim there so that a
            // later render shows the row as taken.
            self->cumulativeRechargeInfo[id].id = id;
            self->cumulativeRechargeInfo[id].received = true;
            auto grid = self->awards.lock();
            // The grid may have no item for this index now; the state map above is then enough.
            if (auto* row = grid ? dynamic_cast<CumulativeRechargeItem*>(grid->GetItemByIndex(index)) : nullptr)
                row->ShowGot();
            // With two claimable steps the first reply leaves 1 and is silent; the second reaches
            // 0 and reports false, which lets the lobby clear the badge.
            if (--self->canRcvCount < 1) self->hideDotAction.Call(false);
            ShowGained(reply);
        }),
        ZRCallBackString([](const std::string& error) { Toast(error); }));
}
