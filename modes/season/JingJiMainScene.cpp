/*
 * Drives a season screen: a ranked player list, the local player's own standing and deck, a battle
 * record panel, a season award dialog and a dialog that buys more battles. JingJiMainView builds
 * the screen, and its RefreshUI requests the player list, from which the own row also fills the
 * header. Data arrives later through JingJiResManager or RpcClient callbacks, which hold weak
 * pointers and test IsNone before touching widgets, because the screen may be gone by then. The
 * loading mask and the head bars live outside the screen, so maskId, barsOut and recordBarsOut
 * remember what has to be put back.
 */
#include "modes/season/JingJiMainScene.h"

#include <cstdio>

#include "battle/BattleModule.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "player/ResUtils.h"
#include "player/ResourceData.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/UIColor.h"

namespace {


void LoadPicture(const eng::Ref<eng::RawImage>& image, const std::string& path) {
    if (image) ZRResourcesHelper::LoadTextureToRawImage(image.get(), path);
}
// The script of a new instance of the template under `parent`, bound as `T`.
template <class T>
std::shared_ptr<T> Make(eng::Transform* parent, const char* path) {
    // A missing parent yields null rather than an unattached item, so callers may pass the result
    // of an unset content reference and need only test the returned pointer.
    if (!parent) return nullptr;
    return LogicUtils::AddHotChild<T>(parent, path, false);
}

bool GuidancePending(const char* scene) { return GuidanceSystemManager::Instance().CheckNeedShowGuidance(scene); }

}  // namespace

namespace jingji {

// Takes the id by reference and empties it after hiding, so a second call with the same string
// does nothing and the field can hold the next mask.
void CloseMask(std::string& maskId) {
    if (maskId.empty()) return;
    AlertManager::HideLoading(maskId);
    maskId.clear();
}

// This flips the bars and cannot ask for a given state. Calls therefore have to come in pairs, one
// on opening and one on closing, and each caller keeps its own flag to make sure of that.
void ToggleHeadBars() {
    auto bar = HeadBannerCtrl::inst();
    if (!bar || IsNone(bar)) return;
    bar->ToggleCommonBar();
    bar->ToggleResMiniContent();
}

void ShowHead(const eng::Ref<eng::RawImage>& image, const std::string& faceId) {
    LoadPicture(image, ResUtils::CombineCardHeadPath(faceId));
}

// Both numbers are read before either is stored, so a missing, null or unparsable value throws
// while the time manager still holds its old pair. The caller must be ready for the exception;
// OnClickFight catches it and treats it as a failed request.
void StoreSeasonInfo(const eng::Json& info) {
    auto number = [&](const char* key) {
        // The order of the tests matters: the key is looked up only on an object, and the value is
        // read only once the key is known to exist.
        if (!info.is_object() || !info.contains(key) || info[key].is_null())
            throw eng::FormatError(std::string("season info without \"") + key + "\"");
        return eng::cs::parse_int32(ZRJson::ToText(info[key]));
    };
    const int32_t state = number("jingjiState");
    const int32_t end = number("remainTime");
    JingJiTimeManager::inst().set_JingJiState(static_cast<JingJiState>(state));
    JingJiTimeManager::inst().set_RemainTime(end);
}

}  // namespace jingji

// ---------------------------------------------------------------- player list item

void JingJiPlayerInfoItemCtrl::RegisterMembers(eng::rt::ClassBuilder<JingJiPlayerInfoItemCtrl>& c) {
    using C = JingJiPlayerInfoItemCtrl;
    // The registered names are plain strings typed apart from the member pointers, so renaming a
    // member in C++ leaves its string as it was. The same holds for the other RegisterMembers
    // functions below.
    c.field("rawImgFrame", &C::rawImgFrame);
    c.field("rawImgFace", &C::rawImgFace);
    c.field("txtRank", &C::txtRank);
    c.field("txtLevel", &C::txtLevel);
    c.field("txtName", &C::txtName);
    c.field("txtFightingCapacity", &C::txtFightingCapacity);
    c.field("txtIntegralInfoTitle", &C::txtIntegralInfoTitle);
    c.field("txtIntegralInfoValue", &C::txtIntegralInfoValue);
    c.field("txtServerName", &C::txtServerName);
}

// Init writes the fixed caption only. The returned item shows no player until RefreshUI is called,
// and it is null when the template could not be bound.
std::shared_ptr<JingJiPlayerInfoItemCtrl> JingJiPlayerInfoItemCtrl::Create(eng::Transform* parent) {
    auto item = Make<JingJiPlayerInfoItemCtrl>(parent, jingji::kPlayerInfoItem);
    if (item) item->Init();
    return item;
}

void JingJiPlayerInfoItemCtrl::Init() { jingji::SetText(txtIntegralInfoTitle, LANG(777)); }

void JingJiPlayerInfoItemCtrl::RefreshUI(const std::shared_ptr<PlayerJingJiInfo>& info) {
    if (!info) return;
    const int rank = info->rankLv;
    // Ranks 1 to 3 are drawn as a picture and the others as text: rank 2 loads ResIcon/NO2.png,
    // while rank 7 hides the frame and writes "7". The picture branch leaves txtRank untouched,
    // which suits a newly created item, the way the screen uses it.
    if (rank >= 1 && rank <= 3) {
        jingji::SetShown(rawImgFrame, true);
        LoadPicture(rawImgFrame, "ResIcon/NO" + std::to_string(rank) + ".png");
    } else {
        jingji::SetShown(rawImgFrame, false);
        jingji::SetText(txtRank, std::to_string(rank));
    }
    // A row may come without a player model. Name, level, fighting value and face are then left as
    // they are, while the rank and the integral, which belong to the row itself, are still
    // written.
    if (const PlayerModel* model = info->playerModel()) {
        jingji::SetText(txtLevel, std::to_string(model->Level));
        jingji::SetText(txtName, model->PlayerNickName);
        jingji::SetText(txtFightingCapacity, std::to_string(model->TotalFighting));
        jingji::ShowHead(rawImgFace, model->FaceId());
    }
    jingji::SetText(txtIntegralInfoValue, std::to_string(info->integral));
}

