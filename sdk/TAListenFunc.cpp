#include "sdk/TAListenFunc.h"

#include "engine/log.h"
#include "sdk/TASDK.h"

void TAListenFunc::UploadNPCChoose(const std::optional<std::string>& name, const std::optional<std::string>& title,
                                   int choose) {
    if (!name || !title) {
        eng::log::error("NPC对话选项埋点出错");
        return;
    }
    TASDK::Event("NPC_choose", {{"name", *name}, {"title", *title}, {"choose", choose}});
}
