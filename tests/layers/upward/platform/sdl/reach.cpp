// The desktop backend reaching into the core above it: the layer check must refuse it; its own
// headers, the seams' and the program's texts it may include.
#include "core/task.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "resources/texts.h"
