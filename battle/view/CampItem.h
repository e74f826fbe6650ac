#pragma once
// The camp skills a deck triggers, shown as small icons beside each player's
// panel in the battle HUD; a tap opens one shared description bubble below
// the icon, which closes itself once anything but its opener is selected.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class CampSkill;

namespace BattleLogic {

class CampItem : public HotBehaviour {
    ZR_CLASS(CampItem, HotBehaviour, "BattleLogic.CampItem")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/CampItem";
    // The item under `parent` for a triggered camp skill; none without the template (logged).
    static std::shared_ptr<CampItem> Show(eng::Transform* parent, std::shared_ptr<const CampSkill> campData);
    void Init(std::shared_ptr<const CampSkill> campData);
    void OnClick();

    // The entry of a per-level list at `level`; out of range: logged, the last entry.
    static std::string EntryAt(const std::vector<std::string>& list, int level, const char* what);

    eng::Ref<eng::RawImage> rimgIcon;
    eng::Ref<eng::Image> imgRarity;

private:
    std::shared_ptr<const CampSkill> _campData;
};

class CampItemDescPanel : public ModalBaseDialog {
    ZR_CLASS(CampItemDescPanel, ModalBaseDialog, "BattleLogic.CampItemDescPanel")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/CampItemDescPanel";
    // Shows the bubble for `campData` below `parent`; `trigger` is the opener's name.
    static std::shared_ptr<CampItemDescPanel> Show(const std::string& trigger, eng::SceneObject& parent,
                                                   const std::shared_ptr<const CampSkill>& campData);
    // The one panel, or none.
    static std::shared_ptr<CampItemDescPanel> instance();

    eng::Ref<eng::Text> txtName, txtDesc;

private:
    void Fill(eng::SceneObject& parent, const CampSkill& campData);

    eng::Vec2 _orgRecVec2{};
    float _orgTxtHeight = 0;
};

}  // namespace BattleLogic
