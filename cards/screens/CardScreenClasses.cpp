#include "cards/screens/CardScreenClasses.h"

#include "cards/widgets/CardWidgetClasses.h"

void RegisterCardScreenClasses() { RegisterCardWidgetClasses(); }
