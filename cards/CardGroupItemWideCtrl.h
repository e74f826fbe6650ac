#pragma once
// Least form of the wide deck item of the deck screens: until they give it
// its template it is an object "CardGroupItemWide" with the deck's name
// (child "Name") and the selected mark (child "SelectFlag"). A click marks
// the item selected, then hands its deck number to the click action.
#include <functional>
#include <memory>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class CardGroupModel;

class CardGroupItemWideCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(CardGroupItemWideCtrl, HotBehaviour, "CardGroupItemWideCtrl")

public:
    static std::shared_ptr<CardGroupItemWideCtrl> Create(eng::Transform* parent, std::shared_ptr<CardGroupModel> deck,
                                                         bool selected, std::function<void(int)> onClick);

    const std::shared_ptr<CardGroupModel>& CurCardGroup() const { return curCardGroup; }
    void SetSelectFlag(bool selected);
    bool IsSelected() const { return selected; }
    void OnClick();

    eng::Ref<eng::Text> Name;
    eng::Ref<eng::SceneObject> SelectFlag;

private:
    std::shared_ptr<CardGroupModel> curCardGroup;
    std::function<void(int)> onClick;
    bool selected = false;
};
