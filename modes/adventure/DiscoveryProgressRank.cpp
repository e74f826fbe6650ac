#include "modes/adventure/DiscoveryProgressRank.h"

#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtilsNoHot.h"
#include "framework/ZRUtilTime.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "engine/ui/scroll_rect.h"
#include "ui/lists/UIWarpContent_V2.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/WireClick.h"

// ---------------------------------------------------------------- tab

void DiscoveryProgressRankSelectItemCtrl::RegisterMembers(eng::rt::ClassBuilder<DiscoveryProgressRankSelectItemCtrl>&) {}

void DiscoveryProgressRankSelectItemCtrl::Init(RankType rankType, const eng::Json& data,
                                               std::shared_ptr<::RankCtrl> rankCtrl) {
    BaseRankSelectItemCtrl::Init(rankType, data, std::move(rankCtrl));
    if (ZrLableToggle* toggle = LableToggle.get()) {
        toggle->set_LableTextStr(HotBehaviour::LANG(1039));
        if (eng::Transform* icon = toggle->owner().transform().find("FunctionImg"))
            ZRResourcesHelper::LoadSpriteToImage(icon->owner().get<eng::Image>(), kIconAtlas, kIcon);
    }
}

void DiscoveryProgressRankSelectItemCtrl::OnSelect() {
    BaseRankSelectItemCtrl::OnSelect();
    if (SelfRankInfoData) PinSelfRow();
}

void DiscoveryProgressRankSelectItemCtrl::GetRankInfo() {
    // A page already asked for is not asked again.
    if (hasLoadedMaxPageIndex >= curPageIndex) return;
    _mask = AlertManager::ShowLoading();
    ++hasLoadedMaxPageIndex;
    std::weak_ptr<DiscoveryProgressRankSelectItemCtrl> weak =
        std::static_pointer_cast<DiscoveryProgressRankSelectItemCtrl>(shared_from_this());
    RpcClient::inst()->Rpc(
        kCommand, eng::Json{{"page_index", curPageIndex}, {"get_count", ::RankCtrl::PAGE_DATA_COUNT}},
        [weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnAnswer(reply);
        },
        [weak](const std::string& err) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnError(err);
        });
}

void DiscoveryProgressRankSelectItemCtrl::OnAnswer(const eng::Json& reply) {
    isDoUpdate = false;
    AlertManager::HideLoading(_mask);
    _mask.clear();
    const eng::Json* ranks = reply.is_object() && reply.contains("rank_info") ? &reply["rank_info"] : nullptr;
    if (!ranks || ranks->is_null()) {
        isEndUpdate = true;
        return;
    }
    if (ranks->is_object()) {
        for (const auto& [key, player] : ranks->items()) {
            // A row that does not read is left out, alone.
            try {
                rankInfoDataList.push_back(
                    std::make_shared<FightRankInfoData>(curRankType, eng::cs::parse_int32(key), PlayerModel(player)));
            } catch (const eng::Exception& e) {
                eng::log::error("discovery rank row " + key + ": " + e.full_text());
            }
        }
    }
    if (curPageIndex == 0 && reply.contains("self_info") && !reply["self_info"].is_null()) {
        try {
            SelfRankInfoData = GetSelfRankItemData(curRankType, reply);
            PinSelfRow();
        } catch (const eng::Exception& e) {
            eng::log::error("discovery rank own row: " + e.full_text());
        }
    }
    ++curPageIndex;
    if (UIWarpContent_V2* panel = DragPanel.get()) {
        panel->SetDataCount(0);
        panel->SetDataCount(static_cast<int>(rankInfoDataList.size()));
    }
}

void DiscoveryProgressRankSelectItemCtrl::OnError(const std::string& err) {
    --hasLoadedMaxPageIndex;
    isDoUpdate = false;
    isRequestError = true;
    AlertManager::HideLoading(_mask);
    _mask.clear();
    AlertManager::ShowMini(err, 1.7f);
    ResetRequestTime();
}

std::shared_ptr<FightRankInfoData> DiscoveryProgressRankSelectItemCtrl::GetSelfRankItemData(RankType rankType,
                                                                                          const eng::Json& myRankInfo) {
    const int rank = eng::cs::parse_int32(LogicUtils::TryGetString(myRankInfo, "self_rank", "-1"));
    Player& local = Player::LocalPlayer();
    local.UpdatePlayerData(myRankInfo["self_info"]);
    return std::make_shared<FightRankInfoData>(rankType, rank > GetMaxRankCountByType(rankType) ? -1 : rank,
                                               local.model());
}

