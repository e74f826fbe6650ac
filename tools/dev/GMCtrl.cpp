/*
 * Gathers what the panel's toggles and inputs ask for into "type,id,count" strings and sends them
 * to the server in one call; other buttons ask it to unlock maps and doors or to occupy a map.
 * Show creates the panel and runs OnShow, while Start loads t_resourece_info into DaoJuInfo and
 * attaches the listeners. The item list is built from DaoJuInfo over several frames on first
 * opening, and items[i] belongs to DaoJuInfo[i] throughout; clicks and the search rely on that.
 * CollectGrant does the checking, and nothing is sent when it refuses.
 */
#include "tools/dev/GMCtrl.h"

#include <algorithm>
#include <functional>

#include "battle/BattleModule.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/shop/RechargeView.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/WireClick.h"

namespace {

// 1 item in the first frame, then this many per frame.
constexpr size_t kGMCtrlItemsPerFrame = 15;
constexpr const char* kGMCtrlAwardTitle = "高富帅";
constexpr const char* kGMCtrlUnlocked = "解锁成功";
constexpr const char* kGMCtrlUnlockFailed = "解锁失败：";

// Type "5", id "1" and count "100" give "5,1,100". Nothing is escaped, so the parts must not hold
// commas themselves.
std::string GMCtrlEntry(const std::string& type, const std::string& id, const std::string& count) {
    return type + "," + id + "," + count;
}

// A column the row doesn't have reads as an empty string instead of failing.
std::string GMCtrlCell(const ZRSqliteRow& row, const std::string& column) {
    const std::string* cell = row.Find(column);
    return cell ? *cell : std::string();
}

// An unassigned field reads as empty and an unassigned toggle as off, so CollectGrant needs no
// null checks of its own.
std::string GMCtrlText(const eng::Ref<eng::InputField>& field) { return field ? field->text() : std::string(); }
bool GMCtrlOn(const eng::Ref<eng::Toggle>& toggle) { return toggle && toggle->is_on(); }

// Only the state "ok" is announced; a reply with another state or none passes without a message.
void GMCtrlUnlockReply(const eng::Json& rst) {
    if (LogicUtils::TryGetString(rst, "state") == "ok") AlertManager::ShowMini(kGMCtrlUnlocked);
}
void GMCtrlUnlockError(const std::string& error) { AlertManager::ShowMini(kGMCtrlUnlockFailed + error); }

}  // namespace

// OnClickOccupy and OnClickDaoJuBtn are not among the methods registered below; OnShow and Start
// wire them to their buttons directly.
void GMCtrl::RegisterMembers(eng::rt::ClassBuilder<GMCtrl>& c) {
    c.field("rawBg", &GMCtrl::rawBg);
    c.field("YuanBao", &GMCtrl::YuanBao);
    c.field("MuCai", &GMCtrl::MuCai);
    c.field("JinBi", &GMCtrl::JinBi);
    c.field("ZhuGongJingYan", &GMCtrl::ZhuGongJingYan);
    c.field("TiLi", &GMCtrl::TiLi);
    c.field("hero", &GMCtrl::hero);
    c.field("heroDebris", &GMCtrl::heroDebris);
    c.field("equip", &GMCtrl::equip);
    c.field("JiNengShu", &GMCtrl::JiNengShu);
    c.field("DaoJu", &GMCtrl::DaoJu);
    c.field("heroInput", &GMCtrl::heroInput);
    c.field("heroDebrisInput", &GMCtrl::heroDebrisInput);
    c.field("equipInput", &GMCtrl::equipInput);
    c.field("JiNengShuInput", &GMCtrl::JiNengShuInput);
    c.field("DaoJuTypeInput", &GMCtrl::DaoJuTypeInput);
    c.field("DaoJuIdInput", &GMCtrl::DaoJuIdInput);
    c.field("CountInput", &GMCtrl::CountInput);
    c.field("DaoJuBtn", &GMCtrl::DaoJuBtn);
    c.field("BtnListScrollView", &GMCtrl::BtnListScrollView);
    c.field("DaoJuList", &GMCtrl::DaoJuList);
    c.field("DaoJuInputField", &GMCtrl::DaoJuInputField);
    c.field("DaoJuText", &GMCtrl::DaoJuText);
    c.field("toggle1", &GMCtrl::toggle1);
    c.field("toggle2", &GMCtrl::toggle2);
    c.field("toggle3", &GMCtrl::toggle3);
    c.field("DaoJuSlider", &GMCtrl::DaoJuSlider);
    c.field("DaoJuSliderText", &GMCtrl::DaoJuSliderText);
    c.field("occupyMapInput", &GMCtrl::occupyMapInput);
    c.field("occupyMapBtn", &GMCtrl::occupyMapBtn);
    c.method("OnClickChangeTo_SuperSaiyaMan", &GMCtrl::OnClickChangeTo_SuperSaiyaMan);
    c.method("OnClickUnlockExistMaps", &GMCtrl::OnClickUnlockExistMaps);
    c.method("OnClickOpenDoor", &GMCtrl::OnClickOpenDoor);
    c.method("OnClickRechargeView", &GMCtrl::OnClickRechargeView);
    c.method("OnClickDestroy", &GMCtrl::OnClickDestroy);
    c.static_method("Show", &GMCtrl::Show);
}

