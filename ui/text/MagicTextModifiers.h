#pragma once
// Mesh modifiers of texts: letter spacing (MagicText_WordSpace), an eight-way
// outline (MagicText_Outline), and the tag matching and quad shuffles the
// animated text shares with them (MagicTextUtils).
#include <string>
#include <vector>

#include "engine/ui/widgets.h"

// One rich-text tag found in a text, in UTF-16 units.
struct MagicTextTagMatch {
    int index = 0;
    int length = 0;
};

class MagicTextUtils {
public:
    MagicTextUtils() = delete;
    // The tags the animated texts treat as tags:
    // "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>",
    // matched left to right without overlaps; a value never spans a line feed.
    static std::vector<MagicTextTagMatch> MatchTags(const std::u16string& text);
    // The list 0 .. len-1 with each whole group of four swapped with a group
    // drawn at random (the engine's seeded source); a part group at the end stays.
    static std::vector<int> GetRandomOrder(int len);
};

// Widens or narrows the gaps between characters, line by line, keeping each
// line's alignment; the offset is in hundredths of the font size.
class MagicText_WordSpace : public eng::MeshEffect {
public:
    static constexpr const char* REGEX_TAGS =
        "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>";

    MagicText_WordSpace() = default;
    MagicText_WordSpace(const MagicText_WordSpace&) = default;
    ENG_CLONEABLE(MagicText_WordSpace)

    float space = 0;

    float offset() const { return space; }
    // A new value asks the graphic for a rebuild; the same value does nothing.
    void set_offset(float value);

    // The tag matches of `text`; `lengthWithoutTags` = its UTF-16 length less theirs.
    static std::vector<MagicTextTagMatch> GetRegexMatchedTags(const std::u16string& text, int& lengthWithoutTags);

    void modify_mesh(eng::UiMesh& mesh) override;
};

// Eight tinted copies of the text around it (the shadow effect's colour,
// distance and alpha switch), drawn under the text.
class MagicText_Outline : public eng::Shadow {
public:
    MagicText_Outline() = default;
    MagicText_Outline(const MagicText_Outline&) = default;
    ENG_CLONEABLE(MagicText_Outline)

    void modify_mesh(eng::UiMesh& mesh) override;
};
