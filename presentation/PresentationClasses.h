#pragma once
// Registers the presentation layer's script classes.
void RegisterPresentationClasses();
// The template readers of its engine components (called by the above).
void RegisterPresentationTemplateComponents();
