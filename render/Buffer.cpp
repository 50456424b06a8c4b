/*
 * Wraps GL buffers, the vertex array and queries in objects that own their GL names. A name of 0
 * means not created yet, and destructors delete the others, so these objects must go while the
 * context is still current. Filling and mapping act on whatever is bound to the target, so bind
 * comes first.
 */
#include "render/Buffer.h"

#include "render/GL.h"
#include "render/GLTables.h"

const char* semanticName(VertexSemantic semantic)
{
    // Indexed by the enum's value, so the order must follow VertexSemantic.
    static const char* const names[] = {"POSITION", "NORMAL", "COLOR", "TANGENT", "TEXCOORD", "UNKNOWN"};
    return names[int(semantic)];
}

BufferObject::~BufferObject()
{
    if (name)
        gl.DeleteBuffers(1, &name);
}

bool BufferObject::create()
{
    if (name)
        return false;
    gl.GenBuffers(1, &name);
    return true;
}

void BufferObject::bind() const
{
    gl.BindBuffer(toGL(target), name);
}

void BufferObject::unbind() const
{
    gl.BindBuffer(toGL(target), 0);
}

void BufferObject::setData(BufferUsage newUsage, ptrdiff_t size, const void* data)
{
    usage = newUsage;
    gl.BufferData(toGL(target), size, data, toGL(usage));
}

void* BufferObject::map()
{
    access = BufferAccess::WriteOnly;
    return gl.MapBuffer(toGL(target), toGL(access));
}

void BufferObject::unmap() const
{
    gl.UnmapBuffer(toGL(target));
}

bool VertexBuffer::addAttribute(int32_t offset, VertexSemantic semantic, int32_t components)
{
    // With the default stride of 0 only offset 0 passes.
    if (attributeCount >= maxAttributes || offset < 0 || offset > stride)
        return false;
    attributes[attributeCount++] = {semantic, offset, components};
    return true;
}

VertexArrayObject::~VertexArrayObject()
{
    if (name)
        gl.DeleteVertexArrays(1, &name);
}

void VertexArrayObject::create()
{
    gl.GenVertexArrays(1, &name);
}

void VertexArrayObject::bind() const
{
    gl.BindVertexArray(name);
}

Query::~Query()
{
    if (name)
        gl.DeleteQueries(1, &name);
}

void Query::create()
{
    gl.GenQueries(1, &name);
}

uint32_t Query::result()
{
    // Cleared first, so a query that is not pending yields 0 rather than an older count.
    lastResult = 0;
    if (pending)
        gl.GetQueryObjectuiv(name, GL_QUERY_RESULT, &lastResult);
    return lastResult;
}
