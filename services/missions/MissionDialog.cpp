/*
 * Runs the mission dialog: a page of daily tasks with reward boxes, a page for the main mission
 * and one for the branch missions. OnInit reads the task and box tables and wires the widgets; a
 * show then asks the server for the player's state, and OnInfo, OnCompleted and OnBoxAward store
 * what the replies bring and update the widgets from it. Renderers find their data by index, so
 * the vectors must be in their final order before a list is drawn. Replies and box tweens can end
 * after the dialog is hidden, so they hold it weakly and compare the show serial before touching
 * its data.
 */
#include "services/missions/MissionDialog.h"

#include <algorithm>

#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/adventure/AdventureView.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResourceData.h"
#include "player/ResourceSystem.h"
#include "services/coop/ActivityInfoDialogCtrl.h"
#include "services/missions/DailyMissionGrid.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Mission.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/Anim2DUI.h"
#include "ui/effects/FlyEffectController.h"
#include "ui/lists/UIList.h"

namespace {

constexpr const char* kDailyTable = "t_dailymission_info";
constexpr const char* kBoxTable = "t_dailymission_rewards";

// A cell that does not read as a number throws from here; the two Parse functions catch that and
// leave the row out.
int DailyCell(const ZRSqliteRow& row, const char* column) { return eng::cs::parse_int32(row[column]); }
// A missing column reads as empty text, so the callers need no check of their own.
std::string DailyText(const ZRSqliteRow& row, const char* column) {
    const std::string* cell = row.Find(column);
    return cell ? *cell : std::string();
}

// Task ids compare as whole numbers; one that is no number counts as 0.
int64_t DailyId(const std::string& id) {
    try {
        return eng::cs::parse_int64(id);
    } catch (const std::exception&) {
        return 0;
    }
}

void DailyToast(const std::string& text) { AlertManager::ShowMini(text, MissionDialog::kToastTime); }

void SetOn(const eng::Ref<eng::SceneObject>& go, bool on) {
    if (go) go->set_active(on);
}
// For a component, the whole object carrying it is switched, not the component alone. An empty
// reference is skipped, so callers can pass widgets without checking them.
template <class C>
void SetOn(const eng::Ref<C>& c, bool on) {
    if (c) c->owner().set_active(on);
}

// "atlas/.../sprite": the atlas before the first "/", the sprite after the last.
void DailySprite(const eng::Ref<eng::Image>& image, const std::string& address) {
    if (!image) return;
    const size_t first = address.find('/'), last = address.rfind('/');
    // "Box/common/close_1" loads sprite "close_1" from "Box", and the middle part is ignored. With
    // a single slash both searches find the same place. An address without a slash names no atlas,
    // and the image is left as it is.
    if (first == std::string::npos) return;
    ZRResourcesHelper::LoadSpriteToImage(image.get(), address.substr(0, first), address.substr(last + 1));
    if (image) image->set_native_size();
}

// Adds one more glow at each call, at twice its own size. A caller that can run repeatedly for the
// same box has to look for an existing child first, as RenderBox does.
void AddBoxEffect(const eng::Ref<eng::SceneObject>& parent) {
    if (!parent) return;
    eng::Ref<eng::SceneObject> effect = LogicUtils::AddGameObjectChild(&parent->transform(), MissionDialog::kBoxEffect);
    if (effect) effect->transform().set_local_scale({2, 2, 2});
}

// A figure whose template does not load is logged; the dialog goes on without it.
eng::Ref<eng::Animator> DailyFigure(eng::Transform* parent, const std::string& path, eng::Vec3 scale) {
    try {
        return Anim2DUI::Show(parent, path, scale, {200, 200});
    } catch (const std::exception& e) {
        eng::log::error("mission dialog figure " + path + ": " + e.what());
        return {};
    }
}

// An award text that does not read shows no awards (logged); the row stays.
AwardData::List DailyAwards(const std::string& text) {
    // Empty text means a row without awards, so it gives an empty list and no log line.
    if (text.empty()) return {};
    try {
        std::optional<AwardList> awards = UtilResManager::PreviewAwardByAwardStr(text);
        return awards ? *awards : AwardData::List{};
    } catch (const std::exception& e) {
        eng::log::error("mission award " + text + ": " + e.what());
        return {};
    }
}

// Tests the character that begins at byte `i` and gives its size in bytes, so that the caller can
// step over the whole of it. `length` has a meaning only when the result is true: it is set to 3
// before the three-byte tests, whether or not one of them matches.
bool IsWhiteSpaceAt(const std::string& s, size_t i, size_t& length) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d)) {
        length = 1;
        return true;
    }
    // The Unicode spaces, in UTF-8: U+0085, U+00A0, U+1680, U+2000-U+200A,
    // U+2028, U+2029, U+202F, U+205F and U+3000.
    const auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    // `at` gives 0 beyond the end of the text, so a sequence cut off there matches nothing and no
    // byte outside the string is read.
    if (c == 0xc2 && (at(1) == 0x85 || at(1) == 0xa0)) {
        length = 2;
        return true;
    }
    length = 3;
    if (c == 0xe1 && at(1) == 0x9a && at(2) == 0x80) return true;
    // After the bytes e2 80 the third byte is 0x80 plus the low six bits of the code point: 0x80
    // to 0x8a are U+2000 to U+200A, and 0xaf is U+202F.
    if (c == 0xe2 && at(1) == 0x80 && ((at(2) >= 0x80 && at(2) <= 0x8a) || at(2) == 0xa8 || at(2) == 0xa9 || at(2) == 0xaf))
        return true;
    if (c == 0xe2 && at(1) == 0x81 && at(2) == 0x9f) return true;
    if (c == 0xe3 && at(1) == 0x80 && at(2) == 0x80) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- records

