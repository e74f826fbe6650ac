#pragma once
// One entry of the split and rebirth screen: the record of a debris kind or
// an owned card with what one of it returns, and its widget, which shows the
// record, keeps its own selection and, for debris, the chosen count, and
// reports the selection's totals.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "player/AwardData.h"

class CardHeroModel;
class UIButtonLongPress;

enum class OperatorMode : int32_t { None = 0, Splite = 1, Rebitrh = 2 };

class CardSplitItemData {
public:
    // The return list is shared with every item made from it (the scene gives
    // all debris of a rarity one list) and sorted in place here.
    CardSplitItemData(OperatorMode operatorMode, std::shared_ptr<AwardData::List> returnAwardList,
                      std::shared_ptr<AwardData> cardDebrisData, std::shared_ptr<CardHeroModel> cardSimpleModel,
                      const std::vector<std::string>& inTeamPcidArray);

    OperatorMode CurMode = OperatorMode::None;
    // What one unit returns: one debris, or the whole card.
    std::shared_ptr<AwardData::List> ReturnAwardList;
    std::shared_ptr<AwardData> CardDebrisData;
    std::shared_ptr<CardHeroModel> CardSimpleModel;
    bool IsInTeam = false;

    // The debris id as decimal text for a debris, else the card's pcid.
    std::string ID() const;

    // Card debris first, then by resource type, then by resource id.
    static void SortReturnList(AwardData::List& list);
};

class CardSplitItemCtrl : public HotBehaviour {
    ZR_CLASS(CardSplitItemCtrl, HotBehaviour, "CardSplitItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardSplit/CardSplitItem";
    static constexpr const char* kStarPath = "Content/CardBgImg/UI/Star/StarImg";
    static constexpr int kInTeamTips = 394;
    // Header tints by debris rarity 0 (white) to 4 (orange).
    static const std::array<eng::Color, 5> debrisHeadBgColors;

    // The item's ID, and whether only the chosen count changed.
    using OnClickSplitCard = std::function<void(const std::string& cardSplitDataID, bool refreshCardDebrisNum)>;

    // The template under `parent`, filled and scaled to `size`; none when the
    // template or its script is missing (logged).
    static std::shared_ptr<CardSplitItemCtrl> Show(eng::Transform* parent, std::shared_ptr<CardSplitItemData> cardSplitData,
                                                   eng::Vec2 size, OnClickSplitCard OnClickCallBack);
    void Init(std::shared_ptr<CardSplitItemData> cardSplitData, OnClickSplitCard OnClickCallBack);

    void OnClickCard();
    // From outside: does nothing when the state is already `isSelect`; calls
    // back only when asked.
    void SelectThisItem(bool isSelect, bool needRunCallBack);
    void OnLongPressAddCardDebrisNum(float pressTime);
    void OnLongPressSubCardDebrisNum(float pressTime);

    // The count step of a press held `pressTime` seconds (0 for a click).
    static int64_t StepOf(float pressTime, int64_t ownCount);

    int64_t SelectCardDebrisNum() const { return selectCardDebrisNum; }
    const std::shared_ptr<CardSplitItemData>& CurCardSplitData() const { return curCardSplitData; }
    bool IsSelected() const { return isSelected; }
    // Rebirth: the record's list itself. Split: copies, each count times the
    // chosen count.
    AwardData::List ReturnAwardList() const;

    // Set on the template.
    eng::Ref<eng::RawImage> CardFaceImg;
    eng::Ref<eng::Image> CardDebrisBgImg;
    std::array<eng::Ref<eng::Image>, 5> StarImgArray;
    eng::Ref<eng::Image> CardBgImg;
    eng::Ref<eng::Image> LevelBgImg;
    eng::Ref<eng::Image> SelectMaskImg;
    eng::Ref<eng::Image> CardDebrisHeadBgImg;
    eng::Ref<eng::Button> btnClickCard;
    eng::Ref<UIButtonLongPress> AddCardDebrisBtn;
    eng::Ref<UIButtonLongPress> SubCardDebrisBtn;
    eng::Ref<eng::Text> LevelText;
    eng::Ref<eng::Text> CardNameText;
    eng::Ref<eng::Text> InTeamTipsText;
    eng::Ref<eng::Text> CardDebrisNumText;
    eng::Ref<eng::SceneObject> InTeamSignGo;
    eng::Ref<eng::SceneObject> CardDebrisNumGo;

private:
    void Wire();
    void Display();
    void ApplySelection(bool selected);
    void ApplyCountButtonRule();
    void ShowCountOfOwn();
    void CountChanged();
    int64_t OwnCount() const;
    bool IsSplit() const;

    std::shared_ptr<CardSplitItemData> curCardSplitData;
    int64_t selectCardDebrisNum = 1;
    OnClickSplitCard OnClickCallBack;
    bool isSelected = false;
    bool wired = false;
};
