// Device: the single gateway between the engine and the OpenGL context. It mirrors the
// fixed-function state the engine touches and remembers what is bound (framebuffer,
// program, vertex and index buffer, sampler set); every change is compared with the
// mirror first, so a state call reaches GL only when a value really changes. It also
// holds the nine standard matrices and uploads them to programs that declare them, and
// clears targets, so that the write masks a clear depends on are its business too.
// Resources (buffers, textures, programs) own their GL objects; the device only binds
// them, and it never derives one matrix from another: callers supply every slot.
//
// One device exists for the run, created once the GL context is current. Programs go
// first, buffers after: bindVertexBuffer points the current program's attributes into
// the buffer. Program and sampler-set binds are not deduplicated.
#pragma once

#include "render/Buffer.h"
#include "render/Framebuffer.h"
#include "render/Program.h"
#include "render/RenderStates.h"
#include "render/SamplerSet.h"
#include "scene/Matrix.h"
#include "scene/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class Device : public Object {
public:
    // Needs the GL context current: makes and binds the one vertex array object and sends
    // every state the mirror records, so the mirror is true from the start whatever an
    // earlier user of the context left behind. Loads the GL dispatch table if needed.
    Device();
    // Needs the GL context current as well.
    ~Device() override;

    // Binds a framebuffer object (none: the window's back buffer) and sets viewport and
    // scissor to its size. A framebuffer without colour attachments draws and reads none.
    void bindFramebuffer(const Ref<Framebuffer>& framebuffer);
    // Back to the window's buffer with viewport and scissor of the given size; does
    // nothing at all when no framebuffer object is bound.
    void bindWindowFramebuffer(int32_t width, int32_t height);
    // Makes a program current (even when it already is) and sends it the projection
    // matrices and the texture matrix it declares. Does nothing while programSwitching
    // is false. The previous program's attribute arrays are disabled first.
    void useProgram(const Ref<Program>& program);
    // Makes no program current, whatever the switching lock says, disabling the current
    // program's attribute arrays first: for code about to relink or replace a program
    // behind the device's back (live shader reloading), so the record stays true.
    void forgetProgram();
    // Binds a vertex buffer and points the current program's attributes that match the
    // buffer's semantics into it. Arrays enabled before stay enabled until useProgram.
    // With no current program only the buffer is bound.
    void bindVertexBuffer(const Ref<VertexBuffer>& buffer);
    // Binds an index buffer and takes its index type (unsigned short for 2-byte indices,
    // unsigned int otherwise) for indexed draws.
    void bindIndexBuffer(const Ref<IndexBuffer>& buffer);
    // Unbinds the previous set's textures and binds the new set's, unit by unit. Does
    // nothing while samplerSwitching is false.
    void bindSamplerSet(const Ref<SamplerSet>& samplers);

    // Bring GL to the record, sending only what differs from the mirror. While blending is
    // off its factors and equation are neither compared nor sent; the same holds for the
    // polygon offset's values while it is off. Point size and line width count as changed
    // only beyond 0.1.
    void applyBlendState(const BlendState& state);
    void applyDepthStencilState(const DepthStencilState& state);
    void applyRasterizerState(const RasterizerState& state);
    // Switches shaders setting the point size on or off, leaving the rest of the
    // rasterizer record as it is.
    void setProgramPointSize(bool on);

    // Stores a 4x4 matrix in slot 0-6 and uploads it when the current program declares the
    // slot's uniform. Other slots are ignored.
    void setMatrix(int32_t slot, const Matrix4& matrix);
    // The projection and its inverse, which the deferred programs read to rebuild positions.
    void setProjection(const Matrix4& projection);
    // The same for the 3x3 normal matrices, slots 7-8.
    void setNormalMatrix(int32_t slot, const Matrix3& matrix);

    // Clears the bound target: one draw buffer to a colour, or depth and stencil (the
    // window's or a framebuffer object's). All channels are written whatever the write
    // masks in the mirror; the masks are opened for the clear and put back after it, so
    // the mirror stays true. The scissor test, when on, limits the clear as it does a draw.
    void clearColour(int32_t drawBuffer, const float (&rgba)[4]);
    void clearDepthStencil(float depth, int32_t stencil);
    // Every draw buffer of the bound target to a colour, depth to 1 and stencil to 0
    // (glClear, with GL's clear values set from the arguments).
    void clearTarget(const float (&rgba)[4]);

    // The per-frame defaults: blending, depth and stencil off, culling back faces, all
    // matrices identity (stored only), nothing bound but the framebuffer (untouched), both
    // switching locks open.
    void reset();

    // Captures vertex output as points into the buffer, one range per named attribute
    // entry (binding index = entry index), with the query counting; rasterization is
    // discarded meanwhile.
    void beginTransformFeedback(const Ref<Query>& query, const Ref<VertexBuffer>& buffer, ptrdiff_t size);
    // Stops capturing; the query then has a result to read.
    void endTransformFeedback(const Ref<Query>& query);

    // Sets uniforms on a program outside any pass, straight through GL, then makes the
    // record's current program current again, so the record stays true.
    void setUniformsOn(const Program& program, const std::function<void(const Program&)>& set) const;

    const Ref<Framebuffer>& framebuffer() const { return bound.framebuffer; }
    const Ref<Program>& program() const { return bound.program; }
    const Ref<VertexBuffer>& vertexBuffer() const { return bound.vertexBuffer; }
    const Ref<IndexBuffer>& indexBuffer() const { return bound.indexBuffer; }
    const Ref<SamplerSet>& samplerSet() const { return bound.samplerSet; }
    const Ref<VertexBuffer>& feedbackBuffer() const { return bound.feedbackBuffer; }
    const Ref<VertexArrayObject>& vertexArray() const { return bound.vertexArray; }
    // Element type (GL enum) and bytes per index of the bound index buffer.
    uint32_t indexType() const { return indexElementType; }
    int32_t indexSize() const { return indexElementSize; }
    bool transformFeedbackActive() const { return feedbackActive; }

    // The mirrors: what GL was last told.
    const BlendState& blendCache() const { return blend; }
    const DepthStencilState& depthStencilCache() const { return depthStencil; }
    const RasterizerState& rasterizerCache() const { return rasterizer; }

    // Slots 0-6 and 7-8. Renderers may store a camera's projection straight into slots 0
    // and 1 before a scene walk: it reaches a program when useProgram next makes it current.
    Matrix4 matrices[7];
    Matrix3 normalMatrices[2];
    // Locks for passes that force one program or one set of textures onto everything they
    // draw: while false, useProgram or bindSamplerSet does nothing. reset opens both.
    bool programSwitching = true;
    bool samplerSwitching = true;
    // A check on the mirror: while true, every apply, bind and reset sends its state to GL
    // even where the mirror says GL has it already (a window bind sets viewport and scissor
    // too). A frame drawn this way and one drawn through the mirror must look the same.
    // Off by default; nothing else changes with it.
    bool alwaysSend = false;

