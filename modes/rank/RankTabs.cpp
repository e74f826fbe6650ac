/*
 * Turns arena page replies into leaderboard records and draws the rows of the combat-power and
 * arena tabs. The base tab runs the paging and hands a reply's parts to the arena tab's overrides,
 * which parse the entries and store them; the combat-power tab inherits that step and adds its
 * label here. A row view receives a record through Refreah, as a list row or as the pinned own
 * row, and keeps it in curData for a later tap. Views are bound again to other records, so
 * whatever a binding leaves untouched stays on screen from the one before.
 */
#include "modes/rank/RankTabs.h"

#include "data/ZRResourcesHelper.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtilsNoHot.h"
#include "framework/ZRUtilTime.h"
#include "modes/arena/ArenaChallengeDialogs.h"
#include "modes/arena/ArenaRecords.h"
#include "ui/alerts/ClickTips.h"
#include "ui/widgets/WireClick.h"

// ---------------------------------------------------------------- records

std::shared_ptr<ArenaRankInfoData> ArenaRankInfoData::Parse(const eng::Json& netData) {
    // A null result becomes an exception, so a record returned from here has an entry behind it,
    // and callers need one catch for a bad map instead of a null check.
    auto entry = ArenaPlayerData::Parse(netData);
    if (!entry) throw eng::FormatError("arena rank entry does not read");
    // The rank is copied out of the entry once; later changes to the entry do not reach Rank.
    return std::make_shared<ArenaRankInfoData>(RankType::Arena, entry->CurRankNum(), entry);
}

// A record without an entry counts as not local.
bool ArenaRankInfoData::IsLocal() const { return playerArenaData && playerArenaData->IsLocalPlayer(); }

// ---------------------------------------------------------------- tabs

void FightingRankSelectItemCtrl::RegisterMembers(eng::rt::ClassBuilder<FightingRankSelectItemCtrl>&) {}

void FightingRankSelectItemCtrl::Init(RankType rankType, const eng::Json& data, std::shared_ptr<::RankCtrl> rankCtrl) {
    // The base stores the kind, data and screen first; the label is set on a tab that already has
    // them.
    BaseRankSelectItemCtrl::Init(rankType, data, std::move(rankCtrl));
    SetLabel(1040, kIcon);
}

void ArenaRankSelectItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaRankSelectItemCtrl>&) {}

void ArenaRankSelectItemCtrl::Init(RankType rankType, const eng::Json& data, std::shared_ptr<::RankCtrl> rankCtrl) {
    BaseRankSelectItemCtrl::Init(rankType, data, std::move(rankCtrl));
    SetLabel(1038, kIcon);
}

// Adds to the rows already held, so the pages build one list. The map's key serves the log text
// alone; the rank of a row comes from its entry, unlike the combat-power tab, where the key is the
// rank.
void ArenaRankSelectItemCtrl::AppendRows(const eng::Json& rankInfo) {
    if (!rankInfo.is_object() && !rankInfo.is_array()) {
        eng::log::error(std::string(kCommand) + ": rank_info is no map");
        return;
    }
    for (const auto& [key, entry] : rankInfo.items()) {
        // An entry that does not read is left out, alone.
        try {
            // Parse throws before push_back runs, so a bad entry leaves no null in the list: of
            // ten entries with one unreadable, nine rows are added.
            rankInfoDataList.push_back(ArenaRankInfoData::Parse(entry));
        } catch (const eng::Exception& e) {
            eng::log::error(std::string(kCommand) + " entry " + key + ": " + e.full_text());
        }
    }
}

// The own row is placed whether or not an own entry was read. With none, the pinned view is given
// no record and Refreah draws its no-data state.
void ArenaRankSelectItemCtrl::OnFirstPage(const eng::Json& reply) {
    // Dropped first, so a reply without a readable "self_info" cannot leave the own row of an
    // earlier reply in place.
    SelfRankInfoData.reset();
    if (reply.contains("self_info") && !reply["self_info"].is_null()) {
        try {
            SelfRankInfoData = ArenaRankInfoData::Parse(reply["self_info"]);
        } catch (const eng::Exception& e) {
            eng::log::error(std::string(kCommand) + " own entry: " + e.full_text());
        }
    }
    PlaceSelfRow();
}

// ---------------------------------------------------------------- rows

namespace {
// A text the template does not set is skipped, so Refreah can fill its fields without checking
// them.
void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}
// Shows or hides a whole object: a SceneObject is switched itself, a component through the object
// that owns it. The branch is picked at compile time, so a type needs just the calls of its own
// branch.
template <class C>
void SetShown(const eng::Ref<C>& c, bool shown) {
    if constexpr (std::is_same_v<C, eng::SceneObject>) {
        if (c) c->set_active(shown);
    } else {
        if (c) c->owner().set_active(shown);
    }
}
// A row view keeps its head while it rebinds to players of the same role.
void LoadHead(eng::RawImage* raw, const PlayerModel& player, std::string& shownRole) {
    // The role is remembered before the image is looked up, so a role without one logs its warning
    // once per view and not on each rebind.
    if (player.RoleId == shownRole) return;
    shownRole = player.RoleId;
    const std::string face = player.FaceId();
    // A role without a head image shows none, and the row is still drawn.
    if (face.empty())
        eng::log::warning("rank row of " + player.PlayerID + ": no head image");
    else if (raw)
        ZRResourcesHelper::LoadTextureToRawImage(raw, LogicUtilsNoHot::CombineCardHeadPath(face));
}
}  // namespace

