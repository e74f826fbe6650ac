/*
 * Builds the arena's board dialogs and fills them from server replies, configuration values and
 * the arena module. A dialog is created under the default panel, then its Init sets the fixed
 * texts and, for missions and battle records, sends a request whose reply becomes one row per
 * entry that parses. Replies arrive later, so their callbacks hold weak pointers and leave a
 * vanished dialog or row alone. Collecting a mission award closes the loop: the row calls back
 * into its dialog, which requests the list again and rebuilds the rows.
 */
#include "modes/arena/ArenaBoardDialogs.h"

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/StringHelper.h"
#include "modes/arena/ArenaModule.h"
#include "modes/arena/ArenaRankAwards.h"
#include "modes/arena/ArenaUi.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/ResUtils.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace {

// Init runs after the prefab is attached, because it works on the dialog's widgets and game
// object. When the child cannot be created, Init is skipped and the caller gets null.
template <class Dialog>
std::shared_ptr<Dialog> ArenaBoardDialog() {
    auto dialog = LogicUtils::AddHotChild<Dialog>(UIRootCtrl::DefaultPanel(), Dialog::kPath);
    if (dialog) dialog->Init();
    return dialog;
}

void ArenaDestroyDialog(const eng::Ref<eng::SceneObject>& go) {
    if (go) eng::destroy(*go);
}

// The reset hour: the number before the first ":" of the configured time.
std::optional<int32_t> ArenaResetHour() {
    // A value such as "5:30" is cut to "5" and gives 5; without a colon, find returns npos and
    // substr keeps the whole text. A missing key or a number that fails to parse yields nullopt,
    // and the caller then leaves the reset line as it is.
    std::optional<std::string> time = arena_ui::ConfigValue(ArenaDailyMissionDialogCtrl::kResetTimeKey);
    if (!time) return std::nullopt;
    const std::string hour = time->substr(0, time->find(':'));
    try {
        return eng::cs::parse_int32(hour);
    } catch (const std::exception&) {
        eng::log::error(std::string("arena daily missions: no hour in \"") + *time + "\"");
        return std::nullopt;
    }
}

// A JSON string is taken as it stands, since dump would put quotation marks around it; a number
// such as 12 becomes "12" through dump.
std::string ArenaValueText(const eng::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

// ---------------------------------------------------------------- daily missions

void ArenaDailyMissionDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaDailyMissionDialogCtrl>& c) {
    using D = ArenaDailyMissionDialogCtrl;
    // The string is the name the member is registered under, separate from the C++ identifier. A
    // rename has to consider whatever looks the member up by that string.
    c.field("BgRawImg", &D::BgRawImg);
    c.field("TitleText", &D::TitleText);
    c.field("MissionListContainer", &D::MissionListContainer);
    c.field("ResetTipsText", &D::ResetTipsText);
    c.field("TodayCountText", &D::TodayCountText);
    c.method("OnClickClose", &D::OnClickClose);
}

std::shared_ptr<ArenaDailyMissionDialogCtrl> ArenaDailyMissionDialogCtrl::Show() {
    return ArenaBoardDialog<ArenaDailyMissionDialogCtrl>();
}

void ArenaDailyMissionDialogCtrl::Init() {
    if (BgRawImg) EffectUtils::ShowBlurEffect(gameObject.get(), BgRawImg.get());
    arena_ui::SetText(TitleText, LANG(201));
    // This line without an hour stands until a reply arrives; OnMissionList then replaces it with
    // LANG(226) and the hour, if the configuration gives one.
    arena_ui::SetText(ResetTipsText, LANG(225));
    GetMissionList();
}

void ArenaDailyMissionDialogCtrl::GetMissionList() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // The request can outlive the dialog. A weak pointer keeps the callback from prolonging the
    // dialog's life, and the IsNone test also rejects an object that still has owners but no
    // longer counts as present.
    std::weak_ptr<ArenaDailyMissionDialogCtrl> weak =
        std::static_pointer_cast<ArenaDailyMissionDialogCtrl>(shared_from_this());
    rpc->RpcWait(
        arena_commands::kGetArenaDailyMission, eng::Json::object(),
        [weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnMissionList(reply);
        },
        [](const std::string& error) { eng::log::error(error); });
}

