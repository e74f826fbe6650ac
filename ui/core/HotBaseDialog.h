#pragma once
// The older dialog base. Its dialogs are scripts on an instance of their UI
// template under the UI panel; every live one is listed in one table by a
// running id (ids are never reused within a run), and every view change
// destroys the listed dialogs marked to go with the view. ModalBaseDialog
// closes itself as soon as the UI selection leaves it.
#include <map>
#include <memory>
#include <string>

#include "framework/BattleEvent.h"
#include "framework/HotBehaviour.h"

class HotBaseDialog : public HotBehaviour {
    ZR_CLASS(HotBaseDialog, HotBehaviour, "HotBaseDialog")

public:
    using Callbacks = BattleLogic::Event<>;

    // Run when the show animation finishes.
    Callbacks loadFinishedCb;
    // Run when the dialog is closed or swept away by a view change.
    Callbacks closeFinishedCb;
    // Destroyed on the next view change; ShowDialog sets it.
    bool AutoDestoryWhenChange = true;

    // Plays the show animations, holding a loading-mask request until they end
    // (a looping one: its first cycle), the dialog is hidden or it is destroyed.
    void ShowDialog();
    // Plays the hide animations (the dialog takes no input meanwhile), runs
    // OnHide, then destroys the dialog and runs closeFinishedCb.
    void HideDialog();
    bool LoadFinished() const { return loadFinished; }
    void addFinishCallback(Callbacks::Handler callback) { loadFinishedCb.AddListener(std::move(callback)); }
    void ClearDialogFinishCallback() { loadFinishedCb.Clear(); }
    int dialogId() const { return _dialogId; }

    // Every live dialog by id, in id order.
    static const std::map<int, Hot<HotBaseDialog>>& GetAllDialogs();
    // Called by the view stack during every view change.
    static void OnChangeView();

    virtual void OnHide() {}

protected:
    // Registration and removal; a subclass with its own Awake or OnDestroy
    // calls these as well.
    void Awake();
    void OnDestroy();

    bool loadFinished = false;
    std::string uuid;
    // The open show and hide requests, shared with their animations'
    // callbacks; each closes once, on whichever path comes first.
    std::shared_ptr<std::string> showRequest;
    std::shared_ptr<std::string> hideRequest;

private:
    int _dialogId = -1;
};

class ModalBaseDialog : public HotBaseDialog {
    ZR_CLASS(ModalBaseDialog, HotBaseDialog, "ModalBaseDialog")

public:
    // The name of the UI object that opened the dialog (from the template's references).
    std::string TriggerName = "orignal";

    void Update() override;

private:
    bool _closing = false;
};
