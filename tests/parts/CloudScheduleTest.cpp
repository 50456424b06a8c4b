// The cloud-slot protocol without GL: which frame fires which event into which slot,
// when a slot captures, steps (with the unclamped beat difference) and stops, rewinds,
// the scenes' pass-mask bits, and where a slot's node is placed.
#include "parts/CloudSlots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes what the schedule asks of the GPU, and after each frame which nodes are shown.
class Recorder : public CloudWork {
public:
    // Keeps a reference, so the schedule must outlive the recorder and `index` sees the very slots
    // that `advance` works on.
    explicit Recorder(CloudSchedule& schedule) : schedule(schedule) {}

    void capture(CloudSlot& slot) override { note("capture %d", index(slot)); }
    // `%g` prints the difference in its shortest form. The tests use beats in quarters and halves,
    // which floats hold exactly, so 4.75 - 4.5 logs as "0.25" with no rounding tail.
    void step(CloudSlot& slot, float deltaTime) override { note("step %d by %g", index(slot), deltaTime); }

    // Runs one frame per beat and returns a copy of the log, so the result outlives a temporary
    // recorder. The log isn't cleared between calls: a second `run` on the same recorder returns
    // the earlier lines too.
    std::vector<std::string> run(const std::vector<float>& beats)
    {
        for (float b : beats) {
            // Set before `advance`, because `capture` and `step` are called from inside it and
            // stamp their lines with this beat.
            beat = b;
            schedule.advance(b, *this);
            std::string shown;
            // Read after `advance`, so a slot that takes its last step and hides in the same frame
            // logs the step but is absent from the shown list.
            for (const CloudSlot& slot : schedule.slots)
                if (slot.node->enabled)
                    shown += " " + std::to_string(index(slot));
            note("shown%s", shown.empty() ? " -" : shown.c_str());
        }
        return log;
    }

private:
    // Pointer arithmetic on the vector's storage: the slot must be an element of `schedule.slots`
    // passed by reference; a copy would give a meaningless index.
    int index(const CloudSlot& slot) const { return int(&slot - schedule.slots.data()); }

    template <class... Args>
    void note(const char* format, Args... args)
    {
        char line[64];
        // The format isn't a literal here, so its specifiers must be matched to the arguments by
        // hand: %d for an index, %g for a float (promoted to double), %s for a C string. Anything
        // past 63 characters is cut.
        std::snprintf(line, sizeof line, format, args...);
        char stamped[80];
        std::snprintf(stamped, sizeof stamped, "%g: %s", beat, line);
        log.push_back(stamped);
    }

    CloudSchedule& schedule;
    std::vector<std::string> log;
    float beat = 0;
};

// Events are stored in the order given, not sorted, which is what lets a case put one at beat 5
// behind one at beat 6.
CloudSchedule scheduleOf(int32_t slotCount, float burstLength, const std::vector<float>& eventTimes)
{
    CloudRules rules;
    rules.slotCount = slotCount;
    rules.burstLength = burstLength;
    CloudSchedule schedule(rules);
    for (float time : eventTimes) {
        CloudEvent event;
        event.source = new Node(NodeKind::Drawable);
        event.time = time;
        schedule.events.push_back(event);
    }
    return schedule;
}

