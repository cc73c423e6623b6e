/*
 * Submits eight items in scrambled order, sorts them and joins their names, so a single string
 * shows the whole drawing order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RenderList.h"

using namespace Veldane::Engine;

TEST(RenderList, SortsWorldFirstThenByLayerOrderAndSubmission) {
    struct Entry {
        const char* name;
        RenderSpace space;
        int layer, order;
    };
    // Submitted in this order; sorted they read a..h.
    const Entry entries[] = {
        {"h", RenderSpace::Screen, 2, 0}, {"d", RenderSpace::World, 1, -5},  {"f", RenderSpace::Screen, 0, 3},
        {"b", RenderSpace::World, 0, 2},  {"e", RenderSpace::World, 1, 0},   {"a", RenderSpace::World, -1, 9},
        {"c", RenderSpace::World, 0, 2},  {"g", RenderSpace::Screen, 1, -9},
    };
    RenderList list;
    for (const Entry& e : entries) {
        RenderItem item;
        item.sprite = e.name;
        item.space = e.space;
        item.sortingLayer = e.layer;
        item.order = e.order;
        list.Add(item);
    }
    // d is in layer 1 and f in layer 0, yet d comes first because space outranks layer. Likewise a
    // precedes b despite its order of 9 against 2, because layer outranks order.
    list.Sort();
    std::string drawn;
    for (const RenderItem& item : list.all()) drawn += item.sprite;
    EXPECT_EQ(drawn, "abcdefgh") << "b before c: equal keys keep submission order";

    list.Clear();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.Add(RenderItem{}).sequence, 0u) << "sequence restarts each frame";
}
