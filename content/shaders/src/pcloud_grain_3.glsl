// Viroduverer's harvester as dust: captured this far apart (model units), drawn as
// sprites this large whose texture ("dust.png") covers this share of the square.
const float particleSpacing = 0.06;
const float spriteSize = 0.1;
const float spriteCover = 0.3;
