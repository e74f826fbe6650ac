#pragma once
// Analytics events of the map features, over TASDK. Least form: the choice
// report; the other reports join it with their features.
#include <optional>
#include <string>

class TAListenFunc {
public:
    TAListenFunc() = delete;
    // "NPC_choose" with "name", "title" and "choose"; a missing name or title
    // logs "NPC对话选项埋点出错" and sends nothing.
    static void UploadNPCChoose(const std::optional<std::string>& name, const std::optional<std::string>& title,
                                int choose);
};
