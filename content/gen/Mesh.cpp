/*
 * Appends the triangles of boxes, lathed shapes, slabs, height fields and tubes to one shared
 * vertex list and one shared index list, then packs them for writing. The shape methods end in
 * vertex(), which returns a mesh-wide index, and triangle(), which adds three indices and widens
 * the vertex range of the last bin. Since triangles go to the last bin, a bin has to be finished
 * before beginBin() starts the next. write() belongs at the end, because it derives the tangents
 * from the vertices and indices gathered so far.
 */
#include "content/gen/Mesh.h"

#include "content/gen/FileWriting.h"

#include "assets/RawMesh.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cstring>

int MeshBuilder::beginBin()
{
    MeshBinRange r;
    // The bin starts where the index list ends now, so the indices of one bin stay contiguous as
    // long as triangle() adds to the last bin alone.
    r.firstIndex = int32_t(idx.size());
    r.minVertex = int32_t(verts.size());
    r.maxVertex = int32_t(verts.size());
    bins.push_back(r);
    return int(bins.size()) - 1;
}

uint32_t MeshBuilder::vertex(Vec3 position, Vec3 normal, Vec2 uv)
{
    // A mesh with a single surface need not call beginBin(): the first vertex opens bin 0.
    // triangle() has no such check and relies on a bin being there.
    if (bins.empty())
        beginBin();
    MeshVertex v;
    v.position = position;
    v.normal = normalize(normal);
    v.uv = uv;
    verts.push_back(v);
    return uint32_t(verts.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c)
{
    MeshBinRange& r = bins.back();
    const int32_t lo = int32_t(std::min({a, b, c})), hi = int32_t(std::max({a, b, c}));
    // An empty bin's range holds just the vertex count at its start, so the first triangle
    // replaces it and later ones widen it. Triangles (4, 5, 6) and (4, 6, 9) give the range 4 to
    // 9.
    r.minVertex = r.indexCount == 0 ? lo : std::min(r.minVertex, lo);
    r.maxVertex = r.indexCount == 0 ? hi : std::max(r.maxVertex, hi);
    idx.insert(idx.end(), {a, b, c});
    r.indexCount += 3;
}

void MeshBuilder::face(const Placement& at, const std::vector<Vec3>& corners, const std::vector<Vec2>& uvs)
{
    // The normal comes from the first three corners, so these must not lie on one line. It is
    // found in local space and then turned by the placement, and all corners share it, which keeps
    // the face flat.
    const Vec3 n = at.normal(normalize(cross(corners[1] - corners[0], corners[2] - corners[0])));
    const uint32_t base = uint32_t(verts.size());
    for (size_t i = 0; i < corners.size(); ++i)
        vertex(at.point(corners[i]), n, uvs[i]);
    // The fan hangs on corner 0: four corners give (0, 1, 2) and (0, 2, 3). A mirroring placement
    // reverses the winding seen from outside, so the last two indices are swapped to keep the
    // front faces counter-clockwise.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i)
        if (at.mirrors())
            triangle(base, base + i + 1, base + i);
        else
            triangle(base, base + i, base + i + 1);
}

void MeshBuilder::box(const Placement& at, Vec3 size, Vec2 uvScale)
{
    const Vec3 h = size * 0.5f;
    const Vec2 u0{0, 0}, u1{uvScale.x, 0}, u2{uvScale.x, uvScale.y}, u3{0, uvScale.y};
    // The same four texture corners serve each face, so the corners below are listed from the
    // face's lower left, counter-clockwise. Faces share no vertices; the box has 24, which keeps
    // its edges hard.
    const std::vector<Vec2> uv{u0, u1, u2, u3};
    // Each face counter-clockwise seen from outside.
    face(at, {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}, uv);     // +z
    face(at, {{h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}}, uv); // -z
    face(at, {{h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}}, uv);     // +x
    face(at, {{-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}}, uv); // -x
    face(at, {{-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}}, uv);     // +y
    face(at, {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}}, uv); // -y
}

