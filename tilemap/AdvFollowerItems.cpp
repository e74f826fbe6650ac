/*
 * Builds the actors that follow an army and keeps their animation and stored tile in step with
 * their walks. Create passes its arguments in the order RegisterMembers marks them, and OnBind
 * then places the actor and loads its animation, relying on what OnCreate prepared. From there the
 * movement callbacks take over: a walk plays "MOVE", and its end plays "IDLE" and stores the tile
 * reached. A teammate keeps that tile in its data record, a pet in its own field, and the local
 * army's pet also hands its path to UpdateFOW.
 */
#include "tilemap/AdvFollowerItems.h"

#include <charconv>

#include "engine/log.h"
#include "framework/Modules.h"
#include "modes/collection/museum/MuseumModule.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UILabel.h"

namespace {
// Binding a template without the children leaves the actor without them.
template <class W>
std::shared_ptr<W> BindWrapper(eng::SceneObject* go) {
    if (!go) return nullptr;
    // Only eng::Exception is turned into null, and a null wrapper is a normal outcome, so check it
    // before reaching for a child.
    try {
        return W::BindValue(*go);
    } catch (const eng::Exception& e) {
        eng::log::error(e.full_text());
        return nullptr;
    }
}

eng::Transform* RootTransform() {
    std::shared_ptr<UIRootCtrl> root = UIRootCtrl::inst();
    return root ? root->transform.get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- teammate

std::shared_ptr<AdvTeammateItem> AdvTeammateItem::Create(const std::shared_ptr<AdvPlayerData>& record) {
    eng::rt::Args args{eng::rt::Any::boxed(record, eng::rt::type_of<AdvPlayerData>())};
    auto item = UIUtils::CreateUIElementWithParams<AdvTeammateItem>(RootTransform(), kTemplate, args);
    item->gameObject->transform().set_local_scale(eng::Vec3::one());
    return item;
}

void AdvTeammateItem::RegisterMembers(eng::rt::ClassBuilder<AdvTeammateItem>&) {
    UIParamAttribute::Mark(0, &AdvTeammateItem::data, "data");
}

void AdvTeammateItem::OnCreate() {
    AdvMovableItem::OnCreate();
    wrapper = BindWrapper<UIWrapper::UIWrapper_AdvTeammateItem>(gameObject.get());
}

void AdvTeammateItem::OnBind() {
    if (!data) return;
    PlaceOn(data->LocationTileId);
    LoadAnimatorFrom(RoleAnimatorPath(data->RoleId));
    if (UILabel* label = wrapper ? wrapper->name.get() : nullptr) label->set_content(data->Nickname);
}

void AdvTeammateItem::OnEnable() { PlayAnimator("IDLE"); }

void AdvTeammateItem::OnMoving() { PlayAnimator("MOVE"); }

void AdvTeammateItem::OnMoveEnd() {
    PlayAnimator("IDLE");
    // The record is shared, so its other holders see the new tile as well; without a sprite the
    // old tile stays.
    if (data && sprite()) data->LocationTileId = sprite()->locationTile();
}

// ---------------------------------------------------------------- pet

std::shared_ptr<AdvPetItem> AdvPetItem::Create(const std::string& pet, int32_t tile) {
    eng::rt::Args args{eng::rt::Any(pet), eng::rt::Any(tile)};
    auto item = UIUtils::CreateUIElementWithParams<AdvPetItem>(RootTransform(), kTemplate, args);
    item->gameObject->transform().set_local_scale(eng::Vec3::one());
    return item;
}

void AdvPetItem::RegisterMembers(eng::rt::ClassBuilder<AdvPetItem>& c) {
    UIParamAttribute::Mark(0, &AdvPetItem::petId, "petId");
    UIParamAttribute::Mark(1, &AdvPetItem::locationTileId, "locationTileId");
    c.method("RefreshPet", &AdvPetItem::RefreshPet);
}

void AdvPetItem::OnCreate() {
    wrapper = BindWrapper<UIWrapper::UIWrapper_AdvPetItem>(gameObject.get());
    const std::string mapId = TilemapDialog::Current_Map_ID().value_or("");
    curMapId = 0;
    // Reads the leading number only: "12_3" gives 12. An empty, non-numeric or too large id keeps
    // the 0 set above, since from_chars leaves its output alone on failure.
    std::from_chars(mapId.data(), mapId.data() + mapId.size(), curMapId);
    AdvMovableItem::OnCreate();
}

void AdvPetItem::OnBind() {
    PlaceOn(locationTileId);
    // LoadAnimator reads newPetId, not petId, so this has to come first.
    newPetId = petId;
    LoadAnimator();
}

void AdvPetItem::LoadAnimator() {
    std::shared_ptr<const MuseumAnimalInfo> animal;
    // Without the museum (or its table) no pet shows.
    try {
        if (auto museum = Modules::Get<MuseumModule>()) animal = museum->GetAnimal(newPetId);
    } catch (const std::exception& e) {
        eng::log::error(std::string("pet ") + newPetId + ": " + e.what());
    }
    LoadAnimatorFrom(animal ? std::optional<std::string>(kPetFolder + animal->animalFrames) : std::nullopt);
}

void AdvPetItem::RefreshPet() {
    if (newPetId == petId) return;
    // Taken before the load, so an id whose animation could not be found is not tried again by a
    // later call with the same id.
    petId = newPetId;
    LoadAnimator();
}

void AdvPetItem::OnEnable() { PlayAnimator("IDLE"); }

void AdvPetItem::OnMoving() {
    if (!animator) return;
    PlayAnimator("MOVE");
    onMove.Invoke(m_position());
}

void AdvPetItem::OnMoveEnd() {
    if (!animator) return;
    std::shared_ptr<TilemapDialog> host = Dialogs::TilemapDialog();
    std::shared_ptr<AdvPlayerItem> army = host ? host->LocalPlayerCtrl : nullptr;
    // Compares the object itself, not the pet id, so another player's pet of the same kind does
    // not match; a missing host or army skips the call too.
    if (army && army->advPetItem.get() == this) host->UpdateFOW(_pathList());
    PlayAnimator("IDLE");
    if (sprite()) locationTileId = sprite()->locationTile();
}
