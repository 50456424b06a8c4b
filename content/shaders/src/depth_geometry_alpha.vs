#version 330 core
// Shadow-map geometry with cut-out textures (leaves, grass): positions and coordinates.

uniform mat4 ModelViewProjectionMatrix;

in vec3 POSITION;
in vec2 TEXCOORD;
out vec2 vUV;

void main()
{
    vUV = TEXCOORD;
    gl_Position = ModelViewProjectionMatrix * vec4(POSITION, 1.0);
}