void MeshBuilder::lathe(const Placement& at, const std::vector<Vec2>& profile, int sides, Vec2 uvScale)
{
    const int rows = int(profile.size());
    // Profile normals from the neighbouring points: the outward perpendicular in (r, y).
    std::vector<Vec2> pn(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        // The end points have one neighbour, so the clamp makes them use themselves as the other.
        // An inner point takes the direction between both neighbours, which smooths the shading
        // across it.
        const Vec2 a = profile[size_t(std::max(0, i - 1))], b = profile[size_t(std::min(rows - 1, i + 1))];
        const float dr = b.x - a.x, dy = b.y - a.y;
        const float l = std::sqrt(dr * dr + dy * dy);
        // Turning (dr, dy) into (dy, -dr) points outward while the profile climbs: a straight wall
        // with dr = 0, dy = 2 gives (1, 0). A profile listed from top to bottom would turn the
        // normals inward. Coinciding neighbours have no direction and fall back to (1, 0).
        pn[size_t(i)] = l > 0 ? Vec2{dy / l, -dr / l} : Vec2{1, 0};
    }
    const uint32_t base = uint32_t(verts.size());
    // Each ring has sides + 1 vertices. The last lies on the first in space but carries u =
    // uvScale.x instead of 0, so the texture does not run backwards across the seam. The v
    // division needs a profile of two or more points.
    for (int i = 0; i < rows; ++i)
        for (int s = 0; s <= sides; ++s) {
            const float a = twoPi * float(s) / float(sides);
            const float c = std::cos(a), sn = std::sin(a);
            Vec2 p = profile[size_t(i)];
            if (std::fabs(p.x) < 1e-4f)
                p.x = 0.0f; // a pole: all its ring's vertices coincide, whatever sin(pi) rounds to
            const Vec3 pos{p.x * sn, p.y, p.x * c};
            const Vec3 n{pn[size_t(i)].x * sn, pn[size_t(i)].y, pn[size_t(i)].x * c};
            vertex(at.point(pos), at.normal(n), {uvScale.x * float(s) / float(sides), uvScale.y * float(i) / float(rows - 1)});
        }
    const uint32_t stride = uint32_t(sides + 1);
    for (int i = 0; i + 1 < rows; ++i)
        for (int s = 0; s < sides; ++s) {
            // Corners of one quad: a and b on the lower ring, d and c above them. With 8 sides the
            // stride is 9, so the quad at row 1, side 2 starts at base + 11. At a pole one of its
            // two triangles has no area.
            const uint32_t a = base + uint32_t(i) * stride + uint32_t(s), b = a + 1, c = a + stride + 1, d = a + stride;
            if (at.mirrors()) {
                triangle(a, c, b);
                triangle(a, d, c);
            } else {
                triangle(a, b, c);
                triangle(a, c, d);
            }
        }
}

void MeshBuilder::offsetUVs(size_t firstVertex, Vec2 by)
{
    // Adding the same offset to all three corners leaves their texture differences alone, so a
    // triangle moved as a whole keeps its tangents.
    for (size_t i = firstVertex; i < verts.size(); ++i)
        verts[i].uv = {verts[i].uv.x + by.x, verts[i].uv.y + by.y};
}

void MeshBuilder::cylinder(const Placement& at, float radius, float height, int sides, Vec2 uvScale)
{
    // The rim points appear twice to get hard edges. With neighbours (0, 0) and (radius, 0) the
    // first copy's normal points down for the cap; the second sees (radius, 0) and (radius,
    // height) and points outward for the wall. The quads between two copies have no area.
    lathe(at, {{0, 0}, {radius, 0}, {radius, 0}, {radius, height}, {radius, height}, {0, height}}, sides, uvScale);
}

void MeshBuilder::sphere(const Placement& at, float radius, int rings, int sides, Vec2 uvScale)
{
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        // The angle runs from the bottom pole to the top one, the order lathe() needs for outward
        // normals. With 4 rings the heights are -radius, -0.71 radius, 0, 0.71 radius and radius.
        const float a = pi * float(i) / float(rings);
        profile.push_back({radius * std::sin(a), -radius * std::cos(a)});
    }
    lathe(at, profile, sides, uvScale);
}

