#pragma once
// The messenger window: the chats and contacts tabs over the store it owns.
// Each show fetches the server's messenger state, polls for due events and
// keeps the two tab badges; each hide refreshes the overview's badge.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "modes/domain/parlo/ParloLocalData.h"
#include "modes/domain/parlo/ParloPages.h"
#include "modes/modules/DomainParlo.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/core/UIDialog.h"

class ParloDialog : public UIDialog {
    ZR_CLASS(ParloDialog, UIDialog, "ParloDialog")

public:
    // The per-player cookie of the store.
    static constexpr const char* PARLO_LOCAL_KEY = "parlo";
    static constexpr float kPollSeconds = 5;

    const std::shared_ptr<ParloLocalData>& Data() const { return data; }
    const ParloData& Parlo() const { return parlo; }
    const std::vector<ParloContentData>& Contents() const { return *contents; }
    const std::vector<ParloContactData>& Contacts() const { return *contacts; }
    const std::vector<std::string>& Applies() const { return *applies; }
    const std::shared_ptr<UIWrapper::UIWrapper_ParloDialog>& Wrapper() const { return wrapper; }

    void UpdateRedBot0();
    void UpdateRedBot1();

protected:
    void OnCreate() override;
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnUpdate(float deltaTime) override;
    void OnHide() override;
    void OnDispose() override;
    // Saved as at disposal, so an application closed with the window open
    // keeps the answers given since it opened.
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

private:
    void OnInitReply(const eng::Json& reply);
    void OnPageChanged(int index, UIBase* page);
    void CloseMask();
    void StopCheck();
    void Listen(bool on);
    void Save() const;
    eng::Routine UpdateCheck();

    std::shared_ptr<ParloLocalData> data;
    ParloData parlo;
    // The tabs are bound to these same lists.
    std::shared_ptr<ParloContentList> contents = std::make_shared<ParloContentList>();
    std::shared_ptr<ParloContactList> contacts = std::make_shared<ParloContactList>();
    std::shared_ptr<ParloApplyList> applies = std::make_shared<ParloApplyList>();
    bool dirty = false;
    // Counts shows and hides: an init reply applies only to the show that asked.
    int showing = 0;
    bool isFirstOpen = true;
    bool listening = false;
    bool redBotListening = false;
    std::string mask;
    eng::RoutineHandle check;
    std::shared_ptr<UIWrapper::UIWrapper_ParloDialog> wrapper;
};