std::optional<DailyMissionData> DailyMissionData::Parse(const ZRSqliteRow& row) {
    DailyMissionData d;
    // The id is read before the numbers, so that the log line can name the row when one of them
    // does not read. A single bad number leaves the whole task out.
    d.id = DailyText(row, "id");
    try {
        d.type = DailyCell(row, "type");
        d.count = DailyCell(row, "count");
        d.score = DailyCell(row, "score");
    } catch (const std::exception& e) {
        eng::log::error(std::string(kDailyTable) + " row " + d.id + " left out: " + e.what());
        return std::nullopt;
    }
    d.desc = DailyText(row, "desc");
    d.condition = DailyText(row, "condition");
    d.reward = DailyText(row, "reward");
    return d;
}

// A box needs a readable `reach`, since its place and its state both follow from it; without one
// the row is left out. A bad monster_size concerns the figure alone, so that row stays with a
// scale of 1, 1, 1.
std::optional<DailyMissionRewardData> DailyMissionRewardData::Parse(const ZRSqliteRow& row) {
    DailyMissionRewardData d;
    d.id = DailyText(row, "id");
    try {
        d.reach = DailyCell(row, "reach");
    } catch (const std::exception& e) {
        eng::log::error(std::string(kBoxTable) + " row " + d.id + " left out: " + e.what());
        return std::nullopt;
    }
    d.monster = DailyText(row, "monster");
    const std::vector<std::string> size = LogicUtils::Explode(DailyText(row, "monster_size"), ";");
    try {
        // The throw sends a wrong number of parts down the same path as a part that does not read:
        // "80;80" is logged and becomes 1, 1, 1.
        if (size.size() != 3) throw eng::FormatError("not three numbers");
        d.monster_size = {eng::cs::parse_float(size[0]), eng::cs::parse_float(size[1]), eng::cs::parse_float(size[2])};
    } catch (const std::exception& e) {
        eng::log::error(std::string(kBoxTable) + " row " + d.id + " monster_size " + DailyText(row, "monster_size") +
                        ": " + e.what());
        d.monster_size = {1, 1, 1};
    }
    // The column is called monster_anim; OpenBox plays its value on the figure when the box is
    // opened.
    d.monster_anim_die = DailyText(row, "monster_anim");
    d.close = DailyText(row, "close");
    d.open = DailyText(row, "open");
    d.reward = DailyText(row, "reward");
    return d;
}

// Gives a record for whatever it is handed: a value that is no object is replaced by an empty one,
// and the fields then take the defaults written here. OnCompleted relies on this when the reply
// has no "mission".
DailyMissionInfo DailyMissionInfo::Parse(const eng::Json& map) {
    DailyMissionInfo info;
    const eng::Json& m = map.is_object() ? map : eng::Json();
    info.id = LogicUtils::TryGetString(m, "id", "");
    info.type = LogicUtils::TryGetInt(m, "type", 0);
    info.progress = LogicUtils::TryGetInt(m, "progress", 0);
    info.received = LogicUtils::TryGetBool(m, "received", false);
    return info;
}

// Reads the player's total score and the claimed box ids, which come as one text separated by
// commas, such as "1,2". `boxes` must be the same vector the box list is drawn from, because
// reachIndex is a position in it.
DailyInfo DailyInfo::Parse(const eng::Json& map, const std::vector<DailyMissionRewardData>& boxes) {
    DailyInfo info;
    const eng::Json& m = map.is_object() ? map : eng::Json();
    info.progress = LogicUtils::TryGetInt(m, "progress", 0);
    const std::string rewards = LogicUtils::TryGetString(m, "rewards", "");
    if (!rewards.empty()) info.rewards = LogicUtils::Explode(rewards, ",");
    // The last box whose threshold is met wins: with thresholds 20, 40 and 60 a progress of 45
    // gives index 1. Below the first threshold reachIndex keeps its default. OpenBoxes treats the
    // boxes up to this index as reached, which holds when the table is in rising order of `reach`.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].reach <= info.progress) info.reachIndex = static_cast<int>(i);
    return info;
}

bool DailyInfo::Claimed(const std::string& id) const {
    return std::find(rewards.begin(), rewards.end(), id) != rewards.end();
}

std::string MissionLastWord(const std::string& text) {
    // The words are what lies between runs of white space; the last one that
    // is not empty is the last word (trailing space makes an empty piece).
    std::string word;
    bool any = false;
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        if (IsWhiteSpaceAt(text, i, length)) {
            any = true;
            // Each run of white space starts the word afresh, so what is gathered after the last
            // run is the result: "Side quest_12" gives "quest_12".
            word.clear();
            while (i < text.size() && IsWhiteSpaceAt(text, i, length)) i += length;
            continue;
        }
        // Copying single bytes keeps longer characters whole: the follow-on bytes of UTF-8 lie
        // between 0x80 and 0xbf, and none of those can begin a match in IsWhiteSpaceAt.
        word += text[i++];
    }
    if (!any) return text;
    return word;
}

// ---------------------------------------------------------------- dialog

void MissionDialog::RegisterMembers(eng::rt::ClassBuilder<MissionDialog>& c) { (void)c; }

