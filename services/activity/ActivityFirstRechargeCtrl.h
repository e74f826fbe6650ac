/*
 * Declares a dialog driven by server replies: three command names cover the gift list, the
 * featured hero and the claim, and private handlers take the JSON that comes back. The gift
 * records, the chosen day and the hero data are kept on the dialog beside the references to its
 * widgets, so its methods share them. Show hands out a shared pointer, while Self gives a weak
 * one.
 */
#pragma once
// The first-recharge dialog: the three daily gifts earned after the first
// recharge, each taken once its day is reached; before the first recharge
// its action button leads to the recharge shop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/widgets/UIButton.h"

// A forward declaration is enough for the shared_ptr member below; code that looks inside the hero
// needs the full type.
class CardHeroModel;

// One day's gift.
struct FirstRechargeAward {
    std::string dayIndex;
    std::string mainAward;
    std::string otherAward;
    // False by default, so a record built without this flag counts as not taken.
    bool hasGet = false;

    static FirstRechargeAward Parse(const eng::Json& map);
};

class ActivityFirstRechargeCtrl : public HotBaseDialog {
    ZR_CLASS(ActivityFirstRechargeCtrl, HotBaseDialog, "ActivityFirstRechargeCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/FirstRecharge/ActivityFirstRecharge";
    static constexpr const char* kTitlePicture = "RechargeActivity/shouchonghaoli.png";
    static constexpr const char* kInfoCmd = "main.logic_firstrecharge.on_getRechargeInfo";
    static constexpr const char* kHeroCmd = "main.logic_firstrecharge.on_getPreviewRechargeAwardHero";
    static constexpr const char* kReceiveCmd = "main.logic_firstrecharge.on_receiveFirstRechargeAward";
    static constexpr int kAwardTitle = 10, kTakeText = 167, kTakenText = 1192;
    static constexpr float kOpenScale = 0.6f, kOpenSeconds = 0.5f;
    static constexpr float kCloseScale = 0.3f, kCloseSeconds = 0.3f, kFadeSeconds = 0.5f;
    static constexpr float kSlideDistance = 400, kSlideSeconds = 0.5f;

    static std::shared_ptr<ActivityFirstRechargeCtrl> Show();

    // ---- the template's children
    eng::Ref<eng::SceneObject> contents;
    eng::Ref<eng::RawImage> titleImg;
    Hot<UIButton> btnClose, previewHero;
    Hot<CommonButton> btnGoPage;
    eng::Ref<eng::SceneObject> otherAwards, mainAward_item, mainAward_card;
    eng::Ref<eng::RawImage> RawImgCardFace;
    eng::Ref<eng::Text> HeroName;
    eng::Ref<eng::Toggle> toggle_firstday, toggle_secondday, toggle_thirdday;
    eng::Ref<eng::Toggle> toggle_one, toggle_two, toggle_three;
    eng::Ref<eng::SceneObject> character;
    eng::Ref<eng::RawImage> NPCImg;
    eng::Ref<eng::Text> NPCname, grayTxt;

    // ---- state
    std::vector<FirstRechargeAward> giftList;
    // A number, while FirstRechargeAward::dayIndex is text: comparing the two needs a conversion.
    int32_t curDay = 0;
    int32_t curId = 0;
    eng::Vec3 awardPosition{};
    std::shared_ptr<CardHeroModel> previewHeroData;

    void Init();
    void ShowDay(int day, const eng::Ref<eng::Toggle>& marker);
    // Fetches the featured hero (day 1's main award) once; with `open`, shows its card.
    void PreviewHero(bool open);
    void ReceiveAward();
    void Close();

private:
    // A callback holding this pointer does not keep the dialog alive; it must lock it and test the
    // result first.
    std::weak_ptr<ActivityFirstRechargeCtrl> Self();
    void OnInfo(const eng::Json& data);
    void OnReceived(const eng::Json& reply);
    void OpenHero();
    // Returns a reference, so callers have no null result to test.
    eng::CanvasGroup& Group();
};
