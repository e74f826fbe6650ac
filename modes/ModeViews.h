#pragma once
// The views the login screen moves on to: role creation
// (modes/createplayer/CreatePlayerView.h), the adventure map
// (modes/adventure/AdventureView.h) and the main city
// (modes/maincity/MainCityView.h), and the card draw
// (modes/collection/carddraw/DivinationView.h), and the domain overview
// (modes/domain/DomainView.h). `ModeViewBase`
// (modes/ModeViewBase.h) is the least form of a view that only keeps the
// parameter it was entered with.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reflect.h"
#include "engine/ui/widgets.h"
#include "framework/CallRecord.h"
#include "modes/adventure/AdventureView.h"
#include "modes/createplayer/CreatePlayerView.h"
#include "modes/territory/TerritoryView.h"
#include "modes/maincity/MainCityView.h"
#include "modes/ModeViewBase.h"
#include "modes/collection/carddraw/DivinationView.h"
#include "modes/domain/DomainView.h"
#include "player/shop/ShopView.h"
#include "services/guidance/ISpecialGuidance.h"
#include "ui/bindings/generated/Post.h"
#include "ui/core/UIView.h"

class RedDotNode;

// The post hub ("Post", modes/maincity/PostView.cpp): six feature entries
// with their names, badges and locks, each leading through the go-to-feature
// jump. It keeps the parameter it was entered with.
class PostView : public ModeViewBase {
    ZR_CLASS(PostView, ModeViewBase, "PostView")
protected:
    const char* command() const override { return Command; }
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnDispose() override;

public:
    static constexpr const char* Command = "Post";
    // One entry: its widgets and what drives them.
    struct Entry {
        eng::Ref<eng::Button> button;
        eng::Ref<eng::Text> name;
        eng::Ref<eng::Button> lock;
        eng::Ref<eng::Image> redPoint;  // none for the endless cave
        int nameText;
        const char* unlockValue;  // none: the miracle building's construction decides
        const char* jumpId;
    };
    std::shared_ptr<UIWrapper::UIWrapper_PostView> wrapper;
    // arena, expedition, endless cave, miracle building, NanMan, world boss
    std::vector<Entry> Entries() const;
    void OnClickArena() {}

private:
    void Lock(const Entry& entry, bool locked);
    std::shared_ptr<eng::Material> grayMaterial;
    // Each node is asked for again when leaving.
    std::vector<std::pair<RedDotNode& (*)(), eng::Delegate<void(bool)>>> dots;
};

