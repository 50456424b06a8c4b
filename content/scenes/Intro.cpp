// Intro: a paper river in folk-art cut-outs. patternsA-1.rmsh holds the cut pieces (every
// bin before the water but the ornament's), the ornament rosette (modelled around its
// pivot), the water plane and the ten word pieces. intro.lws holds, in order: the 31
// pattern pieces, the river path, twelve branches, the ten word pieces, a spare null, 28
// twigs, the render camera and the capture camera. The numbers are in
// content/show/Intro.h.
#include "content/scenes/Scenes.h"
#include "content/scenes/Shapes.h"

#include "content/gen/Layouts.h"
#include "content/gen/Random.h"
#include "content/show/Intro.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

// The river's course, one point every eight beats from beat 0 to 112.
std::vector<Vec3> riverPoints()
{
    std::vector<Vec3> p;
    for (int i = 0; i <= 14; ++i)
        p.push_back({-20.0f + 22.0f * float(i), 0.0f, 100.0f + 38.0f * std::sin(float(i) * 0.9f)});
    return p;
}

Vec3 river(float beat)
{
    static const std::vector<Vec3> p = riverPoints();
    return curvePoint(p, std::min(beat, 112.0f) / 8.0f);
}

Vec3 riverDirection(float beat)
{
    const float b = std::min(beat, 110.0f);
    return normalize(river(b + 2.0f) - river(b));
}

Vec3 sideOf(Vec3 d)
{
    return normalize(cross({0, 1, 0}, d)); // to the left of the flow
}

// Where the camera looks at a beat: a little ahead of the stretch the music has reached.
Vec3 cameraTarget(float beat)
{
    return river(beat) + riverDirection(beat) * 12.0f;
}

// A cut piece that spins and grows into place at `appear`, swinging in about a point
// `swing` away from its centre (so a piece with a swing flies in along an arc).
LwsItem piece(int layer, Vec3 centre, float appear, float spin, float vanish = -1.0f, Vec3 swing = {})
{
    LwsItem it = objectLayer(intro::meshFile, layer);
    it.pivot = {centre.x + swing.x, 0.0f, centre.z + swing.z};
    it.still(it.pivot);
    it.channel(Heading).keys = {{spin, appear, TCB}, {0.0f, appear + 3.0f, TCB}};
    it.channel(Pitch).keys = {{-0.8f * (spin > 0 ? 1.0f : -1.0f), appear, TCB}, {0.0f, appear + 3.0f, TCB}};
    for (int c : {ScaleX, ScaleY, ScaleZ})
        it.channel(c).keys = {{0.0f, appear, TCB}, {1.0f, appear + 3.0f, TCB}};
    if (vanish > 0.0f) {
        it.channel(ScaleX).key(vanish, 1.0f, Linear);
        for (int c : {ScaleY, ScaleZ}) {
            it.channel(c).key(vanish, 1.0f, Linear);
            it.channel(c).key(vanish + 0.5f, 0.0f, Linear);
        }
    }
    return it;
}

} // namespace

