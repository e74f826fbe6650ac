#pragma once
// The inventory view ("Knapsack"), a least form the HUD footer forwards to;
// the shop screens build it.
#include "ui/core/UIView.h"

class KnapsackView : public UIView {
    ZR_CLASS(KnapsackView, UIView, "KnapsackView")

public:
    static constexpr const char* Command = "Knapsack";
};
