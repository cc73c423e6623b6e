#pragma once

namespace Veldane::Core {

// How a reward video ended, as every network reports it.
enum class AdResult : int { Failed = 0, Skipped = 1, Finished = 2 };

}  // namespace Veldane::Core
