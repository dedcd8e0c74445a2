/*
 * Builds the site's HTML as strings, from the inside out: cells become rows, rows a table, and
 * finished pieces go into the page frame. Text is escaped once, by the caller, through escape or
 * escape437. After that render, page, note and the visible part of link paste what they are given
 * as it stands, so raw text handed to them could break the markup. The class names written here
 * are the ones the stylesheet at the end selects by, so the two have to change together. No
 * function keeps state between calls.
 */
#include "statsprog/site/html.hpp"

#include "common/cp437.hpp"
#include "common/picture.hpp"

namespace duv::site {

// Works byte by byte, which is sound for UTF-8: the bytes of a multi-byte character are all 128 or
// more, so none can be mistaken for one of the five special characters. Text must pass through
// once; a second pass would turn the & of an entity into another entity and show its code to the
// reader.
std::string escape(std::string_view utf8) {
    std::string out;
    // An eighth more than the input is room for a few entities without growing; a text with more
    // of them still works, as the string grows by itself.
    out.reserve(utf8.size() + utf8.size() / 8);
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // The cast matters where char is signed: a byte such as 0xC3 would be negative there,
            // count as less than 32 and be replaced, which would ruin accented letters. Newline
            // and tab stay; a carriage return is replaced like other control characters.
            if ((static_cast<unsigned char>(c) < 32 && c != '\n' && c != '\t') || c == 127)
                out += "\xEF\xBF\xBD";
            else
                out += c;
        }
    }
    return out;
}

// Converts first, then escapes. The other way round would not do, because escape lets bytes from
// 128 up through unchanged and takes them to be UTF-8 already.
std::string escape437(std::string_view cp437) {
    return escape(cp437ToUtf8(cp437));
}

// The singular is for exactly 1, so zero gives "0 teams". The caller passes both words, which
// allows irregular plurals; neither is escaped.
std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The text goes in unescaped so that it may hold links; the caller escapes any names in it.
std::string note(const std::string& html) {
    return "<p class=\"note\">" + html + "</p>\n";
}

// The two arguments are treated differently: href is escaped here and must come in raw, while html
// is pasted as it is and must be escaped already.
std::string link(std::string_view href, std::string_view html) {
    std::string s = "<a href=\"";
    s += escape(href);
    s += "\">";
    s += html;
    s += "</a>";
    return s;
}

namespace {

// Serves both body and foot rows. The first cell becomes a row header, which lets a screen reader
// name the row and lets the stylesheet keep that column in view on a phone.
void renderRow(std::string& s, const std::vector<TableCell>& row) {
    s += "<tr>";
    for (std::size_t i = 0; i < row.size(); ++i) {
        const TableCell& c = row[i];
        if (i == 0)
            s += c.text ? "<th scope=\"row\" class=\"t\">" : "<th scope=\"row\">";
        else
            s += c.text ? "<td class=\"t\">" : "<td>";
        s += c.html;
        // The closing tag is picked by the same test on i as the opening one; change both or the
        // tags no longer match.
        s += i == 0 ? "</th>" : "</td>";
    }
    s += "</tr>\n";
}

// The text of a piece of HTML as an attribute's value: its tags left out, its entities kept.
std::string withoutTags(std::string_view html) {
    std::string text;
    // True between a < and the next >. The caption is HTML whose text is already escaped, so a
    // bare < can be taken as the start of a tag, and running escape over it would encode its
    // entities a second time.
    bool inTag = false;
    for (char c : html) {
        // The double quote is the one character still to encode, since the attribute value stands
        // in double quotes. Quotes inside a tag vanish with the tag.
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c == '"' ? std::string("&quot;") : std::string(1, c);
    }
    return text;
}

} // namespace

