#pragma once
// The draw buttons of one card pack: a single draw and a ten-draw, each with
// its free-draw tip, its free-draw countdown and its cost. The free-draw
// rules of the pack decide which shows; the countdowns are the group's own,
// so none ticks after the group is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "modes/collection/carddraw/DivinationCardPackData.h"

class CommonTimerCtrl;
class DivinationView;

class DivinationTurtleBtnCtrl : public HotBehaviour {
    ZR_CLASS(DivinationTurtleBtnCtrl, HotBehaviour, "DivinationTurtleBtnCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Divination/DivinationTurtleBtnGroup.prefab";
    static constexpr const char* kName = "DivinationTurtleBtnGroup{}";
    static constexpr const char* kAtlas = "Divination";
    // How long a click's loading mask stays, in game seconds.
    static constexpr float kClickMaskSeconds = 2;
    static constexpr eng::Vec2 kCostAnchor{40, 0};
    // The first option the player can afford (none owned counts as 0), else
    // the last, as a cost item under `parent` at `kCostAnchor`.
    static void ShowCostOf(const std::optional<AwardList>& options, eng::Transform* parent);
    using Action = std::function<void()>;

    DivinationTurtleBtnCtrl();
    ~DivinationTurtleBtnCtrl() override;

    // A group under `parent` named after `groupId`, initialised; none when the
    // template or its script is missing.
    static std::shared_ptr<DivinationTurtleBtnCtrl> Show(eng::Transform* parent,
                                                         std::shared_ptr<DivinationCardPackData> cardPackData,
                                                         Action onClickOnce, Action OnClickTen,
                                                         std::shared_ptr<DivinationView> divinationView, int groupId);
    void Init(std::shared_ptr<DivinationCardPackData> cardPackData, Action onClickOnce, Action OnClickTen,
              std::shared_ptr<DivinationView> divinationView);
    void RefreshUI(std::shared_ptr<DivinationCardPackData> cardPackData);
    void ShowFreeInfo();
    void ShowFreeCountDown(DivinationType kind, int64_t endTime);
    void ShowCostInfo();

    bool IsFree() const { return isOnceFree || isTenFree; }
    bool IsOnceFree() const { return isOnceFree; }
    bool IsTenFree() const { return isTenFree; }
    const std::shared_ptr<DivinationCardPackData>& CardPackData() const { return cardPackData; }
    // The running countdown of a kind, none when it is stopped.
    const CommonTimerCtrl* CountDownTimer(DivinationType kind) const;

    // ---- set on the template
    eng::Ref<eng::Button> Btn_OneTime;
    eng::Ref<eng::Text> Text_OneTime;
    eng::Ref<eng::Image> Image_OnceFreeTipsBg;
    eng::Ref<eng::Text> Text_OnceFreeTips;
    eng::Ref<eng::Image> Image_OnceFreeCountDownBg;
    eng::Ref<eng::Text> Text_OnceFreeCountDown;
    eng::Ref<eng::Image> Image_OnceCostBg;
    eng::Ref<eng::Button> Btn_TenTime;
    eng::Ref<eng::Text> Text_TenTime;
    eng::Ref<eng::Image> Image_TenFreeTipsBg;
    eng::Ref<eng::Text> Text_TenFreeTips;
    eng::Ref<eng::Image> Image_TenFreeCountDownBg;
    eng::Ref<eng::Text> Text_TenFreeCountDown;
    eng::Ref<eng::Image> Image_TenCostBg;

private:
    // A kind's rule as the pack gives it: kind 0 where a part is missing or
    // no number (warned).
    struct FreeRule {
        int32_t kind = 0;
        int64_t hours = 0;    // kind 2
        int64_t limit = 0;    // kind 1
        int64_t minutes = 0;  // kind 1
    };
    FreeRule RuleOf(size_t index) const;
    void OnClick(const Action& action);
    void StopCountDown(DivinationType kind);
    void OnCountDownEnd(DivinationType kind);
    std::unique_ptr<CommonTimerCtrl>& TimerOf(DivinationType kind);

    std::shared_ptr<DivinationCardPackData> cardPackData;
    std::unique_ptr<CommonTimerCtrl> onceFreeCountDownTimer;
    std::unique_ptr<CommonTimerCtrl> tenFreeCountDownTimer;
    // Countdowns that ran out: kept until the next refresh, since their own
    // tick is what ended them.
    std::vector<std::unique_ptr<CommonTimerCtrl>> endedTimers;
    bool isOnceFree = false;
    bool isTenFree = false;
    std::weak_ptr<DivinationView> divinationView;
    Action onClickOnce;
    Action onClickTen;
};
