// Buffer objects: thin owners of GL buffers. A VertexBuffer also describes its vertex
// layout as up to five attribute entries keyed by semantic, which the device matches by
// name against the current program's attributes; an IndexBuffer knows its index size.
// Binding for drawing is the device's job; these classes only create, fill and map.
#pragma once

#include "render/Enums.h"
#include "scene/Object.h"

#include <cstddef>
#include <cstdint>

// The shader input name a semantic binds to: "POSITION", "NORMAL", "COLOR", "TANGENT",
// "TEXCOORD", and "UNKNOWN" for the value that never matches a useful attribute.
const char* semanticName(VertexSemantic semantic);

class BufferObject : public Object {
public:
    ~BufferObject() override;

    // Generates the GL name; false (and nothing done) when the buffer already has one.
    bool create();
    void bind() const;
    void unbind() const;
    // Remembers the usage and allocates (and fills, when data is given) the bound buffer.
    void setData(BufferUsage newUsage, ptrdiff_t size, const void* data);
    // Maps the bound buffer for writing.
    void* map();
    void unmap() const;

    BufferTarget target;
    BufferAccess access = BufferAccess::WriteOnly;
    BufferUsage usage = BufferUsage::StaticDraw;
    uint32_t name = 0;

protected:
    explicit BufferObject(BufferTarget bufferTarget) : target(bufferTarget) {}
};

struct VertexAttribute {
    VertexSemantic semantic = VertexSemantic::Unknown;
    int32_t offset = 0;     // bytes from the start of a vertex
    int32_t components = 0; // what the producer wrote; the device reads what the shader declares
};

class VertexBuffer : public BufferObject {
public:
    static constexpr int32_t maxAttributes = 5;

    VertexBuffer() : BufferObject(BufferTarget::Array) {}

    // Appends an entry; false when five exist already or the offset lies outside
    // 0..stride (so the stride is set first).
    bool addAttribute(int32_t offset, VertexSemantic semantic, int32_t components);

    VertexAttribute attributes[maxAttributes];
    int32_t attributeCount = 0;
    int32_t stride = 0;
};

class IndexBuffer : public BufferObject {
public:
    IndexBuffer() : BufferObject(BufferTarget::ElementArray) {}

    int32_t elementSize = 2; // bytes per index: 2 means unsigned short, anything else unsigned int
};

// The one vertex array object a core context needs before any vertex can be drawn.
class VertexArrayObject : public Object {
public:
    ~VertexArrayObject() override;

    void create();
    void bind() const;

    uint32_t name = 0;
};

// A GL query. `pending` says an ended query has a result to read; reading does not
// consume it, so the same result can be read (and waited for) again.
class Query : public Object {
public:
    explicit Query(QueryType queryType) : type(queryType) {}
    ~Query() override;

    void create();
    // 0 without a GL call unless pending; otherwise waits for and returns the GPU's count.
    uint32_t result();

    QueryType type;
    uint32_t name = 0;
    uint32_t lastResult = 0;
    bool pending = false;
};
