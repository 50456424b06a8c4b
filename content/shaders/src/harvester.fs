#version 330 core
#include <gbuffer.glsl>
#include <geometry_fragment.glsl>

// The harvester's surfaces, with scan lines running over them ("lines" scrolled by
// "offset") and dissolving through a noise pattern as "alpha" rises. The mesh tells the
// surfaces apart by the whole part of u / 4: red paint, tyre rubber, cab glass, bare
// steel and yellow trim, each over the painted iron's grain.
uniform sampler2D diffuse;
uniform sampler2D specular;
uniform sampler2D bumpmap;
uniform sampler2D noise;
uniform sampler2D lines;
uniform float alpha;
uniform float offset;

const int paint = 0, rubber = 1, glass = 2, steel = 3, trim = 4;

void main()
{
    int surface = int(floor(vUV.x * 0.25));
    vec2 uv = vec2(vUV.x - 4.0 * float(surface), vUV.y);
    float n = texture(noise, uv * 0.7).r;
    if (n < alpha * 1.1 - 0.05)
        discard;
    float scan = texture(lines, vec2(uv.x, uv.y * 0.5 + offset * 0.05)).r;
    // The iron's ribs lie eight to a unit; a panel shows a little over one.
    vec2 grain = uv * 0.14 + vec2(0.31, 0.17);
    vec3 iron = texture(diffuse, grain).rgb;
    vec3 bump = texture(bumpmap, grain).rgb;
    float shine = texture(specular, grain).r;
    float grey = dot(iron, vec3(0.3, 0.5, 0.2));
    vec3 colour;
    if (surface == rubber) {
        colour = vec3(0.05, 0.05, 0.055) * (0.8 + 0.6 * grey);
        shine = 0.12;
    } else if (surface == glass) {
        // Tinted glass with a pale sky reflected in its upper part.
        colour = mix(vec3(0.05, 0.08, 0.11), vec3(0.3, 0.38, 0.45), smoothstep(0.3, 0.9, uv.y));
        shine = 1.0;
        bump = vec3(0.5, 0.5, 1.0);
    } else if (surface == steel) {
        colour = vec3(0.42, 0.44, 0.47) * (0.7 + 0.8 * grey);
        shine = 0.75;
    } else if (surface == trim) {
        colour = vec3(0.93, 0.72, 0.12) * (0.85 + 0.3 * grey);
        shine = 0.5;
    } else {
        colour = iron * 1.15;
        shine *= 0.8;
    }
    writeGBuffer(colour * (0.85 + 0.3 * scan), shine * 0.6, bumpedNormal(bump));
}
