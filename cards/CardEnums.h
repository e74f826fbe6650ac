#pragma once
#include <cstdint>
#include <string>

// A card's country and grade.
enum class Country : int { All = -1, Feng = 1, Lin = 2, Huo = 3, Shan = 4 };
enum class CardGrade : int { All = -1, General = 0, Good = 1, Excellent = 2 };
// Whether a drawn or given card was already owned (then it comes as debris).
enum class CardOwnedState { CARD_OWN_STATE_YES = 0, CARD_OWN_STATE_NO = 1 };

// The tags of the deck edit scene's drag sources and drop targets.
enum class CardGroupAreaFlag : int32_t { None = 0, CorpsCard = 1, HeapCard = 2, HeapBG = 3 };

// The member's name; the number for a value the enumeration lacks.
inline std::string CardGroupAreaFlagName(int flag) {
    switch (static_cast<CardGroupAreaFlag>(flag)) {
        case CardGroupAreaFlag::None: return "None";
        case CardGroupAreaFlag::CorpsCard: return "CorpsCard";
        case CardGroupAreaFlag::HeapCard: return "HeapCard";
        case CardGroupAreaFlag::HeapBG: return "HeapBG";
    }
    return std::to_string(flag);
}
