// The part of a measurement click that runs on the processor, on a closed 1,000,000-facet
// sphere: finding the candidates in the 11 x 11 window read back after the file pass, decoding
// their facets from the two facet passes, resolving the pick, computing the result, building the
// five measurement mark arrays and the result row. The picking passes and read-backs themselves
// run on the device and are not part of this.
//   MeasureClick/circle   third point of a radius (circle in 3D and three projections)
//   MeasureClick/lines    second line of a distance of two lines (coplanarity and parallel check)
//   MeasureClick/plane    plane of a distance of a point and a plane
#include "app/measure_rows.h"
#include "model/model_set.h"
#include "overlays/measure_overlays.h"
#include "overlays/window_projection.h"
#include "tests/model/model_placement.h"
#include "tests/model/stl_fixtures.h"
#include "view/measure_click.h"
#include "view/measure_result.h"
#include "view/pick_candidates.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSlices = 1000;
constexpr int kStacks = 501; // 1,000,000 facets
constexpr int kWindow = 1024;

// The two facets of the quad between stack lines 120 and 121 and slices 37 and 38: the first
// joins a (120, 37), b (121, 37) and c (121, 38), the second a, c and d (120, 38). Edges a-b and
// d-c lie in one plane and are nearly parallel.
constexpr int kStack = 120;
constexpr int kSlice = 37;
constexpr int32_t kFirstFacet = kSlices + 2 * kSlices * (kStack - 1) + 2 * kSlice;
constexpr int32_t kSecondFacet = kFirstFacet + 1;

struct Sphere {
    std::unique_ptr<ModelSet> store = std::make_unique<ModelSet>();
    CameraMatrices camera;
    glm::vec3 a, b, c, d;

    Sphere()
    {
        model_placement::place_model(*store, stl_fixtures::sphere_facets(kSlices, kStacks, 1.0f));
        store->compute_model_stats(0);
        store->update_boxes();
        // The quad's corners: the first facet's vertex not in the second is b, and the other way
        // round d; of the two shared ones a lies higher.
        glm::vec3 first[3];
        glm::vec3 second[3];
        glm::vec3 normal;
        facet_of_model(*store, 0, kFirstFacet, first, normal);
        facet_of_model(*store, 0, kSecondFacet, second, normal);
        auto in = [](const glm::vec3 (&f)[3], glm::vec3 p) { return f[0] == p || f[1] == p || f[2] == p; };
        std::vector<glm::vec3> shared;
        for (const glm::vec3& p : first) {
            if (in(second, p))
                shared.push_back(p);
            else
                b = p;
        }
        for (const glm::vec3& p : second) {
            if (!in(first, p))
                d = p;
        }
        a = shared[0].z > shared[1].z ? shared[0] : shared[1];
        c = shared[0].z > shared[1].z ? shared[1] : shared[0];
        // Looking down the z axis at the quad, 40,000 pixels per unit: its edges are about 250 and
        // 170 pixels long.
        const glm::vec3 centre = (a + b + c + d) / 4.0f;
        const float scale = 2.0f * 40000.0f / kWindow;
        glm::mat4 p(1.0f);
        p[0][0] = p[1][1] = scale;
        p[3][0] = -scale * centre.x;
        p[3][1] = -scale * centre.y;
        p[2][2] = 0.25f;
        p[3][2] = 0.5f;
        camera.projection = p;
    }
    MeasureScene scene() const { return MeasureScene{*store, camera, kWindow, kWindow, 2, 0, 0.0f}; }

    // The release point nearest the window position of a model point, moved by offset pixels.
    glm::vec2 release_at(glm::vec3 p, glm::vec2 offset = {0, 0}) const
    {
        const WindowPoint w = project_to_window(camera, p, kWindow, kWindow);
        return {std::round(w.x) + offset.x, std::round(w.y) + offset.y};
    }
};

const Sphere& sphere()
{
    static const Sphere s;
    return s;
}

// The window read back around a release point over a facet: every pixel that facet, so five
// candidates, each decoded from its two facet-pass pixels.
struct Readback {
    PickWindow window;
    PickPixel pass_a;
    PickPixel pass_b;

    explicit Readback(int32_t facet)
    {
        window.fill(PickPixel{pick_facet, 0, 0});
        pass_a = {(facet >> 24) & 255, (facet >> 16) & 255, (facet >> 8) & 255};
        pass_b = {facet & 255, 0, 0};
    }
};

// One click from the window to the row; returns the row's length and the marks' floats so that
// nothing is optimised away.
size_t click(MeasureState& measure, MeasureResult& result, MeasureHistory& history, const MeasureScene& scene,
             const Readback& readback, glm::vec2 release)
{
    PickCandidate candidates[kMaxPickCandidates];
    const int32_t count = collect_pick_candidates(readback.window, scene.models.model_count, candidates);
    for (int32_t i = 0; i < count; ++i)
        assign_candidate_facet(candidates[i], readback.pass_a, readback.pass_b);
    resolve_measure_click(measure, result, scene, release, std::span<const PickCandidate>(candidates, count));
    compute_measure_result(measure, result, history);
    const size_t floats = build_measure_point(measure, result).size() + build_measure_line(measure, result).size() +
                          build_measure_surface(measure).size() + build_measure_circle(measure).size() +
                          build_measure_select_line(measure).size();
    return floats + measurement_result_row(measure, result, history).size();
}

void run(benchmark::State& state, int32_t mode)
{
    const Sphere& s = sphere();
    const MeasureScene scene = s.scene();
    const Readback first(kFirstFacet);
    const Readback second(kSecondFacet);
    MeasureState before;
    before.measure_mode = mode;
    MeasureResult result;
    MeasureHistory history;
    const Readback* last = &first;
    glm::vec2 release;
    // The picks before the timed one.
    if (mode == 5) {
        click(before, result, history, scene, first, s.release_at(s.a, {2, 1}));
        click(before, result, history, scene, first, s.release_at(s.b, {-1, 2}));
        release = s.release_at(s.c, {1, -2});
    } else if (mode == 3) {
        click(before, result, history, scene, first, s.release_at((s.a + s.b) / 2.0f));
        last = &second;
        release = s.release_at((s.c + s.d) / 2.0f);
    } else {
        click(before, result, history, scene, first, s.release_at(s.b, {2, 1}));
        last = &second;
        release = {0, 0};
    }
    MeasureState check = before;
    click(check, result, history, scene, *last, release);
    if (check.measure_step != measure_complete_step(mode)) {
        state.SkipWithError("the timed click does not complete the measurement");
        return;
    }
    for (auto _ : state) {
        MeasureState measure = before;
        benchmark::DoNotOptimize(click(measure, result, history, scene, *last, release));
        benchmark::DoNotOptimize(measure.measure_step);
    }
}

void circle(benchmark::State& state) { run(state, 5); }
void lines(benchmark::State& state) { run(state, 3); }
void plane(benchmark::State& state) { run(state, 4); }

} // namespace

BENCHMARK(circle)->Name("MeasureClick/circle")->Unit(benchmark::kMicrosecond);
BENCHMARK(lines)->Name("MeasureClick/lines")->Unit(benchmark::kMicrosecond);
BENCHMARK(plane)->Name("MeasureClick/plane")->Unit(benchmark::kMicrosecond);
