#pragma once
// Sets every hook by which a lower layer calls the features above it. Called
// at the end of RegisterAllClasses, and by the tests' engine fixture so a test
// of a lower layer alone sees the same calls as the application.
void RegisterLayerHooks();
