#pragma once
// The marquee: takes the queue's next text, scrolls it across its mask on a
// real-time timer and starts over. One under the UI root's default panel; the
// view change decides whether it shows.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class AnnounceSystem;
class ZRTimer;

class RollNoticeCtrl : public HotBehaviour {
    ZR_CLASS(RollNoticeCtrl, HotBehaviour, "RollNoticeCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/RollNotice";

    // The marquee, made shown from its template on first use; none when the
    // template cannot be made.
    static std::shared_ptr<RollNoticeCtrl> Instance();
    // The marquee if one lives; never makes one.
    static std::shared_ptr<RollNoticeCtrl> Existing();

    // Set on the template.
    eng::Ref<eng::SceneObject> StartPos;
    eng::Ref<eng::SceneObject> ShowMask;
    eng::Ref<eng::SceneObject> TextBg;
    eng::Ref<eng::Text> lbText;
    float runSpeed = 0;

    bool isRunRoll = false;
    bool onLogonOut = false;
    bool closeByCode = false;
    std::weak_ptr<AnnounceSystem> announceSystem;

    void Start();
    void OnDestroy();
    void Update() override;

    void refresh();
    void runRollNotice();
    void JudgeShow(const std::string& curScene);
    static bool isNeedShow(const std::string& curScene);
    static void initNoShowInfo();
    void openRollNotice();
    void closeRollNotice();
    void CloseByCode() { closeByCode = true; }
    void OpenByCode() { closeByCode = false; }
    // Clears the queue and destroys the marquee (logout).
    static void clear();

    bool IsScrolling() const { return timer_ != nullptr; }

private:
    void OnScrollTick();
    void StopTimer();

    std::shared_ptr<ZRTimer> timer_;
    float maskWidth_ = 0;
    float textWidth_ = 0;
};
