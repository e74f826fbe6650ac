/*
 * Shows the museum's animals: the entry on the museum screen, the panel with level, bonuses and
 * cost, and the dialogs after an activation or upgrade. A tap on an entry without a record sends
 * an activation if the module's check allows it, and a tap on an activated one opens the info
 * dialog. The panel sends its upgrade through MuseumModule, and the reply leads back to
 * OnUpgraded, which redraws the panel and opens a dialog when the top level is reached. Records
 * live in the module's museumAnimalDatas, and the screens hold shared pointers to them. Server
 * replies can come after a screen has gone, so callbacks into a screen hold it weakly.
 */
#include "modes/collection/museum/screens/MuseumAnimalScreens.h"

#include <algorithm>

#include "data/Cookie.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/ResCostItem.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Museum.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

void MuseumAnimalSprite(const eng::Ref<eng::Image>& image, const std::string& sprite) {
    if (image) ZRResourcesHelper::LoadSpriteToImage(image.get(), MuseumAnimalItemCtrl::kAtlas, sprite);
}

// An animal without a record is not at the top, so it is drawn in its childhood form. With
// max_level 10, level 9 gives false and level 10 or above gives true.
bool MuseumAnimalAtTop(const MuseumAnimalData* data, const MuseumAnimalInfo& info) {
    return data && data->level >= info.max_level;
}

// The entry's place: the first two numbers of "x,y"; (0,0,0) with a warning otherwise.
eng::Vec3 MuseumAnimalPlace(const MuseumAnimalInfo& info) {
    // For example, "120,-45.5" gives (120, -45.5, 0). A lone "120" has too few parts and a part
    // that is no number throws; both fall through to the warning and the origin.
    const std::vector<std::string> parts = LogicUtils::Explode(info.pos, ",");
    try {
        if (parts.size() >= 2) return {eng::cs::parse_float(parts[0]), eng::cs::parse_float(parts[1]), 0};
    } catch (const std::exception&) {
    }
    eng::log::warning("museum animal " + info.id + ": no position in \"" + info.pos + "\"");
    return {};
}

// A type of its own gives this event a static object apart from those of other events with the
// same signature.
struct MuseumAnimalActivationEvent : BattleLogic::Event<> {};

}  // namespace

// ---------------------------------------------------------------- animal entry

BattleLogic::Event<>& MuseumAnimalItemCtrl::onAnmialActivition() {
    return eng::reset_static<MuseumAnimalActivationEvent>();
}

void MuseumAnimalItemCtrl::RegisterMembers(eng::rt::ClassBuilder<MuseumAnimalItemCtrl>& c) {
    (void)c;
    // The positions must match the argument order in Create: the row first, then the record.
    UIParamAttribute::Mark(0, &MuseumAnimalItemCtrl::info, "info");
    UIParamAttribute::Mark(1, &MuseumAnimalItemCtrl::data, "data");
}

// Both arguments are passed even when null, as an empty Any, so the record keeps position 1. The
// result is null when the creation inside the guard does not complete, so callers must check it.
std::shared_ptr<MuseumAnimalItemCtrl> MuseumAnimalItemCtrl::Create(eng::Transform* parent,
                                                                   const std::shared_ptr<const MuseumAnimalInfo>& info,
                                                                   const std::shared_ptr<MuseumAnimalData>& data) {
    std::shared_ptr<MuseumAnimalItemCtrl> entry;
    eng::guarded("MuseumAnimalItem", [&] {
        const eng::rt::Args args{
            info ? eng::rt::Any::boxed(std::const_pointer_cast<MuseumAnimalInfo>(info), eng::rt::type_of<MuseumAnimalInfo>())
                 : eng::rt::Any(),
            data ? eng::rt::Any::boxed(data, eng::rt::type_of<MuseumAnimalData>()) : eng::rt::Any()};
        entry = UIUtils::CreateUIElementWithParams<MuseumAnimalItemCtrl>(parent, kPath, args);
    });
    return entry;
}

