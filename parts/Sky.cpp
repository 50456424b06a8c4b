/*
 * Finds the sky's program and mesh in the registries and chains program, sampler and model nodes
 * for a scene to place.
 */
#include "parts/Sky.h"

#include "assets/ResourceRegistry.h"
#include "scene/Model.h"

Ref<ProgramNode> makeSkyNode(const Ref<Texture>& cube)
{
    const Ref<Program>& program = ProgramRegistry::instance().find(skyProgramName);
    const Ref<Mesh>& mesh = MeshRegistry::instance().find(skyMeshName);
    // Tested before a node is made, so the caller gets a complete chain or an empty Ref.
    if (!program || !mesh)
        return Ref<ProgramNode>();
    Ref<ProgramNode> sky(new ProgramNode(program, Ref<Program>()));
    SamplerBinding binding;
    binding.setProgram(program);
    binding.newSet();
    binding.bind(skySamplerName, cube);
    Ref<SamplerSetNode> samplers(new SamplerSetNode(binding.set));
    appendChild(sky, samplers);
    appendChild(samplers, Ref<Node>(new SimpleModel(mesh, true)));
    return sky;
}
