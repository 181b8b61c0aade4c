// The program's texts leaning on the seams: the layer check must refuse it.
#include "platform/sjis.h"
