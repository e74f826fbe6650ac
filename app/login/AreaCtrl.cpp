/*
 * Fetches the area list over HTTP, settles on one area from it and connects to that area. Show
 * creates or reuses the panel, and Init sends a request whose answer goes to ChooseDefault;
 * requests from the change button or a retry open AreaAlertCtrl instead, whose choice comes back
 * through RefreshSelectedArea. Both paths store ip, tcpPort and selectedAreaId and set initOver,
 * which the confirm button needs before it calls BindAreaServer. Answers and clicks may arrive
 * after their panel or dialog is gone, so the callbacks hold it weakly and check it before use.
 */
#include "app/login/AreaCtrl.h"

#include <algorithm>

#include "app/login/LogonBase.h"
#include "app/login/LogonManagerCtrl.h"
#include "data/ZRClientLanguage.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "player/PlayerHeadCtrl.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// The single slot for the current panel: Show fills it, Hide empties it and inst reads it. The
// local Tag type makes this instantiation of reset_static unique to this function.
Hot<AreaCtrl>& live() {
    struct Tag;
    return eng::reset_static<Hot<AreaCtrl>, Tag>();
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

std::string StateSprite(const std::string& stateText) { return "SelectServer_state_" + stateText; }

// The search resumes behind the inserted value, so a value that contains the key is not replaced
// again. The key must not be empty, because an empty key matches at every position and the loop
// would not end.
std::string ReplaceAll(std::string text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// Null both when the object cannot be created and when it carries no component of type T, so
// callers need only one test.
template <class T>
std::shared_ptr<T> Instantiate(eng::Transform* parent, const char* path) {
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(parent, path);
    return go ? HotGameObjectExt::GetHotComponent<T>(*go) : nullptr;
}

}  // namespace

AreaItemInfoData AreaItemInfoData::Read(const eng::Json& map) {
    AreaItemInfoData d;
    d.pid = LogicUtils::TryGetString(map, "pid", d.pid);
    d.playerLv = LogicUtils::TryGetInt(map, "playerLv", d.playerLv);
    d.faceId = LogicUtils::TryGetString(map, "faceId", d.faceId);
    // This key is spelled with an underscore, unlike its neighbours.
    d.frameId = LogicUtils::TryGetInt(map, "frame_id", d.frameId);
    d.state = LogicUtils::TryGetInt(map, "state", d.state);
    d.isNew = LogicUtils::TryGetBool(map, "isNew", d.isNew);
    d.name = LogicUtils::TryGetString(map, "name", d.name);
    d.areaId = LogicUtils::TryGetInt(map, "areaId", d.areaId);
    d.idHide = LogicUtils::TryGetBool(map, "idHide", d.idHide);
    d.ip = LogicUtils::TryGetString(map, "ip", d.ip);
    d.tcpPort = LogicUtils::TryGetInt(map, "tcpPort", d.tcpPort);
    return d;
}

// ---------------------------------------------------------------- the panel

void AreaCtrl::RegisterMembers(eng::rt::ClassBuilder<AreaCtrl>& c) {
    // Only the widgets and the two click handlers are registered; plain state such as ip, tcpPort
    // and initOver is not.
    c.field("AreaName", &AreaCtrl::AreaName);
    c.field("StateImg", &AreaCtrl::StateImg);
    c.field("StateText", &AreaCtrl::StateText);
    c.field("EnterGame", &AreaCtrl::EnterGame);
    c.method("OnClickChangeArea", &AreaCtrl::OnClickChangeArea);
    c.method("OnClickConfirmArea", &AreaCtrl::OnClickConfirmArea);
}

std::shared_ptr<AreaCtrl> AreaCtrl::inst() {
    std::shared_ptr<AreaCtrl> panel = live().lock();
    // A panel that IsNone reports as gone counts as absent even if the pointer still locks, so
    // Show then builds a new one.
    return IsNone(panel) ? nullptr : panel;
}

// A live panel is reused but initialised again, which replaces its callbacks and requests the list
// anew. Without a login screen or anchor, the template is instantiated with a null parent. Returns
// null, leaving the slot as it was, if the template gives no panel.
std::shared_ptr<AreaCtrl> AreaCtrl::Show(const std::string& areaId, ZRCallBackVoid cbEnterGame,
                                         ZRCallBackString cbEnterGameFail) {
    std::shared_ptr<AreaCtrl> panel = inst();
    if (!panel) {
        std::shared_ptr<LogonManagerCtrl> screen = LogonManagerCtrl::inst();
        eng::Transform* anchor = screen && screen->AreaCtrlAnchor ? screen->AreaCtrlAnchor.get() : nullptr;
        panel = Instantiate<AreaCtrl>(anchor, kTemplate);
        if (!panel) {
            eng::log::error(std::string("no AreaCtrl on ") + kTemplate);
            return nullptr;
        }
        live() = Hot<AreaCtrl>(panel);
    }
    panel->Init(areaId, std::move(cbEnterGame), std::move(cbEnterGameFail));
    return panel;
}

void AreaCtrl::Hide() {
    if (std::shared_ptr<AreaCtrl> panel = inst()) eng::destroy(*panel->gameObject);
    // The slot is emptied even when no live panel was found, so the next Show starts from a fresh
    // instance.
    live() = Hot<AreaCtrl>();
}

void AreaCtrl::Awake() {
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    // Finds a button by its child name and connects it to a member function. A missing child or
    // button is passed over silently, so renaming a child on the template leaves that button
    // without effect.
    auto wire = [&](const char* child, void (AreaCtrl::*op)()) {
        eng::Transform* t = transform ? transform->find(child) : nullptr;
        eng::Button* button = t ? t->owner().get<eng::Button>() : nullptr;
        if (!button) return;
        button->on_click.add_listener([weak, op] {
            if (auto self = std::static_pointer_cast<AreaCtrl>(weak.lock()); self && !IsNone(self)) ((*self).*op)();
        });
    };
    wire(kChangeButton, &AreaCtrl::OnClickChangeArea);
    wire(kConfirmButton, &AreaCtrl::OnClickConfirmArea);
}

void AreaCtrl::Init(const std::string& areaId, ZRCallBackVoid enter, ZRCallBackString enterFail) {
    defaultAreaId = areaId;
    cbEnterGame = std::move(enter);
    cbEnterGameFail = std::move(enterFail);
    // The keys are the AreaSerState values as text, from "1" for tending to "5" for maintenance.
    // The table has to be filled before an answer reaches RefreshAreaState, hence before the
    // request below.
    StateInfoDic = {{"1", LANG(832)}, {"2", LANG(833)}, {"3", LANG(834)}, {"4", LANG(835)}, {"5", LANG(836)}};
    getAreaDataFromNet(true);
    UpdateEnterGame();
}

void AreaCtrl::UpdateEnterGame() {
    ZRResourcesHelper::LoadSpriteToImage(EnterGame.get(), kAtlas, "SelectServer_button_1");
}

void AreaCtrl::OnClickChangeArea() { getAreaDataFromNet(false); }

void AreaCtrl::OnClickConfirmArea() {
    // Clicks do nothing until an area has been accepted, since before that ip and tcpPort hold no
    // target.
    if (initOver) BindAreaServer();
}

// isInit decides what the answer is used for: true picks the default area, false opens the list
// dialog. The mask id travels with both callbacks so that each hides the mask this request put up.
void AreaCtrl::getAreaDataFromNet(bool isInit) {
    const std::string mask = AlertManager::ShowLoading();
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    RpcHttpClient::inst()->RpcHttpWait(
        kListCmd, eng::Json::object(),
        [weak, mask, isInit](const eng::Json& list) {
            // Hidden before the panel is checked; otherwise a panel closed during the request
            // would leave the mask on screen.
            AlertManager::HideLoading(mask);
            if (auto self = std::static_pointer_cast<AreaCtrl>(weak.lock()); self && !IsNone(self))
                self->OnAreaList(list, isInit);
        },
        [weak, mask](const std::string& err) {
            AlertManager::HideLoading(mask);
            if (auto self = std::static_pointer_cast<AreaCtrl>(weak.lock()); self && !IsNone(self))
                self->OnAreaListError(err);
        });
}

void AreaCtrl::OnAreaList(const eng::Json& list, bool isInit) {
    if (!isInit) {
        std::weak_ptr<HotBehaviour> weak = shared_from_this();
        AreaAlertCtrl::CreateAreaAlertCtrl(list, [weak](const AreaItemInfoData& data) {
            if (auto self = std::static_pointer_cast<AreaCtrl>(weak.lock()); self && !IsNone(self))
                self->RefreshSelectedArea(data);
        });
        return;
    }
    ChooseDefault(list);
}

// Looks for the area whose id equals defaultAreaId and takes the first match. With "12" the text
// is parsed to 12 and compared with each areaId in the order of the answer.
void AreaCtrl::ChooseDefault(const eng::Json& list) {
    // A default id that is no number matches no area.
    std::optional<int> wanted;
    try {
        wanted = eng::cs::parse_int32(defaultAreaId);
    } catch (const std::exception&) {
    }
    if (wanted && list.is_array()) {
        for (const eng::Json& map : list) {
            const AreaItemInfoData d = AreaItemInfoData::Read(map);
            if (d.areaId != *wanted) continue;
            // An area under maintenance is reported and not taken over: the return comes before
            // initOver and the address are set.
            if (d.state == static_cast<int>(AreaSerState::maintenance)) {
                AlertManager::ShowMini(LANG(830));
                return;
            }
            initOver = true;
            SetText(AreaName, d.name);
            selectedAreaId = d.areaId;
            RefreshAreaState(std::to_string(d.state));
            tcpPort = d.tcpPort;
            ip = d.ip;
            return;
        }
    }
    // Reached when the id did not parse, the answer is no array or no area matched; the name label
    // then shows a text instead of an area.
    SetText(AreaName, LANG(831));
}

void AreaCtrl::OnAreaListError(const std::string& err) {
    eng::log::error("区服信息获取失败 ,error:" + err);
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    AlertManager::ShowModalWithOnlyOk(err, [weak] {
        // The retry is started from the error dialog's callback and runs as a coroutine of this
        // panel.
        if (auto self = std::static_pointer_cast<AreaCtrl>(weak.lock()); self && !IsNone(self))
            self->StartCoroutine(self->RetryLater());
    });
}

// Waits kRetrySeconds, then asks with isInit false, so a successful retry opens the list dialog
// instead of choosing the default area.
eng::Routine AreaCtrl::RetryLater() {
    co_await eng::wait_seconds(kRetrySeconds);
    eng::log::info("重复获取区服");
    getAreaDataFromNet(false);
}

// The state number as text selects both the sprite and the label: "3" loads SelectServer_state_3
// and shows LANG(834). A state outside the table gets an empty label, though its sprite is still
// requested.
void AreaCtrl::RefreshAreaState(const std::string& stateText) {
    ZRResourcesHelper::LoadSpriteToImage(StateImg.get(), kAtlas, StateSprite(stateText));
    auto label = StateInfoDic.find(stateText);
    SetText(StateText, label != StateInfoDic.end() ? label->second : std::string());
}

// Takes over the area chosen in the dialog. Maintenance is not tested here because ChooseArea has
// already refused such areas before it calls back.
void AreaCtrl::RefreshSelectedArea(const AreaItemInfoData& data) {
    RefreshAreaState(std::to_string(data.state));
    SetText(AreaName, data.name);
    initOver = true;
    selectedAreaId = data.areaId;
    ip = data.ip;
    tcpPort = data.tcpPort;
}

void AreaCtrl::BindAreaServer() {
    std::shared_ptr<LogonBase> platform = LogonBase::inst();
    if (!platform || platform->succussData.uid.empty()) {
        eng::log::error("BindAreaServer: no login");
        return;
    }
    // Written before the copy below, so the shared login data and the copy both carry the chosen
    // area.
    platform->succussData.areaId = std::to_string(selectedAreaId);
    // The connection callback works on this copy, so it uses the identity from the moment of the
    // click even if the shared data changes meanwhile.
    const LoginSuccussData login = platform->succussData;
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    RpcClient::inst()->CreateTcpClient(
        ip, tcpPort, ZRClientLanguage::Code(ZRClientLanguage::CurrentLanguage()),
        [weak, login] {
            eng::log::info("TcpClient CreateTcpClient OK");
            // The identity is set up on the new connection before cbEnterGame runs. This step does
            // not depend on the panel; only the hand-over after it needs the panel alive.
            RpcClient::inst()->SetupUid(login.uid, login.token, login.checkInterval, login.checkTimeout,
                                        login.timeZoneOffset);
            eng::log::info("TcpClient SetupUid OK");
            auto self = std::static_pointer_cast<AreaCtrl>(weak.lock());
            if (self && !IsNone(self) && self->cbEnterGame) self->cbEnterGame();
        },
        [](const std::string& err) {
            eng::log::error("创建tcp客户端出错， error：" + err);
            RpcClient::inst()->Reset();
        });
}

// ---------------------------------------------------------------- the list dialog

void AreaAlertCtrl::RegisterMembers(eng::rt::ClassBuilder<AreaAlertCtrl>& c) {
    c.field("RecetAreaPanel", &AreaAlertCtrl::RecetAreaPanel);
    c.field("AllAreaPanel", &AreaAlertCtrl::AllAreaPanel);
    c.field("RecommendAreaPanel", &AreaAlertCtrl::RecommendAreaPanel);
    c.field("RecentAreaGo", &AreaAlertCtrl::RecentAreaGo);
    c.field("AllAreaGo", &AreaAlertCtrl::AllAreaGo);
    c.field("RecommendAreaGo", &AreaAlertCtrl::RecommendAreaGo);
    c.field("AreaItemBtnGo", &AreaAlertCtrl::AreaItemBtnGo);
    c.field("BtnGoToggleGroup", &AreaAlertCtrl::BtnGoToggleGroup);
    c.field("RecentGoToggleGroup", &AreaAlertCtrl::RecentGoToggleGroup);
    c.field("AllGoToggleGroup", &AreaAlertCtrl::AllGoToggleGroup);
    c.field("RecommendGoToggleGroup", &AreaAlertCtrl::RecommendGoToggleGroup);
}

std::shared_ptr<AreaAlertCtrl> AreaAlertCtrl::CreateAreaAlertCtrl(const eng::Json& AreaInfoNetObj,
                                                                  RefreshArea RefreshSelectArea) {
    std::shared_ptr<AreaAlertCtrl> dialog = Create(AreaInfoNetObj);
    // Set after Create has already filled the dialog and requested its first tab. Filling does not
    // need it, as only ChooseArea calls it.
    if (dialog) dialog->callBackIntRrefreshArea = std::move(RefreshSelectArea);
    return dialog;
}

std::shared_ptr<AreaAlertCtrl> AreaAlertCtrl::Create(const eng::Json& AreaInfoNetObj) {
    std::shared_ptr<UIRootCtrl> root = UIRootCtrl::inst();
    eng::Transform* panel = root && root->defaultPanel ? &root->defaultPanel->transform() : nullptr;
    std::shared_ptr<AreaAlertCtrl> dialog = Instantiate<AreaAlertCtrl>(panel, kTemplate);
    if (!dialog) {
        eng::log::error(std::string("no AreaAlertCtrl on ") + kTemplate);
        return nullptr;
    }
    dialog->Fill(AreaInfoNetObj);
    return dialog;
}

// Rebuilds the area list and the tabs from an answer. An answer that is no array leaves the list
// empty, and then only the recommended tab is made.
void AreaAlertCtrl::Fill(const eng::Json& list) {
    allAreaInfoList.clear();
    if (list.is_array())
        for (const eng::Json& map : list) allAreaInfoList.push_back(AreaItemInfoData::Read(map));
    // The tab loop below compares each area only with the previous key, so areas of one range must
    // stand together. Equal ids keep the order of the answer.
    std::stable_sort(allAreaInfoList.begin(), allAreaInfoList.end(),
                     [](const AreaItemInfoData& a, const AreaItemInfoData& b) { return a.areaId < b.areaId; });

    allBtnData.clear();
    allBtnData.push_back({0, 0, AreaBtnType::recommend, LANG(828)});
    std::optional<int> lastKey;
    for (const AreaItemInfoData& area : allAreaInfoList) {
        // Integer division groups the ids. With PerBtnNum 5, the ids 3, 7, 8 and 12 give the keys
        // 0, 1, 1 and 2, hence tabs labelled with 0 and 5, 5 and 10, 10 and 15. Ranges without an
        // area get no tab.
        const int key = area.areaId / PerBtnNum;
        if (lastKey && *lastKey == key) continue;
        lastKey = key;
        const int start = PerBtnNum * key;
        const int end = PerBtnNum * (key + 1);
        std::string label = ReplaceAll(LANG(829), "{0}", std::to_string(start));
        allBtnData.push_back({start, end, AreaBtnType::other, ReplaceAll(label, "{1}", std::to_string(end))});
    }

    allBtnToggle.clear();
    if (!AreaItemBtnGo) return;
    LogicUtils::ClearAllOldContents(AreaItemBtnGo->transform(), true);
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    for (const AreaItemBtnData& tab : allBtnData) {
        std::shared_ptr<AreaItemBtnCtrl> btn = AreaItemBtnCtrl::Create(&AreaItemBtnGo->transform(), tab);
        if (!btn || !btn->selfToggle) continue;
        btn->SetGroupToggle(BtnGoToggleGroup.get());
        // The tab is captured by value, so the listener does not depend on allBtnData staying
        // unchanged. Switching a tab off also reports a change, which the test on the flag
        // ignores.
        btn->selfToggle->on_value_changed.add_listener([weak, tab](bool on) {
            auto self = std::static_pointer_cast<AreaAlertCtrl>(weak.lock());
            if (on && self && !IsNone(self)) self->SelectTab(tab);
        });
        allBtnToggle.push_back(btn->selfToggle);
    }
    // Comes last because the listeners must be in place for this change to reach SelectTab and
    // fill the first tab.
    if (!allBtnToggle.empty() && allBtnToggle.front()) allBtnToggle.front()->set_is_on(true);
}

// Shows the panels that belong to the tab and rebuilds their items from allAreaInfoList. An area
// with a role that is also new can appear in both the recent and the recommended section.
void AreaAlertCtrl::SelectTab(const AreaItemBtnData& data) {
    const bool recommend = data.btnState == AreaBtnType::recommend;
    if (RecetAreaPanel) RecetAreaPanel->set_active(recommend);
    if (RecommendAreaPanel) RecommendAreaPanel->set_active(recommend);
    if (AllAreaPanel) AllAreaPanel->set_active(!recommend);
    if (recommend) {
        if (RecentAreaGo) LogicUtils::ClearAllOldContents(RecentAreaGo->transform(), true);
        for (const AreaItemInfoData& area : allAreaInfoList)
            if (!area.pid.empty()) AddItem(area, RecentAreaGo, RecentGoToggleGroup);
        if (RecommendAreaGo) LogicUtils::ClearAllOldContents(RecommendAreaGo->transform(), true);
        // The limit counts areas examined, not areas shown: with 3, new areas at positions 0, 2
        // and 5 yield only the first two. The max keeps a negative count from becoming a huge
        // size_t.
        const size_t examined = std::min(allAreaInfoList.size(), static_cast<size_t>(std::max(0, RecommendAllCount)));
        for (size_t i = 0; i < examined; ++i)
            if (allAreaInfoList[i].isNew) AddItem(allAreaInfoList[i], RecommendAreaGo, RecommendGoToggleGroup);
        return;
    }
    if (AllAreaGo) LogicUtils::ClearAllOldContents(AllAreaGo->transform(), true);
    for (const AreaItemInfoData& area : allAreaInfoList)
        if (data.startAreaId <= area.areaId && area.areaId <= data.endAreaId) AddItem(area, AllAreaGo, AllGoToggleGroup);
}

void AreaAlertCtrl::AddItem(const AreaItemInfoData& data, const eng::Ref<eng::SceneObject>& section,
                            const eng::Ref<eng::ToggleGroup>& group) {
    if (!section) return;
    std::shared_ptr<AreaItemInfoCtrl> item = AreaItemInfoCtrl::Create(&section->transform(), data);
    if (!item || !item->selfToggle) return;
    // The item joins its group before the listener is added, so a change caused by joining does
    // not count as a choice.
    item->SetGroupToggle(group.get());
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    item->selfToggle->on_value_changed.add_listener([weak, data](bool on) {
        auto self = std::static_pointer_cast<AreaAlertCtrl>(weak.lock());
        if (on && self && !IsNone(self)) self->ChooseArea(data);
    });
}

// A refused area leaves the dialog open for another choice. Otherwise the panel is updated first
// and the dialog is hidden afterwards.
void AreaAlertCtrl::ChooseArea(const AreaItemInfoData& data) {
    if (data.state == static_cast<int>(AreaSerState::maintenance)) {
        AlertManager::ShowMini(LANG(830));
        return;
    }
    if (callBackIntRrefreshArea) callBackIntRrefreshArea(data);
    HideDialog();
}

std::vector<std::shared_ptr<AreaItemInfoCtrl>> AreaAlertCtrl::ItemsOf(const eng::Ref<eng::SceneObject>& section) {
    std::vector<std::shared_ptr<AreaItemInfoCtrl>> items;
    if (!section) return items;
    eng::Transform& t = section->transform();
    for (int i = 0; i < t.child_count(); ++i)
        if (auto item = HotGameObjectExt::GetHotComponent<AreaItemInfoCtrl>(t.child(i).owner())) items.push_back(item);
    return items;
}

// ---------------------------------------------------------------- items and tabs

void AreaItemInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<AreaItemInfoCtrl>& c) {
    c.field("AreaSerName", &AreaItemInfoCtrl::AreaSerName);
    c.field("NewTips", &AreaItemInfoCtrl::NewTips);
    c.field("AreaSerState", &AreaItemInfoCtrl::AreaSerState);
    c.field("PlayerLV", &AreaItemInfoCtrl::PlayerLV);
    c.field("HeadGo", &AreaItemInfoCtrl::HeadGo);
    c.field("selfToggle", &AreaItemInfoCtrl::selfToggle);
}

