#include "tools/editor/EditorDialogs.h"
