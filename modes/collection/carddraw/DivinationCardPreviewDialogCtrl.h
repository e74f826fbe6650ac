#pragma once
// What a card pack can give: its cards grouped by rarity, then its debris
// grouped by rarity, each group under a title, as the server's pool lists
// them.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardDebris.h"
#include "data/CardTypes.h"
#include "engine/json.h"
#include "engine/reflect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class CardHeroModel;
class DivinationCardPackData;
class ResourceData;

// The cards of one rarity, in pool order.
struct DivinationCardTypeItem {
    CardRarity rarity{};
    std::vector<std::shared_ptr<CardHeroModel>> lstCard;
};
// The debris of one rarity, in pool order.
struct ChouKaPreViewItemDebris {
    CardRarity rarity{};
    std::vector<CardDebrisData> lstDebrisData;
};

// One titled group of the pool preview.
class DivinationCardTypeItemCtrl : public HotBehaviour {
    ZR_CLASS(DivinationCardTypeItemCtrl, HotBehaviour, "DivinationCardTypeItemCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Divination/DivinationCardTypeItem";
    // What a group adds to its faces' height.
    static constexpr float kExtraHeight = 250;

    static std::shared_ptr<DivinationCardTypeItemCtrl> Create(eng::Transform* parent);
    void ShowCards(const DivinationCardTypeItem& group);
    void ShowDebris(const ChouKaPreViewItemDebris& group);
    // The group as high as its laid-out faces and the extra, its width kept.
    void Resize();

    static int GetCardTitleText(CardRarity rarity);
    static int GetDebrisTitleText(CardRarity rarity);

    // ---- set on the template
    eng::Ref<eng::SceneObject> goTitle;
    eng::Ref<eng::Image> imgTitleBg;
    eng::Ref<eng::Text> txtTitle;
    eng::Ref<eng::SceneObject> goAnchor;
};

class DivinationCardPreviewDialogCtrl : public HotBaseDialog {
    ZR_CLASS(DivinationCardPreviewDialogCtrl, HotBaseDialog, "DivinationCardPreviewDialogCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Divination/DivinationCardPreviewDialog";
    static constexpr const char* kPoolCmd = "main.logic_chouka.on_getChoukaBagPool";

    // The dialog on the default panel for the pack; none when the template or
    // its script is missing.
    static std::shared_ptr<DivinationCardPreviewDialogCtrl> Create(std::shared_ptr<DivinationCardPackData> cardBagData);
    void Init(std::shared_ptr<DivinationCardPackData> cardBagData);
    // Blurs the background and asks the server for the pack's pool.
    void RefreshUI();
    void OnClickClose();

    void ShowPreviewCardInfo(const eng::Json& cardIds);
    void ShowPreviewDebrisInfo(const std::vector<std::shared_ptr<ResourceData>>& debris);

    // The groups shown, cards first.
    std::vector<std::shared_ptr<DivinationCardTypeItemCtrl>> Groups() const { return groups; }
    const std::shared_ptr<DivinationCardPackData>& CardBagData() const { return cardBagData; }

    // ---- set on the template
    eng::Ref<eng::Button> goClose;
    eng::Ref<eng::Text> txtTitle;
    eng::Ref<eng::SceneObject> goAnchorContent;
    eng::Ref<eng::RawImage> BgRawImg;

private:
    void OnPool(const eng::Json& reply);
    std::shared_ptr<DivinationCardTypeItemCtrl> AddGroup();

    std::shared_ptr<DivinationCardPackData> cardBagData;
    std::vector<std::shared_ptr<DivinationCardTypeItemCtrl>> groups;
};
