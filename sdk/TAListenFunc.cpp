#include "sdk/TAListenFunc.h"

#include "sdk/TASDK.h"

void TAListenFunc::UploadPassFighting(const std::string& id) { TASDK::Event("battle", {{"battle_id", id}}); }
