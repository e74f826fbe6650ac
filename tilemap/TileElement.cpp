/*
 * Answers a click with an optional bounce and sound, then hands the same event to a map sprite
 * found from the parent object.
 */
#include "tilemap/TileElement.h"

#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/events/InputForwarders.h"

void TileElement::RegisterMembers(eng::rt::ClassBuilder<TileElement>& c) {
    c.field("tween", &TileElement::tween);
    c.field("sound", &TileElement::sound);
    c.field("clip", &TileElement::clip);
}

void TileElement::OnCreate() {
    orignal = transform->local_scale();
    gameObject->add<PointerClickHandler>().onPointerClick.AddListener(ENG_METHOD(this, TileElement::OnPointerClick));
}

void TileElement::OnPointerClick(eng::PointerEventData& eventData) {
    if (tween) {
        auto seq = eng::tween::sequence();
        // Both targets come from the scale recorded at creation, not the current one, so repeated
        // clicks do not shrink the element further: 1 goes to 0.95 and back to 1.
        seq->append(eng::tween::scale(*transform, orignal * 0.95f, 0.1f));
        seq->append(eng::tween::scale(*transform, orignal, 0.1f));
    }
    if (sound && clip) Bar::PlayEffect(clip.get());
    eng::SceneObject* parent = gameObject->parent();
    // The search starts at the parent because this object has a click handler of its own, which
    // would otherwise be found and run again.
    eng::SceneObject* handler = parent ? eng::ui::get_handler(*parent, eng::EventTriggerType::PointerClick) : nullptr;
    if (handler && handler->get<ZRTMSprite>()) eng::ui::execute(*handler, eng::EventTriggerType::PointerClick, eventData);
}
