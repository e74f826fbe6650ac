/*
 * Gives leaderboard rows and tabs their common behaviour and leaves fetching and drawing to
 * virtual methods that are empty in the base. Selecting a tab hooks its handlers into the list
 * panel taken from RankCtrl and asks for rows; the list's end callback leads back to the same
 * GetRankInfo. OnReachEnd raises isDoUpdate but nothing here lowers it, so a GetRankInfo override
 * has to do that once its request is over, or paging stops.
 */
#include "modes/RankBases.h"

#include <cmath>

#include "data/CommonModule.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/Player.h"
#include "presentation/audio/AudioManager.h"
#include "ui/lists/UIWarpContent_V2.h"

bool FightRankInfoData::IsLocalPlayer() const {
    // Two empty ids would compare equal, so a row without an id is ruled out first.
    return !PlayerModel.PlayerID.empty() && PlayerModel.PlayerID == Player::LocalPlayer().model().PlayerID;
}

// ---------------------------------------------------------------- row view

void BaseRankInfoItemCtrl::RegisterMembers(eng::rt::ClassBuilder<BaseRankInfoItemCtrl>&) {}

const char* BaseRankInfoItemCtrl::TemplateOf(RankType rankType) {
    switch (rankType) {
        case RankType::DiscoveryProgress: return "BuildOut/ScenePrefabs/Rank/DiscoveryProgressRankInfoItem";
        default: return nullptr;
    }
}

std::shared_ptr<BaseRankInfoItemCtrl> BaseRankInfoItemCtrl::Create(eng::Transform* parent, RankType rankType) {
    const char* path = TemplateOf(rankType);
    if (!path) {
        eng::log::error("no rank row template for rank type " + std::to_string(static_cast<int>(rankType)));
        return nullptr;
    }
    return LogicUtils::AddHotChild<BaseRankInfoItemCtrl>(parent, path, false);
}

// ---------------------------------------------------------------- tab

void BaseRankSelectItemCtrl::RegisterMembers(eng::rt::ClassBuilder<BaseRankSelectItemCtrl>&) {}

void BaseRankSelectItemCtrl::Init(RankType rankType, const eng::Json&, std::shared_ptr<::RankCtrl> rankCtrl) {
    curRankType = rankType;
    RankCtrl_ = std::move(rankCtrl);
    DragPanel = RankCtrl_ ? RankCtrl_->DragPanel : eng::Ref<UIWarpContent_V2>();
}

void BaseRankSelectItemCtrl::InitDragPanel() {
    UIWarpContent_V2* panel = DragPanel.get();
    if (!panel) return;
    // The panel keeps these handlers, so they hold the tab weakly: a strong pointer would keep it
    // alive for as long as they stay installed.
    std::weak_ptr<BaseRankSelectItemCtrl> weak = std::static_pointer_cast<BaseRankSelectItemCtrl>(shared_from_this());
    panel->onInitializeItem = [weak](eng::SceneObject& go, int index) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnInitializeItem(go, index);
    };
    panel->onRefreshCurItem = [weak](eng::SceneObject& go, int index) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnRefreshCurItem(go, index);
    };
    panel->onUpdateDataCount = ZRCallBackVoid([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnReachEnd();
    });
}

void BaseRankSelectItemCtrl::ClearDradPanel() {
    if (UIWarpContent_V2* panel = DragPanel.get()) {
        panel->onInitializeItem = nullptr;
        panel->onRefreshCurItem = nullptr;
        panel->onUpdateDataCount = ZRCallBackVoid();
    }
}

void BaseRankSelectItemCtrl::OnSelect() {
    // The handlers go in before the rows are asked for, so the list can already draw through this
    // tab when data arrives.
    InitDragPanel();
    GetRankInfo();
    AudioManager::PlayClip(kSelectSound);
}

void BaseRankSelectItemCtrl::OnReachEnd() {
    if (isDoUpdate || isEndUpdate || isRequestError) return;
    // Raised before the request, so a second end callback during it is turned away above.
    isDoUpdate = true;
    GetRankInfo();
}

void BaseRankSelectItemCtrl::ResetRequestTime() {
    // An older timer would end a newer error's pause early: with 3 seconds and errors at 0 and 2,
    // the flag would drop at 3 instead of 5.
    if (resetRequestCoroutine.valid()) StopCoroutine(resetRequestCoroutine);
    resetRequestCoroutine = StartCoroutine(ResetRequestRoutine(resetRequestTime));
}

eng::Routine BaseRankSelectItemCtrl::ResetRequestRoutine(float seconds) {
    co_await eng::wait_seconds_real(seconds);
    isRequestError = false;
}

int BaseRankSelectItemCtrl::GetMaxRankCountByType(RankType rankType) {
    if (rankType != RankType::Fighting && rankType != RankType::DiscoveryProgress) return 0;
    std::shared_ptr<CommonModule> common;
    try {
        common = Modules::Get<CommonModule>();
    } catch (const eng::KeyNotFoundError&) {
        return 0;
    }
    const std::optional<float> limit = common ? common->GetNumberByKey("last_rank_for_fighting") : std::nullopt;
    // The cast drops the fraction, so 99.9 gives 99; a missing module or key gives 0.
    return limit ? static_cast<int>(*limit) : 0;
}
