#pragma once
// The game's own scroll rect: the content rectangle is dragged, flicked or
// wheeled inside the component's own rectangle (the view), with elastic or
// clamped edges, inertia, optional scroll bars and a value-changed event.
// It takes part in the kit's canvas update: after each post-layout stage it
// takes its bounds as the new resting state.
#include "engine/ui/canvas_update.h"
#include "engine/ui/rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"
#include "engine/ui_events.h"

class ZRScrollRect : public eng::UIBehaviour, public eng::PointerEventHandler, public eng::CanvasElement {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    // Raised with a normalized position.
    using ScrollRectEvent = eng::UiEventOf<eng::Vec2>;

    ZRScrollRect() : eng::UIBehaviour(kLateUpdate) {}
    // A copy keeps the settings; run-time listeners and state stay behind.
    ZRScrollRect(const ZRScrollRect& o);
    ENG_CLONEABLE(ZRScrollRect)
    void remap(const CloneMap& map) override;

    // Settings. Nothing moves while `content` is unset.
    eng::Ref<eng::LayoutRect> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Smoothing time of the spring-back, in seconds.
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    ScrollRectEvent onValueChanged;
    // Kept for listeners; the end of a drag does not raise it.
    ScrollRectEvent onEndDrag;

    eng::Scrollbar* horizontalScrollbar() const { return m_HorizontalScrollbar.get(); }
    eng::Scrollbar* verticalScrollbar() const { return m_VerticalScrollbar.get(); }
    // Detaches the old bar, then follows the new one (none: no bar).
    void set_horizontalScrollbar(eng::Scrollbar* bar);
    void set_verticalScrollbar(eng::Scrollbar* bar);

    eng::Vec2 velocity() const { return m_Velocity; }
    void set_velocity(eng::Vec2 v) { m_Velocity = v; }
    virtual void StopMovement() { m_Velocity = {}; }

    eng::Vec2 normalizedPosition();
    void set_normalizedPosition(eng::Vec2 p);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // Enabled, active and with a content.
    bool is_active() const override;
    bool IsActive() const { return is_active(); }
    bool dragging() const { return m_Dragging; }

    // The canvas update: only the post-layout stage counts.
    void rebuild(eng::CanvasUpdate stage) override { Rebuild(stage); }
    virtual void Rebuild(eng::CanvasUpdate executing);

    virtual void OnScroll(eng::PointerEventData& data);
    virtual void OnInitializePotentialDrag(eng::PointerEventData& data);
    virtual void OnBeginDrag(eng::PointerEventData& data);
    virtual void OnEndDrag(eng::PointerEventData& data);
    virtual void OnDrag(eng::PointerEventData& data);

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

    // How far a content pulled `overStretching` past an edge is shown past it.
    static float RubberDelta(float overStretching, float viewSize);

protected:
    void on_enable() override;
    void on_disable() override;
    void late_update() override { LateUpdate(); }
    virtual void LateUpdate();
    // Places the content; subclasses may place it otherwise.
    virtual void SetContentAnchoredPosition(eng::Vec2 position);

    eng::LayoutRect* viewRect();
    void UpdateBounds();
    // What to move the content by, after a move of `delta`, to bring it back
    // over the view on the allowed axes (zero when Unrestricted).
    eng::Vec2 CalculateOffset(eng::Vec2 delta) const;
    void SetNormalizedPosition(float value, int axis);
    void EnsureLayoutHasRebuilt();

    eng::Bounds m_ContentBounds{};
    eng::Bounds m_ViewBounds{};

private:
    eng::Vec2 ContentPosition() const;
    float NormalizedOn(int axis);
    void UpdateScrollbars(eng::Vec2 offset);
    void UpdatePrevData();
    void Listen(eng::Scrollbar* bar, int axis);
    void Unlisten(eng::Scrollbar* bar, int axis);
    eng::Bounds GetBounds();

    eng::Ref<eng::Scrollbar> m_HorizontalScrollbar;
    eng::Ref<eng::Scrollbar> m_VerticalScrollbar;
    // The listener ids on the bars, by axis; 0: none.
    int m_BarListener[2] = {0, 0};

    eng::Vec2 m_PointerStartLocalCursor{};
    eng::Vec2 m_ContentStartPosition{};
    eng::Ref<eng::LayoutRect> m_ViewRect;
    eng::Vec2 m_Velocity{};
    bool m_Dragging = false;
    eng::Vec2 m_PrevPosition{};
    eng::Bounds m_PrevContentBounds{};
    eng::Bounds m_PrevViewBounds{};
    bool m_HasRebuiltLayout = false;
    // Scratch for the content's corners, reused by every bounds computation.
    std::array<eng::Vec3, 4> m_Corners{};
};
