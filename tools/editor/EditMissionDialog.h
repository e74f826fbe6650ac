#pragma once
// The map mission editor: one tab and page per mission of the map module's
// store, the selected step's language keys, map and unit. Edits change the
// store's records at once; Apply and Confirm write "mission.json".
//
// The store keeps missions by key, so a typed key re-keys the store entry
// (a key another mission holds is refused and the field reverts), and a new
// mission waits under the empty key: a second one is refused until the
// first is named, so no mission is shown that would not be saved.
#include <memory>
#include <string>
#include <vector>

#include "framework/ZRCallBack.h"
#include "tilemap/MissionConfig.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

class EditMissionDialog;

class EditMissionPage : public UIBase {
    ZR_CLASS(EditMissionPage, UIBase, "EditMissionPage")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/EditMap/EditMissionPage";

    std::weak_ptr<EditMissionDialog> dialog;
    std::shared_ptr<MissionItem> mission;
    ZRCallBackVoid callback;
    std::shared_ptr<UIWrapper::UIWrapper_EditMissionPage> wrapper;

    // Takes the page's arguments and lists the mission's steps.
    void Setup(const std::shared_ptr<EditMissionDialog>& owner, std::shared_ptr<MissionItem> shown, ZRCallBackVoid refresh);
    // Selects the dialog's current step in the list and shows the rewards.
    void OpenPage();
    // "0003:" and the language text of step `index`'s title.
    static std::string EntryText(size_t index, const MissionContent& content);

private:
    void ShowSteps();
    // Makes step `index` of this mission the dialog's current and refreshes.
    void MakeCurrent(int index);
};

class EditMissionDialog : public UIDialog {
    ZR_CLASS(EditMissionDialog, UIDialog, "EditMissionDialog")

public:
    static constexpr const char* kFile = "BuildOut/Tilemap/Config/mission.json";

    // Bound parameters: the mission to open and its step to make current.
    std::string key;
    int progress = 0;

    std::vector<std::shared_ptr<MissionItem>> missions;
    std::vector<std::string> unitUids;
    std::shared_ptr<MissionItem> mission;
    // The step shown: a step of `currentOwner`, which need not be `mission`.
    std::shared_ptr<MissionItem> currentOwner;
    int currentIndex = -1;
    std::shared_ptr<UIWrapper::UIWrapper_EditMissionDialog> wrapper;

    MissionContent* current() const;
    void SetCurrent(std::shared_ptr<MissionItem> owner, int index);
    void ClearCurrent() { SetCurrent(nullptr, -1); }
    // Refreshes the step details from the current step.
    void ShowDialog();

    void AddMission();
    void DeleteMission();
    // Writes the store to the project's "mission.json"; false when it failed.
    bool Save();

protected:
    void OnInit() override;
    void OnShown() override;

private:
    static MissionConfig* Store();
    void ShowTabs();
    void SelectTab(int index);
    void OnTab(int index, UIBase* page);
    void Rename(const std::string& text);
    void KeyChanged(int which, const std::string& text);
    void ChooseMap(int index);
    void ShowUnits(const std::string& map);
    void SelectUnit();
};
