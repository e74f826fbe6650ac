#pragma once
// The award item: the square that shows one award, cost or reward entry with
// one of three faces (a small card, a debris piece, or any other resource with
// its icon and rarity frame), an optional count, an experience bar that fills
// and levels up, a selection mark and a grey look for an entry the player
// lacks. A click opens the item detail popup, or the caller's own handler.
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"

class AwardData;
class ParticleEffectPlayCtrl;

// The experience bar's input, read from an answer map.
class AwardSliderData {
public:
    std::string Name;  // the label before the level number
    int BeginNum = 0;  // the level shown first
    int AddNum = 0;    // level-ups to play
    float BeginRatio = 0;
    float EndRatio = 0;
    int addCount = 0;  // the experience gained (read by the level-up award item)

    // "beginNum", "addPlayerLevel", "addPlayerExp", "beginRatio", "endRatio",
    // each 0 when absent.
    static AwardSliderData Parse(const std::string& name, const eng::Json& dic);
};

class AwardResItemCtrl : public UIBase {
    ZR_CLASS(AwardResItemCtrl, UIBase, "AwardResItemCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Award/AwardResItem";
    static constexpr const char* kUpgradeEffect = "BuildOut/Art/EffectUI_q41/ef_ui_shengj_01.prefab";
    using ClickHandler = std::function<void(AwardResItemCtrl&)>;
    using ForwardHandler = std::function<void()>;

    // Each adds the template under `parent` and gives its item, or null (the
    // missing template is logged).
    static std::shared_ptr<AwardResItemCtrl> Show(eng::Transform* parent, std::shared_ptr<AwardData> data,
                                                  bool isShowCount, ClickHandler onClick, bool isShowRarity,
                                                  bool canClick, bool enough, ForwardHandler onClickForward);
    // For lists over the tile map: the detail popup stands above the item.
    static std::shared_ptr<AwardResItemCtrl> ShowFromTmCamera(eng::Transform* parent, std::shared_ptr<AwardData> data,
                                                              bool isShowCount, ClickHandler onClick,
                                                              bool isShowRarity, bool canClick, bool enough);
    // The count label shows `number` instead of the count.
    static std::shared_ptr<AwardResItemCtrl> ShowWithIncomeNumber(eng::Transform* parent,
                                                                  std::shared_ptr<AwardData> data,
                                                                  const std::string& number, bool isShowCount,
                                                                  bool onShowBtn);
    static std::shared_ptr<AwardResItemCtrl> ShowSlider(eng::Transform* parent, std::shared_ptr<AwardData> data,
                                                        const AwardSliderData& sliderData);

    void Init(std::shared_ptr<AwardData> data, bool isShowCount, ClickHandler onClick, bool isShowRarity,
              bool canClick, bool isTmCamera);
    void InitWithIncomeNumber(std::shared_ptr<AwardData> data, bool isShowCount, bool isShowBg,
                              const std::string& nubmer, bool onShowBtn);
    void InitSliderShow(std::shared_ptr<AwardData> data, const AwardSliderData& sliderData);

    // Redraws the face from `data`.
    void RefreshImg();
    // The count in plain digits; the item shows only while it is above 0.
    void RefreshCount(int64_t updateCount);
    void ShowSelectIcon(bool value);
    // Flies the award from the item to its place in the HUD; a new card stays.
    void ShowReceiveEffect();
    void OnClickItem();
    void OnClickItemFromTmCamera();

    const std::shared_ptr<AwardData>& data() const { return _data; }

    // Set on the template.
    eng::Ref<eng::SceneObject> CommonParent, CardParent, DebrisParent;
    eng::Ref<eng::Text> txtCount;
    eng::Ref<eng::Image> imgRarityFrame;
    eng::Ref<eng::RawImage> rimgDebris;
    eng::Ref<eng::Image> imgDebrisBG;
    eng::Ref<eng::Image> imgDebrisBGColor;
    eng::Ref<ParticleEffectPlayCtrl> UpgradeFxCtrl;
    eng::Ref<eng::Slider> Slider;
    eng::Ref<eng::Image> imgAward;
    eng::Ref<eng::Image> imgEquip;
    eng::Ref<eng::Image> SelectIcon;

    ClickHandler onClick;
    bool onShowBtn = false;
    ForwardHandler onClickForward;

private:
    static std::shared_ptr<AwardResItemCtrl> AddItem(eng::Transform* parent);
    eng::Button* ItemButton() const;
    void AddDefaultClick(bool fromTmCamera);
    void ShowGrayLook();
    eng::Routine FillRoutine(AwardSliderData sliderData);

    std::shared_ptr<AwardData> _data;
    bool _showCount = true;
    bool isShowRarity = false;
};
