#include "game/common/match/ScoreFontPool.h"

#include <algorithm>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/BoardCamera.h"
#include "game/common/match/ScoreFont.h"

namespace Veldane::Game::Common {

void ScoreFontPool::Awake() {
    Engine::GameObject& holder = world().CreateObject(SCORE_FONT_TEMPLATE, &gameObject());
    socreFontPool = &holder.AddComponent<Core::ObjectPool>(SCORE_FONT_TEMPLATE, 0);
}

void ScoreFontPool::InitializePool(int size) {
    socreFontPool->initialSize = size;
    socreFontPool->Initialize();
    // Listing every label now means the list never grows while labels are shown.
    scoreFontList.reserve(static_cast<size_t>(socreFontPool->totalCount()));
}

void ScoreFontPool::ResetPool() { socreFontPool->Reset(); }

ScoreFont* ScoreFontPool::CreateScore(int score, Engine::Vec2 worldPosition) {
    Engine::Vec2 at = worldPosition;
    if (tileCam && scoreCam) at = scoreCam->ScreenToWorld(tileCam->WorldToScreen(worldPosition));
    Engine::GameObject* o = socreFontPool->GetObject();
    if (!o) return nullptr;
    ScoreFont* label = o->GetComponent<ScoreFont>();
    if (!label) return nullptr;
    mayBeShowing = true;
    label->StartScoreFont(score, at);
    if (!label->onComplete) {
        Core::ObjectPool* pool = socreFontPool;
        label->onComplete = [pool](Engine::GameObject& object) { pool->ReturnObject(object); };
    }
    if (std::find(scoreFontList.begin(), scoreFontList.end(), label) == scoreFontList.end())
        scoreFontList.push_back(label);
    return label;
}

void ScoreFontPool::Update() {
    // Labels show only after CreateScore: once a walk found none showing, the next walks would
    // find none either until the next label is taken.
    if (!mayBeShowing) return;
    mayBeShowing = false;
    const float dt = world().time().deltaTime;
    bool showing = false;
    // Index loop: a label that finishes goes back to the pool but stays listed.
    for (size_t i = 0; i < scoreFontList.size(); ++i) {
        ScoreFont* label = scoreFontList[i];
        if (!label->gameObject().activeSelf()) continue;
        showing = true;
        label->Tick(dt);
    }
    if (showing) mayBeShowing = true;
}

}  // namespace Veldane::Game::Common