// Each call asks for a new child under the default panel. OnShow runs only when that worked;
// otherwise the caller gets null.
std::shared_ptr<GMCtrl> GMCtrl::Show() {
    auto panel = LogicUtils::AddHotChild<GMCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (panel) panel->OnShow();
    return panel;
}

void GMCtrl::OnShow() {
    if (!gameObject) return;
    EffectUtils::ShowBlurEffect(gameObject.get(), rawBg.get());
    WireClick(occupyMapBtn, std::static_pointer_cast<GMCtrl>(shared_from_this()), &GMCtrl::OnClickOccupy);
}

// Buttons are looked up by name, and one the template lacks is skipped. The two buttons held as
// fields are wired elsewhere: occupyMapBtn in OnShow and DaoJuBtn in Start.
void GMCtrl::Awake() {
    HotBaseDialog::Awake();
    if (!gameObject) return;
    auto self = std::static_pointer_cast<GMCtrl>(shared_from_this());
    const std::pair<const char*, void (GMCtrl::*)()> buttons[] = {
        {"BtnSuperMan", &GMCtrl::OnClickChangeTo_SuperSaiyaMan}, {"BtnUnlockMaps", &GMCtrl::OnClickUnlockExistMaps},
        {"BtnOpenDoor", &GMCtrl::OnClickOpenDoor},               {"BtnRecharge", &GMCtrl::OnClickRechargeView},
        {"BtnClose", &GMCtrl::OnClickDestroy},
    };
    for (const auto& [name, handler] : buttons)
        if (eng::Transform* t = gameObject->transform().find(name)) WireClick(t->owner().get<eng::Button>(), self, handler);
}

void GMCtrl::Start() {
    // Off before any listener hears it.
    for (const auto* t : {&YuanBao, &MuCai, &JinBi, &ZhuGongJingYan, &TiLi, &hero, &heroDebris, &equip, &JiNengShu, &DaoJu})
        if (*t) (*t)->set_is_on(false);
    // The rows are copied into maps keyed by column name and keep the query's order, which becomes
    // the order of the item list. If the query gives no table, DaoJuInfo stays empty and the list
    // has nothing to build.
    DaoJuInfo.clear();
    if (ZRSqliteTable rows = ZRSqlite::inst().CacheQuery("t_resourece_info"))
        for (const auto& row : *rows) {
            std::map<std::string, std::string> cells;
            // Names and cells are matched by position, so a row must have at least as many cells
            // as column names.
            for (size_t i = 0; i < row->column_names().size(); ++i) cells[row->column_names()[i]] = row->cells()[i];
            DaoJuInfo.push_back(std::move(cells));
        }
    auto self = std::static_pointer_cast<GMCtrl>(shared_from_this());
    // The listeners hold the panel weakly: a strong reference would let the panel's own widgets
    // keep it alive. Each one locks it and also checks IsNone, as the script can outlast its scene
    // object.
    std::weak_ptr<GMCtrl> weak = self;
    WireClick(DaoJuBtn, self, &GMCtrl::OnClickDaoJuBtn);
    // Modes 1, 2 and 3 search by name, type and id. Only the toggle that turns on acts; the one
    // that turns off in exchange is ignored, so it can't set its own mode again.
    const std::pair<const eng::Ref<eng::Toggle>*, int> modes[] = {{&toggle1, 1}, {&toggle2, 2}, {&toggle3, 3}};
    for (const auto& [toggle, mode] : modes)
        if (*toggle)
            (*toggle)->on_value_changed.add_listener([weak, mode = mode](bool on) {
                if (auto s = weak.lock(); s && !IsNone(s) && on) s->SetSearchMode(mode);
            });
    if (DaoJuInputField)
        DaoJuInputField->on_value_changed.add_listener([weak](const std::string& text) {
            if (auto s = weak.lock(); s && !IsNone(s)) s->Search(text);
        });
    // Each toggle stands for a whole category and governs the inputs that would name a single
    // entry of it; the last one governs two, type and id. What is stored are pointers to the
    // panel's own members.
    const std::pair<const eng::Ref<eng::Toggle>*, std::vector<const eng::Ref<eng::InputField>*>> categories[] = {
        {&hero, {&heroInput}},
        {&heroDebris, {&heroDebrisInput}},
        {&equip, {&equipInput}},
        {&JiNengShu, {&JiNengShuInput}},
        {&DaoJu, {&DaoJuTypeInput, &DaoJuIdInput}}};
    for (const auto& [toggle, inputs] : categories)
        if (*toggle)
            (*toggle)->on_value_changed.add_listener([weak, inputs = inputs](bool on) {
                // The lock has to come before the inputs are touched, because the captured
                // pointers lead into the panel and are valid only while it exists.
                auto s = weak.lock();
                if (!s || IsNone(s)) return;
                for (const auto* input : inputs) OnClickIsOn(input->get(), on);
            });
    if (CountInput) CountInput->set_text(kDefaultCount);
}