// The strings are the registered names and stand apart from the member pointers; renaming a member
// in C++ does not rename it here.
void FightingRankInfoItemCtrl::RegisterMembers(eng::rt::ClassBuilder<FightingRankInfoItemCtrl>& c) {
    c.field("txtRankNum", &FightingRankInfoItemCtrl::txtRankNum);
    c.field("txtPlayerName", &FightingRankInfoItemCtrl::txtPlayerName);
    c.field("txtPlayerTitle", &FightingRankInfoItemCtrl::txtPlayerTitle);
    c.field("txtFighting", &FightingRankInfoItemCtrl::txtFighting);
    c.field("txtLevel", &FightingRankInfoItemCtrl::txtLevel);
    c.field("txtSlef", &FightingRankInfoItemCtrl::txtSlef);
    c.field("txtMyRank", &FightingRankInfoItemCtrl::txtMyRank);
    c.field("head", &FightingRankInfoItemCtrl::head);
    c.field("selfSign", &FightingRankInfoItemCtrl::selfSign);
    c.field("selfBg", &FightingRankInfoItemCtrl::selfBg);
    c.field("originBg", &FightingRankInfoItemCtrl::originBg);
    c.field("rankImg", &FightingRankInfoItemCtrl::rankImg);
    c.method("OnClickTxtRankNum", &FightingRankInfoItemCtrl::OnClickTxtRankNum);
}

void FightingRankInfoItemCtrl::OnCreate() {
    BaseRankInfoItemCtrl::OnCreate();
    // A tap on the rank number shows its tip.
    if (txtRankNum)
        WireClick(txtRankNum->owner().get<eng::Button>(), std::static_pointer_cast<FightingRankInfoItemCtrl>(shared_from_this()),
                  &FightingRankInfoItemCtrl::OnClickTxtRankNum);
}

std::string FightingRankInfoItemCtrl::ValueText(const PlayerModel& player) const {
    // Text 1034 and the number are joined without a separator, so any spacing has to come from the
    // text itself.
    return HotBehaviour::LANG(1034) + std::to_string(player.TotalFighting);
}

// A record of another type returns before anything is touched, so the view keeps both its old
// content and its old curData.
void FightingRankInfoItemCtrl::Refreah(const std::shared_ptr<BaseRankInfoData>& baseData, bool isBottomSelfInfo) {
    auto data = std::dynamic_pointer_cast<FightRankInfoData>(baseData);
    if (!data) return;
    curData = data;
    const PlayerModel& player = data->PlayerModel;
    SetText(txtPlayerName, player.PlayerNickName);
    SetText(txtPlayerTitle, GetRankName(player.TotalFighting));
    SetText(txtSlef, HotBehaviour::LANG(1031));
    SetText(txtLevel, std::to_string(player.Level));
    LoadHead(head ? head->get<eng::RawImage>() : nullptr, player, shownRole);
    // The sign marks the local player among the list's rows; the pinned row is marked by its
    // background and text 1032 instead.
    SetShown(selfSign, !isBottomSelfInfo && data->IsLocalPlayer());
    // Nothing in this method switches the backgrounds back, so a view bound once as the pinned row
    // has to stay the pinned row.
    if (isBottomSelfInfo && data->IsLocalPlayer()) {
        SetShown(selfBg, true);
        SetShown(originBg, false);
        SetText(txtMyRank, HotBehaviour::LANG(1032));
    }
    ShowRankNumber(txtRankNum, rankImg, data->Rank, data->Rank == -1);
    // A record of another kind leaves the value text as it was. A derived row changes ValueKind
    // and ValueText together to show its own value.
    if (data->RankType == ValueKind()) SetText(txtFighting, ValueText(player));
}

std::string FightingRankInfoItemCtrl::TimeTipText() const {
    if (!curData) return "";
    // Tested before the kind, so an unranked row of whichever kind gets the tip with the ranking's
    // limit.
    if (curData->Rank == -1)
        return CompositeFormat::FillPlaceholders(
            HotBehaviour::LANG(1037), {std::to_string(BaseRankSelectItemCtrl::GetMaxRankCountByType(curData->RankType))});
    // The update time is in seconds and is widened to 64 bits before it is multiplied: 1700000000
    // s becomes 1700000000000 ms, far past the 32-bit limit of 2147483647.
    if (curData->RankType == ValueKind())
        return CompositeFormat::FillPlaceholders(
            HotBehaviour::LANG(1036),
            {std::to_string(curData->Rank),
             ZRUtilTime::Format(ZRUtilTime::LocalFromUnixMs(int64_t{curData->PlayerModel.TotalFightingUpdateTime} * 1000),
                                ZRUtilTime::kDefaultPattern)});
    return "";
}

