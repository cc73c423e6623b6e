#pragma once
#include "services/AdResult.h"

namespace Veldane::Core {

// One source of reward videos. The network only records how a video ended; the advertising
// manager picks the result up on the main thread, once a frame.
class RewardVideoNetwork {
public:
    virtual ~RewardVideoNetwork() = default;
    virtual bool IsReady() const = 0;  // a video is loaded and can be shown now
    virtual void Load() = 0;           // asks for a video; does nothing while one is loaded or loading
    virtual void Show() = 0;           // shows the loaded video; its end arrives through TakeResult
    virtual bool IsShowing() const = 0;
    // The network's own clock, in real seconds.
    virtual void Advance(float realSeconds) = 0;
    // True once, when a shown video has ended; `result` tells how.
    virtual bool TakeResult(AdResult& result) = 0;
};

}  // namespace Veldane::Core