void DiscoveryProgressRankSelectItemCtrl::PinSelfRow() {
    eng::SceneObject* anchor = RankCtrl_ ? RankCtrl_->selfAnchor.get() : nullptr;
    if (!anchor || !SelfRankInfoData) return;
    if (auto old = _selfItem.lock(); old && !IsNone(old)) old->Dispose();
    auto item = BaseRankInfoItemCtrl::Create(&anchor->transform(), RankType::DiscoveryProgress);
    if (!item) return;
    if (eng::LayoutRect* rect = eng::LayoutRect::of(*item->gameObject)) {
        const UIWarpContent_V2* panel = DragPanel.get();
        if (panel) rect->set_size_delta({panel->cellWidth, panel->cellHeight});
    }
    item->gameObject->transform().set_local_position({});
    item->Refreah(SelfRankInfoData, true);
    _selfItem = item;
}

void DiscoveryProgressRankSelectItemCtrl::OnInitializeItem(eng::SceneObject& go, int dataIndex) { RefreshRow(go, dataIndex); }
void DiscoveryProgressRankSelectItemCtrl::OnRefreshCurItem(eng::SceneObject& go, int dataIndex) { RefreshRow(go, dataIndex); }

void DiscoveryProgressRankSelectItemCtrl::RefreshRow(eng::SceneObject& go, int dataIndex) {
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= rankInfoDataList.size()) return;
    if (auto row = HotGameObjectExt::GetHotComponent<BaseRankInfoItemCtrl>(go); row && !IsNone(row))
        row->Refreah(rankInfoDataList[static_cast<size_t>(dataIndex)], false);
}

// ---------------------------------------------------------------- row

void DiscoveryProgressRankInfoItemCtrl::RegisterMembers(eng::rt::ClassBuilder<DiscoveryProgressRankInfoItemCtrl>& c) {
    c.field("txtRankNum", &DiscoveryProgressRankInfoItemCtrl::txtRankNum);
    c.field("txtPlayerName", &DiscoveryProgressRankInfoItemCtrl::txtPlayerName);
    c.field("txtPlayerTitle", &DiscoveryProgressRankInfoItemCtrl::txtPlayerTitle);
    c.field("txtFighting", &DiscoveryProgressRankInfoItemCtrl::txtFighting);
    c.field("txtLevel", &DiscoveryProgressRankInfoItemCtrl::txtLevel);
    c.field("txtSlef", &DiscoveryProgressRankInfoItemCtrl::txtSlef);
    c.field("txtMyRank", &DiscoveryProgressRankInfoItemCtrl::txtMyRank);
    c.field("head", &DiscoveryProgressRankInfoItemCtrl::head);
    c.field("selfSign", &DiscoveryProgressRankInfoItemCtrl::selfSign);
    c.field("selfBg", &DiscoveryProgressRankInfoItemCtrl::selfBg);
    c.field("originBg", &DiscoveryProgressRankInfoItemCtrl::originBg);
    c.field("rankImg", &DiscoveryProgressRankInfoItemCtrl::rankImg);
    c.method("OnClickTxtRankNum", &DiscoveryProgressRankInfoItemCtrl::OnClickTxtRankNum);
}

void DiscoveryProgressRankInfoItemCtrl::OnCreate() {
    BaseRankInfoItemCtrl::OnCreate();
    // A tap on the rank number shows its tip.
    if (txtRankNum)
        WireClick(txtRankNum->owner().get<eng::Button>(),
                  std::static_pointer_cast<DiscoveryProgressRankInfoItemCtrl>(shared_from_this()),
                  &DiscoveryProgressRankInfoItemCtrl::OnClickTxtRankNum);
}

namespace {
void DiscoveryRankText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}
void DiscoveryRankShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}
}  // namespace