bool buildIntro(const std::string& models, const std::string& scenes)
{
    using namespace intro;
    static_assert(wordItems.count() == layout::introWords && wordBins.count() == layout::introWords);
    MeshBuilder mesh;
    LwsScene scene;
    Random rnd("intro");

    // Pattern pieces along both banks, each on the layer of its own number.
    for (int j = 0; j <= layeredPatternItems.last; ++j) {
        const float s = 2.0f + float(j) * 104.0f / 31.0f;
        const float side = (j % 2 ? 1.0f : -1.0f) * rnd.range(9.0f, 26.0f);
        const Vec3 c = river(s) + sideOf(riverDirection(s)) * side + Vec3{rnd.signedUnit() * 4.0f, 0, rnd.signedUnit() * 4.0f};
        const float size = rnd.range(10.0f, 18.0f);
        mesh.beginBin();
        cutPiece(mesh, Cut(j % cutKinds), {c.x, 0.0f, c.z}, size, rnd.range(0.0f, 2.0f * pi), 0.06f);
        const float swingAngle = rnd.range(0.0f, 2.0f * pi);
        const Vec3 swing{14.0f * std::cos(swingAngle), 0.0f, 14.0f * std::sin(swingAngle)};
        scene.add(piece(j + 1, c, std::max(0.5f, s - 10.0f), (j % 2 ? 1.0f : -1.0f) * pi * 1.5f, -1.0f, swing));
    }
    // Spare cut pieces, the ornament rosette around its pivot, and the water.
    for (int b = layeredPatternItems.last + 1; b < waterBin; ++b) {
        mesh.beginBin();
        if (b == ornamentBin) {
            std::vector<Vec2> outline = cutOutline(Cut::Rosette, 5.0f);
            const float rect[4] = {-2.5f, -2.5f, 2.5f, 2.5f};
            mesh.slab(Placement::translate({ornamentPivot[0], ornamentPivot[1], ornamentPivot[2]}), outline, 0.05f, rect, layout::introOrnament);
        } else {
            cutPiece(mesh, Cut(b % cutKinds), {float(b - 35) * 12.0f, 0.0f, -30.0f}, 9.0f, 0.3f * float(b), 0.06f);
        }
    }
    mesh.beginBin(); // waterBin: below the origin by more than waterPosition lifts it, so the
                     // water lies under every piece and ornament and they float on it
    mesh.grid(Placement::translate({0.0f, -1.2f, 0.0f}), 760.0f, 760.0f, 8, 8, [](float, float) { return 0.0f; }, {72.0f, 72.0f});

    // River path (riverItem).
    LwsItem path = nullItem("River");
    std::vector<PathKey> keys;
    for (int i = 0; i <= 14; ++i)
        keys.push_back({8.0f * float(i), riverPoints()[size_t(i)]});
    keyPath(path, keys);
    scene.add(path);

    // Branches: from the river out across the paper and on ahead, growing as the river
    // passes, so the camera follows them.
    std::vector<std::vector<PathKey>> branchKeys;
    for (int k = 0; k < branchItems.count(); ++k) {
        const float r = 6.0f + float(k) * 8.5f;
        const Vec3 root = river(r), d = riverDirection(r), side = sideOf(d) * (k % 2 ? 1.0f : -1.0f);
        std::vector<PathKey> bk;
        for (int i = 0; i < 5; ++i) {
            const float t = float(i) / 4.0f;
            bk.push_back({r + 12.0f * t, root + side * (24.0f * t) + d * (30.0f * t - 6.0f * t * t)});
        }
        LwsItem b = nullItem("Branch" + std::to_string(k));
        keyPath(b, bk);
        scene.add(b);
        branchKeys.push_back(bk);
    }

    // Word pieces, on the layers of wordBins.
    for (int i = 0; i < wordItems.count(); ++i) {
        // A word lands far ahead and dissolves where the camera looks at that moment,
        // inside the narrow lens its dissolve is captured through.
        const float appear = 10.0f + 9.5f * float(i), dissolve = appear + 10.0f;
        const Vec3 d = riverDirection(dissolve);
        const Vec3 c = cameraTarget(dissolve) + sideOf(d) * (i % 2 ? 4.0f : -4.0f);
        const float heading = std::atan2(d.x, d.z);
        float cell[4];
        layout::introCell(i, cell);
        const float w = 32.0f, h = w * (cell[3] - cell[1]) * layout::introTextHeight / ((cell[2] - cell[0]) * layout::introTextWidth);
        const std::vector<Vec2> rect = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        const float uvRect[4] = {-w / 2, -h / 2, w / 2, h / 2};
        mesh.beginBin();
        mesh.slab(Placement::yaw(heading - pi).then(Placement::translate({c.x, 0.0f, c.z})), rect, 0.05f, uvRect, cell);
        scene.add(piece(wordBins.first + i + 1, c, appear, (i % 2 ? 1.0f : -1.0f) * 2.0f * pi, dissolve));
    }
    scene.add(nullItem("Spare"));

    // Twigs: off the branches, small and late.
    for (int t = 0; t < twigItems.count(); ++t) {
        const std::vector<PathKey>& bk = branchKeys[size_t(t % branchItems.count())];
        const PathKey& from = bk[size_t(1 + (t / branchItems.count()) % 3)];
        const Vec3 dir = normalize(bk.back().position - bk.front().position);
        const Vec3 side = sideOf(dir) * (t % 2 ? 1.0f : -1.0f);
        std::vector<PathKey> tk;
        for (int i = 0; i < 4; ++i) {
            const float s = float(i) / 3.0f;
            tk.push_back({from.beat + 6.0f * s, from.position + side * (12.0f * s) + dir * (8.0f * s)});
        }
        LwsItem twig = nullItem("Twig" + std::to_string(t));
        keyPath(twig, tk);
        scene.add(twig);
    }

    // Cameras: glide along the river, behind and above the stretch the music has reached;
    // after the last word has dissolved they pull back and up over the whole river.
    std::vector<CameraKey> cam;
    for (float b = introRange.start; b <= introRange.end; b += 4.0f) {
        const Vec3 f = river(b), d = riverDirection(b);
        const float u = std::clamp((b - 106.0f) / 22.0f, 0.0f, 1.0f), away = smoothRamp(u);
        const Vec3 eye = f - d * (34.0f + 70.0f * away) + Vec3{0, 26.0f + 90.0f * away, 0};
        cam.push_back({b, eye + sideOf(d) * (6.0f * std::sin(b * 0.1f)), cameraTarget(b) - d * (60.0f * away)});
    }
    LwsItem render = camera();
    keyCamera(render, cam);
    scene.add(render); // renderCameraItem
    scene.add(render); // captureCameraItem follows the same move

    return mesh.write(models + "/" + meshFile) && scene.write(scenes + "/" + sceneFile);
}
