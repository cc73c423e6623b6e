#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Veldane::Engine {
class World;
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace Veldane::Engine

namespace Veldane::Game::UI {

class UIWrapScrollView;

// The level grid of the map: `maxPerLine` levels to a row, row after row down the map, the path
// winding back and forth (odd rows run right to left). It draws the sea under the rows, puts the
// harbour at the bottom and scrolls to the level of interest.
class LevelMaker : public Engine::Component {
public:
    static constexpr const char* FILLER_TEMPLATE = "UI/MapHarbour";

    std::string fillerTemplate = FILLER_TEMPLATE;
    Engine::RectTransform* content = nullptr;  // non-owning links into the map's scroll view
    UIWrapScrollView* wrapScrollView = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;
    Engine::GameObject* mapArt = nullptr;  // under the rows; filled with the sea when first run
    int maxPerLine = 4;
    int lastScrollLevel = 0;
    int nextScrollLevel = 0;

    // Scrolls so that the row of the last played level (`isLast`) or of the next level sits two
    // rows below the top of the view.
    void SetScrollCurrentLevel(bool isLast);
    void OnInitializeItem(Engine::GameObject& go, int index);
    // Where level `index` (0-based) sits within its grid cell: the winding path's shift.
    Engine::Vec2 PathOffset(int index) const;
    // Where level `index` sits in the content.
    Engine::Vec2 LevelPosition(int index) const;
    // Which stretch of twenty levels (0 from level 1) lies `depth` pixels below the map's top.
    int StretchAt(float depth) const;

    void Awake() override;
    void Start() override;

    static void RegisterTemplates(Engine::World& world);

private:
    void BuildSea();
};

}  // namespace Veldane::Game::UI
