// Every player of a season from A to Z by surname, with his team.
#include "statsprog/site/pages/pages.hpp"

#include "statsprog/site/pages/layout.hpp"

#include <algorithm>
#include <map>

namespace duv::site {

namespace {

// A name's last word in capitals, then the whole name: the order of a list by surname.
std::string surnameKey(const std::string& name) {
    // "Joe Smith" followed by blanks has its last letter at 8 and the space before the surname at
    // 3, so five characters from 4 give "Smith" and the key starts "SMITH JOE SMITH". The whole
    // name after the surname orders players who share it. An empty or blank name has no last word
    // and is used as it is.
    std::string last = name;
    const std::size_t end = name.find_last_not_of(' ');
    if (end != std::string::npos) {
        const std::size_t space = name.find_last_of(' ', end);
        last = name.substr(space == std::string::npos ? 0 : space + 1,
                           end - (space == std::string::npos ? 0 : space + 1) + 1);
    }
    std::string key = last + " " + name;
    // Only the plain letters a to z are raised; accented letters keep their code page 437 bytes,
    // so a surname starting with one is listed under "Other".
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

} // namespace

std::string playersPage(const LeagueSite& ls) {
    struct Entry {
        std::string key;
        int team, player;
    };
    // byLetter keeps pointers into this vector, so it must not grow or be reordered once the
    // grouping below has begun.
    std::vector<Entry> all;
    for (int i = 0; i < ls.teamCount(); ++i)
        for (int p = 1; p <= ls.season(i).playerCount(); ++p)
            all.push_back(
                {surnameKey(ls.season(i).seasonPlayerName[static_cast<std::size_t>(p)]), i, p});
    // The stable sort leaves players with equal keys in team order, then roster order.
    std::stable_sort(all.begin(), all.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // The players by the letter their surname starts with; "#" for any other first sign.
    std::map<char, std::vector<const Entry*>> byLetter;
    // Walking the sorted list keeps each letter's players in order. The map sorts by character,
    // and "#" comes before "A", so "Other" is the first section.
    for (const Entry& e : all) {
        const char c = e.key.empty() ? '#' : e.key.front();
        byLetter[c >= 'A' && c <= 'Z' ? c : '#'].push_back(&e);
    }
    std::string body;
    if (all.empty()) {
        body = note("No players on any roster yet.");
    } else {
        body = "<p>" + plural(static_cast<long>(all.size()), "player", "players") + " of " +
               plural(ls.teamCount(), "team", "teams") +
               " by surname.</p>\n<ul class=\"links weeks letters\">";
        // Gives the id used by both the letter links and the section headings; the two have to
        // agree for the jumps to work.
        auto anchor = [](char c) {
            return c == '#' ? std::string("other") : std::string("letter-") + c;
        };
        for (const auto& [c, list] : byLetter)
            body +=
                "<li>" + link("#" + anchor(c), c == '#' ? "Other" : std::string(1, c)) + "</li>";
        body += "</ul>\n<div class=\"columns\">\n";
        for (const auto& [c, list] : byLetter) {
            const std::string letter = c == '#' ? "Other" : std::string(1, c);
            body += "<section>\n<h2 id=\"" + anchor(c) + "\">" + letter + "</h2>\n";
            Table t;
            t.caption = "Players: " + letter;
            t.headings = {"Player", "Team"};
            for (const Entry* e : list)
                t.rows.push_back(
                    {TableCell(
                         playerLink(
                             ls, e->team, e->player, "",
                             escape437(ls.season(e->team)
                                           .seasonPlayerName[static_cast<std::size_t>(e->player)])),
                         true),
                     TableCell(teamLink(ls, e->team, ""), true)});
            body += render(t) + "</section>\n";
        }
        body += "</div>\n";
    }
    return page(seasonTitle(ls, "Players A&#8211;Z: " + escape437(ls.data.league.name)), ls.depth,
                navBar(ls, Section::players), leagueCrumbs(ls), body);
}

} // namespace duv::site
