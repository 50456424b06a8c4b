// Vertex stage of the light programs: one point per light, its LightVertex handed on.
in vec3 POSITION; // eye-space position (direction for distant lights)
in vec3 NORMAL;   // type parameters
in vec3 COLOR;    // colour times intensity
in vec3 TEXCOORD; // eye-space axis

out vec3 lPosition;
out vec3 lParams;
out vec3 lColour;
out vec3 lAxis;

void main()
{
    lPosition = POSITION;
    lParams = NORMAL;
    lColour = COLOR;
    lAxis = TEXCOORD;
    gl_Position = vec4(POSITION, 1.0);
}
