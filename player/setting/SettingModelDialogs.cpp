/*
 * Runs the screens where a player picks a role model, a pet or a head frame, and the score display
 * fed by the roles already opened. The outer dialog creates a page per tab; a page takes what is
 * owned from the server (roles, frames) or from the museum data (pets), compares it with the table
 * rows and with a private cookie of seen ids, and binds an item for each row. That cookie is
 * shared state: pages seed it on a first visit, items append an id when a new entry is clicked,
 * and the score and new marks are derived from it. A clicked item calls back into its page or
 * opens the choice dialog, which in turn makes the page rebuild. Callbacks that wait on the
 * server, a tween or a click hold weak pointers and check them again before use.
 */
#include "player/setting/SettingModelDialogs.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <tuple>
#include <utility>

#include "data/Cookie.h"
#include "data/ZRResourcesHelper.h"
#include "engine/anim_events.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "flow/ConditionModule.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/TransformHelper.h"
#include "modes/collection/museum/MuseumModule.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "player/ResUtils.h"
#include "player/setting/SettingView.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/UIEffect.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UILabel.h"

namespace {
// Text id for LANG, shown after a role change and after a head-frame change alike.
constexpr int kModelRoleChanged = 1074;
constexpr float kModelToastSeconds = 1.7f;
// A higher gray value is the more normal look: open things are set to 1, new or locked roles to
// 0.1, closed pet and frame items to 0.2. The lock scale is the resting size that ModelOpenLock
// later grows from.
constexpr float kModelGrayLocked = 0.1f, kModelGrayOpen = 1, kModelGrayItem = 0.2f, kModelLockScale = 0.6f;
constexpr float kModelShakeSeconds = 0.5f, kModelOpenSeconds = 0.5f;
// Strength is on z alone, so a lock rocks within the plane of the UI and does not tilt in depth.
constexpr eng::Vec3 kModelShake{0, 0, 30};
constexpr int kModelShakeVibrato = 10;
constexpr float kModelShakeRandomness = 90;
constexpr const char* kModelAtlas = "SettingRole";
// Text ids of the pet page: 1075 while the pet is below its top level, 1076 on the button of the
// pet in use, 1077 on the button of another finished pet.
constexpr int kPetNotComplete = 1075, kPetTakeOff = 1076, kPetTake = 1077;
constexpr eng::Vec2 kPetSize{500, 500};
constexpr eng::Vec3 kPetDetailAt{0, 20, 0}, kPetItemAt{0, -50, 0};

// Null when the player module or its data is not there; the callers test the result before reading
// from it.
std::shared_ptr<PlayerData> ModelPlayer() {
    auto players = Modules::Get<PlayerModule>();
    return players ? players->data : nullptr;
}

// Without player data this is an empty string, so a row with a real id does not compare equal and
// nothing is shown as in use.
std::string ModelCurrentRole() {
    auto data = ModelPlayer();
    return data ? data->role_id : "";
}

// Locks the weak handle once and tests the result for null and with IsNone, so a label missing
// from the layout is skipped and the caller can go on with the next one.
void ModelSetLabel(const Hot<UILabel>& label, const std::string& text) {
    if (auto l = label.lock(); l && !IsNone(l)) l->set_content(text);
}

template <class B>
void ModelShowHot(const Hot<B>& b, bool shown) {
    if (auto p = b.lock(); p && !IsNone(p)) p->gameObject->set_active(shown);
}

// The button's only click listener.
template <class F>
void ModelOnlyClick(const Hot<UIButton>& button, F&& f) {
    // Clearing first matters because the same button is wired again on later refreshes; without it
    // one click would run the handlers of earlier refreshes too, with the values they captured
    // then.
    if (auto b = button.lock(); b && !IsNone(b)) {
        b->onClick().remove_all_listeners();
        b->onClick().add_listener(std::forward<F>(f));
    }
}

// The role's sprite under `parent`; none (logged) without its template.
eng::Ref<eng::SceneObject> ModelCreateRole(const eng::Ref<eng::SceneObject>& parent, const std::string& model) {
    // An empty result is allowed: ModelAnimate, ModelAddPalette and ModelAnimator accept it, so a
    // dialog still opens when the role has no model.
    if (!parent) return {};
    // No separator is put between root and model name, so it has to be part of one of the two.
    const std::string path = std::string(SettingView::kHeroModelRoot) + model;
    try {
        return UIUtils::CreateGameObject(&parent->transform(), path);
    } catch (const eng::Exception& e) {
        eng::log::warning("change model: no role model " + path + ": " + e.full_text());
    }
    return {};
}

eng::Animator* ModelAnimator(const eng::Ref<eng::SceneObject>& model) {
    return model ? model->get_in_children<eng::Animator>(true) : nullptr;
}

void ModelAnimate(const eng::Ref<eng::SceneObject>& model, bool on) {
    if (eng::Animator* a = ModelAnimator(model)) a->set_enabled(on);
}

// Returns the effect already on the model or adds one. Binding, locking and unlocking may each
// call this on the same model, and reuse keeps them on a single effect.
UIEffect::PaletteEffect* ModelAddPalette(const eng::Ref<eng::SceneObject>& model) {
    if (!model) return nullptr;
    auto* effect = model->get<UIEffect::PaletteEffect>();
    return effect ? effect : &model->add<UIEffect::PaletteEffect>();
}

// A new gray value is followed by Play to put it into effect. Null is accepted so that the result
// of ModelAddPalette can be passed straight in.
void ModelGray(UIEffect::PaletteEffect* effect, float gray) {
    if (!effect) return;
    effect->gray = gray;
    effect->Play();
}

// Every palette effect below `root`, at `gray`, played.
void ModelGrayAll(eng::SceneObject* root, float gray) {
    // This changes effects that exist and adds none, so a model created at run time needs
    // ModelAddPalette first or it keeps its full colour while the rest of the item turns gray.
    if (!root) return;
    for (auto* effect : root->get_all_in_children<UIEffect::PaletteEffect>(true)) ModelGray(effect, gray);
}

// The endless or single lock shake of the model pages.
eng::tween::TweenPtr ModelShake(eng::Transform& t, bool endless) {
    auto shake = eng::tween::shake_rotation(t, kModelShakeSeconds, kModelShake, kModelShakeVibrato, kModelShakeRandomness);
    shake->set_ease(eng::tween::Ease::Linear);
    // A loop count of -1 repeats until the tween is killed. The frame and pet items do that with
    // kill_target before they open the lock; the choice dialog uses the single shake, because it
    // waits for on_complete.
    if (endless) shake->set_loops(-1);
    return shake;
}

// The table is keyed by text, so the numeric id is written out in decimal. A missing module, table
// or row gives an empty text, which clears the label.
std::string ModelConditionText(int conditionId) {
    auto conditions = Modules::ConditionModule();
    auto rows = conditions ? conditions->cache_t_condition() : nullptr;
    auto row = rows ? rows->Get(std::to_string(conditionId)) : nullptr;
    return row ? row->desc : "";
}

// A numeric id for ordering; 0 for one that is no number.
int ModelIdNumber(const std::string& id) {
    // Comparing numbers puts "9" before "10", which a text comparison would reverse. Ids that do
    // not parse share the value 0 and, under the stable sorts used here, keep their table order
    // among themselves.
    try {
        return eng::cs::parse_int32(id);
    } catch (const std::exception&) {
        return 0;
    }
}

// The ids of `list` (texts as they are, numbers written out); none (logged)
// for a value that is no list.
std::optional<std::vector<std::string>> ModelIdList(const eng::Json& reply, const char* key, const char* cmd) {
    // A reply that is no object and one without the key both end as a null pointer, so they take
    // the same error path as a value of the wrong type.
    const eng::Json* list = reply.is_object() && reply.contains(key) ? &reply[key] : nullptr;
    if (!list || !list->is_array()) {
        eng::log::error(std::string(cmd) + ": \"" + key + "\" is no list; the page keeps its items");
        // Not the same as an empty list: callers stop here and leave the page as it is, while an
        // empty list is processed and shows the rows as locked.
        return std::nullopt;
    }
    std::vector<std::string> ids;
    // Table ids are text, so a numeric 12 has to become "12" to match. A reply of [3, "4"] gives
    // "3" and "4".
    for (const eng::Json& id : *list) ids.push_back(id.is_string() ? id.get<std::string>() : id.dump());
    return ids;
}

// The lock opening of a newly unlocked item: grown to 2 and faded out over
// 0.5 s, then hidden and `then`.
void ModelOpenLock(const eng::Ref<eng::SceneObject>& lock, std::function<void()> then = {}) {
    // Scale and fade start together and last equally long, so the end of the fade stands for the
    // end of both.
    if (!lock) return;
    eng::tween::scale(lock->transform(), eng::Vec3::one() * 2, kModelOpenSeconds);
    eng::Image* image = lock->get<eng::Image>();
    if (!image) {
        // Without an image there is no fade to wait for, so the lock is hidden at once. `then`
        // still runs, since the choice dialog finishes its unlocking in it.
        lock->set_active(false);
        if (then) then();
        return;
    }
    // The callback outlives this call, so it captures its own handle and not the reference
    // parameter, and it tests that handle because the lock may be destroyed during the half
    // second.
    eng::Ref<eng::SceneObject> target = lock;
    eng::tween::color(*image, {1, 1, 1, 0}, kModelOpenSeconds)->on_complete([target, then = std::move(then)] {
        if (target) target->set_active(false);
        if (then) then();
    });
}

// The lock of an item at its resting look: scale 0.6, opaque white.
void ModelRestLock(const eng::Ref<eng::SceneObject>& lock) {
    // Undoes what ModelOpenLock leaves behind, scale 2 and zero alpha, so that an item bound again
    // shows a visible lock. Whether the lock is active is left to the caller.
    if (!lock) return;
    lock->transform().set_local_scale(eng::Vec3::one() * kModelLockScale);
    if (auto* image = lock->get<eng::Image>()) image->set_color({1, 1, 1, 1});
}

eng::rt::Any ModelBoxRole(const std::shared_ptr<const config_t_hero_unlock>& row) {
    // Constness is cast away so that the pointer fits the type it is boxed under. The row is
    // shared table data, so whoever unboxes it must not write to it.
    return eng::rt::Any::boxed(std::const_pointer_cast<config_t_hero_unlock>(row), eng::rt::type_of<config_t_hero_unlock>());
}

// Slides the content in from x 1200 to where it stands.
void ModelSlideIn(const eng::Ref<eng::SceneObject>& content, float fromX, float seconds) {
    auto* rect = content ? eng::LayoutRect::of(*content) : nullptr;
    if (!rect) return;
    // The resting place has to be read before the content is moved out, otherwise the tween would
    // end at fromX. For the same reason the content should be at rest when this is called.
    const eng::Vec2 at = rect->anchored_position();
    rect->set_anchored_position({fromX, at.y});
    eng::tween::anchored(*rect, at, seconds)->set_ease(eng::tween::Ease::OutCubic);
}

// The dialog's pop-in, `then` when it ends; the show goes on at once.
void ModelPopIn(const std::weak_ptr<UIDialog>& weak, const UIDialog::Done& callback, UIDialog::Done then) {
    // `then` is tied to the end of the pop-in, while `callback` is called right after starting it.
    // `callback` also runs when the dialog is gone, so the show sequence that passed it in is not
    // left waiting.
    if (auto self = weak.lock(); self && !IsNone(self)) UIUtils::PopupDialog(self->content(), std::move(then));
    if (callback) callback();
}
}  // namespace

