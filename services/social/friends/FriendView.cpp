/*
 * Runs the friends screen from opening to gift buttons. FriendView adds the scene, whose coroutine
 * builds the four tabs and then turns on the friends tab. A tab's handler records the current tab
 * and sends a request; the reply is checked against that tab, stored in _friendInfoList and handed
 * to the scroll list by Fill. The scroll list calls back by index, and _itemShowList keeps the
 * rows under the same indexes, so Clear empties both together. Replies reach the screen through
 * weak pointers, because they may arrive after it has gone.
 */
#include "services/social/friends/FriendView.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "data/CommonModule.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "services/social/friends/FriendItemCtrl.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/LanternButtons.h"

namespace {


std::string FriendSceneLang(int key) { return HotBehaviour::LANG(key); }

// The whole text must be a decimal number that fits 64 bits: "12" gives 12, while "12x", "3.5", an
// empty text or an overflow gives 0.
int64_t FriendSceneNumber(const eng::Json& info, const char* key) {
    const std::string text = FriendInfoText(info, key);
    int64_t n = 0;
    const char* end = text.data() + text.size();
    if (auto [at, ec] = std::from_chars(text.data(), end, n); ec != std::errc() || at != end) return 0;
    return n;
}

std::string FriendSceneTrim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    // For " ab " the first kept character is at 1 and the last at 2, so two characters are copied.
    // Once a first one is found, the search from the end cannot fail.
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

// The friend infos of a reply: a "friendData" that is no list counts as empty;
// an entry without "playerId" is skipped.
std::vector<eng::Json> FriendSceneRows(const eng::Json& reply, const char* command) {
    std::vector<eng::Json> rows;
    // Points into the reply, so the list itself is not copied; the entries kept are copied into
    // the rows and outlive the reply.
    const eng::Json* data = reply.is_object() && reply.contains("friendData") ? &reply["friendData"] : nullptr;
    if (!data || !data->is_array()) {
        eng::log::warning(std::string(command) + ": the reply's \"friendData\" is no list");
        return rows;
    }
    for (const eng::Json& entry : *data) {
        if (FriendInfoText(entry, "playerId").empty()) {
            eng::log::warning(std::string(command) + ": a friend entry without \"playerId\" is skipped");
            continue;
        }
        rows.push_back(entry);
    }
    return rows;
}

}  // namespace

// ---------------------------------------------------------------- the view

void FriendView::RegisterMembers(eng::rt::ClassBuilder<FriendView>& c) {
    c.static_field("Command", &FriendView::Command);
}

void FriendView::OnEnter(Done callback) {
    // There is no transition to wait for, so completion is reported at once; an empty callback is
    // allowed.
    if (callback) callback();
}

void FriendView::OnExit(Done callback) {
    if (callback) callback();
}

void FriendView::OnShown() {
    // A screen whose template does not load shows nothing; navigation goes on.
    try {
        wrapper = gameObject ? LogicUtils::AddHotChild<FriendSceneCtrl>(&gameObject->transform(), FriendSceneCtrl::kPath)
                             : nullptr;
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("FriendView: ") + e.message());
    }
    if (wrapper) wrapper->OnSceneForwarded();
    else eng::log::error(std::string("FriendView: no scene ") + FriendSceneCtrl::kPath);
}

// ---------------------------------------------------------------- the screen

void FriendSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<FriendSceneCtrl>& c) {
    c.field("OneButtonOperation", &FriendSceneCtrl::OneButtonOperation);
    c.field("TipDialog", &FriendSceneCtrl::TipDialog);
    c.field("SearchPanel", &FriendSceneCtrl::SearchPanel);
    c.field("NotesText", &FriendSceneCtrl::NotesText);
    c.field("SearchInput", &FriendSceneCtrl::SearchInput);
    c.field("ScrollCtrl", &FriendSceneCtrl::ScrollCtrl);
    c.field("TagBtnParent", &FriendSceneCtrl::TagBtnParent);
    c.field("BuddyUpperLimit", &FriendSceneCtrl::BuddyUpperLimit);
    // The gift bar's two handlers are registered by name, whereas the buttons of the search panel
    // get their listeners in OnCreate.
    c.method("onClickOneButtonSend", &FriendSceneCtrl::onClickOneButtonSend);
    c.method("onClickOneButtonGetGet", &FriendSceneCtrl::onClickOneButtonGetGet);
}