// Digits only, so "-5", "1.5" and " 7" fail. An empty string passes, as there is no character to
// object to, and length is not limited; callers that need a value or a 32-bit number check for
// that themselves.
bool GMCtrl::IsInteger(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// With the toggle on, the whole category is granted and a single id has no part in it, so the
// input is emptied and locked. Switching off unlocks it but doesn't bring the old text back.
void GMCtrl::OnClickIsOn(eng::InputField* input, bool isOn) {
    if (!input) return;
    if (isOn) {
        // An edit in progress ends: the field takes no more typing.
        input->deactivate();
        input->set_text("");
    }
    input->interactable = !isOn;
}

// A typed id goes into a "type,id,count" entry: anything but a whole number
// is refused naming its field, and nothing is sent.
static bool GMCtrlRefuse(const char* field) {
    // The result is false in every case, so that a check can end in this call and return its
    // value.
    AlertManager::Show(std::string(field) + "不是整数");
    return false;
}
// Here an empty text is refused too, which IsInteger alone would let through: "12" passes in
// silence, while "" and "1a" raise the alert.
static bool GMCtrlWholeNumber(const std::string& text, const char* field) {
    return (!text.empty() && GMCtrl::IsInteger(text)) || GMCtrlRefuse(field);
}

// Appends one entry per thing to grant and returns false at the first refusal, after telling the
// user. Entries added before that point stay in the vector, so a caller must drop it on false.
// True with nothing added is possible when no toggle is on and no id or type is typed.
bool GMCtrl::CollectGrant(std::vector<std::string>& entries) const {
    const std::string count = GMCtrlText(CountInput);
    if (count.empty()) {
        AlertManager::ShowMini("请输入正确数量");
        return false;
    }
    // These five share type "5" and differ only by id; the count is the typed one. With a count of
    // 100, the first toggle adds "5,1,100" and the second "5,3,100".
    const std::pair<const eng::Ref<eng::Toggle>*, const char*> common[] = {
        {&YuanBao, "1"}, {&MuCai, "3"}, {&JinBi, "2"}, {&ZhuGongJingYan, "4"}, {&TiLi, "5"}};
    for (const auto& [toggle, id] : common)
        if (GMCtrlOn(*toggle)) entries.push_back(GMCtrlEntry("5", id, count));

    ZRSqlite& db = ZRSqlite::inst();
    const auto heroes = [&] { return db.CacheQuery("t_card_hero_mem_map", "isMonster", std::string("0")); };
    // A whole category, or the typed id once the amount proved to be digits.
    const auto category = [&](bool whole, const std::function<void()>& all, const char* refusal, const std::string& type,
                              const std::string& id, const std::string& amount, const char* field) {
        // With the toggle on, the callback adds the rows and the typed id is not looked at.
        if (whole) {
            all();
            return true;
        }
        // The test reads the typed count even where the amount sent is fixed, and it comes before
        // the id is examined: a count of "1x" is refused although the id is empty.
        if (!IsInteger(count)) {
            AlertManager::Show(refusal);
            return false;
        }
        // An empty id means this category isn't wanted; that is a success, and the next category
        // gets its turn.
        if (id.empty()) return true;
        if (!GMCtrlWholeNumber(id, field)) return false;
        entries.push_back(GMCtrlEntry(type, id, amount));
        return true;
    };
    // One entry for each t_resourece_info row of the given type, all with the same amount.
    const auto byType = [&](const std::string& type, const std::string& amount) {
        for (const auto& row : db.CacheQuery("t_resourece_info", "r_type", type))
            entries.push_back(GMCtrlEntry(type, GMCtrlCell(*row, "r_id"), amount));
    };

    // Heroes go out one apiece whatever the count says: id 12 with a count of 50 gives "1,12,1".
    // The toggle takes the rows whose isMonster is "0".
    if (!category(
            GMCtrlOn(hero), [&] { for (const auto& row : heroes()) entries.push_back(GMCtrlEntry("1", GMCtrlCell(*row, "id_mem_map"), "1")); },
            "英雄数量不正确", "1", GMCtrlText(heroInput), "1", kHeroField))
        return false;
    // Uses the same hero rows and id_mem_map ids as above, but under type "6" and with the typed
    // count, so id 12 and count 50 give "6,12,50".
    if (!category(
            GMCtrlOn(heroDebris), [&] { for (const auto& row : heroes()) entries.push_back(GMCtrlEntry("6", GMCtrlCell(*row, "id_mem_map"), count)); },
            "英雄碎片数量不正确", "6", GMCtrlText(heroDebrisInput), count, kHeroDebrisField))
        return false;
    if (!category(GMCtrlOn(equip), [&] { byType("8", count); }, "装备碎片数量不正确", "8", GMCtrlText(equipInput), count,
                  kEquipField))
        return false;
    if (!category(GMCtrlOn(JiNengShu), [&] { byType("7", count); }, "技能书数量不正确", "7", GMCtrlText(JiNengShuInput), count,
                  kSkillBookField))
        return false;

    if (GMCtrlOn(DaoJu)) {
        // Walks the rows loaded in Start, not a new query. Rows without an r_id or with the id "0"
        // are left out; a row without an r_type still goes in, with an empty type.
        for (const auto& row : DaoJuInfo) {
            const auto id = row.find("r_id");
            const auto type = row.find("r_type");
            if (id == row.end() || id->second == "0") continue;
            entries.push_back(GMCtrlEntry(type == row.end() ? "" : type->second, id->second, count));
        }
    } else {
        if (!IsInteger(count)) {
            AlertManager::Show("道具数量不正确");
            return false;
        }
        // With both typed, type "13" always goes out once: type 13, id 4 and count 50 give
        // "13,4,1", while type 2 gives "2,4,50". With the type alone, all its rows are added, and
        // both "13" and "1" are held to one each. An id without a type adds nothing.
        const std::string type = GMCtrlText(DaoJuTypeInput), id = GMCtrlText(DaoJuIdInput);
        // A type alone is only looked up; with an id both go into the entry.
        if (!type.empty() && !id.empty()) {
            // The type is checked first and the second check is skipped when it fails, so only one
            // alert appears.
            if (!GMCtrlWholeNumber(type, kItemTypeField) || !GMCtrlWholeNumber(id, kItemIdField)) return false;
            entries.push_back(GMCtrlEntry(type, id, type == "13" ? "1" : count));
        } else if (!type.empty())
            byType(type, type == "13" || type == "1" ? "1" : count);
    }
    return true;
}

// CollectGrant has already told the user why when it returns false; the alert here covers the
// other case, a valid form that asks for nothing.
void GMCtrl::OnClickChangeTo_SuperSaiyaMan() {
    std::vector<std::string> entries;
    if (!CollectGrant(entries)) return;
    if (entries.empty()) {
        AlertManager::Show("请正确输入");
        return;
    }
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    eng::Json list = eng::Json::array();
    for (const auto& e : entries) list.push_back(e);
    // The array is sent as text: "res" holds a string such as ["5,1,100"], not a nested JSON
    // array. On success the awards come from the reply rather than from the entries, and the tile
    // map, if there is one, checks its units again.
    rpc->RpcWait(kSuperman, eng::Json{{"res", list.dump()}}, ZRCallBackobject([](const eng::Json& rst) {
                     AwardData::List awards = AwardData::Parse(rst, "addResource");
                     AwardReceiveDialog::Show(kGMCtrlAwardTitle, awards, false);
                     if (auto map = Dialogs::TilemapDialog()) map->CheckAllUnits();
                 }),
                 ZRCallBackString([](const std::string& error) { eng::log::error(error); }));
}

// The request has no parameters; the shared reply and error functions do the reporting.
void GMCtrl::OnClickUnlockExistMaps() {
    if (RpcClient* rpc = RpcClient::inst())
        rpc->RpcWait(kUnlockMaps, eng::Json::object(), ZRCallBackobject(GMCtrlUnlockReply), ZRCallBackString(GMCtrlUnlockError));
}

void GMCtrl::OnClickOpenDoor() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->RpcWait(kUnlockDoors, eng::Json::object(), ZRCallBackobject([](const eng::Json& rst) {
                     GMCtrlUnlockReply(rst);
                     // The result message is handled first and doesn't depend on this part. The
                     // pointer leads into the reply and is used only inside this callback; a reply
                     // without a "DoorBattles" array leaves the passed battles as they were.
                     const eng::Json* doors = rst.is_object() && rst.contains("DoorBattles") ? &rst["DoorBattles"] : nullptr;
                     auto battles = Modules::BattleModule();
                     if (!doors || !doors->is_array() || !battles) return;
                     // Ids may arrive as strings or numbers. Calling dump on a string would keep
                     // its quotation marks, so strings are taken as they are, and a number 12
                     // becomes "12".
                     for (const eng::Json& door : *doors)
                         battles->AddPassedBattle(door.is_string() ? door.get<std::string>() : door.dump());
                 }),
                 ZRCallBackString(GMCtrlUnlockError));
}

