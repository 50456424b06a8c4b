/*
 * Carries render state from the engine's records to OpenGL, skipping calls whose value GL already
 * holds. The apply methods compare a wanted record field by field with the mirrored record, send
 * the differences through mustSend or switchIfChanged, and store only what was sent. The clears
 * later read those same mirrors to decide which write masks to open. The bind methods replace the
 * references in `bound`, and useProgram, bindVertexBuffer and uploadMatrix meet there: attributes
 * and matrices go to whichever program is recorded at that moment, so the program has to be set
 * first. The constructor sends the whole starting state once, because a comparison means nothing
 * until GL and the mirror agree.
 */
#include "render/Device.h"

#include "render/GL.h"
#include "render/GLTables.h"

#include <cmath>
#include <cstdint>

namespace {

// The comparison is against the value last sent, not the one last asked for, so small steps add up
// instead of getting lost. With 1.0 in the mirror, 1.06 is skipped and the mirror stays at 1.0; a
// following 1.12 differs by 0.12 and is sent.
bool differsBeyondTenth(float a, float b)
{
    return std::fabs(a - b) > 0.1f;
}

void setEnabled(GLenum capability, bool enabled)
{
    if (enabled)
        gl.Enable(capability);
    else
        gl.Disable(capability);
}

} // namespace

bool Device::mustSend(bool differs) const
{
    return differs || alwaysSend;
}

// `mirrored` must refer to a field of one of the device's own records, since it is overwritten
// here to match what GL was just told. Passing a field of a copy would leave the real mirror
// stale.
void Device::switchIfChanged(uint32_t capability, bool& mirrored, bool wanted)
{
    if (!mustSend(mirrored != wanted))
        return;
    setEnabled(capability, wanted);
    mirrored = wanted;
}

Device::Device() : indexElementType(GL_UNSIGNED_SHORT)
{
    // The dispatch table has to be loaded before the first call through `gl`, which the vertex
    // array's creation already needs. The array stays bound because attribute pointers and the
    // index buffer binding are stored in it, and a core context refuses to draw without one.
    ensureGLDispatch();
    bound.vertexArray = new VertexArrayObject;
    bound.vertexArray->create();
    bound.vertexArray->bind();
    sendMirror();
}

void Device::sendMirror()
{
    // These are copies because the apply methods write into the mirrors as they go. Passing
    // `blend` itself after blendOn was applied would send the switched-on variant a second time,
    // and the original record would be lost.
    const BlendState blendRecord = blend;
    const DepthStencilState depthStencilRecord = depthStencil;
    const RasterizerState rasterizerRecord = rasterizer;
    // Blend function and equation, depth function, stencil settings and polygon offset
    // values go to GL only while their switch is on: send them switched on, then the
    // records as they are.
    BlendState blendOn = blendRecord;
    blendOn.enable = true;
    DepthStencilState testsOn = depthStencilRecord;
    testsOn.depthTest = true;
    testsOn.stencilTest = true;
    RasterizerState offsetOn = rasterizerRecord;
    offsetOn.polygonOffset.enable = true;

    // With this on, every comparison in the apply methods counts as a difference, so values equal
    // to the mirror's defaults are sent too. It is false afterwards, whatever it was before.
    alwaysSend = true;
    applyBlendState(blendOn);
    applyBlendState(blendRecord);
    applyDepthStencilState(testsOn);
    applyDepthStencilState(depthStencilRecord);
    // The colour clamps are left alone: a core context rejects two of them, and its read
    // clamp starts at "fixed-point only", which the record cannot express (the show never
    // changes them).
    applyRasterization(offsetOn);
    applyRasterization(rasterizerRecord);
    alwaysSend = false;

    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.UseProgram(0);
    gl.BindBuffer(toGL(BufferTarget::Array), 0);
    // Discard is not part of the rasterizer record. Left on by an earlier user of the context, it
    // would drop every primitive before it reached a pixel.
    gl.Disable(GL_RASTERIZER_DISCARD);
}

