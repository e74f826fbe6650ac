#pragma once
// Registers the card faces, the camp skill views, the skill views, the
// property and attribute items and the star dialogs.
void RegisterCardScreenClasses();
