/*
 * Cuts the new text into units once, then rebuilds the label from them each time the tween calls
 * its setter with a progress from 0 to 1. The setter shares the unit list and holds the label by
 * Ref, so it does nothing once the label is gone.
 */
#include "engine/tween/text_tween.h"

#include <cmath>
#include <vector>

#include "engine/random.h"

namespace eng::tween {

namespace {
// The units revealed one at a time: code points, and whole tags for rich text.
std::vector<std::string> Units(const std::string& s, bool rich) {
    std::vector<std::string> units;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        const auto c = static_cast<unsigned char>(s[i]);
        if (rich && c == '<') {
            const size_t close = s.find('>', i);
            if (close != std::string::npos) n = close - i + 1;
        } else if (c >= 0xF0) {
            n = 4;
        } else if (c >= 0xE0) {
            n = 3;
        } else if (c >= 0xC0) {
            n = 2;
        }
        // A multi-byte character cut off at the end of the string yields just the bytes left.
        n = std::min(n, s.size() - i);
        units.push_back(s.substr(i, n));
        i += n;
    }
    return units;
}
// The size check keeps a lone '<' with no closing bracket from counting as a tag.
bool IsTag(const std::string& unit) { return unit.size() > 1 && unit.front() == '<' && unit.back() == '>'; }
}  // namespace

std::shared_ptr<ValueTween<float>> text(Text& t, std::string to, float duration, bool rich, ScrambleMode mode) {
    Ref<Text> ref(&t);
    auto units = std::make_shared<const std::vector<std::string>>(Units(to, rich));
    auto tween = make_pooled<ValueTween<float>>(
        [] { return 0.f; },
        [ref, units, mode](float p) {
            Text* label = ref.get();
            if (!label) return;
            const size_t n = units->size();
            // Tags count as units too: at p 0.5, 5 units give floor(2.5) = 2 shown. From p 1 on, n
            // is used directly, so rounding cannot drop the last unit.
            const size_t shown = p >= 1 ? n : static_cast<size_t>(std::floor(std::max(p, 0.f) * static_cast<float>(n)));
            std::string s;
            for (size_t i = 0; i < n; ++i) {
                const std::string& u = (*units)[i];
                if (i < shown || IsTag(u)) s += u;
                else if (mode == ScrambleMode::Numerals) s += static_cast<char>('0' + Random::range_int(0, 10));
            }
            label->set_text(s);
        },
        1.f, duration);
    tween->set_ease(Ease::Linear);
    tween->set_target(t);
    return play(tween);
}

}  // namespace eng::tween
