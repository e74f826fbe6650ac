/*
 * Builds the museum's item screens: the list entry, the item panel inside its paging dialog, and
 * the result dialogs for activation and upgrade. A click on an entry either starts an activation,
 * when the item is not owned but affordable, or opens the info dialog, which hosts the panel.
 * Activation runs as a chain of callbacks: submit dialog, server request, storing the reply,
 * fly-in effect, result dialog, story dialogue, map check. Upgrades start in the panel, which
 * reads its data again from the museum module once the reply arrives. Property lines are appended
 * to their group, so a group has to be cleared before it is filled again.
 */
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "modes/collection/museum/screens/MuseumItemScreens.h"

#include <fmt/format.h>

#include "data/ConfigTables.h"
#include "data/ZRLanguageText.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "flow/steps/ResourceFlyIn.h"
#include "flow/steps/RewardSteps.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRObjectFinder.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/CollectionDialogs.h"
#include "modes/collection/museum/screens/MuseumAnimalScreens.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/BuffModule.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "presentation/audio/AudioManager.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/bindings/Museum.h"
#include "ui/bindings/generated/Museum.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/UIEffect.h"
#include "ui/text/MagicText.h"
#include "ui/widgets/StyledButtons.h"
#include "ui/widgets/UIButton.h"

namespace {

constexpr const char* kMuseumItemAtlas = "CommonAtlas";
constexpr const char* kMuseumQuestionAtlas = "MuseumItem";
constexpr const char* kMuseumQuestion = "icon_question";
// Holds the circle_green and circle_gray markers that StaticLines puts in front of a property.
constexpr const char* kMuseumLineAtlas = "Museum";

// The item picture: "img" of the item's resource row (type 13).
std::string MuseumItemPicture(const MuseumInfo& info) {
    // The id goes into the query as text, like the type. Without a matching row the picture name
    // is empty.
    const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_resourece_info", {"r_type", "r_id"}, {"13", info.id});
    return row ? (*row)["img"] : std::string();
}

void MuseumItemSprite(eng::Image* image, const std::string& atlas, const std::string& sprite) {
    if (image) ZRResourcesHelper::LoadSpriteToImage(image, atlas, sprite);
}

// The rarity number is part of the sprite name: rarity 3 gives "award_frame_3".
std::string MuseumRarityFrame(const MuseumInfo& info) { return "award_frame_" + std::to_string(info.rarity); }

// Sets the text even when the label ends up hidden. Leaving out `shown` keeps the active state as
// it is, which differs from passing false.
void MuseumLabel(const Hot<UILabel>& label, const std::string& text, std::optional<bool> shown = std::nullopt) {
    auto l = label.lock();
    if (!l || IsNone(l)) return;
    l->set_content(text);
    if (shown && l->gameObject) l->gameObject->set_active(*shown);
}

void MuseumButtonShown(const Hot<UIButton>& button, bool shown) {
    auto b = button.lock();
    if (b && !IsNone(b) && b->gameObject) b->gameObject->set_active(shown);
}

// Gives null when the widget is gone, which MuseumItemSprite accepts. Other users of the pointer
// have to test it themselves.
eng::Image* MuseumImageOf(const Hot<UIImage>& image) {
    auto i = image.lock();
    return i && !IsNone(i) ? i->image() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- shared pieces

namespace museum_screens {

// Turns an exception from the module lookup into null, so callers in this code test the pointer
// instead of catching.
std::shared_ptr<MuseumModule> Module() {
    try {
        return Modules::MuseumModule();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The line element carries two layouts, Type1 for growth and Type2 for static text. One is shown,
// the other hidden, and the label and effect are taken from the same side. Returns null when there
// is no parent or the element could not be created.
std::shared_ptr<UIWrapper::UIWrapper_PropItemDesc> AddLine(eng::Transform* parent, LineStyle style,
                                                           const std::string& text, bool quiet, bool flash,
                                                           int fontSize) {
    if (!parent) return nullptr;
    std::shared_ptr<UIWrapper::UIWrapper_PropItemDesc> line;
    eng::guarded("PropItemDesc", [&] { line = UIWrapper::UIWrapper_PropItemDesc::CreateWrapper(parent); });
    if (!line) return nullptr;
    const bool growth = style == LineStyle::Growth;
    UIUtils::SetShown(line->Type1, growth);
    UIUtils::SetShown(line->Type2, !growth);
    const eng::Ref<eng::Text>& label = growth ? line->Text_Porp_Desc : line->Text_Desc;
    if (label) {
        // MagicText is disabled before the text is set below, so it is already off when a quiet
        // line receives its content.
        if (quiet)
            if (auto* magic = label->owner().get<MagicText>()) magic->set_enabled(false);
        // A size of zero or less keeps the font size the element came with.
        if (fontSize > 0) label->font_size = fontSize;
    }
    UIUtils::SetText(label, text);
    if (flash)
        if (const auto& effect = growth ? line->Type1Effect : line->Type2Effect) effect->Play();
    return line;
}

namespace {

std::vector<std::shared_ptr<const config_t_player_prop>> MuseumLineProps(const std::string& ids) {
    const auto buffs = Modules::BuffModule();
    return buffs ? buffs->GetListProp(ids) : std::vector<std::shared_ptr<const config_t_player_prop>>{};
}

// A level that does not parse becomes nullopt, so one bad entry in the configuration does not stop
// the rest of the list.
std::optional<int> MuseumLevelNumber(const std::string& text) {
    try {
        return eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Pairs properties and unlock levels by position. With levels "1;5;10" and level 5, the first two
// lines are green and the third is gray; with playAnim just the second flashes, because 5 is
// exactly its level. A property without a usable level is logged and shown as locked.
void StaticLines(eng::Transform* parent, const std::string& staticProps, const std::string& unlockLevels, int level,
                 bool playAnim) {
    const auto props = MuseumLineProps(staticProps);
    const std::vector<std::string> levels = HotHelper::Split(unlockLevels, ';');
    for (size_t i = 0; i < props.size(); ++i) {
        const std::string levelText = i < levels.size() ? levels[i] : std::string();
        const std::optional<int> needed = MuseumLevelNumber(levelText);
        if (!needed) eng::log::warning(fmt::format("museum: static prop {} has no unlock level \"{}\"", props[i]->id, levelText));
        const bool unlocked = needed && level >= *needed;
        // The first argument opens a colour tag and a bracket, and nothing here closes them, so
        // the language text has to supply both ends.
        const std::string text =
            CompositeFormat::FillPlaceholders(HotBehaviour::LANG(957), {unlocked ? "<color=#008000>[" : "<color=#8E8787>[",
                                                                         levelText, props[i]->desc});
        // Equality, not >=, limits the flash to what this very level unlocked; properties from
        // earlier levels stay still.
        auto line = AddLine(parent, LineStyle::Static, text, true, playAnim && needed && level == *needed);
        if (line && line->Circle)
            MuseumItemSprite(line->Circle.get(), kMuseumLineAtlas, unlocked ? "circle_green" : "circle_gray");
    }
}

// Shows the value at the current level and, below the maximum, what one more level adds. At level
// 3 of 10 the green part is "+ " and the value for one level; at 10 of 10 it is empty.
void GrowthLines(eng::Transform* parent, const std::string& growthProps, int level, int maxLevel, bool playAnim) {
    for (const auto& prop : MuseumLineProps(growthProps)) {
        const std::string increment = level < maxLevel ? "+ " + MuseumModule::PropValueDesc(*prop, 1) : std::string();
        AddLine(parent, LineStyle::Growth,
                "<color=#89532D>" + MuseumModule::PropDesc(*prop, level) + "</color><color=#008000>" + increment +
                    "</color>",
                true, playAnim);
    }
}

// With `increment` the given level is the one already reached, so the text starts one level lower:
// for level 5 it shows the value at level 4 plus one level's gain. Without it the value at `level`
// itself is shown.
void ResultLines(eng::Transform* parent, const std::string& growthProps, int level, bool increment) {
    for (const auto& prop : MuseumLineProps(growthProps)) {
        std::string text = "<color=#89532D>" + MuseumModule::PropDesc(*prop, increment ? level - 1 : level) + "</color>";
        if (increment) text += "<color=#008000> +" + MuseumModule::PropValueDesc(*prop, 1) + "</color>";
        AddLine(parent, LineStyle::Growth, text, false, false, kResultFontSize);
    }
}

// Finds the static property unlocked exactly at `level`, for the upgrade dialog. The comparison is
// on text, so "5" matches level 5 but "05" does not, unlike StaticLines, which parses the numbers.
// The first match wins, and the search ends with the shorter of the two lists.
std::optional<std::string> UnlockedAt(const std::string& staticProps, const std::string& unlockLevels, int level) {
    const auto props = MuseumLineProps(staticProps);
    const std::vector<std::string> levels = LogicUtils::Explode(unlockLevels, ";");
    for (size_t i = 0; i < props.size() && i < levels.size(); ++i)
        if (levels[i] == std::to_string(level)) return props[i]->desc;
    return std::nullopt;
}

// Has to run before a group is filled a second time, since AddLine creates a new element on each
// call and the old lines would remain.
void ClearLines(const eng::Ref<eng::SceneObject>& group) {
    if (group) LogicUtils::ClearAllOldContents(group->transform(), true);
}

// Levels below 1 give an empty text: 0 shows nothing, 3 shows "lv3".
std::string LevelText(int level) { return level < 1 ? std::string() : "lv" + std::to_string(level); }

// Shows the first cost record and returns whether the player can pay it. `item` belongs to the
// caller and is passed back in: the first call creates it, later calls reuse it. False also covers
// a missing cost or a missing resource module, so a caller can use the result directly as
// permission to upgrade.
bool ShowFirstCost(const eng::Ref<eng::SceneObject>& anchor, const std::optional<std::vector<ResRecord>>& costs,
                   std::shared_ptr<ResCostItem>& item) {
    // The pointer can outlive its scene object, so being set is not enough to reuse it.
    const bool live = item && !IsNone(item) && item->gameObject;
    if (!costs || costs->empty()) {
        // No cost row (the top level included): nothing to show, nothing to pay.
        if (live) item->gameObject->set_active(false);
        return false;
    }
    const ResRecord& first = costs->front();
    if (!live) {
        const auto award = AwardData::InitParse(static_cast<ResourceType>(first.type), first.id, first.count, 0);
        if (anchor && award)
            eng::guarded("ResCostItem",
                         [&] { item = ResCostItem::Show(&anchor->transform(), *award, false, true, true, true); });
    } else {
        // An earlier call without a cost may have hidden the item, so it is switched on again
        // before the count changes.
        item->gameObject->set_active(true);
        item->RefreshCount(first.count);
    }
    const auto resources = Modules::ResourceModule();
    return resources && resources->CheckResEnough(std::vector<ResRecord>{first});
}

// Restarts the head animation and shows the flash child for kHeadFlashSeconds. The caller keeps
// the timer and must cancel it when it goes away.
void FlashHead(const eng::Ref<eng::SceneObject>& head, std::shared_ptr<ZRTimer>& timer, HotBehaviour* owner) {
    // The old timer goes first. Left running, it would hide the flash partway through the new one
    // when two upgrades follow each other quickly.
    ZRTimer::Cancel(timer);
    timer = nullptr;
    if (!head) return;
    if (auto* animation = head->get<ZRUIAnimation>()) animation->PlayAnimation();
    eng::SceneObject* flash = ZRObjectFinder::FindChild(head.get(), kHeadFlash);
    if (!flash) return;
    flash->set_active(true);
    // The lambda holds a Ref and tests it, because the flash object may be destroyed before the
    // delay runs out.
    eng::Ref<eng::SceneObject> ref(flash);
    timer = ZRTimer::Delay(
        kHeadFlashSeconds,
        [ref] {
            if (ref) ref->set_active(false);
        },
        false, owner);
}

std::shared_ptr<eng::Material> GrayMaterial() { return CommonButton::NewGrayMaterial(); }

// Runs the fly-in as a coroutine on the tile unit. The target is given as a function over a weak
// pointer, so a unit that has disappeared meanwhile yields null instead of a dangling object.
void PlayEffect(TileUnitItem& unit, const std::vector<ResRecord>& records, eng::Vec2 anchored,
                std::function<void()> callBack) {
    std::weak_ptr<TileUnitItem> weak = WeakOf(&unit);
    unit.StartCoroutine(resource_fly_in::Play(
        std::weak_ptr<UIBase>(weak), records, {resource_fly_in::StartPoint::ScreenOffset, anchored},
        [weak]() -> eng::SceneObject* {
            auto u = weak.lock();
            return u && !IsNone(u) ? u->content() : nullptr;
        },
        std::move(callBack)));
}

namespace {

// Last stage of an activation: result dialog, then the story dialogue, then a check of the map
// units.
void MuseumShowResult(const std::shared_ptr<Activation>& activation, const eng::rt::Any& record) {
    const std::string dialogue = activation->dialogue;
    // The dialogue id is copied, so the closure does not depend on the activation object when the
    // dialog is closed later.
    auto closed = [dialogue] {
        AdvInteractionDialogCtrl::Show(
            dialogue,
            [] {
                if (auto map = Dialogs::TilemapDialog()) map->CheckAllUnits();
            },
            {});
    };
    std::shared_ptr<UIDialog> dialog = activation->resultDialog ? activation->resultDialog() : nullptr;
    // Without a result dialog nobody would call `closed`, so it is called here and the dialogue
    // and map check still take place.
    if (!dialog) {
        closed();
        return;
    }
    // The order must match the parameter marks of the result dialog: the stored record at 0, the
    // close callback at 1.
    const eng::rt::Args args{record, eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(closed),
                                                         eng::rt::type_of<ZRCallBackVoid>())};
    UIUtils::ShowBlur(dialog, &args);
}

}  // namespace

// Runs the activation from the submit dialog to the result. Activation is taken by value because
// the museum dialog is hidden first and its entries go with it, so nothing in here may point back
// into an entry.
void Activate(Activation activation) {
    if (auto museum = Dialogs::MuseumDialog(); museum && !IsNone(museum)) museum->Hide();
    std::vector<ResRecord> records;
    try {
        // A cost that yields no value becomes an empty list, while a malformed one throws and ends
        // the activation before anything is sent.
        records = ResRecord::GetRecordsByStr(activation.cost).value_or(std::vector<ResRecord>{});
    } catch (const std::exception&) {
        eng::log::error("奖励数据格式不对！配置项：" + activation.cost);
        return;
    }
    // The callbacks below run after this function has returned, so they share one heap copy.
    // `activation` is moved from here on and must not be read again.
    auto shared = std::make_shared<Activation>(std::move(activation));
    auto confirmed = [shared, records](bool ok) {
        // Declining the submit dialog ends the sequence before any request goes out.
        if (!ok) return;
        RpcClient* rpc = RpcClient::inst();
        if (!rpc) {
            eng::log::error(std::string(shared->command) + ": no server connection");
            return;
        }
        rpc->RpcWait(
            shared->command, {{"id", shared->id}, {"map_id", shared->areaId}},
            ZRCallBackobject([shared, records](const eng::Json& reply) {
                const eng::Json empty = eng::Json::object();
                // A reply without "subRes" is parsed as an empty object, so the missing key is not
                // looked up.
                AwardData::Parse(reply.is_object() && reply.contains("subRes") ? reply["subRes"] : empty, "subResource");
                // Storing comes before the effect and the dialogs, so the record is in place when
                // the result dialog shows it and the map units are checked. Without a store
                // function the record is empty.
                const eng::rt::Any record = shared->store ? shared->store(reply) : eng::rt::Any();
                auto map = Dialogs::TilemapDialog();
                // Looked up when the reply arrives, not when the request is sent, since the player
                // may have changed maps in between.
                auto unit = map ? map->GetMapItemByTileId(shared->tileId) : nullptr;
                if (!unit || IsNone(unit)) {
                    // Nowhere to fly to (another map is shown): the sequence goes on.
                    eng::log::warning(fmt::format("museum: no unit at tile {} for the activation effect", shared->tileId));
                    MuseumShowResult(shared, record);
                    return;
                }
                // The result waits for the end of the fly-in, so the dialog does not cover the
                // effect.
                PlayEffect(*unit, records, shared->anchored, [shared, record] { MuseumShowResult(shared, record); });
            }),
            ZRCallBackString([shared](const std::string& error) {
                // A refused request ends here: nothing is stored and no result or dialogue
                // follows.
                eng::log::error(std::string(shared->command) + ": " + error);
            }));
    };
    if (!ShowSubmitResourceDialog(records, shared->cost, confirmed))
        eng::log::error("museum: the submission dialog is missing for " + shared->id);
}

}  // namespace museum_screens

// ---------------------------------------------------------------- item entry

void MuseumItemCtrl::RegisterMembers(eng::rt::ClassBuilder<MuseumItemCtrl>& c) {
    (void)c;
    // The indices are the positions in the argument list that Create builds, so a change of order
    // has to be made in both places.
    UIParamAttribute::Mark(0, &MuseumItemCtrl::_staticData, "_staticData");
    UIParamAttribute::Mark(1, &MuseumItemCtrl::_data, "_data");
}

// Creates one list entry. Null `data` means the item is not owned; null arguments are passed as
// empty values to keep the positions. The result is null if creation fails.
std::shared_ptr<MuseumItemCtrl> MuseumItemCtrl::Create(eng::Transform* parent,
                                                       const std::shared_ptr<const MuseumInfo>& info,
                                                       const std::shared_ptr<MuseumItemData>& data) {
    std::shared_ptr<MuseumItemCtrl> entry;
    eng::guarded("MuseumItem", [&] {
        // The const is cast away because boxing takes a non-const pointer; OnBind reads the
        // configuration through a const reference.
        const eng::rt::Args args{
            info ? eng::rt::Any::boxed(std::const_pointer_cast<MuseumInfo>(info), eng::rt::type_of<MuseumInfo>())
                 : eng::rt::Any(),
            data ? eng::rt::Any::boxed(data, eng::rt::type_of<MuseumItemData>()) : eng::rt::Any()};
        entry = UIUtils::CreateUIElementWithParams<MuseumItemCtrl>(parent, kPath, args);
    });
    return entry;
}

void MuseumItemCtrl::OnCreate() {
    if (!gameObject) return;
    // Binding comes first because the click listener and OnBind both need the wrapper; without it
    // the entry stays inert.
    eng::guarded("MuseumItem", [&] { wrapper_ = UIWrapper::UIWrapper_MuseumItem::BindValue(*gameObject); });
    if (!wrapper_) return;
    if (auto button = wrapper_->Btn_Onclick.lock()) {
        // The listener holds a weak pointer, so the button does not keep its own entry alive.
        auto weak = museum_screens::WeakOf(this);
        button->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickInfo();
        });
    }
}

// Picks one of three looks. An owned item shows its picture, level and name, with the red dot left
// to the module. One not owned but affordable shows picture and name in gray with the dot on.
// Anything else shows a question mark and the unlock name.
void MuseumItemCtrl::OnBind() {
    _isCan = false;
    if (!wrapper_ || !_staticData) return;
    const MuseumInfo& info = *_staticData;
    eng::Image* icon = MuseumImageOf(wrapper_->Image_Icon);
    eng::Image* rarity = MuseumImageOf(wrapper_->Iamge_Rarity);
    UIUtils::SetShown(wrapper_->GO_Red_Anchor, false);
    // A former binding may have left the gray material on the images, so it is removed before the
    // new state is chosen.
    for (eng::Image* image : {icon, rarity})
        if (image) image->material = {};
    const auto module = museum_screens::Module();
    // For an item without data, the module's red point check stands for "can be activated now".
    // Without a module the item falls back to the question mark.
    const bool affordable = !_data && module && module->CheckRedPoint(nullptr, info);
    if (_data || affordable) {
        MuseumItemSprite(icon, kMuseumItemAtlas, MuseumItemPicture(info));
        MuseumItemSprite(rarity, kMuseumItemAtlas, MuseumRarityFrame(info));
        if (rarity) rarity->owner().set_active(true);
        MuseumLabel(wrapper_->Text_Level, _data ? museum_screens::LevelText(_data->level) : std::string(), _data != nullptr);
        MuseumLabel(wrapper_->Text_Name, info.name);
        UIUtils::SetShown(wrapper_->GO_Red_Anchor, _data ? module && module->CheckRedPoint(_data.get(), info) : true);
    } else {
        MuseumItemSprite(icon, kMuseumQuestionAtlas, kMuseumQuestion);
        if (rarity) rarity->owner().set_active(false);
        MuseumLabel(wrapper_->Text_Level, "", false);
        MuseumLabel(wrapper_->Text_Name, info.unlock_name);
    }
    // Remembered for OnClickInfo, which chooses between activation and the info dialog by it.
    _isCan = affordable;
    if (_isCan) {
        // One grey material for both images, kept by the entry.
        grayMaterial_ = museum_screens::GrayMaterial();
        for (eng::Image* image : {icon, rarity})
            if (image && grayMaterial_) image->material = eng::Ref<eng::Material>(grayMaterial_.get());
    }
}

// An affordable, not yet owned item starts the activation; an owned or unknown one opens the info
// dialog.
void MuseumItemCtrl::OnClickInfo() {
    if (!_staticData) return;
    if (_isCan) {
        const auto module = museum_screens::Module();
        // The configuration again by id: the entry goes with the museum dialog.
        const auto info = module ? module->GetMuseum(_staticData->id) : nullptr;
        if (!info) return;
        museum_screens::Activation activation;
        activation.command = museum_screens::kItemActivationCmd;
        activation.id = info->id;
        activation.areaId = info->area_id;
        activation.cost = info->activation_cost;
        activation.dialogue = info->dialogID;
        activation.tileId = info->tileId;
        // The store function runs after the server replied, when this entry may be gone, so it
        // captures a copy of the id and not `this`.
        const std::string id = info->id;
        activation.store = [id](const eng::Json& reply) {
            // One object serves both sides: it is put into the module under the item id and also
            // handed to the result dialog as its first argument.
            auto data = std::make_shared<MuseumItemData>();
            data->Read(reply);
            if (auto m = museum_screens::Module()) m->museumDatas.Set(id, data);
            return eng::rt::Any::boxed(data, eng::rt::type_of<MuseumItemData>());
        };
        activation.resultDialog = [] { return UIDialog::CreateDialog<MuseumItemActivationDialog>(); };
        museum_screens::Activate(std::move(activation));
        return;
    }
    // The dialog pages by stepping through numbers, so the text id must be numeric; otherwise the
    // click is logged and dropped.
    int id = 0;
    try {
        id = eng::cs::parse_int32(_staticData->id);
    } catch (const std::exception&) {
        eng::log::error("museum: the item id is no number: " + _staticData->id);
        return;
    }
    if (auto dialog = UIDialog::CreateDialog<MuseumItemInfoDialog>()) {
        // Open type, id and type, in the order the dialog marks them. The 1 turns on paging and
        // the refresh of the museum list on closing.
        const eng::rt::Args args{static_cast<int>(MuseumOpenType::MuseumItem), id, 1};
        UIUtils::ShowBlur(dialog, &args);
    }
}

// ---------------------------------------------------------------- item panel

void MuseumItemInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<MuseumItemInfoCtrl>& c) { (void)c; }

// Creates the panel and fills it at once. The refresh flag starts false and turns true with the
// first upgrade, which tells the dialog to check the map on closing.
std::shared_ptr<MuseumItemInfoCtrl> MuseumItemInfoCtrl::Show(eng::Transform* parent,
                                                             std::shared_ptr<const MuseumInfo> info) {
    std::shared_ptr<MuseumItemInfoCtrl> panel;
    eng::guarded("MuseumItemInfo", [&] {
        eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(parent, kPath);
        if (go) panel = HotGameObjectExt::AddHotComponent<MuseumItemInfoCtrl>(*go);
    });
    if (!panel) return nullptr;
    panel->isRefreshMap_ = false;
    panel->Init(std::move(info));
    return panel;
}

void MuseumItemInfoCtrl::OnCreate() {
    if (gameObject)
        eng::guarded("MuseumItemInfo", [&] { wrapper_ = UIWrapper::UIWrapper_MuseumItemInfo::BindValue(*gameObject); });
}

void MuseumItemInfoCtrl::OnDispose() {
    // The flash ends with the panel.
    ZRTimer::Cancel(timer);
    timer = nullptr;
}

// Loads an item into the panel, both on creation and when paging. It does not clear old property
// lines; RefreshItem does that first.
void MuseumItemInfoCtrl::Init(std::shared_ptr<const MuseumInfo> info) {
    _info = std::move(info);
    const auto module = museum_screens::Module();
    // Null means not owned, and the whole panel layout follows from it.
    itemData = _info && module ? module->GetData(_info->id) : nullptr;
    if (wrapper_)
        if (auto button = wrapper_->Btn_Upgrade.lock()) {
            // Init runs again for each item paged to. Without removing the old listener, one click
            // would send an upgrade for every item loaded so far.
            button->onClick().remove_all_listeners();
            auto weak = museum_screens::WeakOf(this);
            button->onClick().add_listener([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->ItemUpgrade();
            });
        }
    InitUI();
}

void MuseumItemInfoCtrl::InitUI() {
    if (!wrapper_ || !_info) return;
    UIUtils::SetShown(wrapper_->GO_Have_Item, itemData != nullptr);
    UIUtils::SetShown(wrapper_->GO_Not_Have_Item, itemData == nullptr);
    // The remaining steps need the item data, so an item not owned stops after its question mark
    // page.
    if (!itemData) {
        SetNotHaveUI();
        return;
    }
    SetHaveItemUI();
    CheckState();
    ShowCost();
}

// Expects the wrapper and _info to be set; InitUI has checked both.
void MuseumItemInfoCtrl::SetNotHaveUI() {
    UIUtils::SetText(wrapper_->Text_Not_Have_Title, _info->unlock_name);
    UIUtils::SetText(wrapper_->Text_Source, _info->unlock_source);
    MuseumItemSprite(wrapper_->Image_Icon.get(), kMuseumQuestionAtlas, kMuseumQuestion);
}

void MuseumItemInfoCtrl::SetHaveItemUI() {
    UIUtils::SetText(wrapper_->Text_Name, _info->name);
    UIUtils::SetText(wrapper_->Text_Desc, _info->desc);
    UIUtils::SetText(wrapper_->Text_Desc_Title, LANG(978));
    UIUtils::SetText(wrapper_->Text_Prop_Title, LANG(979));
    UIUtils::SetText(wrapper_->Text_Level, museum_screens::LevelText(itemData->level));
    MuseumItemSprite(wrapper_->Image_Icon.get(), kMuseumItemAtlas, MuseumItemPicture(*_info));
    MuseumItemSprite(wrapper_->Image_Rarity.get(), kMuseumItemAtlas, MuseumRarityFrame(*_info));
    UIUtils::SetShown(wrapper_->Image_Rarity, true);
    if (auto button = wrapper_->Btn_Upgrade.lock(); button && button->gameObject)
        if (auto* caption = button->gameObject->get_in_children<HotText>(true)) caption->text = LANG(980);
    // No animation here: the flash is kept for a level gained while the panel is open, which
    // RefreshUI shows.
    ShowItemStaticProp(false);
    ShowItemgrowthrareProps(false);
}

// At level 9 of 10 the button and cost are visible; at 10 of 10 they give way to the maximum sign.
void MuseumItemInfoCtrl::CheckState() {
    const bool below = itemData && itemData->level < _info->maxlevel;
    UIUtils::SetShown(wrapper_->GO_Btn_Anchor, below);
    UIUtils::SetShown(wrapper_->GO_Cost_Anchor, below);
    UIUtils::SetShown(wrapper_->GO_Level_Max, !below);
}

// Also decides _canUpgrade, so it has to run after each change of level or item. Without costs the
// cost item is hidden and upgrading is refused.
void MuseumItemInfoCtrl::ShowCost() {
    const auto module = museum_screens::Module();
    _canUpgrade = museum_screens::ShowFirstCost(
        wrapper_->GO_Cost_Anchor, module ? module->GetUpgradeCosts(itemData.get()) : std::nullopt, _item);
}

// Appends to its group and reads _info unchecked, so the caller must have cleared the group and
// tested _info. The same holds for the growth lines below.
void MuseumItemInfoCtrl::ShowItemStaticProp(bool playAnim) {
    if (!wrapper_->GO_prop_2 || !itemData) return;
    museum_screens::StaticLines(&wrapper_->GO_prop_2->transform(), _info->static_props, _info->unlock_level,
                                itemData->level, playAnim);
}

void MuseumItemInfoCtrl::ShowItemgrowthrareProps(bool playAnim) {
    if (!wrapper_->GO_Prop_1 || !itemData) return;
    museum_screens::GrowthLines(&wrapper_->GO_Prop_1->transform(), _info->growthrare_props, itemData->level,
                                _info->maxlevel, playAnim);
}

// Updates what depends on the level and leaves name, description and pictures alone. The property
// lines are added anew, so Clear has to come before it.
void MuseumItemInfoCtrl::RefreshUI() {
    if (!wrapper_ || !_info || !itemData) return;
    UIUtils::SetText(wrapper_->Text_Level, museum_screens::LevelText(itemData->level));
    CheckState();
    ShowItemStaticProp(true);
    ShowItemgrowthrareProps(true);
    ShowCost();
}

void MuseumItemInfoCtrl::RefreshItem(std::shared_ptr<const MuseumInfo> info) {
    Clear();
    Init(std::move(info));
}

void MuseumItemInfoCtrl::Clear() {
    // Clear is also reached from callbacks that can come late, so a destroyed scene object is
    // tested as well as a null one.
    if (!gameObject || gameObject->destroyed() || !wrapper_) return;
    museum_screens::ClearLines(wrapper_->GO_Prop_1);
    museum_screens::ClearLines(wrapper_->GO_prop_2);
}

// Relies on _canUpgrade from the last ShowCost instead of checking the resources again, then tests
// the level before asking the module.
void MuseumItemInfoCtrl::ItemUpgrade() {
    if (!itemData || !_info) return;
    if (!_canUpgrade) {
        AlertManager::ShowMini(LANG(955));
        return;
    }
    if (itemData->level >= _info->maxlevel) {
        AlertManager::ShowMini(LANG(977));
        return;
    }
    const auto module = museum_screens::Module();
    if (!module) return;
    // The reply may arrive after the panel was closed; the weak pointer then drops it.
    auto weak = museum_screens::WeakOf(this);
    module->ItemUpgrade(_info->id, _info->area_id, ZRCallBackobject([weak](const eng::Json& reply) {
                            if (auto self = weak.lock(); self && !IsNone(self)) self->OnUpgraded(reply);
                        }));
}

// Redraws the panel after the server's reply. The data is fetched from the module again, so the
// new level shows only if the module has stored it before this callback.
void MuseumItemInfoCtrl::OnUpgraded(const eng::Json& reply) {
    Clear();
    isRefreshMap_ = true;
    const auto module = museum_screens::Module();
    itemData = module ? module->GetData(_info->id) : nullptr;
    // The award window appears when this upgrade reached the top level and the reply carries a
    // non-null "addRes".
    if (itemData && itemData->level == _info->maxlevel && reply.is_object() && reply.contains("addRes") &&
        !reply["addRes"].is_null()) {
        AwardData::List awards = AwardData::Parse(reply["addRes"], "addResource");
        std::shared_ptr<AwardReceiveDialog> dialog;
        eng::guarded("museum awards", [&] { dialog = AwardReceiveDialog::Show(LANG(912), awards, false); });
        if (dialog) {
            auto weak = museum_screens::WeakOf(this);
            dialog->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) {
                    // The RefreshUI at the end of OnUpgraded has already filled the groups by the
                    // time the award window closes, so they are cleared again; otherwise each line
                    // would appear twice.
                    self->Clear();
                    self->RefreshUI();
                }
            }));
        }
    }
    RefreshUI();
    if (wrapper_) museum_screens::FlashHead(wrapper_->GO_Head, timer, this);
}

