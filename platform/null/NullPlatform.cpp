#include "platform/null/NullPlatform.h"
