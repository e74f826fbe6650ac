#pragma once
// A card's country and grade.
enum class Country : int { All = -1, Feng = 1, Lin = 2, Huo = 3, Shan = 4 };
enum class CardGrade : int { All = -1, General = 0, Good = 1, Excellent = 2 };
// Whether a drawn or given card was already owned (then it comes as debris).
enum class CardOwnedState { CARD_OWN_STATE_YES = 0, CARD_OWN_STATE_NO = 1 };
