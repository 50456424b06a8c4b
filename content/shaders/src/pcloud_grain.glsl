// The Intro's dissolving words as particles: captured this far apart (model units), drawn
// as sprites this large whose texture ("pointlight.png") covers this share of the square.
const float particleSpacing = 0.1;
const float spriteSize = 0.25;
const float spriteCover = 0.25;