void FightingRankInfoItemCtrl::ShowTimeTip() {
    CommonClickTipManager::inst().ShowTip(TimeTipText(), nullptr, kTipFontSize, eng::Text::Anchor::MiddleCenter, true);
}

void FightingRankInfoItemCtrl::OnClickTxtRankNum() { ShowTimeTip(); }

void ArenaRankInfoItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaRankInfoItemCtrl>& c) {
    c.field("RankNumText", &ArenaRankInfoItemCtrl::RankNumText);
    c.field("RankImage", &ArenaRankInfoItemCtrl::RankImage);
    c.field("PlayerHeadRawImg", &ArenaRankInfoItemCtrl::PlayerHeadRawImg);
    c.field("PlayerLevelText", &ArenaRankInfoItemCtrl::PlayerLevelText);
    c.field("PlayerNicknameText", &ArenaRankInfoItemCtrl::PlayerNicknameText);
    c.field("PlayerTitleText", &ArenaRankInfoItemCtrl::PlayerTitleText);
    c.field("FightingPointText", &ArenaRankInfoItemCtrl::FightingPointText);
    c.field("SelfTagImg", &ArenaRankInfoItemCtrl::SelfTagImg);
    c.field("SelfTagText", &ArenaRankInfoItemCtrl::SelfTagText);
    c.field("SelfBg", &ArenaRankInfoItemCtrl::SelfBg);
    c.field("OtherBg", &ArenaRankInfoItemCtrl::OtherBg);
    c.field("SelfRankTipsText", &ArenaRankInfoItemCtrl::SelfRankTipsText);
    c.field("NoDataTipsGO", &ArenaRankInfoItemCtrl::NoDataTipsGO);
    c.field("NoDataTipsText", &ArenaRankInfoItemCtrl::NoDataTipsText);
    c.field("PlayerInfoGO", &ArenaRankInfoItemCtrl::PlayerInfoGO);
    c.method("OnClickHead", &ArenaRankInfoItemCtrl::OnClickHead);
}

void ArenaRankInfoItemCtrl::OnCreate() {
    BaseRankInfoItemCtrl::OnCreate();
    if (PlayerHeadRawImg)
        WireClick(PlayerHeadRawImg->owner().get<eng::Button>(), std::static_pointer_cast<ArenaRankInfoItemCtrl>(shared_from_this()),
                  &ArenaRankInfoItemCtrl::OnClickHead);
}

// Unlike the combat-power row, this one takes over a missing record: curData is cleared, and a tap
// on the head then does nothing. A list row without data stops there; the pinned row switches to
// its no-data state.
void ArenaRankInfoItemCtrl::Refreah(const std::shared_ptr<BaseRankInfoData>& baseData, bool isBottomSelfInfo) {
    auto data = std::dynamic_pointer_cast<ArenaRankInfoData>(baseData);
    curData = data;
    if (!data || !data->PlayerArenaData()) {
        if (!isBottomSelfInfo) return;
        SetShown(SelfBg, true);
        SetShown(OtherBg, false);
        SetShown(NoDataTipsGO, true);
        SetShown(PlayerInfoGO, false);
        SetText(NoDataTipsText, HotBehaviour::LANG(1030));
        return;
    }
    // Undoes the no-data state, which an earlier refresh of the same view may have left on.
    SetShown(NoDataTipsGO, false);
    SetShown(PlayerInfoGO, true);
    SetText(SelfTagText, HotBehaviour::LANG(1031));
    // The local player's tag belongs to list rows; the pinned row has text 1032 for that.
    const bool tagged = data->IsLocal() && !isBottomSelfInfo;
    SetShown(SelfTagImg, tagged);
    SetShown(SelfTagText, tagged);
    if (isBottomSelfInfo && data->IsLocal()) {
        SetShown(SelfBg, true);
        SetShown(OtherBg, false);
        SetText(SelfRankTipsText, HotBehaviour::LANG(1032));
    }
    // Here unranked means past kRankedMax and not -1: rank 100 still shows its number, rank 101
    // shows the unranked text.
    ShowRankNumber(RankNumText, RankImage, data->Rank, data->Rank > kRankedMax);
    const PlayerModel& player = data->PlayerArenaData()->PlayerInfo();
    LoadHead(PlayerHeadRawImg.get(), player, shownRole);
    SetText(PlayerLevelText, std::to_string(player.Level));
    SetText(PlayerNicknameText, player.PlayerNickName);
    SetText(PlayerTitleText, GetRankName(player.TotalFighting));
    SetText(FightingPointText, HotBehaviour::LANG(1034) + std::to_string(player.TotalFighting));
}

void ArenaRankInfoItemCtrl::OnClickHead() {
    // Covers a tap on a pinned row in its no-data state.
    if (!curData || !curData->PlayerArenaData()) return;
    ArenaCardgroupPreviewDialogCtrl::Show(curData->PlayerArenaData(), false, nullptr, nullptr);
}