namespace {

// Twice the signed area of the triangle a, b, c: positive when the turn at b is to the left, zero
// when the points lie on one line.
float cross2(Vec2 a, Vec2 b, Vec2 c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Points on an edge count as outside, so a vertex that merely touches a candidate ear does not
// block it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    return cross2(a, b, p) > 0 && cross2(b, c, p) > 0 && cross2(c, a, p) > 0;
}

// Ear clipping of a simple polygon given counter-clockwise in its own 2D coordinates.
std::vector<int> earClip(const std::vector<Vec2>& poly)
{
    // Holds the indices of the corners not yet cut off, in outline order. Each ear removes one, so
    // an outline of n corners that clips fully yields n - 2 triangles.
    std::vector<int> remaining(poly.size()), out;
    for (size_t i = 0; i < poly.size(); ++i)
        remaining[i] = int(i);
    int guard = 0;
    while (remaining.size() > 3 && guard < 100000) {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < remaining.size(); ++i) {
            const int ia = remaining[(i + remaining.size() - 1) % remaining.size()], ib = remaining[i],
                      ic = remaining[(i + 1) % remaining.size()];
            const Vec2 a = poly[size_t(ia)], b = poly[size_t(ib)], c = poly[size_t(ic)];
            // A corner that turns right or runs straight on cannot be an ear of a
            // counter-clockwise outline.
            if (cross2(a, b, c) <= 0)
                continue;
            bool ear = true;
            for (int j : remaining)
                if (j != ia && j != ib && j != ic && insideTriangle(poly[size_t(j)], a, b, c)) {
                    ear = false;
                    break;
                }
            if (!ear)
                continue;
            // Dropping the tip ib leaves a smaller polygon, and the search starts again from its
            // first corner. For a square the first ear is (3, 0, 1), and the remaining (1, 2, 3)
            // is added after the loop.
            out.insert(out.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break; // degenerate outline: leave the rest open rather than loop
    }
    if (remaining.size() == 3)
        out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
    return out;
}

} // namespace

void MeshBuilder::slab(const Placement& at, const std::vector<Vec2>& outlineIn, float thickness, const float uvRect[4],
                       const float uvTarget[4])
{
    std::vector<Vec2> poly = outlineIn;
    // Shoelace sum, twice the signed area. It is negative for a clockwise outline, which is then
    // reversed, since the ear clipping and the rim normals below both count on counter-clockwise
    // order.
    float area = 0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        area += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    if (area < 0)
        std::reverse(poly.begin(), poly.end());
    const std::vector<int> tris = earClip(poly);
    auto uvOf = [&](Vec2 p) {
        // Rescales a map point to 0..1 within uvRect, then into uvTarget if given. With X from -2
        // to 2, the point X = 1 has u = 0.75; a target from 0.5 to 1 turns that into 0.875. The
        // rectangle must have width and height.
        const float u = (p.x - uvRect[0]) / (uvRect[2] - uvRect[0]), v = (p.y - uvRect[1]) / (uvRect[3] - uvRect[1]);
        if (!uvTarget)
            return Vec2{u, v};
        return Vec2{uvTarget[0] + u * (uvTarget[2] - uvTarget[0]), uvTarget[1] + v * (uvTarget[3] - uvTarget[1])};
    };
    const bool flip = at.mirrors();
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (flip)
            triangle(a, c, b);
        else
            triangle(a, b, c);
    };
    // Top.
    uint32_t base = uint32_t(verts.size());
    // Map Y becomes -z, so an outline that is counter-clockwise on the map is also
    // counter-clockwise seen from +y, and the clipped triangles face up as they are.
    for (const Vec2& p : poly)
        vertex(at.point({p.x, thickness, -p.y}), at.normal({0, 1, 0}), uvOf(p));
    for (size_t i = 0; i < tris.size(); i += 3)
        tri(base + uint32_t(tris[i]), base + uint32_t(tris[i + 1]), base + uint32_t(tris[i + 2]));
    // Bottom, mirrored winding.
    base = uint32_t(verts.size());
    for (const Vec2& p : poly)
        vertex(at.point({p.x, 0.0f, -p.y}), at.normal({0, -1, 0}), uvOf(p));
    for (size_t i = 0; i < tris.size(); i += 3)
        tri(base + uint32_t(tris[i]), base + uint32_t(tris[i + 2]), base + uint32_t(tris[i + 1]));
    // Rim: one quad per edge with its own flat normal.
    float run = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const Vec3 pa{a.x, 0, -a.y}, pb{b.x, 0, -b.y};
        const float len = length(pb - pa);
        // A repeated outline point gives an edge with no direction to take a normal from, so it
        // adds no quad.
        if (len <= 1e-6f)
            continue;
        // For a counter-clockwise outline, edge direction cross up points away from the slab: an
        // edge along +x on the near side gives +z. Each edge has four vertices of its own, so
        // corners stay sharp.
        const Vec3 n = normalize(cross(pb - pa, {0, 1, 0}));
        const uint32_t q = uint32_t(verts.size());
        vertex(at.point(pa), at.normal(n), {run, 0});
        vertex(at.point(pb), at.normal(n), {run + len, 0});
        vertex(at.point(pb + Vec3{0, thickness, 0}), at.normal(n), {run + len, thickness});
        vertex(at.point(pa + Vec3{0, thickness, 0}), at.normal(n), {run, thickness});
        tri(q, q + 1, q + 2);
        tri(q, q + 2, q + 3);
        run += len;
    }
}

