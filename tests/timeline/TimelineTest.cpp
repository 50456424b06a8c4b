/*
 * Drives the Timeline singleton with parts that do nothing but append their calls to a log, so a
 * test of order is a comparison of string lists. The fixture clears the log before each rendered
 * beat, which leaves that one beat's calls to compare. It destroys the singleton after each test
 * so that no entries carry over to the next. The tests go through beat ranges, insertion order,
 * initialisation, destruction and replacement by class.
 */
#include "timeline/Timeline.h"

#include "content/show/Show.h"
#include "render/Device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A Part that writes what happens to it into a shared log.
struct LoggingPart : Part {
    LoggingPart(std::string name, std::vector<std::string>* log, bool initResult = true)
        : name(std::move(name)), log(log), initResult(initResult)
    {
    }
    // Writes to the log on destruction, so the log has to outlive the part. The fixture sees to
    // that by destroying the timeline in TearDown, while its members still exist.
    ~LoggingPart() override { log->push_back(name + ".destroyed"); }
    bool init() override
    {
        log->push_back(name + ".init");
        return initResult;
    }
    void release() override { log->push_back(name + ".release"); }
    // Logs the beat as whole quarters, so 3.75 becomes 15 and the expected text does not depend on
    // how a float prints.
    void update(float beat) override { log->push_back(name + ".update " + std::to_string(int(beat * 4))); }
    void render(RenderContext&, float beat) override { log->push_back(name + ".render " + std::to_string(int(beat * 4))); }

    std::string name;
    std::vector<std::string>* log;
    bool initResult;
};

// Parts of other classes, for what goes by class.
struct NeighbourPart : LoggingPart {
    using LoggingPart::LoggingPart;
};
// Not put on a timeline by these tests, so a replacement of this class finds nothing to replace.
struct StrangerPart : LoggingPart {
    using LoggingPart::LoggingPart;
};

class TimelineTest : public ::testing::Test {
protected:
    void TearDown() override { Timeline::destroyInstance(); }

    void add(const std::string& name, float start, float end, bool initResult = true)
    {
        Timeline::instance().add(Ref<Part>(new LoggingPart(name, &log, initResult)), start, end);
    }
    std::vector<std::string> order() const
    {
        std::vector<std::string> names;
        for (const PartEntry& entry : Timeline::instance().entries())
            names.push_back(static_cast<LoggingPart*>(entry.part.get())->name);
        // The cast holds because every part these tests add is a LoggingPart or derives from it.
        return names;
    }
    bool renderAt(float beat)
    {
        log.clear();
        return Timeline::instance().renderAt(context, beat);
    }

    std::vector<std::string> log;
    RenderContext context;
};

} // namespace

TEST_F(TimelineTest, EmptyTimeline)
{
    EXPECT_TRUE(Timeline::instance().initAll());
    // A beat before 0 counts as running even with no parts; from 0 on, the result is false unless
    // some part covers the beat.
    EXPECT_TRUE(renderAt(-0.5f));
    EXPECT_FALSE(renderAt(0));
    EXPECT_FALSE(renderAt(1000));
}

TEST_F(TimelineTest, RangesAreHalfOpenAndNegativeBeatsDrawNothing)
{
    add("a", 0, 4);
    struct Case {
        float beat;
        bool running;
        std::vector<std::string> calls;
    };
    // The end beat is excluded: 3.75 still draws, while 4 draws nothing and reports that the
    // timeline is over.
    const Case cases[] = {
        {-0.25f, true, {}},
        {0, true, {"a.update 0", "a.render 0"}},
        {3.75f, true, {"a.update 15", "a.render 15"}},
        {4, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beat);
        EXPECT_EQ(renderAt(c.beat), c.running);
        EXPECT_EQ(log, c.calls);
    }
}

TEST_F(TimelineTest, OverlappingPartsUpdateThenRenderEachInListOrder)
{
    add("scene", 0, 8);
    add("overlay", 0, 560);
    EXPECT_TRUE(renderAt(2));
    // Each part finishes its update and render before the next one starts, so the overlay, later
    // in the list, draws after the scene. Beat 2 is logged as 8 quarters.
    EXPECT_EQ(log, (std::vector<std::string>{"scene.update 8", "scene.render 8", "overlay.update 8", "overlay.render 8"}));
}

