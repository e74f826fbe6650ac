/*
 * Holds one shared tuple of dialog pointers and hands its elements out by position. Making and
 * disposing the dialogs is left to two hooks that get the tuple by reference, so both must be
 * installed before Init or Clear runs. The getters read whatever the tuple holds at that moment,
 * so code that keeps a returned pointer across a logout still holds the old dialog.
 */
#include "ui/Dialogs.h"

#include <tuple>

#include "engine/runtime.h"
#include "framework/CallRecord.h"

namespace {

Dialogs::Set& Members() {
    struct Tag;
    return eng::reset_static<Dialogs::Set, Tag>();
}

// The plain auto return type drops the reference, so callers get a shared_ptr copy and cannot
// change the tuple through it. The index is the position in Dialogs::Set: inserting a type there
// shifts the indices behind it.
template <size_t I>
auto Member() {
    return std::get<I>(Members());
}

}  // namespace

Dialogs::Hooks& Dialogs::hooks() {
    // Built on the first call, so start-up code can install hooks without depending on
    // initialisation order between source files.
    static Hooks h;
    return h;
}

void Dialogs::Init() { hooks().create(Members()); }

void Dialogs::Clear() {
    zr_calls::Note("Dialogs.Clear");
    hooks().dispose(Members());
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

// Index 8 must stay the one TilemapDialog() reads. The previous dialog only loses the tuple's
// share; it is not disposed here.
void Dialogs::SetTilemapDialog(std::shared_ptr<::TilemapDialog> dialog) { std::get<8>(Members()) = std::move(dialog); }
