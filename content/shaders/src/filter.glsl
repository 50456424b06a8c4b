// Separable nine-tap Gaussian along "TexelSize" (one texel step, horizontal or vertical).
vec3 gaussian9(sampler2D tex, vec2 uv, vec2 step)
{
    const float w[5] = float[5](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);
    vec3 sum = texture(tex, uv).rgb * w[0];
    for (int i = 1; i < 5; ++i)
        sum += (texture(tex, uv + step * float(i)).rgb + texture(tex, uv - step * float(i)).rgb) * w[i];
    return sum;
}