// Needs the context current, as it unbinds the vertex array through GL. The array is unbound
// before the device lets go of it.
Device::~Device()
{
    bound.framebuffer.reset();
    bound.program.reset();
    bound.vertexBuffer.reset();
    bound.indexBuffer.reset();
    gl.BindVertexArray(0);
    bound.vertexArray.reset();
    bound.samplerSet.reset();
    bound.feedbackBuffer.reset();
}

// GL keeps the draw and read buffer choice per framebuffer, so framebuffer 0 has to be bound
// before GL_BACK is selected. The record in `bound` is not touched here; both callers update it
// afterwards.
void Device::bindBackBuffer()
{
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DrawBuffer(GL_BACK);
    gl.ReadBuffer(GL_BACK);
}

void Device::bindFramebuffer(const Ref<Framebuffer>& target)
{
    // This tests the old binding, so it has to run before the record is replaced. Going from one
    // framebuffer object to another passes through the window's buffer on the way.
    if (mustSend(bool(bound.framebuffer)))
        bindBackBuffer();
    bound.framebuffer = target;
    if (!target)
        return;
    gl.BindFramebuffer(GL_FRAMEBUFFER, target->name);
    if (target->drawBufferCount > 0) {
        gl.DrawBuffers(target->drawBufferCount, target->drawBuffers);
    } else {
        // Depth-only targets come here. Older GL versions treat a framebuffer as incomplete when
        // its draw or read buffer names a colour attachment that does not exist.
        gl.DrawBuffer(GL_NONE);
        gl.ReadBuffer(GL_NONE);
    }
    gl.Viewport(0, 0, target->width, target->height);
    gl.Scissor(0, 0, target->width, target->height);
}

void Device::bindWindowFramebuffer(int32_t width, int32_t height)
{
    if (!mustSend(bool(bound.framebuffer)))
        return;
    bindBackBuffer();
    bound.framebuffer.reset();
    gl.Viewport(0, 0, width, height);
    gl.Scissor(0, 0, width, height);
}

// Attribute locations belong to a program, so this must be given the outgoing program before its
// reference is replaced. An array left enabled would keep feeding a stream that the next program
// may not use, or may read as something else.
void Device::disableAttributeArrays(const Program& program) const
{
    for (int32_t location : program.attributeLocations())
        gl.DisableVertexAttribArray(GLuint(location));
}

// Matrices stored while another program was current reach this one only through the loop at the
// end, and only for the three slots listed. Any other slot must be set again after the switch.
void Device::useProgram(const Ref<Program>& next)
{
    if (!programSwitching)
        return;
    if (bound.program)
        disableAttributeArrays(*bound.program);
    bound.program = next;
    gl.UseProgram(next ? next->glName : 0);
    // The model-view family changes per drawable and is set by the scene walk.
    for (int32_t slot : {MatrixSlot::Projection, MatrixSlot::ProjectionInverse, MatrixSlot::Texture})
        uploadMatrix(slot);
}

void Device::forgetProgram()
{
    if (bound.program)
        disableAttributeArrays(*bound.program);
    bound.program.reset();
    gl.UseProgram(0);
}

// Does nothing without a program or when the program does not use the slot, so callers may set
// matrices freely. Bit `slot` of matrixMask marks use: slot 8 tests 1 << 8 = 256 and, with the
// normal matrices starting at 7, reads normalMatrices[1]. GL_TRUE asks GL to transpose, as the
// matrices are stored row by row.
void Device::uploadMatrix(int32_t slot) const
{
    const Program* program = bound.program.get();
    if (!program || !(program->matrixMask & (1u << slot)))
        return;
    const GLint location = program->matrixLocation(slot);
    if (location < 0)
        return;
    if (slot < MatrixSlot::Normal)
        gl.UniformMatrix4fv(location, 1, GL_TRUE, matrices[slot].m);
    else
        gl.UniformMatrix3fv(location, 1, GL_TRUE, normalMatrices[slot - MatrixSlot::Normal].m);
}

