#pragma once
// The site's pages, a builder each (pages/<kind>.cpp), every one a whole HTML page of the
// season `ls` in its folder. Each page's text is escaped where it is put on the page.
#include "statsprog/site/model.hpp"

#include <string>
#include <vector>

namespace duv::site {

// index.html: every league with its summary, standings and chart of points.
std::string indexPage(const std::vector<LeagueSite>& leagues);
// <season>/index.html: summary, standings, charts and the teams.
std::string leaguePage(const LeagueSite& ls);
// <season>/leaders.html: the leaders tables of every category.
std::string leadersPage(const LeagueSite& ls);
// <season>/schedule.html: the weeks, the playoffs and the games the schedule does not name,
// or the folded games of a league without a schedule.
std::string schedulePage(const LeagueSite& ls);
// <season>/players.html: every player of the season by surname, with his team.
std::string playersPage(const LeagueSite& ls);
// <STEM>/history.html (the current season only): every archived season with its champion.
std::string historyPage(const LeagueSite& ls);
// <STEM>/awards.html (the current season only, when the league has awards): every archived
// season's awards and all-league team.
std::string awardsPage(const LeagueSite& ls);
// An award winner of season `season` as a page links him: his name linked to his page of that
// season (`up` leads to that season's folder), as it stands when the season has no such player.
std::string awardWinnerLink(const LeagueSite& season, const AwardWinner& w, const std::string& up);
// The section of the current season's team page on team i's past seasons: record, points,
// playoff result, title and award winners, a row an archived season ("" when none is kept).
std::string teamHistorySection(const LeagueSite& ls, int i);
// <season>/team-*.html: team i's record, game log, roster and season statistics.
std::string teamPage(const LeagueSite& ls, int i);
// <season>/player-*.html: player p of team i this season, and his career.
std::string playerPage(const LeagueSite& ls, int i, int p);
// <season>/games/*.html: the box score of a game record.
std::string boxScorePage(const LeagueSite& ls, const GameRef& ref);
// A score of the scoring summary in plain words from the record's kind and scorer
// ("Touchdown by L. YARSON", "Safety touch"), as HTML.
std::string scoringPlayText(const ScoringPlay& s);

// What the index shows of each league as the league page does (pages/league.cpp).

// One line on a league: its champion, or the leaders so far and how far the season is;
// the last archived season's champion. `up` leads to the league's folder.
std::string leagueSummary(const LeagueSite& ls, const std::string& up);
// The standings of each division, every team linked (`up` leads to the season's folder).
std::string standingsTables(const LeagueSite& ls, const std::string& up);
// The latest week's scoreboard (scores, links to the box scores) and the standings beside it;
// `id` unique on its page, `level` the level of their headings.
std::string frontSection(const LeagueSite& ls, const std::string& up, const std::string& id,
                         int level);
// The score card of a scheduled game (teams 1-based, as the schedule numbers them): both sides
// with their scores, the winner's in bold, and its box score, as an item of a ul.games list.
std::string scheduledScoreCard(const LeagueSite& ls, int visitors, int home,
                               const std::optional<GameOutcome>& result, const std::string& up);
// <season>/week-*.html, round-*.html: a week's (or a playoff stage's) scoreboard, board `b` of
// scoreboards(ls) (pages/rounds.hpp).
std::string scoreboardPage(const LeagueSite& ls, std::size_t b);
// <season>/playoffs.html: the brackets drawn as a bracket, with seeds, scores, box scores and
// the champion.
std::string bracketPage(const LeagueSite& ls);
// <season>/championship.html: the final game: teams, score, line score, scoring, the game's
// leaders and its box score; or what is known of it before it is played.
std::string championshipPage(const LeagueSite& ls);
// The chart of every team's points for and against; `id` unique on its page.
std::string pointsChart(const LeagueSite& ls, const std::string& id);

} // namespace duv::site