// Needs a shared owner, so it cannot be used in a constructor. The static cast is enough because
// the object is this one.
std::weak_ptr<FriendSceneCtrl> FriendSceneCtrl::Weak() {
    return std::static_pointer_cast<FriendSceneCtrl>(shared_from_this());
}

void FriendSceneCtrl::OnCreate() {
    if (!SearchPanel) return;
    const auto weak = Weak();
    // The buttons are found by path under SearchPanel, so renaming a node in the template leaves
    // its button without a listener; a path that is not found is passed over.
    if (eng::Transform* change = SearchPanel->transform().find("ChangeBtn"))
        LogicUtils::SetClickTrigger(change->owner(), true, [weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ChangeFriends();
        });
    if (eng::Transform* search = SearchPanel->transform().find("Search/SearchBtn"))
        LogicUtils::SetClickTrigger(search->owner(), true, [weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->SearchFriends();
        });
}

void FriendSceneCtrl::OnSceneForwarded() {
    // The banner is made at login; a screen shown without it has no banner steps.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(FriendView::Command));
    }
    StartCoroutine(InitLoad());
}

eng::Routine FriendSceneCtrl::InitLoad() {
    co_await eng::end_of_frame();
    co_await LoadPageBtn();
}

// Builds one tab per frame, then turns on the first and asks whether friend requests are waiting.
// It is meant to run once per screen, since the buttons are appended to _btnList.
eng::Routine FriendSceneCtrl::LoadPageBtn() {
    using Handler = void (FriendSceneCtrl::*)(const std::string&);
    // The order is that of FriendType, because the loop index chooses the handler and TurnTabOn
    // uses the FriendType value as the index of the button.
    static constexpr Handler kHandlers[] = {&FriendSceneCtrl::OnClickFriendsList, &FriendSceneCtrl::OnClickAcceptList,
                                            &FriendSceneCtrl::OnClickMakeFriends, &FriendSceneCtrl::OnClickBlackList};
    const auto weak = Weak();
    for (int i = 0; i < 4; ++i) {
        auto btn = TagBtnParent ? LanterTagBtnCtrl::GetTagBtn(&TagBtnParent->transform()) : nullptr;
        if (btn) {
            const Handler handler = kHandlers[i];
            // For i = 2 the tab gets the id "2", language text 3, the icon "lantern_3_icon_3" and
            // OnClickMakeFriends: texts and icons count from 1, ids from 0.
            btn->Init(std::to_string(i), FriendSceneLang(i + 1), "Friend", "lantern_3_icon_" + std::to_string(i + 1),
                      [weak, handler](const std::string& type) {
                          if (auto self = weak.lock(); self && !IsNone(self)) ((*self).*handler)(type);
                      },
                      eng::rt::Any(std::string("0")));
        }
        // A tab that could not be made is stored as null, so the ones after it keep the position
        // that matches their FriendType.
        _btnList.push_back(std::move(btn));
        co_await eng::end_of_frame();
    }
    TurnTabOn(FriendType::FriendList);
    FriendRpc(
        friend_commands::kCheckAccept, eng::Json::object(), true,
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            // The red point appears only for the plain string "ok"; a reply of another type or
            // text leaves the tab as it is.
            if (!self || IsNone(self) || !reply.is_string() || reply.get<std::string>() != "ok") return;
            const auto& tab = self->_btnList[static_cast<size_t>(FriendType::AcceptList)];
            if (tab && !IsNone(tab)) UIUtils::SetShown(tab->RedPoint, true);
        },
        [](const std::string& error) { eng::log::error("获取是否友新好友申请失败:" + ZRJson::Serialize(eng::Json(error))); });
}

// Sends no request itself: that is done by the handler the tab was given in LoadPageBtn. A tab
// that is not built yet, or was stored as null, is ignored.
void FriendSceneCtrl::TurnTabOn(FriendType tab, bool reload) {
    const size_t at = static_cast<size_t>(tab);
    if (at >= _btnList.size() || !_btnList[at] || IsNone(_btnList[at]) || !_btnList[at]->toggle) return;
    if (reload) _btnList[at]->Reload();
    else _btnList[at]->toggle->set_is_on(true);
}

void FriendSceneCtrl::AskList(FriendType kind, const char* type) {
    // Makes a recommendation or search reply still on its way be dropped, since both test this
    // flag.
    _isRecommend = false;
    // Must be set before GetList, which captures it as the kind the reply belongs to.
    _curTab = kind;
    // The friends tab keeps the gift bar until its reply.
    if (kind != FriendType::FriendList) UIUtils::SetShown(OneButtonOperation, false);
    _dicSend["type"] = type;
    GetList(_dicSend);
}