// Caption, headings and cells are all HTML and are not escaped here. The caption is used twice: in
// full above the table, and without its tags as the name of the scrolling region.
std::string render(const Table& t) {
    // The box scrolls sideways on a narrow screen: a named region the keyboard can reach, so
    // that its hidden columns can be scrolled into view without a mouse.
    std::string s = "<div class=\"wide\" role=\"region\" tabindex=\"0\" aria-label=\"" +
                    withoutTags(t.caption) + "\"><table";
    // The class goes on the table, not on the box around it; rules such as the one for plays reach
    // the cells through it.
    if (!t.cssClass.empty()) s += " class=\"" + t.cssClass + "\"";
    s += ">\n<caption>" + t.caption + "</caption>\n<thead><tr>";
    // A column of running text gets a left-aligned heading, as its cells are.
    for (std::size_t i = 0; i < t.headings.size(); ++i) {
        // The first body row decides for its whole column, so the rows should agree on which cells
        // are text. With no rows, or a first row shorter than the headings, the heading gets no
        // class; the size tests also keep the index in range.
        const bool text = !t.rows.empty() && i < t.rows.front().size() && t.rows.front()[i].text;
        s += text ? "<th scope=\"col\" class=\"t\">" : "<th scope=\"col\">";
        s += t.headings[i] + "</th>";
    }
    s += "</tr></thead>\n<tbody>\n";
    for (const auto& row : t.rows) renderRow(s, row);
    s += "</tbody>\n";
    // Without totals no foot is written at all, so its heavy top border does not appear.
    if (!t.foot.empty()) {
        s += "<tfoot>\n";
        for (const auto& row : t.foot) renderRow(s, row);
        s += "</tfoot>\n";
    }
    s += "</table></div>\n";
    return s;
}

// The title is put both into the head and into the h1, unescaped. It should be escaped text
// without tags, because a browser shows tags inside the title element literally. nav must already
// carry its own way up to the root; the prefix made here is not applied to it.
std::string page(std::string_view title, int depth, std::string_view nav,
                 const std::vector<std::string>& crumbs, std::string_view body) {
    std::string up;
    // One step up for each directory: depth 3 gives "../../../", depth 0 gives nothing, so the
    // links work from the page's own place without knowing the site's address.
    for (int i = 0; i < depth; ++i) up += "../";
    std::string s = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                    "<meta name=\"generator\" content=\"duvstats site\">\n<title>";
    s += title;
    // Expects the text of styleSheet to be stored as style.css in the site's root directory.
    s += "</title>\n<link rel=\"stylesheet\" href=\"" + up + "style.css\">\n</head>\n<body>\n";
    s += "<header>\n";
    s += nav;
    // The link to the root is added here, so callers pass just the levels below it. An empty list
    // drops the whole line, that link included.
    if (!crumbs.empty()) {
        s += "<nav class=\"crumbs\" aria-label=\"Where this page lies\">" +
             link(up + "index.html", "All leagues");
        for (const std::string& c : crumbs) s += " &#8250; " + c;
        s += "</nav>\n";
    }
    s += "</header>\n<main>\n<h1>";
    s += title;
    s += "</h1>\n";
    s += body;
    // DUV_VERSION is joined to the neighbouring literals by the compiler, so it has to be defined
    // as a quoted string.
    s += "</main>\n<footer>Made by duvstats " DUV_VERSION " from the league's season files and "
         "game records.</footer>\n</body>\n</html>\n";
    return s;
}

