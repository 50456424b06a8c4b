/*
 * Brackets a run of particle draws: construction sets up the program and matrices, the draws
 * change blending and textures, and destruction switches blending off. The projection must be in
 * the context before construction, since setModel reads it from there.
 */
#include "parts/ForwardParticles.h"

BlendState particleBlendState(ParticleBlend blend)
{
    struct Factors {
        BlendFactor source, destination;
    };
    // Indexed by the enum's value, so the rows must keep the order of ParticleBlend.
    static const Factors factors[] = {
        {BlendFactor::One, BlendFactor::One},
        {BlendFactor::SrcAlpha, BlendFactor::One},
        {BlendFactor::One, BlendFactor::OneMinusSrcColor},
        {BlendFactor::Zero, BlendFactor::OneMinusSrcColor},
    };
    const Factors& f = factors[static_cast<int>(blend)];
    BlendState state = BlendState::preset(BlendPreset::Add); // additive, alpha following colour, buffer 0
    state.srcColor = f.source;
    state.dstColor = f.destination;
    return state;
}

ForwardParticles::ForwardParticles(RenderContext& context, const DeferredScene& scene, const Matrix4& view,
                                   float beat, const Ref<Program>& program, bool programPointSize)
    : context(context), program(program), view(view), beat(beat), programPointSize(programPointSize)
{
    if (programPointSize)
        context->setProgramPointSize(true);
    context->useProgram(program);
    if (program)
        scene.setScreenUniforms(*program);
    setModel(Matrix4::identity());
}

ForwardParticles::~ForwardParticles()
{
    // Sets the default state, not the one in force before the pass; the program stays current.
    context->applyBlendState(BlendState{});
    if (programPointSize)
        context->setProgramPointSize(false);
}

void ForwardParticles::bind(ParticleBlend blend, const Ref<SamplerSet>& samplers)
{
    context->applyBlendState(particleBlendState(blend));
    context->bindSamplerSet(samplers);
}

void ForwardParticles::setModel(const Matrix4& world)
{
    // Starts from the stored view each time, so placements replace one another and do not
    // accumulate.
    const Matrix4 modelView = view * world;
    context->setMatrix(MatrixSlot::ModelView, modelView);
    context->setMatrix(MatrixSlot::ModelViewProjection, context->matrices[MatrixSlot::Projection] * modelView);
}

void ForwardParticles::draw(ParticleBlend blend, const Ref<SamplerSet>& samplers,
                            std::initializer_list<ParticleSystem*> systems)
{
    bind(blend, samplers);
    // Null and disabled systems are skipped, so a scene may list ones it has not created.
    for (ParticleSystem* system : systems)
        if (system && system->enabled)
            system->drawPoints(context, beat);
}
