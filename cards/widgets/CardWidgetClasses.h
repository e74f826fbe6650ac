#pragma once
// Registers the card faces, the camp skill views and the skill views.
void RegisterCardWidgetClasses();
