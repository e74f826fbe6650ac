#pragma once
// The dialog that chooses the heroes working in a domain: every owned hero
// with its bonus, free ones first, two positional slots (slot 1 opens at
// star 5), a pick flying into its slot, and the slot list sent on save.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "ui/core/UIDialog.h"

class CardHeroModel;
struct DomainData;
struct DomainInfo;
namespace UIWrapper {
struct UIWrapper_DomainDispatchDialog;
struct UIWrapper_DomainHeroSelectedItem;
class UIWrapper_DomainHeroItem;
}  // namespace UIWrapper

class DomainDispatchDialog : public UIDialog {
    ZR_CLASS(DomainDispatchDialog, UIDialog, "DomainDispatchDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Domain/DomainDispatchDialog.prefab";
    // The flight of a pick: its start scale, the move and the growth.
    static constexpr float kFlyScale = 0.45f;
    static constexpr float kFlyTime = 0.2f;

    // Shown with (domain type).
    int type = 0;
    std::shared_ptr<DomainData> data;
    // The pcids of slot 0 and slot 1; empty is an empty slot.
    std::array<std::string, 2> selects;
    std::array<std::shared_ptr<UIWrapper::UIWrapper_DomainHeroSelectedItem>, 2> selectedItems;
    // Every owned hero, in display order.
    std::vector<std::shared_ptr<CardHeroModel>> models;
    std::shared_ptr<UIWrapper::UIWrapper_DomainDispatchDialog> wrapper;

    // In this dialog's slots, or in another domain's saved list.
    bool CheckHeroSelected(const std::string& pcid) const;
    // The level row of the first domain whose saved list holds the hero.
    std::shared_ptr<DomainInfo> GetDomainInfoByPcid(const std::string& pcid) const;
    // Rarity bonus, star bonus and 0.
    std::array<float, 3> GetHeroAdditions(const CardHeroModel& hero) const;
    void ShowHeroItem(UIWrapper::UIWrapper_DomainHeroItem& item, const std::shared_ptr<CardHeroModel>& hero, bool selected);
    void ShowSelectedHeroItem(int slot);
    // Free before taken, the larger bonus first, then the smaller card id.
    void Sort();
    // A click on the small card of list item `index`.
    void OnPick(int index);
    // The deselect button of a slot.
    void OnDeselect(int slot);
    // Sends the slots joined by ";"; the dialog hides once the server took them.
    void Save();

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;

private:
    void RenderItem(int index, UIBase* item);
    void PlaySelectedEffect(UIWrapper::UIWrapper_DomainHeroItem& listItem, int slot, const std::shared_ptr<CardHeroModel>& hero);
};
