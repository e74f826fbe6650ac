#pragma once
// The main view's shared dialogs, gathered for the view and the registry.
#include <memory>
#include <string>

#include "engine/delegate.h"
#include "flow/core/Flow.h"
#include "framework/ZRCallBack.h"
#include "tilemap/TileGrid.h"
#include "tools/editor/EditMissionDialog.h"
#include "tools/editor/EditUnitDialog.h"
#include "tools/editor/FlowDetailsPage.h"
#include "ui/core/UIDialog.h"
