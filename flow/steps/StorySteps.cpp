/*
 * Steps that show something on screen and then let the flow go on. The two story steps set SUCCESS
 * from a listener on their dialog's hide, the map effect from the callback of its particles, and
 * the emotion step at its very start, leaving the bubble to a timer. When one of these has nothing
 * to show it also goes to SUCCESS, so a missing dialog or target does not hold the flow. Callbacks
 * that touch a step check its StepRun token first.
 */
#include "flow/steps/StorySteps.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "flow/DialogNode.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/FlowDialogs.h"
#include "flow/core/FlowManager.h"
#include "flow/core/keys.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

std::string PlotTextNode::Command = flow_keys::kPlotText;
std::string PlotAnimNode::Command = flow_keys::kPlotAnim;
std::string EmotionNode::Command = flow_keys::kEmotion;
std::string AlertNode::Command = flow_keys::kAlert;
std::string AddEffNode::Command = flow_keys::kAddEff;

void PlotTextNode::RegisterMembers(eng::rt::ClassBuilder<PlotTextNode>& c) {
    c.static_field("Command", &PlotTextNode::Command);
}
void PlotAnimNode::RegisterMembers(eng::rt::ClassBuilder<PlotAnimNode>& c) {
    c.static_field("Command", &PlotAnimNode::Command);
}
void EmotionNode::RegisterMembers(eng::rt::ClassBuilder<EmotionNode>& c) {
    c.static_field("Command", &EmotionNode::Command);
}
void AlertNode::RegisterMembers(eng::rt::ClassBuilder<AlertNode>& c) { c.static_field("Command", &AlertNode::Command); }
void AddEffNode::RegisterMembers(eng::rt::ClassBuilder<AddEffNode>& c) {
    c.static_field("Command", &AddEffNode::Command);
}

void RegisterStoryStepClasses() {
    eng::rt::register_class<DialogNode>();
    eng::rt::register_class<PlotTextNode>();
    eng::rt::register_class<PlotAnimNode>();
    eng::rt::register_class<EmotionNode>();
    eng::rt::register_class<AlertNode>();
    eng::rt::register_class<AddEffNode>();
}

namespace {

// Runs `fn` once at the dialog's next hide, unless the step is gone by then.
void OnNextHide(UIDialog& dialog, const StepRun& life, std::function<void()> fn) {
    // Only the token is captured, not the StepRun, because the listener can outlive the step; `fn`
    // holds the step's `this` and may run only while the token is current.
    const auto alive = life.Token();
    dialog.onHide.AddListener(UIBase::VoidEvent::Handler([alive, fn = std::move(fn)] {
        if (StepRun::Current(alive)) fn();
    }));
}

// The language row's desc of `key`; none without a row.
std::string LanguageRowText(const std::string& key) {
    // Used for a log line, so these failures give empty text instead of an exception: a module
    // that cannot be had, no language map, or no row for the key.
    std::shared_ptr<TilemapModule> module;
    try {
        module = Modules::Get<TilemapModule>();
    } catch (const std::exception&) {
        return {};
    }
    if (!module || !module->cache_t_language_map()) return {};
    auto row = module->cache_t_language_map()->Get(key);
    return row ? row->desc : std::string();
}

}  // namespace

// ---------------------------------------------------------------- story text

std::string PlotTextNode::log() const { return "播放剧情:" + LanguageRowText(title); }

void PlotTextNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    // Both fields hold language keys, which become text only when the step logs or shows them.
    title = LogicUtils::TryGetString(reader, "title", "");
    desc = LogicUtils::TryGetString(reader, "desc", "");
}

eng::Json PlotTextNode::Write() const {
    eng::Json j = WriteBase();
    j["title"] = title;
    j["desc"] = desc;
    return j;
}

void PlotTextNode::OnStart(IStepRunner*) {
    auto dialog = Dialogs::AdventureMaskDialog();
    if (!dialog || IsNone(dialog)) {
        // No dialog to wait for: the story is skipped rather than waited on for ever.
        eng::log::error("剧情文字: no story dialog");
        status = EStatus::SUCCESS;
        return;
    }
    // The listener goes on before the dialog is shown, so a hide during the showing is not missed.
    OnNextHide(*dialog, life_, [this] { status = EStatus::SUCCESS; });
    eng::rt::Args args{TilemapModule::LanguageText(title), TilemapModule::LanguageText(desc)};
    UIUtils::ShowModal(dialog, &args);
}

