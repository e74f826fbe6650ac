#pragma once
// Registers the bindings of feature templates that hold the features' own
// widgets (the domain's hero item shows a card face).
void RegisterFeatureBindingClasses();
