// The scoring summary in a fan's words: "L. YARSON 12-yard pass from V. PENLEY (V. MILHAM
// convert)", "V. MILHAM 34-yard field goal", "Single by P. UNTER", "Safety touch". A record
// that does not say how a touchdown came (older ones) reads "Touchdown by L. YARSON".
#include "statsprog/site/pages/scoring.hpp"

#include "season/boxscore.hpp"
#include "statsprog/site/pages/layout.hpp"
#include "statsprog/site/pages/pages.hpp"

namespace duv::site {

namespace {

std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// "12-yard " when the record gives the distance, else "".
std::string distance(const ScoringPlay& s) {
    return s.yards >= 0 ? std::to_string(s.yards) + "-yard " : std::string();
}

bool isConvert(const ScoringPlay& s) {
    return s.kind == "convert" || s.kind == "two-point convert";
}

// What follows a touchdown's own words for the convert after it: " (V. MILHAM convert)".
std::string convertNote(const ScoringPlay& c) {
    if (c.kind == "two-point convert") return " (two-point convert)";
    return c.scorer.empty() ? std::string(" (convert)") : " (" + escape(c.scorer) + " convert)";
}

// `text` (escaped text, no markup) with each word that holds a hyphen kept on one line: a
// narrow column would break "12-yard" or "kick-off" after the hyphen.
std::string hyphensKept(const std::string& text) {
    std::string out, word;
    auto flush = [&] {
        out +=
            word.find('-') != std::string::npos ? "<span class=\"nw\">" + word + "</span>" : word;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

} // namespace

std::string scoringPlayText(const ScoringPlay& s) {
    const std::string scorer = escape(s.scorer);
    if (s.kind == "touchdown" && !s.how.empty() && !s.scorer.empty()) {
        std::string text = scorer + " " + distance(s) + escape(s.how);
        if (!s.passer.empty()) text += " from " + escape(s.passer);
        return text;
    }
    if (s.kind == "field goal" && s.yards >= 0 && !s.scorer.empty())
        return scorer + " " + distance(s) + "field goal";
    // The record's kind is the calm name of the score; the game's own message (its capitals
    // and exclamation marks) stays in the play-by-play.
    std::string play = escape(capitalised(s.kind.empty() ? std::string("score") : s.kind));
    if (!s.scorer.empty()) play += " by " + scorer;
    return play;
}

std::vector<ScoringLine> scoringLines(const std::vector<ScoringPlay>& scoring) {
    std::vector<ScoringLine> lines;
    for (std::size_t k = 0; k < scoring.size(); ++k) {
        const ScoringPlay& s = scoring[k];
        ScoringLine line{&s, scoringPlayText(s), s.visitorsScore, s.homeScore};
        // The convert after a touchdown goes with it, as fans read it.
        if (s.kind == "touchdown" && k + 1 < scoring.size() && isConvert(scoring[k + 1]) &&
            scoring[k + 1].team == s.team) {
            const ScoringPlay& c = scoring[++k];
            line.html += convertNote(c);
            line.visitorsScore = c.visitorsScore;
            line.homeScore = c.homeScore;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string scoringTable(const std::vector<ScoringPlay>& scoring, const std::string& visitorsHtml,
                         const std::string& homeHtml) {
    Table t;
    t.caption = "Scoring plays";
    t.cssClass = "plays";
    t.headings = {"Time", "Team", "Play", "Score"};
    for (const ScoringLine& l : scoringLines(scoring))
        t.rows.push_back({periodLabel(l.score->quarter) + " " + escape(l.score->clock),
                          TableCell(l.score->team == "home" ? homeHtml : visitorsHtml, true),
                          TableCell(hyphensKept(l.html), true),
                          scoreText(l.visitorsScore, l.homeScore)});
    return render(t);
}

} // namespace duv::site