void MeshBuilder::grid(const Placement& at, float sx, float sz, int nx, int nz, const std::function<float(float, float)>& height,
                       Vec2 uvSize, Vec2 uvOrigin)
{
    const uint32_t base = uint32_t(verts.size());
    const float dx = sx / float(nx), dz = sz / float(nz);
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float x = -sx * 0.5f + float(i) * dx, z = -sz * 0.5f + float(j) * dz;
            // The slope is taken over one cell width centred on the vertex. At the border this
            // samples half a cell beyond the grid, so height must be defined there too.
            const float hx = height(x + dx * 0.5f, z) - height(x - dx * 0.5f, z);
            const float hz = height(x, z + dz * 0.5f) - height(x, z - dz * 0.5f);
            const Vec3 n = normalize({-hx / dx, 1.0f, -hz / dz});
            // Texture coordinates follow x and z directly, not the cell number, so changing nx or
            // nz does not change the texture's scale.
            vertex(at.point({x, height(x, z), z}), at.normal(n), {uvOrigin.x + x / uvSize.x, uvOrigin.y + z / uvSize.y});
        }
    const uint32_t stride = uint32_t(nx + 1);
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const uint32_t a = base + uint32_t(j) * stride + uint32_t(i), b = a + 1, c = a + stride + 1, d = a + stride;
            // Seen from +y, (a, d, c) and (a, c, b) run counter-clockwise.
            if (at.mirrors()) {
                triangle(a, c, d);
                triangle(a, b, c);
            } else {
                triangle(a, d, c);
                triangle(a, c, b);
            }
        }
}

// Sweeps a ring of sides + 1 vertices along the path, the extra one closing the texture seam. The
// ends stay open. There must be a radius for each path point.
void MeshBuilder::tube(const std::vector<Vec3>& path, const std::vector<float>& radius, int sides, float vScale)
{
    const uint32_t base = uint32_t(verts.size());
    Vec3 side{1, 0, 0};
    float run = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec3 t = normalize(path[std::min(path.size() - 1, i + 1)] - path[i > 0 ? i - 1 : 0]);
        // The side vector of the previous ring is carried on and made perpendicular to the new
        // direction, so neighbouring rings line up and the tube does not twist abruptly.
        Vec3 up = normalize(cross(t, side));
        // If the path runs along the side vector the cross product vanishes, as for a first
        // segment along x. The z axis then takes its place.
        if (length(cross(t, side)) < 1e-4f)
            up = normalize(cross(t, {0, 0, 1}));
        side = normalize(cross(up, t));
        if (i > 0)
            run += length(path[i] - path[i - 1]);
        for (int s = 0; s <= sides; ++s) {
            const float a = twoPi * float(s) / float(sides);
            const Vec3 n = side * std::cos(a) + up * std::sin(a);
            vertex(path[i] + n * radius[i], n, {float(s) / float(sides), run * vScale});
        }
    }
    const uint32_t stride = uint32_t(sides + 1);
    for (size_t i = 0; i + 1 < path.size(); ++i)
        for (int s = 0; s < sides; ++s) {
            const uint32_t a = base + uint32_t(i) * stride + uint32_t(s), b = a + 1, c = a + stride + 1, d = a + stride;
            triangle(a, b, c);
            triangle(a, c, d);
        }
}

