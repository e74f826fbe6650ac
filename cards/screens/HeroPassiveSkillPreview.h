/*
 * Skill data travels down three levels here: the page keeps one list per grade, a section lays a
 * list out in a grid, and an item shows one entry. Each level's `Show` only attaches its template,
 * except that of the single item, which also fills it; page and section need a `RefreshUI`
 * afterwards. The card is handed down alongside the data and stored by the page and the items. The
 * book item follows another pattern: its record and learned flag are set from outside and drawn
 * when it is bound.
 */
#pragma once
// The hero passive skill preview (every hero passive skill of the
// configuration in a common and an advanced section; no screen opens it) and
// the skill book item the slot dialog and the book popup show.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/layout_group.h"
#include "engine/ui/widgets.h"
#include "player/ResRecord.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/widgets/UIButton.h"

class CardHeroModel;
class RewardInfo;
class SkillInfo;
namespace UIWrapper {
struct UIWrapper_HeroPassiveSKillBookItem;
}  // namespace UIWrapper

namespace cardscreen {
// The catalogue entry of a book as a reward entry; false, logged, when it is
// none or another kind (`info` is then left as it was).
bool BookEntry(const ResRecord& record, RewardInfo& info);
}  // namespace cardscreen

// A flat copy of what an item displays, together with the skill it was taken from, so drawing
// name, level and icon needs no look into the skill's base row.
struct HeroPassiveSkillData {
    int SkillId = 0;
    int SkillLV = 0;
    std::string SkillName;
    std::string SkillImg;
    std::string SkillDesc;
    // The member has the same name as its type, hence the leading `::` here and below; inside this
    // struct the plain name means the member.
    std::shared_ptr<const ::SkillInfo> SkillInfo;

    static HeroPassiveSkillData ParseSkillInfo(const std::shared_ptr<const ::SkillInfo>& info);
};

class PassiveSkillPreviewInfoItem : public HotBehaviour {
    ZR_CLASS(PassiveSkillPreviewInfoItem, HotBehaviour, "PassiveSkillPreviewInfoItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/PassiveSkillPreviewInfoItem.prefab";

    // Returns none, with a log entry, when the template cannot be added.
    static std::shared_ptr<PassiveSkillPreviewInfoItem> Show(eng::Transform* parent, int itemIndex,
                                                             const std::shared_ptr<CardHeroModel>& cardDetail,
                                                             const HeroPassiveSkillData& data);
    void RefreshUI(const HeroPassiveSkillData& data);
    const HeroPassiveSkillData& data() const { return _skillData; }

    // Set in the template.
    eng::Ref<eng::Text> nameTxt, levelTxt;
    eng::Ref<eng::RawImage> skillIcon;
    eng::Ref<eng::SceneObject> levelContainner, descTips;

private:
    // Stays -1 for items made by a section, which passes no real position.
    int _itemIndex = -1;
    bool _isShowUnlockTip = false;
    std::shared_ptr<CardHeroModel> _cardDetail;
    HeroPassiveSkillData _skillData;
};

class HeroPassiveSkillPreviewItemCtrl : public HotBehaviour {
    ZR_CLASS(HeroPassiveSkillPreviewItemCtrl, HotBehaviour, "HeroPassiveSkillPreviewItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/HeroPassiveSkillPreviewItem.prefab";

    // The new section is still without title and items; none, logged, when the template is
    // missing.
    static std::shared_ptr<HeroPassiveSkillPreviewItemCtrl> Show(eng::Transform* parent);
    void RefreshUI(const std::string& title, const std::shared_ptr<CardHeroModel>& cardDetail,
                   const std::vector<HeroPassiveSkillData>* dataList);
    // Rows of the grid's columns; a column count below 1 counts as one, warned.
    void ResetItemSize(int dataCount);
    // Destroys the whole scene object with its items, not just this component.
    void DestorySelf();

    // Set in the template.
    eng::Ref<eng::GridLayoutGroup> SkillGrid;
    eng::Ref<eng::Text> TitleLabel;

    // The height of a section before any rows are added; `ResetItemSize` starts from it.
    float TitleFixHeight = 110;
    // Written on every resize, also when the section collapses to height 0, so a width set in the
    // template does not last.
    float HonrizontalWidth = 1120;
};

class HeroPassiveSkillPreviewInfoPageCtrl : public HotBaseDialog {
    ZR_CLASS(HeroPassiveSkillPreviewInfoPageCtrl, HotBaseDialog, "HeroPassiveSkillPreviewInfoPageCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/HeroPassiveSkillPreviewInfoPage.prefab";
    static constexpr int kTitleText = 373;
    static constexpr int kCommonText = 374;
    static constexpr int kAdvanceText = 375;
    // The join binds no values.
    static constexpr const char* kQuery =
        "select a.*, b.grade from t_skill_passive_mem_map a join t_skill_passive_hero_info b on a.id_mem_map = b.id";

    static std::shared_ptr<HeroPassiveSkillPreviewInfoPageCtrl> Show(eng::Transform* parent);
    void RefreshUI(const std::shared_ptr<CardHeroModel>& cardDetail);
    // Fills both lists and then calls `callBack`, if there is one, before returning; it is called
    // even when no row was usable.
    void GetAllHeroPassiveSkillInfo(const std::function<void()>& callBack);
    // Draws the lists as they stand, so they must have been filled before; an empty list collapses
    // its section.
    void ShowAllHeroPassiveSkill();
    void OnClickHide();

    // Refers to the live list, whose entries are dropped at the next query; copy it to keep it
    // longer.
    const std::vector<HeroPassiveSkillData>& common() const { return _commonSkillList; }
    const std::vector<HeroPassiveSkillData>& advance() const { return _advanceSkillList; }
    // None until the sections have first been shown. The page keeps ownership, so the pointer must
    // not be held beyond it.
    HeroPassiveSkillPreviewItemCtrl* commonSection() const { return _commonSkillContentCtrl.get(); }
    HeroPassiveSkillPreviewItemCtrl* advanceSection() const { return _advanceSkillContentCtrl.get(); }

    // Set in the template.
    eng::Ref<eng::LayoutRect> ContentContainer;
    eng::Ref<eng::SceneObject> RawBg;
    eng::Ref<eng::Text> Title;

private:
    void ShowSection(std::shared_ptr<HeroPassiveSkillPreviewItemCtrl>& section, int title,
                     const std::vector<HeroPassiveSkillData>& list);

    bool _isResetSkillPreData = true;
    std::shared_ptr<CardHeroModel> _cardDetailModel;
    std::vector<HeroPassiveSkillData> _commonSkillList, _advanceSkillList;
    std::shared_ptr<HeroPassiveSkillPreviewItemCtrl> _commonSkillContentCtrl, _advanceSkillContentCtrl;
};

// A button showing one skill book. The template is bound once on creation, and each binding
// afterwards redraws name, icon, count and learned mark.
class HeroPassiveSKillBookItemCtrl : public UIButton {
    ZR_CLASS(HeroPassiveSKillBookItemCtrl, UIButton, "HeroPassiveSKillBookItemCtrl")

public:
    HeroPassiveSKillBookItemCtrl();
    ~HeroPassiveSKillBookItemCtrl() override;

    // None when the template could not be bound, so test it before use.
    const std::shared_ptr<UIWrapper::UIWrapper_HeroPassiveSKillBookItem>& wrapper() const { return _wrapper; }

    // Must be set before binding; without a record the item leaves its views untouched.
    std::shared_ptr<ResRecord> record;
    // Decided by whoever creates the item; here it only switches the learned mark on or off.
    bool learned = false;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_HeroPassiveSKillBookItem> _wrapper;
};
