#pragma once
// The long-lived dialogs of the adventure, the main city and the domains:
// resource points and idle rewards, the HUD footer
// (modes/maincity/MainCityFooterDialog.h), and the five domain windows
// (modes/domain/).
#include <string>

#include "engine/scene.h"
#include "modes/adventure/AdventureResBuildingDialog.h"
#include "modes/domain/DomainDialogs.h"
#include "modes/domain/DomainDispatchDialog.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "ui/core/UIDialog.h"
