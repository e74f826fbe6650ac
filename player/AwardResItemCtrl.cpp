/*
 * Creates, draws and wires the square that shows one award. Each static Show variant adds the
 * template through AddItem and then runs one of three init methods, which store the award, set the
 * mode's own state, call RefreshImg and attach a click. RefreshImg picks the face from the award's
 * type and reads the stored award and _showCount, so both must be set before it runs. The award
 * record is shared with the caller, and a count written here is seen there too.
 */
#include "player/AwardResItemCtrl.h"

#include "cards/CardDebris.h"
#include "cards/screens/CardSmallCardCtrl.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "player/AwardData.h"
#include "player/ResUtils.h"
#include "player/ResourceDetailInfo.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace {
// Frames and ordinary icons come from the first atlas, the rarity backgrounds from the second and
// equipment icons from the third.
constexpr const char* kCommonAtlas = "CommonAtlas";
constexpr const char* kAwardCardAtlas = "CardAtlas";
constexpr const char* kEquipAtlas = "EquipMaterial";

}  // namespace

// ---------------------------------------------------------------- AwardSliderData

AwardSliderData AwardSliderData::Parse(const std::string& name, const eng::Json& dic) {
    AwardSliderData d;
    d.Name = name;
    d.BeginNum = LogicUtils::TryGetInt(dic, "beginNum", 0);
    // The keys do not match the field names: addPlayerLevel becomes AddNum, the level-ups that
    // FillRoutine counts down, while addPlayerExp becomes addCount, which FillRoutine does not
    // use.
    d.AddNum = LogicUtils::TryGetInt(dic, "addPlayerLevel", 0);
    d.addCount = LogicUtils::TryGetInt(dic, "addPlayerExp", 0);
    d.BeginRatio = LogicUtils::TryGetFloat(dic, "beginRatio", 0);
    d.EndRatio = LogicUtils::TryGetFloat(dic, "endRatio", 0);
    return d;
}

// ---------------------------------------------------------------- AwardResItemCtrl

void AwardResItemCtrl::RegisterMembers(eng::rt::ClassBuilder<AwardResItemCtrl>& c) {
    c.field("CommonParent", &AwardResItemCtrl::CommonParent);
    c.field("CardParent", &AwardResItemCtrl::CardParent);
    c.field("DebrisParent", &AwardResItemCtrl::DebrisParent);
    c.field("txtCount", &AwardResItemCtrl::txtCount);
    c.field("imgRarityFrame", &AwardResItemCtrl::imgRarityFrame);
    c.field("rimgDebris", &AwardResItemCtrl::rimgDebris);
    c.field("imgDebrisBG", &AwardResItemCtrl::imgDebrisBG);
    c.field("imgDebrisBGColor", &AwardResItemCtrl::imgDebrisBGColor);
    c.field("UpgradeFxCtrl", &AwardResItemCtrl::UpgradeFxCtrl);
    c.field("Slider", &AwardResItemCtrl::Slider);
    c.field("imgAward", &AwardResItemCtrl::imgAward);
    c.field("imgEquip", &AwardResItemCtrl::imgEquip);
    c.field("SelectIcon", &AwardResItemCtrl::SelectIcon);
    c.field("onShowBtn", &AwardResItemCtrl::onShowBtn);
    c.method("OnClickItem", &AwardResItemCtrl::OnClickItem);
    c.method("OnClickItemFromTmCamera", &AwardResItemCtrl::OnClickItemFromTmCamera);
}

std::shared_ptr<AwardResItemCtrl> AwardResItemCtrl::AddItem(eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH, -1, "", false);
    // Null travels up through the Show variants, which return before any init runs.
    if (!go) return nullptr;
    return HotGameObjectExt::RequireHotComponent<AwardResItemCtrl>(*go);
}

std::shared_ptr<AwardResItemCtrl> AwardResItemCtrl::Show(eng::Transform* parent, std::shared_ptr<AwardData> data,
                                                         bool isShowCount, ClickHandler onClick, bool isShowRarity,
                                                         bool canClick, bool enough, ForwardHandler onClickForward) {
    auto item = AddItem(parent);
    if (!item) return nullptr;
    // Read at click time by OnClickItem, which passes it to the detail popup. A caller's own
    // onClick replaces that path, and the forward handler is then not used.
    item->onClickForward = std::move(onClickForward);
    item->Init(std::move(data), isShowCount, std::move(onClick), isShowRarity, canClick, false);
    // Has to follow Init: RefreshImg sets the background sprite and tint for some types and would
    // paint over the grey look.
    if (!enough) item->ShowGrayLook();
    return item;
}