void Device::bindVertexBuffer(const Ref<VertexBuffer>& buffer)
{
    // A null buffer only clears the record; GL's array binding and the attribute pointers stay as
    // they were.
    bound.vertexBuffer = buffer;
    if (!buffer)
        return;
    // glVertexAttribPointer captures whichever buffer is bound to the array target when it is
    // called, so this bind has to come before the loop.
    gl.BindBuffer(toGL(buffer->target), buffer->name);
    const Program* program = bound.program.get();
    if (!program)
        return; // the caller broke the program-first order; nothing to point
    for (int32_t i = 0; i < buffer->attributeCount; ++i) {
        const VertexAttribute& entry = buffer->attributes[i];
        if (!program->hasAttribute(entry.semantic))
            continue;
        // The shader's declaration decides how the stream is read, not the producer's.
        const UniformInfo input = program->attribute(entry.semantic);
        const GLuint location = GLuint(input.location);
        // GL_FALSE means integer data is converted without scaling: a byte of 255 would arrive as
        // 255.0, not 1.0.
        gl.VertexAttribPointer(location, input.components, input.baseType, GL_FALSE, buffer->stride,
                               reinterpret_cast<const void*>(intptr_t(entry.offset)));
        gl.EnableVertexAttribArray(location);
    }
}

void Device::bindIndexBuffer(const Ref<IndexBuffer>& buffer)
{
    // A null buffer clears the record but leaves the index type and size of the previous buffer in
    // place.
    bound.indexBuffer = buffer;
    if (!buffer)
        return;
    gl.BindBuffer(toGL(buffer->target), buffer->name);
    const bool shortIndices = buffer->elementSize == 2;
    indexElementType = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    indexElementSize = shortIndices ? 2 : 4;
}

// Walks the set's own entries, so it must run while the old set is still held. The active texture
// unit is left at the last entry visited, so code that binds textures has to select its unit
// first.
void Device::unbindTextures(const SamplerSet& samplers) const
{
    for (const SamplerSet::Entry& entry : samplers.entries) {
        if (!entry.texture)
            continue; // a texture the registry did not have
        gl.ActiveTexture(GL_TEXTURE0 + GLenum(entry.unit));
        gl.BindTexture(toGL(entry.texture->target), 0);
    }
}

void Device::bindSamplerSet(const Ref<SamplerSet>& samplers)
{
    if (!samplerSwitching)
        return;
    if (bound.samplerSet)
        unbindTextures(*bound.samplerSet);
    bound.samplerSet = samplers;
    if (!samplers)
        return;
    for (const SamplerSet::Entry& entry : samplers->entries) {
        if (!entry.texture)
            continue;
        gl.ActiveTexture(GL_TEXTURE0 + GLenum(entry.unit));
        gl.BindTexture(toGL(entry.texture->target), entry.texture->name);
    }
}

void Device::applyBlendState(const BlendState& r)
{
    if (mustSend(r.targetMask != blend.targetMask)) {
        for (GLuint i = 0; i < 4; ++i) {
            const uint32_t bit = 1u << i;
            // The exclusive-or leaves just the bits that changed. Going from mask 0001 to 0011
            // gives 0010, so only i = 1 leads to a call, and that call is Enablei.
            if (mustSend((r.targetMask ^ blend.targetMask) & bit)) {
                if (r.targetMask & bit)
                    gl.Enablei(GL_BLEND, i);
                else
                    gl.Disablei(GL_BLEND, i);
            }
        }
        blend.targetMask = r.targetMask;
    }
    switchIfChanged(GL_BLEND, blend.enable, r.enable);
    // While blending is off the mirror keeps the factors GL really holds, not the ones in `r`.
    // When blending comes back on, the comparison is therefore still against GL's true values.
    if (r.enable) {
        if (mustSend(r.srcColor != blend.srcColor || r.dstColor != blend.dstColor || r.srcAlpha != blend.srcAlpha
                     || r.dstAlpha != blend.dstAlpha)) {
            // Zero/Zero for alpha means "alpha as colour": one function for all channels.
            if (r.srcAlpha == BlendFactor::Zero && r.dstAlpha == BlendFactor::Zero)
                gl.BlendFunc(toGL(r.srcColor), toGL(r.dstColor));
            else
                gl.BlendFuncSeparate(toGL(r.srcColor), toGL(r.dstColor), toGL(r.srcAlpha), toGL(r.dstAlpha));
            blend.srcColor = r.srcColor;
            blend.dstColor = r.dstColor;
            blend.srcAlpha = r.srcAlpha;
            blend.dstAlpha = r.dstAlpha;
        }
        if (mustSend(r.op != blend.op)) {
            gl.BlendEquation(toGL(r.op));
            blend.op = r.op;
        }
    }
    // This stands outside the enable block because the channel masks act on draws and clears even
    // with blending off.
    if (mustSend(r.writeRed != blend.writeRed || r.writeGreen != blend.writeGreen || r.writeBlue != blend.writeBlue
                 || r.writeAlpha != blend.writeAlpha)) {
        gl.ColorMask(r.writeRed, r.writeGreen, r.writeBlue, r.writeAlpha);
        blend.writeRed = r.writeRed;
        blend.writeGreen = r.writeGreen;
        blend.writeBlue = r.writeBlue;
        blend.writeAlpha = r.writeAlpha;
    }
}

