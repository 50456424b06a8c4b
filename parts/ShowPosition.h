// Positions in the show as people give them on a command line: a beat ("372.5"), a time
// on the music's clock ("2:40", "2:40.5"), or a scene's name from the schedule in any
// letter case, meaning its first beat, with an optional offset in beats ("diruv+4").
// Also the schedule as a table to print. What a program does at a position is its own.
#pragma once

#include <string>

// The beat of the position; it lies in the show, its end included (as the end of a
// range). False with one line in error saying what was wrong and what is accepted.
bool parseShowPosition(const std::string& text, float& beat, std::string& error);

// A time on the music's clock, M:SS.s ("2:40.0"), to the nearest tenth of a second.
std::string musicTime(float beat);

// The schedule, a heading and then one line per scene: its name, first and last beat,
// and the music's time at its start and at its end.
std::string scheduleListing();
