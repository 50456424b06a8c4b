#version 330 core
in vec3 POSITION;
in vec3 NORMAL;
uniform mat4 ModelViewMatrix;
out vec3 pEye;
out vec3 pData;

// The spray's particles arrive without positions of their own beyond the first haze
// puffs; each is spread over the fall's basin by its vertex number.
float hash(float n)
{
    return fract(sin(n * 12.9898) * 43758.5453);
}

void main()
{
    vec3 p = POSITION;
    if (dot(p, p) < 1e-6) {
        float i = float(gl_VertexID);
        p = vec3((hash(i) * 2.0 - 1.0) * 2.5 + (i > 340.0 ? -3.5 : 3.5), hash(i + 7.1) * 2.0 + 0.5, (hash(i + 3.3) * 2.0 - 1.0) * 15.0);
    }
    pEye = (ModelViewMatrix * vec4(p, 1.0)).xyz;
    pData = NORMAL;
    gl_Position = vec4(pEye, 1.0);
}