// Copies the bits without converting the value. Comparing floats would not do: the pattern
// 0x80000000 is -0.0f, which equals 0.0f.
uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(CloudSchedule, FramesFollowTheProtocol)
{
    struct Case {
        const char* what;
        int32_t slots;
        float burst;
        std::vector<float> eventTimes, beats;
        std::vector<std::string> log;
    };
    // In the first case all three events are due at 4.5, yet a frame fires one, so the last waits
    // until beat 5. A slot first steps in the frame after its capture. Work goes in slot order,
    // not steps first: at beat 3 of the third case slot 0 captures before slot 1 steps. A burst of
    // 2 from beat 1 ends at 3, where it still shows; 3.5 gives it a final step and hides it. Going
    // back from 5 to 4 logs a step of 1, not -1.
    const Case cases[] = {
        {"events due together fire on consecutive frames, each slot in order",
         6, 16, {4, 4, 4.25f}, {0, 4.5f, 4.75f, 5},
         {"0: shown -",
          "4.5: capture 0", "4.5: shown 0",
          "4.75: step 0 by 0.25", "4.75: capture 1", "4.75: shown 0 1",
          "5: step 0 by 0.25", "5: step 1 by 0.25", "5: capture 2", "5: shown 0 1 2"}},
        {"an event earlier than the one before it waits for it",
         6, 16, {6, 5}, {5.5f, 6, 6.25f},
         {"5.5: shown -", "6: capture 0", "6: shown 0", "6.25: step 0 by 0.25", "6.25: capture 1", "6.25: shown 0 1"}},
        {"the third event takes slot 0 again while its burst still runs",
         2, 16, {1, 2, 3}, {1, 2, 3},
         {"1: capture 0", "1: shown 0", "2: step 0 by 1", "2: capture 1", "2: shown 0 1",
          "3: capture 0", "3: step 1 by 1", "3: shown 0 1"}},
        {"a burst steps until the beat has passed its end, then hides",
         6, 2, {1}, {1, 3, 3.5f, 4},
         {"1: capture 0", "1: shown 0", "3: step 0 by 2", "3: shown 0", "3.5: step 0 by 0.5", "3.5: shown -",
          "4: shown -"}},
        {"steps take the beat difference unclamped, a repeated or earlier beat too",
         6, 16, {1}, {1, 1, 5, 4},
         {"1: capture 0", "1: shown 0", "1: step 0 by 0", "1: shown 0", "5: step 0 by 4", "5: shown 0",
          "4: step 0 by 1", "4: shown 0"}},
        {"a beat before the first event clears every slot and starts over",
         6, 16, {2, 3}, {2, 3, 1, 2, 2.5f},
         {"2: capture 0", "2: shown 0", "3: step 0 by 1", "3: capture 1", "3: shown 0 1",
          "1: shown -",
          "2: capture 0", "2: shown 0", "2.5: step 0 by 0.5", "2.5: shown 0"}},
    };
    for (const Case& c : cases) {
        // A fresh schedule for each case, since slots and the next event carry over from frame to
        // frame. It is a named variable because the recorder refers to it.
        CloudSchedule schedule = scheduleOf(c.slots, c.burst, c.eventTimes);
        EXPECT_EQ(Recorder(schedule).run(c.beats), c.log) << c.what;
    }
}

TEST(CloudSchedule, ARewindClearsWhatTheSlotsHeld)
{
    CloudSchedule schedule = scheduleOf(6, 16, {2});
    Recorder recorder(schedule);
    recorder.run({1.5f, 2, 2.5f});
    // A reference, so the checks after the second run see the same slot once it has been cleared.
    CloudSlot& slot = schedule.slots[0];
    ASSERT_TRUE(slot.running);
    // The event at 2 plus the burst of 16.
    EXPECT_FLOAT_EQ(slot.endBeat, 18);
    EXPECT_EQ(schedule.nextEvent, 1u);

    // Beat 0 lies before the first event at 2, which is what triggers the rewind.
    recorder.run({0});
    EXPECT_FALSE(slot.running);
    EXPECT_FALSE(slot.startRequested);
    EXPECT_EQ(slot.endBeat, 0);
    EXPECT_EQ(slot.mask, 0);
    // Checked as bits because a leftover -0.0f would pass a comparison with 0.
    EXPECT_EQ(bitsOf(slot.vector.z), 0u);
    EXPECT_EQ(slot.node->enabled, 0);
    EXPECT_EQ(schedule.nextEvent, 0u);
}

