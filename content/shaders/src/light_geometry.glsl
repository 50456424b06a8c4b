// Geometry stage of the light programs: turns a light's point into the screen area it
// can reach. Lights with a range get a square around their sphere, spanned by XAxis and
// YAxis in eye space and pulled towards the eye so it is not clipped; a viewer inside
// the sphere, and lights without a range, get the whole screen.
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

in vec3 lPosition[];
in vec3 lParams[];
in vec3 lColour[];
in vec3 lAxis[];

out vec3 fPosition;
out vec3 fParams;
out vec3 fColour;
out vec3 fAxis;

uniform mat4 ProjectionMatrix;
uniform vec3 XAxis;
uniform vec3 YAxis;

void corner(vec4 clip)
{
    fPosition = lPosition[0];
    fParams = lParams[0];
    fColour = lColour[0];
    fAxis = lAxis[0];
    gl_Position = clip;
    EmitVertex();
}

void fullScreen()
{
    corner(vec4(-1.0, -1.0, 0.0, 1.0));
    corner(vec4(1.0, -1.0, 0.0, 1.0));
    corner(vec4(-1.0, 1.0, 0.0, 1.0));
    corner(vec4(1.0, 1.0, 0.0, 1.0));
    EndPrimitive();
}

void sphere(float range)
{
    vec3 c = lPosition[0];
    if (length(c) < range * 1.2 || c.z + range > -0.1) {
        fullScreen();
        return;
    }
    vec3 front = c + vec3(0.0, 0.0, range);
    vec3 x = XAxis * range * 1.1, y = YAxis * range * 1.1;
    corner(ProjectionMatrix * vec4(front - x - y, 1.0));
    corner(ProjectionMatrix * vec4(front + x - y, 1.0));
    corner(ProjectionMatrix * vec4(front - x + y, 1.0));
    corner(ProjectionMatrix * vec4(front + x + y, 1.0));
    EndPrimitive();
}
