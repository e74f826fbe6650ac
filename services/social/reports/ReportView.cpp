/*
 * Fetches battle reports from the server and shows them as rows that can replay or share a battle.
 * ReportView places a ReportScene on entry; the scene sends its request in Start, parses the reply
 * in OnReports and builds a ReportItem per report in Show. A row stores its report, because the
 * click handlers need it after the list is built. Sharing hands that report to a ReportShareBox,
 * which remembers the typed message in a Cookie and leaves the battle's data in preparedShare.
 */
#include <cctype>

#include "battle/setup/BattleVideo.h"
#include "data/Cookie.h"
#include "data/ZRResourcesHelper.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "services/social/reports/ReportItem.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/lists/LayoutHelpers.h"

namespace {

std::string ReportText(int id) { return HotBehaviour::LANG(id); }

// Other players' nicknames and ranks are shown as they are written.
void SetPlainText(const eng::Ref<eng::Text>& label, const std::string& value) {
    if (!label) return;
    // Rich text goes off before the value is set, so markup typed into a nickname stays visible as
    // characters instead of styling the label.
    label->rich_text = false;
    label->set_text(value);
}

// Cuts white space from both ends: for " hi " from stops at 1 and to at 3, which leaves "hi". A
// text of blanks alone ends with from equal to to and gives an empty string.
std::string TrimShareText(const std::string& text) {
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // the bytes of UTF-8 text can be where char is signed.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    size_t from = 0, to = text.size();
    while (from < to && space(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && space(static_cast<unsigned char>(text[to - 1]))) --to;
    return text.substr(from, to - from);
}

}  // namespace

// ---------------------------------------------------------------- the view

void ReportView::RegisterMembers(eng::rt::ClassBuilder<ReportView>& c) {
    c.static_field("Command", &ReportView::Command);
}

void ReportView::OnEnter(Done callback) {
    // A screen whose template does not load shows nothing; navigation goes on.
    try {
        wrapper = LogicUtils::AddHotChild<ReportScene>(&gameObject->transform(), ReportScene::kPath);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("ReportView: ") + e.message());
    }
    // Also reached after a caught exception, so a load that throws logs its own message and then
    // this one if wrapper is still empty.
    if (!wrapper) eng::log::error(std::string("ReportView: no scene ") + ReportScene::kPath);
    if (callback) callback();
}

void ReportView::OnExit(Done callback) {
    if (callback) callback();
}

// ---------------------------------------------------------------- the list

void ReportScene::RegisterMembers(eng::rt::ClassBuilder<ReportScene>& c) {
    c.field("grid", &ReportScene::grid);
    c.field("scrollSetup", &ReportScene::scrollSetup);
    c.field("textInfo", &ReportScene::textInfo);
}

void ReportScene::Start() {
    UIUtils::SetText(textInfo, "Loading...");
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(kGetCmd) + ": no server connection");
    // The callback holds the scene weakly, so a pending request does not keep a closed screen
    // alive.
    std::weak_ptr<ReportScene> weak = std::static_pointer_cast<ReportScene>(shared_from_this());
    rpc->Rpc(
        kGetCmd, nullptr,
        [weak](const eng::Json& reply) {
            // Two tests are needed: lock fails once the object is freed, while IsNone covers a
            // scene that is still referenced but no longer counts as present.
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnReports(reply);
        },
        [](const std::string& error) { AlertManager::Show(error); });
}

void ReportScene::OnReports(const eng::Json& reply) {
    std::vector<ReportItemData> reports;
    const std::string viewer = Player::LocalPlayer().PlayerID();
    // A list that is not a list counts as empty.
    const eng::Json list = LogicUtils::TryGetListObject(reply, "arrDatas", eng::Json::array());
    // Entries that are no maps are skipped one by one, so a bad entry does not cost the player the
    // remaining reports.
    if (list.is_array())
        for (const eng::Json& map : list)
            if (map.is_object()) reports.push_back(ReportItemData::Parse(viewer, map));
    Show(reports);
}

