// The uniforms a scene sets once a frame, on the fake driver: each setter runs on its own
// program with the frame's beat, in the order given, and the program that was bound stays
// bound; a program that was never found is left out.
#include "pipeline/FrameUniforms.h"

#include "tests/render/FakeGL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FrameUniforms, EachSetterRunsOnItsProgramWithTheBeat)
{
    FakeGL fake;
    Ref<Device> device(new Device);
    const Ref<Program> drawing = fakeProgram(3), water = fakeProgram(7), grass = fakeProgram(9);
    device->useProgram(drawing);

    std::vector<std::string> seen;
    const auto record = [&seen](const char* what) {
        return [&seen, what](const Program& p, float beat) {
            seen.push_back(std::string(what) + " " + std::to_string(p.glName) + " at " + std::to_string(int(beat)));
        };
    };
    FrameUniforms uniforms;
    uniforms.on(water, record("water"));
    uniforms.on(Ref<Program>(), record("missing"));
    uniforms.on(grass, record("grass"));

    fake.clear();
    uniforms.apply(*device, 12);
    EXPECT_EQ(seen, (std::vector<std::string>{"water 7 at 12", "grass 9 at 12"}));
    std::vector<double> used;
    for (const GLCall& call : fake.named("glUseProgram"))
        used.push_back(call.args[0]);
    EXPECT_EQ(used, (std::vector<double>{7, 3, 9, 3})) << "the drawing program is back after each";
    EXPECT_EQ(device->program(), drawing);

    uniforms.clear();
    seen.clear();
    uniforms.apply(*device, 13);
    EXPECT_TRUE(seen.empty());
}

} // namespace