TEST_F(TimelineTest, InsertionRule)
{
    add("late", 10, 20);
    // Ends exactly where "late" starts: not strictly before, so it goes after.
    add("touching", 5, 10);
    // Ends before "late" starts: goes in front of it.
    add("early", 0, 9.5f);
    // The list is not sorted by start: "touching" begins at 5 yet stands behind "late", which
    // begins at 10. This matters because list order is also drawing order.
    EXPECT_EQ(order(), (std::vector<std::string>{"early", "late", "touching"}));
}

TEST_F(TimelineTest, ShowScheduleKeepsTableOrder)
{
    const struct {
        const char* name;
        BeatRange beats;
    } schedule[] = {{"Intro", introRange},       {"Rudu", ruduRange}, {"Rirazo", rirazoRange},
                    {"Viroduverer", viroduvererRange}, {"Diruv", diruvRange}, {"Davov", davovRange},
                    {"Overlay", showRange}};
    for (const auto& entry : schedule)
        add(entry.name, entry.beats.start, entry.beats.end);
    // Each entry must land behind those added before it, with the overlay last although its range
    // is the whole show's.
    EXPECT_EQ(order(), (std::vector<std::string>{"Intro", "Rudu", "Rirazo", "Viroduverer", "Diruv", "Davov", "Overlay"}));
}

TEST_F(TimelineTest, InitAllStopsAtTheFirstFailure)
{
    add("first", 0, 1);
    add("broken", 1, 2, false);
    add("never", 2, 3);
    EXPECT_FALSE(Timeline::instance().initAll());
    // The part after the failure is not initialised, and the one that succeeded before it is not
    // released either.
    EXPECT_EQ(log, (std::vector<std::string>{"first.init", "broken.init"}));
}

TEST_F(TimelineTest, DestroyInstanceReleasesPartsAndStartsAfresh)
{
    Ref<Part> kept(new LoggingPart("kept", &log));
    Timeline::instance().add(kept, 0, 1);
    add("owned", 1, 2);
    Timeline::destroyInstance();
    // Destroying the timeline drops its references without calling release(), so "owned" goes
    // straight to its destructor. "kept" survives through the test's own reference, and the count
    // of 1 shows that the timeline has let go of its share.
    EXPECT_EQ(log, (std::vector<std::string>{"owned.destroyed"}));
    EXPECT_EQ(kept->refCount(), 1);
    EXPECT_TRUE(Timeline::instance().entries().empty());
}

TEST_F(TimelineTest, AReplacementTakesTheOldPartsPlaceOnlyOnceItInitialises)
{
    const struct {
        const char* what;
        bool sameClass;
        bool initResult;
        bool replaced;
        std::vector<std::string> log; // the replacement, then the caller letting go of it
    } cases[] = {
        {"initialises", true, true, true, {"fresh.init", "old.release", "old.destroyed"}},
        {"fails", true, false, false, {"fresh.init", "fresh.destroyed"}},
        {"no Part of its class", false, true, false, {"fresh.destroyed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Timeline& timeline = Timeline::instance();
        // This neighbour derives from the class of "old" and comes first in the list, so a match
        // that accepted derived classes would replace it by mistake; the class has to be exactly
        // the same.
        timeline.add(Ref<Part>(new NeighbourPart("before", &log)), 0, 2);
        add("old", 2, 4);
        timeline.add(Ref<Part>(new NeighbourPart("after", &log)), 4, 6);
        // Clears the destructor entries that the previous case's teardown logged.
        log.clear();
        Ref<Part> fresh(c.sameClass ? new LoggingPart("fresh", &log, c.initResult)
                                    : new StrangerPart("fresh", &log, c.initResult));
        // The new part is initialised before the old one is released, so a failed init leaves the
        // old part in place and untouched. Without a part of its class, init is not called at all.
        EXPECT_EQ(timeline.replace(fresh), c.replaced);
        // Dropped before the log is compared: a refused part dies here and logs it, while an
        // accepted one lives on in the timeline and logs nothing.
        fresh.reset();
        EXPECT_EQ(log, c.log);

        const std::string playing = c.replaced ? "fresh" : "old";
        EXPECT_EQ(order(), (std::vector<std::string>{"before", playing, "after"}));
        // Beat 3 lies inside 2 to 4 and outside both neighbours' ranges, so exactly one part
        // draws, logged as 3 * 4 = 12.
        EXPECT_TRUE(renderAt(3));
        EXPECT_EQ(log, (std::vector<std::string>{playing + ".update 12", playing + ".render 12"})) << "range kept";
        // The next case adds its own three parts and needs an empty timeline.
        Timeline::destroyInstance();
    }
}
