#pragma once

namespace Define {

// The build version the loader records at start-up.
const char* BuildVersion();

}  // namespace Define