std::shared_ptr<AwardResItemCtrl> AwardResItemCtrl::ShowFromTmCamera(eng::Transform* parent,
                                                                     std::shared_ptr<AwardData> data,
                                                                     bool isShowCount, ClickHandler onClick,
                                                                     bool isShowRarity, bool canClick, bool enough) {
    auto item = AddItem(parent);
    if (!item) return nullptr;
    // The last argument selects the click that places the detail popup above the item. No forward
    // handler is taken in this variant.
    item->Init(std::move(data), isShowCount, std::move(onClick), isShowRarity, canClick, true);
    if (!enough) item->ShowGrayLook();
    return item;
}

std::shared_ptr<AwardResItemCtrl> AwardResItemCtrl::ShowWithIncomeNumber(eng::Transform* parent,
                                                                         std::shared_ptr<AwardData> data,
                                                                         const std::string& number, bool isShowCount,
                                                                         bool onShowBtn) {
    auto item = AddItem(parent);
    if (!item) return nullptr;
    item->InitWithIncomeNumber(std::move(data), isShowCount, true, number, onShowBtn);
    return item;
}

std::shared_ptr<AwardResItemCtrl> AwardResItemCtrl::ShowSlider(eng::Transform* parent, std::shared_ptr<AwardData> data,
                                                               const AwardSliderData& sliderData) {
    auto item = AddItem(parent);
    if (!item) return nullptr;
    item->InitSliderShow(std::move(data), sliderData);
    return item;
}

eng::Button* AwardResItemCtrl::ItemButton() const { return gameObject ? gameObject->get<eng::Button>() : nullptr; }

// Adds a listener without removing earlier ones, so each call on the same item makes a click do
// the work once more. The weak pointer keeps the button's listener from holding its own item
// alive.
void AwardResItemCtrl::AddDefaultClick(bool fromTmCamera) {
    eng::Button* button = ItemButton();
    if (!button) return;
    std::weak_ptr<AwardResItemCtrl> weak = std::static_pointer_cast<AwardResItemCtrl>(shared_from_this());
    button->on_click.add_listener([weak, fromTmCamera] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        if (fromTmCamera) self->OnClickItemFromTmCamera();
        else self->OnClickItem();
    });
}

void AwardResItemCtrl::Init(std::shared_ptr<AwardData> data, bool isShowCount, ClickHandler onClick,
                            bool isShowRarity, bool canClick, bool isTmCamera) {
    this->isShowRarity = isShowRarity;
    _data = std::move(data);
    UIUtils::SetShown(Slider, false);
    // Stored before RefreshImg, which decides the label's final visibility from it together with
    // the type and the count.
    _showCount = isShowCount;
    UIUtils::SetShown(txtCount, isShowCount);
    if (txtCount && _data) txtCount->set_text(LogicUtils::ConvertResNumToString(_data->Count));
    // This stands only when there is no award. Otherwise RefreshImg chooses the parent again by
    // type.
    UIUtils::SetShown(CommonParent, true);
    RefreshImg();
    eng::Button* button = ItemButton();
    // When clicks are off the button is disabled and no listener is attached at all.
    if (button) button->set_enabled(canClick);
    if (!canClick) return;
    AddDefaultClick(isTmCamera);
    if (!onClick || !button) return;
    // Kept on the item and looked up on each click, so the listener needs only a weak pointer to
    // reach it.
    this->onClick = onClick;
    // Drops the default listener added just above; otherwise one click would open the detail popup
    // and also run the caller's handler.
    button->on_click.remove_all_listeners();
    std::weak_ptr<AwardResItemCtrl> weak = std::static_pointer_cast<AwardResItemCtrl>(shared_from_this());
    button->on_click.add_listener([weak] {
        auto self = weak.lock();
        if (self && !IsNone(self) && self->onClick) self->onClick(*self);
    });
}

void AwardResItemCtrl::InitWithIncomeNumber(std::shared_ptr<AwardData> data, bool isShowCount, bool isShowBg,
                                            const std::string& nubmer, bool onShowBtn) {
    UIUtils::SetShown(Slider, false);
    _data = std::move(data);
    this->onShowBtn = onShowBtn;
    _showCount = isShowCount;
    UIUtils::SetShown(txtCount, isShowCount);
    // The caller's text replaces the number, but RefreshImg still tests the award's own count:
    // with a Count of 0 the label is hidden whatever the text says.
    if (txtCount) txtCount->set_text(nubmer);
    if (isShowBg) UIUtils::SetShown(CommonParent, true);
    RefreshImg();
    AddDefaultClick(false);
}