// Listeners, requests and tweens capture this pointer, so none of them keeps the dialog alive. It
// needs an object already owned by a shared pointer and cannot be used in the constructor.
std::weak_ptr<MissionDialog> MissionDialog::Weak() {
    return std::static_pointer_cast<MissionDialog>(shared_from_this());
}

// Null when there is no wrapper or its list is of another type; the callers check for that before
// they use it.
DailyMissionGrid* MissionDialog::grid() const {
    return wrapper ? dynamic_cast<DailyMissionGrid*>(wrapper->items.get()) : nullptr;
}

void MissionDialog::OnInit() {
    types = {MissionTypeData{LANG(939)}, MissionTypeData{LANG(940)}, MissionTypeData{LANG(941)}};
    // A task with a condition is taken in when its function is unlocked at this moment; an empty
    // condition means there is nothing to unlock. Rows that did not parse are skipped.
    if (ZRSqliteTable rows = ZRSqlite::inst().CacheQuery(kDailyTable))
        for (const ZRSqliteRowPtr& row : *rows)
            if (auto d = row ? DailyMissionData::Parse(*row) : std::nullopt)
                if (d->condition.empty() || FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(d->condition))
                    dailyMissionDatas.push_back(*d);
    if (ZRSqliteTable rows = ZRSqlite::inst().CacheQuery(kBoxTable))
        for (const ZRSqliteRowPtr& row : *rows)
            if (auto d = row ? DailyMissionRewardData::Parse(*row) : std::nullopt) {
                // The highest threshold is the full scale of the score bar: BoxX and BarValue both
                // divide by it.
                max = std::max(max, d->reach);
                dailyMissionRewardDatas.push_back(*d);
            }

    wrapper = UIWrapper::UIWrapper_MissionDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    // The listeners are attached here, ahead of the set_Count calls made during a show, so that
    // the renderers are in place when rows are drawn.
    auto weak = Weak();
    if (auto tabs = wrapper->toggles.lock()) {
        tabs->itemRenderer.AddListener([weak](int i, UIBase* item) {
            if (auto self = weak.lock()) self->RenderTab(i, item);
        });
        tabs->onClick.AddListener([weak](int i, UIBase*) {
            if (auto self = weak.lock()) self->ShowPage(i);
        });
    }
    if (auto list = wrapper->branches.lock()) {
        list->itemRenderer.AddListener([weak](int i, UIBase* item) {
            if (auto self = weak.lock()) self->RenderBranch(i, item);
        });
        list->onClick.AddListener([weak](int i, UIBase*) {
            auto self = weak.lock();
            // OnHide empties `branches` without changing the list's count, so the index is checked
            // against the vector as it is now.
            if (!self || i < 0 || static_cast<size_t>(i) >= self->branches.size()) return;
            self->current = self->branches[static_cast<size_t>(i)];
            self->FillDetails();
        });
    }
    if (DailyMissionGrid* rows = grid())
        rows->itemRenderer.AddListener([weak](int i, UIBase* item) {
            if (auto self = weak.lock()) self->RenderDaily(i, item);
        });
    if (auto list = wrapper->boxes.lock()) {
        list->itemRenderer.AddListener([weak](int i, UIBase* item) {
            if (auto self = weak.lock()) self->RenderBox(i, item);
        });
        list->onClick.AddListener([weak](int i, UIBase*) {
            if (auto self = weak.lock()) self->ClickBox(i);
        });
    }
    if (wrapper->Btn_close)
        wrapper->Btn_close->on_click.add_listener([weak] {
            if (auto self = weak.lock()) self->Hide();
        });
    if (wrapper->Btn_goto)
        wrapper->Btn_goto->on_click.add_listener([weak] {
            if (auto self = weak.lock()) self->GotoDetails();
        });
    // The check keeps an existing figure from being added a second time. The same animator later
    // plays the shot in OpenBoxes.
    if (!jianshouAnim && wrapper->GO_Xiaoren)
        jianshouAnim = DailyFigure(&wrapper->GO_Xiaoren->transform(), kArcher, {85, 85, 85});
}

