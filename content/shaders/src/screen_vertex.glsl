// Vertex stage of passes that cover their whole target whatever projection is set: the
// unit square straight to clip space.
in vec2 POSITION;
out vec2 vUV;

void main()
{
    vUV = POSITION;
    gl_Position = vec4(POSITION * 2.0 - 1.0, 0.0, 1.0);
}
