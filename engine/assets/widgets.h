#pragma once
// The widgets templates carry are the UI kit's own.
#include "engine/ui/widgets.h"