// Fills the dialog from what the client already holds, then asks the server for the daily state.
// `callback` ends the show and has to run on each way out: at once without a wrapper, otherwise on
// the reply or the error.
void MissionDialog::DoViewShonAnimation(Done callback) {
    // From here on, replies and box tweens of an earlier show carry an old number and are ignored.
    const int serial = ++showSerial;
    main.reset();
    branches.clear();
    std::shared_ptr<MissionModule> module;
    // A mission module that is not registered counts as having no missions: the main and branch
    // pages stay empty and the daily page still works.
    try {
        module = Modules::Get<MissionModule>();
    } catch (const eng::KeyNotFoundError&) {
    }
    for (Mission& m : module ? module->GetAllMissions() : std::vector<Mission>{}) {
        // The first mission with the id "main" fills the main page. A further one with that id is
        // dropped, not listed as a branch.
        if (m.id == "main") {
            if (!main) main = m;
        } else {
            branches.push_back(std::move(m));
        }
    }
    if (!wrapper) {
        if (callback) callback();
        return;
    }
    if (auto list = wrapper->branches.lock()) list->set_Count(static_cast<int>(branches.size()));
    if (wrapper->gameObject) UIUtils::PopupDialog(*wrapper->gameObject, [] {});
    if (auto tabs = wrapper->toggles.lock()) {
        // The branch tab is the last of the three, so a count of 2 hides it when there are no
        // branches.
        tabs->set_Count(branches.empty() ? 2 : 3);
        tabs->SetSelectedIndex(0);
    }
    ShowPage(0);

    auto weak = Weak();
    // The delegate is kept in a member because OnHide has to take the same one off again. It looks
    // the tab up at each call and does nothing when the tab is missing.
    onDailyDot = eng::Delegate<void(bool)>([weak](bool on) {
        auto self = weak.lock();
        auto tabs = self && self->wrapper ? self->wrapper->toggles.lock() : nullptr;
        auto* tab = tabs ? dynamic_cast<UIWrapper::UIWrapper_MissionItem*>(tabs->GetItemByIndex(0)) : nullptr;
        if (tab) SetOn(tab->GO_reddot, on);
    });
    RedDotManager::dailyMissionNode().onChanged += onDailyDot;
    // Called once by hand, so the dot shows the present flag without waiting for a change.
    onDailyDot(RedDotManager::dailyMissionNode().flag());

    // The show ends on every answer, so its loading mask always closes.
    auto finish = std::make_shared<Done>(std::move(callback));
    // The callback is taken out before it is called, so a second call of `end` finds it empty and
    // does nothing. Both handlers share it through `finish`.
    const auto end = [finish] {
        if (*finish) std::exchange(*finish, nullptr)();
    };
    RpcClient::inst()->RpcWait(
        kInfoCmd, eng::Json::object(),
        [weak, serial, end](const eng::Json& reply) {
            // The data is stored for the show that asked for it, while `end` below runs in either
            // case: a show that was overtaken still has to be reported as finished.
            if (auto self = weak.lock(); self && self->showSerial == serial) self->OnInfo(reply);
            end();
        },
        [end](const std::string& error) {
            DailyToast(error);
            end();
        });
}

void MissionDialog::OnInfo(const eng::Json& reply) {
    if (!reply.is_object()) return;
    // The box table goes in as well, since reachIndex is worked out from its thresholds.
    dailyInfo = DailyInfo::Parse(LogicUtils::TryGetObject(reply, "dailyInfo"), dailyMissionRewardDatas);
    UpdateScore();
    for (const eng::Json& element : LogicUtils::TryGetListObject(reply, "missions")) {
        DailyMissionInfo info = DailyMissionInfo::Parse(element);
        dailyMissionInfos.TryAdd(info.id, info);
    }
    // Sorting comes after the states are stored, because Compare reads them, and before the counts
    // are set, because RenderDaily finds its task by index. Setting a count earlier would draw
    // rows from old data.
    SortDailyMissions();
    if (DailyMissionGrid* rows = grid()) rows->set_Count(static_cast<int>(dailyMissionDatas.size()));
    if (auto list = wrapper->boxes.lock()) list->set_Count(static_cast<int>(dailyMissionRewardDatas.size()));
}

// Undoes what a show set up. The tables read in OnInit stay, so the next show needs just the
// player's state. `getting` is left alone: a claim still waiting clears it by itself.
void MissionDialog::OnHide() {
    RedDotManager::dailyMissionNode().onChanged -= onDailyDot;
    if (DailyMissionGrid* rows = grid()) rows->set_Count(0);
    dailyMissionInfos.Clear();
    dailyInfo.reset();
    main.reset();
    branches.clear();
    // Raised here as well as at the next show, so that a reply or box tween ending while the
    // dialog is hidden is already out of date.
    ++showSerial;
}

// Places a box along the bar in proportion to its threshold: with a max of 100, a reach of 50
// stands at half of kBoxSpan. Without boxes max gives nothing to divide by, and the result is 0.
float MissionDialog::BoxX(int reach) const {
    return max > 0 ? static_cast<float>(reach) * kBoxSpan / static_cast<float>(max) : 0.f;
}

// The filled share of the bar, on the same scale as BoxX: a progress of 30 with a max of 120 gives
// 0.25. It is 0 until the server's state has arrived.
float MissionDialog::BarValue() const {
    return dailyInfo && max > 0 ? static_cast<float>(dailyInfo->progress) / static_cast<float>(max) : 0.f;
}

void MissionDialog::UpdateScore() {
    if (!wrapper) return;
    if (wrapper->Slider_progress) wrapper->Slider_progress->set_value(BarValue());
    if (wrapper->Text_total) wrapper->Text_total->set_text(std::to_string(dailyInfo ? dailyInfo->progress : 0));
}

// ---------------------------------------------------------------- tabs and details

void MissionDialog::RenderTab(int index, UIBase* item) {
    auto* tab = dynamic_cast<UIWrapper::UIWrapper_MissionItem*>(item);
    if (!tab || index < 0 || index >= static_cast<int>(types.size())) return;
    if (tab->Text_title) tab->Text_title->set_text(types[static_cast<size_t>(index)].title);
}

void MissionDialog::RenderBranch(int index, UIBase* item) {
    auto* row = dynamic_cast<UIWrapper::UIWrapper_MissionItem*>(item);
    if (!row || index < 0 || static_cast<size_t>(index) >= branches.size()) return;
    if (row->Image_pressbg) ZRResourcesHelper::LoadSpriteToImage(row->Image_pressbg.get(), "CommonAtlas", "btn_5");
    if (!row->Text_title) return;
    row->Text_title->font_size = 36;
    // The last word of the title is the key for the text here, whereas FillDetails looks up the
    // whole title. A key without a text leaves the label unchanged.
    if (auto text = MissionModule::MapText(MissionLastWord(branches[static_cast<size_t>(index)].title)))
        row->Text_title->set_text(*text);
}

