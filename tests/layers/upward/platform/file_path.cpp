// A file of the seams that reaches up to the program's texts: the layer check must refuse it.
#include "resources/texts.h"