void ReportScene::Show(const std::vector<ReportItemData>& reports) {
    // Rows of an earlier call go first, and at once, so that the new rows do not line up behind
    // old ones when the grid is refreshed.
    for (const auto& row : _items)
        if (row && row->gameObject) eng::destroy_now(*row->gameObject);
    _items.clear();
    eng::Transform* parent = grid ? &grid->owner().transform() : nullptr;
    // Without a grid no row is made. A row whose template fails to load comes back null and is
    // left out of _items.
    if (parent)
        for (const ReportItemData& report : reports)
            if (auto row = ReportItem::Show(parent, report)) _items.push_back(row);
    if (scrollSetup) scrollSetup->RefreshGrid();
    // This tests the rows made, not the reports received: three reports whose rows all failed to
    // load still bring up the "no report" text.
    if (_items.empty()) UIUtils::SetText(textInfo, ReportText(report_texts::kNoReport));
    else UIUtils::SetShown(textInfo, false);
}

// ---------------------------------------------------------------- a row

void ReportItem::RegisterMembers(eng::rt::ClassBuilder<ReportItem>& c) {
    c.field("contentWin", &ReportItem::contentWin);
    c.field("contentLose", &ReportItem::contentLose);
    c.field("textExpendTime", &ReportItem::textExpendTime);
    c.field("textTimeAgo", &ReportItem::textTimeAgo);
    c.field("textResult", &ReportItem::textResult);
    c.field("textLocalRank", &ReportItem::textLocalRank);
    c.field("textLocalNick", &ReportItem::textLocalNick);
    c.field("textLocalStarsCount", &ReportItem::textLocalStarsCount);
    c.field("spriteLocalFace", &ReportItem::spriteLocalFace);
    c.field("textOpponentRank", &ReportItem::textOpponentRank);
    c.field("textOpponentNick", &ReportItem::textOpponentNick);
    c.field("textOpponentStarsCount", &ReportItem::textOpponentStarsCount);
    c.field("spriteOpponentFace", &ReportItem::spriteOpponentFace);
    c.method("OnClickVideo", &ReportItem::OnClickVideo);
    c.method("OnClickShare", &ReportItem::OnClickShare);
}

std::shared_ptr<ReportItem> ReportItem::Show(eng::Transform* parent, const ReportItemData& report) {
    auto row = LogicUtils::AddHotChild<ReportItem>(parent, kPath);
    if (row) row->Init(report);
    return row;
}

// Sorts the players into the two halves of the row by player id and takes the result from the
// local player's entry. If the local player has result 0 and the other 1, the row shows a win.
// Should several entries belong to others, the last one fills the opponent side.
void ReportItem::Init(const ReportItemData& report) {
    data = report;
    UIUtils::SetText(textExpendTime, ZRUtilTime::ConvertToCountTime(report.expendTime, false, true));
    UIUtils::SetText(textTimeAgo, report.finishDate);
    const std::string self = Player::LocalPlayer().PlayerID();
    // Stays -1 when the local player is not in the list; ShowResult has a text of its own for
    // that.
    int32_t result = -1;
    for (const ReportPlayerData& player : report.playerDatas) {
        if (player.pid == self) {
            result = player.result;
            FillSide(player, textLocalRank, textLocalNick, textLocalStarsCount, spriteLocalFace);
        } else {
            FillSide(player, textOpponentRank, textOpponentNick, textOpponentStarsCount, spriteOpponentFace);
        }
    }
    ShowResult(result);
}

void ReportItem::FillSide(const ReportPlayerData& player, const eng::Ref<eng::Text>& rank, const eng::Ref<eng::Text>& nick,
                          const eng::Ref<eng::Text>& stars, const eng::Ref<eng::RawImage>& face) {
    SetPlainText(rank, player.rankLv);
    SetPlainText(nick, player.nickname);
    UIUtils::SetText(stars, std::to_string(player.starCount));
    LoadFace(face, player.faceId);
}

void ReportItem::LoadFace(const eng::Ref<eng::RawImage>& image, const std::string& faceId) {
    // The id becomes part of a resource path, so it must pass this test before it is used. A
    // refused id leaves the picture as it was.
    if (!ZRResourcesHelper::IsFaceId(faceId)) {
        eng::log::warning("battle report: the face id \"" + faceId + "\" is no picture name; no face loaded");
        return;
    }
    if (image) ZRResourcesHelper::LoadTextureToRawImage(image.get(), std::string(kFacePrefix) + faceId + ".jpg");
}

