// Geometry stage of the clouds' update: a particle's age (w, counted from its seed) grows
// by deltaTime / lifetime and it dies past 1; a survivor that has rested its time moves
// as the including program's drift says, given the swirl of the noise texture where it
// is, and keeps its colour. The including program declares the constant lifetime before
// this file and defines drift after it.
#include <pcloud_particle.glsl>

layout(points) in;
layout(points, max_vertices = 1) out;

uniform float deltaTime;
uniform vec3 direction;
uniform sampler2D noise;
in vec4 vParticle[];

void drift(inout vec3 p, vec3 swirl, float age);

void main()
{
    vec4 p = vParticle[0];
    float age = p.w + deltaTime / lifetime;
    if (age > 1.0)
        return;
    vec3 swirl = texture(noise, p.xz * 0.05 + vec2(p.w * 0.1, p.y * 0.03)).rgb * 2.0 - 1.0;
    vec3 position = p.xyz;
    drift(position, swirl, age);
    // Off gently once rested: the first to leave do not jump.
    position = mix(p.xyz, position, smoothstep(restAge, restAge + 0.06, age));
    gl_Position = vec4(withColour(position, colourOf(p.xyz)), age);
    EmitVertex();
    EndPrimitive();
}
