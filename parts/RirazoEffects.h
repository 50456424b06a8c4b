// Rirazo's own pieces: the horn-like tubes along the scene file's paths, the tetrahedron
// drawn through its own scaling program, and the emitter of the particles that rise from
// the painted rose's outline. Each is a plain node or emitter; putting them into a scene
// (and reading the outline from the height picture) is Rirazo's business.
//
// Usage:
//     appendChild(samplers, Ref<Node>(new LurhornWormModel(item.channels, 0.5f, true)));
//     appendChild(model, Ref<Node>(new TetrahedronSubModel(bin, program, {0, 0, 0}, {7, 5, 2})));
//     rose->setEmitter(std::make_unique<RoseEmitter>(outline));
#pragma once

#include "effects/ImageComponentFinder.h"
#include "effects/Particles.h"
#include "parts/PathTube.h"
#include "scene/Model.h"

#include <cstdint>
#include <vector>

// The thick tubes' growth: the generic rule until rirazo::shrinkBeat, then the full path
// loses half a beat of length per beat, down to 1.
WormGrowth shrinkingWormGrowth(float beat, float start, float end);

// A tube along a scene item's path, thickness 1 all along: 9 sides, 8 rings a beat, the
// texture twice around and 32 times along, `thickness` as the profile scale. It grows
// like Diruv's tubes; a shrinking one loses length again (shrinkingWormGrowth).
class LurhornWormModel : public PathTube {
public:
    using EnvelopeFunctor = PathFunctor;

    LurhornWormModel(const ChannelArray& channels, float thickness, bool shrinking);
};

// A sub-model whose program places and scales it: before drawing its bin it sets the
// program's "offsetPosition" and "scale", when that program is the current one.
class TetrahedronSubModel : public SubModel {
public:
    TetrahedronSubModel(const MeshBin& bin, const Ref<Program>& program, const Vec3& offset, const Vec3& scale)
        : SubModel(bin), program(program), offsetPosition(offset), scale(scale) {}

    void draw(const Ref<Device>& device, float time) override;

    Ref<Program> program;
    Vec3 offsetPosition;
    Vec3 scale;
};

// Where a rose particle starts, and what it carries, for an outline point (x, y) in the
// pixels of the 640 x 480 height picture: with a = x / 640, b = 1 - y / 480 (the
// painting's texture coordinates) and S(u) = u^2 (3 - 2u),
//     position   = ((2a - 1) 8 - S(b), 8 - S((b - 0.2) / 0.3), (2b - 1) 10 + 30)
//     attributes = (1, a, b)
// (S's arguments clamped to [0, 1]): the rose's place on the painted river.
struct RoseSpawn {
    Vec3 position;
    Vec3 attributes; // size factor, then a and b
};
RoseSpawn roseSpawn(float x, float y);

// The rose's particles: each starts on an outline point in turn, rises 0.15 to 0.35
// units a beat with a slow random drift, and shrinks from size 1 to nothing over its 8 to
// 12 beats; it carries its painting coordinates (a, b) as life and inverse mass, which
// the particle program reads as its colour. The first population has size 0 and comes
// in at most 64 a step, so the stream starts as a trickle.
class RoseEmitter : public Emitter {
public:
    // An outline without points leaves nothing to emit from: the particles then stay
    // where initParticle put them.
    explicit RoseEmitter(const ImageComponentFinder::Contour& outline);
    Particle& emit(Particle& particle) override;
    void update(ParticleArray& particles, float dt) override;

    uint32_t randomState = 0xDEADBEEF;
    std::vector<RoseSpawn> spawns; // one per outline point, in outline order
    int32_t cursor = 0;            // the spawn the next emit uses
    int32_t reemitted = 0;         // in the current step
};
