#pragma once
// One cell of the inventory grid ("KnapsackGoodsItem"): an item's icon on its
// rarity frame, card debris as a card head with its country badge, the count,
// and a selection toggle. `KnapsackGoodItem` fills the same template in its
// older way; no screen makes it.
#include <array>
#include <functional>
#include <memory>

#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "player/AwardData.h"
#include "ui/core/UIBase.h"

class KnapsackGoodsItemCtrl : public UIBase {
    ZR_CLASS(KnapsackGoodsItemCtrl, UIBase, "KnapsackGoodsItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Knapsack/KnapsackGoodsItem";
    using OnClick = std::function<void(std::shared_ptr<AwardData>)>;
    // The plate colours of card debris, by rarity 0 to 4.
    static const std::array<eng::Color, 5> HeroDerbisImgColors;

    // A new filled cell under `parent`; none when the template or its script is missing.
    static std::shared_ptr<KnapsackGoodsItemCtrl> Show(eng::Transform* parent, std::shared_ptr<AwardData> data,
                                                       OnClick onClick, eng::ToggleGroup* group, bool showCount,
                                                       bool canClick);
    // An empty filler cell: no icon, count or border.
    static std::shared_ptr<KnapsackGoodsItemCtrl> ShowWithoutContent(eng::Transform* parent);

    const std::shared_ptr<AwardData>& CurAwardData() const { return curAwardData; }
    // The plate colour of a rarity; outside 0 to 4 the colour of 0, logged.
    static eng::Color PlateColor(int rarity);

    // ---- set on the template
    eng::Ref<eng::Toggle> CurToggle;
    eng::Ref<eng::SceneObject> HeroGo, ItemContentGO, campSkillAnchor;
    eng::Ref<eng::Image> ResIconImg, imgFrame, DerbisColorImgBg, EmptyGoodsImg, DebrisBgImg, Kuang, SelectFlagImg;
    eng::Ref<eng::RawImage> DebrisHeadImg, campSkillImg;
    eng::Ref<eng::Text> Count;

private:
    friend class KnapsackGoodItem;
    // The older fill: no frame, the whole image name of an equipment
    // material, no country badge, a rarity plate on equipment materials.
    enum class Style { Goods, GoodItem };
    static std::shared_ptr<KnapsackGoodsItemCtrl> Make(eng::Transform* parent, std::shared_ptr<AwardData> data,
                                                       OnClick onClick, eng::ToggleGroup* group, bool showCount,
                                                       bool canClick, Style style);
    void Fill(OnClick onClick, eng::ToggleGroup* group, bool showCount, bool canClick, Style style);
    void FillDebris(Style style);
    void FillEquipMaterial(Style style);

    std::shared_ptr<AwardData> curAwardData;
};

class KnapsackGoodItem {
public:
    static std::shared_ptr<KnapsackGoodsItemCtrl> Show(eng::Transform* parent, std::shared_ptr<AwardData> data,
                                                       KnapsackGoodsItemCtrl::OnClick onClick,
                                                       eng::ToggleGroup* group, bool showCount, bool canClick);
};
