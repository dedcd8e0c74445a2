// The specialty-team menu of the line-up screens.
#include "game/screen/game_screen.hpp"
#include "tests/game/lineups/lineup_fixture.hpp"

using namespace duv;
using namespace duv::testing;

namespace {
// The fixture's specialists.
const std::array<i16, 8> fixtureSpecialists = {0, 28, 28, 28, 26, 29, 26, 30};
} // namespace

// The places hold player numbers, not slots. Swapping the two slots later must therefore leave the
// returners as they were, and row 20 still names V21 and V22 in that order.
TEST(AssignSpecialists, KickOffReturnersStayWhenTheirSlotsAreSwappedAfterwards) {
    LineupGame l;
    TeamSide& v = l.g.visitor;
    // C, 4, slots 21 and 22; then swap slots 21 and 22; leave.
    l.keys("C421\r22\rS21\r22\rQ");
    visitorLineupScreen(l.g);
    EXPECT_EQ(l.kb.remaining(), 0u);
    EXPECT_EQ(v.specialists[4], 21);
    EXPECT_EQ(v.specialists[5], 22);
    EXPECT_EQ(v.lineup[21], 22);
    EXPECT_EQ(l.row(20), "KO RETURNS:    V21   V22");
    // Places 1 to 3 are kick-offs, punting and place kicking, and 6 and 7 the punt returners. None
    // of them may be touched by choice 4.
    for (int k : {1, 2, 3, 6, 7})
        EXPECT_EQ(v.specialists[k], fixtureSpecialists[static_cast<std::size_t>(k)]);
}

// The keys x, 0, 6 and blank are ignored and 2 is taken. The input then ends at the slot question,
// so the call leaves by an exception; the copy of the screen at that sixth request, number 5,
// still shows which prompt was reached.
TEST(AssignSpecialists, MenuRepeatsUntilAChoiceOneToFive) {
    LineupGame l;
    l.keys("x06 2");
    EXPECT_THROW(assignSpecialists(l.g, 1), EndOfInput);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l.shot(i, 24), "1 KO'S  2 PUNTING  3 PLACE KICKING  4 KO RETURNS  5 PUNT RETURNS")
            << i;
        EXPECT_EQ(l.kb.shots[i].at(24, 1).fg, 15);
    }
    EXPECT_EQ(l.shot(5, 24), "PLAYER NO. TO TO PUNTING?");
}

// Each side has its own wording, but a choice fills the same places for both. Choices 4 and 5 fill
// two places with two questions.
TEST(AssignSpecialists, EachChoiceAsksItsPromptsAndSetsItsPlaces) {
    struct Case {
        int side;
        char choice;
        const char* first;
        const char* second; // nullptr: one prompt
        bool secondOnNextLine;
        int place1, place2;
    } cases[] = {
        {1, '1', "PLAYER NO. TO DO KICKOFFS", nullptr, false, 1, 0},
        {1, '2', "PLAYER NO. TO TO PUNTING", nullptr, false, 2, 0},
        {1, '3', "PLAYER NO. TO DO PLACEKICKING", nullptr, false, 3, 0},
        {1, '4', "PLAYER NO. 1 TO RETURN KICKOFFS", "PLAYER NO. 2 TO RETURN KICKOFFS", false, 4, 5},
        {1, '5', "PLAYER NO. 1 TO RETURN PUNTS", "PLAYER NO. 2 TO RETURN PUNTS", false, 6, 7},
        {2, '1', "ENTER PLAYER NO. FOR KICKOFFS", nullptr, false, 1, 0},
        {2, '2', "ENTER PLAYER NO. FOR PUNTING", nullptr, false, 2, 0},
        {2, '3', "ENTER PLAYER NO, FOR PLACE KICKING", nullptr, false, 3, 0},
        {2, '4', "ENTER PLAYER NO. 1 TO RETURN KO'S", "ENTER PLAYER NO. 2 TO RETURN KO'S", true, 4,
         5},
        {2, '5', "ENTER PLAYER NO. 1 TO RETURN PUNTS", "ENTER PLAYER NO. 2 TO RETURN PUNTS", false,
         6, 7},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.side) + " " + c.choice;
        LineupGame l;
        TeamSide& t = l.g.side(c.side);
        // With player 30 in slot 7, the answer 7 must store 30. An answer stored as typed would
        // leave 7 and fail.
        t.lineup[7] = 30; // the place takes the player standing in the slot
        t.lineup[30] = 7;
        // The choice is key 0, the 7 and its Return are keys 1 and 2, so copy 1 shows the first
        // prompt and copy 3 the second.
        l.keys(std::string(1, c.choice) + "7\r" + (c.second ? "12\r" : ""));
        assignSpecialists(l.g, c.side);
        EXPECT_EQ(l.kb.remaining(), 0u) << what;
        EXPECT_EQ(l.shot(1, 24), std::string(c.first) + "?") << what;
        EXPECT_EQ(t.specialists[static_cast<std::size_t>(c.place1)], 30) << what;
        if (c.second) {
            const int row = c.secondOnNextLine ? 25 : 24;
            EXPECT_EQ(l.shot(3, row), std::string(c.second) + "?") << what;
            // The home side's kick-off question goes on to row 25 and leaves the first one with
            // its answer above it. The other pairs use row 24 again, so row 25 must be empty.
            if (c.secondOnNextLine) {
                EXPECT_EQ(l.shot(3, 24), std::string(c.first) + "? 7") << what;
            } else {
                EXPECT_EQ(l.shot(3, 25), "") << what;
            }
            EXPECT_EQ(t.specialists[static_cast<std::size_t>(c.place2)], 12) << what;
        }
        // A place2 of 0 means there is no second place; it matches nothing here because the places
        // are counted from 1.
        for (int k = 1; k <= 7; ++k) {
            if (k == c.place1 || k == c.place2) continue;
            EXPECT_EQ(t.specialists[k], fixtureSpecialists[static_cast<std::size_t>(k)]) << what;
        }
    }
}

TEST(AssignSpecialists, SlotNumbersOutsideTheRosterAreAskedAgain) {
    // 0, 31 and 47 are no slots of a 30-player roster, 1.5 is no slot at all; a player who is
    // not dressed may kick.
    LineupGame l;
    // The first 1 is the menu choice and the slot answers begin with 0. Each refused answer, the
    // text x included, brings the same question again until 29, which is beyond the 27 dressed but
    // within the roster.
    l.keys("10\r31\r47\r1.5\r-3\rx\r29\r");
    assignSpecialists(l.g, 1);
    EXPECT_EQ(l.kb.remaining(), 0u);
    EXPECT_EQ(l.g.visitor.specialists[1], 29);
    EXPECT_EQ(l.row(24), "PLAYER NO. TO DO KICKOFFS? 29");
}
