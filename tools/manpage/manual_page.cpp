/*
 * Builds a manual page by walking the hand-written text line by line and putting roff made from
 * the command line parser in place of its markers. manualPage sets up the parser and a PageParts
 * over it, then expand copies plain lines with their words filled in, asks PageParts for generated
 * sections and calls itself for included parts. A last scan over the finished text refuses words
 * that got no value. Help texts, names and examples pass through roffText, while hand-written
 * lines and word values go in as raw roff.
 */
#include "tools/manpage/manual_page.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace duv {

// The text is taken to begin a line, so a leading '.' or '\'' is guarded even when the caller puts
// it after other text; "\&" has no width and does not show there. For example ".a-b" becomes
// "\&.a\-b".
std::string roffText(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        lineStart = c == '\n';
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

namespace {

std::string bold(std::string_view text) {
    return "\\fB" + roffText(text) + "\\fR";
}

std::string italic(std::string_view text) {
    return "\\fI" + roffText(text) + "\\fR";
}

// The value an option takes, as its help shows it ("N"), without the parser's list of choices.
std::string valueName(const CLI::Option* opt) {
    // A type size of 0 marks a flag, which takes no value; the empty result makes optionTag leave
    // the value out.
    if (opt->get_type_size() == 0) return {};
    std::string type = opt->get_type_name();
    // A type name like "MODE:{a,b}" is cut to "MODE". Without a colon find gives npos and substr
    // keeps the whole name.
    return type.substr(0, type.find(':'));
}

bool repeats(const CLI::Option* opt) {
    // CLI11 uses this number as the upper limit of an option that accepts any count of values. It
    // comes from the library's detail namespace, so check it when CLI11 is upgraded.
    return opt->get_expected_max() == CLI::detail::expected_max_vector_size;
}

// An option as it is typed: "\fB\-h\fR, \fB\-\-help\fR", "\fB\-\-games\fR \fIN\fR", "\fIFILE\fR".
std::string optionTag(const CLI::Option* opt) {
    // A positional argument is shown by its bare name, so it returns before dashes are added.
    if (opt->get_positional()) return italic(opt->get_name(true, false));
    std::string tag;
    for (const std::string& s : opt->get_snames()) tag += (tag.empty() ? "" : ", ") + bold("-" + s);
    for (const std::string& l : opt->get_lnames())
        tag += (tag.empty() ? "" : ", ") + bold("--" + l);
    if (const std::string value = valueName(opt); !value.empty()) tag += " " + italic(value);
    if (repeats(opt)) tag += " ...";
    return tag;
}

std::string optionEntry(const CLI::Option* opt) {
    // .TP takes the next line as the tag and what follows as the indented body, so the tag has to
    // stay on one line.
    return ".TP\n" + optionTag(opt) + (opt->get_required() ? " (required)" : "") + "\n" +
           roffText(opt->get_description()) + "\n";
}

std::string exampleEntries(const std::vector<Example>& examples) {
    std::string out;
    for (const Example& e : examples)
        out += ".TP\n" + bold(e.command) + "\n" + roffText(e.what) + "\n";
    return out;
}

// The commands of a parser's program grouped by task, the groups in the order they first
// appear (as --help lists them); the option groups of a command.
std::vector<const CLI::App*> commandsOf(const CLI::App& app) {
    std::vector<const CLI::App*> commands;
    // An empty filter makes CLI11 return every subcommand defined, not just those parsed, which
    // matters because nothing is parsed here. Option groups are subcommands without a name, and
    // optionGroupsOf picks those out.
    for (const CLI::App* sub : app.get_subcommands({}))
        if (!sub->get_name().empty()) commands.push_back(sub);
    std::vector<std::string> groups;
    for (const CLI::App* command : commands)
        if (std::find(groups.begin(), groups.end(), command->get_group()) == groups.end())
            groups.push_back(command->get_group());
    // Stable, so commands keep their order within a group: a (G1), b (G2), c (G1) becomes a, c, b.
    // commands() relies on groups being contiguous, as it starts a heading at each change of
    // group.
    std::stable_sort(commands.begin(), commands.end(),
                     [&groups](const CLI::App* a, const CLI::App* b) {
                         return std::find(groups.begin(), groups.end(), a->get_group()) <
                                std::find(groups.begin(), groups.end(), b->get_group());
                     });
    return commands;
}

std::vector<const CLI::App*> optionGroupsOf(const CLI::App& command) {
    std::vector<const CLI::App*> groups;
    for (const CLI::App* sub : command.get_subcommands({}))
        if (sub->get_name().empty()) groups.push_back(sub);
    return groups;
}

// The options --help shows (a hidden option has no group).
std::vector<const CLI::Option*> ownOptions(const CLI::App& app) {
    std::vector<const CLI::Option*> options;
    for (const CLI::Option* opt : app.get_options())
        if (opt != app.get_help_all_ptr() && !opt->get_group().empty()) options.push_back(opt);
    return options;
}

// Compares names and description rather than pointers, since the program and its commands hold
// separate option objects. An option whose help differs in one command therefore counts as a
// different option.
bool sameOption(const CLI::Option* a, const CLI::Option* b) {
    return a->get_name(true, true) == b->get_name(true, true) &&
           a->get_description() == b->get_description();
}

// The page's generated parts, from the program's parser.
class PageParts {
  public:
    // Keeps references to the program and the parser's app, so both must outlive this object.
    PageParts(const Program& program, const CLI::App& app)
        : name_(program.main.name), program_(program), app_(app), commands_(commandsOf(app)) {
        // The program's options every command takes as they are (--dir, --help): listed once.
        for (const CLI::Option* opt : ownOptions(app_)) {
            // all_of is true for an empty list, so without the first test a program without
            // commands would have all its options marked as shared.
            const bool everywhere =
                !commands_.empty() &&
                std::all_of(commands_.begin(), commands_.end(), [opt](const CLI::App* c) {
                    const std::vector<const CLI::Option*> options = ownOptions(*c);
                    return std::any_of(options.begin(), options.end(),
                                       [opt](const CLI::Option* o) { return sameOption(o, opt); });
                });
            if (everywhere) shared_.push_back(opt);
        }
    }

    std::string synopsis() const {
        std::string out = bold(name_) + " [" + italic("OPTIONS") + "]\n";
        for (const CLI::App* command : commands_) out += ".br\n" + commandLine(*command) + "\n";
        return out;
    }

    std::string description() const { return roffText(program_.main.help) + "\n"; }

    std::string options() const {
        std::string out;
        for (const CLI::Option* opt : ownOptions(app_)) out += optionEntry(opt);
        return out;
    }

    std::string commands() const {
        std::string out;
        if (!shared_.empty()) {
            std::string names;
            // Joins the names as prose: two give "a and b", three give "a, b and c".
            for (std::size_t i = 0; i < shared_.size(); ++i)
                names += (i == 0                    ? ""
                          : i + 1 == shared_.size() ? " and "
                                                    : ", ") +
                         optionTag(shared_[i]);
            // .BR alternates bold and roman without spaces between its arguments, giving a bold
            // OPTIONS directly followed by ")."; as a request it must start its own line.
            out += "Every command also takes " + names + " (see\n.BR OPTIONS ).\n";
        }
        // Starts empty, so a command with an empty group name at the front gets no heading.
        std::string group;
        for (const CLI::App* command : commands_) {
            if (command->get_group() != group) {
                group = command->get_group();
                out += ".SS " + roffText(group) + "\n";
            }
            out += commandEntry(*command);
        }
        return out;
    }

    std::string examples() const { return exampleEntries(program_.main.examples); }

  private:
    // "duvstats zero [OPTIONS] (--team T | --all)": the command with what it cannot go without.
    std::string commandLine(const CLI::App& command) const {
        std::string out = bold(name_ + " " + command.get_name()) + " [" + italic("OPTIONS") + "]";
        for (const CLI::Option* opt : ownOptions(command))
            if (opt->get_required() && opt->nonpositional()) out += " " + optionTag(opt);
        for (const CLI::App* group : optionGroupsOf(command)) {
            // A group that demands nothing is already covered by [OPTIONS].
            if (group->get_require_option_min() == 0) continue;
            std::string choice;
            for (const CLI::Option* opt : ownOptions(*group))
                if (opt != group->get_help_ptr())
                    choice += (choice.empty() ? "" : " | ") + optionTag(opt);
            out += " (" + choice + ")";
        }
        // Positional arguments come last, after the named options and choices, and the optional
        // ones stand in brackets.
        for (const CLI::Option* opt : ownOptions(command))
            if (opt->get_positional())
                out += " " + (opt->get_required() ? optionTag(opt) : "[" + optionTag(opt) + "]");
        return out;
    }

    // The .RS opened here indents the options, groups and examples below the command's help. It
    // must be matched by the .RE at the end, or the following commands would be indented ever
    // deeper.
    std::string commandEntry(const CLI::App& command) const {
        std::string out =
            ".TP\n" + commandLine(command) + "\n" + roffText(command.get_description()) + "\n.RS\n";
        std::string options;
        for (const CLI::Option* opt : ownOptions(command)) {
            // Options every command takes are named once at the top of the section, so they are
            // skipped here.
            const bool isShared =
                std::any_of(shared_.begin(), shared_.end(),
                            [opt](const CLI::Option* s) { return sameOption(opt, s); });
            if (!isShared) options += optionEntry(opt);
        }
        if (!options.empty()) out += ".PP\nOptions:\n" + options;
        for (const CLI::App* group : optionGroupsOf(command)) {
            out += ".PP\n" + roffText(group->get_group());
            if (group->get_require_option_min() == 1 && group->get_require_option_max() == 1)
                out += ", exactly one of";
            out += ":\n";
            for (const CLI::Option* opt : ownOptions(*group))
                if (opt != group->get_help_ptr()) out += optionEntry(opt);
        }
        // Examples are in the program's table and not in the parser, so the row is looked up by
        // name; a command without a row just gets no examples.
        const auto row =
            std::find_if(program_.commands.begin(), program_.commands.end(),
                         [&command](const Command& c) { return c.name == command.get_name(); });
        if (row != program_.commands.end() && !row->examples.empty())
            out += ".PP\nExamples:\n" + exampleEntries(row->examples);
        return out + ".RE\n";
    }

    std::string name_;
    const Program& program_;
    const CLI::App& app_;
    std::vector<const CLI::App*> commands_;
    std::vector<const CLI::Option*> shared_;
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the inserted text, so a value that contains its own marker cannot
    // loop forever. The text searched for must not be empty; withWords passes at least the two at
    // signs.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

using Words = std::map<std::string, std::string>;

std::string withWords(std::string line, const Words& words) {
    // Words are replaced in name order, so a value holding the marker of a later name has that
    // filled in too, but not that of an earlier one.
    for (const auto& [name, value] : words) line = replaceAll(line, "@" + name + "@", value);
    return line;
}

std::string expand(const std::string& page, const PageParts& parts, const ManualPart& part,
                   const Words& words, int depth) {
    // The page itself is depth 0 and parts may nest to depth 8; a part that includes itself ends
    // here instead of recursing without limit.
    if (depth > 8) throw std::runtime_error("hand-written parts include each other");
    std::string out;
    std::size_t pos = 0;
    while (pos < page.size()) {
        std::size_t eol = page.find('\n', pos);
        // A last line without a newline is still handled, and gets one in the output.
        if (eol == std::string::npos) eol = page.size();
        const std::string line = page.substr(pos, eol - pos);
        pos = eol + 1;
        // The second at sign must be the last character, so "@A@ and @B@" is an ordinary line with
        // two words in it, and "@@" is too short to be a marker.
        const bool marker = line.size() > 2 && line.front() == '@' && line.back() == '@' &&
                            line.find('@', 1) == line.size() - 1;
        if (!marker) {
            out += withWords(line, words) + "\n";
            continue;
        }
        const std::string name = line.substr(1, line.size() - 2);
        // Section names are tested before the words, so a word called OPTIONS cannot replace the
        // section when it stands alone on a line. An included name is what follows "include ", and
        // a word alone on its line is inserted as it is, without a further pass.
        if (name == "SYNOPSIS")
            out += parts.synopsis();
        else if (name == "DESCRIPTION")
            out += parts.description();
        else if (name == "OPTIONS")
            out += parts.options();
        else if (name == "COMMANDS")
            out += parts.commands();
        else if (name == "EXAMPLES")
            out += parts.examples();
        else if (name.rfind("include ", 0) == 0)
            out += expand(part(name.substr(8)), parts, part, words, depth + 1);
        else if (words.count(name))
            out += words.at(name) + "\n";
        else
            throw std::runtime_error("unknown marker " + line);
    }
    return out;
}

} // namespace

std::string manualPage(const Program& program, const std::string& page, const ManualPart& part,
                       const std::map<std::string, std::string>& words) {
    // Has to live as long as parts, which refers to its app.
    CommandLineParser parser(program);
    const PageParts parts(program, parser.app());
    Words all = words;
    // Set on the copy after the caller's words, so it wins over a VERSION given by the caller.
    all["VERSION"] = versionText(program.main.name);
    const std::string text = expand(page, parts, part, all, 0);
    // A marker left in the text is a word the build did not give.
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        const std::size_t end = text.find('@', at + 1);
        if (end == std::string::npos) break;
        const std::string name = text.substr(at + 1, end - at - 1);
        if (!name.empty() &&
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") == std::string::npos)
            throw std::runtime_error("no value for @" + name + "@");
    }
    return text;
}

} // namespace duv