// ---------------------------------------------------------------- seen lists and scores

std::vector<std::string> SettingSeenList::Split(const std::string& text) {
    // The result has at least one element, and empty pieces are kept: "" gives {""}, "3,,7" gives
    // {"3", "", "7"} and ",5" gives {"", "5"}. Range and CheckLevelUp rely on this when they take
    // the first or last element without a size check.
    std::vector<std::string> ids;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For "12,7" the first comma is at 2, so "12" is taken and start becomes 3; no comma
        // follows, so the length is npos and the rest, "7", is taken before the loop ends.
        ids.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

// The inverse of Split for a list with entries. An empty list becomes "", which Split turns into
// one empty id and not back into an empty list; an empty id scores 0.
std::string SettingSeenList::Join(const std::vector<std::string>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + ids[i];
    return out;
}

// An exact text match, so "07" does not count as "7". Ids from the server and from the cookie must
// be written the way the tables write them.
bool SettingSeenList::Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Tells "no usable cookie" (nullopt) from a list. The pages take nullopt as a first visit and seed
// the cookie, so a value rejected here is replaced once there is something to seed.
std::optional<std::vector<std::string>> SettingSeenList::Read(const std::string& key) {
    const Cookie::Value value = Cookie::GetPrivate(key);
    if (!value) return std::nullopt;
    // Bytes are read as unsigned, because with a signed char values from 0x80 up would be negative
    // and fall under the `<= ' '` test. One space, control character or DEL rejects the whole
    // value, so "1, 2" is not accepted.
    for (unsigned char c : *value)
        if (c <= ' ' || c == 0x7f) {
            eng::log::warning("change model: cookie " + key + " is no list of ids; read as absent");
            return std::nullopt;
        }
    return Split(*value);
}

// The score column is text of the form "low,high": "100,300" gives {100, 300}. A piece that does
// not parse counts as 0, and so does a missing second piece.
std::pair<int, int> SettingModelScore::Range(const config_t_modelScore& row) {
    const std::vector<std::string> parts = SettingSeenList::Split(row.score);
    auto number = [](const std::string& s) {
        try {
            return eng::cs::parse_int32(s);
        } catch (const std::exception&) {
            return 0;
        }
    };
    // parts[0] needs no check, since Split returns at least one piece; the second one does.
    return {number(parts[0]), parts.size() > 1 ? number(parts[1]) : 0};
}

// The position in this list is the level index used by the pages and dialogs. Null rows are
// dropped, so it can differ from the table's own index; take rows through this function whenever
// such an index is used.
std::vector<std::shared_ptr<const config_t_modelScore>> SettingModelScore::Rows() {
    std::vector<std::shared_ptr<const config_t_modelScore>> rows;
    auto players = Modules::Get<PlayerModule>();
    auto table = players ? players->cache_t_modelScore() : nullptr;
    // The table is tested in the loop condition, so a missing table gives an empty list.
    for (int i = 0; table && i < table->Length(); ++i)
        if (auto row = table->Get(i)) rows.push_back(row);
    return rows;
}

// Finds the level whose range holds the score, with low included and high excluded. With rows
// "0,100" and "100,300", a score of 99 is level 0 and a score of 100 is level 1 with a high score
// of 300.
SettingModelScore::Level SettingModelScore::Of(int totalScore) {
    Level level;
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto [low, high] = Range(*rows[i]);
        // Set before the range test, so a score beyond the last row still reports that row's high.
        // `row` then stays null, which is how callers notice that no level matched.
        level.highScore = high;
        if (low <= totalScore && totalScore < high) {
            level.index = static_cast<int>(i);
            level.row = rows[i];
            break;
        }
    }
    return level;
}

// Unknown and empty ids score 0. The sums depend on that, because a cookie list can hold empty
// pieces, for instance after an id was appended to an empty value.
int SettingModelScore::RoleScore(const std::string& id) {
    auto players = Modules::Get<PlayerModule>();
    auto roles = players ? players->cache_t_hero_unlock() : nullptr;
    auto row = roles && !id.empty() ? roles->Get(id) : nullptr;
    return row ? row->score : 0;
}

// ---------------------------------------------------------------- change-model dialog

void SettingChangeModelDialog::RegisterMembers(eng::rt::ClassBuilder<SettingChangeModelDialog>&) {
    // Ties position 0 of the arguments the dialog is shown with to this field. In the later
    // RegisterMembers the positions must likewise match the order in which callers build their
    // Args.
    UIParamAttribute::Mark(0, &SettingChangeModelDialog::callbackRefresh, "callbackRefresh");
}

void SettingChangeModelDialog::OnEnable() { Listen(true); }
void SettingChangeModelDialog::OnDisable() { Listen(false); }

void SettingChangeModelDialog::Listen(bool on) {
    // Guards against subscribing twice, after which one red-dot change would call the handler
    // twice and a single removal would leave one subscription behind.
    if (on == listening) return;
    listening = on;
    // The delegates are made anew for adding and for removing, so removal relies on two ENG_METHOD
    // values of the same object and method comparing equal.
    const auto role = ENG_METHOD(this, SettingChangeModelDialog::OnRoleNode);
    const auto pet = ENG_METHOD(this, SettingChangeModelDialog::OnPetNode);
    const auto frame = ENG_METHOD(this, SettingChangeModelDialog::OnFrameNode);
    if (on) {
        RedDotManager::playerRole().onChanged += role;
        RedDotManager::playerPet().onChanged += pet;
        RedDotManager::playerFrame().onChanged += frame;
    } else {
        RedDotManager::playerRole().onChanged -= role;
        RedDotManager::playerPet().onChanged -= pet;
        RedDotManager::playerFrame().onChanged -= frame;
    }
}

// The three handlers are called by their red-dot nodes and once by hand from OnInit. The wrapper
// test lets a change arrive while the dialog has no bound layout.
void SettingChangeModelDialog::OnRoleNode(bool on) {
    if (wrapper) UIUtils::SetShown(wrapper->GO_RoleRedPoint, on);
}
void SettingChangeModelDialog::OnPetNode(bool on) {
    if (wrapper) UIUtils::SetShown(wrapper->GO_PetRedPoint, on);
}
void SettingChangeModelDialog::OnFrameNode(bool on) {
    if (wrapper) UIUtils::SetShown(wrapper->GO_FrameRedPoint, on);
}

void SettingChangeModelDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_ChangeModelDialog::CreateWrapper(&content().transform());
    if (!wrapper) return;
    // The listener is stored in a button belonging to this dialog, so capturing a shared pointer
    // would let the two keep each other alive.
    std::weak_ptr<SettingChangeModelDialog> weak = std::static_pointer_cast<SettingChangeModelDialog>(shared_from_this());
    ModelOnlyClick(wrapper->CloseBtn, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
    });
    // The nodes report changes, not the current value, so the dots are set once from the flags as
    // they stand now.
    OnRoleNode(RedDotManager::playerRole().flag());
    OnPetNode(RedDotManager::playerPet().flag());
    OnFrameNode(RedDotManager::playerFrame().flag());
    // The renderer, page factory and page listener must be in place before OnShown sets the tab
    // count and the selection, since that is what puts them to work.
    if (auto tabs = wrapper->optionToggles.lock(); tabs && !IsNone(tabs)) {
        tabs->itemRenderer.AddListener(ENG_METHOD(this, SettingChangeModelDialog::RenderTab));
        tabs->AddCreatePage(ENG_METHOD(this, SettingChangeModelDialog::CreatePage));
        tabs->onPageChanged.AddListener(ENG_METHOD(this, SettingChangeModelDialog::OnPageChanged));
    }
}

void SettingChangeModelDialog::RenderTab(int index, UIBase* item) {
    // The limit of 3 goes with kTitles, kPages, the count set in OnShown and the cases in
    // CreatePage and OnPageChanged. Another tab means changing them together.
    if (!item || !item->gameObject || index < 0 || index >= 3) return;
    auto options = UIWrapper::UIWrapper_ModelOptions::BindValue(*item->gameObject);
    const std::string title = LANG(kTitles[index]);
    // The tab has separate labels for its selected and unselected look, so both get the title.
    ModelSetLabel(options->SelectText, title);
    ModelSetLabel(options->UnselectTest, title);
}

std::shared_ptr<UIBase> SettingChangeModelDialog::CreatePage(int index) {
    if (!wrapper || !wrapper->GO_Page || index < 0 || index >= 3) return nullptr;
    eng::Ref<eng::SceneObject> go;
    try {
        go = UIUtils::CreateGameObject(&wrapper->GO_Page->transform(), kPages[index]);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("SettingChangeModelDialog: no page ") + kPages[index] + ": " + e.full_text());
    }
    // Reached with an empty handle after a failed load as well, since the catch above only logs.
    // The result is then no page for that tab.
    if (!go) return nullptr;
    if (index == 0) return HotGameObjectExt::RequireHotComponent<SettingRolePage>(*go);
    if (index == 1) return HotGameObjectExt::RequireHotComponent<SettingPetPage>(*go);
    if (index == 2) return HotGameObjectExt::RequireHotComponent<SettingFramePage>(*go);
    return HotGameObjectExt::RequireHotComponent<UIBase>(*go);
}

void SettingChangeModelDialog::OnPageChanged(int index, UIBase* page) {
    std::weak_ptr<SettingChangeModelDialog> weak = std::static_pointer_cast<SettingChangeModelDialog>(shared_from_this());
    // Wraps one of the three Open methods in a callback that does nothing once the dialog is gone.
    // The method pointer is copied into it, so it stays usable after this function returns.
    auto open = [weak](void (SettingChangeModelDialog::*method)()) {
        return ZRCallBackVoid([weak, method] {
            if (auto self = weak.lock(); self && !IsNone(self)) (self.get()->*method)();
        });
    };
    switch (index) {
        case 0: openPage = open(&SettingChangeModelDialog::OpenRolePage); break;
        case 1: openPage = open(&SettingChangeModelDialog::OpenPetPage); break;
        case 2: openPage = open(&SettingChangeModelDialog::OpenFramePage); break;
        default: openPage = {}; break;
    }
    // The page keeps the callback and calls it at the end of its refresh, after its items are
    // built. Role and frame pages get there when the server has answered, the pet page already
    // within the refresh itself.
    if (page) page->Bind(eng::rt::Args{BoxAction(openPage)});
}

