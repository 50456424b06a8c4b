/*
 * Collects textures for one program; the order of calls is setProgram, newSet, then bind for each
 * texture.
 */
#include "render/SamplerSet.h"

void SamplerBinding::setProgram(const Ref<Program>& newProgram)
{
    program = newProgram;
    // Units in the old set belong to the previous program.
    set.reset();
}

void SamplerBinding::newSet()
{
    set = new SamplerSet;
}

bool SamplerBinding::bind(const std::string& samplerName, const Ref<Texture>& texture)
{
    if (!program || !set || !texture || !program->hasSampler(samplerName))
        return false;
    set->add(texture, program->sampler(samplerName).unit);
    return true;
}

void SamplerBinding::clear()
{
    program.reset();
    set.reset();
}
