/*
 * Builds the output in one string, each method ending in line(), which adds the line end.
 */
#include "data/generator/text.hpp"

#include "common/datareader.hpp"

namespace duv::datagen {

void Writer::line(std::string_view s) {
    out_ += s;
    out_ += "\r\n";
}

void Writer::number(long v) {
    line(std::to_string(v));
}

void Writer::text(std::string_view s) {
    line(textItem(s));
}

// An empty list still writes an empty line.
void Writer::items(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
    line(s);
}

void Writer::numbers(const std::vector<int>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    line(s);
}

// 7 becomes " 7 " and -7 becomes "-7 ".
void Writer::statNumber(long v) {
    line((v < 0 ? "" : " ") + std::to_string(v) + " ");
}

} // namespace duv::datagen
