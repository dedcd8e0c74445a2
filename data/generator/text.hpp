#pragma once
// The data generator's text output for the files other than the team files (those are
// common/team_file.hpp's): items, CR LF line ends.
#include <string>
#include <string_view>
#include <vector>

namespace duv::datagen {

class Writer {
  public:
    void line(std::string_view s);
    // A whole number on a line.
    void number(long v);
    // A text item as textItem writes it: quoted when it holds a comma or starts or ends with
    // a blank (the readers drop an unquoted text's outer blanks). Season files use the same
    // form for names.
    void text(std::string_view s);
    // Items on one line, separated by commas.
    void items(const std::vector<std::string>& v);
    // Whole numbers on one line, separated by commas.
    void numbers(const std::vector<int>& v);
    // The statistics files' number form: blank (or minus), digits, blank.
    void statNumber(long v);
    const std::string& str() const { return out_; }

  private:
    std::string out_;
};

} // namespace duv::datagen
