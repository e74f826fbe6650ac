/*
 * Runs the listed registration functions one after another, so that the application and the tests
 * get the same hooks from one call. A new hook set has to be added here to reach both. The flow,
 * player map and tilemap hooks are not in this list and need their own calls.
 */
#include "app/hooks/LayerHooks.h"

#include "app/hooks/CardDrawHooks.h"
#include "app/hooks/CardHooks.h"
#include "app/hooks/CaveHooks.h"
#include "app/hooks/DataHooks.h"
#include "app/hooks/DomainHooks.h"
#include "app/hooks/FlowTableHooks.h"
#include "app/hooks/FrameworkHooks.h"
#include "app/hooks/LoginHooks.h"
#include "app/hooks/PlayerHooks.h"
#include "app/hooks/PresentationHooks.h"
#include "app/hooks/RedDotHooks.h"
#include "app/hooks/SdkHooks.h"
#include "app/hooks/TeamManagerHooks.h"
#include "app/hooks/UiHooks.h"

void RegisterLayerHooks() {
    RegisterFrameworkHooks();
    RegisterDataHooks();
    RegisterPresentationHooks();
    RegisterUiHooks();
    RegisterRedDotHooks();
    RegisterCardHooks();
    RegisterPlayerHooks();
    RegisterLoginHooks();
    RegisterDomainHooks();
    RegisterFlowTableHooks();
    RegisterCaveHooks();
    RegisterCardDrawHooks();
    RegisterSdkHooks();
    RegisterTeamManagerHooks();
}
