#pragma once
// A stand-alone row of a dialogue's answer list: an award (name, count and
// icon) or a description, with an "ok" mark for a row already taken. No
// screen creates it; its template's click calls Onclick.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

struct DialogOptionData {
    std::string Name;
    std::string AwardIcon;
    std::string Count;
    std::string Des;
    bool ShowDes = false;
};

class DialogOptionItemCtrl : public HotBehaviour {
    ZR_CLASS(DialogOptionItemCtrl, HotBehaviour, "DialogOptionItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Dialog/DialogOptionItem";
    static constexpr const char* kAtlas = "CommonAtlas";

    eng::Ref<eng::Text> Name;
    eng::Ref<eng::Text> Count;
    eng::Ref<eng::Text> Des;
    eng::Ref<eng::Image> Icon;
    eng::Ref<eng::SceneObject> DetailAnchor;
    eng::Ref<eng::SceneObject> DesAnchor;
    eng::Ref<eng::SceneObject> OkAnchor;

    // A new row under `parent`, initialised; none when the template is missing.
    static std::shared_ptr<DialogOptionItemCtrl> Show(eng::Transform* parent, int index, const DialogOptionData& data,
                                                      int userData, std::function<void(int)> callback);
    void init(int index, const DialogOptionData& data, int userData, std::function<void(int)> callback);
    // The row's click: the index to the callback, unless the row is taken (userData 1).
    void Onclick();

private:
    int _index = 0;
    DialogOptionData _data;
    int _userData = 0;
    std::function<void(int)> _callback;
};
