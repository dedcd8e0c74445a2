/*
 * Checks drawFormation by reading the screen back: the text, position and colour of both teams'
 * slots, the wiping of rows 11 to 22, and the rows around them staying untouched. The first tests
 * share a fixture that fills the diagram with marks; they set the defending side's formation,
 * draw, and compare the result with position tables or character counts. The last test puts two
 * games through the same random changes, one free to skip drawing and one forced to draw, and
 * requires equal screens.
 */
#include "game/screen/game_screen.hpp"
#include "tests/game/calling/calling_fixture.hpp"

#include <map>
#include <string>
#include <vector>

using namespace duv;
using duv::testing::CallingTest;

namespace {

// Row and column count from 1, as locate and textAt take them.
struct At {
    int row, col;
};

// Where slots 13..24 stand, by formation code, for the home defence (visitors' ball) and the
// visitors' defence (home ball).
const std::map<int, std::vector<At>> homeDefence = {
    {4,
     {{18, 41},
      {17, 41},
      {15, 41},
      {14, 41},
      {19, 47},
      {16, 47},
      {13, 47},
      {20, 47},
      {19, 60},
      {13, 60},
      {12, 47},
      {16, 64}}},
    {8,
     {{18, 41},
      {17, 41},
      {15, 41},
      {14, 41},
      {18, 57},
      {14, 57},
      {15, 64},
      {20, 47},
      {19, 60},
      {13, 60},
      {12, 47},
      {17, 64}}},
    {3,
     {{18, 41},
      {16, 41},
      {14, 41},
      {19, 45},
      {17, 45},
      {15, 45},
      {13, 45},
      {20, 47},
      {19, 61},
      {13, 61},
      {12, 47},
      {16, 64}}},
    {6,
     {{18, 41},
      {16, 41},
      {14, 41},
      {19, 45},
      {16, 57},
      {13, 45},
      {15, 64},
      {20, 47},
      {19, 61},
      {13, 61},
      {12, 47},
      {17, 64}}},
};
// Not an exact mirror of the home table, so neither can be derived from the other: under code 4,
// slot 13 moves from row 18 to row 14, but slot 17 is on row 19 in both.
const std::map<int, std::vector<At>> visitorDefence = {
    {4,
     {{14, 27},
      {15, 27},
      {17, 27},
      {18, 27},
      {19, 22},
      {16, 22},
      {13, 22},
      {12, 18},
      {13, 6},
      {19, 6},
      {20, 18},
      {16, 1}}},
    {8,
     {{14, 27},
      {15, 27},
      {17, 27},
      {18, 27},
      {14, 11},
      {18, 11},
      {15, 1},
      {12, 18},
      {13, 6},
      {19, 6},
      {20, 18},
      {17, 1}}},
    {3,
     {{14, 27},
      {16, 27},
      {18, 27},
      {13, 22},
      {15, 22},
      {17, 22},
      {19, 22},
      {12, 15},
      {13, 6},
      {19, 6},
      {20, 15},
      {16, 1}}},
    {6,
     {{14, 27},
      {16, 27},
      {18, 27},
      {13, 22},
      {16, 11},
      {19, 22},
      {14, 1},
      {12, 15},
      {13, 6},
      {19, 6},
      {20, 15},
      {18, 1}}},
};

// Slots 1..12 of the offence.
const std::vector<At> visitorOffence = {{16, 9},  {15, 1},  {17, 1},  {13, 5},  {19, 5},  {12, 25},
                                        {20, 25}, {16, 25}, {15, 25}, {17, 25}, {14, 25}, {18, 25}};
// Slots 9 and 10 trade rows compared with the visitors (17 and 15 here, 15 and 17 there), and so
// do slots 11 and 12.
const std::vector<At> homeOffence = {{16, 55}, {15, 60}, {17, 60}, {13, 55}, {19, 55}, {12, 41},
                                     {20, 41}, {16, 41}, {17, 41}, {15, 41}, {18, 41}, {14, 41}};

class Formation : public CallingTest {
  protected:
    // Only slot 24 differs, holding player 40. A drawing that printed slot numbers instead of
    // looking up the lineup would show H24 where H40 is expected.
    Formation() {
        // Player numbers differ from slot numbers, so a slot shows the player standing in it.
        for (int s = 1; s <= 2; ++s)
            for (int slot = 1; slot <= 24; ++slot)
                g.side(s).lineup[slot] = static_cast<i16>(slot == 24 ? 40 : slot);
        // Stale text in the diagram's rows is wiped.
        for (int r = 11; r <= 22; ++r) {
            // The marks make leftovers countable: each one that survives the drawing adds 1 to
            // inkInDiagram and breaks the exact totals below.
            g.io.screen.locate(r, 1);
            g.io.screen.print(std::string(80, '#'));
        }
    }