// The view points at a string literal and stays valid for the whole run. The raw literal ends at
// the first closing parenthesis followed directly by a double quote, so the CSS must not contain
// that pair.
std::string_view styleSheet() {
    return R"(/* The league's web pages: one small stylesheet, readable from 360 px up. Names never break:
   a table too wide for the screen scrolls in its own box (.wide), its row names kept in view
   on a phone; only the text of plays wraps, between words. */
body { font-family: system-ui, -apple-system, "Segoe UI", sans-serif; color: #111;
  background: #fff; margin: 0 auto; max-width: 80rem; --pad: 1rem; padding: 0 var(--pad);
  line-height: 1.4; }
header { padding: 0 0 .4rem; border-bottom: 2px solid #111; }
header nav ul { list-style: none; margin: 0; padding: 0; display: flex; flex-wrap: wrap; }
nav.site { background: #111; margin: 0 calc(-1 * var(--pad)); padding: 0 .5rem; }
nav.site a { display: block; padding: .55rem .75rem; color: #fff; text-decoration: none;
  font-weight: 600; }
nav.site li:first-child a { font-weight: 800; letter-spacing: .04em; }
nav.site a.current, nav.site a:hover, nav.site a:focus { background: #3a3a3a;
  text-decoration: underline; }
nav.league { border-bottom: 1px solid #ccc; margin: 0 calc(-1 * var(--pad)); padding: 0 .5rem;
  background: #f2f2f2; }
nav.league a, nav.league .season { display: block; padding: .45rem .75rem; color: #0645ad; }
nav.league .season { color: #111; font-weight: 700; }
nav.league a.current { color: #111; font-weight: 700; text-decoration: none;
  box-shadow: inset 0 -3px 0 #111; }
nav.crumbs { font-size: .85rem; padding-top: .4rem; color: #333; }
footer { margin: 2rem 0 1rem; font-size: .85rem; color: #444; }
h1 { font-size: 1.5rem; margin: .75rem 0; }
h2 { font-size: 1.2rem; margin: 1.5rem 0 .5rem; border-bottom: 1px solid #999; }
h3 { font-size: 1.05rem; margin: 1rem 0 .4rem; }
a { color: #0645ad; }
ul.links { padding-left: 1.2rem; }
ul.links a { display: inline-block; min-width: 1.5rem; min-height: 1.5rem; line-height: 1.5rem; }
ul.weeks { list-style: none; padding-left: 0; }
ul.weeks li { display: inline-block; margin: 0 .8rem .3rem 0; }
.wide { overflow-x: auto; margin: .5rem 0 1rem; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
caption { text-align: left; font-weight: bold; padding: .25rem 0; }
th, td { padding: .2rem .5rem; border-bottom: 1px solid #ccc; text-align: right;
  white-space: nowrap; vertical-align: top; }
thead th { border-bottom: 2px solid #111; white-space: normal; }
th[scope=row], thead th:first-child, .t { text-align: left; }
tbody th { font-weight: normal; }
.plays td.t { white-space: normal; min-width: 12rem; }
.small { font-size: .85em; color: #333; }
.nw { white-space: nowrap; }
tfoot th, tfoot td { border-top: 2px solid #111; font-weight: bold; }
.note { font-style: italic; color: #333; }
figure { margin: 1rem 0; }
figure svg { font-family: sans-serif; font-size: 14px; display: block; width: 100%; max-width: 40rem; height: auto; }
figcaption { font-size: .9rem; }
.pair { display: flex; flex-wrap: wrap; gap: 0 2rem; }
ul.inline { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: .25rem 1.25rem; }
.front { display: grid; grid-template-columns: minmax(0, 1fr); gap: 0 2rem; }
.front .standings table { width: 100%; }
ul.games { list-style: none; padding: 0; margin: .5rem 0; display: grid; gap: .6rem;
  grid-template-columns: repeat(auto-fill, minmax(13rem, 1fr)); }
li.game { border: 1px solid #bbb; border-radius: .4rem; padding: .4rem .6rem; }
li.game .line { display: flex; justify-content: space-between; align-items: center;
  gap: .5rem; padding: .15rem 0; }
li.game .pts { font-size: 1.25rem; font-variant-numeric: tabular-nums; }
li.game .won .pts { font-weight: 800; }
li.game .box { font-size: .85rem; border-top: 1px solid #ddd; margin-top: .2rem;
  padding-top: .2rem; }
.charts { display: grid; grid-template-columns: minmax(0, 1fr); gap: 0 2rem; }
.columns { display: grid; gap: 0 2rem; grid-template-columns: repeat(auto-fill, minmax(18rem, 1fr)); }
ul.teams { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: .5rem; }
ul.teams a.team { padding: .3rem .7rem; font-size: 1.05rem; }
@media (min-width: 62rem) {
  .front { grid-template-columns: minmax(0, 3fr) minmax(0, 2fr); }
  .charts { grid-template-columns: minmax(0, 1fr) minmax(0, 1fr); }
}
a.team { display: inline-block; padding: 0 .4em; border-radius: .25em; font-weight: 600;
  text-decoration: none; white-space: nowrap; }
a.team:hover, a.team:focus { text-decoration: underline; }
.banner { display: flex; flex-wrap: wrap; justify-content: space-between; gap: .5rem;
  padding: .6rem 1rem; border-radius: .4rem; font-size: 1.15rem; font-weight: 600; }
.matchup { display: flex; flex-wrap: wrap; gap: .5rem; margin: .75rem 0; }
.matchup .side { flex: 1 1 16rem; display: flex; align-items: baseline; gap: .75rem;
  padding: .75rem 1rem; border-radius: .4rem; }
.matchup .where { font-size: .8rem; text-transform: uppercase; letter-spacing: .05em; }
.matchup .name { flex: 1; font-size: 1.2rem; font-weight: 600; }
.matchup .score { font-size: 2rem; font-variant-numeric: tabular-nums; }
.matchup .won { font-weight: 800; }
ul.profile { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: .5rem 1.75rem;
  margin: .75rem 0; }
ul.profile .term { display: block; font-size: .8rem; text-transform: uppercase;
  letter-spacing: .04em; color: #333; }
ul.profile .value { font-size: 1.1rem; font-weight: 600; }
nav.pager .steps { margin: .25rem 0 .75rem; }
.bracket { display: flex; flex-direction: column; gap: 1rem; margin: 1rem 0; }
.bracket .stage h2 { font-size: 1rem; margin: 0 0 .5rem; }
ul.matches { list-style: none; padding: 0; margin: 0; display: flex; flex-direction: column;
  justify-content: space-around; gap: 1rem; flex: 1; }
li.match { position: relative; border: 1px solid #888; border-radius: .4rem;
  padding: .3rem .6rem; background: #fff; }
li.match .round-name { margin: 0 0 .2rem; font-size: .8rem; text-transform: uppercase;
  letter-spacing: .04em; color: #333; }
li.match .line { display: flex; align-items: center; gap: .5rem; padding: .15rem 0; }
li.match .seed { min-width: 1.2em; font-size: .85rem; color: #333; text-align: right; }
li.match .tbd { font-style: italic; color: #333; }
li.match .pts { margin-left: auto; font-size: 1.15rem; font-variant-numeric: tabular-nums; }
li.match .won .pts { font-weight: 800; }
li.match .box { font-size: .85rem; border-top: 1px solid #ddd; margin-top: .2rem;
  padding-top: .2rem; }
.bracket .champion .trophy { font-size: 1.3rem; font-weight: 700; border: 2px solid #111;
  border-radius: .4rem; padding: .6rem .8rem; margin: 0; }
@media (min-width: 48rem) {
  .bracket { flex-direction: row; align-items: stretch; gap: 2rem; }
  .bracket .stage { flex: 1 1 0; min-width: 0; display: flex; flex-direction: column; }
  .bracket .champion { justify-content: center; }
  .bracket .stage:not(.champion) li.match::after { content: ""; position: absolute;
    left: 100%; top: 50%; width: 2rem; border-top: 2px solid #888; }
}
@media print {
  a.team, .banner, .matchup .side { background: none !important; color: #000 !important;
    border: 1px solid #000; }
  nav.site, nav.league { display: none; }
}
@media (max-width: 40rem) {
  body { --pad: .4rem; }
  nav.site a, nav.league a, nav.league .season { padding: .4rem .5rem; }
  .matchup .side { padding: .5rem .75rem; }
  .matchup .score { font-size: 1.6rem; }
  th, td { padding: .15rem .3rem; }
  .plays td.t { min-width: 9rem; }
  .wide tbody th, .wide tfoot th { position: sticky; left: 0; background: #fff; z-index: 1; }
}
)";
}

std::string figure(double value, int decimals) {
    // Twelve places before the point leave the formatter room for large totals; the unused ones
    // come back as blanks and are cut off below.
    std::string picture(12, '#');
    // The point is added just for a positive count: 2 decimals append ".##", while 0 or less
    // leaves a whole number without a trailing point.
    if (decimals > 0) picture += "." + std::string(static_cast<std::size_t>(decimals), '#');
    std::string text = usingNumber(picture, value);
    // Relies on the formatter writing at least one character that is not a blank; a blank text
    // would make substr throw.
    return text.substr(text.find_first_not_of(' '));
}

// Multiplies before rounding, so the one decimal belongs to the percentage: 2/3 becomes 66.666...
// and then 66.7. The result holds an entity and is HTML, so it must not go through escape again.
std::string percentage(double fraction) {
    return figure(fraction * 100.0, 1) + "&#160;%";
}

} // namespace duv::site
