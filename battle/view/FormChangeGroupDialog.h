#pragma once
// The formation phase's change-deck dialog: one row per preset deck with its
// heroes; choosing a row swaps that deck onto the field at once. In the
// expedition the swap keeps each card's health and cooldown and leaves dead
// cards out.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/view/FormChangeCardDialog.h"
#include "engine/scene.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class CardGroupModel;
class CardHeroModel;
class CardSmallCardCtrl;

namespace BattleLogic {

class FormGroupCard : public HotBehaviour {
    ZR_CLASS(FormGroupCard, HotBehaviour, "BattleLogic.FormGroupCard")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/FormGroupCard";
    // None (logged) without the template.
    static std::shared_ptr<FormGroupCard> Create(eng::Transform* parent, std::shared_ptr<CardHeroModel> hero);
    void RefreshDeath(bool on);

    eng::Ref<eng::SceneObject> goCard, goDeathMask;
    std::shared_ptr<CardHeroModel> card;
};

class FormGroupItem : public HotBehaviour {
    ZR_CLASS(FormGroupItem, HotBehaviour, "BattleLogic.FormGroupItem")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/FormGroupItem";
    // None (logged) without the template.
    static std::shared_ptr<FormGroupItem> Create(eng::Transform* parent, std::shared_ptr<CardGroupModel> cardgroup,
                                                 eng::ToggleGroup* toggleGroup, std::function<void(int)> onClickCB);
    // Marks the deck's cards whose pcid is in `deadPcid`.
    void RefreshDeath_Expedition(const std::set<std::string>& deadPcid);

    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::SceneObject> imgSelected, HLGCardParent;
    eng::Ref<eng::Text> txtGroupName;

    const std::shared_ptr<CardGroupModel>& group() const { return _group; }
    const std::vector<std::shared_ptr<FormGroupCard>>& cards() const { return _lstCardItem; }

private:
    void Init(std::shared_ptr<CardGroupModel> cardgroup, eng::ToggleGroup* toggleGroup,
              std::function<void(int)> onClickCB);
    void OnValueChanged(bool on);

    std::shared_ptr<CardGroupModel> _group;
    std::function<void(int)> _onClick;
    std::vector<std::shared_ptr<FormGroupCard>> _lstCardItem;
};

class FormChangeGroupDialog : public HotBehaviour {
    ZR_CLASS(FormChangeGroupDialog, HotBehaviour, "BattleLogic.FormChangeGroupDialog")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/FormChangeGroupDialog";

    // None (logged) without the template.
    static std::shared_ptr<FormChangeGroupDialog> Create(eng::Transform* parent, std::function<void()> cb);
    void Init(std::function<void()> cb);
    void OnSelectItem(int groupNum);
    void OnClickConfirm();
    void OnClickClose();

    eng::Ref<eng::ToggleGroup> toggleGroup;
    eng::Ref<eng::SceneObject> itemParent;

    // True from opening until the first confirmation, which it absorbs.
    bool openFlag = false;
    // Set by the HUD when it closes this dialog to open the card dialog.
    bool Switch = false;
    bool closed = false;

    int selectGroupNum() const { return _selectGroupNum; }
    const std::vector<std::shared_ptr<FormGroupItem>>& items() const { return _lstGroupItem; }
    const std::set<std::string>& deadPcid() const { return _deadPcid; }

private:
    int _selectGroupNum = 0;
    std::function<void()> _onCloseCallback;
    std::vector<std::shared_ptr<FormGroupItem>> _lstGroupItem;
    FormExpeditionRatios _ratios;
    std::set<std::string> _deadPcid;
    bool _isExpedition = false;
};

}  // namespace BattleLogic