void ArenaDailyMissionDialogCtrl::OnMissionList(const eng::Json& reply) {
    // The hour comes from the configuration and not from the reply, so it is shown even when the
    // reply lacks its parts.
    if (std::optional<int32_t> hour = ArenaResetHour())
        arena_ui::SetText(ResetTipsText, CompositeFormat::Format(LANG(226), {std::to_string(*hour)}));
    const bool isMap = reply.is_object();
    if (isMap && reply.contains("thisWeekChallengeCount"))
        arena_ui::SetText(TodayCountText, CompositeFormat::Format(LANG(227), {ArenaValueText(reply["thisWeekChallengeCount"])}));
    else
        eng::log::error("arena daily missions: the reply has no \"thisWeekChallengeCount\"");
    // The old records are dropped before the new list is looked for. A reply without
    // "missionDataList" therefore ends with an empty list, and ShowItemMission then clears the
    // rows.
    missionList.clear();
    if (isMap && reply.contains("missionDataList") && reply["missionDataList"].is_array()) {
        for (const eng::Json& entry : reply["missionDataList"]) {
            // The guard sits around a single entry, so a malformed mission is logged and left out
            // while the others still get their rows.
            try {
                missionList.push_back(ArenaMissionData::Parse(entry));
            } catch (const std::exception& e) {
                eng::log::error(std::string("arena daily mission: ") + e.what());
            }
        }
    } else {
        eng::log::error("arena daily missions: the reply has no \"missionDataList\"");
    }
    ShowItemMission("");
}

void ArenaDailyMissionDialogCtrl::ShowItemMission(const std::string& missionId) {
    // Splitting into two lists and joining them keeps the order inside both groups: with A
    // collected and B and C open, the rows come out as B, C, A. The state is set before the split,
    // so a mission matching `missionId` already sorts as collected.
    std::vector<std::shared_ptr<ArenaMissionData>> open, collected;
    for (const auto& mission : missionList) {
        if (mission->MissionId() == missionId) mission->SetArenaMissionState(ArenaMissionState::ReceivedtAward);
        (mission->GetArenaMissionState() == ArenaMissionState::ReceivedtAward ? collected : open).push_back(mission);
    }
    open.insert(open.end(), collected.begin(), collected.end());
    if (!MissionListContainer) return;
    // Show adds rows to the container, so the former ones have to go first; otherwise the refresh
    // after a collect would list the missions twice.
    LogicUtils::ClearAllOldContents(MissionListContainer->transform());
    std::weak_ptr<ArenaDailyMissionDialogCtrl> weak =
        std::static_pointer_cast<ArenaDailyMissionDialogCtrl>(shared_from_this());
    // After a collect the row asks for the whole list again instead of changing itself, so the new
    // state and order come from the next reply.
    for (const auto& mission : open)
        ArenaMissionItemCtrl::Show(&MissionListContainer->transform(), mission, [weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->GetMissionList();
        });
}

void ArenaDailyMissionDialogCtrl::OnClickClose() { ArenaDestroyDialog(gameObject); }

void ArenaMissionItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaMissionItemCtrl>& c) {
    using D = ArenaMissionItemCtrl;
    c.field("MissionContentText", &D::MissionContentText);
    c.field("NotReachImg", &D::NotReachImg);
    c.field("ReceiveAwardImg", &D::ReceiveAwardImg);
    c.field("GetAwardBtn", &D::GetAwardBtn);
    c.field("AwardListContainerGO", &D::AwardListContainerGO);
    c.method("OnClickGetAwardBtn", &D::OnClickGetAwardBtn);
}

std::shared_ptr<ArenaMissionItemCtrl> ArenaMissionItemCtrl::Show(eng::Transform* parent,
                                                                 const std::shared_ptr<ArenaMissionData>& missionData,
                                                                 ZRCallBackVoid OnGetAward) {
    auto row = LogicUtils::AddHotChild<ArenaMissionItemCtrl>(parent, kPath);
    if (row) row->Init(missionData, std::move(OnGetAward));
    return row;
}

void ArenaMissionItemCtrl::Init(const std::shared_ptr<ArenaMissionData>& missionData, ZRCallBackVoid onGetAward) {
    curMissionData_ = missionData;
    RefreshUI(missionData);
    OnGetAward = std::move(onGetAward);
}

void ArenaMissionItemCtrl::RefreshUI(const std::shared_ptr<ArenaMissionData>& missionData) {
    if (!missionData) return;
    arena_ui::SetText(MissionContentText, missionData->MissionContent());
    arena_ui::ShowAwards(AwardListContainerGO.get(), missionData->AwardList());
    // The three widgets act as one state display: each call below passes a single true, so showing
    // one hides the other two. A state outside the three cases leaves them untouched.
    auto states = [this](bool notReach, bool received, bool button) {
        arena_ui::SetShown(NotReachImg, notReach);
        arena_ui::SetShown(ReceiveAwardImg, received);
        arena_ui::SetShown(GetAwardBtn, button);
    };
    switch (missionData->GetArenaMissionState()) {
        case ArenaMissionState::NotReach: states(true, false, false); break;
        case ArenaMissionState::Reached: states(false, false, true); break;
        case ArenaMissionState::ReceivedtAward: states(false, true, false); break;
        default: break;
    }
}