void GMCtrl::OnClickOccupy() {
    const std::string typed = GMCtrlText(occupyMapInput);
    if (!GMCtrlWholeNumber(typed, kOccupyMapField)) return;
    int mapId = 0;
    // The digit check doesn't bound the size: "2147483648" passes it but is one above the 32-bit
    // maximum, and parse_int32 throws. The user sees the same refusal as for letters.
    try {
        mapId = eng::cs::parse_int32(typed);
    } catch (const std::exception&) {
        // Digits past the 32-bit range.
        GMCtrlRefuse(kOccupyMapField);
        return;
    }
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // map_id goes out as a number, unlike the text entries of the grant. The number is captured by
    // value for the message, since the reply comes after this function has returned.
    rpc->RpcWait(kOccupy, eng::Json{{"map_id", mapId}},
                 ZRCallBackobject([mapId](const eng::Json&) { AlertManager::ShowMini("占领" + std::to_string(mapId)); }),
                 ZRCallBackString([](const std::string&) {}));
}

void GMCtrl::OnClickRechargeView() { UIRoot::Forward(RechargeView::Command); }

void GMCtrl::OnClickDestroy() { HideDialog(); }

// Works as a switch: an open list is hidden together with its search field, a closed one is shown.
// The items are kept while hidden, so opening again is quick.
void GMCtrl::OnClickDaoJuBtn() {
    eng::SceneObject* list = BtnListScrollView.get();
    if (list && list->active_self()) {
        list->set_active(false);
        if (DaoJuInputField) DaoJuInputField->owner().set_active(false);
        return;
    }
    if (list) list->set_active(true);
    // The progress slider and its text appear only while there is nothing in the list yet;
    // BuildList hides them when it is done.
    if (items.empty()) {
        if (DaoJuSlider) DaoJuSlider->owner().set_active(true);
        if (DaoJuSliderText) DaoJuSliderText->owner().set_active(true);
    }
    if (DaoJuInputField) DaoJuInputField->owner().set_active(true);
    // Started on every opening; BuildList itself decides whether there is anything to do.
    StartCoroutine(BuildList());
}

