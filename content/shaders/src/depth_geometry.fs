#version 330 core
// Depth only: colour writes are off in shadow passes.

void main()
{
}
