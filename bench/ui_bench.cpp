// Screen toolkit cost per frame for a match-display-sized screen: the layout walk alone (the
// baseline), layout plus building the draw list, and the hit test of one pointer position.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;
using namespace engine::ui;

// About the element count of a busy screen: 12 panels of 10 images and 2 labels each.
struct BusyScreen {
    World world;
    UiSystem& ui = UiSystem::Of(world);
    Canvas& canvas = CreateCanvas(world, "Screen");
    int elements = 0;

    BusyScreen() {
        ui.SetScreenSize({540, 960});
        ui.LoadFont();
        for (int p = 0; p < 12; ++p) {
            Image& panel = CreateImage(canvas.rectTransform(), "Panel", {0, 0, 0, 0.4f}, ImageShape::RoundedRectangle);
            panel.rectTransform().anchoredPosition = {0, -800.0f + p * 140.0f};
            panel.rectTransform().sizeDelta = {1000, 120};
            ++elements;
            for (int i = 0; i < 10; ++i) {
                Image& icon = CreateImage(panel.rectTransform(), "Icon", {1, 1, 0, 1}, ImageShape::Circle);
                icon.rectTransform().anchoredPosition = {-450.0f + i * 60.0f, 0};
                icon.rectTransform().sizeDelta = {50, 50};
                ++elements;
            }
            for (int t = 0; t < 2; ++t) {
                Text& label = CreateText(panel.rectTransform(), "Label", "LEVEL 12", 48);
                label.rectTransform().anchoredPosition = {250.0f + t * 200.0f, 0};
                label.outlineWidth = 3;
                ++elements;
            }
        }
        ui.Layout();
        ui.BuildDrawList();  // bakes the glyphs once
    }
};

void Report(benchmark::State& state, int elements) {
    state.counters["ns_per_element"] = benchmark::Counter(static_cast<double>(state.iterations()) * elements,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UiLayout(benchmark::State& state) {
    BusyScreen s;
    for (auto _ : state) s.ui.Layout();
    Report(state, s.elements);
}
BENCHMARK(BM_UiLayout);

void BM_UiLayoutAndDrawList(benchmark::State& state) {
    BusyScreen s;
    for (auto _ : state) {
        s.ui.Layout();
        benchmark::DoNotOptimize(s.ui.BuildDrawList().vertices.data());
    }
    Report(state, s.elements);
}
BENCHMARK(BM_UiLayoutAndDrawList);

void BM_UiRaycast(benchmark::State& state) {
    BusyScreen s;
    float y = 0;
    for (auto _ : state) {
        y = y > 960 ? 0 : y + 7;
        benchmark::DoNotOptimize(s.ui.Raycast({270, y}));
    }
}
BENCHMARK(BM_UiRaycast);

}  // namespace
