#version 330 core
// Depth only: the shadow pass writes no colour.
void main()
{
}