void AwardResItemCtrl::InitSliderShow(std::shared_ptr<AwardData> data, const AwardSliderData& sliderData) {
    _data = std::move(data);
    UIUtils::SetShown(Slider, true);
    if (UpgradeFxCtrl) UpgradeFxCtrl->LoadEffectForPlayByCount(kUpgradeEffect);
    // The routine writes the name and level into txtCount, while RefreshImg below decides whether
    // that label shows. _showCount is not set here, so it keeps its default of true on a new item.
    StartCoroutine(FillRoutine(sliderData));
    RefreshImg();
    AddDefaultClick(false);
}

// The slider data is taken by value because the routine outlives the call that starts it; a
// reference could dangle after the first wait. Example: level 3, two level-ups, from 0.4 to 0.3.
// The bar runs from 0.4 to 1 and the label turns to 4, it runs from 0 to 1 and the label turns to
// 5, then it runs from 0 to 0.3 and stops.
eng::Routine AwardResItemCtrl::FillRoutine(AwardSliderData sliderData) {
    int level = sliderData.BeginNum;
    int left = sliderData.AddNum;
    float value = sliderData.BeginRatio;
    auto showLevel = [this, &sliderData, &level] {
        if (txtCount) txtCount->set_text(sliderData.Name + std::to_string(level));
    };
    showLevel();
    bool first = true;
    while (true) {
        // The first pass adds no time, so the starting ratio is drawn for one frame. After that
        // the bar grows by 1 for each unit of delta time.
        if (!first) value += eng::Time::delta_time();
        first = false;
        // While level-ups remain the bar must fill completely; only the last stretch stops at
        // EndRatio.
        const float target = left > 0 ? 1.f : sliderData.EndRatio;
        if (value >= target) {
            // Sets the exact end value, so an overshoot from a long frame does not stay visible.
            // With no level-ups and a start at or past the end, this happens on the first pass.
            if (left <= 0) {
                if (Slider) Slider->set_value(sliderData.EndRatio);
                co_return;
            }
            --left;
            ++level;
            showLevel();
            // The overshoot is dropped, not carried over. The code then falls through to draw the
            // empty bar and wait, so at most one level is gained per frame.
            value = 0;
            if (UpgradeFxCtrl) UpgradeFxCtrl->PlayEffByAddCount();
        }
        if (Slider) Slider->set_value(value);
        co_await eng::next_frame();
    }
}

// Shows exactly one of the three face parents by type, then fills that face. It can be called
// again after the award changes, and without an award it leaves everything as it is.
void AwardResItemCtrl::RefreshImg() {
    if (!_data) return;
    const int t = static_cast<int>(_data->ResType);
    constexpr int kCard = static_cast<int>(ResourceType::CARD);
    constexpr int kDebris = static_cast<int>(ResourceType::CardDebris);
    constexpr int kEquip = static_cast<int>(ResourceType::EquipMaterial);
    UIUtils::SetShown(CommonParent, t != kDebris && t != kCard);
    UIUtils::SetShown(DebrisParent, t == kDebris);
    UIUtils::SetShown(CardParent, t == kCard);
    UIUtils::SetShown(imgRarityFrame, t != kCard);
    // A debris entry with Count 5 shows its number if the caller asked for one. With Count 0 the
    // label is hidden, and a card never shows it.
    UIUtils::SetShown(txtCount, t != kCard && _data->Count >= 1 && _showCount);

    if (t == kCard) {
        if (!CardParent) return;
        // Clears the old card first, so repeated refreshes do not stack cards. Without card data
        // the parent stays empty.
        LogicUtils::ClearAllOldContents(CardParent->transform(), true);
        if (_data->CardAwardResData)
            CardSmallCardCtrl::Show(&CardParent->transform(), _data->CardAwardResData, true, false, false, false);
        return;
    }
    if (t == kDebris) {
        const auto& debris = _data->CardDebrisAwardData;
        // Without its debris record the debris parent is already visible, but its images keep what
        // they had.
        if (!debris) return;
        const int r = static_cast<int>(debris->rarity);
        const std::string rs = std::to_string(r);
        // The rarity number is the sprite suffix: rarity 3 loads prop_card1_ym_3 here and
        // award_frame_3 below.
        ZRResourcesHelper::LoadSpriteToImage(imgDebrisBG.get(), kAwardCardAtlas, "prop_card1_ym_" + rs);
        if (rimgDebris)
            ZRResourcesHelper::LoadTextureToRawImage(rimgDebris.get(), ResUtils::CombineCardHeadPath(debris->img.value_or("")));
        // The rarity comes from configuration or a server record: one outside
        // the table gets no tint.
        if (r >= 0 && r < static_cast<int>(AwardHelper::HeroDebrisRarityColors.size())) {
            if (imgDebrisBGColor) imgDebrisBGColor->set_color(AwardHelper::HeroDebrisRarityColors[static_cast<size_t>(r)]);
        } else {
            // The tint keeps its previous colour, and the frame sprite below is still requested
            // with this number.
            eng::log::error("debris rarity out of range: " + rs);
        }
        ZRResourcesHelper::LoadSpriteToImage(imgRarityFrame.get(), kCommonAtlas, "award_frame_" + rs);
        return;
    }
    // Here the rarity comes from the award itself, not from a debris record as above.
    const std::string rs = std::to_string(_data->Rarity);
    const std::string s = AwardHelper::Get128SizeImgPath(_data->ImgPath.value_or(""));
    // Equipment and the other resources share one parent, so both icons are switched on every
    // refresh; otherwise an icon from an earlier type could remain.
    UIUtils::SetShown(imgEquip, t == kEquip);
    UIUtils::SetShown(imgAward, t != kEquip);
    UIUtils::SetShown(rimgDebris, t != kEquip);
    ZRResourcesHelper::LoadSpriteToImage(imgRarityFrame.get(), kCommonAtlas, "award_frame_" + rs);
    if (t == kEquip) {
        ZRResourcesHelper::LoadSpriteToImage(imgEquip.get(), kEquipAtlas, s);
        ZRResourcesHelper::LoadSpriteToImage(imgDebrisBG.get(), kAwardCardAtlas, "prop_card1_ym_" + rs);
    } else {
        ZRResourcesHelper::LoadSpriteToImage(imgAward.get(), kCommonAtlas, s);
    }
}