private:
    // Whether a value goes to GL: when it differs from the mirror, or always while
    // alwaysSend is on.
    bool mustSend(bool differs) const;
    // Sends an on/off capability when mustSend says so, and updates the mirror.
    void switchIfChanged(uint32_t capability, bool& mirrored, bool wanted);
    void applyRasterization(const RasterizerState& state);
    void applyColourClamps(const RasterizerState& state);
    void sendMirror();
    // Runs a clear with the write masks it needs open, putting back what the mirror holds.
    void withOpenMasks(bool colour, bool depthAndStencil, const std::function<void()>& clear) const;
    void disableAttributeArrays(const Program& program) const;
    void unbindTextures(const SamplerSet& samplers) const;
    void uploadMatrix(int32_t slot) const;
    void bindBackBuffer();

    struct Bindings {
        Ref<Framebuffer> framebuffer;
        Ref<Program> program;
        Ref<VertexBuffer> vertexBuffer;
        Ref<IndexBuffer> indexBuffer;
        Ref<VertexArrayObject> vertexArray;
        Ref<SamplerSet> samplerSet;
        Ref<VertexBuffer> feedbackBuffer;
    } bound;
    uint32_t indexElementType;
    int32_t indexElementSize = 2;
    bool feedbackActive = false;

    BlendState blend;
    DepthStencilState depthStencil;
    RasterizerState rasterizer;
};
