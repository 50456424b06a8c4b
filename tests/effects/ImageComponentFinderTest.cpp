/*
 * Checks which contours the finder traces in small images drawn as text. Rows of characters become
 * a byte image, contoursOf runs a new finder on it and turns the result into integer pairs, and
 * the tests compare these with tables of expected point lists. The comparison is exact, so the
 * order of contours, the starting pixel and the direction of travel all matter. A last test reuses
 * one finder to see that results do not pile up.
 */
#include "effects/ImageComponentFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<int, int>>;

// '#' is foreground (byte 0), anything else background (byte 255). The vector holds the
// image exactly, so a read outside it is caught by the address sanitizer.
struct Picture {
    // The width comes from the first row alone, so there must be at least one row and all rows
    // must have equal length; otherwise the pixel count and width * height disagree.
    explicit Picture(const std::vector<std::string>& rows)
        : width(static_cast<int32_t>(rows[0].size())), height(static_cast<int32_t>(rows.size()))
    {
        for (const std::string& row : rows)
            for (char c : row)
                pixels.push_back(c == '#' ? 0 : 255);
    }
    std::vector<uint8_t> pixels;
    int32_t width, height;
};

std::vector<Points> contoursOf(const std::vector<std::string>& rows)
{
    Picture picture(rows);
    Ref<ImageComponentFinder> finder(new ImageComponentFinder);
    int32_t count = finder->find(picture.pixels.data(), picture.width, picture.height);
    // The returned count must match the stored list, which every table case checks on its way
    // through here.
    EXPECT_EQ(count, static_cast<int32_t>(finder->contours().size()));
    std::vector<Points> result;
    for (const ImageComponentFinder::Contour& contour : finder->contours()) {
        Points points;
        for (const ImageComponentFinder::Point& p : contour)
            points.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
        result.push_back(points);
    }
    return result;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Points> expected;
};

} // namespace

TEST(ImageComponentFinder, ContoursOfShapes)
{
    // Points are (x, y) from the top-left character, with y growing downwards. In the rectangle
    // case the hole is the single pixel (4, 3), and its contour is the four foreground pixels
    // directly above, left, below and right of it: (4, 2), (3, 3), (4, 4), (5, 3).
    const Case cases[] = {
        {"all background", {".....", ".....", "....."}, {}},
        {"isolated pixel", {".....", "..#..", "....."}, {}},
        {"filled 3x3 square: clockwise from its top-left pixel, east first",
         {".....", ".###.", ".###.", ".###.", "....."},
         {{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}}},
        {"7x5 rectangle with a hole: outer border, then the hole from the pixel above it",
         {".........", ".#######.", ".#######.", ".###.###.", ".#######.", ".#######.", "........."},
         {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {7, 2}, {7, 3}, {7, 4},
           {7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}, {2, 5}, {1, 5}, {1, 4}, {1, 3}, {1, 2}},
          {{4, 2}, {3, 3}, {4, 4}, {5, 3}}}},
        {"ring one pixel thick: only its outer border",
         {".....", ".###.", ".#.#.", ".###.", "....."},
         {{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}}},
        {"one pixel thick line: its inner pixel is listed once per side",
         {".....", ".###.", "....."},
         {{{1, 1}, {2, 1}, {3, 1}, {2, 1}}}},
        {"pixels joined only through a corner",
         {"......", ".##...", "..##..", "......"},
         {{{1, 1}, {2, 1}, {3, 2}, {2, 2}}}},
        {"two shapes in scan order",
         {"......", ".#..#.", ".#..#.", "......"},
         {{{1, 1}, {1, 2}}, {{4, 1}, {4, 2}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contoursOf(c.rows), c.expected) << c.name;
}

// In the first case the image is 5 wide, so (4, 1) is byte 9 and (0, 2) is byte 10: adjacent in
// memory but at opposite edges. The expected contour joins only (0, 1) and (0, 2).
TEST(ImageComponentFinder, ShapesTouchingTheBorder)
{
    // Positions outside the image are background: the tracer neither reads outside the
    // picture nor wraps round to the neighbouring row.
    const Case cases[] = {
        {"left edge, with foreground at the end of the row above the wrap",
         {".....", "#...#", "#....", "....."},
         {{{0, 1}, {0, 2}}}},
        {"bottom-right corner",
         {"....", "....", "..##", "..##"},
         {{{2, 2}, {3, 2}, {3, 3}, {2, 3}}}},
        {"top-left corner: row 0 starts nothing, the border is found from row 1",
         {"##..", "##..", "....", "...."},
         {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}},
        {"whole image foreground", {"###", "###", "###"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contoursOf(c.rows), c.expected) << c.name;
}

TEST(ImageComponentFinder, FindReplacesThePreviousResult)
{
    Picture square({".....", ".###.", ".###.", ".###.", "....."});
    Picture empty({"...", "...", "..."});
    // One finder serves all the calls below, so a contour left over from the square would show up
    // in the empty image's result.
    Ref<ImageComponentFinder> finder(new ImageComponentFinder);
    EXPECT_EQ(finder->find(square.pixels.data(), square.width, square.height), 1);
    EXPECT_EQ(finder->find(empty.pixels.data(), empty.width, empty.height), 0);
    EXPECT_TRUE(finder->contours().empty());
    // A null image and a zero width both report no contours instead of reading pixels.
    EXPECT_EQ(finder->find(nullptr, 4, 4), 0);
    EXPECT_EQ(finder->find(square.pixels.data(), 0, 5), 0);
}