void SettingChangeModelDialog::DoViewShonAnimation(Done callback) {
    std::weak_ptr<UIDialog> weak = std::static_pointer_cast<UIDialog>(shared_from_this());
    // The base animation runs first, and the pop-in starts from its completion callback. The
    // caller's callback is moved along and called from ModelPopIn.
    UIDialog::DoViewShonAnimation([weak, callback = std::move(callback)] { ModelPopIn(weak, callback, [] {}); });
}

void SettingChangeModelDialog::OnShown() {
    auto tabs = wrapper ? wrapper->optionToggles.lock() : nullptr;
    if (tabs && !IsNone(tabs)) {
        // The count comes before the selection, so that tab 0 exists when it is selected.
        tabs->set_Count(3);
        tabs->SetSelectedIndex(0);
    }
    // Sets the background and the empty sign at once, without waiting for the role page's server
    // reply to trigger the same method.
    OpenRolePage();
}

void SettingChangeModelDialog::OpenRolePage() {
    if (!wrapper) return;
    UIUtils::SetShown(wrapper->GO_showBg, false);
    auto players = Modules::Get<PlayerModule>();
    auto frames = players ? players->cache_t_headFrame() : nullptr;
    UIUtils::SetShown(wrapper->GO_nothing, !frames || frames->GetAll()->empty());
}

// Judged from the museum data held locally: the empty sign appears when the module is missing or
// holds no animals.
void SettingChangeModelDialog::OpenPetPage() {
    if (!wrapper) return;
    UIUtils::SetShown(wrapper->GO_showBg, true);
    auto museum = Modules::MuseumModule();
    UIUtils::SetShown(wrapper->GO_nothing, !museum || museum->museumAnimalDatas.Count() == 0);
}

void SettingChangeModelDialog::OpenFramePage() {
    if (!wrapper) return;
    UIUtils::SetShown(wrapper->GO_showBg, true);
    UIUtils::SetShown(wrapper->GO_nothing, false);
}

void SettingChangeModelDialog::OnHide() {
    // Runs on each close, whether or not something was changed, so the callback must tolerate a
    // refresh without news.
    if (callbackRefresh) callbackRefresh();
}

// ---------------------------------------------------------------- role page

void SettingRolePage::RegisterMembers(eng::rt::ClassBuilder<SettingRolePage>&) {
    UIParamAttribute::Mark(0, &SettingRolePage::openRolePage, "openRolePage");
}

// shared_from_this needs the page to be owned by a shared_ptr already, so this must not be called
// from a constructor.
std::weak_ptr<SettingRolePage> SettingRolePage::Self() {
    return std::static_pointer_cast<SettingRolePage>(shared_from_this());
}

void SettingRolePage::OnCreate() {
    if (gameObject) wrapper = UIWrapper::UIWrapper_RolePage::BindValue(*gameObject);
    const auto weak = Self();
    // Built once and handed to the new and seen items, which pass it on to the choice dialog. That
    // dialog calls it after a role change, or when it closes after showing a new role.
    OnRoleChange = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->RoleChange();
    };
}

void SettingRolePage::OnBind() {
    if (!wrapper) return;
    ModelSlideIn(wrapper->GO_ModelContent, kSlideX, kSlideSeconds);
    RefreshPage();
}

// Throws the items away and builds them again. The caches have to be cleared with them: OnRoles
// skips rows that have a cached item, so a role just opened or put in use would otherwise keep its
// old look.
void SettingRolePage::RoleChange() {
    if (wrapper && wrapper->GO_ModelContent) TransformHelper::DestroyAllChildren(wrapper->GO_ModelContent->transform(), true);
    usingItem.reset();
    unlockCache.clear();
    lockCache.clear();
    RefreshPage();
}

// Sets the fixed parts at once and asks the server for the unlocked roles; the items are built in
// OnRoles when the answer comes. On an error the page keeps what it was showing.
void SettingRolePage::RefreshPage() {
    if (!wrapper) return;
    UIUtils::SetShown(wrapper->GO_cat, true);
    UIUtils::SetShown(wrapper->GO_CatTalk, false);
    ModelShowHot(wrapper->ModelScoreBtn, true);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    rpc->RpcWait(
        kCheckCmd, nullptr,
        ZRCallBackobject([weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnRoles(reply);
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error("rst is err: " + error); }));
}

void SettingRolePage::OnRoles(const eng::Json& reply) {
    const std::optional<std::vector<std::string>> roles = ModelIdList(reply, "roles", kCheckCmd);
    if (!roles) return;
    auto players = Modules::Get<PlayerModule>();
    auto table = players ? players->cache_t_hero_unlock() : nullptr;
    std::vector<std::shared_ptr<const config_t_hero_unlock>> rows;
    if (table)
        for (const auto& row : *table->GetAll())
            if (row) rows.push_back(row);
    // Stable, so rows with an equal sort_id keep their table order and do not swap places between
    // refreshes.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->sort_id < b->sort_id; });
    auto holds = [&rows](const std::string& id) {
        return std::any_of(rows.begin(), rows.end(), [&id](const auto& r) { return r->id == id; });
    };

    unlockRoleIds = *roles;
    std::optional<std::vector<std::string>> seen = SettingSeenList::Read(kCookie);
    // First visit: the roles already unlocked are taken as seen, so a player does not find them
    // all marked new. Ids without a table row and repeats are left out: a reply of 1, 2, 2, 99
    // with rows 1 to 3 stores "1,2".
    if (!seen) {
        std::vector<std::string> known;
        for (const std::string& id : unlockRoleIds)
            if (holds(id) && !SettingSeenList::Holds(known, id)) known.push_back(id);
        // With nothing to store the cookie is left unwritten, so a later reply can still do the
        // seeding.
        if (!known.empty()) {
            Cookie::SetPrivate(kCookie, SettingSeenList::Join(known));
            seen = known;
        }
    }
    unlockCookies = seen ? *seen : std::vector<std::string>{};

    std::vector<std::shared_ptr<const config_t_hero_unlock>> fresh, old, locked;
    for (const auto& row : rows) {
        // The lock test comes first, so a role listed in the cookie but absent from the server's
        // list is shown as locked. The three groups keep the sort order of `rows`.
        if (!SettingSeenList::Holds(unlockRoleIds, row->id)) locked.push_back(row);
        else if (SettingSeenList::Holds(unlockCookies, row->id)) old.push_back(row);
        else fresh.push_back(row);
    }
    // A role that is unlocked but not in the cookie lights the dot. The flag is set before the
    // head-node check, as on the other two pages.
    RedDotManager::playerRole().flag(!fresh.empty());
    RedDotManager::CheckPlayerHeadNode();

    // Makes the item for a row, or leaves the existing one alone. Locked rows are cached apart
    // from unlocked ones, so the same id is looked up by its present state.
    auto place = [this](const std::shared_ptr<const config_t_hero_unlock>& row, int state) {
        auto& cache = state == SettingShowModelItem::kLocked ? lockCache : unlockCache;
        if (auto it = cache.find(row->id); it != cache.end() && it->second && !IsNone(it->second)) {
            // A reused item is not bound again, so it keeps its state and listener; new and locked
            // ones just have the gray look applied once more.
            if (state != SettingShowModelItem::kSeen) ModelGrayAll(it->second->gameObject.get(), kModelGrayLocked);
            return;
        }
        if (!wrapper->GO_ModelContent) return;
        std::shared_ptr<SettingShowModelItem> item;
        try {
            item = UIUtils::CreateUIElement<SettingShowModelItem>(&wrapper->GO_ModelContent->transform(),
                                                                  SettingShowModelItem::PATH);
        } catch (const eng::Exception& e) {
            eng::log::error(std::string("SettingRolePage: no item template: ") + e.full_text());
            return;
        }
        if (!item) return;
        // A locked item gets no callback. Its dialog offers no use button, and the dialog tests
        // the callback before calling it.
        if (state == SettingShowModelItem::kLocked) item->Bind(eng::rt::Args{ModelBoxRole(row), eng::rt::Any(state)});
        else item->Bind(eng::rt::Args{ModelBoxRole(row), eng::rt::Any(state), BoxAction(OnRoleChange)});
        if (item->wrapper) ModelSetLabel(item->wrapper->title, row->name);
        cache[row->id] = item;
    };
    // Items are appended in creation order, so new roles come first, then seen ones, then locked
    // ones.
    for (const auto& row : fresh) place(row, SettingShowModelItem::kNew);
    for (const auto& row : old) place(row, SettingShowModelItem::kSeen);
    for (const auto& row : locked) place(row, SettingShowModelItem::kLocked);

    int index = 0, totalScore = 0, highScore = 0;
    for (const Hot<UIButton>* button : {&wrapper->ModelScoreBtn, &wrapper->CatBtn, &wrapper->ImageLevelBtn})
        if (auto b = button->lock(); b && !IsNone(b)) b->onClick().remove_all_listeners();
    // Fills the three numbers by reference. The click handlers below copy them, so they must be
    // wired after this call or the score dialog would open with zeros.
    ShowScoreLeve(index, totalScore, highScore);
    for (const Hot<UIButton>* button : {&wrapper->ModelScoreBtn, &wrapper->CatBtn, &wrapper->ImageLevelBtn})
        ModelOnlyClick(*button, [index, totalScore, highScore] {
            if (auto dialog = SettingView::SettingModelScoreDialog; dialog && !IsNone(dialog)) {
                const eng::rt::Args args{eng::rt::Any(index), eng::rt::Any(totalScore), eng::rt::Any(highScore)};
                UIUtils::ShowBlur(dialog, &args);
            }
        });
    // Last, so that the dialog adjusts its background and empty sign when the page is filled.
    if (openRolePage) openRolePage();
}