// ---------------------------------------------------------------- story animation

void PlotAnimNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    path = LogicUtils::TryGetString(reader, "path", "");
}

eng::Json PlotAnimNode::Write() const {
    eng::Json j = WriteBase();
    j["path"] = path;
    return j;
}

// Same pattern as the story text, but the dialog goes up through Show and not ShowModal.
void PlotAnimNode::OnStart(IStepRunner*) {
    auto dialog = Dialogs::PlotAnimDialog();
    if (!dialog || IsNone(dialog)) {
        eng::log::error("剧情动画: no story animation dialog");
        status = EStatus::SUCCESS;
        return;
    }
    OnNextHide(*dialog, life_, [this] { status = EStatus::SUCCESS; });
    eng::rt::Args args{std::string(kStory)};
    UIUtils::Show(dialog, &args);
}

// ---------------------------------------------------------------- emotion

std::string EmotionNode::log() const {
    // `id` is either a marker, #self or #current, or a map item's id; for an item the readable
    // `tag` is logged.
    const std::string who = id == "#self" ? "玩家" : (id == "#current" ? "本事件" : tag);
    std::string name;
    // The number is matched against the enum's members to get a name; a number without a member is
    // logged as it is.
    for (const auto& [member, value] : eng::rt::EnumNames<Emotion>::members())
        if (value == static_cast<int64_t>(emotion)) name = member;
    if (name.empty()) name = std::to_string(static_cast<int32_t>(emotion));
    // fmt prints 1.5 as 1.5, where std::to_string would give 1.500000.
    return "表情: " + who + ", " + name + ", " + fmt::format("{}", duration) + "秒";
}

void EmotionNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    id = LogicUtils::TryGetString(reader, "id", "");
    tag = LogicUtils::TryGetString(reader, "tag", "");
    emotion = static_cast<Emotion>(LogicUtils::TryGetInt(reader, "emotion", 0));
    duration = LogicUtils::TryGetFloat(reader, "duration", 0);
}

eng::Json EmotionNode::Write() const {
    eng::Json j = WriteBase();
    j["id"] = id;
    j["tag"] = tag;
    j["emotion"] = static_cast<int32_t>(emotion);
    j["duration"] = duration;
    return j;
}

void EmotionNode::OnStart(IStepRunner*) {
    // The step does not wait for the bubble. Each early return below also leaves it at SUCCESS, so
    // a missing target or a failed creation only means that no bubble appears.
    status = EStatus::SUCCESS;
    eng::Transform* target = nullptr;
    auto map = Dialogs::TilemapDialog();
    // The target is the local player, the unit of the running flow, or the map item with this id.
    // The first and the last need the map dialog; the second does not.
    if (id == "#self") {
        if (map && map->LocalPlayerCtrl && map->LocalPlayerCtrl->transform)
            target = map->LocalPlayerCtrl->transform.get();
    } else if (id == "#current") {
        FlowBaseItem* runner = FlowManager::current();
        TileUnitItem* unit = runner ? runner->unit() : nullptr;
        if (unit && unit->transform) target = unit->transform.get();
    } else if (map) {
        if (auto unit = map->GetMapItemByItemId(id); unit && unit->transform) target = unit->transform.get();
    }
    if (!target) return;
    std::shared_ptr<MapItemUI_Emotion> bubble;
    try {
        bubble = UIUtils::CreateUIElementWithParams<MapItemUI_Emotion>(
            target, MapItemUI_Emotion::kPath,
            {eng::rt::Any::enumeration(eng::rt::type_of<Emotion>(), static_cast<int64_t>(emotion))});
    } catch (const eng::Exception& e) {
        eng::log::error(e.full_text());
        return;
    }
    if (!bubble || !bubble->gameObject) return;
    // The bubble can be gone before its time is up, and the check on `shown` then makes the
    // callback do nothing. Nothing of the step is captured, so the timer may outlast it.
    eng::Ref<eng::SceneObject> shown(bubble->gameObject.get());
    eng::tween::sequence()->append_interval(duration).append_callback([shown] {
        if (shown) eng::destroy(*shown);
    });
}