    // Count the printed characters of rows 11..22.
    int inkInDiagram() const {
        // Spaces are not counted, so "1 V1" adds 3 and not 4.
        int n = 0;
        for (int r = 11; r <= 22; ++r)
            for (char ch : screen().rowText(r)) n += ch != ' ';
        return n;
    }

    // Compares exactly as many cells as the text is long, so anything after the name is left to
    // the ink count. Colours are read at the first cell only.
    void expectName(const At& at, const std::string& text, int fg) {
        EXPECT_EQ(screen().textAt(at.row, at.col, static_cast<int>(text.size())), text)
            << at.row << "," << at.col;
        EXPECT_EQ(screen().at(at.row, at.col).fg, fg) << text;
        EXPECT_EQ(screen().at(at.row, at.col).bg, 0) << text;
    }
};

} // namespace

// All eight drawings use one game without a reset, so each must also remove the one before it.
// When the visitors defend, the home side still holds code 6 from the first half of the loop,
// which must have no effect.
TEST_F(Formation, EverySlotAtItsPlaceForBothSidesAndEveryFormation) {
    for (int side = 1; side <= 2; ++side) {
        for (int code : {4, 8, 3, 6}) {
            SCOPED_TRACE("side " + std::to_string(side) + " code " + std::to_string(code));
            g.possession = static_cast<float>(side);
            // The side without the ball defends: 3 - 1 is 2 and 3 - 2 is 1.
            g.side(3 - side).formation = static_cast<float>(code);
            drawFormation(g);
            const char offenceLetter = side == 1 ? 'V' : 'H';
            const char defenceLetter = side == 1 ? 'H' : 'V';
            // Colour belongs to the team and not to its role: visitors are 12 and home is 11 in
            // attack and in defence.
            const int offenceFg = side == 1 ? 12 : 11, defenceFg = side == 1 ? 11 : 12;
            const std::vector<At>& offence = side == 1 ? visitorOffence : homeOffence;
            int ink = 0;
            for (int slot = 1; slot <= 12; ++slot) {
                // to_string has to come first: a char plus a string is a string, while 'V' + 1
                // would be the integer 87.
                std::string text = offenceLetter + std::to_string(slot);
                if (slot <= 7) text = std::to_string(slot) + " " + text;
                expectName(offence[static_cast<std::size_t>(slot - 1)], text, offenceFg);
                ink += static_cast<int>(text.size()) - (slot <= 7 ? 1 : 0);
            }
            // at() throws if a code is absent from the table, so a code added to the loop needs an
            // entry in both maps.
            const auto& defence = (side == 1 ? homeDefence : visitorDefence).at(code);
            for (int slot = 13; slot <= 24; ++slot) {
                const std::string text = defenceLetter + std::to_string(slot == 24 ? 40 : slot);
                expectName(defence[static_cast<std::size_t>(slot - 13)], text, defenceFg);
                ink += static_cast<int>(text.size());
            }
            // The total is 70: 34 for the offence and 12 names of 3 characters for the defence.
            // Two names sharing a cell would lower it.
            EXPECT_EQ(inkInDiagram(), ink); // nothing else is drawn
            EXPECT_EQ(screen().fg(), 14);
            EXPECT_EQ(screen().bg(), 0);
        }
    }
}

// Code 5 has no entry in the position tables. The offence alone gives 7 * 3 for slots 1 to 7, 2 *
// 2 for slots 8 and 9, and 3 * 3 for slots 10 to 12, which is 34.
TEST_F(Formation, UnknownFormationCodeDrawsNoDefenders) {
    g.home.formation = 5;
    drawFormation(g);
    int offenceInk = 0;
    for (int slot = 1; slot <= 12; ++slot)
        offenceInk += static_cast<int>(("V" + std::to_string(slot)).size()) + (slot <= 7 ? 1 : 0);
    EXPECT_EQ(inkInDiagram(), offenceInk);
}

