// Diruv: the domed hall. diruvA-1.rmsh: the ring wall of carved faces (bin 0), the dome
// seen from inside (1), the cracked floor (2), an iron arch around its pivot (3), six
// rotating rings around their pivots (4-9). diruv.lws: spares 0-2, the iron arch's move
// (3), tube paths with lights 4-9, the second arch move (10), rings 11-16, point lights
// 17-24, camera 25.
#include "content/scenes/Scenes.h"
#include "content/scenes/Shapes.h"

#include <cmath>

namespace {
constexpr float pi = 3.14159265f;
}

bool buildDiruv(const std::string& models, const std::string& scenes)
{
    MeshBuilder mesh;
    mesh.beginBin(); // 0: wall ring facing inwards (a lathe with the profile running down)
    mesh.lathe(Placement{}, {{20.0f, 9.0f}, {20.0f, 0.0f}}, 48, {12.0f, 2.0f});
    mesh.beginBin(); // 1: dome over the wall, seen from inside
    {
        std::vector<Vec2> profile;
        for (int i = 16; i >= 0; --i) { // from the crown down: faces turn inwards
            const float a = pi * 0.5f * float(i) / 16.0f;
            profile.push_back({20.0f * std::cos(a), 9.0f + 16.0f * std::sin(a)});
        }
        mesh.lathe(Placement{}, profile, 48, {6.0f, 3.0f});
    }
    mesh.beginBin(); // 2: floor
    mesh.grid(Placement{}, 42.0f, 42.0f, 21, 21, [](float, float) { return 0.0f; }, {10.5f, 10.5f});
    mesh.beginBin(); // 3: iron arch, pivot at its foot (0, 0, 0)
    {
        std::vector<Vec3> arch;
        std::vector<float> r;
        for (int i = 0; i <= 32; ++i) {
            const float a = pi * float(i) / 32.0f;
            arch.push_back({6.0f * std::cos(a), 6.0f * std::sin(a), 0});
            r.push_back(0.35f);
        }
        mesh.tube(arch, r, 10, 0.3f);
    }
    for (int k = 0; k < 6; ++k) { // 4-9: rings at their pivots
        mesh.beginBin();
        const Vec3 c{10.0f * std::cos(float(k) * pi / 3.0f), 4.0f + float(k % 2), 10.0f * std::sin(float(k) * pi / 3.0f)};
        mesh.lathe(Placement::roll(pi * 0.5f).then(Placement::translate(c)), {{1.2f, -0.3f}, {2.0f, -0.3f}, {2.0f, 0.3f}, {1.2f, 0.3f}, {1.2f, -0.3f}}, 24,
                   {4.0f, 1.0f});
    }

    LwsScene scene;
    for (int i = 0; i < 3; ++i)
        scene.add(nullItem("Spare" + std::to_string(i)));
    auto arch = [](float turn) {
        LwsItem it = objectLayer("diruvA-1.lwo", 4);
        it.still({0, 0.0f, 0});
        it.channel(Heading).keys = {{turn, 368.0f, TCB}, {turn + pi, 400.0f, TCB}};
        it.channel(ScaleY).keys = {{0.2f, 368.0f, TCB}, {1.0f, 376.0f, TCB}};
        return it;
    };
    scene.add(arch(0.0f));
    for (int k = 0; k < 6; ++k) { // 4-9: tubes climbing the hall in spirals
        std::vector<PathKey> keys;
        const float start = 369.0f + 1.5f * float(k);
        for (int i = 0; i <= 10; ++i) {
            const float t = float(i) / 10.0f, a = float(k) * pi / 3.0f + t * 2.5f * pi;
            keys.push_back({start + 22.0f * t, {std::cos(a) * (16.0f - 8.0f * t), 0.5f + 14.0f * t, std::sin(a) * (16.0f - 8.0f * t)}});
        }
        LwsItem w = nullItem("Tube" + std::to_string(k));
        keyPath(w, keys);
        scene.add(w);
    }
    scene.add(arch(pi * 0.5f));
    for (int k = 0; k < 6; ++k) { // 11-16: rings spinning about their centres
        const Vec3 c{10.0f * std::cos(float(k) * pi / 3.0f), 4.0f + float(k % 2), 10.0f * std::sin(float(k) * pi / 3.0f)};
        LwsItem ring = objectLayer("diruvA-1.lwo", 5 + k);
        ring.pivot = c;
        ring.still(c);
        ring.channel(Heading).keys = {{0.0f, 368.0f, Linear}, {(k % 2 ? 1.0f : -1.0f) * 4.0f * pi, 400.0f, Linear}};
        // The scene reads "rotation animated" from the group's last channel, bank.
        ring.channel(Bank).keys = {{0.0f, 368.0f, Linear}, {0.2f, 400.0f, Linear}};
        scene.add(ring);
    }
    for (int i = 0; i < 8; ++i) { // 17-24
        const float a = float(i) * pi / 4.0f;
        scene.add(light("Candle" + std::to_string(i), {1.0f, 0.7f + 0.05f * float(i % 3), 0.45f}, 1.3f, 14.0f)
                      .still({std::cos(a) * 15.0f, 3.0f + 1.5f * float(i % 2), std::sin(a) * 15.0f}));
    }
    LwsItem c = camera();
    keyCamera(c, {{368.0f, {0, 4.0f, -17.0f}, {0, 6.0f, 0}},
                  {376.0f, {-10.0f, 6.0f, -12.0f}, {0, 7.0f, 0}},
                  {384.0f, {-15.0f, 9.0f, 2.0f}, {0, 8.0f, 0}},
                  {392.0f, {-8.0f, 12.0f, 13.0f}, {0, 10.0f, 0}},
                  {400.0f, {6.0f, 14.0f, 14.0f}, {0, 10.0f, 0}}});
    scene.add(c);
    return mesh.write(models + "/diruvA-1.rmsh") && scene.write(scenes + "/diruv.lws");
}