// Tab 0 is the daily page, 1 the main mission, and any other number the branches. The main and
// branch pages share one details panel, filled from `current`, so `current` is set before
// FillDetails is called.
void MissionDialog::ShowPage(int tab) {
    if (!wrapper) return;
    if (tab == 0) {
        SetOn(wrapper->GO_Daily, true);
        SetOn(wrapper->GO_missionDetails, false);
        SetOn(wrapper->GO_branch, false);
    } else if (tab == 1) {
        SetOn(wrapper->GO_Daily, false);
        SetOn(wrapper->GO_branch, false);
        // Without a main mission the details panel stays hidden, so nothing left from another page
        // shows through.
        SetOn(wrapper->GO_missionDetails, main.has_value());
        if (main) {
            current = main;
            FillDetails();
        }
    } else {
        SetOn(wrapper->GO_branch, true);
        SetOn(wrapper->GO_Daily, false);
        SetOn(wrapper->GO_missionDetails, false);
        if (!branches.empty()) {
            SetOn(wrapper->GO_missionDetails, true);
            // Selecting the row marks it in the list; `current` and the panel are then set
            // directly, in the same way as the list's click handler does it.
            if (auto list = wrapper->branches.lock()) list->SetSelectedIndex(0);
            current = branches.front();
            FillDetails();
        }
    }
}

void MissionDialog::FillDetails() {
    if (!wrapper || !current) return;
    const auto fill = [](const eng::Ref<eng::Text>& label, const std::string& key) {
        if (!label) return;
        if (auto text = MissionModule::MapText(key)) label->set_text(*text);
    };
    fill(wrapper->Text_mission, current->title);
    fill(wrapper->Text_progress, current->target);
    fill(wrapper->Text_desc, current->desc);
}

void MissionDialog::GotoDetails() {
    if (!current) return;
    // A jump makes sense only towards another map. A player already on the mission's map gets a
    // short message, and the dialog stays open.
    if (TilemapDialog::Current_Map_ID() != current->map) AdventureView::JumpToAdvMapTile(current->map, "");
    else DailyToast(LANG(942));
}

// `type` is the type column of the task's row. Types with the same destination share a case, such
// as 4, 5 and 6. The dialog hides afterwards in every case, also for a type that leads nowhere.
void MissionDialog::GotoView(int type) {
    switch (type) {
    case 1: UIRoot::JumpToFunction("10"); break;
    case 3: UIRoot::JumpToFunction("9"); break;
    case 4:
    case 5:
    case 6: UIRoot::Forward("CardGroupEdit"); break;
    case 7: UIRoot::Forward("BountyList"); break;
    case 8:
    case 12: UIRoot::Forward("Domain"); break;
    case 9: UIRoot::Forward("Friend"); break;
    case 10: UIRoot::JumpToFunction("8"); break;
    case 11: UIRoot::Forward("Divination"); break;
    case 13:
        ActivityInfoDialogCtrl::Show();
        if (RedDotManager::activity().flag()) RedDotManager::activity().CloseActivityRedDot();
        break;
    case 14: UIRoot::JumpToFunction("1"); break;
    case 15: UIRoot::JumpToFunction("12"); break;
    case 16: UIRoot::JumpToFunction("11"); break;
    case 17: UIRoot::Forward("Shop", eng::Json{{"shopId", "1"}}); break;
    default: break;  // 2 and unknown types lead nowhere
    }
    Hide();
}

// ---------------------------------------------------------------- daily rows

int MissionDialog::Compare(const DailyMissionData& a, const DailyMissionData& b) const {
    // The order is: finished but unclaimed, unfinished, received, and last the tasks without a
    // state. With a count of 5, tasks at 5/5, at 2/5 and already received come out in that order.
    // Two unfinished tasks, or two without a state, compare as equal.
    const DailyMissionInfo* sa = dailyMissionInfos.Find(a.id);
    const DailyMissionInfo* sb = dailyMissionInfos.Find(b.id);
    if (!sa && !sb) return 0;
    if (!sa) return 1;
    if (!sb) return -1;
    const auto byId = [&] {
        // Ids are compared as numbers, so 9 comes before 10; as text the order would be reversed.
        const int64_t ia = DailyId(a.id), ib = DailyId(b.id);
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    };
    // `received` is tested ahead of the progress, because a claimed task can have its full
    // progress too and would otherwise return to the top.
    if (sa->received && sb->received) return byId();
    if (sa->received) return 1;
    if (sb->received) return -1;
    const bool fa = sa->progress >= a.count, fb = sb->progress >= b.count;
    if (fa && fb) return byId();
    if (fa) return -1;
    if (fb) return 1;
    return 0;
}

void MissionDialog::SortDailyMissions() {
    // The stable sort matters: tasks that Compare calls equal keep the order they had before.
    std::stable_sort(dailyMissionDatas.begin(), dailyMissionDatas.end(),
                     [this](const DailyMissionData& a, const DailyMissionData& b) { return Compare(a, b) < 0; });
}