void FriendSceneCtrl::OnClickFriendsList(const std::string&) { AskList(FriendType::FriendList, "friend"); }

void FriendSceneCtrl::OnClickAcceptList(const std::string&) { AskList(FriendType::AcceptList, "accept"); }

// This tab has no list request of its own: it uses the search command with an empty name. Setting
// _curTab also makes list replies still on their way stale.
void FriendSceneCtrl::OnClickMakeFriends(const std::string&) {
    _isRecommend = true;
    _curTab = FriendType::MakeList;
    UIUtils::SetShown(OneButtonOperation, false);
    if (SearchInput) SearchInput->set_text("");
    GetFriendsInfo();
}

void FriendSceneCtrl::OnClickBlackList(const std::string&) { AskList(FriendType::BlackList, "black"); }

void FriendSceneCtrl::GetList(const eng::Json& data) {
    // The reply is shown as the kind it was asked for, and only while that tab is current.
    const FriendType kind = _curTab;
    const auto weak = Weak();
    FriendRpc(friend_commands::kGetList, data, false, [weak, kind](const eng::Json& reply) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        if (kind != self->_curTab) return eng::log::error("NO Data");
        self->OnList(kind, reply);
    });
}

// An empty list arrives as a state and ends in a tip, before the count is written or the gift bar
// is turned on. Other replies are reduced to usable rows and drawn.
void FriendSceneCtrl::OnList(FriendType kind, const eng::Json& reply) {
    Clear();
    const std::string state = FriendInfoText(reply, "state");
    if (state == "no friends") return ShowTip(friend_texts::kNoFriends);
    if (state == "no accept") return ShowTip(friend_texts::kNoAccept);
    if (state == "no black") return ShowTip(friend_texts::kNoBlack);
    _friendInfoList = FriendSceneRows(reply, friend_commands::kGetList);
    if (kind == FriendType::FriendList) {
        std::string max;
        try {
            max = Modules::CommonModule()->GetValueByKey(kMaxFriendsKey).value_or("");
        } catch (const eng::KeyNotFoundError&) {
            eng::log::error("FriendSceneCtrl: no common module");
        }
        // With 12 rows and a configured "50" the label ends in "12/50"; without the configured
        // value it ends in "12/". Entries skipped by FriendSceneRows are not counted.
        UIUtils::SetText(BuddyUpperLimit, FriendSceneLang(friend_texts::kCount) + std::to_string(_friendInfoList.size()) + "/" + max);
        UIUtils::SetShown(OneButtonOperation, true);
    }
    Fill(kind);
}

// Asks for recommended players by searching with an empty name and the player's own trophies. The
// sorted reply is kept whole in _recommendDataList, from which ChangeFriends draws batches without
// asking again.
void FriendSceneCtrl::GetFriendsInfo() {
    const auto weak = Weak();
    FriendRpc(friend_commands::kSearch, {{"name", ""}, {"trophyCount", Player::LocalPlayer().UserTrophy()}}, false,
              [weak](const eng::Json& reply) {
                  auto self = weak.lock();
                  if (!self || IsNone(self)) return;
                  if (!self->_isRecommend) return eng::log::error("NO Data");
                  self->_recommendDataList = SortList(FriendSceneRows(reply, friend_commands::kSearch));
                  // A fresh list starts at its first batch; ChangeFriends moves the index on after
                  // drawing.
                  self->_waveIdx = 0;
                  self->ChangeFriends();
              });
}

// An insertion sort in which the first "online" places hold the online entries. Offline A (unit 2,
// time 3), online B, offline C (unit 2, time 1) and offline D (unit 3, time 9) become B, D, C, A.
// A number that cannot be read counts as 0.
std::vector<eng::Json> FriendSceneCtrl::SortList(const std::vector<eng::Json>& list) {
    std::vector<eng::Json> sorted;
    sorted.reserve(list.size());
    size_t online = 0;
    for (const eng::Json& entry : list) {
        if (FriendInfoText(entry, "state") == "True") {
            sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(online++), entry);
            continue;
        }
        const int64_t unit = FriendSceneNumber(entry, "unit");
        const int64_t time = FriendSceneNumber(entry, "offlineTime");
        size_t at = online;
        for (; at < sorted.size(); ++at) {
            const int64_t u = FriendSceneNumber(sorted[at], "unit");
            // Equal entries do not stop the scan, so a new one lands behind them and keeps the
            // incoming order.
            if (u < unit || (u == unit && FriendSceneNumber(sorted[at], "offlineTime") > time)) break;
        }
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
    return sorted;
}