// ---------------------------------------------------------------- battle record item

void JingJiBattleRecordListItemCtrl::RegisterMembers(eng::rt::ClassBuilder<JingJiBattleRecordListItemCtrl>& c) {
    using C = JingJiBattleRecordListItemCtrl;
    c.field("rawImgBattleFlag", &C::rawImgBattleFlag);
    c.field("rawImgVictoryFlag", &C::rawImgVictoryFlag);
    c.field("txtEnemyPlayerName", &C::txtEnemyPlayerName);
    c.field("txtBattleTime", &C::txtBattleTime);
    c.field("txtIntegralInfoTitle", &C::txtIntegralInfoTitle);
    c.field("txtIntegralInfoChangeValue", &C::txtIntegralInfoChangeValue);
    c.field("txtEnemyPlayerServer", &C::txtEnemyPlayerServer);
}

std::shared_ptr<JingJiBattleRecordListItemCtrl> JingJiBattleRecordListItemCtrl::Create(eng::Transform* parent) {
    auto item = Make<JingJiBattleRecordListItemCtrl>(parent, jingji::kBattleRecordItem);
    if (item) item->Init();
    return item;
}

void JingJiBattleRecordListItemCtrl::Init() { jingji::SetText(txtIntegralInfoTitle, LANG(777)); }

void JingJiBattleRecordListItemCtrl::RefreshUI(const std::shared_ptr<JingJiBattleRecordData>& record) {
    if (!record) return;
    LoadPicture(rawImgBattleFlag, std::string("ResIcon/") + (record->isAttack ? "attack_icon" : "defense_icon") + ".png");
    jingji::SetText(txtEnemyPlayerName, record->enemyPlayerModel.PlayerNickName);
    LoadPicture(rawImgVictoryFlag, record->isVictory ? "ResIcon/win_icon.png" : "ResIcon/lose_icon.png");
    // Works on a copy, so the record keeps its battleTime as received and only the displayed text
    // has its dashes turned into slashes.
    std::string time = record->battleTime;
    for (char& ch : time)
        if (ch == '-') ch = '/';
    jingji::SetText(txtBattleTime, time);
    const int change = record->changeIntegral;
    // Only gains need a sign added, since to_string already writes the minus: 15 becomes "+15", 0
    // stays "0" and -8 stays "-8".
    jingji::SetText(txtIntegralInfoChangeValue, change >= 1 ? "+" + std::to_string(change) : std::to_string(change));
}

// ---------------------------------------------------------------- deck drop-down item

void JingjiCardgroupDropDownListItemCtrl::RegisterMembers(eng::rt::ClassBuilder<JingjiCardgroupDropDownListItemCtrl>& c) {
    using C = JingjiCardgroupDropDownListItemCtrl;
    c.field("txtCardgroupName", &C::txtCardgroupName);
    c.field("imgSelectedFlag", &C::imgSelectedFlag);
    c.field("btnClickMask", &C::btnClickMask);
    c.method("OnClickItem", &C::OnClickItem);
}

std::shared_ptr<JingjiCardgroupDropDownListItemCtrl> JingjiCardgroupDropDownListItemCtrl::Create(eng::Transform* parent) {
    auto item = Make<JingjiCardgroupDropDownListItemCtrl>(parent, jingji::kCardgroupItem);
    if (item) item->Init();
    return item;
}

void JingjiCardgroupDropDownListItemCtrl::Init() {
    if (!btnClickMask) return;
    // The listener holds a weak pointer because a strong one would keep this script alive for as
    // long as the button keeps its listener. A click after the item is gone then finds nothing to
    // lock and is dropped.
    std::weak_ptr<JingjiCardgroupDropDownListItemCtrl> weak =
        std::static_pointer_cast<JingjiCardgroupDropDownListItemCtrl>(shared_from_this());
    btnClickMask->on_click.add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickItem();
    });
}

// The group is stored even when it is null; in that case the old name stays on the label, but the
// selection mark is still updated. Any nonzero select shows the mark.
void JingjiCardgroupDropDownListItemCtrl::RefreshUI(const std::shared_ptr<CardGroupModel>& group, int select) {
    cardGroup = group;
    if (group) jingji::SetText(txtCardgroupName, group->Name);
    SetSelectFlag(select);
}

void JingjiCardgroupDropDownListItemCtrl::SetSelectFlag(int select) { jingji::SetShown(imgSelectedFlag, select != 0); }

void JingjiCardgroupDropDownListItemCtrl::OnClickItem() { eng::log::warning("竞技场卡组选择功能失效"); }

// ---------------------------------------------------------------- purchase dialog

void JingjiPurchaseDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<JingjiPurchaseDialogCtrl>& c) {
    using C = JingjiPurchaseDialogCtrl;
    c.field("MainDarkBg", &C::MainDarkBg);
    c.field("YuanBaoNumber", &C::YuanBaoNumber);
    c.field("LastTimes", &C::LastTimes);
    c.method("OnPurchaseBtnClick", &C::OnPurchaseBtnClick);
    c.method("OnClickDarkPlace", &C::OnClickDarkPlace);
}

// The slot is weak, so remembering the dialog does not keep it alive. The local Tag type gives
// this use of reset_static a key of its own, apart from other statics that hold the same kind of
// pointer.
std::weak_ptr<JingjiPurchaseDialogCtrl>& JingjiPurchaseDialogCtrl::instance() {
    struct Tag {};
    return eng::reset_static<std::weak_ptr<JingjiPurchaseDialogCtrl>, Tag>();
}

