/*
 * Looks up scene objects by linear search over the engine's tag list, or through a parent's
 * transform. Nothing is cached, so each call repeats the search.
 */
#include "framework/ZRObjectFinder.h"

#include "engine/error.h"

// Every value other than BaseObject gives "MarkObject", so a new tag needs its own case here.
const char* ZRObjectFinder::TagName(Tag tag) { return tag == Tag::BaseObject ? "BaseObject" : "MarkObject"; }

eng::SceneObject* ZRObjectFinder::FindBaseObject(std::string_view objectName) {
    return FindObjectWithTag(Tag::BaseObject, objectName);
}

eng::SceneObject* ZRObjectFinder::FindMarkObject(std::string_view objectName) {
    return FindObjectWithTag(Tag::MarkObject, objectName);
}

eng::SceneObject* ZRObjectFinder::FindObjectWithTag(Tag tag, std::string_view objectName) {
    for (eng::SceneObject* o : eng::Scenes::find_all_with_tag(TagName(tag)))
        if (o->name() == objectName) return o;
    return nullptr;
}

eng::SceneObject* ZRObjectFinder::FindChild(eng::SceneObject* go, std::string_view objectName) {
    if (eng::is_none(go)) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    eng::Transform* t = go->transform().find(objectName);
    // A path that leads nowhere gives null; only a missing parent throws.
    return t ? &t->owner() : nullptr;
}
