/*
 * Assembles a deck item with a name text and a selected mark, and keeps the selected state and the
 * mark in step through SetSelectFlag. Create wires the children before the first selection, and a
 * later click passes through the same setter.
 */
#include "cards/CardGroupItemWideCtrl.h"

#include <utility>

#include "cards/CardGroupModel.h"
#include "framework/HotGameObjectExt.h"

std::shared_ptr<CardGroupItemWideCtrl> CardGroupItemWideCtrl::Create(eng::Transform* parent,
                                                                     std::shared_ptr<CardGroupModel> deck,
                                                                     bool selected, std::function<void(int)> onClick) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("CardGroupItemWide", parent);
    eng::Ref<eng::SceneObject> name = eng::SceneObject::create("Name", &go->transform());
    eng::Ref<eng::SceneObject> mark = eng::SceneObject::create("SelectFlag", &go->transform());
    auto item = HotGameObjectExt::AddHotComponent<CardGroupItemWideCtrl>(*go);
    if (!item) return nullptr;
    item->Name = eng::Ref<eng::Text>(&name->add<eng::Text>());
    // The name must be read before the deck is moved into the item below; without a deck the text
    // is left as created.
    if (deck) item->Name->text = deck->Name;
    item->SelectFlag = mark;
    item->curCardGroup = std::move(deck);
    item->onClick = std::move(onClick);
    // Called last, because the setter can switch the mark on or off only once SelectFlag is
    // assigned.
    item->SetSelectFlag(selected);
    return item;
}

void CardGroupItemWideCtrl::SetSelectFlag(bool value) {
    selected = value;
    if (SelectFlag) SelectFlag->set_active(value);
}

// An item without a deck is still marked selected, but has no number to report, so the action is
// not called.
void CardGroupItemWideCtrl::OnClick() {
    SetSelectFlag(true);
    if (onClick && curCardGroup) onClick(curCardGroup->Num);
}
