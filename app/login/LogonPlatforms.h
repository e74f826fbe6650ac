#pragma once
// The platform classes the build configuration can name.
#include "app/login/LogonOversea.h"
#include "app/login/LogonTarnik.h"
#include "app/login/LogonZRSDK.h"