// Sums the scores of the roles in the cookie, not of those the server reports as unlocked: an
// unlocked role adds nothing until its item has been clicked or the first visit has seeded it.
void SettingRolePage::ShowScoreLeve(int& index, int& totalScore, int& highScore) {
    totalScore = 0;
    std::vector<std::string> counted;
    for (const std::string& id : unlockCookies)
        if (!SettingSeenList::Holds(counted, id)) {
            counted.push_back(id);
            totalScore += SettingModelScore::RoleScore(id);
        }
    const SettingModelScore::Level level = SettingModelScore::Of(totalScore);
    index = level.index;
    highScore = level.highScore;
    // The output values are set before this return, so the caller can use them even when no level
    // matches; just the display stays as it was.
    if (!level.row || !wrapper) return;
    // The bar shows the share of the high score counted from zero, not from the level's low: 150
    // in the range 100 to 300 fills it by half. A high of 0 empties the bar and avoids a division
    // by zero.
    if (wrapper->Slider_Scroll)
        wrapper->Slider_Scroll->set_value(highScore > 0 ? static_cast<float>(totalScore) / static_cast<float>(highScore) : 0);
    ModelSetLabel(wrapper->ScoreText, std::to_string(totalScore) + "/" + std::to_string(highScore));
    ModelSetLabel(wrapper->ScoreLevelText, level.row->name);
    if (wrapper->Image_Level) ZRResourcesHelper::LoadSpriteToImage(wrapper->Image_Level.get(), kModelAtlas, level.row->image);
}

// ---------------------------------------------------------------- role item

void SettingShowModelItem::RegisterMembers(eng::rt::ClassBuilder<SettingShowModelItem>&) {
    UIParamAttribute::Mark(0, &SettingShowModelItem::info, "info");
    UIParamAttribute::Mark(1, &SettingShowModelItem::state, "state");
    UIParamAttribute::Mark(2, &SettingShowModelItem::OnRoleChange, "OnRoleChange");
}

void SettingShowModelItem::OnCreate() {
    // The item is a button itself, so the base class is set up before the item's own parts are
    // bound.
    UIButton::OnCreate();
    if (gameObject) wrapper = UIWrapper::UIWrapper_ShowModelItem::BindValue(*gameObject);
}

void SettingShowModelItem::OnBind() {
    if (!info || !wrapper) return;
    // Binding may happen more than once, and without this each time would add another model on
    // top.
    if (wrapper->GO_Model) TransformHelper::DestroyAllChildren(wrapper->GO_Model->transform(), true);
    model = ModelCreateRole(wrapper->GO_Model, info->model);
    // Puts a palette effect on the new model even when it is not to be grayed, because
    // ModelGrayAll below works on effects that already exist.
    ModelGray(ModelAddPalette(model), kModelGrayOpen);
    // Being in use outranks the state passed in, so the current role shows neither lock nor gray
    // even if it counts as new.
    if (info->id == ModelCurrentRole()) {
        UIUtils::SetShown(wrapper->GO_LOCK, false);
        UIUtils::SetShown(wrapper->GO_Using, true);
    } else if (state == kLocked || state == kNew) {
        ModelAnimate(model, false);
        UIUtils::SetShown(wrapper->GO_LOCK, true);
        if (state == kNew && wrapper->GO_LOCK) ModelShake(wrapper->GO_LOCK->transform(), true);
        UIUtils::SetShown(wrapper->GO_Using, false);
        ModelGrayAll(gameObject.get(), kModelGrayLocked);
    } else if (state == kSeen) {
        UIUtils::SetShown(wrapper->GO_LOCK, false);
        UIUtils::SetShown(wrapper->GO_Using, false);
    }
    onClick().remove_all_listeners();
    std::weak_ptr<SettingShowModelItem> weak = std::static_pointer_cast<SettingShowModelItem>(shared_from_this());
    onClick().add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickItem();
    });
}

void SettingShowModelItem::OnClickItem() {
    if (!info) return;
    // The id is stored before the dialog opens, because the dialog's CheckLevelUp takes the last
    // id in the cookie as the role just opened. With no cookie yet this writes ",5" for id 5, and
    // the empty first piece scores 0.
    if (state == kNew) {
        const Cookie::Value seen = Cookie::GetPrivate(SettingRolePage::kCookie);
        Cookie::SetPrivate(SettingRolePage::kCookie, seen.value_or("") + "," + info->id);
    }
    auto dialog = SettingView::SettingChoseModelDialog;
    if (!dialog || IsNone(dialog)) return;
    // The state stays kNew here, which tells the dialog to play the unlocking. When that dialog
    // closes it calls OnRoleChange, and the page rebuilds the item as seen.
    const eng::rt::Args args{ModelBoxRole(info), eng::rt::Any(state), BoxAction(OnRoleChange)};
    UIUtils::ShowBlur(dialog, &args);
}

// ---------------------------------------------------------------- model choice

void SettingChoseModelDialog::RegisterMembers(eng::rt::ClassBuilder<SettingChoseModelDialog>& c) {
    UIParamAttribute::Mark(0, &SettingChoseModelDialog::info, "info");
    UIParamAttribute::Mark(1, &SettingChoseModelDialog::state, "state");
    UIParamAttribute::Mark(2, &SettingChoseModelDialog::OnClick, "OnClick");
    c.method("OnClickOK", &SettingChoseModelDialog::OnClickOK);
}

std::weak_ptr<SettingChoseModelDialog> SettingChoseModelDialog::Self() {
    return std::static_pointer_cast<SettingChoseModelDialog>(shared_from_this());
}

void SettingChoseModelDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_ChoseModelDialog::CreateWrapper(&content().transform());
    if (!wrapper) return;
    const auto weak = Self();
    ModelOnlyClick(wrapper->CloseBtn, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
    });
}

void SettingChoseModelDialog::DoViewShonAnimation(Done callback) {
    std::weak_ptr<UIDialog> weak = std::static_pointer_cast<UIDialog>(shared_from_this());
    UIDialog::DoViewShonAnimation([weak, callback = std::move(callback)] { ModelPopIn(weak, callback, [] {}); });
}

// Shared by the seen state and by the end of an unlocking. It uses the wrapper without a test, so
// the caller must have checked it.
void SettingChoseModelDialog::ShowUseButton() {
    const auto weak = Self();
    ModelShowHot(wrapper->Button, true);
    ModelOnlyClick(wrapper->Button, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickOK();
    });
}

// The locked look of the dialog: lock, condition text and no use button. A new role starts from it
// too and leaves it in Unlocked. Both wrapper and info must be set.
void SettingChoseModelDialog::ShowCondition() {
    UIUtils::SetShown(wrapper->Image_Lock, true);
    UIUtils::SetShown(wrapper->GO_UnlockCondition, true);
    ModelSetLabel(wrapper->ConditionText, ModelConditionText(info->unlockCondition));
    UIUtils::SetShown(wrapper->GO_Using, false);
    ModelShowHot(wrapper->Button, false);
}

void SettingChoseModelDialog::OnShown() {
    if (!wrapper || !info) return;
    // The same dialog is shown for one role after another, and PlayAnim does not end by itself, so
    // the loop of the previous showing is stopped before its model is removed.
    StopCoroutine(playAnim);
    playAnim = {};
    if (wrapper->RawImage_Head)
        ZRResourcesHelper::LoadTextureToRawImage(wrapper->RawImage_Head.get(), "CardHead/" + info->head + ".png");
    if (wrapper->Image_Frame) {
        auto players = Modules::Get<PlayerModule>();
        auto frames = players ? players->cache_t_headFrame() : nullptr;
        auto data = ModelPlayer();
        auto frame = frames && data ? frames->Get(std::to_string(data->frame_id)) : nullptr;
        if (frame) ZRResourcesHelper::LoadSpriteToImage(wrapper->Image_Frame.get(), kModelAtlas, frame->image);
    }
    if (wrapper->GO_Model) {
        TransformHelper::DestroyAllChildren(wrapper->GO_Model->transform(), true);
        // The scale goes on the parent, so a model created under it takes it over without being
        // changed itself.
        wrapper->GO_Model->transform().set_local_scale(eng::Vec3::one() * kModelScale);
    }
    model = ModelCreateRole(wrapper->GO_Model, info->model);
    ModelSetLabel(wrapper->DesText, info->describe);
    ModelSetLabel(wrapper->name, info->name);
    if (wrapper->Image_Lock) {
        // Unlocking leaves the lock grown and transparent, so its size and colour are restored
        // before the next showing. The resting scale here is 0.5, not the 0.6 of the items.
        wrapper->Image_Lock->owner().transform().set_local_scale(eng::Vec3::one() * 0.5f);
        wrapper->Image_Lock->set_color({1, 1, 1, 1});
    }
    // Replaces the state that was passed in. This also affects OnHide, which calls back for kNew:
    // a role already in use closes without rebuilding the page.
    if (info->id == ModelCurrentRole()) state = kInUse;
    switch (state) {
        case kInUse:
            UIUtils::SetShown(wrapper->Image_Lock, false);
            UIUtils::SetShown(wrapper->GO_UnlockCondition, false);
            ModelShowHot(wrapper->Button, false);
            UIUtils::SetShown(wrapper->GO_Using, true);
            playAnim = StartCoroutine(PlayAnim(model));
            break;
        case SettingShowModelItem::kSeen:
            UIUtils::SetShown(wrapper->Image_Lock, false);
            UIUtils::SetShown(wrapper->GO_UnlockCondition, false);
            UIUtils::SetShown(wrapper->GO_Using, false);
            ShowUseButton();
            playAnim = StartCoroutine(PlayAnim(model));
            break;
        // Starts in the locked look, shakes the lock for 0.5 s, opens it for another 0.5 s, then
        // calls Unlocked. The use button appears after about a second.
        case SettingShowModelItem::kNew: {
            ModelAnimate(model, false);
            ShowCondition();
            ModelGray(ModelAddPalette(model), kModelGrayLocked);
            // Without a lock image there is nothing to animate and no completion to wait for, so
            // the end state is set directly.
            if (!wrapper->Image_Lock) {
                Unlocked();
                break;
            }
            const auto weak = Self();
            // Each stage locks the weak pointer again, since the dialog or its layout may be gone
            // by the time the tween before it ends.
            ModelShake(wrapper->Image_Lock->owner().transform(), false)->on_complete([weak] {
                auto self = weak.lock();
                if (!self || IsNone(self) || !self->wrapper || !self->wrapper->Image_Lock) return;
                ModelOpenLock(eng::Ref<eng::SceneObject>(&self->wrapper->Image_Lock->owner()), [weak] {
                    if (auto s = weak.lock(); s && !IsNone(s)) s->Unlocked();
                });
            });
            break;
        }
        // The model stays gray and still, and neither the use button nor the walking loop is
        // started.
        case SettingShowModelItem::kLocked:
            ModelAnimate(model, false);
            ModelGray(ModelAddPalette(model), kModelGrayLocked);
            ShowCondition();
            break;
        default: break;
    }
}

