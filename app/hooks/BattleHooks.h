#pragma once
// Sets the hooks by which the battle and the card faces reach the layers above
// them (battle/BattleHooks.h, CardStandardCardCtrl::showGuidance).
void RegisterBattleHooks();
