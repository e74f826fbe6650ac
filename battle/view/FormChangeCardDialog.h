#pragma once
// The formation phase's change-hero dialog: the player's hero cards by country
// tab, one tap deploying or taking off a card on the field at once. Items are
// recycled between tabs; the expedition adds dead cards, mercenaries, health
// and cooldown marks. Also what both deck dialogs share: the masks of their
// closing and the expedition's per-card ratios.
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class CardHeroModel;
class CardSmallCardCtrl;

namespace BattleLogic {

// A deck dialog's close: the battle module's mask closes and, unless the HUD
// is switching to the other dialog, a new one covers the camera's way back.
void CloseFormDialogMask(bool switching);

// The expedition's "cardHpDic" and "cardCdDic" of the battle parameters. A
// card without an entry (or with one that is no number) reads 0, warned once
// per card and map.
class FormExpeditionRatios {
public:
    void Load(const eng::Json& battleParams);
    float Hp(const std::string& pcid) { return Read(_hp, "cardHpDic", pcid); }
    float Cd(const std::string& pcid) { return Read(_cd, "cardCdDic", pcid); }
    // No health left (below 0.0001 either way).
    bool IsDead(const std::string& pcid);

private:
    float Read(const eng::Json& dic, const char* name, const std::string& pcid);
    eng::Json _hp = eng::Json::object();
    eng::Json _cd = eng::Json::object();
    std::set<std::string> _warned;
};

struct FormCardItemData {
    std::shared_ptr<CardHeroModel> hero;
    int CardFighting = 0;
    // The fighting without deck bonuses, computed without a deck when not known.
    static FormCardItemData Parse(const std::shared_ptr<CardHeroModel>& hero);
};

struct FormCountryTypeData {
    int country = -1;  // -1: the all tab
    std::string imgPath;
    std::string onclickImgPath;
};

class FormCardItem : public HotBehaviour {
    ZR_CLASS(FormCardItem, HotBehaviour, "BattleLogic.FormCardItem")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/FormCardItem";
    using ClickCB = std::function<void(const std::string& pcid)>;

    // None (logged) without the template.
    static std::shared_ptr<FormCardItem> Create(eng::Transform* parent, const FormCardItemData& data, ClickCB clickCB);
    void Refresh(const FormCardItemData& data, ClickCB clickCB);
    // Back to an empty item: face gone, marks off, colours back, content hidden.
    void Reset();
    void SetActive(bool active);
    void RefreshSelect(bool on);
    void RefreshLock(bool on);
    void RefreshMercenary(bool on);
    // On: the dead mark and the whole item grey; off: the mark hidden.
    void RefreshDeath(bool on);
    void RefreshHp(bool on, float value);
    // The mask with whole seconds: the first skill's base cooldown times `ratio`.
    void RefreshCd(bool on, float ratio);

    eng::Ref<eng::SceneObject> goContent, goCard, goMercenary, goSelectMask, goLockMask, goCdMask, goHpSlider,
        goDeathMask;
    eng::Ref<eng::Slider> hpSlider;
    eng::Ref<eng::Text> txtCdTimer;

    FormCardItemData data;
    std::shared_ptr<CardSmallCardCtrl> smallCard() const { return _face; }

private:
    void MarksOff();
    std::shared_ptr<CardSmallCardCtrl> _face;
};

class FormCountryTypeToggle : public HotBehaviour {
    ZR_CLASS(FormCountryTypeToggle, HotBehaviour, "BattleLogic.FormCountryTypeToggle")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/FormCountryTypeToggle";

    // None (logged) without the template.
    static std::shared_ptr<FormCountryTypeToggle> Create(eng::Transform* parent, const FormCountryTypeData& data,
                                                         eng::ToggleGroup* toggleGroup,
                                                         std::function<void(int)> onClickCB);

    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::Image> imgUnselect, imgSelect;
    eng::Ref<eng::SceneObject> frame, line;
    eng::Ref<eng::Text> txtAllType;

    const FormCountryTypeData& countryData() const { return _data; }

private:
    void Init(const FormCountryTypeData& data, eng::ToggleGroup* toggleGroup, std::function<void(int)> onClickCB);
    void OnValueChanged(bool on);

    FormCountryTypeData _data;
    std::function<void(int)> _onClick;
};

class FormChangeCardDialog : public HotBehaviour {
    ZR_CLASS(FormChangeCardDialog, HotBehaviour, "BattleLogic.FormChangeCardDialog")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/FormChangeCardDialog";

    // None (logged) without the template.
    static std::shared_ptr<FormChangeCardDialog> Create(eng::Transform* parent, std::function<void()> cb);
    void Init(std::function<void()> cb);

    // Takes the deployed card `pcid` off the field (403 follows); a card that
    // is not deployed changes nothing.
    virtual void RemoveFormCard(const std::string& pcid);
    void OnClickClose();
    void OnClickCardCB(const std::string& pcid);
    void OnClickCountryToggleCB(int country);

    eng::Ref<eng::SceneObject> cardParent, countryTypeParent, cacheParent;
    eng::Ref<eng::ToggleGroup> countryTypeToggle;
    eng::Ref<eng::Text> heroCount;

    // Set by the HUD when it closes this dialog to open the group dialog.
    bool Switch = false;
    bool closed = false;

    const std::vector<FormCardItemData>& itemData() const { return _lstCardItemData; }
    const std::vector<std::shared_ptr<FormCardItem>>& currentItems() const { return _lstCurrentItem; }
    const std::vector<std::shared_ptr<FormCountryTypeToggle>>& countryTabs() const { return _tabs; }
    size_t cachedItems() const { return _cardItemCache.size(); }
    int currentCountry() const { return _currentCountry; }
    int maxCorpCount() const { return _MaxCorpCount; }
    bool IsDeployed(const std::string& pcid) const { return _hashUsedPcid.count(pcid) > 0; }

private:
    void InitCountryTabs();
    void ShowCardContent();
    void FetchCardItem(eng::Transform* parent, const FormCardItemData& entry, int index);
    void RecycleCardItem(const std::shared_ptr<FormCardItem>& item);
    void RefreshCardUI();
    void RefreshCountLabel();
    void TakeOff(const std::shared_ptr<CardHeroModel>& hero);
    void AfterChange();
    bool IsMercenary(const std::string& pcid) const;
    // The card id of `pcid` deployed under another pcid.
    bool UsedByOther(const CardHeroModel& hero) const;
    FormCardItem::ClickCB ClickCallback();

    std::vector<FormCardItemData> _lstCardItemData;
    std::vector<std::shared_ptr<FormCardItem>> _lstCurrentItem;
    std::vector<std::shared_ptr<FormCountryTypeToggle>> _tabs;
    int _currentCountry = -1;
    int _MaxCorpCount = 1;
    bool _isExpedition = false;
    bool _isPKOrBo5 = false;
    std::vector<std::pair<std::string, std::shared_ptr<CardHeroModel>>> _dicCardhero;
    std::set<std::string> _hashUsedCardID;
    std::set<std::string> _hashUsedPcid;
    std::function<void()> _onCloseCallback;
    FormExpeditionRatios _ratios;
    std::set<std::string> _hashDeathPcid;
    std::vector<std::shared_ptr<CardHeroModel>> _lstMercenary;
    std::deque<std::shared_ptr<FormCardItem>> _cardItemCache;
};

}  // namespace BattleLogic
