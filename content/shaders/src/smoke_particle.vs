#version 330 core
// Rudu's spray. The particles keep their spawn points on the CPU; what reaches the GPU is
// the haze puffs' places (the others sit at the origin) and each one's size, so the
// spray's places come from the vertex number, the same every frame, on the sides the
// emitter gives them (the first 341 right of the current, the rest left of it). Each drop
// is thrown up off the water and falls back downstream, over and over, a third of its
// size; the puffs drift.
in vec3 POSITION;
in vec3 NORMAL;
uniform float time; // beats / 32
out vec3 pObject;
out vec3 pData;
out float pScale; // of the sprite
out float pAlpha;

float hash(float n)
{
    return fract(sin(n * 12.9898) * 43758.5453);
}

void main()
{
    vec3 p = POSITION;
    float i = float(gl_VertexID);
    float scale = 1.0, alpha = 0.35; // the puffs: full size, thin
    if (dot(p, p) < 1e-6) {
        vec3 spawn = vec3((hash(i) * 2.0 - 1.0) * 2.5 + (i > 340.0 ? -3.5 : 3.5), 0.1 + hash(i + 7.1) * 0.6,
                          (hash(i + 3.3) * 2.0 - 1.0) * 15.0);
        float phase = fract(time * (10.0 + 6.0 * hash(i + 1.9)) + hash(i + 5.7));
        float height = 1.0 + 1.6 * hash(i + 2.3);
        p = spawn + vec3((hash(i + 4.4) - 0.5) * 1.5 * phase, 4.0 * height * phase * (1.0 - phase), -3.0 * phase);
        // A drop is a small fleck, not a puff: the sprite's noise breaks it into droplets.
        alpha = sin(3.14159265 * phase);
        scale = 0.35 * alpha;
    } else {
        p += vec3(sin(time * 6.0 + i) * 2.0, cos(time * 4.0 + i * 1.7) * 0.5, sin(time * 3.0 + i * 0.3));
    }
    pObject = p;
    pData = NORMAL;
    pScale = scale;
    pAlpha = alpha;
    gl_Position = vec4(p, 1.0);
}