// ---------------------------------------------------------------- info dialog

void MuseumItemInfoDialog::RegisterMembers(eng::rt::ClassBuilder<MuseumItemInfoDialog>& c) {
    (void)c;
    // Positions of the arguments passed by OnClickInfo: open type, id, type.
    UIParamAttribute::Mark(0, &MuseumItemInfoDialog::_openType, "_openType");
    UIParamAttribute::Mark(1, &MuseumItemInfoDialog::_id, "_id");
    UIParamAttribute::Mark(2, &MuseumItemInfoDialog::_type, "_type");
}

void MuseumItemInfoDialog::OnInit() {
    eng::guarded("MuseumItemInfoDialog", [&] {
        wrapper_ = UIWrapper::UIWrapper_MuseumItemInfoDialog::CreateWrapper(transform.get());
    });
    if (!wrapper_) return;
    // The wrapper's object becomes the dialog content, which the popup animation later works on.
    set_content(wrapper_->gameObject.get());
    auto weak = museum_screens::WeakOf(this);
    if (wrapper_->Btn_Close)
        wrapper_->Btn_Close->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
        });
    if (auto left = wrapper_->Btn_Left.lock())
        left->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickPageCut(true);
        });
    if (auto right = wrapper_->Btn_Right.lock())
        right->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickPageAdd(true);
        });
}

