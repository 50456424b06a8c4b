#version 330 core
// Point lights drawn as glowing sprites: the light vertex (eye-space position, range,
// colour) goes to the geometry stage.

in vec3 POSITION;
in vec3 NORMAL;
in vec3 COLOR;
out vec3 lightPosition;
out float lightRange;
out vec3 lightColour;

void main()
{
    lightPosition = POSITION;
    lightRange = NORMAL.x;
    lightColour = COLOR;
    gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}
