#include "data/EnumHelper.h"
