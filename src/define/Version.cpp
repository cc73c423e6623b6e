/*
 * Hands out VELDANE_VERSION through a function, so callers need only the declaration.
 */
#include "define/Version.h"

namespace Define {

const char* BuildVersion() { return VELDANE_VERSION; }

}  // namespace Define
