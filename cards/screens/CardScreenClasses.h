#pragma once
// Registers the card screens (the property and attribute items and the star
// dialogs), after the card widgets they are made of.
void RegisterCardScreenClasses();
