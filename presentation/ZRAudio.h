#pragma once
// The click sound of a UI template object: "BuildOut/Sounds/UI/" + audioPath +
// ".asset", 2D or placed by the UI rule.
#include <string>

#include "framework/HotBehaviour.h"

class ZRAudio : public HotBehaviour {
    ZR_CLASS(ZRAudio, HotBehaviour, "ZRAudio")

public:
    std::string audioPath = "ui_button_comclick";
    bool is3D = false;
    static constexpr const char* kFolder = "BuildOut/Sounds/UI/";
    std::string ClipPath() const { return kFolder + audioPath + ".asset"; }
    void OnClick();

private:
    void Awake();
};