// The tap listener is added here and not in OnBind, so binding the entry again does not add a
// second one. If the wrapper cannot be bound, `wrapper_` stays empty and OnBind draws nothing.
void MuseumAnimalItemCtrl::OnCreate() {
    anchored = museum_screens::kAnchored;
    if (!gameObject) return;
    eng::guarded("MuseumAnimalItem", [&] { wrapper_ = UIWrapper::UIWrapper_MuseumAnimalItem::BindValue(*gameObject); });
    if (!wrapper_) return;
    if (auto button = wrapper_->Btn_Onclick.lock()) {
        auto weak = museum_screens::WeakOf(this);
        button->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnclickInfo();
        });
    }
}

// Draws one of three states. With a record, GO_Have and GO_Image are shown; without one but ready
// to activate, GO_Have is shown with a gray icon and no GO_Image; otherwise only GO_unhave is
// shown. The two click flags are reset first, so a new bind starts afresh.
void MuseumAnimalItemCtrl::OnBind() {
    isClicked = false;
    isCan = false;
    if (!wrapper_ || !info) return;
    const auto module = museum_screens::Module();
    UIUtils::SetShown(wrapper_->GO_RedPoint, module && module->CheckMuseumAnimal(data.get(), *info));
    if (transform) transform->set_local_position(MuseumAnimalPlace(*info));
    // Clears the gray material of an earlier bind; without this an entry drawn as ready to
    // activate would stay gray after its activation.
    if (wrapper_->Image_Icon) wrapper_->Image_Icon->material = {};
    if (data) {
        UIUtils::SetShown(wrapper_->GO_Have, true);
        UIUtils::SetShown(wrapper_->GO_Image, true);
        UIUtils::SetShown(wrapper_->GO_unhave, false);
    } else {
        isCan = module && module->CheckMuseumAnimal(nullptr, *info);
        UIUtils::SetShown(wrapper_->GO_Have, isCan);
        UIUtils::SetShown(wrapper_->GO_unhave, !isCan);
        if (isCan) {
            // The material is kept in a member because the icon is given only a Ref made from its
            // raw pointer.
            grayMaterial_ = museum_screens::GrayMaterial();
            if (wrapper_->Image_Icon && grayMaterial_)
                wrapper_->Image_Icon->material = eng::Ref<eng::Material>(grayMaterial_.get());
            UIUtils::SetShown(wrapper_->GO_Image, false);
        }
    }
    const bool top = MuseumAnimalAtTop(data.get(), *info);
    MuseumAnimalSprite(wrapper_->Image_Icon, top ? info->adultSprite : info->childhoodSprite);
    if (auto area = wrapper_->AreaLabel.lock()) area->set_content(info->dynastyName);
    if (auto label = wrapper_->Label.lock()) label->set_content(!data ? std::string() : LANG(top ? 961 : 962));
}

void MuseumAnimalItemCtrl::OnclickInfo() {
    if (!info) return;
    const auto module = museum_screens::Module();
    if (!data) {
        // Checked again at the tap instead of relying on `isCan`, since the player's resources may
        // have changed since the bind.
        if (!module || !module->CheckMuseumAnimal(nullptr, *info)) {
            AlertManager::ShowMini(CompositeFormat::FillPlaceholders(LANG(963), {info->dynastyName}));
            return;
        }
        Activate();
    } else if (!isClicked) {
        int animalId = 0;
        try {
            // The dialog takes the id as a number, so "12" is passed as 12. An id that does not
            // parse is logged and 0 is passed in its place.
            animalId = eng::cs::parse_int32(info->id);
        } catch (const std::exception&) {
            eng::log::error("museum: the animal id is no number: " + info->id);
        }
        if (auto dialog = UIDialog::CreateDialog<MuseumItemInfoDialog>()) {
            const eng::rt::Args args{static_cast<int>(MuseumOpenType::Animal), animalId, 1};
            UIUtils::ShowBlur(dialog, &args);
        }
        // Lets the dialog open once per bind; further taps open nothing until OnBind clears the
        // flag.
        isClicked = true;
    }
    if (wrapper_) UIUtils::SetShown(wrapper_->GO_RedPoint, module && module->CheckMuseumAnimal(data.get(), *info));
}

