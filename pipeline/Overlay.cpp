/*
 * Draws one quad whose blending scales the picture already in the target. init looks up the
 * program and image once, and render reuses them with a fade computed from the beat.
 */
#include "pipeline/Overlay.h"

#include "assets/ResourceRegistry.h"
#include "pipeline/OverlayFade.h"
#include "pipeline/UnitQuad.h"
#include "render/Device.h"
#include "render/Uniform.h"

Overlay::~Overlay()
{
    release();
}

bool Overlay::init()
{
    program = ProgramRegistry::instance().find("texture_blit");
    SamplerBinding binding;
    binding.setProgram(program);
    binding.newSet();
    binding.bind("tex", TextureRegistry::instance().find("overlay_1.png"));
    samplers = binding.set;
    quad = makeUnitQuad();
    return true;
}

void Overlay::release()
{
    quad.reset();
    program.reset();
    samplers.reset();
}

// The fade follows from the beat alone, so there is no state to advance here.
void Overlay::update(float) {}

void Overlay::render(RenderContext& context, float beat)
{
    // Without the program the picture stays as it is, unfaded.
    if (!program)
        return;
    Device& device = *context;
    DepthStencilState noDepth;
    noDepth.depthWrite = false;
    device.applyDepthStencilState(noDepth);
    const float f = overlayFade(beat);
    // Source times destination: the picture is multiplied by the overlay's output.
    BlendState multiply;
    // A picture value of 0.8 under an output of 0.5 becomes 0.4; an output of 0 gives black.
    multiply.enable = true;
    multiply.srcColor = BlendFactor::DstColor;
    multiply.dstColor = BlendFactor::Zero;
    multiply.targetMask = 1;
    device.applyBlendState(multiply);
    device.useProgram(program);
    setUniform(*program, "color", {f, f, f, f});
    device.bindSamplerSet(samplers);
    drawUnitQuad(device, quad);
}
