#pragma once
// Registers the card screens (the property and attribute items, the star
// dialogs, the experience bars and the combat power popup), after the card
// widgets they are made of.
void RegisterCardScreenClasses();