eng::Routine GMCtrl::BuildList() {
    // The slider runs from 0 to the number of rows, and each item sets it to i + 1, so the last
    // one brings it to the end.
    if (DaoJuSlider) DaoJuSlider->set_range(0, static_cast<float>(DaoJuInfo.size()));
    // One build at a time; a list already built is kept.
    if (!items.empty() || building_) co_return;
    building_ = true;
    // The coroutine lasts over several frames, in which the panel may be destroyed; this reference
    // is how it finds out after each wait.
    auto weak = std::weak_ptr<GMCtrl>(std::static_pointer_cast<GMCtrl>(shared_from_this()));
    for (size_t i = 0; i < DaoJuInfo.size(); ++i) {
        // Emptied before each item, so text typed during the build is cleared again when the next
        // item is made.
        if (DaoJuInputField) DaoJuInputField->set_text("");
        eng::Ref<eng::SceneObject> item =
            LogicUtils::AddGameObjectChild(DaoJuList ? &DaoJuList->transform() : nullptr, kItemPath, -1, "", false);
        // A failed item ends the loop but not the function, so building_ is still reset and the
        // slider hidden. If the very first one failed, items is still empty and the next opening
        // tries again.
        if (!item) break;
        if (eng::Transform* title = item->transform().find("title"))
            if (auto* text = title->owner().get<eng::Text>()) {
                const auto name = DaoJuInfo[i].find("name");
                text->text = name == DaoJuInfo[i].end() ? std::string() : name->second;
            }
        // The handler keeps the row's index, not its cells, so DaoJuInfo must keep its order and
        // content once items exist.
        if (auto* button = item->get<eng::Button>())
            button->on_click.add_listener([weak, i] {
                if (auto s = weak.lock(); s && !IsNone(s)) s->OnClickItem(i);
            });
        items.push_back(item);
        if (DaoJuSlider) DaoJuSlider->set_value(static_cast<float>(i + 1));
        // With 40 rows the waits come after indexes 0, 15 and 30, which makes 1, 15, 15 and 9
        // items per frame.
        if (i == 0 || i % kGMCtrlItemsPerFrame == 0) {
            co_await eng::next_frame();
            // After the wait no member may be touched before this check, because the panel can
            // have gone in the meantime.
            auto s = weak.lock();
            if (!s || IsNone(s)) co_return;
        }
    }
    building_ = false;
    if (DaoJuSlider) DaoJuSlider->owner().set_active(false);
    if (DaoJuSliderText) DaoJuSliderText->owner().set_active(false);
}