void Device::applyDepthStencilState(const DepthStencilState& r)
{
    DepthStencilState& c = depthStencil;
    switchIfChanged(GL_DEPTH_TEST, c.depthTest, r.depthTest);
    if (r.depthTest && mustSend(r.depthFunc != c.depthFunc)) {
        gl.DepthFunc(toGL(r.depthFunc));
        c.depthFunc = r.depthFunc;
    }
    // Not tied to the depth test: the depth mask also governs clears, and withOpenMasks relies on
    // the mirrored value being what GL has.
    if (mustSend(r.depthWrite != c.depthWrite)) {
        gl.DepthMask(r.depthWrite);
        c.depthWrite = r.depthWrite;
    }
    switchIfChanged(GL_DEPTH_CLAMP, c.depthClamp, r.depthClamp);
    switchIfChanged(GL_STENCIL_TEST, c.stencilTest, r.stencilTest);
    // Leaving early keeps the mirror's stencil operations, function and mask at what GL was last
    // sent. Copying them from `r` here would mislead withOpenMasks, which restores the mask from
    // the mirror.
    if (!r.stencilTest)
        return;
    if (mustSend(r.stencilFail != c.stencilFail || r.depthFail != c.depthFail || r.depthPass != c.depthPass)) {
        gl.StencilOp(toGL(r.stencilFail), toGL(r.depthFail), toGL(r.depthPass));
        c.stencilFail = r.stencilFail;
        c.depthFail = r.depthFail;
        c.depthPass = r.depthPass;
    }
    // One mask serves as write mask and as comparison mask, so a new mask goes to both.
    const bool functionChanged = r.stencilRef != c.stencilRef || r.stencilMask != c.stencilMask
                              || r.stencilFunc != c.stencilFunc;
    // The mirror's mask is updated only in the next block, which a mask change always enters
    // because functionChanged includes it. Changing the mask alone from 0xFF to 0x0F thus sends
    // both StencilMask and StencilFunc.
    if (mustSend(r.stencilMask != c.stencilMask))
        gl.StencilMask(r.stencilMask);
    if (mustSend(functionChanged)) {
        gl.StencilFunc(toGL(r.stencilFunc), r.stencilRef, r.stencilMask);
        c.stencilFunc = r.stencilFunc;
        c.stencilRef = r.stencilRef;
        c.stencilMask = r.stencilMask;
    }
}

void Device::applyRasterizerState(const RasterizerState& r)
{
    applyRasterization(r);
    applyColourClamps(r);
}

