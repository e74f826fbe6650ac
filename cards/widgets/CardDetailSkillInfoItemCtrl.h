#pragma once
// The skill icon item of the card screens, battle dialogs and the handbook:
// it draws a skill, a camp skill or an empty slot, decides whether a
// star-unlocked skill is still locked and opens the description on click.
// CardSkillItemGroupCtrl lists a hero's or a troop's skills in an active and
// a passive list of such items.
#include <functional>
#include <memory>

#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"

class CampSkill;
class CardGroupModel;
class CardHeroModel;
class SkillInfo;

enum class SkillOwner : int { Hero = 0, Pawn = 1 };

class CardDetailSkillInfoItemCtrl : public UIBase {
    ZR_CLASS(CardDetailSkillInfoItemCtrl, UIBase, "CardDetailSkillInfoItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardDetailSkillInfoItem";
    static constexpr const char* kLockColour = "#C3041BFF";
    using ClickAction = std::function<void(CardDetailSkillInfoItemCtrl&)>;

    // A new item under `parent`, filled; none when the template is missing.
    static std::shared_ptr<CardDetailSkillInfoItemCtrl> Show(eng::Transform* parent,
                                                             std::shared_ptr<CardHeroModel> cardDetail,
                                                             std::shared_ptr<CardGroupModel> inGroup,
                                                             std::shared_ptr<SkillInfo> skillInfo, int unlockStarNum,
                                                             bool canClick, bool showSkillName,
                                                             ClickAction OnClickCallBack = {},
                                                             std::shared_ptr<const CampSkill> campSkillData = nullptr);
    // Fills the item; its mask button calls OnClick (wired once however often
    // the item is filled). `inGroup` is not kept.
    void Init(std::shared_ptr<CardHeroModel> cardDetail, const std::shared_ptr<CardGroupModel>& inGroup,
              std::shared_ptr<SkillInfo> skillInfo, std::shared_ptr<const CampSkill> campSkillData,
              int unlockStarNum, bool canClick, bool showSkillName, ClickAction OnClickCallBack);
    // The caller's callback, else the camp skill's description, else the
    // skill's description popup above the item.
    void OnClick();
    void SetSize(eng::Vec2 size);

    ::SkillOwner SkillOwner() const { return skillOwner; }
    const std::shared_ptr<SkillInfo>& CurSkillInfo() const { return curSkillInfo; }
    const std::shared_ptr<CardHeroModel>& CardDetail() const { return cardDetail; }
    const std::shared_ptr<const CampSkill>& CampSkillData() const { return campSkillData; }
    bool IsLock() const { return isLock; }
    int UnlockStarNum() const { return unlockStarNum; }
    bool CanClick() const { return canClick; }

    // Set on the template.
    eng::Ref<eng::RawImage> SkillIconRawImg;
    eng::Ref<eng::Image> imgCampRarity, SkillBgImg, SkillTypeImg, LockImg;
    eng::Ref<eng::Text> SkillTypeTagText, SkillNameText;
    eng::Ref<eng::SceneObject> LockMaskGo;
    eng::Ref<eng::Button> btnClickMask;

private:
    void DrawCamp(const CampSkill& camp);
    void DrawSkill(const SkillInfo& skill);
    void DrawSlot();
    void SetLocked(bool locked);

    ::SkillOwner skillOwner = ::SkillOwner::Hero;
    std::shared_ptr<SkillInfo> curSkillInfo;
    std::shared_ptr<CardGroupModel> inGroup;
    std::shared_ptr<CardHeroModel> cardDetail;
    std::shared_ptr<const CampSkill> campSkillData;
    bool isLock = false;
    int unlockStarNum = 0;
    bool canClick = false;
    ClickAction OnClickCallBack;
    bool _listening = false;
    std::shared_ptr<eng::Material> _grayMaterial;
};

class CardSkillItemGroupCtrl : public UIBase {
    ZR_CLASS(CardSkillItemGroupCtrl, UIBase, "CardSkillItemGroupCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardSkillItemGroup";

    eng::Ref<eng::Text> ActiveSkillTypeTitleText, PassiveSkillTypeTitleText;
    eng::Ref<eng::SceneObject> ActiveSkillListContainer, PassiveSkillListContainer, PassiveSkillGroupGo;

    // Bound values 0, 1 and 2.
    std::shared_ptr<CardHeroModel> hero;
    std::shared_ptr<CardGroupModel> inGroup;
    bool isPawnSkill = false;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void AddItem(const eng::Ref<eng::SceneObject>& container, const std::shared_ptr<SkillInfo>& skill, int unlockStar);
    void BuildHeroLists();
    void BuildPawnLists();
};