// Turns the locked look into the open one: gray back to 1, animator on, condition hidden, use
// button shown. The animator has to be enabled for the loop started at the end to move the model.
void SettingChoseModelDialog::Unlocked() {
    if (!wrapper) return;
    UIUtils::SetShown(wrapper->Image_Lock, false);
    ModelGray(ModelAddPalette(model), kModelGrayOpen);
    ModelAnimate(model, true);
    UIUtils::SetShown(wrapper->GO_UnlockCondition, false);
    ShowUseButton();
    int index = 0, before = 0, after = 0;
    // The score-up dialog waits until this one has closed, so the two do not overlap. The numbers
    // are copied into the listener, and the Args order (before, after, index) matches the marks in
    // SettingModelScoreUpDialog.
    if (CheckLevelUp(index, before, after))
        onHide.AddListener([index, before, after] {
            if (auto up = SettingView::SettingModelScoreUpDialog; up && !IsNone(up)) {
                const eng::rt::Args args{eng::rt::Any(before), eng::rt::Any(after), eng::rt::Any(index)};
                UIUtils::ShowBlur(up, &args);
            }
        });
    playAnim = StartCoroutine(PlayAnim(model));
}

// Alternates walking and standing, kStepSeconds each, until StopCoroutine ends it. The model
// handle is taken by value because the coroutine outlives the call that started it.
eng::Routine SettingChoseModelDialog::PlayAnim(eng::Ref<eng::SceneObject> target) {
    while (true) {
        if (eng::Animator* a = ModelAnimator(target)) {
            a->set_float("vertical", -1);
            a->play("MOVE");
        }
        co_await eng::wait_seconds(kStepSeconds);
        // Looked up again after the wait, since the model may have gone in the meantime; the loop
        // then runs on without effect until it is stopped.
        if (eng::Animator* a = ModelAnimator(target)) {
            a->set_float("vertical", 0);
            a->play("IDLE");
        }
        co_await eng::wait_seconds(kStepSeconds);
    }
}

// Compares the score without the last cookie id with the score including it. Scores 40, 50 and 20
// for "1,2,5" give 90 and 110; a row "0,100" has its high between them, so the result is true with
// index 0. The index names the level being left, not the one reached.
bool SettingChoseModelDialog::CheckLevelUp(int& index, int& totle, int& newTotle) {
    index = 0;
    totle = newTotle = 0;
    const std::vector<std::string> ids =
        SettingSeenList::Split(Cookie::GetPrivate(SettingRolePage::kCookie).value_or(""));
    for (size_t i = 0; i + 1 < ids.size(); ++i) totle += SettingModelScore::RoleScore(ids[i]);
    // back() needs no check, because Split gives at least one piece; for an absent cookie that is
    // an empty id worth 0.
    newTotle = totle + SettingModelScore::RoleScore(ids.back());
    const auto rows = SettingModelScore::Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int high = SettingModelScore::Range(*rows[i]).second;
        // Reaching the high exactly counts as passing it, which agrees with Of, where high belongs
        // to the next level. The search ends at the first level passed, even if the score went
        // past several.
        if (totle < high && high <= newTotle) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void SettingChoseModelDialog::OnClickOK() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc || !info) return;
    const auto weak = Self();
    // Two steps in a row: the server changes the role, then the player data is fetched anew. The
    // banner, the toast and the page refresh wait for the second step, because they read the
    // updated data.
    rpc->RpcWait(
        kUpdateCmd, eng::Json{{"roleId", info->id}}, ZRCallBackobject([weak](const eng::Json&) {
            if (auto self = weak.lock(); !self || IsNone(self)) return;
            Player::LocalPlayer().UpdatePlayerData(
                [weak] {
                    auto self = weak.lock();
                    if (!self || IsNone(self)) return;
                    if (auto banner = HeadBannerCtrl::inst()) banner->UpdatePlayerInfoUI();
                    AlertManager::ShowMini(self->LANG(kModelRoleChanged), kModelToastSeconds);
                    if (self->wrapper) {
                        // The dialog stays open after the change, so the button gives way to the
                        // in-use mark here.
                        ModelShowHot(self->wrapper->Button, false);
                        UIUtils::SetShown(self->wrapper->GO_Using, true);
                    }
                    // Makes the role page rebuild. By now the player data holds the new role, so
                    // the in-use mark lands on the right item.
                    if (self->OnClick) self->OnClick();
                },
                [](const std::string& error) { eng::log::error("role change: player data: " + error); });
        }),
        ZRCallBackString([](const std::string& error) {
            eng::log::error(std::string(kUpdateCmd) + ": " + error);
            // A refused change shows the server's text to the player and leaves dialog and page as
            // they were.
            AlertManager::ShowMini(error, kModelToastSeconds);
        }));
}

void SettingChoseModelDialog::OnHide() {
    StopCoroutine(playAnim);
    playAnim = {};
    // The click that opened this dialog has already put the new role in the cookie, so the page is
    // rebuilt to show it as seen and to count its score. Other states have nothing to update.
    if (state == SettingShowModelItem::kNew && OnClick) OnClick();
}

// ---------------------------------------------------------------- model score

void SettingModelScoreDialog::RegisterMembers(eng::rt::ClassBuilder<SettingModelScoreDialog>&) {
    UIParamAttribute::Mark(0, &SettingModelScoreDialog::index, "index");
    UIParamAttribute::Mark(1, &SettingModelScoreDialog::totalScore, "totalScore");
    UIParamAttribute::Mark(2, &SettingModelScoreDialog::highScore, "highScore");
}

// Gives the list position as a share from 0 to 1, one row short of the current one so that the row
// before it is in view: index 5 of 10 rows gives 0.4. Index 0 and an empty list give the start.
float SettingModelScoreDialog::ScrollOf(int index, int rows) {
    if (index == 0 || rows <= 0) return 0;
    return static_cast<float>(index - 1) / static_cast<float>(rows);
}

void SettingModelScoreDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_ModelScoreDialog::CreateWrapper(&content().transform());
    if (!wrapper) return;
    std::weak_ptr<SettingModelScoreDialog> weak = std::static_pointer_cast<SettingModelScoreDialog>(shared_from_this());
    ModelOnlyClick(wrapper->CloseBtn, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
    });
}

void SettingModelScoreDialog::DoViewShonAnimation(Done callback) {
    std::weak_ptr<UIDialog> weak = std::static_pointer_cast<UIDialog>(shared_from_this());
    UIDialog::DoViewShonAnimation([weak, callback = std::move(callback)] { ModelPopIn(weak, callback, [] {}); });
}

void SettingModelScoreDialog::OnShown() {
    if (!wrapper || !wrapper->GO_Content) return;
    eng::Transform& parent = wrapper->GO_Content->transform();
    // The rows are made anew at each showing, since the current level and its score may have
    // changed.
    TransformHelper::DestroyAllChildren(parent, true);
    const auto rows = SettingModelScore::Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        eng::Ref<eng::SceneObject> go;
        try {
            go = UIUtils::CreateGameObject(&parent, kItemPath);
        } catch (const eng::Exception& e) {
            eng::log::error(std::string("SettingModelScoreDialog: no item template: ") + e.full_text());
            // Leaves the whole method and not just this row, because the remaining rows need the
            // same template.
            return;
        }
        if (!go) return;
        auto item = UIWrapper::UIWrapper_ModelScoreItem::BindValue(*go);
        if (item->Image_Level) ZRResourcesHelper::LoadSpriteToImage(item->Image_Level.get(), kModelAtlas, rows[i]->image);
        ModelSetLabel(item->ScoreLevelText, rows[i]->name);
        ModelSetLabel(item->Des, rows[i]->addtion);
        // Valid because `index` came from SettingModelScore::Of, which counts the same Rows()
        // list. If no row is the current one, the list shows without a bar.
        const bool current = static_cast<int>(i) == index;
        UIUtils::SetShown(item->Slider_Score, current);
        UIUtils::SetShown(item->GO_Checked, current);
        if (current) {
            if (item->Slider_Score)
                item->Slider_Score->set_value(highScore > 0 ? static_cast<float>(totalScore) / static_cast<float>(highScore) : 0);
            ModelSetLabel(item->Score, std::to_string(totalScore) + "/" + std::to_string(highScore));
        }
        // Keeps the on-screen order equal to the row order.
        go->transform().set_as_last_sibling();
    }
    // Done after the rows exist, since the position is relative to the width of the content.
    if (wrapper->GO_Viewport)
        if (auto* scroll = wrapper->GO_Viewport->get<eng::ScrollRect>())
            scroll->set_horizontal_normalized_position(ScrollOf(index, static_cast<int>(rows.size())));
}

// ---------------------------------------------------------------- score-up

void SettingModelScoreUpDialog::RegisterMembers(eng::rt::ClassBuilder<SettingModelScoreUpDialog>&) {
    UIParamAttribute::Mark(0, &SettingModelScoreUpDialog::totle, "totle");
    UIParamAttribute::Mark(1, &SettingModelScoreUpDialog::newTotle, "newTotle");
    UIParamAttribute::Mark(2, &SettingModelScoreUpDialog::index, "index");
}

void SettingModelScoreUpDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_ModelScoreUpDialog::CreateWrapper(&content().transform());
}

void SettingModelScoreUpDialog::DoViewShonAnimation(Done callback) {
    std::weak_ptr<UIDialog> weak = std::static_pointer_cast<UIDialog>(shared_from_this());
    UIDialog::DoViewShonAnimation([weak, callback = std::move(callback)] {
        // The count starts when the pop-in has ended, so the player sees it from its first step. A
        // count still running from before is stopped, or two would write to the same label.
        ModelPopIn(weak, callback, [weak] {
            auto self = std::static_pointer_cast<SettingModelScoreUpDialog>(weak.lock());
            if (!self || IsNone(self)) return;
            self->StopCoroutine(self->countUp);
            self->countUp = self->StartCoroutine(self->CountUp());
        });
    });
}

void SettingModelScoreUpDialog::OnHide() {
    // Ends a count that is still running, so it does not go on writing to a hidden dialog.
    StopCoroutine(countUp);
    countUp = {};
}

// Shows value of `of` as bar and text. A zero maximum, which Range gives for an unreadable score,
// leaves the bar empty and avoids dividing by zero.
void SettingModelScoreUpDialog::Write(int value, int of) {
    if (!wrapper) return;
    if (wrapper->Slider_score) wrapper->Slider_score->set_value(of > 0 ? static_cast<float>(value) / static_cast<float>(of) : 0);
    ModelSetLabel(wrapper->Text, std::to_string(value) + "/" + std::to_string(of));
}