// Returns the dialog that is still alive, or builds one under the default panel. The result is
// null when there is no panel, the object cannot be created or the script is missing on it, so
// callers must test it.
std::shared_ptr<JingjiPurchaseDialogCtrl> JingjiPurchaseDialogCtrl::GetInstance() {
    if (auto live = instance().lock(); live && !IsNone(live)) return live;
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    if (!panel) {
        eng::log::error("JingjiPurchaseDialog: no default panel");
        return nullptr;
    }
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(panel, jingji::kPurchaseDialog, -1, kObjectName, false);
    if (!go) return nullptr;
    auto dialog = HotGameObjectExt::GetHotComponent<JingjiPurchaseDialogCtrl>(*go);
    if (!dialog || IsNone(dialog)) {
        eng::log::error(std::string("JingjiPurchaseDialogCtrl is missing on ") + jingji::kPurchaseDialog);
        return nullptr;
    }
    // Remembered only after the script has been found, so a failed attempt leaves nothing behind
    // in the slot and the next call tries again.
    instance() = dialog;
    return dialog;
}

// The callback is stored before the early return, so the purchase can report back even when there
// is no background to place. On a reused dialog it replaces the callback of the previous opening.
void JingjiPurchaseDialogCtrl::MakeMainDarkBg(std::function<void(const std::string&)> onRefresh) {
    refresh = std::move(onRefresh);
    if (!MainDarkBg || !gameObject) return;
    const eng::Vec3 at = gameObject->transform().local_position();
    // Cancels the dialog's own offset: with the dialog at (30, -20) the background gets (-30, 20,
    // 0). If it is a direct child of an unscaled dialog, it then sits on the origin of the
    // dialog's parent, wherever the dialog was placed.
    MainDarkBg->owner().transform().set_local_position({-at.x, -at.y, 0});
    eng::guarded("JingjiPurchaseDialog blur", [&] { EffectUtils::ShowBlurEffect(nullptr, MainDarkBg.get()); });
}

// Fills both labels from the reply to the add-times request. OnClickPurchaseButton lets only
// objects through to here; keys missing from the object are read as empty text.
void JingjiPurchaseDialogCtrl::SetVlaue(const eng::Json& reply) {
    const std::string cost = reply.contains("cost") ? ZRJson::ToText(reply["cost"]) : "";
    std::vector<std::string> parts;
    size_t from = 0;
    // Splits at commas, and the push after the loop adds what follows the last one. "5,1,20" gives
    // "5", "1" and, from that final push, "20". An empty cost still gives one empty part, so the
    // size check below is what rejects it.
    for (size_t at; (at = cost.find(',', from)) != std::string::npos; from = at + 1) parts.push_back(cost.substr(from, at - from));
    parts.push_back(cost.substr(from));
    if (parts.size() < 3) {
        eng::log::error("JingjiPurchaseDialog: a cost without its count: \"" + cost + "\"");
        jingji::SetText(YuanBaoNumber, "");
    } else {
        try {
            // Only the third part is shown, placed into text 793; the size check above guarantees
            // that index 2 exists.
            jingji::SetText(YuanBaoNumber, CompositeFormat::Format(LANG(793), {parts[2]}));
        } catch (const eng::Exception& e) {
            // A text that cannot be formatted empties this one label and is logged. Without the
            // catch the exception would leave the method before LastTimes is written.
            eng::log::error("JingjiPurchaseDialog: text 793: " + e.full_text());
            jingji::SetText(YuanBaoNumber, "");
        }
    }
    auto text = [&](const char* key) { return reply.contains(key) ? ZRJson::ToText(reply[key]) : ""; };
    // The two counts are joined with a slash after the caption, so last_time 3 and all_times 10
    // end the label with "3/10".
    jingji::SetText(LastTimes, LANG(794) + text("last_time") + "/" + text("all_times"));
}

// Sends the purchase and leaves the dialog open until an answer decides: success refreshes the
// screen's count and hides the dialog, while a refusal or an error shows a message and keeps it
// open for another try.
void JingjiPurchaseDialogCtrl::OnPurchaseBtnClick() {
    // A paid purchase: a second tap before the answer buys nothing.
    if (purchasing_) return;
    if (auto bar = HeadBannerCtrl::inst(); bar && !IsNone(bar)) bar->UpdateHeadBannerData({{5, 1}});
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<JingjiPurchaseDialogCtrl> weak = std::static_pointer_cast<JingjiPurchaseDialogCtrl>(shared_from_this());
    // Set only once a client is known to exist. If it were set before that check, a missing client
    // would leave the flag up with no callback to lower it, and the button would stay dead.
    purchasing_ = true;
    rpc->Rpc(
        jingji::kPurchaseTime, eng::Json::object(),
        [weak](const eng::Json& reply) {
            // Lowered before any of the returns below, and in the error callback too. GetInstance
            // can hand out this same dialog again, so a flag left up would block later purchases.
            if (auto self = weak.lock()) self->purchasing_ = false;
            // The type is tested before the value is read as a string, because a successful reply
            // can be an object. The answer "no" ends here, without a refresh and without closing
            // the dialog.
            if (reply.is_string() && reply.get<std::string>() == "no") {
                AlertManager::ShowMini(LANG(795), 1.7f);
                return;
            }
            eng::log::error(std::string(jingji::kPurchaseTime) + ": " + reply.dump());
            AlertManager::ShowMini(LANG(796), 1.7f);
            // The dialog is checked only after the message has been shown, so the player learns
            // the outcome even if the dialog was destroyed while the request was under way.
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // The new count goes to the screen before the dialog hides. A reply without
            // battleTimes passes an empty string, which RefreshBattleTimes writes as it is.
            if (self->refresh)
                self->refresh(reply.is_object() && reply.contains("battleTimes") ? ZRJson::ToText(reply["battleTimes"]) : "");
            self->HideDialog();
        },
        [weak](const std::string& err) {
            if (auto self = weak.lock()) self->purchasing_ = false;
            eng::log::error(std::string(jingji::kPurchaseTime) + ": " + err);
            AlertManager::ShowMini(LANG(797), 1.7f);
        });
}

