#pragma once
// The endless cave's scene command, which the flows' teleport reaches from
// below the modes. The module itself is modes/endless_cave/EndlessCaveModule.h.

// The endless cave's scene, reached by its command.
class EndlessCaveSceneCtrl {
public:
    static constexpr const char* Command = "EndlessCave";
};
