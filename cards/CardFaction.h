#pragma once
// The side a card fights for; Army1 is the local player's side.
enum class CardFaction : int { Undefined = -1, Army1 = 0, Army2 = 1, Teammate = 2, OpponentTeammate = 3, Count = 4 };
