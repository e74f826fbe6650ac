#pragma once
// Registers the card screens, after the card widgets they are made of.
void RegisterCardScreenClasses();
