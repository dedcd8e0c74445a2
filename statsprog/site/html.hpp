#pragma once
// The pieces every page of the web site is made of: escaped text, tables with captions and
// header cells, the page frame and the one stylesheet.
#include <string>
#include <string_view>
#include <vector>

namespace duv::site {

// UTF-8 text made safe for HTML text and quoted attribute values: & < > " ' as entities,
// control characters (and DEL) as U+FFFD.
std::string escape(std::string_view utf8);
// Code page 437 text (the data files' names) as escaped UTF-8.
std::string escape437(std::string_view cp437);

// "1 team", "2 teams".
std::string plural(long n, const char* one, const char* many);

// A paragraph of the note class: a remark about what a page cannot show yet (HTML).
std::string note(const std::string& html);

// A link; `href` is a relative path the site writes (no escaping needed beyond quotes).
std::string link(std::string_view href, std::string_view html);

// One cell: its HTML and whether it holds running text (left-aligned, may wrap) rather than
// a figure.
struct TableCell {
    std::string html;
    bool text = false;
    TableCell(std::string h, bool isText = false) : html(std::move(h)), text(isText) {}
    TableCell(const char* h) : html(h) {}
};

// A table: caption, column headings, rows whose first cell is the row's header cell, and
// rows for the foot (totals). Wrapped so a wide table scrolls by itself on a narrow screen, in a
// region the keyboard reaches, named by the caption's text.
struct Table {
    std::string caption;               // HTML
    std::vector<std::string> headings; // HTML
    std::vector<std::vector<TableCell>> rows;
    std::vector<std::vector<TableCell>> foot;
    std::string cssClass;
};
std::string render(const Table& t);

// A whole page: `depth` is how many directories below the site's root it lies (for the
// stylesheet and the links of the navigation line), `nav` the navigation bar (HTML), `crumbs`
// the links of the line that says where the page lies (HTML; none: no such line).
std::string page(std::string_view title, int depth, std::string_view nav,
                 const std::vector<std::string>& crumbs, std::string_view body);

// The site's stylesheet.
std::string_view styleSheet();

// A figure the way the statistics screens print it, without leading blanks: `decimals`
// places, rounded by the screens' picture formatter.
std::string figure(double value, int decimals = 0);
// A fraction as a fan reads a percentage: one decimal and the sign after a non-breaking space
// (0.536: "53.6&#160;%").
std::string percentage(double fraction);

} // namespace duv::site