void DiscoveryProgressRankInfoItemCtrl::Refreah(const std::shared_ptr<FightRankInfoData>& baseData, bool isBottomSelfInfo) {
    if (!baseData) return;
    curData = baseData;
    const PlayerModel& player = baseData->PlayerModel;
    DiscoveryRankText(txtPlayerName, player.PlayerNickName);
    DiscoveryRankText(txtPlayerTitle, GetRankName(player.TotalFighting));
    DiscoveryRankText(txtSlef, HotBehaviour::LANG(1031));
    DiscoveryRankText(txtLevel, std::to_string(player.Level));
    // A role without a head image shows none, and the row is still drawn.
    if (const std::string face = player.FaceId(); face.empty())
        eng::log::warning("discovery rank row of " + player.PlayerID + ": no head image");
    else if (eng::RawImage* raw = head ? head->get<eng::RawImage>() : nullptr)
        ZRResourcesHelper::LoadTextureToRawImage(raw, LogicUtilsNoHot::CombineCardHeadPath(face));
    DiscoveryRankShown(selfSign, !isBottomSelfInfo && baseData->IsLocalPlayer());
    if (isBottomSelfInfo) {
        DiscoveryRankShown(selfBg, true);
        DiscoveryRankShown(originBg, false);
        DiscoveryRankText(txtMyRank, HotBehaviour::LANG(1032));
    }
    const int rank = baseData->Rank;
    if (rank == -1) {
        DiscoveryRankText(txtRankNum, HotBehaviour::LANG(1033));
        DiscoveryRankShown(rankImg ? eng::Ref<eng::SceneObject>(&rankImg->owner()) : eng::Ref<eng::SceneObject>(), false);
    } else if (rank < 1 || rank > 3) {
        DiscoveryRankText(txtRankNum, std::to_string(rank));
        DiscoveryRankShown(rankImg ? eng::Ref<eng::SceneObject>(&rankImg->owner()) : eng::Ref<eng::SceneObject>(), false);
    } else {
        ShowRankImg(rank);
    }
    if (baseData->RankType == RankType::DiscoveryProgress)
        DiscoveryRankText(txtFighting, HotBehaviour::LANG(1035) + zr_numtext::Float(player.TotalDiscoveryProgress));
}

void DiscoveryProgressRankInfoItemCtrl::ShowRankImg(int rank) {
    DiscoveryRankText(txtRankNum, std::to_string(rank));
    if (rankImg) ZRResourcesHelper::LoadSpriteToImage(rankImg.get(), kBadgeAtlas, "No_" + std::to_string(rank));
}

std::string DiscoveryProgressRankInfoItemCtrl::GetRankName(int RankNumber) {
    ZRSqliteTable rows;
    try {
        rows = ZRSqlite::inst().CacheQuery("t_fighting_title");
    } catch (const eng::Exception& e) {
        eng::log::error("t_fighting_title: " + e.full_text());
        return "";
    }
    if (!rows || rows->empty()) return "";
    auto cell = [](const ZRSqliteRowPtr& row, const char* column) {
        const std::string* text = row->Find(column);
        return text ? *text : std::string();
    };
    std::vector<int> thresholds;
    for (const ZRSqliteRowPtr& row : *rows) thresholds.push_back(eng::cs::parse_int32(cell(row, "fighting")));
    if (RankNumber <= thresholds.front()) return "";
    for (size_t i = 0; i + 1 < thresholds.size(); ++i)
        if (thresholds[i] < RankNumber && thresholds[i + 1] >= RankNumber) return cell((*rows)[i], "title");
    return cell(rows->back(), "title");
}

std::string DiscoveryProgressRankInfoItemCtrl::TimeTipText() const {
    if (!curData) return "";
    if (curData->Rank == -1)
        return CompositeFormat::FillPlaceholders(HotBehaviour::LANG(1037),
                                                 {std::to_string(BaseRankSelectItemCtrl::GetMaxRankCountByType(curData->RankType))});
    if (curData->RankType == RankType::DiscoveryProgress)
        return CompositeFormat::FillPlaceholders(
            HotBehaviour::LANG(1036),
            {std::to_string(curData->Rank),
             ZRUtilTime::Format(ZRUtilTime::LocalFromUnixMs(int64_t{curData->PlayerModel.TotalFightingUpdateTime} * 1000),
                                ZRUtilTime::kDefaultPattern)});
    return "";
}

void DiscoveryProgressRankInfoItemCtrl::ShowTimeTip() {
    CommonClickTipManager::inst().ShowTip(TimeTipText(), nullptr, kTipFontSize, eng::Text::Anchor::MiddleCenter, true);
}

void DiscoveryProgressRankInfoItemCtrl::OnClickTxtRankNum() { ShowTimeTip(); }
