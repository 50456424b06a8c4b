// Rudu's bursting pieces as particles: captured this far apart (model units), drawn as
// bubbles this large whose texture ("bubble2.jpg") covers this share of the square.
const float particleSpacing = 0.05;
const float spriteSize = 0.1;
const float spriteCover = 0.3;