void Device::applyRasterization(const RasterizerState& r)
{
    RasterizerState& c = rasterizer;
    switchIfChanged(GL_CULL_FACE, c.cull, r.cull);
    if (mustSend(r.frontFace != c.frontFace)) {
        gl.FrontFace(toGL(r.frontFace));
        c.frontFace = r.frontFace;
    }
    if (mustSend(r.cullFace != c.cullFace)) {
        gl.CullFace(toGL(r.cullFace));
        c.cullFace = r.cullFace;
    }
    switchIfChanged(GL_SCISSOR_TEST, c.scissor, r.scissor);
    if (mustSend(differsBeyondTenth(r.pointSize, c.pointSize))) {
        gl.PointSize(r.pointSize);
        c.pointSize = r.pointSize;
    }
    if (mustSend(differsBeyondTenth(r.lineWidth, c.lineWidth))) {
        gl.LineWidth(r.lineWidth);
        c.lineWidth = r.lineWidth;
    }
    const PolygonOffset& offset = r.polygonOffset;
    switchIfChanged(GL_POLYGON_OFFSET_FILL, c.polygonOffset.enable, offset.enable);
    // The switch has been mirrored already, so only the two values are compared. With the offset
    // off they stay unsent and the mirror keeps the old pair, ready for the comparison when it is
    // turned on again.
    if (offset.enable && mustSend(offset.factor != c.polygonOffset.factor || offset.units != c.polygonOffset.units)) {
        gl.PolygonOffset(offset.factor, offset.units);
        c.polygonOffset = offset;
    }
    switchIfChanged(GL_PROGRAM_POINT_SIZE, c.programPointSize, r.programPointSize);
}

// Edits a copy of the mirror, so every other field compares equal and is not sent unless
// alwaysSend is on. It goes through applyRasterization and so leaves the colour clamps alone.
void Device::setProgramPointSize(bool on)
{
    RasterizerState state = rasterizer;
    state.programPointSize = on;
    applyRasterization(state);
}

void Device::applyColourClamps(const RasterizerState& r)
{
    RasterizerState& c = rasterizer;
    // Only the read clamp exists on a core context; see RasterizerState.
    const struct {
        GLenum target;
        bool RasterizerState::*flag;
    } clamps[] = {
        {GL_CLAMP_FRAGMENT_COLOR, &RasterizerState::clampFragmentColor},
        {GL_CLAMP_VERTEX_COLOR, &RasterizerState::clampVertexColor},
        {GL_CLAMP_READ_COLOR, &RasterizerState::clampReadColor},
    };
    // Each row pairs a GL target with the record field holding its flag; the member pointer lets
    // one loop read `r` and update the mirror.
    for (const auto& clamp : clamps) {
        if (!mustSend(r.*clamp.flag != c.*clamp.flag))
            continue;
        gl.ClampColor(clamp.target, r.*clamp.flag ? GL_TRUE : GL_FALSE);
        c.*clamp.flag = r.*clamp.flag;
    }
}

void Device::setMatrix(int32_t slot, const Matrix4& matrix)
{
    if (slot < 0 || slot >= MatrixSlot::Normal)
        return;
    // Stored before the upload, which reads from the array, and kept even when no program takes it
    // now.
    matrices[slot] = matrix;
    uploadMatrix(slot);
}

// Sets both slots together so they stay a pair. Setting the projection slot alone through
// setMatrix leaves the previous inverse in place.
void Device::setProjection(const Matrix4& projection)
{
    setMatrix(MatrixSlot::Projection, projection);
    setMatrix(MatrixSlot::ProjectionInverse, inverse(projection));
}

void Device::setNormalMatrix(int32_t slot, const Matrix3& matrix)
{
    if (slot < MatrixSlot::Normal || slot >= MatrixSlot::count)
        return;
    normalMatrices[slot - MatrixSlot::Normal] = matrix;
    uploadMatrix(slot);
}

void Device::reset()
{
    applyBlendState(BlendState{});
    applyDepthStencilState(DepthStencilState{});
    applyRasterizerState(RasterizerState{});
    // Nothing is uploaded here. The program is dropped just below, and useProgram sends the
    // projection, its inverse and the texture matrix to the next one.
    for (Matrix4& m : matrices)
        m = Matrix4::identity();
    for (Matrix3& m : normalMatrices)
        m = Matrix3{};
    if (mustSend(bool(bound.program)))
        forgetProgram();
    if (mustSend(bool(bound.vertexBuffer)))
        gl.BindBuffer(toGL(BufferTarget::Array), 0);
    if (mustSend(bool(bound.indexBuffer)))
        gl.BindBuffer(toGL(BufferTarget::ElementArray), 0);
    bound.vertexBuffer.reset();
    bound.indexBuffer.reset();
    if (bound.samplerSet) {
        unbindTextures(*bound.samplerSet);
        bound.samplerSet.reset();
    }
    programSwitching = true;
    samplerSwitching = true;
    feedbackActive = false;
}