// Greys the picture and the frame, but swaps the background for the sprite with suffix 0 and
// resets its tint.
void AwardResItemCtrl::ShowGrayLook() {
    if (rimgDebris) LogicUtils::SetUI2Gray(rimgDebris->owner(), true);
    if (imgRarityFrame) LogicUtils::SetUI2Gray(imgRarityFrame->owner(), true);
    ZRResourcesHelper::LoadSpriteToImage(imgDebrisBG.get(), kAwardCardAtlas, "prop_card1_ym_0");
    // 128 on the 0..1 colour scale saturates: the layer shows plain white.
    if (imgDebrisBGColor) imgDebrisBGColor->set_color({1, 1, 1, 1});
}

void AwardResItemCtrl::RefreshCount(int64_t updateCount) {
    if (!_data) return;
    _data->Count = updateCount;
    if (txtCount) txtCount->set_text(std::to_string(updateCount));
    // Hides the whole item at 0 or below and brings it back when the count rises: 3 shows it, 0
    // hides it, 2 shows it again.
    if (gameObject) gameObject->set_active(updateCount > 0);
}

void AwardResItemCtrl::ShowSelectIcon(bool value) { UIUtils::SetShown(SelectIcon, value); }

void AwardResItemCtrl::OnClickItem() {
    // A card item has no detail popup, so the click ends here without effect.
    if (!_data || _data->ResType == ResourceType::CARD) return;
    ResourceDetailInfoCtrl::Show(rectTransform(), static_cast<int>(_data->ResType), _data->ResId, onShowBtn,
                                 onClickForward);
}

void AwardResItemCtrl::OnClickItemFromTmCamera() {
    if (!_data || _data->ResType == ResourceType::CARD) return;
    auto popup = ResourceDetailInfoCtrl::Show(rectTransform(), static_cast<int>(_data->ResType), _data->ResId, false, {});
    if (!popup || !transform) return;
    eng::LayoutRect* rect = popup->rectTransform();
    if (!rect) return;
    // The pivot moves to the bottom centre before the popup is placed, so the position below names
    // its lower edge and the popup extends upward. An item at (100, 200) in the rectangle puts
    // that edge at (100, 246).
    rect->set_pivot({0.5f, 0});
    eng::Vec2 at = UIUtils::WorldToLocalPointInRectangle(transform->position());
    popup->transform->set_local_position({at.x, at.y + 46, 0});
}

void AwardResItemCtrl::ShowReceiveEffect() {
    if (!_data || _data->IsNewCard || !transform) return;
    // The flight starts at the item's current position, converted by WorldToRootPlane first.
    AwardHelper::ShowFlyToHudEffect(*_data, AwardHelper::WorldToRootPlane(transform->position()));
}
