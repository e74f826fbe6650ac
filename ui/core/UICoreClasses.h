#pragma once
// Registers the UI component base, the views and the UI root's classes.
void RegisterUiCoreClasses();