void MuseumItemInfoDialog::DoViewShonAnimation(Done callback) {
    if (wrapper_) UIUtils::PopupDialog(content(), {});
    // Reported as shown right after the popup starts, without waiting for it to end.
    callback();
    if (wrapper_) {
        // Both arrows start hidden. SetPageButtons shows them again if paging applies, so an
        // animal or a dialog with type 0 keeps them hidden.
        MuseumButtonShown(wrapper_->Btn_Left, false);
        MuseumButtonShown(wrapper_->Btn_Right, false);
    }
    InitData();
}

// Fills the dialog by open type. An item gets the panel and the paging bounds. An animal gets its
// own panel and leaves ctrl null, so the code that works on ctrl passes over it.
void MuseumItemInfoDialog::InitData() {
    const auto module = museum_screens::Module();
    eng::Transform* anchor = wrapper_ && wrapper_->GO_Anchor ? &wrapper_->GO_Anchor->transform() : nullptr;
    switch (static_cast<MuseumOpenType>(_openType)) {
        case MuseumOpenType::MuseumItem: {
            info = module ? module->GetMuseum(std::to_string(_id)) : nullptr;
            if (!info) {
                eng::log::error("museum: no item " + std::to_string(_id));
                return;
            }
            // Both values serve as inclusive id bounds for paging. The module needs no test here,
            // since `info` could not have been found without it.
            _min = module->GetMinItems(info->area_id);
            _total = module->GetAreaItems(info->area_id);
            if (!ctrl && anchor) ctrl = MuseumItemInfoCtrl::Show(anchor, info);
            InitBtn();
            return;
        }
        case MuseumOpenType::Animal:
            if (anchor)
                eng::guarded("MuseumAnimalInfo", [&] {
                    UIUtils::CreateUIElementWithParams<MuseumAnimalInfoCtrl>(anchor, kAnimalPanel,
                                                                             eng::rt::Args{eng::rt::Any(std::to_string(_id))});
                });
            return;
        default: eng::log::error("error type: " + std::to_string(_openType));
    }
}

