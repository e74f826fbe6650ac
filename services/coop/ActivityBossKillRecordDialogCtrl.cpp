/*
 * Shows the latest boss challenges of one map as a dialog with one row per record. Show creates
 * the dialog from its template, then Init sets the title, wires the close button and sends a
 * single request. The reply arrives in OnRecords, which reads the player table first, parses each
 * record against it and adds the rows. A row copies what it displays into its widgets during its
 * own Init and does not keep the record.
 */
#include "services/coop/ActivityBossKillRecordDialogCtrl.h"

#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "services/coop/ActivityData.h"
#include "services/coop/ActivityDialogParts.h"
#include "services/coop/ActivityManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace parts = activity_dialog_parts;

void ActivityBossKillRecorkItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityBossKillRecorkItemCtrl>& c) {
    using D = ActivityBossKillRecorkItemCtrl;
    c.field("Player1Root", &D::Player1Root);
    c.field("Player2Root", &D::Player2Root);
    c.field("Player1HeadImg", &D::Player1HeadImg);
    c.field("Player2HeadImg", &D::Player2HeadImg);
    c.field("Player1LevelText", &D::Player1LevelText);
    c.field("Player2LevelText", &D::Player2LevelText);
    c.field("Player1NameText", &D::Player1NameText);
    c.field("Player2NameText", &D::Player2NameText);
    c.field("TitleText", &D::TitleText);
    c.field("TimeText", &D::TimeText);
}

std::shared_ptr<ActivityBossKillRecorkItemCtrl> ActivityBossKillRecorkItemCtrl::Show(
    eng::Transform* parent, std::shared_ptr<ActivityBossChallengeRecordData> record) {
    auto item = LogicUtils::AddHotChild<ActivityBossKillRecorkItemCtrl>(parent, kPath, false);
    // Without a record the item is still returned, with Init skipped and its widgets as the
    // template left them.
    if (item && record) item->Init(*record);
    return item;
}

void ActivityBossKillRecorkItemCtrl::Init(const ActivityBossChallengeRecordData& record) {
    const auto& players = record.PlayerInfoList;
    // Slots follow the order of PlayerInfoList, from which unknown ids are already gone. With ids
    // A and B where only B is known, B takes the first slot and the second is hidden.
    const Player* first = players.size() > 0 ? players[0].get() : nullptr;
    const Player* second = players.size() > 1 ? players[1].get() : nullptr;
    parts::SetShown(Player1Root.get(), first != nullptr);
    parts::SetShown(Player2Root.get(), second != nullptr);
    parts::ShowPlayer(first, Player1HeadImg.get(), Player1LevelText.get(), Player1NameText.get());
    parts::ShowPlayer(second, Player2HeadImg.get(), Player2LevelText.get(), Player2NameText.get());
    // The manager may not exist yet, so BossName has to accept a null map here.
    auto manager = ActivityManager::Existing();
    parts::SetText(TitleText.get(),
                   LANG(18) + parts::BossName(manager ? manager->GetActivityMapData(record.MapId) : nullptr));
    parts::SetText(TimeText.get(), ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), record.ChallengeTime, kTimeFormat));
}

void ActivityBossKillRecordDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityBossKillRecordDialogCtrl>& c) {
    using D = ActivityBossKillRecordDialogCtrl;
    c.field("RawBg", &D::RawBg);
    c.field("TitleText", &D::TitleText);
    c.field("CloseButton", &D::CloseButton);
    c.field("RecordContent", &D::RecordContent);
    c.method("OnClickClose", &D::OnClickClose);
}

std::shared_ptr<ActivityBossKillRecordDialogCtrl> ActivityBossKillRecordDialogCtrl::Show(
    std::shared_ptr<ActivityMapData> mapData) {
    auto dialog = LogicUtils::AddHotChild<ActivityBossKillRecordDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (dialog) dialog->Init(mapData);
    return dialog;
}

void ActivityBossKillRecordDialogCtrl::Init(const std::shared_ptr<ActivityMapData>& mapData) {
    // The blur comes before the check below, so the background is set even when the dialog ends up
    // showing only the toast.
    if (RawBg && gameObject) EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get());
    auto manager = ActivityManager::Existing();
    if (!manager || !manager->CurAcrivityData() || !mapData) {
        parts::Toast(LANG(17));
        return;
    }
    parts::SetText(TitleText.get(), LANG(18) + parts::BossName(mapData) + LANG(19));
    // Both the button listener and the reply handler outlive this call, so they hold the dialog
    // weakly. A strong pointer in the listener would let the dialog's own button keep it alive.
    // After locking, IsNone is tested as well, because the pointer can still lock while other code
    // holds the dialog object.
    std::weak_ptr<ActivityBossKillRecordDialogCtrl> weak =
        std::static_pointer_cast<ActivityBossKillRecordDialogCtrl>(shared_from_this());
    if (CloseButton)
        CloseButton->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickClose();
        });
    eng::log::warning("获取击杀记录");
    RpcClient* rpc = RpcClient::inst();
    // Without a client the dialog stays open with its title and an empty list.
    if (!rpc) return;
    rpc->Rpc(
        activity_commands::kLastestBossKillRecord,
        eng::Json{{"activityId", mapData->ActivityId()}, {"mapId", mapData->TargetMapId()}},
        [weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnRecords(reply);
        },
        [](const std::string& err) { eng::log::error(err); });
}

void ActivityBossKillRecordDialogCtrl::OnRecords(const eng::Json& reply) {
    // This must come before the loop: Parse looks up each record's players in this table, and an
    // empty one would leave every row without players.
    playerInfoDic = parts::ReadPlayers(reply);
    const eng::Json records = LogicUtils::TryGetListObject(reply, "recordList");
    // A reply without a usable list adds no rows and raises no message.
    if (!records.is_array()) return;
    // Rows are added in the order the server sent them; nothing is sorted here.
    for (const eng::Json& record : records)
        ActivityBossKillRecorkItemCtrl::Show(RecordContent ? &RecordContent->transform() : nullptr,
                                             ActivityBossChallengeRecordData::Parse(record, &playerInfoDic));
}

void ActivityBossKillRecordDialogCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}
