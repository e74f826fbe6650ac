#pragma once
// The debug console's inspector helper belongs to the development editor;
// the game has none of its drawing and only says so.
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "framework/ZRUtilPlatform.h"

struct ZRConsoleUtils {
    // Outside editor mode an error; in the editor there is no field to draw headless.
    static void DrawLogDetailObjectField(const std::string& label, const eng::Object* obj, const std::string& type) {
        (void)label;
        (void)obj;
        (void)type;
        if (!ZRUtilPlatform::IsEditor()) eng::log::error("ZRConsoleUtils只能在EDITOR模式运行！");
    }
};
