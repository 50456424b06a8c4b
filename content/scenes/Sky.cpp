// The sky: a sphere seen from inside (its normals point inwards), drawn with a cube map
// looked up by direction. The sky program pins it to the far plane, so its size only
// has to keep it around the camera.
#include "content/scenes/Scenes.h"

#include "content/gen/Mesh.h"
#include "scene/Scalar.h"

#include <cmath>

bool buildSky(const std::string& models, const std::string&)
{
    MeshBuilder sky;
    sky.beginBin();
    std::vector<Vec2> profile;
    // Running from the top down turns the lathe's outward faces inwards.
    for (int i = 0; i <= 24; ++i) {
        const float a = pi * float(i) / 24.0f;
        profile.push_back({60.0f * std::sin(a), 60.0f * std::cos(a)});
    }
    sky.lathe(Placement{}, profile, 48, {1.0f, 1.0f});
    return sky.write(models + "/sky-1.rmsh");
}
