/*
 * Checks the vertex lists that previewScene and scaleStudyScene produce. Most expectations are
 * built by drawing the same subjects straight into a separate Scene and comparing the two lists
 * vertex by vertex, so drawing order matters as much as shape and colour. Other tests compare two
 * preview scenes with each other or read back known corners. The ground comes first in both
 * studies, which is why fixed indices such as 0, 6 and 258 can pick out a tile, a tuft or the
 * start of a subject.
 */
#include <gtest/gtest.h>

#include <vector>

#include "preview/Preview.h"
#include "preview/PreviewScene.h"
#include "scene/SceneProbe.h"

namespace pellmoor {
namespace {

constexpr float3 grass = previewGrass;
constexpr float3 snowGround = previewSnow;

// Drops the colours, so scenes under different lighting can be compared by shape alone.
std::vector<float2> positions(const Scene& scene) {
    std::vector<float2> result;
    for (const Vertex& v : scene.vertices) result.push_back(v.position);
    return result;
}

// Vertex lists match: colours exactly, positions within rounding.
void expectSameVertices(const std::vector<Vertex>& actual, const std::vector<Vertex>& expected,
                        const char* what) {
    // The sizes must match before the loop, since it indexes both lists by the length of the
    // first. A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_NEAR(actual[i].position.x, expected[i].position.x, 1e-5) << what << " " << i;
        ASSERT_NEAR(actual[i].position.y, expected[i].position.y, 1e-5) << what << " " << i;
        ASSERT_EQ(actual[i].color, expected[i].color) << what << " " << i;
    }
}

ArtPreview growthStudy(GrowthStage stage, PreviewLighting lighting, int64_t frame) {
    ArtPreview preview;
    preview.stage = stage;
    preview.lighting = lighting;
    preview.frame = frame;
    return preview;
}

// The growth study drawn the other way: each subject with the scene's own magnification.
Scene growthStudyByAnchors(GrowthStage stage, PreviewLighting lighting, int64_t frame) {
    // Dusk changes only the light, while snow keeps white light and changes the ground colour and
    // the conifers.
    const float3 light = lighting == PreviewLighting::dusk ? Scene::duskLight : float3{1, 1, 1};
    const float3 ground = lighting == PreviewLighting::snow ? snowGround : grass;
    const bool winter = lighting == PreviewLighting::snow;
    Scene scene(light, PellmoorViewport::standard());
    const float2 spots[] = {{74, 109}, {180, 109}, {286, 109}};
    for (int i = 0; i < 3; ++i) {
        const float2 s = spots[i];
        // The anchor and scale have to be reset on each pass, because the previous subject leaves
        // its own spot and a scale of 2 behind, and the tile is drawn at scale 1.
        scene.artAnchor = {0, 0};
        scene.artScale = 1;
        scene.quad({s.x - 43, s.y}, {s.x, s.y - 14}, {s.x + 43, s.y}, {s.x, s.y + 14}, ground,
                   true, 1);
        scene.artAnchor = s;
        scene.artScale = 2;
        // The first two spots hold conifers that differ in the fourth argument, and the third
        // holds the hare.
        if (i < 2) {
            scene.drawConifer(s, winter, 7, i == 1, frame, stage);
        } else {
            scene.hare(s, stage, frame, 0, false);
        }
    }
    // The scale is still 2 from the last pass of the loop, so the person is magnified about this
    // point too.
    scene.artAnchor = {180, 151};
    scene.person({180, 151}, 0, 1, false);
    return scene;
}

TEST(GrowthStudyScene, MagnifiesEachSubjectAboutItsSpot) {
    for (PreviewLighting lighting :
         {PreviewLighting::daylight, PreviewLighting::dusk, PreviewLighting::snow}) {
        for (GrowthStage stage : allGrowthStages) {
            const Scene scene = previewScene(growthStudy(stage, lighting, 17));
            expectSameVertices(scene.vertices,
                               growthStudyByAnchors(stage, lighting, 17).vertices,
                               rawValue(lighting).data());
        }
    }
}

TEST(GrowthStudyScene, GroundTilesAreNotMagnified) {
    const Scene scene = previewScene(ArtPreview{});
    ASSERT_GE(scene.vertices.size(), 6u);
    const PellmoorViewport viewport = PellmoorViewport::standard();
    // The first tile's quad: a, b, c then a, c, d.
    const float2 expected[] = {{31, 109}, {74, 95}, {117, 109}, {31, 109}, {117, 109}, {74, 123}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(scene.vertices[i].position, viewport.clip(expected[i])) << i;
        EXPECT_EQ(rgb(scene.vertices[i]), grass) << i;
    }
}

TEST(GrowthStudyScene, LightingChangesLightGroundAndSnow) {
    const Scene day = previewScene(growthStudy(GrowthStage::mature, PreviewLighting::daylight, 0));
    const Scene dusk = previewScene(growthStudy(GrowthStage::mature, PreviewLighting::dusk, 0));
    const Scene snow = previewScene(growthStudy(GrowthStage::mature, PreviewLighting::snow, 0));
    EXPECT_EQ(day.light, (float3{1, 1, 1}));
    EXPECT_EQ(dusk.light, Scene::duskLight);
    EXPECT_EQ(snow.light, (float3{1, 1, 1}));
    // Dusk only darkens: the same shapes in the same places.
    EXPECT_EQ(positions(dusk), positions(day));
    EXPECT_EQ(rgb(dusk.vertices[0]), grass * Scene::duskLight);
    // Snow lightens the tiles and puts snow on the conifers.
    const float3 snowTile = rgb(snow.vertices[0]);
    const float3 dayTile = rgb(day.vertices[0]);
    EXPECT_GT(snowTile.x, dayTile.x);
    EXPECT_GT(snowTile.y, dayTile.y);
    EXPECT_GT(snowTile.z, dayTile.z);
    // Two lone conifers, drawn with the arguments of the first one in the study, show how winter
    // changes the colours.
    Scene winterPine(float3{1, 1, 1}, PellmoorViewport::standard());
    winterPine.drawConifer({74, 109}, true, 7, false, 0, GrowthStage::mature);
    Scene summerPine(float3{1, 1, 1}, PellmoorViewport::standard());
    summerPine.drawConifer({74, 109}, false, 7, false, 0, GrowthStage::mature);
    bool differs = false;
    for (size_t i = 0; i < winterPine.vertices.size() && i < summerPine.vertices.size(); ++i) {
        differs = differs || winterPine.vertices[i].color != summerPine.vertices[i].color;
    }
    ASSERT_TRUE(differs) << "a winter conifer must look different for this check to mean anything";
    bool snowColours = false;
    // Starts after the six vertices of the first tile and spans as many vertices as one conifer.
    // The range has to stay that narrow, because the ground tiles change colour in snow as well
    // and would satisfy the check by themselves.
    for (size_t i = 6; i < 6 + winterPine.vertices.size() && i < snow.vertices.size(); ++i) {
        snowColours = snowColours || snow.vertices[i].color != day.vertices[i].color;
    }
    EXPECT_TRUE(snowColours);
}

TEST(GrowthStudyScene, StagesDiffer) {
    std::vector<std::vector<float2>> lists;
    for (GrowthStage stage : allGrowthStages) {
        lists.push_back(positions(previewScene(growthStudy(stage, PreviewLighting::daylight, 0))));
        EXPECT_FALSE(lists.back().empty());
    }
    // Only positions are compared, so stages that differed in colour alone would fail here.
    EXPECT_NE(lists[0], lists[1]);
    EXPECT_NE(lists[1], lists[2]);
    EXPECT_NE(lists[0], lists[2]);
}

TEST(GrowthStudyScene, CrownsMoveInTheBreeze) {
    const Scene first = previewScene(growthStudy(GrowthStage::mature, PreviewLighting::daylight, 0));
    const Scene later = previewScene(growthStudy(GrowthStage::mature, PreviewLighting::daylight, 12));
    // The breeze may shift vertices but not add or remove them. Frame 12 is one second into the
    // loop.
    EXPECT_EQ(later.vertices.size(), first.vertices.size());
    EXPECT_NE(positions(later), positions(first));
}

TEST(ScaleStudyScene, DrawsSubjectsFromTheBackByTheirFeet) {
    // The ground: one diamond and 21 tufts of two rects.
    constexpr size_t groundVertices = 6 + 21 * 2 * 6;
    struct Case {
        float2 player;
        const char* order;  // p pine, f figure, h hare
    };
    // A smaller y is further back and is drawn earlier. Moving the figure from y 125.5 to 126
    // takes it from behind the pine to in front of it. At y 134 it shares the hare's y and is
    // drawn first, and at 140 it comes last.
    const Case cases[] = {
        {{150, 110}, "fph"},
        {{150, 125.5f}, "fph"},
        {{150, 126}, "pfh"},
        {{150, 130}, "pfh"},
        {{150, 134}, "pfh"},
        {{150, 140}, "phf"},
        {{250, 98}, "fph"},
        // Standing on the hare's spot still draws the hare, after the figure.
        {{233, 134}, "pfh"},
    };
    for (const Case& c : cases) {
        ScalePreview study;
        study.player = c.player;
        study.facing = -1;
        study.stride = 1.5f;
        const Scene scene = scaleStudyScene(study, PreviewLighting::daylight, 5);
        // The ground is copied from the scene itself, so this test judges only what follows it.
        // The min keeps the end iterator within a list shorter than the ground.
        std::vector<Vertex> expected(scene.vertices.begin(),
                                     scene.vertices.begin() +
                                         static_cast<std::ptrdiff_t>(
                                             std::min(groundVertices, scene.vertices.size())));
        // Each subject is drawn alone into a fresh scene and appended in the order the letters
        // give, so a wrong order shows up as a vertex mismatch.
        for (const char* k = c.order; *k; ++k) {
            Scene part(float3{1, 1, 1}, PellmoorViewport::standard());
            if (*k == 'p') part.maturePine(ScalePreview::pine, false, 0);
            if (*k == 'f') part.worldPerson(c.player, 1.5f, -1, false);
            if (*k == 'h') part.hare({233, 134}, GrowthStage::mature, 5, 0, false);
            // A subject that drew nothing would let any place in the order pass.
            ASSERT_FALSE(part.vertices.empty()) << *k;
            expected.insert(expected.end(), part.vertices.begin(), part.vertices.end());
        }
        expectSameVertices(scene.vertices, expected, c.order);
    }
}

TEST(ScaleStudyScene, GroundPatchAndTuftsAtTrueSize) {
    const Scene scene = scaleStudyScene(ScalePreview{}, PreviewLighting::dusk, 0);
    const PellmoorViewport viewport = PellmoorViewport::standard();
    ASSERT_GT(scene.vertices.size(), 258u);
    const float2 diamond[] = {{22, 129}, {180, 77}, {338, 129}, {22, 129}, {338, 129}, {180, 181}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(scene.vertices[i].position, viewport.clip(diamond[i])) << i;
        EXPECT_EQ(rgb(scene.vertices[i]), grass * Scene::duskLight) << i;
    }
    // First tuft at x 64: blade at (64, 119), tip at (65, 118); last at x 284, y 115.
    struct Tuft {
        size_t first;
        float2 corner;
        float3 color;
    };
    // Each tuft takes 12 vertices, six for the blade and six for the tip, so the last of the 21
    // starts at 6 + 20 * 12 = 246 and its tip at 252. The colours are compared exactly, so the
    // scene must round its products the same way as these.
    const Tuft tufts[] = {
        {6, {64, 119}, grass * 0.79f * Scene::duskLight},
        {12, {65, 118}, grass * 1.16f * Scene::duskLight},
        {6 + 20 * 12, {284, 115}, grass * 0.79f * Scene::duskLight},
        {12 + 20 * 12, {285, 114}, grass * 1.16f * Scene::duskLight},
    };
    for (const Tuft& t : tufts) {
        EXPECT_EQ(scene.vertices[t.first].position, viewport.clip(t.corner)) << t.first;
        EXPECT_EQ(rgb(scene.vertices[t.first]), t.color) << t.first;
    }
}

TEST(ScaleStudyScene, SnowLightsAndWhitensThePine) {
    const Scene snow = scaleStudyScene(ScalePreview{}, PreviewLighting::snow, 0);
    EXPECT_EQ(snow.light, (float3{1, 1, 1}));
    EXPECT_EQ(rgb(snow.vertices[0]), snowGround);
    Scene snowyPine(float3{1, 1, 1}, PellmoorViewport::standard());
    snowyPine.maturePine(ScalePreview::pine, true, 0);
    Scene barePine(float3{1, 1, 1}, PellmoorViewport::standard());
    barePine.maturePine(ScalePreview::pine, false, 0);
    // Equal sizes let the loop pair the vertices one to one, so a difference in colour comes from
    // snow and not from a shifted list.
    ASSERT_EQ(snowyPine.vertices.size(), barePine.vertices.size());
    bool differs = false;
    for (size_t i = 0; i < snowyPine.vertices.size(); ++i) {
        differs = differs || snowyPine.vertices[i].color != barePine.vertices[i].color;
    }
    ASSERT_TRUE(differs) << "a snowy pine must look different for this check to mean anything";
    // The starting figure stands in front of the pine, so the pine follows the ground.
    const size_t pineStart = 258;
    // Checked before the slice is taken, as its end iterator would otherwise run past the list.
    ASSERT_GE(snow.vertices.size(), pineStart + snowyPine.vertices.size());
    const std::vector<Vertex> drawn(
        snow.vertices.begin() + pineStart,
        snow.vertices.begin() + static_cast<std::ptrdiff_t>(pineStart + snowyPine.vertices.size()));
    expectSameVertices(drawn, snowyPine.vertices, "snowy pine");
}

TEST(ScaleStudyScene, ArtPreviewDrawsItsScaleStudy) {
    ArtPreview preview;
    preview.scaleStudy = ScalePreview{};
    preview.scaleStudy->player = {200, 140};
    // Lighting and frame are moved off their defaults, so that a value not passed on to the scale
    // study can show up as a difference.
    preview.lighting = PreviewLighting::dusk;
    preview.frame = 30;
    const Scene viaPreview = previewScene(preview);
    const Scene direct = scaleStudyScene(*preview.scaleStudy, PreviewLighting::dusk, 30);
    // The vertex comparison does not look at the scene's light, so it is checked separately.
    EXPECT_EQ(viaPreview.light, Scene::duskLight);
    expectSameVertices(viaPreview.vertices, direct.vertices, "scale study");
}

}  // namespace
}  // namespace pellmoor