// Fills in the animal's part of the activation and leaves the rest to the shared
// museum_screens::Activate. `info` must be set, which OnclickInfo has checked.
void MuseumAnimalItemCtrl::Activate() {
    museum_screens::Activation activation;
    activation.command = museum_screens::kAnimalActivationCmd;
    activation.id = info->id;
    activation.areaId = info->area_id;
    activation.cost = info->activation_cost;
    activation.dialogue = info->dialogID;
    activation.tileId = museum_screens::kAnimalTile;
    activation.anchored = anchored;
    // Copied so that `store` needs neither the entry nor its row, as the entry may be gone when
    // the reply arrives.
    const std::string id = info->id;
    activation.store = [id](const eng::Json& reply) {
        auto record = std::make_shared<MuseumAnimalData>();
        record->Read(reply);
        // The record is stored before the event is raised, so listeners already find the animal
        // activated. It is stored under the requested id, whatever id the reply carries.
        if (auto m = museum_screens::Module()) m->museumAnimalDatas.Set(id, record);
        onAnmialActivition().Call();
        return eng::rt::Any::boxed(record, eng::rt::type_of<MuseumAnimalData>());
    };
    activation.resultDialog = [] { return UIDialog::CreateDialog<MuseumAnimalActivationDialog>(); };
    museum_screens::Activate(std::move(activation));
}

// ---------------------------------------------------------------- animal panel

void MuseumAnimalInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<MuseumAnimalInfoCtrl>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &MuseumAnimalInfoCtrl::id, "id");
}

void MuseumAnimalInfoCtrl::OnCreate() {
    if (!gameObject) return;
    eng::guarded("MuseumAnimalInfo", [&] { wrapper_ = UIWrapper::UIWrapper_MuseumAnimalInfo::BindValue(*gameObject); });
    if (!wrapper_) return;
    if (auto button = wrapper_->Btn_Upgrade.lock()) {
        auto weak = museum_screens::WeakOf(this);
        button->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->AnimalUpgrade();
        });
    }
}

// The panel is given only an id and looks up the record and the row itself. If either is missing
// the error is logged, and UIInit then returns without drawing.
void MuseumAnimalInfoCtrl::OnBind() {
    const auto module = museum_screens::Module();
    _data = module ? module->GetAnimalData(id) : nullptr;
    _info = module ? module->GetAnimal(id) : nullptr;
    if (!_data || !_info) eng::log::error("museum: no activated animal " + id);
    UIInit(false);
}

// Stops the timer handed to FlashHead, so it cannot fire on a disposed panel.
void MuseumAnimalInfoCtrl::OnDispose() {
    ZRTimer::Cancel(timer);
    timer = nullptr;
}

void MuseumAnimalInfoCtrl::UIInit(bool playAnim) {
    if (!wrapper_ || !_data || !_info) return;
    // Must come first: it sets `isMax`, which picks the adult or childhood name and sprite below.
    CheckState();
    UIUtils::SetText(wrapper_->Text_Name, isMax ? _info->adult_name : _info->childhood_name);
    UIUtils::SetText(wrapper_->Text_Desc, _info->desc);
    UIUtils::SetText(wrapper_->Text_Desc_Title, LANG(958));
    UIUtils::SetText(wrapper_->Text_Prop_Title, LANG(959));
    UIUtils::SetText(wrapper_->Text_Level, museum_screens::LevelText(_data->level));
    UIUtils::SetText(wrapper_->Text_Btn, LANG(960));
    MuseumAnimalSprite(wrapper_->Image_Icon, isMax ? _info->adultSprite : _info->childhoodSprite);
    ShowItemStaticProp(playAnim);
    ShowItemgrowthrareProps(playAnim);
    ShowCost();
}

