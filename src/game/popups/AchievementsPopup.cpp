/*
 * Lists seven level milestones with the player's progress on each. The template lays out the rows
 * and writes their fixed titles and details; Refresh fills in what depends on the account, namely
 * the player line, the badge tint and the progress text. Start calls Refresh once, and it can be
 * called again later, since it overwrites what it set before. Rows and service records are matched
 * by an id derived from the level threshold.
 */
#include "game/popups/AchievementsPopup.h"

#include <cmath>
#include <ctime>

#include "core/BaseScene.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupFrame.h"
#include "presentation/TextTruncExt.h"
#include "services/GameServices.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

namespace {
// These numbers feed both the record id looked up in Refresh and the wording of the row, so
// changing one changes which achievement the row reports.
constexpr int kThresholds[AchievementsPopup::ROWS] = {10, 50, 100, 200, 300, 400, 500};
constexpr float kRowHeight = 104.0f;
}  // namespace

std::string AchievementsPopup::FormatDay(int64_t secondsSinceEpoch) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // localtime_r writes into the caller's struct rather than a shared one. It returns null when
    // the time cannot be converted, and the result is then an empty string.
    if (!localtime_r(&t, &local)) return {};
    // tm_mon counts from 0 and tm_year from 1900, so day 26, month 11 and year 126 give "26 Dec
    // 2026".
    return std::to_string(local.tm_mday) + " " + months[local.tm_mon % 12] + " " +
           std::to_string(local.tm_year + 1900);
}

void AchievementsPopup::Start() {
    Popup::Start();
    Refresh();
}

void AchievementsPopup::Refresh() {
    Core::GameServices& services = Core::GameServices::Current();
    if (playerText)
        playerText->text = services.IsAuthenticated() ? "Captain " + services.PlayerName()
                                                      : "Not signed in";
    const std::vector<Core::AchievementRecord> records = services.Achievements();
    for (int i = 0; i < ROWS; ++i) {
        const std::string id = Core::BaseScene::AchievementId(kThresholds[i]);
        // These defaults stand when the service has no record for the milestone: the row shows a
        // dimmed badge and "0%".
        double progress = 0.0;
        int64_t unlocked = 0;
        // The search does not stop at a match, so if an id appeared twice the last record would
        // win.
        for (const Core::AchievementRecord& r : records)
            if (r.id == id) progress = r.progress, unlocked = r.unlockedAt;
        Row& row = rows[i];
        // Progress is a percentage, and 100 or more counts as reached.
        const bool done = progress >= 100.0;
        if (row.badge) row.badge->color = done ? Engine::Color::White() : Engine::Color::Hex(0x6E6E6E, 0.6f);
        if (row.progress) {
            // Rounded down so that an unfinished milestone cannot read as complete: 99.7 shows
            // "99%".
            const int percent = static_cast<int>(std::floor(progress));
            // A reached milestone without a positive unlock time shows "Reached" instead of a date
            // at or before the epoch.
            row.progress->text = done ? (unlocked > 0 ? FormatDay(unlocked) : "Reached")
                                      : std::to_string(percent) + "%";
        }
    }
}

void AchievementsPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(
        TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, "AchievementsPopup", {640, 1000}, "Achievements");
            auto& popup = frame.root->AddComponent<AchievementsPopup>();
            popup.playerText = UiKit::MakeLabel(w, *frame.panel, "Player", "", {0, 390}, {560, 44}, 26, UiKit::INK)
                                   .GetComponent<Engine::Text>();
            // A name is the player's own: cut to the line rather than shrunk out of step with the rest.
            Presentation::TextTruncExt::AddTo(*popup.playerText);
            for (int i = 0; i < ROWS; ++i) {
                // Row centres run from 300 down to -324 in steps of 104. Each plate is 8 shorter
                // than the step, which leaves the gap between rows.
                const float y = 300.0f - kRowHeight * static_cast<float>(i);
                Engine::GameObject& plate =
                    UiKit::MakeCentered(w, *frame.panel, "Row" + std::to_string(i), {0, y}, {580, kRowHeight - 8});
                UiKit::AddImage(plate, "panel_inner").raycastTarget = false;
                // The widgets are stored in the popup's own row so that Refresh can find them
                // without searching by name.
                Row& row = popup.rows[i];
                row.badge = UiKit::MakeImage(w, plate, "Badge", "star_filled", {-240, 0}, {72, 72})
                                .GetComponent<Engine::Image>();
                row.badge->raycastTarget = false;
                const std::string threshold = std::to_string(kThresholds[i]);
                auto& title = UiKit::MakeLabel(w, plate, "Title", "Voyage of " + threshold, {-20, 18}, {340, 40},
                                               30, UiKit::INK);
                row.title = title.GetComponent<Engine::Text>();
                row.title->alignment = Engine::TextAlign::Left;
                auto& detail = UiKit::MakeLabel(w, plate, "Detail", "Sail past level " + threshold, {-20, -20},
                                                {340, 34}, 24, UiKit::INK);
                row.detail = detail.GetComponent<Engine::Text>();
                row.detail->alignment = Engine::TextAlign::Left;
                row.progress = UiKit::MakeLabel(w, plate, "Progress", "0%", {200, 0}, {170, 40}, 24, UiKit::INK)
                                   .GetComponent<Engine::Text>();
            }
            // The button callback outlives this builder, so it holds a ComponentRef and tests it
            // before closing, rather than capturing the local reference.
            Engine::ComponentRef<AchievementsPopup> self(&popup);
            UiKit::MakeTextButton(w, *frame.panel, "OkButton", "button_green", "OK", {0, -420}, {240, 90}, [self] {
                if (AchievementsPopup* p = self.get()) p->Close();
            });
            frame.AddCloseButton(w, popup);
            return frame.Finish(popup);
        });
}

}  // namespace Veldane::Game::Popups