std::shared_ptr<AreaItemInfoCtrl> AreaItemInfoCtrl::Create(eng::Transform* parent, const AreaItemInfoData& data) {
    std::shared_ptr<AreaItemInfoCtrl> item = Instantiate<AreaItemInfoCtrl>(parent, kTemplate);
    if (item) item->Show(data);
    return item;
}

void AreaItemInfoCtrl::SetGroupToggle(eng::ToggleGroup* group) {
    if (selfToggle) selfToggle->set_group(group);
}

void AreaItemInfoCtrl::Show(const AreaItemInfoData& d) {
    data = d;
    // A non-empty pid means the player has a role in this area, so head and level are shown, for
    // example LV12 for level 12. Otherwise the head is hidden and the level cleared.
    if (!d.pid.empty()) {
        PlayerHeadCtrl::Show(HeadGo ? &HeadGo->transform() : nullptr, d.pid, d.faceId, d.frameId, false, false);
        SetText(PlayerLV, "LV" + std::to_string(d.playerLv));
    } else {
        if (HeadGo) HeadGo->set_active(false);
        SetText(PlayerLV, "");
    }
    SetText(AreaSerName, d.name);
    if (NewTips) NewTips->set_active(d.isNew);
    // Inside this class AreaSerState is the image field, which hides the enum of the same name.
    ZRResourcesHelper::LoadSpriteToImage(AreaSerState.get(), AreaCtrl::kAtlas, StateSprite(std::to_string(d.state)));
}

void AreaItemBtnCtrl::RegisterMembers(eng::rt::ClassBuilder<AreaItemBtnCtrl>& c) {
    c.field("AreaBtnName", &AreaItemBtnCtrl::AreaBtnName);
    c.field("selfToggle", &AreaItemBtnCtrl::selfToggle);
}

std::shared_ptr<AreaItemBtnCtrl> AreaItemBtnCtrl::Create(eng::Transform* parent, const AreaItemBtnData& data) {
    std::shared_ptr<AreaItemBtnCtrl> btn = Instantiate<AreaItemBtnCtrl>(parent, kTemplate);
    if (!btn) return nullptr;
    // Keeps the tab's range on the button as well; the click listener in Fill carries its own
    // copy.
    btn->data = data;
    SetText(btn->AreaBtnName, data.BtnName);
    return btn;
}

void AreaItemBtnCtrl::SetGroupToggle(eng::ToggleGroup* group) {
    if (selfToggle) selfToggle->set_group(group);
}