// At the top level there is nothing left to buy, so the button and the cost give way to the
// maximum mark. Needs `_data` and `_info`, which UIInit has checked.
void MuseumAnimalInfoCtrl::CheckState() {
    isMax = _data->level >= _info->max_level;
    if (isMax) SetRedPoint();
    UIUtils::SetShown(wrapper_->GO_Btn_Anchor, !isMax);
    UIUtils::SetShown(wrapper_->GO_Cost_Anchor, !isMax);
    UIUtils::SetShown(wrapper_->GO_Level_Max, isMax);
}

// Raises the pet badge for an animal at its top level whose id is not yet in the cookie's list.
// With the cookie "11,12", animal 12 changes nothing and animal 13 sets the badge. Without the
// cookie nothing is flagged.
void MuseumAnimalInfoCtrl::SetRedPoint() {
    if (!Cookie::ExistPrivate(kPetCookie)) return;
    const std::string unlocked = Cookie::GetPrivate(kPetCookie).value_or("");
    // Id by id: "11,12" does not hold "1".
    const std::vector<std::string> ids = LogicUtils::Explode(unlocked, ",");
    if (std::find(ids.begin(), ids.end(), _info->id) != ids.end()) return;
    // The pet flag is set before the head node is checked, so that check can take the new flag
    // into account.
    RedDotManager::playerPet().flag(true);
    RedDotManager::CheckPlayerHeadNode();
}

void MuseumAnimalInfoCtrl::ShowItemStaticProp(bool playAnim) {
    // The transform is reached through the object, so a missing object has to be ruled out first.
    if (!wrapper_->GO_prop_2) return;
    museum_screens::StaticLines(&wrapper_->GO_prop_2->transform(), _info->static_props, _info->unlock_level,
                                _data->level, playAnim);
}

void MuseumAnimalInfoCtrl::ShowItemgrowthrareProps(bool playAnim) {
    if (!wrapper_->GO_Prop_1) return;
    museum_screens::GrowthLines(&wrapper_->GO_Prop_1->transform(), _info->growthrare_props, _data->level,
                                _info->max_level, playAnim);
}

void MuseumAnimalInfoCtrl::ShowCost() {
    const auto module = museum_screens::Module();
    // `canUpgrade` is a snapshot taken at each draw, and AnimalUpgrade relies on it. The module
    // returns no cost at the top level or when the tables hold none.
    canUpgrade = museum_screens::ShowFirstCost(
        wrapper_->GO_Cost_Anchor, module ? module->GetMuseumAnimalUpgrade(_data.get()) : std::nullopt, costItems);
}

// Both flags date from the last UIInit and are not worked out again at the tap, so the panel has
// to be redrawn when the level or the shown cost changes.
void MuseumAnimalInfoCtrl::AnimalUpgrade() {
    if (!_data || !_info) return;
    if (!canUpgrade) {
        AlertManager::ShowMini(LANG(955));
        return;
    }
    if (isMax) {
        AlertManager::ShowMini(LANG(956));
        return;
    }
    const auto module = museum_screens::Module();
    if (!module) return;
    // The reply may come after the panel has closed, so the callback must not keep it alive or use
    // it unchecked. On an error reply the callback does not run and the panel stays as it is.
    auto weak = museum_screens::WeakOf(this);
    module->AnimalUpgrade(_info->id, _info->area_id, ZRCallBackVoid([weak] {
                              if (auto self = weak.lock(); self && !IsNone(self)) self->OnUpgraded();
                          }));
}

