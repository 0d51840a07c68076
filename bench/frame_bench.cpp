// The cost of a frame, DrawScene plus present, against a frame that only
// clears, in an offscreen context at three sizes.
#include "render/scene.h"
#include "snapshot/offscreen_context.h"
#include "toolkit/toolkit.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

namespace
{

// Opens an offscreen context at the size held in the benchmark's two arguments, readies the scene,
// and then times either DrawScene or a bare clear with PresentFrame. The gap between the two
// results is what drawing the cube costs. Opening and closing the context stay outside the timed
// loops.
bool StartScene(benchmark::State &state)
{
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    if (OpenOffscreenContext("frame_bench", width, height) != OFFSCREEN_OK) {
        state.SkipWithError("no offscreen context");
        return false;
    }
    SetupRenderState();
    ReshapeView(width, height);
    return true;
}

void DrawSceneFrame(benchmark::State &state)
{
    if (!StartScene(state))
        return;
    for (auto _ : state)
        DrawScene();
    CloseOffscreenContext();
}

void ClearOnlyFrame(benchmark::State &state)
{
    if (!StartScene(state))
        return;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        PresentFrame();
    }
    CloseOffscreenContext();
}

void Sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Args({250, 250})->Args({1920, 1080})->Args({3840, 2160});
    // Real time is reported because the thread's own CPU time would leave out waiting for the
    // renderer.
    benchmark->Unit(benchmark::kMicrosecond)->UseRealTime();
}

} // namespace

BENCHMARK(ClearOnlyFrame)->Apply(Sizes);
BENCHMARK(DrawSceneFrame)->Apply(Sizes);
BENCHMARK_MAIN();
