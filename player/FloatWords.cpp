/*
 * Builds a floating award notice from its prefab, fills its text and icon from the award, and
 * removes it by a timed destroy.
 */
#include "player/FloatWords.h"

#include <fmt/format.h>

#include "engine/tween/shortcuts.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"

std::shared_ptr<FloatWords> FloatWords::ShowFloatWords(eng::Transform& parent, std::shared_ptr<AwardData> awardData) {
    // Thrown before the prefab is created, so a null award leaves no half-built notice behind.
    if (!awardData) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(parent, kPath);
    if (!go) return nullptr;
    auto words = HotGameObjectExt::GetHotComponent<FloatWords>(*go);
    if (!words || IsNone(words)) {
        eng::log::error("FloatWords is missing on " + std::string(kPath));
        // The instance already hangs under the parent here, so it must be destroyed or an empty
        // notice would stay on screen.
        eng::destroy(*go);
        return nullptr;
    }
    if (eng::Transform* t = go->transform().find("Label1")) words->label = HotGameObjectExt::GetHotComponent<UILabel>(t->owner());
    if (eng::Transform* t = go->transform().find("AwardResItem"))
        words->awardResItem = HotGameObjectExt::GetHotComponent<AwardResItemCtrl>(t->owner());
    words->awardData = std::move(awardData);
    const AwardData& award = *words->awardData;
    if (words->label != nullptr)
        words->label->set_content(award.ResName.value_or("") + fmt::format("{}", award.Count) + LANG(1080));
    if (words->awardResItem != nullptr) words->awardResItem->Init(words->awardData, false, {}, false, false, false);
    if (auto* rect = eng::LayoutRect::of(*go)) rect->set_size_delta({1000, 80});
    // The rise waits 0.5 s and then tweens for 3 s, so the 2.1 s lifetime cuts it about 1.6 s into
    // the move.
    words->StartCoroutine(words->Rise());
    Destroy(*go, kLifetime);
    return words;
}

eng::Routine FloatWords::Rise() {
    co_await eng::wait_seconds(0.5f);
    eng::Vec3 at = transform->local_position();
    eng::tween::move_local(*transform, {at.x, at.y + 200, at.z}, 3.f);
}
