#include "effects/PaperSpline.h"

#include "effects/VectorMath.h"
#include "render/GL.h"

#include <numeric>

namespace {

const Vec3 up{0, 1, 0};

// Where the horizontal (x, z) segments a0-a1 and b0-b1 cross, if they do (end points
// included); parallel segments never cross.
bool crossing(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1, Vec3& at)
{
    float ax = a1.x - a0.x, az = a1.z - a0.z;
    float bx = b1.x - b0.x, bz = b1.z - b0.z;
    float denominator = ax * bz - az * bx;
    if (denominator == 0.0f)
        return false;
    float cx = b0.x - a0.x, cz = b0.z - a0.z;
    float s = (cx * bz - cz * bx) / denominator;
    float r = (cx * az - cz * ax) / denominator;
    if (!(s >= 0.0f && s <= 1.0f && r >= 0.0f && r <= 1.0f))
        return false;
    at = {a0.x + s * ax, a0.y, a0.z + s * az};
    return true;
}

} // namespace

Vec3 PetalSplineFunctor::evaluate(float t, float& width)
{
    width = halfWidth;
    return {valueAt(x, t), height, valueAt(z, t)};
}

BranchSplineFunctor::BranchSplineFunctor(Ref<Envelope> x, Ref<Envelope> y, Ref<Envelope> z, float startHalfWidth)
    : x(std::move(x)), y(std::move(y)), z(std::move(z)), startHalfWidth(startHalfWidth), startTime(0), endTime(0),
      taperRate(0)
{
    if (this->x && this->x->keyCount() > 0) {
        startTime = this->x->firstKey()->time;
        endTime = this->x->lastKey()->time;
    }
    // Keys that span no time leave nothing to taper over: the width then stays w0
    // instead of dividing by zero.
    if (endTime != startTime)
        taperRate = startHalfWidth / (endTime - startTime);
}

Vec3 BranchSplineFunctor::evaluate(float t, float& width)
{
    width = startHalfWidth - (t - startTime) * taperRate;
    return {valueAt(x, t), -0.1f, valueAt(z, t)};
}

std::vector<RibbonVertex> PaperSpline::buildRibbon(float tEnd, PaperSplineFunctor& f, float tStart, int32_t n)
{
    float range = tEnd - tStart;
    // The same test as (int)(n * range) < 2, without converting an out-of-range product.
    if (n <= 0 || !(static_cast<float>(n) * range >= 2.0f))
        return {};
    float dt = range / static_cast<float>(n);

    // Start frame from a virtual point before the first sample.
    float halfWidth;
    Vec3 p0 = f.evaluate(tStart, halfWidth);
    Vec3 p1 = f.evaluate(tStart + dt, halfWidth);
    Vec3 q = p0 * 2.0f - p1;
    Vec3 along = normalized(p0 - q);
    Vec3 towards = normalized(q + p0);
    Vec3 b = normalizedOr(cross(along, towards), up);

    std::vector<RibbonVertex> strip(static_cast<size_t>(2 * n));
    Vec3 previous = q;
    Vec3 tangent{1, 0, 0};
    for (int32_t j = 0; j < n; ++j) {
        float t = tStart + static_cast<float>(j) * dt;
        float w;
        Vec3 p = f.evaluate(t, w);
        // A curve that stands still (or moves only vertically) keeps the last direction.
        tangent = normalizedOr(Vec3{p.x - previous.x, 0, p.z - previous.z}, tangent);
        // A start frame without a vertical component gives no side: the ribbon then takes
        // the side every later sample has, (T.z, 0, -T.x).
        Vec3 side = normalizedOr(Vec3{b.y * tangent.z, 0, -b.y * tangent.x}, Vec3{tangent.z, 0, -tangent.x});
        b = up;

        RibbonVertex left{p - side * w, up, 0, t};
        RibbonVertex right{p + side * w, up, 1, t};
        if (j > 0) {
            const RibbonVertex& previousLeft = strip[2 * j - 2];
            const RibbonVertex& previousRight = strip[2 * j - 1];
            Vec3 x;
            if (crossing(previousLeft.position, previousRight.position, left.position, right.position, x)) {
                // The end nearer the crossing is on the inside of the turn: it stays put.
                if (lengthSquared(right.position - x) > lengthSquared(left.position - x))
                    left = previousLeft;
                else
                    right = previousRight;
            }
        }
        strip[2 * j] = left;
        strip[2 * j + 1] = right;
        previous = p;
    }
    return strip;
}

namespace {

template <class Index>
std::vector<Index> stripIndices(int32_t count)
{
    std::vector<Index> indices(static_cast<size_t>(count));
    std::iota(indices.begin(), indices.end(), Index(0));
    return indices;
}

template <class Buffer>
Ref<Buffer> staticBuffer(Buffer* buffer, size_t bytes, const void* data)
{
    Ref<Buffer> result(buffer);
    result->create();
    result->bind();
    result->setData(BufferUsage::StaticDraw, static_cast<ptrdiff_t>(bytes), data);
    result->unbind();
    return result;
}

} // namespace

Ref<Mesh> PaperSpline::buildMesh(float tEnd, PaperSplineFunctor& f, float tStart, int32_t n)
{
    std::vector<RibbonVertex> strip = buildRibbon(tEnd, f, tStart, n);
    if (strip.empty())
        return {};
    const int32_t count = static_cast<int32_t>(strip.size());

    VertexBuffer* vertices = new VertexBuffer;
    vertices->stride = sizeof(RibbonVertex);
    vertices->addAttribute(0, VertexSemantic::Position, 3);
    vertices->addAttribute(12, VertexSemantic::Normal, 3);
    vertices->addAttribute(24, VertexSemantic::TexCoord, 2);

    IndexBuffer* indices = new IndexBuffer;
    Ref<Mesh> mesh(new Mesh);
    mesh->vertexBuffer = staticBuffer(vertices, strip.size() * sizeof(RibbonVertex), strip.data());
    if (count <= 65535) {
        indices->elementSize = 2;
        mesh->indexBuffer = staticBuffer(indices, strip.size() * 2, stripIndices<uint16_t>(count).data());
    } else {
        indices->elementSize = 4;
        mesh->indexBuffer = staticBuffer(indices, strip.size() * 4, stripIndices<uint32_t>(count).data());
    }

    MeshBin bin;
    bin.firstIndex = 0;
    bin.reserved = count;
    bin.indexCount = count;
    bin.minVertex = 0;
    bin.maxVertex = count;
    bin.primitive = GL_TRIANGLE_STRIP;
    mesh->bins.push_back(bin);
    return mesh;
}
