/*
 * Animates one score label: StartScoreFont resets place, scale, alpha and clock, and Tick advances
 * them. The scale steps through scaleFlag, while rising and fading begin at their own times on
 * countTime.
 */
#include "game/common/match/ScoreFont.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

namespace Veldane::Game::Common {

void ScoreFont::Awake() {
    if (!scoreText) scoreText = gameObject().GetComponentInChildren<Engine::TextRenderer>();
}

void ScoreFont::StartScoreFont(int score, Engine::Vec2 position) {
    transform().SetPosition(position);
    if (scoreText) {
        scoreText->text = std::to_string(score);
        scoreText->color.a = 1.0f;
    }
    fadeValue = 1.0f;
    countTime = 0.0f;
    scaleFlag = 0;
    scaleValue = minScale;
    transform().localScale = {scaleValue, scaleValue};
}

// With the default tuning the label reaches 1.25 after about 0.11 s, settles at 1 by about 0.19 s,
// rises from 0.35 s and has faded out near 0.83 s.
void ScoreFont::Tick(float dt) {
    countTime += dt;
    if (scaleFlag == 0) {
        scaleValue += upScaleSpeed * dt;
        if (scaleValue >= maxScale) {
            scaleValue = maxScale;
            scaleFlag = 1;
        }
        transform().localScale = {scaleValue, scaleValue};
    } else if (scaleFlag == 1) {
        scaleValue -= downScaleSpeed * dt;
        if (scaleValue <= 1.0f) {
            scaleValue = 1.0f;
            scaleFlag = 2;
        }
        transform().localScale = {scaleValue, scaleValue};
    }
    if (countTime >= keepTime) transform().localPosition += Engine::Vec2{0.0f, upSpeed * dt};
    if (countTime >= fadeOutStartTime) {
        fadeValue -= fadeOutSpeed * dt;
        if (scoreText) scoreText->color.a = fadeValue > 0.0f ? fadeValue : 0.0f;
        // fadeValue stays at or below zero until the next start, so another Tick would call this
        // again; ScoreFontPool avoids that by skipping inactive labels.
        if (fadeValue <= 0.0f && onComplete) onComplete(gameObject());
    }
}

}  // namespace Veldane::Game::Common
