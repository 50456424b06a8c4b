// The show's numbers: its tempo, its length and the beat range of each scene, written once
// for the content generators, the scenes, the application, the tools and the tests. What
// each scene picks from its scene file and meshes is in that scene's header beside this one.
#pragma once

constexpr float showTempo = 140;  // beats per minute
constexpr float showLength = 560; // beats: four minutes at the tempo
// The tempo as the music clock counts it: beats per millisecond, in single precision.
constexpr float showBeatRate = showTempo / 60000.0f;

// Beats [start, end): a beat equal to the end lies outside.
struct BeatRange {
    float start;
    float end;

    constexpr bool contains(float beat) const { return start <= beat && beat < end; }
};

constexpr BeatRange showRange{0, showLength};
// The scenes in play order; each begins where the one before it ends.
constexpr BeatRange introRange{0, 128};
constexpr BeatRange ruduRange{128, 192};
constexpr BeatRange rirazoRange{192, 263};
constexpr BeatRange viroduvererRange{263, 368};
constexpr BeatRange diruvRange{368, 400};
constexpr BeatRange davovRange{400, 560};
constexpr BeatRange sceneRanges[] = {introRange, ruduRange, rirazoRange, viroduvererRange, diruvRange, davovRange};

// Scene-file items or mesh bins [first, last], both included, as the scenes name them:
//     for (int item : diruv::tubeItems) ...
struct IndexRange {
    int first;
    int last;

    constexpr int count() const { return last - first + 1; }
    constexpr bool contains(int index) const { return first <= index && index <= last; }

    struct Iterator {
        int index;
        constexpr int operator*() const { return index; }
        constexpr Iterator& operator++()
        {
            ++index;
            return *this;
        }
        constexpr bool operator!=(Iterator other) const { return index != other.index; }
    };
    constexpr Iterator begin() const { return {first}; }
    constexpr Iterator end() const { return {last + 1}; }
};