void MuseumAnimalInfoCtrl::OnUpgraded() {
    if (!wrapper_) return;
    // The old bonus lines are removed before the redraw, so the new level's lines do not pile up
    // below them.
    museum_screens::ClearLines(wrapper_->GO_Prop_1);
    museum_screens::ClearLines(wrapper_->GO_prop_2);
    const auto module = museum_screens::Module();
    // Takes the module's present record, but keeps the one already held if the module has none, so
    // the redraw still has data.
    if (auto record = module ? module->GetAnimalData(id) : nullptr) _data = record;
    // The dialog is for reaching the top only: with max_level 10, the step from 9 to 10 opens it
    // and the step from 8 to 9 does not.
    if (_data && _info && _data->level == _info->max_level)
        if (auto dialog = UIDialog::CreateDialog<MuseumAnimalUpgradeDialog>()) {
            // The order follows the positions marked in MuseumAnimalUpgradeDialog: the record,
            // then the close callback, here one that does nothing.
            const eng::rt::Args args{eng::rt::Any::boxed(_data, eng::rt::type_of<MuseumAnimalData>()),
                                     eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>([] {}),
                                                         eng::rt::type_of<ZRCallBackVoid>())};
            UIUtils::ShowBlur(dialog, &args);
        }
    RefreshUI();
    // Runs after the redraw and uses `timer`, which OnDispose cancels.
    museum_screens::FlashHead(wrapper_->GO_Head, timer, this);
}

// ---------------------------------------------------------------- result dialogs

void MuseumAnimalActivationDialog::RegisterMembers(eng::rt::ClassBuilder<MuseumAnimalActivationDialog>& c) {
    (void)c;
    // Whoever shows this dialog must pass the record first and the close callback second.
    UIParamAttribute::Mark(0, &MuseumAnimalActivationDialog::_data, "_data");
    UIParamAttribute::Mark(1, &MuseumAnimalActivationDialog::_cb, "_cb");
}

void MuseumAnimalActivationDialog::OnInit() {
    eng::guarded("MuseumAnimalActivation", [&] {
        wrapper_ = UIWrapper::UIWrapper_MuseumAnimalActivation::CreateWrapper(transform.get());
    });
    // Without a wrapper the dialog gets no content, and DoViewShonAnimation skips both the popup
    // and the texts.
    if (wrapper_) set_content(wrapper_->gameObject.get());
}

void MuseumAnimalActivationDialog::DoViewShonAnimation(Done callback) {
    if (wrapper_) UIUtils::PopupDialog(content(), {});
    // Called before the lookups and their early return, so the show sequence is completed even
    // when there is no record or row to draw.
    callback();
    const auto module = museum_screens::Module();
    _info = _data && module ? module->GetAnimal(_data->id) : nullptr;
    if (!wrapper_ || !_info) return;
    const bool top = MuseumAnimalAtTop(_data.get(), *_info);
    UIUtils::SetText(wrapper_->Text_Activation_Title, LANG(953));
    UIUtils::SetText(wrapper_->Text_Tip, LANG(954));
    UIUtils::SetText(wrapper_->Text_Name, top ? _info->adult_name : _info->childhood_name);
    MuseumAnimalSprite(wrapper_->Image_Icon, top ? _info->adultSprite : _info->childhoodSprite);
    museum_screens::ResultLines(wrapper_->Prop_Anchor.get(), _info->growthrare_props, _data->level, false);
}

void MuseumAnimalActivationDialog::OnHide() {
    // The close callback is optional and runs before Dispose, while the dialog's own state is
    // still intact.
    if (_cb) _cb();
    Dispose();
}

void MuseumAnimalUpgradeDialog::RegisterMembers(eng::rt::ClassBuilder<MuseumAnimalUpgradeDialog>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &MuseumAnimalUpgradeDialog::_data, "_data");
    UIParamAttribute::Mark(1, &MuseumAnimalUpgradeDialog::_cb, "_cb");
}

void MuseumAnimalUpgradeDialog::OnInit() {
    eng::guarded("MuseumAnimalUpgradeDialog", [&] {
        wrapper_ = UIWrapper::UIWrapper_MuseumAnimalUpgradeDialog::CreateWrapper(transform.get());
    });
    if (wrapper_) set_content(wrapper_->gameObject.get());
}