void JingjiPurchaseDialogCtrl::OnClickDarkPlace() { HideDialog(); }

// ---------------------------------------------------------------- season award dialog

void JingJiSeasonAwardListItemCtrl::RegisterMembers(eng::rt::ClassBuilder<JingJiSeasonAwardListItemCtrl>& c) {
    using C = JingJiSeasonAwardListItemCtrl;
    c.field("rawImgFrame", &C::rawImgFrame);
    c.field("txtRank", &C::txtRank);
    c.field("goAwardList", &C::goAwardList);
}

std::shared_ptr<JingJiSeasonAwardListItemCtrl> JingJiSeasonAwardListItemCtrl::Create(eng::Transform* parent) {
    return Make<JingJiSeasonAwardListItemCtrl>(parent, jingji::kSeasonAwardItem);
}

// Shared by the rows of the award list and by the player's own award area. It adds icons without
// removing earlier ones, so the parent is expected to be empty; an award that yields no icon is
// skipped.
void JingJiSeasonAwardListItemCtrl::ShowAwards(eng::Transform* parent, const AwardData::List& awards) {
    if (!parent) return;
    for (const auto& award : awards)
        if (auto face = AwardResItemCtrl::Show(parent, award, true, nullptr, false, true, true, nullptr); face && face->gameObject)
            face->gameObject->transform().set_local_scale({0.7f, 0.7f, 0.7f});
}

void JingJiSeasonAwardListItemCtrl::RefreshUI(const std::shared_ptr<JingJiSeasonAwardData>& data) {
    jingJiSeasonAwardData = data;
    if (!data) return;
    // A band covering several ranks is written as text: 4 and 10 give "4-10" with the picture
    // hidden. A band for a single rank from 1 to 3 gets a picture instead, so 2 to 2 loads
    // DrillGround/NO2.png, from a different folder than the player list uses.
    if (data->minRankLv != data->maxRankLv) {
        jingji::SetShown(rawImgFrame, false);
        jingji::SetText(txtRank, std::to_string(data->minRankLv) + "-" + std::to_string(data->maxRankLv));
    } else if (data->minRankLv >= 1 && data->minRankLv <= 3) {
        LoadPicture(rawImgFrame, "DrillGround/NO" + std::to_string(data->minRankLv) + ".png");
    }
    ShowAwards(goAwardList ? &goAwardList->transform() : nullptr, data->awardList);
}

void JingJiSeasonAwardListCtrl::RegisterMembers(eng::rt::ClassBuilder<JingJiSeasonAwardListCtrl>& c) {
    using C = JingJiSeasonAwardListCtrl;
    c.field("goMask", &C::goMask);
    c.field("txtName", &C::txtName);
    c.field("rawImgHead", &C::rawImgHead);
    c.field("txtPlayerName", &C::txtPlayerName);
    c.field("txtPlayerLevel", &C::txtPlayerLevel);
    c.field("txtExperience", &C::txtExperience);
    c.field("ImgLvFill", &C::ImgLvFill);
    c.field("headDetailInfoText", &C::headDetailInfoText);
    c.field("txtPlayerIntegralTitle", &C::txtPlayerIntegralTitle);
    c.field("txtPlayerRankTitle", &C::txtPlayerRankTitle);
    c.field("txtPlayerRankalValue", &C::txtPlayerRankalValue);
    c.field("txtSelfAwardDesc", &C::txtSelfAwardDesc);
    c.field("goSelfAwardContent", &C::goSelfAwardContent);
    c.field("goAwardListContent", &C::goAwardListContent);
    c.method("OnClickClose", &C::OnClickClose);
}

std::shared_ptr<JingJiSeasonAwardListCtrl> JingJiSeasonAwardListCtrl::Create(eng::Transform* parent) {
    auto dialog = Make<JingJiSeasonAwardListCtrl>(parent, jingji::kSeasonAwardList);
    if (dialog) dialog->Init();
    return dialog;
}

// Runs once, from Create, before Show. It flips the head bars as the dialog opens, and barsOut
// records that they still have to be flipped back.
void JingJiSeasonAwardListCtrl::Init() {
    jingji::SetText(txtName, LANG(798));
    eng::guarded("JingJiSeasonAwardList blur", [&] { EffectUtils::ShowBlurEffect(gameObject.get(), goMask.get()); });
    jingji::ToggleHeadBars();
    barsOut = true;
}

// The player's header starts loading at once. The own-award part is started from inside the list
// reply, so it is requested only after the bands have arrived.
void JingJiSeasonAwardListCtrl::Show() {
    RefreshPlayerInfo();
    std::weak_ptr<JingJiSeasonAwardListCtrl> weak = std::static_pointer_cast<JingJiSeasonAwardListCtrl>(shared_from_this());
    JingJiResManager::inst().GetSeasonAwardList([weak](const std::vector<std::shared_ptr<JingJiSeasonAwardData>>& bands) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        self->ShowSelfSeasonAwardInfo();
        for (const auto& band : bands)
            if (auto item = JingJiSeasonAwardListItemCtrl::Create(self->goAwardListContent ? &self->goAwardListContent->transform() : nullptr))
                item->RefreshUI(band);
    });
}

// Builds one rich-text line in which the current amount is 1.2 times the label's font size and the
// needed amount is coloured. With font size 20 the amount gets size 24, and with 21 it gets 25.2:
// %g drops trailing zeros, so whole sizes carry no decimal point.
std::string JingJiSeasonAwardListCtrl::ExperienceText(int fontSize, int64_t amount, int64_t need, int level) {
    char size[32];
    std::snprintf(size, sizeof size, "%g", static_cast<double>(static_cast<float>(fontSize) * 1.2f));
    return "<size=" + std::string(size) + ">" + std::to_string(amount) + "</size>" + "/ " +
           LogicUtils::GetTextWithColor(std::to_string(need), UIColor::Red(false)) + "      Lv." + std::to_string(level);
}

