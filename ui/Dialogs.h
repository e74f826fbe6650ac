#pragma once
// The long-lived dialogs: made hidden once per login (Init, from the login
// view), shown and hidden by the screens that share them, never destroyed in
// between, and disposed at logout (Clear). After Clear the members still refer
// to the disposed dialogs, which compare equal to none from the next frame on,
// until the next Init replaces them.
#include <memory>
#include <tuple>

#include "framework/Hook.h"

class OpeningAnimDialog;
class AdventureResBuildingDialog;
class MissionDialog;
class FlyEffectController;
class MainCityFooterDialog;
class DomainDispatchDialog;
class DomainPopupDialog;
class CloudAnimDialog;
class TilemapDialog;
class SubmitResourceDialog;
class MultiOptionsDialog;
class ChatDialog;
class PlotAnimDialog;
class MuseumDialog;
class DomainUpstarDialog;
class DomainResourceDialog;
class DomainDetailsDialog;
class CarnetDialog;

class Dialogs {
public:
    Dialogs() = delete;

    // Creates all eighteen, hidden, in member order. A second Init without
    // Clear leaves the first set alive but unreachable.
    static void Init();
    // Disposes all eighteen in member order.
    static void Clear();

    static std::shared_ptr<::OpeningAnimDialog> AdventureMaskDialog();
    static std::shared_ptr<::AdventureResBuildingDialog> AdventureResBuildingDialog();
    static std::shared_ptr<::MissionDialog> MissionDialog();
    static std::shared_ptr<::FlyEffectController> FlyEffectController();
    static std::shared_ptr<::MainCityFooterDialog> MainCityFooterDialog();
    static std::shared_ptr<::DomainDispatchDialog> DomainDispatchDialog();
    static std::shared_ptr<::DomainPopupDialog> DomainPopupDialog();
    static std::shared_ptr<::CloudAnimDialog> CloudAnimDialog();
    static std::shared_ptr<::TilemapDialog> TilemapDialog();
    static std::shared_ptr<::SubmitResourceDialog> SubmitResourceDialog();
    static std::shared_ptr<::MultiOptionsDialog> MultiOptionsDialog();
    static std::shared_ptr<::ChatDialog> ChatDialog();
    static std::shared_ptr<::PlotAnimDialog> PlotAnimDialog();
    static std::shared_ptr<::MuseumDialog> MuseumDialog();
    static std::shared_ptr<::DomainUpstarDialog> DomainUpstarDialog();
    static std::shared_ptr<::DomainResourceDialog> DomainResourceDialog();
    static std::shared_ptr<::DomainDetailsDialog> DomainDetailsDialog();
    static std::shared_ptr<::CarnetDialog> CarnetDialog();

    // Replaces the map dialog (code that reads the map without a login).
    static void SetTilemapDialog(std::shared_ptr<::TilemapDialog> dialog);

    // The members in creation and disposal order. Their classes live in the
    // features above the UI kit, which make and dispose them (set at start-up).
    using Set = std::tuple<std::shared_ptr<::OpeningAnimDialog>, std::shared_ptr<::AdventureResBuildingDialog>,
                           std::shared_ptr<::MissionDialog>, std::shared_ptr<::FlyEffectController>,
                           std::shared_ptr<::MainCityFooterDialog>, std::shared_ptr<::DomainDispatchDialog>,
                           std::shared_ptr<::DomainPopupDialog>, std::shared_ptr<::CloudAnimDialog>,
                           std::shared_ptr<::TilemapDialog>, std::shared_ptr<::SubmitResourceDialog>,
                           std::shared_ptr<::MultiOptionsDialog>, std::shared_ptr<::ChatDialog>,
                           std::shared_ptr<::PlotAnimDialog>, std::shared_ptr<::MuseumDialog>,
                           std::shared_ptr<::DomainUpstarDialog>, std::shared_ptr<::DomainResourceDialog>,
                           std::shared_ptr<::DomainDetailsDialog>, std::shared_ptr<::CarnetDialog>>;
    struct Hooks {
        Hook<void(Set& members)> create{"Dialogs.create"};
        Hook<void(Set& members)> dispose{"Dialogs.dispose"};
    };
    static Hooks& hooks();
};
