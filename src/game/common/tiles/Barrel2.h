#pragma once
#include "game/common/tiles/SpecialBlock.h"

namespace Veldane::Game::Common {

// A special block under its own class name, so a template can name it; it adds no behaviour.
class Barrel2 final : public SpecialBlock {
public:
    using SpecialBlock::SpecialBlock;

    std::string_view ClassName() const override { return "Barrel2"; }
};

}  // namespace Veldane::Game::Common
