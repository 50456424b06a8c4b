// FrameUniforms: the uniforms a scene sets once a frame, outside any pass, on programs it
// found when it was built; each setter is kept with its program and gets the beat. Which
// uniforms a program reads, and when in the frame they are applied, is the owner's choice.
//
//     uniforms.on(water, [](const Program& p, float beat) { setUniform(p, "time", {beat}); });
//     every frame: uniforms.apply(device, beat);
#pragma once

#include "render/Device.h"
#include "render/Program.h"

#include <functional>
#include <utility>
#include <vector>

class FrameUniforms {
public:
    using Setter = std::function<void(const Program&, float beat)>;

    // Nothing is kept for a missing program (whoever looked it up has reported it).
    void on(const Ref<Program>& program, Setter set);
    // Every setter, in the order given, on its program; the bound program stays bound.
    void apply(const Device& device, float beat) const;
    void clear() { setters.clear(); }

private:
    std::vector<std::pair<Ref<Program>, Setter>> setters;
};