void MuseumItemInfoDialog::InitBtn() {
    // Only a list entry of the museum dialog pages; the id stays.
    if (_type != 0) SetPageButtons();
}

namespace {

// The next id from `from` in the direction `step` within [min, total] that
// has a row; none past the ends.
std::optional<int> MuseumPageTarget(int from, int step, int min, int total) {
    const auto module = museum_screens::Module();
    if (!module) return std::nullopt;
    // Gaps in the ids are skipped. From 4 with step 1, bounds 1 to 7 and no row for 5, the result
    // is 6; from 7 the loop does not run and there is no target.
    for (int id = from + step; id >= min && id <= total; id += step)
        if (module->GetMuseum(std::to_string(id))) return id;
    return std::nullopt;
}

}  // namespace

// An arrow is visible exactly when Page would find a target in its direction, as both use the same
// search.
void MuseumItemInfoDialog::SetPageButtons() {
    if (!wrapper_) return;
    MuseumButtonShown(wrapper_->Btn_Left, MuseumPageTarget(_id, -1, _min, _total).has_value());
    MuseumButtonShown(wrapper_->Btn_Right, MuseumPageTarget(_id, 1, _min, _total).has_value());
}

void MuseumItemInfoDialog::OnClickPageAdd(bool playAnim) { Page(1, playAnim); }
void MuseumItemInfoDialog::OnClickPageCut(bool playAnim) { Page(-1, playAnim); }