void FriendSceneCtrl::ChangeFriends() {
    Clear();
    // Clear has just hidden the search panel and the notes, and this tab needs both, even when
    // there is nobody to recommend.
    UIUtils::SetShown(SearchPanel, true);
    UIUtils::SetShown(NotesText, true);
    if (SearchInput) SearchInput->set_text("");
    if (_recommendDataList.empty()) return ShowTip(friend_texts::kNoRecommend);
    const size_t count = _recommendDataList.size();
    if (count <= static_cast<size_t>(kBatch)) {
        _friendInfoList = _recommendDataList;
    } else {
        // The batches wrap around the end; the index is kept below the count,
        // which gives the same entries.
        const size_t first = static_cast<size_t>(kBatch) * static_cast<size_t>(_waveIdx) % count;
        for (size_t i = 0; i < static_cast<size_t>(kBatch); ++i) _friendInfoList.push_back(_recommendDataList[(first + i) % count]);
        _waveIdx = static_cast<int>((static_cast<size_t>(_waveIdx) + 1) % count);
    }
    Fill(FriendType::MakeList);
}

void FriendSceneCtrl::SearchFriends() {
    // Blank input is refused before Clear, so the rows on display stay.
    const std::string name = FriendSceneTrim(SearchInput ? SearchInput->text() : std::string());
    if (name.empty()) return AlertManager::ShowMini(FriendSceneLang(friend_texts::kEmptySearch));
    // The old rows go when the request is sent, not when it is answered, so OnSearch draws without
    // clearing.
    Clear();
    UIUtils::SetShown(SearchPanel, true);
    UIUtils::SetShown(NotesText, true);
    const auto weak = Weak();
    FriendRpc(
        friend_commands::kSearch, {{"name", name}, {"trophyCount", Player::LocalPlayer().UserTrophy()}}, false,
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (self && !IsNone(self)) self->OnSearch(reply);
        },
        [](const std::string& error) {
            eng::log::error("错误:" + error);
            AlertManager::Show(error);
        });
}

void FriendSceneCtrl::OnSearch(const eng::Json& reply) {
    // A search answered after the player left the tab would draw its rows on another list.
    if (!_isRecommend) return eng::log::error("NO Data");
    if (FriendInfoText(reply, "state") == "no name") return ShowTip(friend_texts::kNoName);
    _friendInfoList = FriendSceneRows(reply, friend_commands::kSearch);
    // The list is also empty when every entry lacked a "playerId"; the player then gets the same
    // tip as for an unknown name.
    if (_friendInfoList.empty()) return ShowTip(friend_texts::kNoName);
    Fill(FriendType::MakeList);
}

// Leaves _recommendDataList alone, because ChangeFriends clears the screen and then draws from it.
// The gift bar is not touched either; the tab handlers and OnList decide about it.
void FriendSceneCtrl::Clear() {
    UIUtils::SetShown(SearchPanel, false);
    UIUtils::SetShown(NotesText, false);
    UIUtils::SetShown(TipDialog, false);
    if (auto scroll = ScrollCtrl.lock(); scroll && !IsNone(scroll)) scroll->Clear();
    _friendInfoList.clear();
    // The row objects were under the scroll list's containers and have just been destroyed there.
    // Keeping their controllers would offer them for reuse at the same indexes of the next list.
    _itemShowList.clear();
}

// Takes a language text key. The dialog opens even when its label is not found, and the next Clear
// hides it.
void FriendSceneCtrl::ShowTip(int text) {
    UIUtils::SetShown(TipDialog, true);
    eng::Transform* girl = TipDialog ? TipDialog->transform().find("DialogGirlText") : nullptr;
    if (auto* label = girl ? girl->owner().get<eng::Text>() : nullptr) label->set_text(FriendSceneLang(text));
}

