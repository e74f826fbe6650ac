#pragma once
// The debris widgets: the debris face on its rarity ground, the star break's
// debris cost button (picked against needed, a dot when the player holds
// enough matching debris) and the dialog that picks which debris pay one
// slot of a break, editing the break page's lists in place.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardDebris.h"
#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"
#include "player/ResRecord.h"
#include "ui/core/UIDialog.h"
#include "ui/widgets/UIButton.h"

class CardHeroModel;
namespace UIWrapper {
struct UIWrapper_CardDebrisButton;
struct UIWrapper_CardDebrisDialog;
struct UIWrapper_CardDebrisItem;
}  // namespace UIWrapper

// Whether the resource (type, id) is a debris of a card of `rarity` and
// `country`; a card without a catalogue entry matches nothing.
bool CardDebrisMatches(int type, int id, int rarity, int country);

class CardDebrisUICtrl : public HotBehaviour {
    ZR_CLASS(CardDebrisUICtrl, HotBehaviour, "CardDebrisUICtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Debris/CardDebrisUI";
    static constexpr eng::Vec2 kWideCount{150, 100};
    static const std::array<eng::Color, 5> debrisHeadBgColors;

    // The face under `parent` (zero size and position, unit scale), filled;
    // none when the template is missing. `needShowCount` changes nothing.
    static std::shared_ptr<CardDebrisUICtrl> Show(eng::Transform* parent, const CardDebrisData& data,
                                                  bool needShowOwnCount, bool needShowCount, bool isShowCountTextBg,
                                                  bool showRaritEffect);
    CardDebrisUICtrl* Refresh(const CardDebrisData& data, bool needShowOwnCount, bool needShowCount,
                              bool isShowCountTextBg, bool showRaritEffect);
    // The face's click: the debris' detail popup while `canClick`.
    void OnClickThis();

    const CardDebrisData& data() const { return _data; }

    // Set in the template.
    eng::Ref<eng::SceneObject> ContentGo;
    eng::Ref<eng::RawImage> debrisHeadImg;
    eng::Ref<eng::Image> debrisHeadBgImg, debrisHeadBgColor;
    eng::Ref<eng::Text> countText;
    bool canClick = true;
    eng::Ref<eng::SceneObject> cardBg;
    eng::Ref<eng::Text> txtName;
    eng::Ref<eng::SceneObject> countTextBg;

private:
    CardDebrisData _data;
};

class CardDebrisButton : public UIButton {
    ZR_CLASS(CardDebrisButton, UIButton, "CardDebrisButton")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardDebrisButton.prefab";

    CardDebrisButton();
    ~CardDebrisButton() override;

    // "a/b": red with the dot while a < b (answers true), green without it
    // otherwise; `callback` gets the answer.
    bool UpdateNum(const std::string& text, const std::function<void(bool)>& callback);
    // The player's debris of the rarity and the hero's country (less the
    // break's own-card debris); none counts as no match.
    void calculateRecords();

    int64_t records() const { return recordsNum; }
    const std::shared_ptr<UIWrapper::UIWrapper_CardDebrisButton>& wrapper() const { return _wrapper; }

    int rarity = 0;
    int count = 0;
    std::shared_ptr<CardHeroModel> hero;
    std::string countryImg;
    bool isHead = false;
    int cost_cardebris = 0;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_CardDebrisButton> _wrapper;
    int64_t recordsNum = 0;
};

class CardDebrisItem : public UIButton {
    ZR_CLASS(CardDebrisItem, UIButton, "CardDebrisItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardDebrisItem.prefab";

    CardDebrisItem();
    ~CardDebrisItem() override;

    void PutTheAsh(bool selected, bool isLock);

    const std::shared_ptr<UIWrapper::UIWrapper_CardDebrisItem>& wrapper() const { return _wrapper; }
    const ResRecord& cached() const { return cachRecord; }

    ResRecord record;
    bool selected = false;
    bool _isLock = true;
    bool isLock = true;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_CardDebrisItem> _wrapper;
    ResRecord cachRecord;
};

// The slots' picks: one list of records per slot of the break.
using DebrisPicks = std::vector<std::vector<ResRecord>>;

class CardDebrisDialog : public UIDialog {
    ZR_CLASS(CardDebrisDialog, UIDialog, "CardDebrisDialog")

public:
    static constexpr const char* kShort = "未选择足够的升星材料";
    static constexpr int kTitle = 388;
    static constexpr int kHeldElsewhere = 1212;
    static constexpr int kFull = 1213;
    static constexpr float kToastTime = 1.7f;

    CardDebrisDialog();
    ~CardDebrisDialog() override;

    void SetBtnGray(bool gray);
    void OnClickItem(int index, UIBase* item);

    const std::vector<ResRecord>& offered() const { return records; }
    int64_t picked() const { return nowCount; }
    const std::shared_ptr<UIWrapper::UIWrapper_CardDebrisDialog>& wrapper() const { return _wrapper; }
    bool confirmGray() const { return _gray; }

    std::shared_ptr<CardHeroModel> hero;
    int rarity = 0;
    int count = 0;
    int index = 0;
    int cost_cardebris = 0;
    // The break page's lists, changed in place.
    std::shared_ptr<DebrisPicks> costss;
    ZRCallBackVoid callback;

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override {}

private:
    std::vector<ResRecord>* Slot();
    void RenderItem(int i, UIBase* item);

    std::shared_ptr<UIWrapper::UIWrapper_CardDebrisDialog> _wrapper;
    std::vector<ResRecord> records;
    std::vector<ResRecord> _atShow;
    int64_t nowCount = 0;
    std::string CardDebrisButtonImg;
    bool _gray = true;
};

template <>
struct eng::rt::BoxedName<DebrisPicks> {
    static std::string full_name() { return "DebrisPicks"; }
};
