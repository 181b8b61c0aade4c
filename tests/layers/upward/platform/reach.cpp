// A platform file that includes the desktop backend from outside it.
#include "platform/sdl/sdl_platform.h"
