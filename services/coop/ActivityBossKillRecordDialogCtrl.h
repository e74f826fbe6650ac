#pragma once
// The latest boss challenges on one activity map: the pair that fought the
// map's boss and when, asked once when opened.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "services/coop/ActivityBossChallengeRecordData.h"
#include "ui/core/HotBaseDialog.h"

class ActivityMapData;

namespace activity_commands {
inline constexpr const char* kLastestBossKillRecord = "main.logic_activity.on_getLastestBossKillRecord";
}  // namespace activity_commands

class ActivityBossKillRecorkItemCtrl : public HotBehaviour {
    ZR_CLASS(ActivityBossKillRecorkItemCtrl, HotBehaviour, "ActivityBossKillRecorkItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/ActivityBossKillRecorkItem";
    static constexpr const char* kTimeFormat = "MM/dd hh:mm";

    eng::Ref<eng::SceneObject> Player1Root, Player2Root;
    eng::Ref<eng::RawImage> Player1HeadImg, Player2HeadImg;
    eng::Ref<eng::Text> Player1LevelText, Player2LevelText;
    eng::Ref<eng::Text> Player1NameText, Player2NameText;
    eng::Ref<eng::Text> TitleText;
    eng::Ref<eng::Text> TimeText;

    static std::shared_ptr<ActivityBossKillRecorkItemCtrl> Show(eng::Transform* parent,
                                                                std::shared_ptr<ActivityBossChallengeRecordData> record);
    // A slot without a known player is hidden.
    void Init(const ActivityBossChallengeRecordData& record);
};

class ActivityBossKillRecordDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ActivityBossKillRecordDialogCtrl, HotBaseDialog, "ActivityBossKillRecordDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/ActivityBossKillRecordDialog";

    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Text> TitleText;
    eng::Ref<eng::Button> CloseButton;
    eng::Ref<eng::SceneObject> RecordContent;

    ActivityBossChallengeRecordData::PlayerTable playerInfoDic;

    // None (logged) without its template.
    static std::shared_ptr<ActivityBossKillRecordDialogCtrl> Show(std::shared_ptr<ActivityMapData> mapData);
    // Without an activity: toast 17, nothing asked. A reply after the dialog
    // went is dropped.
    void Init(const std::shared_ptr<ActivityMapData>& mapData);
    void OnRecords(const eng::Json& reply);
    void OnClickClose();
};
