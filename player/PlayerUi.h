#pragma once
// The UI kit operations the player code calls: the 1.7 s toast and whether the
// battle scene is current. The kit is not in this tree yet; until it is, a
// toast is logged (the kit logs it too) and handed to the installed display,
// and the battle-scene test answers what the scene code installed (false).
#include <functional>
#include <string>

struct PlayerUi {
    static void ShowMini(const std::string& text, float seconds);
    static bool IsBattleScene();

    static void SetMiniDisplay(std::function<void(const std::string&, float)> display);
    static void SetBattleSceneTest(std::function<bool()> test);
};
