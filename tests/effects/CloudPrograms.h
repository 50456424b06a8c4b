// Hand-written stand-ins for the show's particle-cloud programs, used by the cloud tests
// and the effects benchmark. They keep the cloud's contract: a particle is one vec4
// captured as "gl_Position", (0, 0, 0, -1) is empty, the copy pass reads
// "position_texture" at (column / width, row / width), the update pass takes "deltaTime"
// and "direction".
#pragma once

namespace cloudPrograms {

// Capture: writes each covered pixel's position (w = 1).
inline const char* const captureVertex =
    "in vec3 POSITION; out vec3 place;\n"
    "void main() { place = POSITION; gl_Position = vec4(POSITION, 1.0); }\n";
inline const char* const captureFragment =
    "in vec3 place; out vec4 colour; void main() { colour = vec4(place, 1.0); }\n";

// "copy_tex_to_vbo": one point per texel, kept when the texel was covered.
inline const char* const copyVertex =
    "uniform sampler2D position_texture; in vec2 POSITION;\n"
    "void main() {\n"
    "  float width = float(textureSize(position_texture, 0).x);\n"
    "  gl_Position = texelFetch(position_texture, ivec2(POSITION * width + 0.5), 0);\n"
    "}\n";
inline const char* const keepCovered =
    "layout(points) in; layout(points, max_vertices = 1) out;\n"
    "void main() { if (gl_in[0].gl_Position.w >= 0.0) { gl_Position = gl_in[0].gl_Position; EmitVertex(); } }\n";

// Update: moves every particle by direction * deltaTime; the geometry stage chooses the
// survivors (keepCovered keeps all, keepLeft those left of x = 0).
inline const char* const updateVertex =
    "in vec4 POSITION; uniform float deltaTime; uniform vec3 direction;\n"
    "void main() { gl_Position = POSITION + vec4(direction * deltaTime, 0.0); }\n";
inline const char* const keepLeft =
    "layout(points) in; layout(points, max_vertices = 1) out;\n"
    "void main() { if (gl_in[0].gl_Position.x < 0.0) { gl_Position = gl_in[0].gl_Position; EmitVertex(); } }\n";

} // namespace cloudPrograms