// Picks the text and panel for a result. Only 0 shows contentWin; 1, 2 and -1 all show contentLose
// and differ in their text alone.
void ReportItem::ShowResult(int32_t result) {
    int text = 0;
    switch (result) {
        case 0: text = report_texts::kWin; break;
        case 1: text = report_texts::kLoseOne; break;
        case 2: text = report_texts::kLoseTwo; break;
        case -1: text = report_texts::kNotAmong; break;
        default:
            eng::log::info(ReportText(report_texts::kBadResult) + std::to_string(result));
            // An unknown result leaves before any widget is touched, so both panels and the text
            // keep their former state.
            return;
    }
    UIUtils::SetShown(contentWin, result == 0);
    UIUtils::SetShown(contentLose, result != 0);
    UIUtils::SetText(textResult, ReportText(text));
}

void ReportItem::OnClickVideo() {
    BattleVideoManager::inst().EnterBattleVideo(Player::LocalPlayer().PlayerID(), false, data);
}

void ReportItem::OnClickShare() { ReportShareBox::Show(data); }

// ---------------------------------------------------------------- the share box

void ReportShareBox::RegisterMembers(eng::rt::ClassBuilder<ReportShareBox>& c) {
    c.field("input", &ReportShareBox::input);
    c.field("textInputHolder", &ReportShareBox::textInputHolder);
    c.field("BG", &ReportShareBox::BG);
    c.method("OnClickOk", &ReportShareBox::OnClickOk);
    c.method("OnClickCancel", &ReportShareBox::OnClickCancel);
}

std::shared_ptr<ReportShareBox> ReportShareBox::Show(const ReportItemData& report) {
    auto box = LogicUtils::AddHotChild<ReportShareBox>(UIRootCtrl::DefaultPanel(), kPath);
    // Both the box and its object are required, since the steps below use gameObject without a
    // further test.
    if (!box || !box->gameObject) {
        eng::log::error(std::string("ReportShareBox: no template ") + kPath);
        return nullptr;
    }
    box->gameObject->set_active(false);
    EffectUtils::ShowBlurEffect(box->gameObject.get(), box->BG.get());
    box->_data = report;
    UIUtils::SetText(box->textInputHolder, ReportText(report_texts::kShareHolder));
    // The message stored by the last OnClickOk comes back as the starting text. The default text
    // is used when there is no cookie and also when reading it gives no value.
    const Cookie::Value stored = Cookie::ExistPublic(kCookie) ? Cookie::GetPublic(kCookie) : std::nullopt;
    if (box->input) box->input->set_text(stored ? *stored : ReportText(report_texts::kShareDefault));
    return box;
}

void ReportShareBox::OnClickOk() {
    // A box without an input field counts as an empty message and ends in the prompt below.
    const std::string message = TrimShareText(input ? input->text() : std::string());
    // Blanks alone are refused too, as the text is trimmed by now. Neither the cookie nor
    // preparedShare changes in that case.
    if (message.empty()) {
        AlertManager::ShowMini(ReportText(report_texts::kShareHolder));
        return;
    }
    Cookie::SetPublic(kCookie, message);
    // The message is not part of the share; the box stays open.
    preparedShare = {{"battleId", _data.battleId}, {"strReport", _data.Serialize()}};
}

void ReportShareBox::OnClickCancel() {
    if (gameObject) eng::destroy_now(*gameObject);
}

// OnEnable and OnDisable must name the same method, so that the listener added here is the one
// removed there.
void ReportShareBox::OnEnable() { UIUtils::AddUIListener(ENG_METHOD(this, ReportShareBox::OnViewChanged)); }

void ReportShareBox::OnDisable() { UIUtils::RemoveUIListener(ENG_METHOD(this, ReportShareBox::OnViewChanged)); }

// Closes the box on a reported view change, whichever views are involved. The call comes from the
// listeners that OnDisable edits, and it uses destroy here, not the destroy_now of OnClickCancel.
void ReportShareBox::OnViewChanged(const std::shared_ptr<UIView>&, const std::shared_ptr<UIView>&) {
    if (gameObject) eng::destroy(*gameObject);
}