// Counts up in two stages, one point per frame. With totle 90, newTotle 110 and rows "0,100" and
// "100,300", it writes 91/100 to 100/100, changes to the next level's icon and text, then writes
// 101/300 to 110/300.
eng::Routine SettingModelScoreUpDialog::CountUp() {
    const auto rows = SettingModelScore::Rows();
    // An index outside the rows ends the routine before it touches the layout.
    if (!wrapper || index < 0 || index >= static_cast<int>(rows.size())) co_return;
    const auto row = rows[static_cast<size_t>(index)];
    if (wrapper->Image_ScoreIcon) ZRResourcesHelper::LoadSpriteToImage(wrapper->Image_ScoreIcon.get(), kModelAtlas, row->image);
    const int upgradePoint = SettingModelScore::Range(*row).second;
    ModelSetLabel(wrapper->Text, std::to_string(totle) + "/" + std::to_string(upgradePoint));
    ModelSetLabel(wrapper->addtionText, row->addtion);
    // The first stage covers the points still needed for the level being left. If totle has
    // already reached the high, it is skipped.
    for (int remaining = upgradePoint - totle; remaining > 0;) {
        co_await eng::end_of_frame();
        --remaining;
        Write(upgradePoint - remaining, upgradePoint);
    }
    // Past the last row there is no next level: the count goes on against the last high.
    const bool last = index + 1 >= static_cast<int>(rows.size());
    const auto next = last ? row : rows[static_cast<size_t>(index + 1)];
    if (!last && wrapper->Image_ScoreIcon) {
        eng::Image& icon = *wrapper->Image_ScoreIcon;
        std::weak_ptr<SettingModelScoreUpDialog> weak = std::static_pointer_cast<SettingModelScoreUpDialog>(shared_from_this());
        // The sprite name is copied because the callback runs half a second later, independently
        // of this coroutine's locals.
        const std::string sprite = next->image;
        // The old icon fades out first. The new sprite is set at zero alpha, and the colour is
        // restored right after, so the swap is not seen half way.
        eng::tween::color(icon, {1, 1, 1, 0}, 0.5f)->on_complete([weak, sprite] {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->wrapper || !self->wrapper->Image_ScoreIcon) return;
            ZRResourcesHelper::LoadSpriteToImage(self->wrapper->Image_ScoreIcon.get(), kModelAtlas, sprite);
            self->wrapper->Image_ScoreIcon->set_color({1, 1, 1, 1});
        });
        // The size jumps to 3 and shrinks to 1.5 in the same 0.5 s as the fade, so both effects
        // end together.
        icon.owner().transform().set_local_scale(eng::Vec3::one() * 3);
        eng::tween::scale(icon.owner().transform(), eng::Vec3::one() * 1.5f, 0.5f);
        ModelSetLabel(wrapper->addtionText, next->addtion);
    }
    const int newPoint = SettingModelScore::Range(*next).second;
    int extra = 0;
    while (upgradePoint + extra < newTotle) {
        co_await eng::end_of_frame();
        ++extra;
        Write(upgradePoint + extra, newPoint);
    }
    // Needed when newTotle equals the high just reached: the loop above does not run then, and
    // this changes the text from 100/100 to 100/300.
    Write(upgradePoint + extra, newPoint);
}

// ---------------------------------------------------------------- head-frame page

void SettingFramePage::RegisterMembers(eng::rt::ClassBuilder<SettingFramePage>&) {
    UIParamAttribute::Mark(0, &SettingFramePage::openFramePage, "openFramePage");
}

std::weak_ptr<SettingFramePage> SettingFramePage::Self() {
    return std::static_pointer_cast<SettingFramePage>(shared_from_this());
}

// The choice is shared by the class and can outlast the page that made it, so it is returned only
// while its scene object still exists. After a rebuild the old choice reads as none.
std::shared_ptr<SettingFrameItem> SettingFramePage::Chosen() {
    auto item = onChose.lock();
    return item && !IsNone(item) && item->gameObject && !item->gameObject->destroyed() ? item : nullptr;
}

void SettingFramePage::OnCreate() {
    if (gameObject) wrapper = UIWrapper::UIWrapper_FramePage::BindValue(*gameObject);
    const auto weak = Self();
    // Made once and passed to the frame items, which call it on a click to show their frame in the
    // page's detail area.
    callback = [weak](const std::shared_ptr<const config_t_HeadFrame>& info) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickFrame(info);
    };
}

void SettingFramePage::OnBind() {
    if (!wrapper) return;
    ModelSlideIn(wrapper->GO_FrameContent, SettingRolePage::kSlideX, SettingRolePage::kSlideSeconds);
    RefreFrame();
}

// Fills the detail area from a table row. The wrapper must be set; RefreFrame checks it
// beforehand.
void SettingFramePage::ShowDetail(const config_t_HeadFrame& frame) {
    ModelSetLabel(wrapper->ConditionText, ModelConditionText(frame.unlockCondition));
    if (wrapper->Image_Frame) ZRResourcesHelper::LoadSpriteToImage(wrapper->Image_Frame.get(), kModelAtlas, frame.image);
    ModelSetLabel(wrapper->FrameName, frame.name);
    ModelSetLabel(wrapper->FrameDes, frame.describe);
}

void SettingFramePage::RefreFrame() {
    if (!wrapper) return;
    auto data = ModelPlayer();
    if (wrapper->RawImage_Head && data)
        ZRResourcesHelper::LoadTextureToRawImage(wrapper->RawImage_Head.get(), ResUtils::CombineCardHeadPath(data->face_id()));
    auto players = Modules::Get<PlayerModule>();
    auto frames = players ? players->cache_t_headFrame() : nullptr;
    const std::string current = data ? std::to_string(data->frame_id) : "";
    auto chosen = Chosen();
    // A live choice that is not the frame in use keeps its details on screen through a refresh.
    // Otherwise the area shows the frame in use, with no use button. The comparison is on text, so
    // frame_id is written out above.
    if (chosen && chosen->pubInfo && chosen->pubInfo->id != current) {
        UIUtils::SetShown(chosen->choseFrame, true);
        ShowDetail(*chosen->pubInfo);
        UIUtils::SetShown(wrapper->GO_FrameUsing, false);
    } else {
        if (auto frame = frames ? frames->Get(current) : nullptr) ShowDetail(*frame);
        ModelShowHot(wrapper->UseFrameBtn, false);
        UIUtils::SetShown(wrapper->GO_FrameUsing, true);
    }
    UIUtils::SetShown(wrapper->GO_middleLine, true);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    rpc->RpcWait(
        kCheckCmd, nullptr,
        ZRCallBackobject([weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnFrames(reply);
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error(std::string(kCheckCmd) + ": " + error); }));
}

void SettingFramePage::OnFrames(const eng::Json& reply) {
    const std::optional<std::vector<std::string>> frames = ModelIdList(reply, "frame", kCheckCmd);
    // Both tests come before the new list is stored, so a bad reply leaves the unlocked frames and
    // the items alone.
    if (!frames || !wrapper) return;
    auto players = Modules::Get<PlayerModule>();
    auto table = players ? players->cache_t_headFrame() : nullptr;
    std::vector<std::shared_ptr<const config_t_HeadFrame>> rows;
    if (table)
        for (const auto& row : *table->GetAll())
            if (row) rows.push_back(row);
    auto holds = [&rows](const std::string& id) {
        return std::any_of(rows.begin(), rows.end(), [&id](const auto& r) { return r->id == id; });
    };
    unlockFrames = *frames;
    std::optional<std::vector<std::string>> seen = SettingSeenList::Read(kCookie);
    // The same first-visit rule as on the role page: frames unlocked by now are stored as seen,
    // without repeats or ids unknown to the table.
    if (!seen) {
        std::vector<std::string> known;
        for (const std::string& id : unlockFrames)
            if (holds(id) && !SettingSeenList::Holds(known, id)) known.push_back(id);
        if (!known.empty()) {
            Cookie::SetPrivate(kCookie, SettingSeenList::Join(known));
            seen = known;
        }
    }
    unlockCookies = seen ? *seen : std::vector<std::string>{};
    bool anyNew = false;
    // A frame unlocked on the server but without a table row has no item to click, so it must not
    // light the dot; nothing could clear it again.
    for (const std::string& id : unlockFrames) anyNew = anyNew || (holds(id) && !SettingSeenList::Holds(unlockCookies, id));
    RedDotManager::playerFrame().flag(anyNew);
    RedDotManager::CheckPlayerHeadNode();
    auto key = [this](const std::shared_ptr<const config_t_HeadFrame>& row) {
        // False sorts before true, so unlocked frames lead, unseen ones first among them, then by
        // number. With 1, 2 and 10 unlocked and 1 seen, the order is 2, 10, 1 and then the locked
        // ones.
        return std::make_tuple(!SettingSeenList::Holds(unlockFrames, row->id), SettingSeenList::Holds(unlockCookies, row->id),
                               ModelIdNumber(row->id));
    };
    std::stable_sort(rows.begin(), rows.end(), [&key](const auto& a, const auto& b) { return key(a) < key(b); });
    // Creates the key even when there was nothing to seed. A key that exists but could not be read
    // is left as it is.
    if (!Cookie::ExistPrivate(kCookie)) Cookie::SetPrivate(kCookie, "");
    for (const auto& row : rows) {
        // Frames that already have an item are not bound again; Rebuild empties the cache when
        // their look has to change.
        if (auto it = cache.find(row->id); it != cache.end() && it->second && !IsNone(it->second)) continue;
        // Breaks and does not continue, since without the parent no later row could be created
        // either. The same goes for a failed template below.
        if (!wrapper->GO_FrameContent) break;
        std::shared_ptr<SettingFrameItem> item;
        try {
            item = UIUtils::CreateUIElement<SettingFrameItem>(&wrapper->GO_FrameContent->transform(), SettingFrameItem::PATH);
        } catch (const eng::Exception& e) {
            eng::log::error(std::string("SettingFramePage: no item template: ") + e.full_text());
            break;
        }
        if (!item) break;
        // The order follows the marks in SettingFrameItem: info, canUnlock, callback. The callback
        // is boxed as a copy, so the item does not depend on the page's own member.
        item->Bind(eng::rt::Args{
            eng::rt::Any::boxed(std::const_pointer_cast<config_t_HeadFrame>(row), eng::rt::type_of<config_t_HeadFrame>()),
            eng::rt::Any(SettingSeenList::Holds(unlockFrames, row->id)),
            eng::rt::Any::boxed(std::make_shared<SettingFrameCallback>(callback), eng::rt::type_of<SettingFrameCallback>())});
        cache[row->id] = item;
    }
    if (openFramePage) openFramePage();
}

