/*
 * Draws the progress of a running construction as a filled bar and a remaining-time title. A
 * change of the module's record brings the end time, the flag and the phase duration; each redraw
 * then works the look out anew from the server's clock, so no countdown is kept here that could
 * drift.
 */
#include "modes/collection/miracle/BuildingUI.h"

#include "engine/csnum.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/widgets/UILabel.h"

void BuildingUI::RegisterMembers(eng::rt::ClassBuilder<BuildingUI>& c) { (void)c; }

BuildingUI::Look BuildingUI::LookAt(int64_t endTime, float interval, int64_t now) {
    Look look;
    // Also keeps an interval of 0 out of the division below; Look's default fill of 1 gives the
    // full bar.
    if (now >= endTime || interval <= 0) {
        look.title = HotBehaviour::LANG(1128);
        return look;
    }
    const int64_t remaining = endTime - now;
    // With an interval of 600 and 150 seconds left, (600 - 150) / 600 fills the bar to 0.75.
    const double spent = (static_cast<double>(interval) - static_cast<double>(remaining)) / interval;
    look.fill = eng::cs::round_even(static_cast<float>(spent * 1000)) / 1000;
    // 3725 seconds left show as 1 hour and 2 minutes, 60 as 0 and 1; from 59 down the title counts
    // seconds.
    if (remaining > 59) {
        look.title = CompositeFormat::FillPlaceholders(
            HotBehaviour::LANG(1126), {std::to_string(remaining / 3600), std::to_string(remaining % 3600 / 60)});
    } else {
        look.title = CompositeFormat::FillPlaceholders(HotBehaviour::LANG(1127), {std::to_string(remaining)});
    }
    return look;
}

void BuildingUI::OnCreate() {
    if (gameObject) wrapper_ = UIWrapper::UIWrapper_BuildingUI::BindValue(*gameObject);
    if (auto module = Modules::BuildingModule()) {
        // Remembered so that OnDispose removes the handler from the same module it was added to,
        // if that still exists.
        listened = module;
        handler = NetEvent<const BuildingData&>::Handler::bind(this, &BuildingUI::OnValueChanged);
        module->onValueChanged += handler;
    }
}

void BuildingUI::OnDispose() {
    if (auto module = listened.lock()) module->onValueChanged -= handler;
    listened.reset();
}

void BuildingUI::OnValueChanged(const BuildingData& record) {
    endTime = record.end_time;
    building = record.building;
    // Reset first, so a building without a phase row gets the finished look and not the former
    // duration.
    interval = 0;
    if (auto module = Modules::BuildingModule())
        if (auto row = module->Find([&](const BuildingInfo& i) { return i.buildingId == record.buildingId; }))
            interval = row->time;
    Redraw();
}

void BuildingUI::OnUpdate(float deltaTime) {
    (void)deltaTime;
    if (building && tick.Tick()) Redraw();
}

void BuildingUI::Redraw() {
    RpcClient* rpc = RpcClient::inst();
    const Look look = LookAt(endTime, interval, rpc ? rpc->ServerTime() : 0);
    if (!wrapper_) return;
    if (wrapper_->Image_top) wrapper_->Image_top->set_fill_amount(look.fill);
    if (auto title = wrapper_->title.lock()) title->set_content(look.title);
}
