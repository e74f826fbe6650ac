#pragma once
// The floating account icon. Least form: its calls are noted (zr_calls); no
// icon shows yet.
#include "engine/math.h"

class ZRSDKLoginFloatIcon {
public:
    ZRSDKLoginFloatIcon() = delete;
    static void Show();
    static void Hide();
    static void SetDefaultPosistion(eng::Vec3 originPos);
};