// Moves to the neighbouring item, with or without the slide. Does nothing when there is no target.
void MuseumItemInfoDialog::Page(int step, bool playAnim) {
    const std::optional<int> target = MuseumPageTarget(_id, step, _min, _total);
    if (!target) return;
    // The id changes before the slide starts, so a second click counts on from the new item, and
    // RefreshItem loads whatever _id is when the slide ends.
    _id = *target;
    SetPageButtons();
    if (!playAnim) {
        RefreshItem();
        return;
    }
    if (!ctrl || IsNone(ctrl) || !ctrl->transform) return;
    eng::Transform& panel = *ctrl->transform;
    auto weak = museum_screens::WeakOf(this);
    // Going forward, the panel slides out to -1000, gets the new content while out there, jumps to
    // 500 and slides back to 0. Going back, the same happens with 1000 and -500.
    const float out = step > 0 ? -1000.0f : 1000.0f;
    eng::Ref<eng::Transform> ref(panel);
    // The dialog or the panel may be gone when the slide ends, so both are held in a form that can
    // be tested.
    eng::tween::move_local_x(panel, out, kPageSeconds)->on_complete([weak, ref, out] {
        auto self = weak.lock();
        if (!self || IsNone(self) || !ref) return;
        self->RefreshItem();
        ref->set_local_position({-out / 2, 0, 0});
        eng::tween::move_local_x(*ref, 0, kPageSeconds);
    });
}