// Face, name and level come from the local player straight away. Experience is requested
// separately, so its label and bar change only when that reply arrives.
void JingJiSeasonAwardListCtrl::RefreshPlayerInfo() {
    const Player& me = Player::LocalPlayer();
    jingji::ShowHead(rawImgHead, me.FaceID());
    jingji::SetText(txtPlayerName, me.model().PlayerNickName);
    jingji::SetText(txtPlayerLevel, std::to_string(me.model().Level));
    std::weak_ptr<JingJiSeasonAwardListCtrl> weak = std::static_pointer_cast<JingJiSeasonAwardListCtrl>(shared_from_this());
    UtilResManager::GetMyRes(
        {{5, 4}},
        [weak](const std::vector<std::shared_ptr<ResourceData>>& list) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            for (const auto& res : list) {
                // The reply is a list, so null entries and resources with another id are passed
                // over; only id 4 feeds the experience label and bar.
                if (!res || res->id() != 4) continue;
                const Player& player = Player::LocalPlayer();
                const int64_t amount = res->num();
                const int64_t need = player.NextNeedExp();
                // The size is read from the label itself so that the enlarged amount follows the
                // label's design. Without a label the value is 0, which avoids reading through an
                // empty reference.
                const int fontSize = self->txtExperience ? self->txtExperience->font_size : 0;
                jingji::SetText(self->txtExperience, ExperienceText(fontSize, amount, need, player.model().Level));
                // No next level to reach: the bar is full.
                if (self->ImgLvFill) self->ImgLvFill->set_fill_amount(need > 0 ? static_cast<float>(amount) / static_cast<float>(need) : 1.0f);
                jingji::SetText(self->headDetailInfoText, LANG(803) + std::to_string(amount) + "/" + std::to_string(need));
            }
        },
        [](const std::string& err) { eng::log::error("JingJiSeasonAwardList: experience: " + err); }, true);
}

// Needs two answers in turn: the own row for the rank, then the bands to find the one that holds
// this rank. The captions are set first and do not depend on either.
void JingJiSeasonAwardListCtrl::ShowSelfSeasonAwardInfo() {
    jingji::SetText(txtPlayerIntegralTitle, LANG(799));
    jingji::SetText(txtPlayerRankTitle, LANG(800));
    std::weak_ptr<JingJiSeasonAwardListCtrl> weak = std::static_pointer_cast<JingJiSeasonAwardListCtrl>(shared_from_this());
    JingJiResManager::inst().GetPlayerJingJiInfoSelf(
        [weak](const std::shared_ptr<PlayerJingJiInfo>& own) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !own) return;
            // Rank 0 is treated as having no placing: text 801 is shown and no band is searched.
            if (own->rankLv == 0) {
                jingji::SetText(self->txtSelfAwardDesc, LANG(801));
                return;
            }
            jingji::SetText(self->txtPlayerRankalValue, std::to_string(own->rankLv));
            // The rank is captured by value, so the inner callback does not depend on the own row
            // still being alive. The weak pointer is locked again inside it, because the dialog
            // may close between the two answers.
            JingJiResManager::inst().GetSeasonAwardList([weak, rank = own->rankLv](const auto& bands) {
                auto self = weak.lock();
                if (!self || IsNone(self)) return;
                for (const auto& band : bands) {
                    // Both ends of a band are inclusive, so rank 10 belongs to 4-10 and rank 11
                    // does not. The break after the first match keeps overlapping bands from
                    // adding their icons together.
                    if (!band || band->minRankLv > rank || band->maxRankLv < rank) continue;
                    jingji::SetText(self->txtSelfAwardDesc, LANG(802));
                    JingJiSeasonAwardListItemCtrl::ShowAwards(
                        self->goSelfAwardContent ? &self->goSelfAwardContent->transform() : nullptr, band->awardList);
                    break;
                }
            });
        },
        [](const std::string& err) { eng::log::error("JingJiSeasonAwardList: own row: " + err); });
}

void JingJiSeasonAwardListCtrl::OnClickClose() { DestroySelf(); }

// The flag ties this to OnDestroy: whichever runs first flips the bars back and clears barsOut,
// and the other then leaves them alone. A second flip would undo the first.
void JingJiSeasonAwardListCtrl::DestroySelf() {
    HideDialog();
    if (barsOut) jingji::ToggleHeadBars();
    barsOut = false;
}

void JingJiSeasonAwardListCtrl::OnDestroy() {
    // A view change destroys the dialog without its close: the bars go back.
    if (barsOut) jingji::ToggleHeadBars();
    barsOut = false;
    HotBaseDialog::OnDestroy();
}

// ---------------------------------------------------------------- screen

void JingJiMainSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<JingJiMainSceneCtrl>& c) {
    using C = JingJiMainSceneCtrl;
    c.field("txtRemainTime", &C::txtRemainTime);
    c.field("txtPlayerName", &C::txtPlayerName);
    c.field("txtLevel", &C::txtLevel);
    c.field("txtRankTitle", &C::txtRankTitle);
    c.field("txtRankValue", &C::txtRankValue);
    c.field("txtIntegralTitle", &C::txtIntegralTitle);
    c.field("txtIntegralValue", &C::txtIntegralValue);
    c.field("txtRemainBattleNumTitle", &C::txtRemainBattleNumTitle);
    c.field("txtRemainBattleNumValue", &C::txtRemainBattleNumValue);
    c.field("txtFightingCapacity", &C::txtFightingCapacity);
    c.field("txtFightTitle", &C::txtFightTitle);
    c.field("txtCardGroupName", &C::txtCardGroupName);
    c.field("txtBattleRecordTitle", &C::txtBattleRecordTitle);
    c.field("rawImgFace", &C::rawImgFace);
    c.field("goBattleRecordMask", &C::goBattleRecordMask);
    c.field("goPlayerListContent", &C::goPlayerListContent);
    c.field("goCardListContent", &C::goCardListContent);
    c.field("goCardgroupList", &C::goCardgroupList);
    c.field("goBattleRecord", &C::goBattleRecord);
    c.field("goBattleRecordContent", &C::goBattleRecordContent);
    c.method("OnClickClose", &C::OnClickClose);
    c.method("OnClickFight", &C::OnClickFight);
    c.method("OnClickShowBattleRecord", &C::OnClickShowBattleRecord);
    c.method("OnClickHideBattleRecord", &C::OnClickHideBattleRecord);
    c.method("OnClickGetSeasonAwardList", &C::OnClickGetSeasonAwardList);
    c.method("OnClickPurchaseButton", &C::OnClickPurchaseButton);
    c.method("OnClickHideCardGroupList", &C::OnClickHideCardGroupList);
    c.method("OnClickShowCardGroupList", &C::OnClickShowCardGroupList);
    c.method("OnPointerClick", &C::OnPointerClick);
}

// Builds the screen from its prefab and runs Init, but requests no data; whoever calls this still
// has to call RefreshUI. Null means no parent, no prefab instance or no script on it.
std::shared_ptr<JingJiMainSceneCtrl> JingJiMainSceneCtrl::Create(eng::Transform* parent) {
    if (!parent) return nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(*parent, jingji::kMainScene);
    if (!go) return nullptr;
    auto screen = HotGameObjectExt::GetHotComponent<JingJiMainSceneCtrl>(*go);
    if (!screen || IsNone(screen)) {
        eng::log::error(std::string("JingJiMainSceneCtrl is missing on ") + jingji::kMainScene);
        return nullptr;
    }
    screen->Init();
    return screen;
}

void JingJiMainSceneCtrl::Init() {
    eng::guarded("JingJiMainScene blur", [&] { EffectUtils::ShowBlurEffect(gameObject.get(), goBattleRecordMask.get()); });
}

void JingJiMainSceneCtrl::CloseMask() { jingji::CloseMask(maskId); }

// Puts up a loading mask only when guidance is waiting, then requests the player list. Both
// outcomes of the request take the mask down while the screen lives, and the error path does so
// without starting guidance.
void JingJiMainSceneCtrl::RefreshUI() {
    if (GuidancePending(jingji::kGuidanceScene)) {
        // Any earlier mask is closed first, because the next line overwrites its id and it could
        // no longer be hidden through maskId.
        CloseMask();
        maskId = AlertManager::ShowLoading();
    }
    jingji::SetText(txtRemainTime, JingJiTimeManager::inst().RemainTimeString());
    std::weak_ptr<JingJiMainSceneCtrl> weak = std::static_pointer_cast<JingJiMainSceneCtrl>(shared_from_this());
    JingJiResManager::inst().GetPlayerJingJiList(
        Player::LocalPlayer().model().PlayerID,
        [weak](const std::vector<std::shared_ptr<PlayerJingJiInfo>>& list) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            const std::string& me = Player::LocalPlayer().model().PlayerID;
            for (const auto& row : list) {
                if (!row) continue;
                if (auto item = JingJiPlayerInfoItemCtrl::Create(self->goPlayerListContent ? &self->goPlayerListContent->transform() : nullptr))
                    item->RefreshUI(row);
                // The own row is recognised by player id and kept, since RefreshSelfInfo reads it
                // from the field. If the list has no such row, the header with rank, integral and
                // battle count is not filled here.
                if (row->playerId == me) {
                    self->playerJingJiInfo = row;
                    self->RefreshSelfInfo();
                }
            }
            // Runs after the loop, so the rows exist and the mask is gone by the time guidance
            // starts on the screen.
            self->CloseMask();
            GuidanceSystemManager::Instance().ShowGuidance(jingji::kGuidanceScene);
        },
        [weak](const std::string& err) {
            eng::log::error("JingJiMainScene: player list: " + err);
            if (auto self = weak.lock(); self && !IsNone(self)) self->CloseMask();
        });
    jingji::SetText(txtFightTitle, LANG(781));
}

// Fills the header from the stored own row and the deck area from the current preset. It does
// nothing until RefreshUI has found an own row.
void JingJiMainSceneCtrl::RefreshSelfInfo() {
    if (!playerJingJiInfo) return;
    if (const PlayerModel* model = playerJingJiInfo->playerModel()) {
        jingji::ShowHead(rawImgFace, model->FaceId());
        jingji::SetText(txtPlayerName, model->PlayerNickName);
        jingji::SetText(txtLevel, std::to_string(model->Level));
    }
    jingji::SetText(txtRankTitle, LANG(778));
    jingji::SetText(txtRankValue, std::to_string(playerJingJiInfo->rankLv));
    jingji::SetText(txtIntegralTitle, LANG(777));
    jingji::SetText(txtIntegralValue, std::to_string(playerJingJiInfo->integral));
    jingji::SetText(txtRemainBattleNumTitle, LANG(780));
    jingji::SetText(txtRemainBattleNumValue, std::to_string(playerJingJiInfo->battleNum));
    // The deck is looked up last, so a missing preset costs only the cards, the deck name and the
    // fighting value; everything taken from the own row is already written.
    auto deck = CardGroupManager::inst().GetCurrentPreset();
    if (!deck) {
        eng::log::warning("JingJiMainScene: no current preset deck");
        return;
    }
    SetDefaultCardgroup(deck);
    jingji::SetText(txtFightingCapacity, std::to_string(deck->Fighting));
}