TEST_F(Formation, LongNamesStayInTheDiagram) {
    for (int s = 1; s <= 2; ++s)
        for (int p = 1; p <= maxPlayers; ++p)
            g.side(s).playerText.edit(p)[1] = std::string(500, 'N');
    Screen& sc = g.io.screen;
    for (int r = 1; r <= screenRows; ++r) {
        if (r >= 11 && r <= 22) continue;
        sc.locate(r, 1);
        sc.print(std::string(80, 'o'));
    }
    // Taken once, after the filling. Rows 10 and 23 border the diagram and would show an overrun;
    // rows 1 and 25 are the screen's ends and would show a shift.
    const std::string above = screen().rowText(1) + screen().rowText(10);
    const std::string below = screen().rowText(23) + screen().rowText(25);
    for (int side = 1; side <= 2; ++side) {
        for (int code : {4, 8, 3, 6}) {
            SCOPED_TRACE("side " + std::to_string(side) + " code " + std::to_string(code));
            g.possession = static_cast<float>(side);
            g.side(3 - side).formation = static_cast<float>(code);
            // Read just before the drawing, so scrolls caused by the filling above do not count.
            const auto scrolls = screen().scrolls();
            drawFormation(g);
            EXPECT_EQ(screen().scrolls(), scrolls);
            EXPECT_EQ(screen().rowText(1) + screen().rowText(10), above);
            EXPECT_EQ(screen().rowText(23) + screen().rowText(25), below);
            // The names are drawn, cut rather than dropped.
            int n = 0;
            // The team letters are V and H, so an N can only come from a name. Without this check
            // a drawing that printed no names would pass.
            for (int r = 11; r <= 22; ++r)
                for (char ch : screen().rowText(r)) n += ch == 'N';
            EXPECT_GT(n, 0);
        }
    }
}

// The diagram is drawn again only when its sides, colours, formation or players changed or
// something wrote over it. A random run of such changes, stray writes and clears must leave
// every cell, the cursor and the colours as drawing the diagram every time does.
TEST(FormationShown, SkippedDrawingLeavesTheScreenAsAFullDrawingDoes) {
    using duv::testing::TestGame;
    TestGame kept, full;
    duv::testing::XorShift random{0x2545F4914F6CDD1Du};
    auto next = [&random](int n) { return random.next(n); };
    const float codes[] = {4, 8, 3, 6, 5};
    for (int step = 0; step < 3000; ++step) {
        // Both numbers are drawn before the inner loop, so the two games get the identical change.
        // A 7 changes nothing, which tests a repeated drawing of the same state.
        const int what = next(8);
        const int value = next(1000);
        for (TestGame* t : {&kept, &full}) {
            Game& g = t->g;
            Screen& sc = t->hp.screen;
            TeamSide& side = g.side(1 + value % 2);
            switch (what) {
            case 0: g.possession = static_cast<float>(1 + value % 2); break;
            case 1: side.formation = codes[value % 5]; break;
            // The second slot may lie beyond the 24 drawn ones, bringing in a player not shown
            // before. With value 100 the slots are 1 + 4 = 5 and 1 + 14 = 15; with value 0 both
            // are 1 and nothing changes.
            case 2: // a substitution
                std::swap(side.lineup[static_cast<std::size_t>(1 + value % 24)],
                          side.lineup[static_cast<std::size_t>(1 + value / 7 % 36)]);
                break;
            case 3:
                side.playerText.edit(static_cast<std::size_t>(1 + value % 36))[1] = "NEW NAME";
                break;
            case 4:
                (value % 2 ? g.visitorColour : g.homeColour) = static_cast<float>(9 + value % 7);
                break;
            // Rows run from 10 to 23, one beyond the diagram on either side. The longer text has
            // 12 characters and may start at column 75, so it can pass column 80. The colours set
            // here also differ from those a drawing leaves.
            case 5: // a stray write over the diagram or near it
                sc.color(value % 16, value % 8);
                sc.locate(10 + value % 14, 1 + value % 75);
                sc.print(value % 2 ? "X" : "COVERED BY..");
                break;
            case 6:
                if (value % 4 == 0) sc.clear();
                break;
            default: break;
            }
        }
        // Forgetting what was shown forces a complete drawing in this game only; kept must decide
        // from its own record.
        full.g.formationShown = {};
        drawFormation(kept.g);
        drawFormation(full.g);
        // Stops at the first difference, because later steps build on these screens. The fixed
        // seed makes the reported step repeatable.
        ASSERT_TRUE(duv::testing::sameScreen(kept.hp.screen, full.hp.screen)) << "step " << step;
    }
}