// An id without a row leaves the panel showing the previous item.
void MuseumItemInfoDialog::RefreshItem() {
    if (!ctrl || IsNone(ctrl)) return;
    const auto module = museum_screens::Module();
    info = module ? module->GetMuseum(std::to_string(_id)) : nullptr;
    if (info) ctrl->RefreshItem(info);
}

// Brings the screens behind up to date: the museum list if the dialog was opened from it, the map
// units if an upgrade happened. Dispose comes last because the panel is still asked for its
// refresh flag.
void MuseumItemInfoDialog::OnHide() {
    if (_type != 0)
        if (auto museum = Dialogs::MuseumDialog(); museum && !IsNone(museum)) museum->Refresh();
    if (ctrl && !IsNone(ctrl) && ctrl->isRefreshMap())
        if (auto map = Dialogs::TilemapDialog()) map->CheckAllUnits();
    Dispose();
}

// ---------------------------------------------------------------- result dialogs

void MuseumItemActivationDialog::RegisterMembers(eng::rt::ClassBuilder<MuseumItemActivationDialog>& c) {
    (void)c;
    // Same order as the arguments built by MuseumShowResult: record, then close callback.
    UIParamAttribute::Mark(0, &MuseumItemActivationDialog::_itemData, "_itemData");
    UIParamAttribute::Mark(1, &MuseumItemActivationDialog::callBack, "callBack");
}

