#pragma once
// The standard text colours, as "#rrggbb" texts, for text on a light
// background (true) or a dark one (false).
#include <string>

class UIColor {
public:
    UIColor() = delete;
    static std::string Brown(bool isLightBg) { return isLightBg ? "#825238" : "#f5ecd0"; }
    static std::string Coffee(bool isLightBg) { return isLightBg ? "#5a4b43" : "#fff9f6"; }
    static std::string Yellow(bool isLightBg) { return isLightBg ? "#ffee61" : "#825238"; }
    static std::string Red(bool isLightBg) { return isLightBg ? "#ba2108" : "#ff9b8e"; }
    static std::string Green(bool isLightBg) { return isLightBg ? "#018730" : "#93feaf"; }
    static std::string Blue(bool isLightBg) { return isLightBg ? "#3797bb" : "#a9f4ff"; }
};