// Draws one task from its table row and the player's state; a task without a state shows as 0. It
// can run repeatedly on the same item, so listeners and award icons from an earlier drawing are
// cleared first.
void MissionDialog::RenderDaily(int index, UIBase* item) {
    if (!item || !item->gameObject || index < 0 || static_cast<size_t>(index) >= dailyMissionDatas.size()) return;
    std::shared_ptr<UIWrapper::UIWrapper_DailyMissionItem> row;
    try {
        // A row whose widgets do not bind is logged and left undrawn, and the error does not reach
        // the list.
        row = UIWrapper::UIWrapper_DailyMissionItem::BindValue(*item->gameObject);
    } catch (const std::exception& e) {
        eng::log::error(std::string("daily mission row: ") + e.what());
        return;
    }
    const DailyMissionData& data = dailyMissionDatas[static_cast<size_t>(index)];
    const DailyMissionInfo* state = dailyMissionInfos.Find(data.id);
    // The progress shown stops at the task's count: 7 of 5 is shown as "5/5", which is why the
    // equality test below is enough for `finished`. The inner max keeps the upper bound from
    // falling below 0, since clamp needs its bounds in order.
    const int shown = state ? std::clamp(state->progress, 0, std::max(data.count, 0)) : 0;
    const bool finished = shown == data.count;
    const bool received = state && state->received;
    if (row->Text_content) row->Text_content->set_text(data.desc);
    if (row->Text_progress) row->Text_progress->set_text(std::to_string(shown) + "/" + std::to_string(data.count));
    if (row->Slider_progress)
        row->Slider_progress->set_value(data.count > 0 ? static_cast<float>(shown) / static_cast<float>(data.count) : 0.f);
    SetOn(row->Btn_goto, !finished);
    SetOn(row->Btn_receive, finished && !received);
    SetOn(row->GO_got, received);
    auto weak = Weak();
    // `data` refers into a vector that is sorted and rotated later, so the listeners take copies
    // of the values they need.
    const std::string id = data.id;
    if (row->Btn_goto) {
        // Without this, a row drawn twice would run two listeners at one click, the older one
        // perhaps for a different task.
        row->Btn_goto->on_click.remove_all_listeners();
        const int type = data.type;
        const std::string condition = data.condition;
        row->Btn_goto->on_click.add_listener([weak, type, condition] {
            auto self = weak.lock();
            if (!self) return;
            if (condition.empty() || FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(condition))
                self->GotoView(type);
        });
    }
    if (row->Btn_receive) {
        row->Btn_receive->on_click.remove_all_listeners();
        row->Btn_receive->on_click.add_listener([weak, id] {
            auto self = weak.lock();
            if (!self) return;
            // The index is looked up at the click, not taken from the drawing: a claim moves its
            // task to the end, and the tasks behind it move up by one.
            for (size_t i = 0; i < self->dailyMissionDatas.size(); ++i)
                if (self->dailyMissionDatas[i].id == id) return self->Complete(static_cast<int>(i));
        });
    }
    if (auto awards = row->rewards.lock()) {
        eng::Transform& parent = awards->gameObject->transform();
        // Children are destroyed at once, so the loop runs from the last to the first and the
        // remaining indexes stay valid.
        for (int i = parent.child_count() - 1; i >= 0; --i) eng::destroy_now(parent.child(i).owner());
        // The score is listed as an award of its own ahead of the row's rewards: a score of 10
        // with the reward "1,2,3" gives "5,24,10,1,2,3".
        std::string text = "5,24," + std::to_string(data.score);
        if (!data.reward.empty()) text += "," + data.reward;
        for (const std::shared_ptr<AwardData>& award : DailyAwards(text))
            AwardResItemCtrl::Show(&parent, award, true, nullptr, false, true, true, nullptr);
    }
}

// Opens the way for the next claim. Each path that starts in Complete has to end here once the
// claim is over: an error, a reply that is out of date or malformed, and the end or failure of the
// icon flight. A path that missed it would block further claims.
void MissionDialog::EndGetting() { getting = false; }

// Claims the reward of one finished task. `getting` lets one claim run at a time, so a second tap
// during the request or the flight sends nothing.
void MissionDialog::Complete(int index) {
    if (getting || index < 0 || static_cast<size_t>(index) >= dailyMissionDatas.size()) return;
    getting = true;
    const std::string id = dailyMissionDatas[static_cast<size_t>(index)].id;
    DailyMissionGrid* rows = grid();
    UIBase* rowItem = rows ? rows->GetItemByIndex(index) : nullptr;
    // The item is kept as a handle, because the row can be gone by the time the server answers.
    // OnCompleted then receives null and leaves out the row's slide.
    Hot<UIBase> row = rowItem ? Hot<UIBase>(std::static_pointer_cast<UIBase>(rowItem->shared_from_this())) : Hot<UIBase>();
    auto weak = Weak();
    const int serial = showSerial;
    RpcClient::inst()->RpcWait(
        kCompleteCmd, eng::Json{{"id", id}},
        [weak, serial, id, row](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self) return;
            // A malformed reply, or one for a show that has ended, still ends the claim.
            if (self->showSerial != serial || !reply.is_object()) return self->EndGetting();
            self->OnCompleted(id, reply, row.get());
        },
        [weak](const std::string& error) {
            DailyToast(error);
            if (auto self = weak.lock()) self->EndGetting();
        });
}