void MuseumItemActivationDialog::OnInit() {
    eng::guarded("MuseumItemActivation", [&] {
        wrapper_ = UIWrapper::UIWrapper_MuseumItemActivation::CreateWrapper(transform.get());
    });
    if (wrapper_) set_content(wrapper_->gameObject.get());
}

void MuseumItemActivationDialog::DoViewShonAnimation(Done callback) {
    if (wrapper_) UIUtils::PopupDialog(content(), {});
    // Called before the early return below, so the dialog counts as shown even when the item is
    // not found.
    callback();
    const auto module = museum_screens::Module();
    _info = _itemData && module ? module->GetMuseum(_itemData->id) : nullptr;
    if (!wrapper_ || !_info) return;
    UIUtils::SetText(wrapper_->Text_Activation_Title, LANG(975));
    UIUtils::SetText(wrapper_->Text_Name, _info->name);
    MuseumItemSprite(wrapper_->Image_Icon.get(), kMuseumItemAtlas, MuseumItemPicture(*_info));
    MuseumItemSprite(wrapper_->Iamge_Rarity.get(), kMuseumItemAtlas, MuseumRarityFrame(*_info));
    // A new item has no earlier level to compare with, so the value is shown without an increment.
    museum_screens::ResultLines(wrapper_->Prop_Anchor.get(), _info->growthrare_props, _itemData->level, false);
}