// Sends the id of the record given to Init. A failed request is only logged: the row keeps its
// button, and the player can press it again.
void ArenaMissionItemCtrl::OnClickGetAwardBtn() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc || !curMissionData_) return;
    std::weak_ptr<ArenaMissionItemCtrl> weak = std::static_pointer_cast<ArenaMissionItemCtrl>(shared_from_this());
    // Copied now, because the reply may come when the row and its record are gone.
    const ArenaMissionType type = curMissionData_->MissionType();
    rpc->RpcWait(
        arena_commands::kGetDailyMissionAward, {{"missionId", curMissionData_->MissionId()}},
        [weak, type](const eng::Json& reply) {
            // The resource module reads only "t_player_resource": parsing applies the gain, once.
            AwardData::List awards = AwardData::Parse(reply, "addResource");
            // The row matters only from here on. Testing it before the parse would lose the gain
            // whenever the dialog was closed while the request was running.
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // Other mission types skip this check but still show the award and refresh the list.
            if (type == ArenaMissionType::DailyMission) RedDotManager::arenaDailyMission().Check();
            AwardReceiveDialog::Show(LANG(194), awards, false);
            // Runs the callback the dialog passed to Show, which leads back to GetMissionList.
            // Until that reply rebuilds the rows, this one keeps its old look.
            if (self->OnGetAward) self->OnGetAward();
        },
        [](const std::string& error) { eng::log::error(error); });
}

// ---------------------------------------------------------------- battle records

void ArenaBattleRecordDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaBattleRecordDialogCtrl>& c) {
    using D = ArenaBattleRecordDialogCtrl;
    c.field("BgRawImg", &D::BgRawImg);
    c.field("DialogTitleText", &D::DialogTitleText);
    c.field("WinOrFailText", &D::WinOrFailText);
    c.field("AttactOrDefenseText", &D::AttactOrDefenseText);
    c.field("OpponentPlayerText", &D::OpponentPlayerText);
    c.field("TimeText", &D::TimeText);
    c.field("BattleRecordContainerGO", &D::BattleRecordContainerGO);
    c.method("OnClickClose", &D::OnClickClose);
}

std::shared_ptr<ArenaBattleRecordDialogCtrl> ArenaBattleRecordDialogCtrl::Show() {
    return ArenaBoardDialog<ArenaBattleRecordDialogCtrl>();
}

void ArenaBattleRecordDialogCtrl::Init() {
    if (BgRawImg) EffectUtils::ShowBlurEffect(gameObject.get(), BgRawImg.get());
    arena_ui::SetText(DialogTitleText, LANG(200));
    arena_ui::SetText(WinOrFailText, LANG(208));
    arena_ui::SetText(AttactOrDefenseText, LANG(209));
    arena_ui::SetText(OpponentPlayerText, LANG(210));
    arena_ui::SetText(TimeText, LANG(211));
    GetBattleRecorList();
}

// Rows are added without clearing the container, so the method counts on running once per dialog,
// as it does from Init.
void ArenaBattleRecordDialogCtrl::GetBattleRecorList() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<ArenaBattleRecordDialogCtrl> weak =
        std::static_pointer_cast<ArenaBattleRecordDialogCtrl>(shared_from_this());
    rpc->RpcWait(
        arena_commands::kGetAllArenaBattleRecord, eng::Json::object(),
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            // The container is tested together with the dialog, since the loop below dereferences
            // it for the row's parent.
            if (!self || IsNone(self) || !self->BattleRecordContainerGO) return;
            if (!reply.is_object() || !reply.contains("dataList") || !reply["dataList"].is_array()) {
                eng::log::error("arena battle records: the reply has no \"dataList\"");
                return;
            }
            for (const eng::Json& entry : reply["dataList"]) {
                try {
                    // Parse is evaluated as an argument, before Show is entered. An entry that
                    // throws is logged and leaves no half-built row behind, and the loop goes on
                    // with the next one.
                    ArenaBattleRecordItemCtrl::Show(&self->BattleRecordContainerGO->transform(),
                                                    ArenaBattleRecordData::Parse(entry));
                } catch (const std::exception& e) {
                    eng::log::error(std::string("arena battle record: ") + e.what());
                }
            }
        },
        [](const std::string& error) { eng::log::error(error); });
}

void ArenaBattleRecordDialogCtrl::OnClickClose() { ArenaDestroyDialog(gameObject); }

void ArenaBattleRecordItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaBattleRecordItemCtrl>& c) {
    using D = ArenaBattleRecordItemCtrl;
    c.field("FailImg", &D::FailImg);
    c.field("SuccessImg", &D::SuccessImg);
    c.field("AttackImg", &D::AttackImg);
    c.field("DefenseImg", &D::DefenseImg);
    c.field("RankUpImg", &D::RankUpImg);
    c.field("RankDownImg", &D::RankDownImg);
    c.field("OpponentPlayerIcon", &D::OpponentPlayerIcon);
    c.field("OpponentPlayerLevelText", &D::OpponentPlayerLevelText);
    c.field("OpponentPlayerNameText", &D::OpponentPlayerNameText);
    c.field("OpponentPlayerFightingText", &D::OpponentPlayerFightingText);
    c.field("BattleTimeText", &D::BattleTimeText);
    c.field("RankChangedText", &D::RankChangedText);
}

std::shared_ptr<ArenaBattleRecordItemCtrl> ArenaBattleRecordItemCtrl::Show(
    eng::Transform* parent, const std::shared_ptr<ArenaBattleRecordData>& battleData) {
    auto row = LogicUtils::AddHotChild<ArenaBattleRecordItemCtrl>(parent, kPath);
    if (row) row->Init(battleData);
    return row;
}

void ArenaBattleRecordItemCtrl::Init(const std::shared_ptr<ArenaBattleRecordData>& data) {
    if (!data) return;
    // Both image pairs are set from a flag and its negation, so one image of a pair is shown and
    // the other hidden, whatever the prefab started with.
    arena_ui::SetShown(SuccessImg, data->IsWin());
    arena_ui::SetShown(FailImg, !data->IsWin());
    arena_ui::SetShown(AttackImg, data->IsAttact());
    arena_ui::SetShown(DefenseImg, !data->IsAttact());
    const PlayerModel& opponent = data->OpponentPlayerModel();
    if (OpponentPlayerIcon)
        ZRResourcesHelper::LoadTextureToRawImage(OpponentPlayerIcon.get(), ResUtils::CombineCardHeadPath(opponent.FaceId()));
    arena_ui::SetText(OpponentPlayerFightingText, std::to_string(opponent.TotalFighting));
    arena_ui::SetText(OpponentPlayerLevelText, std::to_string(opponent.Level));
    arena_ui::SetText(OpponentPlayerNameText, opponent.PlayerNickName);
    arena_ui::SetText(BattleTimeText, data->BattleTime());
    ShowRankNumChanged(*data);
}

void ArenaBattleRecordItemCtrl::ShowRankNumChanged(const ArenaBattleRecordData& data) {
    // A won attack with a change of 3 sets `up` and shows "3" with the up image; a lost defence
    // with the same change shows "3" with the down image. A lost attack, a won defence or a change
    // of 0 returns early and leaves the label and both images as the prefab has them.
    const int32_t c = data.ChangedRankNum();
    if (c == 0) return;
    const bool up = data.IsAttact() && data.IsWin();
    const bool down = !data.IsAttact() && !data.IsWin();
    if (!up && !down) return;
    arena_ui::SetShown(RankChangedText, true);
    arena_ui::SetText(RankChangedText, std::to_string(c));
    arena_ui::SetShown(RankUpImg, up);
    arena_ui::SetShown(RankDownImg, down);
}

// ---------------------------------------------------------------- rules

void ArenaRuleDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaRuleDialogCtrl>& c) {
    using D = ArenaRuleDialogCtrl;
    c.field("RawBg", &D::RawBg);
    c.field("RulePanleTitleText", &D::RulePanleTitleText);
    c.field("RuleContentTitleText", &D::RuleContentTitleText);
    c.field("AwardTitleText", &D::AwardTitleText);
    c.field("RuleContentText", &D::RuleContentText);
    c.field("AwardListContaienr", &D::AwardListContaienr);
    c.method("OnClickClose", &D::OnClickClose);
}

std::shared_ptr<ArenaRuleDialogCtrl> ArenaRuleDialogCtrl::Show() { return ArenaBoardDialog<ArenaRuleDialogCtrl>(); }

// Needs no request: the rule text is read from the configuration and the award bands from the list
// the arena module holds. The two parts are independent, so a missing rule text still lets the
// bands appear.
void ArenaRuleDialogCtrl::Init() {
    arena_ui::SetText(RulePanleTitleText, LANG(244));
    arena_ui::SetText(RuleContentTitleText, LANG(245));
    arena_ui::SetText(AwardTitleText, LANG(246));
    if (RawBg) EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get());
    if (std::optional<std::string> rule = arena_ui::ConfigValue(kRuleKey))
        arena_ui::SetText(RuleContentText, StringHelper::StoredLineBreaks(*rule));
    auto module = arena_ui::Module();
    // Without the module or the container the dialog still opens with its titles and rules, just
    // without award rows.
    if (!module || !AwardListContaienr) return;
    for (const auto& band : module->ArenaDailyRankAwardDataList())
        ArenaRankAwardItemCtrl::Show(&AwardListContaienr->transform(), band);
}

void ArenaRuleDialogCtrl::OnClickClose() { ArenaDestroyDialog(gameObject); }