// Applies a successful claim: it starts the icon flight, stores the new score and task state, and
// moves the task to the end in both the data and the list. `row` may be null.
void MissionDialog::OnCompleted(const std::string& id, const eng::Json& reply, UIBase* row) {
    DailyMissionInfo info = DailyMissionInfo::Parse(LogicUtils::TryGetObject(reply, "mission"));
    auto fly = Dialogs::FlyEffectController();
    if (fly && !IsNone(fly) && wrapper && wrapper->GO_Xiaoren) {
        // The icons start at the claimed row, or at the dialog itself when that row no longer
        // exists.
        const eng::Vec3 from = row && row->transform ? row->transform->position() : transform->position();
        auto weak = Weak();
        // The flight ends the claim; one that cannot start ends it at once.
        try {
            fly->Fly(
            from, kFlyIcon, 3, &wrapper->GO_Xiaoren->transform(),
            [](int, eng::Ref<eng::SceneObject> icon) {
                eng::Transform* child = icon ? icon->transform().find("icon") : nullptr;
                eng::Image* image = child ? child->owner().get<eng::Image>() : nullptr;
                if (image) ZRResourcesHelper::LoadSpriteToImage(image, "CommonAtlas", "award_icon_128_25");
            },
            {}, {},
            [weak] {
                if (auto self = weak.lock()) self->EndGetting();
            });
        } catch (const std::exception& e) {
            eng::log::error(std::string("mission dialog flight: ") + e.what());
            EndGetting();
        }
    } else {
        EndGetting();
    }
    // Must be read before dailyInfo is replaced below. The difference between the two indexes
    // tells which boxes this claim has reached.
    const int old = dailyInfo ? dailyInfo->reachIndex : -1;
    dailyInfo = DailyInfo::Parse(LogicUtils::TryGetObject(reply, "dailyInfo"), dailyMissionRewardDatas);
    UpdateScore();
    // Going from index 0 to 2 opens boxes 1 and 2. When no new threshold was reached the indexes
    // are equal and the arrow stays still.
    if (dailyInfo->reachIndex >= 0 && dailyInfo->reachIndex > old) OpenBoxes(old, dailyInfo->reachIndex);
    // Stored before the grid adds its new row, since RenderDaily reads this state to draw the task
    // as received.
    dailyMissionInfos.Set(id, info);
    RedDotManager::dailyMissionNode().Check();
    auto it = std::find_if(dailyMissionDatas.begin(), dailyMissionDatas.end(),
                           [&](const DailyMissionData& d) { return d.id == id; });
    // Moves the claimed task to the end and keeps the others in order: A, B, C, D with B claimed
    // becomes A, C, D, B. The grid gets the same order by removing the row and appending one, so
    // indexes still match. This has to happen before the slide is started.
    if (it != dailyMissionDatas.end()) std::rotate(it, it + 1, dailyMissionDatas.end());
    if (DailyMissionGrid* rows = grid(); rows && row) rows->Complete(row);
    if (reply.contains("addRes")) ResourceSystem::DeserializeResourceByNetRst(reply["addRes"], false);
}

// ---------------------------------------------------------------- boxes

UIWrapper::UIWrapper_DailyMissionRewardItem* MissionDialog::Box(int index) const {
    // The result may be null, for instance when the dialog has no wrapper or the item is of
    // another type, so callers check it.
    auto list = wrapper ? wrapper->boxes.lock() : nullptr;
    return list ? dynamic_cast<UIWrapper::UIWrapper_DailyMissionRewardItem*>(list->GetItemByIndex(index)) : nullptr;
}

// A box shows its figure while the score is too low, the closed chest with a glow once it can be
// claimed, and the open chest afterwards. With a reach of 40, a progress of 45 and no claim yet,
// the closed chest is shown.
void MissionDialog::RenderBox(int index, UIBase* item) {
    auto* box = dynamic_cast<UIWrapper::UIWrapper_DailyMissionRewardItem*>(item);
    if (!box || index < 0 || static_cast<size_t>(index) >= dailyMissionRewardDatas.size()) return;
    DailyMissionRewardData& data = dailyMissionRewardDatas[static_cast<size_t>(index)];
    const bool claimed = dailyInfo && dailyInfo->Claimed(data.id);
    const bool locked = !dailyInfo || dailyInfo->progress < data.reach;
    SetOn(box->GO_monster, locked);
    // The figure is built when its holder is still empty, so drawing the box again adds no second
    // one. The animator is kept in the box's data, where OpenBox finds it.
    if (locked && box->GO_monster && box->GO_monster->transform().child_count() == 0)
        data.anim = DailyFigure(&box->GO_monster->transform(), kAnimRoot + data.monster, data.monster_size);
    SetOn(box->Image_close, !claimed && !locked);
    if (!claimed && !locked) {
        DailySprite(box->Image_close, data.close);
        // One glow per box, however often the row is drawn.
        if (box->GO_Eff && box->GO_Eff->transform().child_count() == 0) AddBoxEffect(box->GO_Eff);
    }
    SetOn(box->Image_open, claimed);
    if (claimed) DailySprite(box->Image_open, data.open);
    if (box->Text_score) box->Text_score->set_text(std::to_string(data.reach));
    // The place follows from the threshold, not from the index, so boxes stand unevenly when their
    // thresholds do.
    if (auto* rect = eng::LayoutRect::of(*box->gameObject)) rect->set_anchored_position({BoxX(data.reach), 0});
}