// Only fills in the form: type and id come from the row and the count goes back to its default.
// Nothing is sent until the grant button is pressed.
void GMCtrl::OnClickItem(size_t row) {
    if (row >= DaoJuInfo.size()) return;
    const auto& cells = DaoJuInfo[row];
    const auto cell = [&](const char* column) {
        const auto it = cells.find(column);
        return it == cells.end() ? std::string() : it->second;
    };
    if (DaoJuTypeInput) DaoJuTypeInput->set_text(cell("r_type"));
    if (DaoJuIdInput) DaoJuIdInput->set_text(cell("r_id"));
    if (CountInput) CountInput->set_text(kDefaultCount);
}

// A mode outside 1 to 3 changes nothing. The old search text is removed, the hint becomes that of
// the new mode (mode 2 takes hints[1]), and later searches use the stored mode.
void GMCtrl::SetSearchMode(int mode) {
    static const char* const hints[] = {"按名字搜索...", "按type搜索...", "按id搜索..."};
    if (mode < 1 || mode > 3) return;
    if (DaoJuInputField) DaoJuInputField->set_text("");
    if (DaoJuText) DaoJuText->text = hints[mode - 1];
    toggleState = mode;
}

// The mode picks the column, and any toggleState outside 1 to 3 falls back to the name.
void GMCtrl::Search(const std::string& text) {
    static const char* const columns[] = {"name", "r_type", "r_id"};
    const char* column = columns[(toggleState >= 1 && toggleState <= 3 ? toggleState : 1) - 1];
    // Only the items built so far: the rest are made shown or hidden later.
    for (size_t i = 0; i < items.size() && i < DaoJuInfo.size(); ++i) {
        if (!items[i]) continue;
        const auto& cells = DaoJuInfo[i];
        const auto contains = [&](const char* c) {
            const auto it = cells.find(c);
            return it != cells.end() && it->second.find(text) != std::string::npos;
        };
        // The name counts in every mode: searching by type for "1" shows types "1" and "13", and
        // also items with a "1" in their name. Matching is by substring and case-sensitive, and an
        // empty text matches each row that has the column.
        items[i]->set_active(contains(column) || contains("name"));
    }
}
