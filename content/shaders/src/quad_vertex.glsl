// Vertex stage of the full-screen passes: the unit square, mapped to clip space by the
// orthographic "ProjectionMatrix" the pass sets up.
in vec2 POSITION;
uniform mat4 ProjectionMatrix;
out vec2 vUV;

void main()
{
    vUV = POSITION;
    gl_Position = ProjectionMatrix * vec4(POSITION, 0.0, 1.0);
}
