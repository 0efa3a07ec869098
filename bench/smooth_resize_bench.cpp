/*
 * Times the resize of a generated source picture into a fixed target size, comparing the reference
 * version, SmoothResize itself, and the Portable and Avx2 kernels held to one thread. Every
 * benchmark goes through runResize, which reads the source and target sizes from the four
 * arguments sizePairs registers, takes the source from a cache shared across benchmarks, and
 * counts one item per target pixel.
 */
#include "wallpaper/smooth_resize.h"
#include "wallpaper/smooth_resize_internal.h"
#include "wallpaper/smooth_resize_reference.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <utility>

namespace {

using tolvan::Bitmap;

// A photograph-like source: smooth gradients with some noise.
const Bitmap &sourceOfSize(int width, int height)
{
    // Keyed by size, so each source is generated once and shared by every benchmark that uses it;
    // map nodes never move, so returned references stay valid.
    static std::map<std::pair<int, int>, Bitmap> cache;
    // Constructs Bitmap(width, height) only when the size is new; `inserted` says the pixels still
    // need filling.
    auto [it, inserted] = cache.try_emplace({width, height}, width, height);
    if (inserted) {
        // A fixed seed gives the same pixels on every run, so timings stay comparable.
        std::uint32_t state = 12345;
        for (int y = 0; y < height; ++y) {
            std::uint8_t *row = it->second.row(y);
            for (int x = 0; x < width; ++x) {
                state = state * 1664525U + 1013904223U;
                // The top four bits of the state, 0 to 15, added to each channel of the pixel.
                const std::uint32_t noise = state >> 28;
                // Three bytes per pixel; the first rises with x, e.g. x = 3000 of 6000 gives 127
                // plus noise, and & 0xFF wraps any sum above 255.
                row[x * 3] = static_cast<std::uint8_t>((x * 255 / width + noise) & 0xFF);
                row[x * 3 + 1] = static_cast<std::uint8_t>((y * 255 / height + noise) & 0xFF);
                row[x * 3 + 2] = static_cast<std::uint8_t>(((x + y) & 0xFF) ^ noise);
            }
        }
    }
    return it->second;
}

template <typename Resize>
void runResize(benchmark::State &state, Resize resize)
{
    // Arguments 0 and 1 are the source size, 2 and 3 the target size, in sizePairs' order.
    const Bitmap &source = sourceOfSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Allocated outside the timed loop, so only the resize itself is measured.
    Bitmap target(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    for (auto _ : state) {
        resize(source, target);
        // Both calls keep the compiler from dropping the resize's writes to the target.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    // One item per target pixel: 3840 x 2160 gives 8,294,400 per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(2) * state.range(3));
}

void BM_Reference(benchmark::State &state)
{
    runResize(state, tolvan::SmoothResizeReference);
}

void BM_SmoothResize(benchmark::State &state)
{
    runResize(state, tolvan::SmoothResize);
}

// The kernels on one thread, to tell vector speed from thread speed.
void BM_PortableOneThread(benchmark::State &state)
{
    runResize(state, [](const Bitmap &source, Bitmap &target) {
        tolvan::SmoothResizeWith(source, target, {tolvan::ResizeKernel::Portable, 1});
    });
}

void BM_Avx2OneThread(benchmark::State &state)
{
    // Without AVX2 the run is marked as failed instead of executing unsupported instructions.
    if (!tolvan::avx2Supported()) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    runResize(state, [](const Bitmap &source, Bitmap &target) {
        tolvan::SmoothResizeWith(source, target, {tolvan::ResizeKernel::Avx2, 1});
    });
}

void sizePairs(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"sw", "sh", "tw", "th"});
    // Downscale to the same 3:2-to-16:9 target; the next pair upscales, the third shrinks and
    // changes aspect from 4:3 to 5:4.
    benchmark->Args({6000, 4000, 3840, 2160});
    benchmark->Args({1920, 1080, 3840, 2160});
    benchmark->Args({4000, 3000, 1280, 1024});
    // Wall time, so the threaded SmoothResize is measured by elapsed time rather than the main
    // thread's CPU time.
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

// Each benchmark runs all three size pairs.
BENCHMARK(BM_Reference)->Apply(sizePairs);
BENCHMARK(BM_SmoothResize)->Apply(sizePairs);
BENCHMARK(BM_PortableOneThread)->Apply(sizePairs);
BENCHMARK(BM_Avx2OneThread)->Apply(sizePairs);
