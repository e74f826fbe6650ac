#pragma once
// A small pop-up listing the player's preset decks by name; a click hands the
// chosen deck's record back to the caller and closes it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class CardGroupModel;

// The record handed back: the deck's number, name and card count.
class AdvSelectedCorpsData {
public:
    explicit AdvSelectedCorpsData(const CardGroupModel& group);
    int CorpsGroupNum = 0;
    std::string CorpsName;
    // Cards with a non-empty pcid; filled by the dialog.
    int CorpsHeroCount = 0;
};

class AdvPlayerCorpsSelectDialogCtrl : public HotBaseDialog {
    ZR_CLASS(AdvPlayerCorpsSelectDialogCtrl, HotBaseDialog, "AdvPlayerCorpsSelectDialogCtrl")

public:
    using CallBackAdvSelectedCorpsData = std::function<void(std::shared_ptr<AdvSelectedCorpsData>)>;
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvPlayerCorpsSelectDialog";

    // ---- set on the template
    eng::Ref<eng::SceneObject> DragPanelScrollCtrl;
    eng::Ref<eng::SceneObject> Container;

    // The dialog as the last child of `container`, filled; none (logged)
    // without its template. No opening animation.
    static std::shared_ptr<AdvPlayerCorpsSelectDialogCtrl> Show(eng::SceneObject* container,
                                                                CallBackAdvSelectedCorpsData onSelectedClickBack);
    // The callback hears `data` (when set), then the dialog closes.
    void OnSelectedClick(std::shared_ptr<AdvSelectedCorpsData> data);
    // Closes without calling back.
    void OnClickClose();

    const std::vector<std::shared_ptr<AdvSelectedCorpsData>>& Records() const { return _records; }

private:
    void initDialogPage(CallBackAdvSelectedCorpsData onSelectedClickBack);

    CallBackAdvSelectedCorpsData onSelectedClickBack;
    std::vector<std::shared_ptr<AdvSelectedCorpsData>> _records;
    bool _closed = false;
};

class AdvSelectedPlayerCorpsItemCtrl : public HotBehaviour {
    ZR_CLASS(AdvSelectedPlayerCorpsItemCtrl, HotBehaviour, "AdvSelectedPlayerCorpsItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvSelectedPlayerCorpsItem";

    // ---- set on the template
    eng::Ref<eng::Text> ShowContent;

    std::shared_ptr<AdvSelectedCorpsData> curData;
    std::weak_ptr<AdvPlayerCorpsSelectDialogCtrl> parentCtrl;

    // The item as the last child of `parentObj`, initialised; none (logged)
    // without its template.
    static std::shared_ptr<AdvSelectedPlayerCorpsItemCtrl> Show(eng::SceneObject* parentObj,
                                                                const std::shared_ptr<AdvPlayerCorpsSelectDialogCtrl>& parentCtrl,
                                                                std::shared_ptr<AdvSelectedCorpsData> data);
    void init(std::shared_ptr<AdvSelectedCorpsData> data, const std::shared_ptr<AdvPlayerCorpsSelectDialogCtrl>& parent);
    // Hands the record to the dialog; nothing without one.
    void OnClickItem();
};
