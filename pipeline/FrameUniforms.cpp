/*
 * Keeps each setter beside its program; on turns away null programs, so apply can dereference
 * without checking.
 */
#include "pipeline/FrameUniforms.h"

void FrameUniforms::on(const Ref<Program>& program, Setter set)
{
    if (program)
        setters.emplace_back(program, std::move(set));
}

void FrameUniforms::apply(const Device& device, float beat) const
{
    for (const auto& [program, set] : setters)
        device.setUniformsOn(*program, [&set = set, beat](const Program& p) { set(p, beat); });
}