// Chooses between two layouts: GO_old for an animal that has reached its top level, GO_Museum_Item
// for any lower level. As in the activation dialog, `callback` comes before the checks that can
// return early.
void MuseumAnimalUpgradeDialog::DoViewShonAnimation(Done callback) {
    if (wrapper_) UIUtils::PopupDialog(content(), {});
    callback();
    const auto module = museum_screens::Module();
    _info = _data && module ? module->GetAnimal(_data->id) : nullptr;
    if (!wrapper_ || !_info) return;
    isMaxLv = MuseumAnimalAtTop(_data.get(), *_info);
    UIUtils::SetText(wrapper_->Text_Tip, LANG(964));
    // Must be set before the branch below, since both UpgradeMax and Upgrade load their picture
    // from `path`.
    path = isMaxLv ? _info->adultSprite : _info->childhoodSprite;
    UIUtils::SetShown(wrapper_->GO_old, isMaxLv);
    UIUtils::SetShown(wrapper_->GO_Museum_Item, !isMaxLv);
    if (isMaxLv) UpgradeMax();
    else Upgrade();
}

// Fills the GO_old layout, which despite its name shows the adult form with its name and sprite.
void MuseumAnimalUpgradeDialog::UpgradeMax() {
    UIUtils::SetText(wrapper_->Text_old_Name, _info->adult_name);
    if (auto title = wrapper_->Old_Title.lock()) title->set_content(LANG(966));
    // Two things can be missing here, the widget and the image inside it, and both are checked
    // before the sprite is loaded.
    if (auto image = wrapper_->Old_Image.lock(); image && image->image())
        ZRResourcesHelper::LoadSpriteToImage(image->image(), MuseumAnimalItemCtrl::kAtlas, path);
    if (auto tip = wrapper_->Old_Tip.lock())
        tip->set_content(CompositeFormat::FillPlaceholders(LANG(967), {_info->adult_name}));
}

void MuseumAnimalUpgradeDialog::Upgrade() {
    const int level = _data->level;
    MuseumAnimalSprite(wrapper_->Image_Item_Icon, path);
    UIUtils::SetText(wrapper_->Text_Item_Name, _info->childhood_name);
    UIUtils::SetText(wrapper_->Text_Item_Level, "lv" + std::to_string(level));
    UIUtils::SetText(wrapper_->Text_Item_Upgrade, LANG(965));
    museum_screens::ResultLines(wrapper_->Item_Prop_Anchor.get(), _info->growthrare_props, level, true);
    // Hidden first and shown again only if this level unlocks a static bonus; otherwise the
    // template's own text would stay visible.
    UIUtils::SetShown(wrapper_->Text_Static_Prop, false);
    if (auto desc = museum_screens::UnlockedAt(_info->static_props, _info->unlock_level, level)) {
        UIUtils::SetText(wrapper_->Text_Static_Prop, *desc);
        UIUtils::SetShown(wrapper_->Text_Static_Prop, true);
    }
}

void MuseumAnimalUpgradeDialog::OnHide() {
    if (_cb) _cb();
    Dispose();
}

// ---------------------------------------------------------------- registration

void RegisterMuseumScreenClasses() {
    // The item screens are registered here together with the animal ones, while the tab buttons
    // have their own RegisterMuseumClasses.
    eng::rt::register_class<MuseumItemCtrl>();
    eng::rt::register_class<MuseumItemInfoCtrl>();
    eng::rt::register_class<MuseumItemInfoDialog>();
    eng::rt::register_class<MuseumItemActivationDialog>();
    eng::rt::register_class<MuseumItemUpgradeDialog>();
    eng::rt::register_class<MuseumAnimalItemCtrl>();
    eng::rt::register_class<MuseumAnimalInfoCtrl>();
    eng::rt::register_class<MuseumAnimalActivationDialog>();
    eng::rt::register_class<MuseumAnimalUpgradeDialog>();
}
