#version 330 core
// The intro's letters drift off with the wind, curling up from the paper.
// w counts the particle's age from its seed; it dies at 24.0.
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
    float age = p.w + deltaTime / 24.0;
    if (age > 1.0)
        return;
    p.x += (direction.x + swirl.x * 0.6) * deltaTime * 3.0;
    p.z += (direction.y + swirl.z * 0.6) * deltaTime * 3.0;
    p.y += (0.6 + swirl.y * 0.4) * deltaTime * age * 4.0;
    gl_Position = vec4(p.xyz, age);
    EmitVertex();
    EndPrimitive();
}