// Opens the boxes after `from` up to and including `to`. The archer shoots, the arrow is moved for
// 1.5 seconds, then flies for one second to the highest new box; the boxes open when it lands.
void MissionDialog::OpenBoxes(int from, int to) {
    if (!wrapper || !wrapper->GO_Arrow) return;
    if (jianshouAnim) jianshouAnim->play("ef_ui_xiaoren_atk");
    auto weak = Weak();
    const int serial = showSerial;
    eng::Ref<eng::SceneObject> arrow = wrapper->GO_Arrow;
    eng::tween::move_local(arrow->transform(), {100, 25, 0}, 1.5f)->on_complete([weak, serial, arrow, from, to] {
        auto self = weak.lock();
        UIWrapper::UIWrapper_DailyMissionRewardItem* target = self ? self->Box(to) : nullptr;
        // The dialog can be hidden or the box removed during the first move, so everything is
        // checked again before the arrow flies. When something is missing the remaining steps are
        // left out.
        if (!self || self->showSerial != serial || !arrow || !target || !target->transform) return;
        arrow->set_active(true);
        eng::tween::move(arrow->transform(), target->transform->position(), 1.0f)->on_complete([weak, serial, arrow, from, to] {
            auto self = weak.lock();
            if (!self || self->showSerial != serial) return;
            if (arrow) arrow->set_active(false);
            // Runs from the highest box down: `from` -1 and `to` 1 open box 1 and then box 0. A
            // `from` of -1 means that no box had been reached before.
            for (int i = to; i > from; --i) self->OpenBox(i);
        });
    });
}

// Turns a locked box into a claimable one without drawing it again: the figure plays its last
// animation while the item moves for 0.8 seconds, then the closed chest and its glow take the
// figure's place.
void MissionDialog::OpenBox(int index) {
    UIWrapper::UIWrapper_DailyMissionRewardItem* box = Box(index);
    if (!box || !box->transform || static_cast<size_t>(index) >= dailyMissionRewardDatas.size()) return;
    DailyMissionRewardData& data = dailyMissionRewardDatas[static_cast<size_t>(index)];
    // The animator exists when RenderBox has built the figure; otherwise the box opens without
    // that animation.
    if (data.anim) data.anim->play(data.monster_anim_die);
    auto weak = Weak();
    const int serial = showSerial;
    Hot<UIBase> handle(std::static_pointer_cast<UIBase>(box->shared_from_this()));
    eng::tween::move_local_y(*box->transform, 0, 0.8f)->on_complete([weak, serial, handle, index] {
        auto self = weak.lock();
        auto* b = dynamic_cast<UIWrapper::UIWrapper_DailyMissionRewardItem*>(handle.get());
        if (!self || self->showSerial != serial || !b) return;
        // The data is fetched again by index, not captured by reference. The index still fits,
        // since the box vector is filled in OnInit and keeps its order.
        const DailyMissionRewardData& d = self->dailyMissionRewardDatas[static_cast<size_t>(index)];
        SetOn(b->GO_monster, false);
        DailySprite(b->Image_close, d.close);
        if (!b->Image_close) return;
        eng::Animator* animator = b->Image_close->owner().get<eng::Animator>();
        if (animator) animator->set_enabled(true);
        b->Image_close->owner().set_active(!(b->Image_open && b->Image_open->enabled()));
        if (animator) animator->play("ef_ui_renwu_baoxiang");
        AddBoxEffect(b->GO_Eff);
    });
}

// A tap on a box that is not reached yet, or already claimed, shows what it holds next to the box.
// A box that can be claimed is requested from the server, and OnBoxAward applies the answer.
void MissionDialog::ClickBox(int index) {
    if (index < 0 || static_cast<size_t>(index) >= dailyMissionRewardDatas.size()) return;
    const DailyMissionRewardData& data = dailyMissionRewardDatas[static_cast<size_t>(index)];
    const bool reached = dailyInfo && dailyInfo->progress >= data.reach;
    const bool claimed = dailyInfo && dailyInfo->Claimed(data.id);
    if (!reached || claimed) {
        UIWrapper::UIWrapper_DailyMissionRewardItem* box = Box(index);
        if (box && box->gameObject) AwardModalCtrl::Show(*box->gameObject, DailyAwards(data.reward), {0, -80, 0});
        return;
    }
    auto weak = Weak();
    const int serial = showSerial;
    RpcClient::inst()->RpcWait(
        kAwardCmd, eng::Json{{"id", data.id}},
        [weak, serial, index](const eng::Json& reply) {
            auto self = weak.lock();
            // A reply that belongs to an earlier show is dropped whole: neither the box nor the
            // award dialog is touched.
            if (self && self->showSerial == serial && reply.is_object()) self->OnBoxAward(index, reply);
        },
        [](const std::string& error) { DailyToast(error); });
}

void MissionDialog::OnBoxAward(int index, const eng::Json& reply) {
    // The new state lists this box among the claimed ones, so the next tap on it takes the preview
    // path in ClickBox.
    dailyInfo = DailyInfo::Parse(LogicUtils::TryGetObject(reply, "dailyInfo"), dailyMissionRewardDatas);
    UpdateScore();
    // Just the claimed box is changed here; the others keep their look, as a claim does not depend
    // on them. When the item is gone, the awards below are still applied and shown.
    if (UIWrapper::UIWrapper_DailyMissionRewardItem* box = Box(index)) {
        SetOn(box->Image_close, false);
        SetOn(box->GO_Eff, false);
        DailySprite(box->Image_open, dailyMissionRewardDatas[static_cast<size_t>(index)].open);
    }
    // Parsing the change applies it once; the award dialog lists what it added.
    AwardData::List awards = AwardData::Parse(LogicUtils::TryGetObject(reply, "addres"), "addResource");
    AwardReceiveDialog::Show(LANG(912), awards, false);
    // Checked last, after the claim has been stored and its awards applied, so that the dot can
    // follow the new state.
    RedDotManager::dailyMissionNode().Check();
}