// Makes the group current and rebuilds its hero cards. A null group returns before anything
// changes, so the previous deck stays in place.
void JingJiMainSceneCtrl::SetDefaultCardgroup(const std::shared_ptr<CardGroupModel>& group) {
    if (!group) return;
    currentGroup = group;
    jingji::SetText(txtCardGroupName, group->Name);
    if (goCardListContent) LogicUtils::ClearAllOldContents(goCardListContent->transform(), true);
    // Emptied together with the content above, so the list does not hold on to scripts of cards
    // that have been removed. Only cards that were really created are added back.
    lstCardSimpleItemCtrl.clear();
    for (const auto& hero : group->Heros)
        if (auto face = CardSmallCardCtrl::Show(goCardListContent ? &goCardListContent->transform() : nullptr, hero, true, false, false, false))
            lstCardSimpleItemCtrl.push_back(face);
    HideCardGroupList();
}

void JingJiMainSceneCtrl::OnSceneForwarded() {
    // The banner is tested before HeadManager is asked for, so without a banner the frame and
    // title are left alone and HeadManager::Instance is not called.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(JingJiMainView::Command));
    }
}

void JingJiMainSceneCtrl::RefreshBattleTimes(const std::string& times) { jingji::SetText(txtRemainBattleNumValue, times); }

void JingJiMainSceneCtrl::RefreshUIByTime() { jingji::SetText(txtRemainTime, JingJiTimeManager::inst().RemainTimeString()); }

void JingJiMainSceneCtrl::DestroySelf() { UIRoot::Return(); }

void JingJiMainSceneCtrl::OnClickClose() { DestroySelf(); }

// Starts a battle in three chained requests: the own row for battles left, the season info for the
// state, then BeginFight. One loading mask covers the whole chain, and each step either hands it
// on to the next or closes it.
void JingJiMainSceneCtrl::OnClickFight() {
    CloseMask();
    maskId = AlertManager::ShowLoading();
    std::weak_ptr<JingJiMainSceneCtrl> weak = std::static_pointer_cast<JingJiMainSceneCtrl>(shared_from_this());
    // Every ending closes the mask; a reply after the screen went closes it too.
    const std::string mask = maskId;
    // Makes an error handler for a named step, so the failure paths of this chain share the same
    // clean-up. The mask id is held by value because the screen that owns maskId may no longer
    // exist when the error arrives.
    auto fail = [weak, mask](const std::string& what) {
        return [weak, mask, what](const std::string& err) {
            eng::log::error("JingJiMainScene: " + what + ": " + err);
            AlertManager::HideLoading(mask);
            // maskId is emptied only if it still names this chain's mask. A later click may have
            // stored a new id, and wiping that would leave the newer mask with no way to be
            // closed.
            if (auto self = weak.lock(); self && !IsNone(self) && self->maskId == mask) self->maskId.clear();
        };
    };
    JingJiResManager::inst().GetPlayerJingJiInfoSelf(
        [weak, mask, fail](const std::shared_ptr<PlayerJingJiInfo>& own) {
            auto self = weak.lock();
            // With the screen gone there is no maskId to go through, so the mask is hidden by the
            // captured id. Without this the loading mask would stay up over whatever is shown
            // next.
            if (!self || IsNone(self)) return AlertManager::HideLoading(mask);
            // A missing own row is treated like having no battles left: the message appears and
            // the season info is not requested.
            if (!own || own->battleNum < 1) {
                self->CloseMask();
                AlertManager::ShowMini(LANG(782), 1.7f);
                return;
            }
            JingJiResManager::inst().GetJingJiInfo(
                [weak, mask, fail](const eng::Json& info) {
                    auto self = weak.lock();
                    if (!self || IsNone(self)) return AlertManager::HideLoading(mask);
                    try {
                        jingji::StoreSeasonInfo(info);
                    } catch (const eng::Exception& e) {
                        // The error handler is built and called on the spot, so season info that
                        // cannot be parsed is logged and cleaned up just like a failed request.
                        return fail("season info")(e.full_text());
                    }
                    switch (JingJiTimeManager::inst().jingJiState()) {
                        // Returns without closing the mask because BeginFight takes it over and
                        // closes it when its own request ends. The other states fall through to
                        // the CloseMask below; END also shows a message.
                        case JingJiState::MATCHING: self->BeginFight(); return;
                        case JingJiState::END: AlertManager::ShowMini(LANG(783), 1.7f); break;
                        default: break;
                    }
                    self->CloseMask();
                },
                fail("season info"));
        },
        fail("own row"));
}

// Called with the loading mask from OnClickFight still up and its id in maskId. Every way out has
// to close it, including the early return when there is no client.
void JingJiMainSceneCtrl::BeginFight() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return CloseMask();
    std::weak_ptr<JingJiMainSceneCtrl> weak = std::static_pointer_cast<JingJiMainSceneCtrl>(shared_from_this());
    const std::string mask = maskId;
    rpc->Rpc(
        jingji::kBeginFight, eng::Json::object(),
        [weak, mask](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return AlertManager::HideLoading(mask);
            // A reply that is no map names no opponent.
            if (!reply.is_object() || !reply.contains("enemyPlayerId")) {
                // Two failures get separate messages: this one for a reply without the opponent
                // key, and text 785 for a key that is present but null or empty.
                AlertManager::ShowMini(LANG(784), 1.7f);
            } else if (const eng::Json& id = reply["enemyPlayerId"]; id.is_null() || ZRJson::ToText(id).empty()) {
                AlertManager::ShowMini(LANG(785), 1.7f);
            } else if (auto battle = Modules::BattleModule()) {
                // The id was declared in the condition of the branch before this one, and C++
                // keeps such a name in scope for the later else branches, which is why it can be
                // used here.
                battle->EnterJingjiBattle(ZRJson::ToText(id));
            } else {
                eng::log::error("JingJiMainScene: no battle module");
            }
            self->CloseMask();
        },
        [weak, mask](const std::string& err) {
            eng::log::error(std::string(jingji::kBeginFight) + ": " + err);
            AlertManager::HideLoading(mask);
            if (auto self = weak.lock(); self && !IsNone(self) && self->maskId == mask) self->maskId.clear();
        });
}

