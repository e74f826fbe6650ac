/*
 * Shows a board of game-mode buttons and decides for each entry whether it is locked, what its
 * badge shows and where a press leads. Entries is the shared table: OnEnter walks it for the
 * names, the lock states and the clicks. Five locks are decided at once from the unlock rules,
 * while the miracle building's waits for a callback that may come after the view is gone. Badge
 * handlers registered in OnEnter are kept in dots, so that OnDispose can take the same ones off
 * again.
 */
#include "engine/log.h"
#include "framework/Modules.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/ModeViews.h"
#include "player/HeadManager.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UIButton.h"

namespace {

template <class C>
void SetActive(const eng::Ref<C>& c, bool on) {
    if (c) c->owner().set_active(on);
}

eng::Image* Picture(const PostView::Entry& entry) {
    return entry.button ? entry.button->owner().get<eng::Image>() : nullptr;
}

}  // namespace

std::vector<PostView::Entry> PostView::Entries() const {
    if (!wrapper) return {};
    const auto& w = *wrapper;
    // The order matters: OnEnter takes the miracle building by its position, index 3. Its null
    // unlock value keeps it out of the unlock-rule loop. The endless cave has an empty badge
    // reference, as it shows none.
    return {{w.Btn_Arena, w.Text_ArenaditionName, w.Btn_ArenaLock, w.Image_ArenaRedPoint, 1024, "Arena", "10"},
            {w.Btn_Expendition, w.Text_ExpenditionName, w.Btn_ExpeditionLock, w.Image_ExpeditionRedPoint, 1025,
             "Expedition", "11"},
            {w.Btn_EndlessCave, w.Text_EndlessCaveName, w.Btn_EndlessCaveLock, {}, 1026, "EndlessCave", "8"},
            {w.Btn_MiracleBuilding, w.Text_MiracleBuildingName, w.Btn_MiracleBuildingLock,
             w.Image_MiracleBuildingRedPoint, 1027, nullptr, "12"},
            {w.Btn_NanMan, w.Text_NanManName, w.Btn_NanManLock, w.Image_NanManRedPoint, 1028, "NanMan", "1"},
            {w.Btn_WorldBoss, w.Text_WorldBossName, w.Btn_WorldBossLock, w.Image_WorldBossRedPoint, 1029, "WorldBoss",
             "9"}};
}

void PostView::OnEnter(Done callback) {
    // The base gets no callback, because this method calls it itself, once on each way out.
    ModeViewBase::OnEnter(nullptr);
    // A post whose template does not load shows nothing; navigation goes on.
    try {
        wrapper = UIWrapper::UIWrapper_PostView::CreateWrapper(&gameObject->transform());
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("PostView: ") + e.message());
        wrapper.reset();
        if (callback) callback();
        return;
    }
    const std::vector<Entry> entries = Entries();
    for (const Entry& e : entries)
        if (e.name) e.name->set_text(LANG(e.nameText));

    // The four badges the view follows; the miracle building's is read once,
    // after asking the server, before its answer.
    const std::pair<RedDotNode& (*)(), eng::Ref<eng::Image>> followed[] = {
        {&RedDotManager::arena, wrapper->Image_ArenaRedPoint},
        {&RedDotManager::expedtion, wrapper->Image_ExpeditionRedPoint},
        {[]() -> RedDotNode& { return RedDotManager::nanman(); }, wrapper->Image_NanManRedPoint},
        {&RedDotManager::worldBoss, wrapper->Image_WorldBossRedPoint}};
    for (const auto& [node, point] : followed) SetActive(point, node().flag());
    RedDotManager::huangLing().UpdateValue(false, 0);
    SetActive(wrapper->Image_MiracleBuildingRedPoint, RedDotManager::huangLing().flag());
    for (const auto& [node, point] : followed) {
        // Plain copies of the structured bindings, which a C++17 lambda cannot capture.
        RedDotNode& (*n)() = node;
        eng::Ref<eng::Image> p = point;
        // The handler ignores its argument and asks the node for its flag again, so the badge
        // follows the node's own state.
        eng::Delegate<void(bool)> handler([n, p](bool) { SetActive(p, n().flag()); });
        node().onChanged += handler;
        dots.emplace_back(node, handler);
    }

    // Must exist before the first Lock call, which leaves the picture ungrayed without it.
    grayMaterial = CommonButton::NewGrayMaterial();
    for (const Entry& e : entries) {
        if (!e.unlockValue) continue;
        if (eng::Image* picture = Picture(e)) picture->material = {};
        // A non-null answer is the unlock item still in the way, so it means locked.
        const bool locked = FunctionUnlockManager::Instance().CheckFunctionUnlockItemUnlock(
                                UnlockContentType::FunctionButton, e.unlockValue) != nullptr;
        Lock(e, locked);
    }
    // Starts without lock or gray and stays so until the finished check answers.
    const Entry miracle = entries[3];
    if (eng::Image* picture = Picture(miracle)) picture->material = {};
    SetActive(miracle.lock, false);
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    std::shared_ptr<BuildingModule> building;
    try {
        building = Modules::Get<BuildingModule>();
    } catch (const eng::KeyNotFoundError&) {
    }
    if (building) {
        // The answer may arrive after the view has gone, so the lambda holds a weak pointer and
        // also tests the wrapper before touching the widgets.
        building->CheckMiracleBuildingFinished([weak, miracle](bool finished) {
            auto self = std::static_pointer_cast<PostView>(weak.lock());
            if (self && self->wrapper) self->Lock(miracle, !finished);
        });
    } else {
        Lock(miracle, true);
    }

    for (const Entry& e : entries) {
        if (!e.button) continue;
        const std::string id = e.jumpId;
        e.button->on_click.add_listener([id] { UIRoot::JumpToFunction(id); });
    }
    if (callback) callback();
}

void PostView::Lock(const Entry& entry, bool locked) {
    SetActive(entry.lock, locked);
    // Unlocking just hides the lock; the picture's material is not restored here, since OnEnter
    // has already cleared it.
    if (!locked) return;
    if (eng::Image* picture = Picture(entry); picture && grayMaterial)
        picture->material = eng::Ref<eng::Material>(*grayMaterial);
    if (entry.lock) {
        // The lock's click takes the same jump, so its condition text is what the player sees.
        const std::string id = entry.jumpId;
        // Clearing first keeps a second Lock call from making one press jump twice.
        entry.lock->on_click.remove_all_listeners();
        entry.lock->on_click.add_listener([id] { UIRoot::JumpToFunction(id); });
    }
}

void PostView::OnShown() {
    if (auto heads = HeadManager::Instance()) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
}

void PostView::OnDispose() {
    // The nodes belong to RedDotManager, not to this view, so a handler left behind would still be
    // called after the view is gone.
    for (auto& [node, handler] : dots) node().onChanged -= handler;
    dots.clear();
}