// _friendInfoList must be complete before this call: InitScrollCtrl calls the create callback for
// the first rows before it returns, and those rows read their entry by index.
void FriendSceneCtrl::Fill(FriendType kind) {
    auto scroll = ScrollCtrl.lock();
    if (!scroll || IsNone(scroll)) return eng::log::error("FriendSceneCtrl: no list");
    const auto weak = Weak();
    scroll->InitScrollCtrl(
        static_cast<int>(_friendInfoList.size()),
        [weak](eng::SceneObject* slot, int index, FriendType k) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->CreateFriendItemCallBack(slot, index, k);
        },
        [weak](eng::SceneObject* parking, int index) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->HideFriendItemCallBack(parking, index);
        },
        kind);
}

// Reuses the row already made for this index, parked or not, and builds a new one only when there
// is none alive. An index beyond the current list is ignored.
void FriendSceneCtrl::CreateFriendItemCallBack(eng::SceneObject* slot, int index, FriendType kind) {
    if (!slot || index < 0 || static_cast<size_t>(index) >= _friendInfoList.size()) return;
    auto it = _itemShowList.find(index);
    if (it == _itemShowList.end() || !it->second || IsNone(it->second)) {
        const size_t tab = static_cast<size_t>(kind);
        // The callback removes the row it was made for, never a later row at the same index.
        auto made = std::make_shared<std::weak_ptr<FriendItemCtrl>>();
        const auto weak = Weak();
        auto row = FriendItemCtrl::CreateItem(&slot->transform(), _friendInfoList[static_cast<size_t>(index)], kind,
                                              tab < _btnList.size() ? _btnList[tab] : nullptr, [weak, made, index] {
                                                  auto r = made->lock();
                                                  if (!r) return;
                                                  if (auto self = weak.lock(); self && !IsNone(self)) {
                                                      auto at = self->_itemShowList.find(index);
                                                      if (at != self->_itemShowList.end() && at->second == r)
                                                          self->_itemShowList.erase(at);
                                                  }
                                                  if (r->gameObject) eng::destroy(*r->gameObject);
                                              });
        // Nothing is recorded for a row that could not be made, so the next Create for this index
        // tries again.
        if (!row) return;
        *made = row;
        // Overwrites an entry whose row is dead, which a plain insert would leave in place.
        it = _itemShowList.insert_or_assign(index, std::move(row)).first;
    }
    if (!it->second->gameObject) return;
    eng::Transform& t = it->second->gameObject->transform();
    // A row coming back from parking has another parent, so position, rotation and scale are set
    // anew to fit it into the slot.
    t.set_parent(&slot->transform(), false);
    t.set_local_position({0, 0, 0});
    t.set_local_rotation(eng::Quat{});
    t.set_local_scale({1, 1, 1});
}

// Only the parent changes; the row stays in _itemShowList, where the next create call for the
// index finds it.
void FriendSceneCtrl::HideFriendItemCallBack(eng::SceneObject* parking, int index) {
    auto it = _itemShowList.find(index);
    if (!parking || it == _itemShowList.end() || !it->second || !it->second->gameObject) return;
    it->second->gameObject->transform().set_parent(&parking->transform(), false);
}

// ---------------------------------------------------------------- the gift bar

void FriendSceneCtrl::onClickOneButtonSend() {
    // The toast is shown even when the screen has gone by the time of the reply; only the tab
    // change needs the screen.
    const auto weak = Weak();
    FriendRpc(
        friend_commands::kSendAll, {{"group_id", MoneyModelForShow::kGroupId}}, true,
        [weak](const eng::Json&) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->TurnTabOn(FriendType::FriendList);
            AlertManager::ShowMini(FriendSceneLang(friend_texts::kSentAll));
        },
        [](const std::string&) { eng::log::error(FriendSceneLang(friend_texts::kSentAll)); });
}

void FriendSceneCtrl::onClickOneButtonGetGet() {
    const auto weak = Weak();
    FriendRpc(
        friend_commands::kAcceptAll, eng::Json::object(), true,
        [weak](const eng::Json& reply) {
            const std::string state = FriendInfoText(reply, "state");
            // The two refusals end here with a toast, before any award is shown or tab turned on.
            if (state == "over the max") return AlertManager::ShowMini(FriendSceneLang(friend_texts::kAllOverMax));
            if (state == "noOneSendToYou") return AlertManager::ShowMini(FriendSceneLang(friend_texts::kNoOneSent));
            eng::log::warning(ZRJson::Serialize(reply));
            ShowFriendGiftAwards(reply, friend_texts::kAllAwardTitle);
            if (auto self = weak.lock(); self && !IsNone(self)) self->TurnTabOn(FriendType::FriendList);
        },
        [](const std::string&) { eng::log::error("获取全部过程出错"); });
}
