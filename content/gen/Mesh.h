// Mesh: builds RMSH meshes (positions, normals, tangents, texture coordinates) from
// parts and writes them. A mesh is a list of bins, one per surface; the scenes draw bins
// by number, so parts are added bin by bin in bin order. Every bin is a triangle list
// with counter-clockwise front faces. Tangents (xyz plus handedness in w) are derived
// from the texture coordinates when the file is written.
#pragma once

#include "content/gen/Vec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    float tangent[4] = {1.0f, 0.0f, 0.0f, 1.0f};
};

struct MeshBinRange {
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t minVertex = 0;
    int32_t maxVertex = 0;
};

class MeshBuilder {
public:
    // Starts the next bin; parts added from now on belong to it. Returns its number.
    int beginBin();
    int binCount() const { return int(bins.size()); }

    uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv);
    void triangle(uint32_t a, uint32_t b, uint32_t c);

    // A flat polygon (convex, counter-clockwise seen from its normal side), fanned.
    void face(const Placement& at, const std::vector<Vec3>& corners, const std::vector<Vec2>& uvs);

    // Axis-aligned box centred on the origin of `at`, each face mapped 0..uvScale.
    void box(const Placement& at, Vec3 size, Vec2 uvScale = {1, 1});
    // Surface of revolution about y: profile points (radius, height) from bottom to top;
    // u runs around, v along the profile. Ends with radius 0 close themselves.
    void lathe(const Placement& at, const std::vector<Vec2>& profile, int sides, Vec2 uvScale = {1, 1});
    // Closed cylinder (with caps) standing on y = 0.
    void cylinder(const Placement& at, float radius, float height, int sides, Vec2 uvScale = {1, 1});
    void sphere(const Placement& at, float radius, int rings, int sides, Vec2 uvScale = {1, 1});
    // A slab cut out along a simple outline, from y = 0 to y = thickness. The outline is
    // given in map coordinates, the ground seen from above: X = x, Y = -z, either
    // winding. Top and bottom are mapped planar over `uvRect` (X0, Y0, X1, Y1 to u 0..1,
    // v 0..1), so a picture reads upright from above; the rim takes u along the
    // outline. The outline may be concave: the caps are ear-clipped.
    // `uvTarget` (u0, v0, u1, v1) narrows the mapping to part of the picture.
    void slab(const Placement& at, const std::vector<Vec2>& outline, float thickness, const float uvRect[4],
              const float uvTarget[4] = nullptr);
    // Height-field grid over x in [-sx/2, sx/2], z in [-sz/2, sz/2] with height(x, z);
    // uv = uvOrigin + (x, z) / uvSize.
    void grid(const Placement& at, float sx, float sz, int nx, int nz, const std::function<float(float, float)>& height,
              Vec2 uvSize, Vec2 uvOrigin = {});
    // Tube along a polyline, `sides` around, radius per point; uv v runs along the length.
    void tube(const std::vector<Vec3>& path, const std::vector<float>& radius, int sides, float vScale = 1.0f);

    const std::vector<MeshVertex>& vertices() const { return verts; }
    const std::vector<uint32_t>& indices() const { return idx; }
    const std::vector<MeshBinRange>& binRanges() const { return bins; }

    // Moves the texture coordinates of the vertices from `firstVertex` on by `by`: a
    // program that tells surfaces apart by where their coordinates lie reads it.
    void offsetUVs(size_t firstVertex, Vec2 by);
    size_t vertexCount() const { return verts.size(); }

    // Fills in tangents and writes the RMSH file (flags 0x0F, 16-bit indices while the
    // vertex count allows). False, with the file named on stderr, if it cannot be written.
    bool write(const std::string& path);

private:
    void computeTangents();

    std::vector<MeshVertex> verts;
    std::vector<uint32_t> idx;
    std::vector<MeshBinRange> bins;
};
