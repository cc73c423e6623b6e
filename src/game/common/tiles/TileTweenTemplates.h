#pragma once
#include <vector>

#include "presentation/TweenHandler.h"

namespace Veldane::Game::Common {

// The landing and hint animation steps every tile copies onto its sprite child when it is made.
// Both are scalers: a scaler cancels every tween on its object, so a mover beside it on the same
// child would be cut at once.
const std::vector<Presentation::TweenSettings>& DropTweenTemplates();
const std::vector<Presentation::TweenSettings>& HintTweenTemplates();

}  // namespace Veldane::Game::Common
