#pragma once
// Registers the presentation layer's script classes.
void RegisterPresentationClasses();