TEST(CloudSchedule, EachSceneDrawsItsEventsThroughItsOwnBit)
{
    struct Case {
        const char* scene;
        int32_t bitOffset;
        bool maskInVector;
        int32_t number;
        uint32_t mask;
    };
    // The mask is 1 shifted by number + bitOffset, modulo 32: 9 + 0 gives 0x200, 2 + 1 gives 0x8,
    // and 31 + 1 = 32 comes round to bit 0.
    const Case cases[] = {
        {"Intro", 0, false, 9, 0x200},
        {"Rudu", 0, true, 0, 0x1},
        {"Rudu", 0, true, 31, 0x80000000},
        {"Viroduverer", 1, true, 0, 0x2},
        {"Viroduverer", 1, true, 2, 0x8},
        {"Viroduverer", 1, true, 31, 0x1}, // the shift wraps
    };
    for (const Case& c : cases) {
        CloudRules rules;
        rules.bitOffset = c.bitOffset;
        rules.maskInVector = c.maskInVector;
        CloudSchedule schedule(rules);
        CloudEvent event;
        event.source = new Node(NodeKind::Drawable);
        event.vector[0] = 0.5f;
        event.vector[1] = -2;
        event.time = 1;
        event.number = c.number;
        schedule.events.push_back(event);
        // An event is due on the beat equal to its time, so this single frame fills slot 0.
        Recorder(schedule).run({1});

        const CloudSlot& slot = schedule.slots[0];
        EXPECT_EQ(uint32_t(slot.mask), c.mask) << c.scene << " event " << c.number;
        EXPECT_EQ(slot.vector.x, 0.5f);
        EXPECT_EQ(slot.vector.y, -2);
        // Where the update program receives it, the pattern travels as the float's bits.
        EXPECT_EQ(bitsOf(slot.vector.z), c.maskInVector ? c.mask : 0u) << c.scene << " event " << c.number;
        EXPECT_EQ(slot.source, event.source);
    }
}

TEST(CloudSchedule, TheSlotNodeTakesTheSourcesPlace)
{
    // The source is scaled by 2 and hangs under a parent moved 10 along x.
    Ref<Node> parent(new Node(NodeKind::Group));
    parent->transform.flags = TransformFlag::Translation;
    parent->transform.position = {10, 0, 0};
    Ref<Node> source(new Node(NodeKind::Drawable));
    source->setParent(parent); // the child link would close a cycle of references
    source->transform.flags = TransformFlag::Translation | TransformFlag::Scale;
    source->transform.position = {1, 2, 3};
    source->transform.scale = {2, 2, 2};
    // Parent first: the source's world matrix builds on its parent's, giving x = 10 + 1 = 11.
    parent->update(0);
    source->update(0);

    struct Case {
        bool unitScale;
        float worldX, worldScale;
    };
    // A copy keeps the source's world matrix; a unit-scale placement recomputes it from
    // position, rotation and pivot alone (the Intro's nodes hang under an unmoved parent).
    for (const Case& c : {Case{false, 11, 2}, Case{true, 1, 1}}) {
        CloudRules rules;
        rules.unitScale = c.unitScale;
        CloudSchedule schedule(rules);
        CloudEvent event;
        event.source = source;
        event.time = 1;
        schedule.events.push_back(event);
        // Nothing updates the slot's node afterwards, so the world matrix checked below is the one
        // the firing frame left.
        Recorder(schedule).run({1});

        const Transform& placed = schedule.slots[0].node->transform;
        EXPECT_EQ(placed.world.at(0, 3), c.worldX) << c.unitScale;
        // The same in both cases, as the parent moves along x alone.
        EXPECT_EQ(placed.world.at(1, 3), 2) << c.unitScale;
        EXPECT_EQ(placed.world.at(0, 0), c.worldScale) << c.unitScale;
        // The local scale must agree with the world matrix: 2 for a copy, 1 for a unit-scale
        // placement.
        EXPECT_EQ(placed.scale.x, c.worldScale) << c.unitScale;
    }
}

} // namespace
