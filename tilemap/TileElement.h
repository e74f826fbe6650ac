#pragma once
// The base of clickable map-element views (domains, museums and their
// masters): on a click it bounces, sounds, and passes the click on to the map
// sprite beneath, so a click on an element standing over a map unit also
// reaches the unit's view.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui_events.h"
#include "presentation/audio/Tamblo.h"
#include "ui/core/UIBase.h"

class TileElement : public UIBase {
    ZR_CLASS(TileElement, UIBase, "TileElement")

public:
    // Bounce on click.
    bool tween = false;
    // The local scale at creation.
    eng::Vec3 orignal{};
    // Play `clip` on click.
    bool sound = false;
    eng::Ref<TAudioClip> clip;

    void OnPointerClick(eng::PointerEventData& eventData);

protected:
    void OnCreate() override;
};
