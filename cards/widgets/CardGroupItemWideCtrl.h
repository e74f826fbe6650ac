#pragma once
// The wide deck item: a deck's name with its selection mark, clicked to pick
// the deck. A click marks the item and hands its deck number to the click
// callback; the caller clears the other items' marks. Without a callback a
// click changes nothing.
#include <functional>
#include <memory>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class CardGroupModel;

class CardGroupItemWideCtrl : public HotBehaviour {
    ZR_CLASS(CardGroupItemWideCtrl, HotBehaviour, "CardGroupItemWideCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Cardgroup/CardGroupItemWide";

    // The item under `ts`; none when the template is missing (logged).
    static std::shared_ptr<CardGroupItemWideCtrl> Create(eng::Transform* ts, std::shared_ptr<CardGroupModel> cardGroup,
                                                         bool select, std::function<void(int)> clickCardGroupItem);
    void Init(std::shared_ptr<CardGroupModel> cardGroup, bool select, std::function<void(int)> clickCardGroupItem);
    void SetSelectFlag(bool b);
    void OnClickGroupItem();
    const std::shared_ptr<CardGroupModel>& CurCardGroup() const { return curCardGroup; }

    // ---- set on the template
    eng::Ref<eng::Text> CardgroupNameText;
    eng::Ref<eng::Image> SelectedFlagImg;
    eng::Ref<eng::Button> btnGroupItem;

    std::shared_ptr<CardGroupModel> curCardGroup;
    std::function<void(int)> onClickCardGroupItem;

private:
    bool _listening = false;
};