// ---------------------------------------------------------------- toast

std::string AlertNode::log() const { return "提示框:" + TilemapModule::LanguageText(text); }

void AlertNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    text = LogicUtils::TryGetString(reader, "text", "");
}

eng::Json AlertNode::Write() const {
    eng::Json j = WriteBase();
    j["text"] = text;
    return j;
}

// `text` is a language key, resolved as the toast goes up; log() resolves it the same way.
void AlertNode::OnStart(IStepRunner*) { AlertManager::ShowMini(TilemapModule::LanguageText(text), kToastSeconds); }

// ---------------------------------------------------------------- map effect

const std::vector<std::string>& AddEffNode::operators() {
    // Built once and handed out by reference. The names must match the table in EffectOf: one
    // listed here only would find no effect.
    static const std::vector<std::string> names{BOMB, PET_TRANSFER, PET_TREAT, ROLE_CHANGE, ROLE_RETREAT};
    return names;
}

// Compares by content, since `op` is a std::string. An unknown name gives an empty path, which
// OnStart treats as nothing to play.
std::string AddEffNode::EffectOf(const std::string& op) {
    static const std::pair<const char*, const char*> table[] = {
        {BOMB, "BuildOut/Art/EffectUI_q41/ef_ui_gwzs.prefab"},
        {PET_TRANSFER, "BuildOut/Art/EffectUI_q41/ef_ui_lingshou_chuansong.prefab"},
        {PET_TREAT, "BuildOut/Art/EffectUI_q41/ef_ui_lingshou_zhiliao.prefab"},
        {ROLE_CHANGE, "BuildOut/Art/EffectUI_q41/ef_ui_bianhuan.prefab"},
        {ROLE_RETREAT, "BuildOut/Art/EffectUI_q41/ef_ui_chetui.prefab"},
    };
    for (const auto& [name, path] : table)
        if (op == name) return path;
    return {};
}

void AddEffNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    _operator = LogicUtils::TryGetString(reader, "_operator", "");
}

eng::Json AddEffNode::Write() const {
    eng::Json j = WriteBase();
    j["_operator"] = _operator;
    return j;
}

void AddEffNode::OnStart(IStepRunner*) {
    // The mask goes up first, so both ways out have to take it down: the early return below and
    // the callback of PlayOnce.
    mask_ = AlertManager::ShowLoading();
    const std::string effect = EffectOf(_operator);
    FlowBaseItem* runner = FlowManager::current();
    eng::SceneObject* go = runner ? runner->gameObject.get() : nullptr;
    // An inactive object counts like a missing one: the step ends at once instead of waiting for
    // particles on it.
    if (!go || !go->active_in_hierarchy() || effect.empty()) {
        AlertManager::HideLoading(mask_);
        status = EStatus::SUCCESS;
        return;
    }
    auto& player = go->require<ParticleEffectPlayCtrl>();
    // A retreat also fades the pictures: each Image and RawImage found goes to alpha 0 in 1 s with
    // its colour kept, so (1, 1, 1, 0.8) ends as (1, 1, 1, 0). The fade runs beside the effect and
    // is not waited for.
    if (_operator == ROLE_RETREAT) {
        std::vector<eng::Graphic*> images;
        for (auto* image : go->get_all_in_children<eng::Image>()) images.push_back(image);
        for (auto* image : go->get_all_in_children<eng::RawImage>()) images.push_back(image);
        for (eng::Graphic* g : images) {
            eng::Color c = g->color;
            c.a = 0;
            eng::tween::color(*g, c, 1);
        }
    }
    const auto alive = life_.Token();
    // Copied because the callback must close the mask even when the step is gone; `this` is
    // touched only after the token check.
    const std::string mask = mask_;
    player.PlayOnce(effect, ZRCallBackVoid([this, alive, mask] {
                        AlertManager::HideLoading(mask);
                        if (StepRun::Current(alive)) status = EStatus::SUCCESS;
                    }));
}
