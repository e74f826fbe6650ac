#include "ui/Dialogs.h"

#include <tuple>

#include "engine/runtime.h"
#include "flow/FlowDialogs.h"
#include "flow/MultiOptionsDialog.h"
#include "modes/CollectionDialogs.h"
#include "modes/ModeDialogs.h"
#include "services/ServiceDialogs.h"
#include "services/missions/MissionDialog.h"
#include "framework/CallRecord.h"
#include "tilemap/TilemapDialog.h"
#include "ui/effects/CloudAnimDialog.h"
#include "ui/effects/FlyEffectController.h"

namespace {

// The members in creation and disposal order. The set keeps its dialogs'
// scripts alive: a disposed member still answers, equal to none.
using Set = std::tuple<std::shared_ptr<OpeningAnimDialog>, std::shared_ptr<AdventureResBuildingDialog>,
                       std::shared_ptr<MissionDialog>, std::shared_ptr<FlyEffectController>,
                       std::shared_ptr<MainCityFooterDialog>, std::shared_ptr<DomainDispatchDialog>,
                       std::shared_ptr<DomainPopupDialog>, std::shared_ptr<CloudAnimDialog>,
                       std::shared_ptr<TilemapDialog>, std::shared_ptr<SubmitResourceDialog>,
                       std::shared_ptr<MultiOptionsDialog>, std::shared_ptr<ChatDialog>,
                       std::shared_ptr<PlotAnimDialog>, std::shared_ptr<MuseumDialog>,
                       std::shared_ptr<DomainUpstarDialog>, std::shared_ptr<DomainResourceDialog>,
                       std::shared_ptr<DomainDetailsDialog>, std::shared_ptr<CarnetDialog>>;

Set& Members() {
    struct Tag;
    return eng::reset_static<Set, Tag>();
}

template <size_t I>
auto Member() {
    return std::get<I>(Members());
}

}  // namespace

void Dialogs::Init() {
    // Tuple elements are visited in order, so creation follows the member order.
    std::apply([](auto&... member) { ((member = UIDialog::CreateDialog<typename std::decay_t<decltype(member)>::element_type>()), ...); },
               Members());
}

void Dialogs::Clear() {
    zr_calls::Note("Dialogs.Clear");
    std::apply([](auto&... member) { ((member ? member->Dispose() : void()), ...); }, Members());
}

std::shared_ptr<OpeningAnimDialog> Dialogs::AdventureMaskDialog() { return Member<0>(); }
std::shared_ptr<::AdventureResBuildingDialog> Dialogs::AdventureResBuildingDialog() { return Member<1>(); }
std::shared_ptr<::MissionDialog> Dialogs::MissionDialog() { return Member<2>(); }
std::shared_ptr<::FlyEffectController> Dialogs::FlyEffectController() { return Member<3>(); }
std::shared_ptr<::MainCityFooterDialog> Dialogs::MainCityFooterDialog() { return Member<4>(); }
std::shared_ptr<::DomainDispatchDialog> Dialogs::DomainDispatchDialog() { return Member<5>(); }
std::shared_ptr<::DomainPopupDialog> Dialogs::DomainPopupDialog() { return Member<6>(); }
std::shared_ptr<::CloudAnimDialog> Dialogs::CloudAnimDialog() { return Member<7>(); }
std::shared_ptr<::TilemapDialog> Dialogs::TilemapDialog() { return Member<8>(); }
std::shared_ptr<::SubmitResourceDialog> Dialogs::SubmitResourceDialog() { return Member<9>(); }
std::shared_ptr<::MultiOptionsDialog> Dialogs::MultiOptionsDialog() { return Member<10>(); }
std::shared_ptr<::ChatDialog> Dialogs::ChatDialog() { return Member<11>(); }
std::shared_ptr<::PlotAnimDialog> Dialogs::PlotAnimDialog() { return Member<12>(); }
std::shared_ptr<::MuseumDialog> Dialogs::MuseumDialog() { return Member<13>(); }
std::shared_ptr<::DomainUpstarDialog> Dialogs::DomainUpstarDialog() { return Member<14>(); }
std::shared_ptr<::DomainResourceDialog> Dialogs::DomainResourceDialog() { return Member<15>(); }
std::shared_ptr<::DomainDetailsDialog> Dialogs::DomainDetailsDialog() { return Member<16>(); }
std::shared_ptr<::CarnetDialog> Dialogs::CarnetDialog() { return Member<17>(); }

void Dialogs::SetTilemapDialog(std::shared_ptr<::TilemapDialog> dialog) { std::get<8>(Members()) = std::move(dialog); }
