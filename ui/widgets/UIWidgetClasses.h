#pragma once
// Registers the common widgets, the item grid and the choice widgets, and
// installs what they hook into (the icon hook of UIBase, the sound asset kind).
void RegisterUiWidgetClasses();
