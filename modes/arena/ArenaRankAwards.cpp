/*
 * Shows ladder awards in two dialogs and a list row. The preview works out on the client what a
 * climb to an opponent's rank would earn, while the best-rank dialog only displays what the arena
 * module already holds and has it cleared on hiding. The row turns one daily band into a rank text
 * or a medal plus its awards. A smaller rank number is a better rank throughout, so a climb is the
 * old number minus the new one.
 */
#include "modes/arena/ArenaRankAwards.h"

#include <map>
#include <vector>

#include "data/ZRResourcesHelper.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "modes/arena/ArenaChallengeDialogs.h"
#include "modes/arena/ArenaModule.h"
#include "modes/arena/ArenaUi.h"
#include "player/ResourceType.h"
#include "ui/core/UIUtils.h"

// ---------------------------------------------------------------- preview

void ArenaBoxAwardPreviewDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaBoxAwardPreviewDialogCtrl>& c) {
    (void)c;
    // Ties argument 0 to the private field. Show packs the opponent's record into the arguments,
    // and OnShown is where it is read.
    UIParamAttribute::Mark(0, &ArenaBoxAwardPreviewDialogCtrl::arenaPlayerData, "arenaPlayerData");
}

std::shared_ptr<ArenaBoxAwardPreviewDialogCtrl> ArenaBoxAwardPreviewDialogCtrl::Show(
    const std::shared_ptr<ArenaPlayerData>& arenaPlayerData) {
    auto dialog = UIDialog::CreateDialog<ArenaBoxAwardPreviewDialogCtrl>();
    if (!dialog) return nullptr;
    const eng::rt::Args args = arena_ui::PlayerArgs(arenaPlayerData);
    UIUtils::ShowBlur(dialog, &args);
    return dialog;
}

void ArenaBoxAwardPreviewDialogCtrl::OnInit() {
    wrapper = UIWrapper::UIWrapper_ArenaBoxAwardPreviewDiolag::CreateWrapper(transform.get());
    arena_ui::SetText(wrapper->Text_Title, LANG(192));
}

void ArenaBoxAwardPreviewDialogCtrl::OnShown() {
    auto module = arena_ui::Module();
    const auto local = module ? module->LocalArenaPlayerData() : nullptr;
    // Off the map there is no best rank to climb from.
    if (!local || !arenaPlayerData || !wrapper) {
        arena_ui::Toast(216);
        Hide();
        return;
    }
    // T is the opponent's current rank and B the local player's best rank so far, not his current
    // one: regaining ground below the best rank earns nothing here.
    const int32_t T = arenaPlayerData->CurRankNum();
    const int32_t B = local->HighestRankNum();
    AwardData::List collected;
    // Cleared before the search, so a second showing cannot keep the threshold of an earlier one.
    highestRankAwardConfig = nullptr;
    for (const auto& config : module->HighestRankAwardConfigs()) {
        // Thresholds outside T to B are skipped: for T = 40 and B = 100, 50 counts while 30 and
        // 200 do not. Each match overwrites the one before, so the title names the last match in
        // the module's order, and that is the smallest rank number only if the list runs from
        // large numbers to small.
        if (T > config->RankNum() || config->RankNum() > B) continue;
        highestRankAwardConfig = config;
        collected.insert(collected.end(), config->AwardList().begin(), config->AwardList().end());
    }
    // Widened to 64 bits before subtracting, so neither this nor the doubling below can overflow.
    // B = 100 and T = 40 give 60 places and an award of 120; an opponent at or behind the best
    // rank gives less than 1 and is refused.
    const int64_t d = static_cast<int64_t>(B) - T;
    if (d < 1) {
        arena_ui::Toast(216);
        Hide();
        return;
    }
    arena_ui::SetText(wrapper->Text_RankUpAwardTitle, CompositeFormat::Format(LANG(217), {std::to_string(d)}));
    arena_ui::ShowAwards(wrapper->GO_RankUpAwardContainer.get(),
                         {AwardData::InitParse(ResourceType::COMMON, 1, 2 * d, -1)});
    // Copies, so the configuration's own records keep their counts.
    AwardData::List merged;
    // Adds up awards of the same resource across thresholds: type 2, id 7 with counts 10 and 5
    // becomes one entry of 15 under "2_7". The underscore keeps type 1, id 23 apart from type 12,
    // id 3.
    std::map<std::string, std::shared_ptr<AwardData>> byKey;
    for (const auto& award : collected) {
        if (!award) continue;
        const std::string key = std::to_string(static_cast<int>(award->ResType)) + "_" + std::to_string(award->ResId);
        auto it = byKey.find(key);
        if (it != byKey.end()) {
            it->second->Count += award->Count;
            continue;
        }
        auto copy = AwardData::Clone(*award);
        // The map and the list share this one copy, so a count raised through the map shows in the
        // list, which keeps the order of first appearance.
        byKey.emplace(key, copy);
        merged.push_back(copy);
    }
    // A climb can pass no threshold at all; then just the award for the places climbed stays
    // visible.
    arena_ui::SetShown(wrapper->GO_HighestRankUpAward, highestRankAwardConfig != nullptr);
    if (!highestRankAwardConfig) return;
    arena_ui::SetText(wrapper->Text_HighestRankUpAwardTitle,
                      CompositeFormat::Format(LANG(218), {std::to_string(highestRankAwardConfig->RankNum())}));
    arena_ui::ShowAwards(wrapper->GO_HighestRankUpAwardContainer.get(), merged);
}