// Called by the clicked item after it has updated its own marks and, for a new frame, the cookie.
void SettingFramePage::OnClickFrame(const std::shared_ptr<const config_t_HeadFrame>& info) {
    if (!info || !wrapper) return;
    if (wrapper->Image_Frame) ZRResourcesHelper::LoadSpriteToImage(wrapper->Image_Frame.get(), kModelAtlas, info->image);
    auto data = ModelPlayer();
    if (wrapper->RawImage_Head && data)
        ZRResourcesHelper::LoadTextureToRawImage(wrapper->RawImage_Head.get(), ResUtils::CombineCardHeadPath(data->face_id()));
    ModelSetLabel(wrapper->FrameName, info->name);
    ModelSetLabel(wrapper->FrameDes, info->describe);
    ModelSetLabel(wrapper->ConditionText, ModelConditionText(info->unlockCondition));
    const bool unlocked = SettingSeenList::Holds(unlockFrames, info->id);
    const bool current = data && std::to_string(data->frame_id) == info->id;
    // Three outcomes: the frame in use shows the mark, another unlocked frame shows the button, a
    // locked one shows neither and leaves the condition text to explain.
    UIUtils::SetShown(wrapper->GO_FrameUsing, unlocked && current);
    ModelShowHot(wrapper->UseFrameBtn, unlocked && !current);
    // The button is hidden in these cases, so wiring it is left out.
    if (!unlocked || current) return;
    const auto weak = Self();
    // The request carries the frame as a number while the table id is text. The number is captured
    // by value, so the handler does not need the row to stay around.
    const int frameId = ModelIdNumber(info->id);
    ModelOnlyClick(wrapper->UseFrameBtn, [weak, frameId] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->UseFrame(frameId);
    });
}

void SettingFramePage::UseFrame(int frameId) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    rpc->RpcWait(
        kUseCmd, eng::Json{{"newFrameId", frameId}}, ZRCallBackobject([weak](const eng::Json&) {
            if (auto self = weak.lock(); !self || IsNone(self)) return;
            Player::LocalPlayer().UpdatePlayerData(
                [weak] {
                    auto self = weak.lock();
                    if (!self || IsNone(self)) return;
                    if (auto banner = HeadBannerCtrl::inst()) banner->UpdatePlayerInfoUI();
                    AlertManager::ShowMini(self->LANG(kModelRoleChanged), kModelToastSeconds);
                    // Follows the update of the player data, because the new items compare their
                    // id with frame_id to place the in-use mark.
                    self->Rebuild();
                },
                [](const std::string& error) { eng::log::error("frame change: player data: " + error); });
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error(std::string(kUseCmd) + ": " + error); }));
}

// The cache goes with the children, or OnFrames would find entries for the removed items. Removing
// them also ends the old choice, so the frame now in use can become the new one while the items
// are bound.
void SettingFramePage::Rebuild() {
    if (wrapper && wrapper->GO_FrameContent) TransformHelper::DestroyAllChildren(wrapper->GO_FrameContent->transform(), true);
    cache.clear();
    RefreFrame();
}

// ---------------------------------------------------------------- frame item

void SettingFrameItem::RegisterMembers(eng::rt::ClassBuilder<SettingFrameItem>&) {
    UIParamAttribute::Mark(0, &SettingFrameItem::info, "info");
    UIParamAttribute::Mark(1, &SettingFrameItem::canUnlock, "canUnlock");
    UIParamAttribute::Mark(2, &SettingFrameItem::callback, "callback");
}

void SettingFrameItem::OnCreate() {
    UIButton::OnCreate();
    if (gameObject) wrapper = UIWrapper::UIWrapper_ShowFrameItem::BindValue(*gameObject);
}

void SettingFrameItem::OnBind() {
    if (!info || !wrapper) return;
    // The page reads the row of the chosen item through this member when it decides what to show
    // in RefreFrame.
    pubInfo = info;
    choseFrame = wrapper->Image_onChose ? eng::Ref<eng::SceneObject>(&wrapper->Image_onChose->owner()) : eng::Ref<eng::SceneObject>();
    UIUtils::SetShown(choseFrame, false);
    ModelRestLock(wrapper->GO_LOCK);
    if (wrapper->Image_Frame) ZRResourcesHelper::LoadSpriteToImage(wrapper->Image_Frame.get(), kModelAtlas, info->image);
    const std::vector<std::string> seen = SettingSeenList::Read(SettingFramePage::kCookie).value_or(std::vector<std::string>{});
    auto data = ModelPlayer();
    const bool inUse = data && ModelIdNumber(info->id) == data->frame_id;
    UIUtils::SetShown(wrapper->GO_FrameUsing, inUse);
    // The frame in use becomes the choice when no live one exists, as on a first visit or after a
    // rebuild. A frame the player picked earlier keeps its place.
    if (inUse && !SettingFramePage::Chosen()) {
        UIUtils::SetShown(choseFrame, true);
        SettingFramePage::onChose = std::static_pointer_cast<SettingFrameItem>(shared_from_this());
    }
    // Unlocked and seen means open. Unlocked but unseen keeps the lock and lets it shake until a
    // click; not unlocked keeps it still.
    open = canUnlock && SettingSeenList::Holds(seen, info->id);
    UIUtils::SetShown(wrapper->GO_LOCK, !open);
    if (!open) {
        ModelGrayAll(gameObject.get(), kModelGrayItem);
        if (canUnlock && wrapper->GO_LOCK) ModelShake(wrapper->GO_LOCK->transform(), true);
    }
    ModelSetLabel(wrapper->name, info->name);
    onClick().remove_all_listeners();
    std::weak_ptr<SettingFrameItem> weak = std::static_pointer_cast<SettingFrameItem>(shared_from_this());
    onClick().add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickItem();
    });
}

void SettingFrameItem::OnClickItem() {
    if (!info) return;
    auto self = std::static_pointer_cast<SettingFrameItem>(shared_from_this());
    // Takes the mark off the previous choice. It is skipped when this item is already chosen, and
    // Chosen has filtered out an item that was destroyed.
    if (auto other = SettingFramePage::Chosen(); other && other != self) UIUtils::SetShown(other->choseFrame, false);
    SettingFramePage::onChose = self;
    UIUtils::SetShown(choseFrame, true);
    if (canUnlock && !open) {
        // Set before anything else, so a second click does not play the opening again or add the
        // id to the cookie twice.
        open = true;
        if (wrapper && wrapper->GO_LOCK) {
            // The shake loops without end, so it must be stopped before the lock opens. The order
            // matters: killing after ModelOpenLock would also stop the scale tween just started on
            // the same transform.
            eng::tween::kill_target(wrapper->GO_LOCK->transform());
            ModelOpenLock(wrapper->GO_LOCK);
        }
        ModelGrayAll(gameObject.get(), kModelGrayOpen);
        const Cookie::Value seen = Cookie::GetPrivate(SettingFramePage::kCookie);
        Cookie::SetPrivate(SettingFramePage::kCookie, seen.value_or("") + "," + info->id);
    }
    if (callback) callback(info);
}

// ---------------------------------------------------------------- pet page

namespace {
// The pet's model under `parent`, 500 by 500 at `at`; none (logged) without its template.
eng::Ref<eng::SceneObject> PetCreateModel(const eng::Ref<eng::SceneObject>& parent, const MuseumAnimalInfo& info,
                                          eng::Vec3 at) {
    // Used for the small model in an item and the large one in the detail area; the two differ in
    // their parent and position.
    if (!parent) return {};
    const std::string path = std::string(SettingView::kPetRoot) + info.animalFrames;
    eng::Ref<eng::SceneObject> go;
    try {
        go = UIUtils::CreateGameObject(&parent->transform(), path);
    } catch (const eng::Exception& e) {
        eng::log::warning("pet page: no pet model " + path + ": " + e.full_text());
    }
    if (!go) return {};
    if (auto* rect = eng::LayoutRect::of(*go)) {
        rect->set_size_delta(kPetSize);
        rect->set_anchored_position({at.x, at.y});
    }
    // The anchored position covers x and y, so z is set separately. Both are read back after that
    // move, otherwise it would be undone.
    go->transform().set_local_position({go->transform().local_position().x, go->transform().local_position().y, at.z});
    return go;
}

// A pet counts as finished at its top level or above: level 5 of 5 is enough. Without data it is
// unfinished.
bool PetComplete(const MuseumAnimalInfo& info, const MuseumAnimalData* data) { return data && data->level >= info.max_level; }
}  // namespace

void SettingPetPage::RegisterMembers(eng::rt::ClassBuilder<SettingPetPage>&) {
    UIParamAttribute::Mark(0, &SettingPetPage::openPetPage, "openPetPage");
}

std::weak_ptr<SettingPetPage> SettingPetPage::Self() { return std::static_pointer_cast<SettingPetPage>(shared_from_this()); }

std::shared_ptr<SettingPetItem> SettingPetPage::Chosen() {
    auto item = onChose.lock();
    return item && !IsNone(item) && item->gameObject && !item->gameObject->destroyed() ? item : nullptr;
}

void SettingPetPage::OnCreate() {
    if (gameObject) wrapper = UIWrapper::UIWrapper_PetPage::BindValue(*gameObject);
    const auto weak = Self();
    // The flag tells the page that this click has just unlocked the pet, so it must rebuild its
    // items before showing the details.
    callback = [weak](const std::shared_ptr<const MuseumAnimalInfo>& info, bool isRefresh) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickPet(info, isRefresh);
    };
}

void SettingPetPage::OnBind() {
    if (!wrapper) return;
    ModelSlideIn(wrapper->GO_PetContent, SettingRolePage::kSlideX, SettingRolePage::kSlideSeconds);
    RefreshPage();
}

