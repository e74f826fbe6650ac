#pragma once
// The account SDK's own templates ("ZRSDKLoginPrefabs/…", the application's
// built-in resources) and the reader of its components.
#include <string>

#include "engine/scene.h"

// A live copy of the template; under `parent` it sits at the parent's origin
// with size delta 0, scale 1 and no rotation. None (logged) when the template
// cannot be loaded.
eng::Ref<eng::SceneObject> ZRSDKInstantiate(const std::string& path, eng::Transform* parent);
// Its readers and its classes whose operations the templates' buttons call.
void RegisterZRSDKClasses();
