#pragma once
// A text tween: the new text is revealed from the left over the duration;
// the characters not yet revealed show as random ones of the scramble mode,
// drawn from eng::Random, so a seed fixes them.
#include <memory>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"

namespace eng::tween {

enum class ScrambleMode { None, Numerals };

// With `rich`, a tag ("<...>") of the new text is revealed whole, never scrambled.
std::shared_ptr<ValueTween<float>> text(Text& t, std::string to, float duration, bool rich, ScrambleMode mode);

}  // namespace eng::tween
