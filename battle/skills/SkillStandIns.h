#pragma once
// The unit's skill controller now lives in SkillController.h; kept so the
// units' includes stay as they are.
#include "battle/skills/SkillController.h"