void JingJiMainSceneCtrl::OnClickShowBattleRecord() {
    jingji::SetShown(goBattleRecord, true);
    // Flips the bars only on the first opening. Without the flag, a second click while the panel
    // is open would bring the bars back over it.
    if (!recordBarsOut) jingji::ToggleHeadBars();
    recordBarsOut = true;
    jingji::SetText(txtBattleRecordTitle, LANG(786));
    std::weak_ptr<JingJiMainSceneCtrl> weak = std::static_pointer_cast<JingJiMainSceneCtrl>(shared_from_this());
    JingJiResManager::inst().GetJingJiBattleRecord(
        Player::LocalPlayer().model().PlayerID, [weak](const std::vector<std::shared_ptr<JingJiBattleRecordData>>& records) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // Cleared when the reply arrives, not on the click. Old records stay visible while
            // waiting, and two replies in a row replace each other rather than doubling the rows.
            if (self->goBattleRecordContent) LogicUtils::ClearAllOldContents(self->goBattleRecordContent->transform(), true);
            self->lstJingJiBattleRecordListItem.clear();
            for (const auto& record : records)
                if (auto item = JingJiBattleRecordListItemCtrl::Create(
                        self->goBattleRecordContent ? &self->goBattleRecordContent->transform() : nullptr)) {
                    item->RefreshUI(record);
                    self->lstJingJiBattleRecordListItem.push_back(item);
                }
        });
}

void JingJiMainSceneCtrl::OnClickHideBattleRecord() { HideBattleRecord(); }

// Can be called when the panel was never opened: the bars are flipped back only if opening it had
// flipped them.
void JingJiMainSceneCtrl::HideBattleRecord() {
    jingji::SetShown(goBattleRecord, false);
    if (recordBarsOut) jingji::ToggleHeadBars();
    recordBarsOut = false;
}

// Builds a new award dialog under this screen on each click. Create has already run Init, so only
// Show is left to request the data.
void JingJiMainSceneCtrl::OnClickGetSeasonAwardList() {
    if (auto dialog = JingJiSeasonAwardListCtrl::Create(gameObject ? &gameObject->transform() : nullptr)) dialog->Show();
}

// Asks for the terms of buying more battles. Only an object in the reply opens the dialog; "no"
// shows text 787, and a null, an empty string or any other type shows text 792. Nothing is bought
// until the dialog's own button is pressed.
void JingJiMainSceneCtrl::OnClickPurchaseButton() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<JingJiMainSceneCtrl> weak = std::static_pointer_cast<JingJiMainSceneCtrl>(shared_from_this());
    rpc->Rpc(
        jingji::kAddBattleTimes, eng::Json::object(),
        [weak](const eng::Json& reply) {
            eng::log::warning(std::string(jingji::kAddBattleTimes) + ": " + reply.dump());
            if (reply.is_null() || (reply.is_string() && reply.get<std::string>().empty())) {
                AlertManager::ShowMini(LANG(792), 1.7f);
                return;
            }
            if (reply.is_string() && reply.get<std::string>() == "no") {
                AlertManager::ShowMini(LANG(787), 1.7f);
                return;
            }
            if (!reply.is_object()) {
                AlertManager::ShowMini(LANG(792), 1.7f);
                return;
            }
            auto dialog = JingjiPurchaseDialogCtrl::GetInstance();
            if (!dialog) return;
            // The dialog hangs on the default panel and not on this screen, so it can outlive it.
            // The callback therefore holds the screen weakly and drops the new count if the screen
            // has gone.
            dialog->MakeMainDarkBg([weak](const std::string& times) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->RefreshBattleTimes(times);
            });
            dialog->SetVlaue(reply);
        },
        [](const std::string& err) {
            eng::log::error(std::string(jingji::kAddBattleTimes) + ": " + err);
            AlertManager::ShowMini(LANG(788), 1.7f);
        });
}

void JingJiMainSceneCtrl::OnClickHideCardGroupList() { HideCardGroupList(); }

void JingJiMainSceneCtrl::HideCardGroupList() { jingji::SetShown(goCardgroupList, false); }

// ---------------------------------------------------------------- view

void JingJiMainView::RegisterMembers(eng::rt::ClassBuilder<JingJiMainView>& c) {
    c.static_field("Command", &JingJiMainView::Command);
}

// Creates the screen under the view's own object, then runs Init and RefreshUI in that order.
// RefreshUI only starts its request, so entering finishes before the player list has arrived.
void JingJiMainView::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> scene =
        gameObject ? LogicUtils::AddGameObjectChild(&gameObject->transform(), jingji::kMainScene, -1, "", true) : nullptr;
    if (scene) wrapper = HotGameObjectExt::GetHotComponent<JingJiMainSceneCtrl>(*scene);
    if (!wrapper || IsNone(wrapper)) {
        // The empty wrapper makes OnShown skip the screen after a failed entry.
        wrapper.reset();
        eng::log::error(std::string("JingJiMainView: no JingJiMainSceneCtrl on ") + jingji::kMainScene);
    } else {
        // Filled as the hub fills it: an empty screen helps no one.
        wrapper->Init();
        wrapper->RefreshUI();
    }
    // Called on failure too, so whoever waits for the view to finish entering is not left waiting
    // when the screen could not be built.
    if (callback) callback();
}

void JingJiMainView::OnShown() {
    if (wrapper && !IsNone(wrapper)) wrapper->OnSceneForwarded();
}
