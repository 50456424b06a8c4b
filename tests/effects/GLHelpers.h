// Shared by the GL tests of the effects and of the scenes' particle kit: programs from
// GLSL bodies and what particle clouds capture into and from (buffer read-back is in
// tests/support/GLReadback.h).
#pragma once

#include "render/Buffer.h"
#include "render/Framebuffer.h"
#include "render/Program.h"

#include <string>

// A program from GLSL bodies ("#version 330 core" is prepended); the fragment and
// geometry stages are left out when empty. Linked with "gl_Position" captured when
// `feedback` is set. Fails the calling test when it does not link.
Ref<Program> linkedProgram(const std::string& vertex, const std::string& fragment, const std::string& geometry = "",
                           bool feedback = false);

// A program drawing POSITION (vec3 or vec4 as declared) with point size 1.
Ref<Program> pointProgram(const char* positionType = "vec3");

// A particle cloud's capture target: RGBA32F positions and a depth buffer, w x h.
Ref<Framebuffer> cloudCaptureTarget(int w, int h);

// A triangle strip of four "POSITION" corners covering x in [left, right], y in [-1, 1]
// at z 0.5, in clip coordinates.
Ref<VertexBuffer> clipQuad(float left, float right);