void ArenaBoxAwardPreviewDialogCtrl::OnHide() { Dispose(); }

// ---------------------------------------------------------------- best rank

void ArenaHighestRankUpgradeDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaHighestRankUpgradeDialogCtrl>& c) {
    (void)c;
}

std::shared_ptr<ArenaHighestRankUpgradeDialogCtrl> ArenaHighestRankUpgradeDialogCtrl::Show() {
    auto dialog = UIDialog::CreateDialog<ArenaHighestRankUpgradeDialogCtrl>();
    if (!dialog) return nullptr;
    const eng::rt::Args none;
    UIUtils::ShowBlur(dialog, &none);
    return dialog;
}

void ArenaHighestRankUpgradeDialogCtrl::OnInit() {
    wrapper = UIWrapper::UIWrapper_ArenaHighestRankUpgradeDialog::CreateWrapper(transform.get());
    auto module = arena_ui::Module();
    if (!module) return;
    // N is the new best rank and P the one before it. The offset text is P minus N, so a rise from
    // 120 to 95 shows "25".
    const int32_t N = module->NewHighestRankNum();
    const int32_t P = module->LastHighestRankNum();
    arena_ui::SetText(wrapper->Text_Title, LANG(228));
    arena_ui::SetText(wrapper->Text_CurRankNumText, LANG(229) + std::to_string(N));
    arena_ui::SetText(wrapper->Text_OffsetRankNumText, std::to_string(static_cast<int64_t>(P) - N));
    arena_ui::SetText(wrapper->Text_HighestRankBreakTips, LANG(230));
    arena_ui::SetText(wrapper->Text_HighestRankUpgradeTips, LANG(231));
    // The break award may be empty, and its whole group is then hidden; the upgrade award's
    // container has no such switch.
    arena_ui::SetShown(wrapper->GO_HighestRankBreakAward, !module->HighestRankBreakAward().empty());
    arena_ui::ShowAwards(wrapper->GO_HighestRankBreakAwardContainer.get(), module->HighestRankBreakAward());
    arena_ui::ShowAwards(wrapper->GO_HighestRankUpgradeAwardContainer.get(), module->HighestRankUpgradeAward());
}

void ArenaHighestRankUpgradeDialogCtrl::OnHide() {
    // The clearing waits for the hide because OnInit reads both award lists from the module.
    if (auto module = arena_ui::Module()) module->ClearHighestAwardList();
    Dispose();
}

// ---------------------------------------------------------------- band row

void ArenaRankAwardItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaRankAwardItemCtrl>& c) {
    using D = ArenaRankAwardItemCtrl;
    c.field("RankNumText", &D::RankNumText);
    c.field("RankAwardContainer", &D::RankAwardContainer);
    c.field("RankImage", &D::RankImage);
}

std::shared_ptr<ArenaRankAwardItemCtrl> ArenaRankAwardItemCtrl::Show(
    eng::Transform* parent, const std::shared_ptr<ArenaDailyRankAwardData>& data) {
    auto row = LogicUtils::AddHotChild<ArenaRankAwardItemCtrl>(parent, kPath);
    if (!row) return nullptr;
    row->Init(data);
    return row;
}

void ArenaRankAwardItemCtrl::Init(const std::shared_ptr<ArenaDailyRankAwardData>& data) {
    curData_ = data;
    // Both are reset first, so a row filled again after showing a medal gets its text back. With
    // null data the row stops after this and keeps its former text and awards.
    arena_ui::SetShown(RankNumText, true);
    arena_ui::SetShown(RankImage, false);
    if (!data) return;
    if (data->MinRankNum() == data->MaxRankNum()) {
        arena_ui::SetText(RankNumText, std::to_string(data->MinRankNum()));
        // Only a single rank gets a medal: 2 to 2 loads sprite "NO2" and hides the text, while a
        // band of 1 to 3 takes the other branch and reads "1~3".
        if (data->MinRankNum() > 0 && data->MaxRankNum() <= 3) {
            arena_ui::SetShown(RankNumText, false);
            arena_ui::SetShown(RankImage, true);
            if (RankImage)
                ZRResourcesHelper::LoadSpriteToImage(RankImage.get(), kMedalAtlas,
                                                     "NO" + std::to_string(data->MinRankNum()));
        }
    } else {
        arena_ui::SetText(RankNumText, std::to_string(data->MinRankNum()) + "~" + std::to_string(data->MaxRankNum()));
    }
    arena_ui::ShowAwards(RankAwardContainer.get(), data->AwardList());
}