void MeshBuilder::computeTangents()
{
    std::vector<Vec3> tan(verts.size()), bit(verts.size());
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const MeshVertex &a = verts[idx[i]], &b = verts[idx[i + 1]], &c = verts[idx[i + 2]];
        const Vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        const float du1 = b.uv.x - a.uv.x, dv1 = b.uv.y - a.uv.y, du2 = c.uv.x - a.uv.x, dv2 = c.uv.y - a.uv.y;
        // The determinant is the triangle's signed area in texture space, doubled. Near zero, the
        // texture gives no direction and the division below would blow up, so the triangle
        // contributes nothing.
        const float det = du1 * dv2 - du2 * dv1;
        if (std::fabs(det) < 1e-12f)
            continue;
        const float r = 1.0f / det;
        const Vec3 t = (e1 * dv2 - e2 * dv1) * r, bt = (e2 * du1 - e1 * du2) * r;
        for (int k = 0; k < 3; ++k) {
            // Vertices shared by several triangles collect the sum of their directions, which
            // smooths the tangent across them.
            tan[idx[i + size_t(k)]] = tan[idx[i + size_t(k)]] + t;
            bit[idx[i + size_t(k)]] = bit[idx[i + size_t(k)]] + bt;
        }
    }
    for (size_t i = 0; i < verts.size(); ++i) {
        MeshVertex& v = verts[i];
        // Removing the part along the normal leaves the tangent in the surface plane. If nothing
        // remains, any perpendicular will do; the axis is picked so that it is not nearly parallel
        // to the normal.
        Vec3 t = tan[i] - v.normal * dot(v.normal, tan[i]);
        if (length(t) < 1e-8f)
            t = cross(std::fabs(v.normal.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, v.normal);
        t = normalize(t);
        // The sign records whether the texture is mirrored: a shader can rebuild the bitangent as
        // cross(normal, tangent) times w.
        const float w = dot(cross(v.normal, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
        v.tangent[0] = t.x;
        v.tangent[1] = t.y;
        v.tangent[2] = t.z;
        v.tangent[3] = w;
    }
}

bool MeshBuilder::write(const std::string& path)
{
    static_assert(sizeof(float) == 4, "RMSH stores 32-bit floats");
    computeTangents();
    std::vector<uint8_t> vertexBytes;
    auto put = [&](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        vertexBytes.insert(vertexBytes.end(), b, b + n);
    };
    // Each vertex is packed as 12 floats, 48 bytes, in the order position, normal, tangent,
    // texture coordinates. Copying field by field keeps the file independent of the layout of
    // MeshVertex, which holds uv before the tangent.
    for (const MeshVertex& v : verts) {
        const float fields[12] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                                  v.tangent[0], v.tangent[1], v.tangent[2], v.tangent[3], v.uv.x,      v.uv.y};
        put(fields, sizeof fields);
    }
    RawMesh raw;
    raw.flags = 0x0F;
    raw.vertexCount = uint32_t(verts.size());
    raw.vertices = vertexBytes.data();
    // Up to 65535 vertices the highest index is 65534, which fits 16 bits. One more vertex
    // switches the whole file to 32-bit indices.
    raw.indexSize = verts.size() > 65535 ? 4 : 2;
    raw.indexCount = uint32_t(idx.size());
    std::vector<uint8_t> indexBytes;
    for (uint32_t i : idx) {
        if (raw.indexSize == 4) {
            const uint8_t* b = reinterpret_cast<const uint8_t*>(&i);
            indexBytes.insert(indexBytes.end(), b, b + 4);
        } else {
            const uint16_t small = uint16_t(i);
            const uint8_t* b = reinterpret_cast<const uint8_t*>(&small);
            indexBytes.insert(indexBytes.end(), b, b + 2);
        }
    }
    // raw points into the two local byte vectors, so the pointer is taken after the last insert,
    // and both vectors must outlive the writeRawMesh() call.
    raw.indices = indexBytes.data();
    for (const MeshBinRange& b : bins) {
        MeshBin bin;
        bin.firstIndex = b.firstIndex;
        bin.indexCount = b.indexCount;
        // An empty bin still holds the vertex count from its start, so its range is written as 0
        // to 0.
        bin.minVertex = b.indexCount ? b.minVertex : 0;
        bin.maxVertex = b.indexCount ? b.maxVertex : 0;
        bin.primitive = 4; // GL_TRIANGLES
        raw.bins.push_back(bin);
    }
    const std::vector<uint8_t> file = writeRawMesh(raw);
    return writeFileBytes(path, file);
}
