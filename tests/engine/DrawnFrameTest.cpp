/*
 * Compares render lists with the last remembered frame, to tell an unchanged picture from one
 * where some items differ or where everything must be redrawn. A helper builds two-item frames;
 * the tests remember one and hold variants against it. Comparing does not replace the remembered
 * frame, so each variant is measured against the same one until it is forgotten.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/DrawnFrame.h"

using namespace Veldane::Engine;

namespace {

// `text` must outlive the list, as a component's own string does.
RenderList Frame(std::string_view text, Color color, Vec2 at) {
    // The position goes only to the sprite, item 0, and the text and colour only to the label,
    // item 1. The expected indexes below rely on this order.
    RenderList list;
    RenderItem sprite;
    sprite.sprite = "Block";
    sprite.position = at;
    list.Add(sprite);
    RenderItem label;
    label.kind = RenderKind::Text;
    label.space = RenderSpace::Screen;
    label.text = text;
    label.color = color;
    list.Add(label);
    return list;
}

}  // namespace

TEST(DrawnFrame, AFrameIsTheSameOnlyWhenEverythingItDrawsIs) {
    DrawnFrame drawn;
    const RenderView view{{0, 0}, 6.4f};
    std::string score = "1200";
    EXPECT_FALSE(drawn.Same(Frame(score, Color::White(), {1, 1}), view)) << "nothing drawn yet";
    drawn.Remember(Frame(score, Color::White(), {1, 1}), view);
    score = "9999";  // the remembered strings are its own copies
    EXPECT_TRUE(drawn.Same(Frame("1200", Color::White(), {1, 1}), view));

    // What changed, in place (which items), or in the make-up of the frame.
    struct Change {
        const char* what;
        RenderList list;
        RenderView view;
        DrawnFrame::Change change;
        std::vector<size_t> items;
    };
    // Differences inside an item give its index, while another camera or another number of items
    // gives All with no indexes.
    const Change changes[] = {
        {"text", Frame("1210", Color::White(), {1, 1}), view, DrawnFrame::Change::Some, {1}},
        {"colour", Frame("1200", Color::Hex(0xFFFFFF, 0.5f), {1, 1}), view, DrawnFrame::Change::Some, {1}},
        {"position", Frame("1200", Color::White(), {1, 1.01f}), view, DrawnFrame::Change::Some, {0}},
        {"both", Frame("12", Color::White(), {2, 1}), view, DrawnFrame::Change::Some, {0, 1}},
        {"camera", Frame("1200", Color::White(), {1, 1}), RenderView{{0, 0.5f}, 6.4f}, DrawnFrame::Change::All, {}},
        {"items", RenderList{}, view, DrawnFrame::Change::All, {}},
    };
    // Reused for each case, so Compare must replace the old contents: the camera case expects an
    // empty list right after one that gave 0 and 1.
    std::vector<size_t> changed;
    for (const Change& c : changes) {
        EXPECT_FALSE(drawn.Same(c.list, c.view)) << c.what;
        EXPECT_EQ(drawn.Compare(c.list, c.view, changed), c.change) << c.what;
        EXPECT_EQ(changed, c.items) << c.what;
    }
    EXPECT_EQ(drawn.Compare(Frame("1200", Color::White(), {1, 1}), view, changed), DrawnFrame::Change::None);
    drawn.Forget();
    EXPECT_FALSE(drawn.Same(Frame("1200", Color::White(), {1, 1}), view)) << "forgotten";
}
