#version 330 core
// Point lights seen as glowing sprites: the light vertex in eye space, its range sizing
// the sprite.
in vec3 POSITION;
in vec3 NORMAL;
in vec3 COLOR;
out vec3 pEye;
out vec3 pData;
out vec3 pColour;

void main()
{
    pEye = POSITION;
    pData = vec3(NORMAL.x * 0.12, 1.0, 1.0);
    pColour = COLOR;
    gl_Position = vec4(POSITION, 1.0);
}
