#pragma once
// The museum on the maps: an item lying on an adventure map (`Museum`), the
// museum itself (`MuseumMaster`), an element that shows the animals' badge
// (`Animal`) and the runner kind of museum units that never runs
// (`MuseumFlowItem`). They send nothing and change nothing: they read the
// museum module and follow its events, from creation to disposal.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "flow/core/FlowBaseItem.h"
#include "framework/BattleEvent.h"
#include "framework/HotBehaviour.h"
#include "modes/collection/museum/MuseumModule.h"
#include "net/NetEvent.h"
#include "tilemap/TileElement.h"
#include "ui/core/UIBase.h"

class Flow;
class TileUnitItem;

// One museum item on a map: the background of its rarity and, while the
// activated item can be upgraded, its badge. Bound with (item id) by the flow
// runner above it.
class Museum : public TileElement {
    ZR_CLASS(Museum, TileElement, "Museum")

public:
    static constexpr const char* kAtlas = "MapDynamicImage";
    static constexpr const char* kBackground = "collection_icon_map_bg";
    static constexpr float kBadgeScale = 0.4f;

    std::string id;
    eng::Ref<eng::Image> bg;
    // Optional in the template.
    eng::Ref<eng::SceneObject> redPoint;

    // Any item's upgrade: the badge of an activated item is tested again.
    void Upgrade(const MuseumItemData& data, const MuseumInfo& info);
    // The first item, in table order, whose picture is the first three "_"
    // parts of `pictureName`; "" when there is none.
    static std::string ItemOfPicture(const std::string& pictureName);
    // The engine's hook: shown again, the look is read again.
    void OnEnable();

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    void Refresh();
    void ShowBadge();

    NetEvent<const MuseumItemData&, const MuseumInfo&>::Handler upgrade_;
    std::weak_ptr<MuseumModule> museum_;
};

// The museum on the map: its badge shows while some item or animal can be
// activated or upgraded, tested once a second of game time.
class MuseumMaster : public TileElement {
    ZR_CLASS(MuseumMaster, TileElement, "MuseumMaster")

public:
    static constexpr float kBadgeScale = 0.4f;
    static constexpr float kRefreshSeconds = 1.0f;

    eng::Ref<eng::SceneObject> redPoint;
    // A delayed refresh is pending.
    bool running = false;

    void Upgrade(const MuseumItemData& data, const MuseumInfo& info);
    void animalUpgrade(const MuseumAnimalData& data, const MuseumAnimalInfo& info);
    void RefreshRedPoint();

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    NetEvent<const MuseumItemData&, const MuseumInfo&>::Handler upgrade_;
    NetEvent<const MuseumAnimalData&, const MuseumAnimalInfo&>::Handler animalUpgrade_;
    std::weak_ptr<MuseumModule> museum_;
};

// The animals' badge: shown while some animal can be activated or upgraded.
class Animal : public UIBase {
    ZR_CLASS(Animal, UIBase, "Animal")

public:
    eng::Ref<eng::SceneObject> RedPoint;

    void CheckAnimalUpgrade(const MuseumAnimalData& data, const MuseumAnimalInfo& info);
    void CheckAnimalActivition();
    void Check();

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    NetEvent<const MuseumAnimalData&, const MuseumAnimalInfo&>::Handler animalUpgrade_;
    BattleLogic::Event<>::Handler activation_;
    std::weak_ptr<MuseumModule> museum_;
};

// The runner of museum map units: started automatically, but its condition
// never holds, so it never becomes its unit's flow.
class MuseumFlowItem : public FlowBaseItem {
    ZR_CLASS(MuseumFlowItem, FlowBaseItem, "MuseumFlowItem")

public:
    // The museum id, from the flow's "extra".
    std::string id;

    TileUnitItem* unit() const override { return _unit.get(); }
    Flow* flow() const override { return _flow.get(); }
    int index() const override { return _index; }
    std::string name() const override { return {}; }
    FlowTrigger trigger() const override { return FlowTrigger::Auto; }
    bool CheckCondition() override { return false; }
    void SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) override;
    void Begin() override {}
    void UpdateFlow(float delta) override { (void)delta; }

protected:
    void OnInit() override;
    void OnShown() override {}
    void OnHide() override {}

    Hot<TileUnitItem> _unit;
    std::shared_ptr<Flow> _flow;
    int _index = 0;
};

// Registers the map elements' classes.
void RegisterMuseumMapClasses();