// The callback continues the activation with the story dialogue. It is a member, so it is called
// before Dispose.
void MuseumItemActivationDialog::OnHide() {
    if (callBack) callBack();
    Dispose();
}

void MuseumItemUpgradeDialog::RegisterMembers(eng::rt::ClassBuilder<MuseumItemUpgradeDialog>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &MuseumItemUpgradeDialog::_itemData, "_itemData");
    UIParamAttribute::Mark(1, &MuseumItemUpgradeDialog::callback, "callback");
}

void MuseumItemUpgradeDialog::OnInit() {
    eng::guarded("MuseumItemUpgradeDialog", [&] {
        wrapper_ = UIWrapper::UIWrapper_MuseumItemUpgradeDialog::CreateWrapper(transform.get());
    });
    if (wrapper_) set_content(wrapper_->gameObject.get());
}

// Shows an upgrade that has already taken place: _itemData holds the new level. At level 5 the
// growth lines read as the level 4 value plus one step.
void MuseumItemUpgradeDialog::DoViewShonAnimation(Done done) {
    if (wrapper_) UIUtils::PopupDialog(content(), {});
    AudioManager::PlayClip(museum_screens::kUpgradeSound);
    done();
    const auto module = museum_screens::Module();
    _info = _itemData && module ? module->GetMuseum(_itemData->id) : nullptr;
    if (!wrapper_ || !_info) return;
    const int level = _itemData->level;
    UIUtils::SetText(wrapper_->Text_Item_Name, _info->name);
    UIUtils::SetText(wrapper_->Text_Item_Level, "lv" + std::to_string(level));
    UIUtils::SetText(wrapper_->Text_Item_Upgrade, LANG(981));
    museum_screens::ResultLines(wrapper_->Item_Prop_Anchor.get(), _info->growthrare_props, level, true);
    MuseumItemSprite(wrapper_->Image_Item_Icon.get(), kMuseumItemAtlas, MuseumItemPicture(*_info));
    MuseumItemSprite(wrapper_->Iamge_Rarity.get(), kMuseumItemAtlas, MuseumRarityFrame(*_info));
    // Hidden first, because many levels need not unlock anything. With unlock levels "1;5;10",
    // reaching 5 shows the second property's text, while reaching 6 leaves it hidden.
    UIUtils::SetShown(wrapper_->Text_Static_Prop, false);
    if (auto desc = museum_screens::UnlockedAt(_info->static_props, _info->unlock_level, level)) {
        UIUtils::SetText(wrapper_->Text_Static_Prop, *desc);
        UIUtils::SetShown(wrapper_->Text_Static_Prop, true);
    }
}

void MuseumItemUpgradeDialog::OnHide() {
    // Tested because the dialog can be shown without a callback; like the activation dialog, it
    // calls before disposing.
    if (callback) callback();
    Dispose();
}
