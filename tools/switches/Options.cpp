/*
 * Gives every caller the same Options object, held by the engine's reset_static.
 */
#include "tools/switches/Options.h"

#include "engine/runtime.h"

Options& Options::inst() { return eng::reset_static<Options>(); }
