#pragma once

namespace Veldane::Engine {

// Memory of this process from /proc/self/status, in kilobytes; 0 where it cannot be read.
long ResidentKilobytes();      // VmRSS
long PeakResidentKilobytes();  // VmHWM

}  // namespace Veldane::Engine
