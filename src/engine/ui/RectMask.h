#pragma once
#include "engine/Component.h"

namespace Veldane::Engine {

// Clips everything below it (and its own graphic) to its rectangle, as a scroll view's viewport.
class RectMask : public Component {
public:
    RectMask() { SetReceivesUpdates(false); }
};

}  // namespace Veldane::Engine