void SettingPetPage::RefreshPage() {
    if (!wrapper) return;
    auto museum = Modules::MuseumModule();
    auto player = ModelPlayer();
    const std::string current = player ? player->petId : "";
    // Picks what the detail area shows: the live choice, else the greeting cat when no pet is in
    // use, else the pet in use. An id the museum does not know is logged and the area stays as it
    // was.
    if (auto chosen = Chosen(); chosen && chosen->info) {
        UIUtils::SetShown(chosen->choseFrame, true);
        // False is needed here, because true would call Rebuild and through it this method again.
        OnClickPet(chosen->info, false);
    } else if (current.empty()) {
        UIUtils::SetShown(wrapper->GO_cat, true);
        UIUtils::SetShown(wrapper->GO_CatTalk, true);
        ModelShowHot(wrapper->ModelScoreBtn, false);
        ModelShowHot(wrapper->UseBtn, false);
        ModelShowHot(wrapper->ConditionText, false);
        UIUtils::SetShown(wrapper->GO_Pet, false);
    } else if (auto pet = museum ? museum->GetAnimal(current) : nullptr) {
        OnClickPet(pet, false);
    } else {
        eng::log::warning("pet page: the pet " + current + " is no museum animal");
    }
    struct Entry {
        std::shared_ptr<const MuseumAnimalInfo> info;
        std::shared_ptr<MuseumAnimalData> data;
    };
    std::vector<Entry> list;
    if (museum)
        for (const auto& [animalId, data] : museum->museumAnimalDatas)
            if (auto info = data ? museum->GetAnimal(animalId) : nullptr) list.push_back({info, data});
    const std::optional<std::vector<std::string>> seen = SettingSeenList::Read(kCookie);
    auto seenHolds = [&seen](const std::string& animalId) { return seen && SettingSeenList::Holds(*seen, animalId); };
    auto key = [&seenHolds](const Entry& e) {
        // Finished pets come first, unseen before seen among them, then by number. With 2, 3 and
        // 11 finished and 2 seen, the order is 3, 11, 2 and then the unfinished ones.
        return std::make_tuple(!PetComplete(*e.info, e.data.get()), seenHolds(e.info->id), ModelIdNumber(e.info->id));
    };
    std::stable_sort(list.begin(), list.end(), [&key](const Entry& a, const Entry& b) { return key(a) < key(b); });
    // First visit: the finished pets are stored as seen. This has to happen before the items are
    // bound, because each item reads the cookie itself and would otherwise show these pets with a
    // shaking lock.
    if (!seen) {
        std::vector<std::string> complete;
        for (const Entry& e : list)
            if (PetComplete(*e.info, e.data.get())) complete.push_back(e.info->id);
        Cookie::SetPrivate(kCookie, SettingSeenList::Join(complete));
    }
    for (const Entry& e : list) {
        if (auto it = cache.find(e.info->id); it != cache.end() && it->second && !IsNone(it->second)) continue;
        if (!wrapper->GO_PetContent) break;
        std::shared_ptr<SettingPetItem> item;
        try {
            item = UIUtils::CreateUIElement<SettingPetItem>(&wrapper->GO_PetContent->transform(), SettingPetItem::PATH);
        } catch (const eng::Exception& ex) {
            eng::log::error(std::string("SettingPetPage: no item template: ") + ex.full_text());
            break;
        }
        if (!item) break;
        // Set directly and before Bind, because the first argument is passed empty and has no mark
        // in SettingPetItem; OnBind returns at once when info is null.
        item->info = e.info;
        item->Bind(eng::rt::Args{eng::rt::Any(), eng::rt::Any::boxed(e.data, eng::rt::type_of<MuseumAnimalData>()),
                                 eng::rt::Any::boxed(std::make_shared<SettingPetCallback>(callback),
                                                     eng::rt::type_of<SettingPetCallback>())});
        cache[e.info->id] = item;
    }
    bool anyNew = false;
    // Taken from the items, since they work out canUnlock while being bound and clear it when
    // clicked. The check must therefore follow the loop that binds them.
    for (const auto& [animalId, item] : cache) anyNew = anyNew || (item && !IsNone(item) && item->canUnlock);
    RedDotManager::playerPet().flag(anyNew);
    RedDotManager::CheckPlayerHeadNode();
    if (openPetPage) openPetPage();
}

// Used after an unlocking and after a pet change. Cached items are skipped in RefreshPage, so
// without clearing the cache their lock and in-use mark would stay as they were.
void SettingPetPage::Rebuild() {
    if (wrapper && wrapper->GO_PetContent) TransformHelper::DestroyAllChildren(wrapper->GO_PetContent->transform(), true);
    cache.clear();
    RefreshPage();
}

void SettingPetPage::OnClickPet(const std::shared_ptr<const MuseumAnimalInfo>& info, bool isRefresh) {
    if (!info || !wrapper) return;
    if (isRefresh) {
        // The rebuild comes first, since the marks set next must land on the new items. While
        // being bound, those mark the pet in use, so the loop moves the mark to the pet that was
        // clicked.
        Rebuild();
        for (const auto& [animalId, item] : cache)
            if (item && !IsNone(item)) UIUtils::SetShown(item->choseFrame, animalId == info->id);
        if (auto it = cache.find(info->id); it != cache.end()) onChose = it->second;
    }
    if (wrapper->GO_PetModel) TransformHelper::DestroyAllChildren(wrapper->GO_PetModel->transform(), true);
    UIUtils::SetShown(wrapper->GO_Pet, true);
    UIUtils::SetShown(wrapper->GO_cat, false);
    auto museum = Modules::MuseumModule();
    auto data = museum ? museum->GetAnimalData(info->id) : nullptr;
    const bool complete = PetComplete(*info, data.get());
    // The condition text and the use button exclude each other, and both follow from whether the
    // pet is finished.
    ModelShowHot(wrapper->ConditionText, !complete);
    ModelShowHot(wrapper->UseBtn, complete);
    PetCreateModel(wrapper->GO_PetModel, *info, kPetDetailAt);
    ModelSetLabel(wrapper->PetDes, info->desc);
    ModelSetLabel(wrapper->PetName, info->adult_name);
    if (!complete) {
        ModelSetLabel(wrapper->ConditionText, LANG(kPetNotComplete));
        // The use button is hidden for an unfinished pet, so it is neither labelled nor wired.
        return;
    }
    auto player = ModelPlayer();
    const bool current = player && player->petId == info->id;
    auto button = wrapper->UseBtn.lock();
    if (!button || IsNone(button)) return;
    button->set_icon(std::string("CommonAtlas/") + (current ? "btn_4" : "btn_3"));
    button->set_title(LANG(current ? kPetTakeOff : kPetTake));
    // The same button puts a pet on or takes it off: an empty petId in the request means no pet.
    // The request is fixed here and copied into the handler, so it matches the title shown.
    const eng::Json request{{"petId", current ? "" : info->id}};
    const auto weak = Self();
    ModelOnlyClick(wrapper->UseBtn, [weak, request] {
        RpcClient* rpc = RpcClient::inst();
        if (!rpc) return;
        rpc->RpcWait(
            kChangeCmd, request, ZRCallBackobject([weak](const eng::Json&) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->Rebuild();
            }),
            ZRCallBackString([](const std::string& error) { eng::log::error(std::string(kChangeCmd) + ": " + error); }));
    });
}

// ---------------------------------------------------------------- pet item

void SettingPetItem::RegisterMembers(eng::rt::ClassBuilder<SettingPetItem>&) {
    // Positions start at 1; position 0 is passed empty, because the page sets `info` directly
    // before binding.
    UIParamAttribute::Mark(1, &SettingPetItem::data, "data");
    UIParamAttribute::Mark(2, &SettingPetItem::CallBack, "CallBack");
}

void SettingPetItem::OnCreate() {
    UIButton::OnCreate();
    if (gameObject) wrapper = UIWrapper::UIWrapper_PetItem::BindValue(*gameObject);
    if (wrapper) choseFrame = wrapper->GO_onChose;
}

void SettingPetItem::OnBind() {
    // The page must have set info before Bind, otherwise the item stays blank and without a click
    // listener.
    if (!info || !wrapper) return;
    id = info->id;
    UIUtils::SetShown(wrapper->GO_onChose, false);
    ModelRestLock(wrapper->GO_Lock);
    if (wrapper->GO_petModel) TransformHelper::DestroyAllChildren(wrapper->GO_petModel->transform(), true);
    model = PetCreateModel(wrapper->GO_petModel, *info, kPetItemAt);
    ModelSetLabel(wrapper->PetName, info->adult_name);
    onClick().remove_all_listeners();
    // Reset first, so that only a finished pet that is not yet in the cookie ends up with true.
    canUnlock = false;
    const bool complete = PetComplete(*info, data.get());
    const std::vector<std::string> seen = SettingSeenList::Read(SettingPetPage::kCookie).value_or(std::vector<std::string>{});
    // Three looks: an unfinished pet is gray with a still lock, a finished unseen one is gray with
    // a shaking lock and can be opened, and a finished seen one has no lock.
    if (!complete || !SettingSeenList::Holds(seen, id)) {
        if (complete && wrapper->GO_Lock) ModelShake(wrapper->GO_Lock->transform(), true);
        UIUtils::SetShown(wrapper->GO_Lock, true);
        ModelAnimate(model, false);
        // The model has just been created, so the effect is added here for ModelGrayAll to find.
        ModelAddPalette(model);
        ModelGrayAll(gameObject.get(), kModelGrayItem);
        canUnlock = complete;
    } else {
        UIUtils::SetShown(wrapper->GO_Lock, false);
    }
    auto player = ModelPlayer();
    const bool inUse = player && player->petId == id;
    UIUtils::SetShown(wrapper->GO_Using, inUse);
    if (inUse && wrapper->GO_Using) {
        // The mark's own animation is switched off so that it does not work against the scale
        // tween started next.
        if (auto* anim = wrapper->GO_Using->get<ZRUIAnimation>()) anim->set_enabled(false);
        eng::tween::scale(wrapper->GO_Using->transform(), eng::Vec3::one(), kModelOpenSeconds)->set_ease(eng::tween::Ease::OutBack);
        // Unlike a frame, the pet in use takes over the choice whenever its item is bound. After
        // an unlocking the page sets the choice back to the clicked pet.
        SettingPetPage::onChose = std::static_pointer_cast<SettingPetItem>(shared_from_this());
        UIUtils::SetShown(wrapper->GO_onChose, true);
    }
    std::weak_ptr<SettingPetItem> weak = std::static_pointer_cast<SettingPetItem>(shared_from_this());
    onClick().add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickItem();
    });
}

void SettingPetItem::OnClickItem() {
    if (!info) return;
    // This also keeps the item alive to the end of the method: the callback may rebuild the page,
    // which drops the cache's reference while `info` is still in use.
    auto self = std::static_pointer_cast<SettingPetItem>(shared_from_this());
    if (auto other = SettingPetPage::Chosen(); other && other != self) UIUtils::SetShown(other->choseFrame, false);
    SettingPetPage::onChose = self;
    UIUtils::SetShown(choseFrame, true);
    // Copied because canUnlock is cleared below, before the callback needs to know whether this
    // click unlocked the pet.
    const bool unlocking = canUnlock;
    if (unlocking) {
        if (wrapper && wrapper->GO_Lock) {
            eng::tween::kill_target(wrapper->GO_Lock->transform());
            ModelOpenLock(wrapper->GO_Lock);
        }
        ModelAnimate(model, true);
        ModelGrayAll(gameObject.get(), kModelGrayOpen);
        const std::string seen = Cookie::GetPrivate(SettingPetPage::kCookie).value_or("");
        // Avoids a leading comma: an empty value becomes "7" and "3" becomes "3,7". It is written
        // before the callback, since the rebuilt items read the cookie and would otherwise show
        // the lock again.
        Cookie::SetPrivate(SettingPetPage::kCookie, seen.empty() ? id : seen + "," + id);
        canUnlock = false;
    }
    if (CallBack) CallBack(info, unlocking);
}