// GL's write masks apply to clears as well as draws, so a closed channel would keep its old
// contents. With only writeAlpha off, all four channels are opened, `clear` runs, and the mask
// goes back to on, on, on, off. The mirror is read but never written, so `clear` must not change
// these masks through the device.
void Device::withOpenMasks(bool colour, bool depthAndStencil, const std::function<void()>& clear) const
{
    const BlendState& b = blend;
    const DepthStencilState& d = depthStencil;
    const bool colourMasked = colour && mustSend(!(b.writeRed && b.writeGreen && b.writeBlue && b.writeAlpha));
    const bool depthMasked = depthAndStencil && mustSend(!d.depthWrite);
    const bool stencilMasked = depthAndStencil && mustSend(d.stencilMask != 0xFFFFFFFFu);
    if (colourMasked)
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (depthMasked)
        gl.DepthMask(GL_TRUE);
    if (stencilMasked)
        gl.StencilMask(0xFFFFFFFFu);
    clear();
    if (colourMasked)
        gl.ColorMask(b.writeRed, b.writeGreen, b.writeBlue, b.writeAlpha);
    if (depthMasked)
        gl.DepthMask(d.depthWrite);
    if (stencilMasked)
        gl.StencilMask(d.stencilMask);
}

void Device::clearColour(int32_t drawBuffer, const float (&rgba)[4])
{
    withOpenMasks(true, false, [&] { gl.ClearBufferfv(GL_COLOR, drawBuffer, rgba); });
}

void Device::clearDepthStencil(float depth, int32_t stencil)
{
    withOpenMasks(false, true, [&] { gl.ClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil); });
}

void Device::clearTarget(const float (&rgba)[4])
{
    // One glClear, as the window has always been cleared: clearing its colour with
    // glClearBufferfv instead moved pixels of the show's stills. GL's clear values are
    // set here every time, so no caller depends on what another left.
    withOpenMasks(true, true, [&] {
        gl.ClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        gl.ClearDepth(1.0);
        gl.ClearStencil(0);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    });
}

// glUniform calls act on the current program, hence the short switch. It bypasses useProgram on
// purpose: attribute arrays, the record and matrix uploads stay untouched, and it works while
// programSwitching is false.
void Device::setUniformsOn(const Program& program, const std::function<void(const Program&)>& set) const
{
    gl.UseProgram(program.glName);
    set(program);
    gl.UseProgram(bound.program ? bound.program->glName : 0);
}

void Device::beginTransformFeedback(const Ref<Query>& query, const Ref<VertexBuffer>& buffer, ptrdiff_t size)
{
    bound.feedbackBuffer = buffer;
    if (buffer) {
        for (int32_t i = 0; i < buffer->attributeCount; ++i) {
            const VertexAttribute& entry = buffer->attributes[i];
            if (entry.semantic == VertexSemantic::Unknown)
                continue;
            // Each range runs from the entry's offset to the end of `size`: with size 4096 and
            // offset 12 it covers 4084 bytes. Skipped entries leave a gap, so named entries 0 and
            // 2 use binding points 0 and 2. GL wants these bindings in place before capture
            // begins.
            gl.BindBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, GLuint(i), buffer->name, entry.offset, size - entry.offset);
        }
    }
    gl.BeginTransformFeedback(GL_POINTS);
    gl.Enable(GL_RASTERIZER_DISCARD);
    if (query)
        gl.BeginQuery(toGL(query->type), query->name);
    feedbackActive = true;
}

void Device::endTransformFeedback(const Ref<Query>& query)
{
    gl.EndTransformFeedback();
    if (query) {
        gl.EndQuery(toGL(query->type));
        // Marks that a result is due; it is set only after the query has ended, since GL has no
        // result to give before that.
        query->pending = true;
    }
    gl.Disable(GL_RASTERIZER_DISCARD);
    bound.feedbackBuffer.reset();
    feedbackActive = false;
}
