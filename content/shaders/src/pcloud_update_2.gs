#version 330 core
// Rudu's pieces burst into bubbles that rise and scatter (direction.z carries a bit pattern, not a number).
// w counts the particle's age from its seed; it dies at 16.0.
layout(points) in;
layout(points, max_vertices = 1) out;

uniform float deltaTime;
uniform vec3 direction;
uniform sampler2D noise;
in vec4 vParticle[];

void main()
{
    vec4 p = vParticle[0];
    vec3 swirl = texture(noise, p.xz * 0.05 + vec2(p.w * 0.1, p.y * 0.03)).rgb * 2.0 - 1.0;
    float age = p.w + deltaTime / 16.0;
    if (age > 1.0)
        return;
    p.xz += (direction.xy + swirl.xz) * deltaTime * 2.0;
    p.y += (1.5 + swirl.y) * deltaTime * (0.5 + age * 3.0);
    gl_Position = vec4(p.xyz, age);
    EmitVertex();
    EndPrimitive();
}
