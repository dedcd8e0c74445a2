// The progress line of long work (common/progress.hpp).
#include "common/progress.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace duv {

namespace {

using Duration = std::chrono::steady_clock::duration;

// How often the clock is read while the line is on: about every hundredth of a second.
constexpr Duration lookEvery = std::chrono::milliseconds(10);

std::string fixedText(double value, int decimals) {
    char buf[32];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

// "0:19", "12:05", "3:07:45"
std::string clockText(std::uint64_t seconds) {
    auto two = [](std::uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    const std::uint64_t hours = seconds / 3600, minutes = seconds / 60 % 60;
    return hours > 0 ? std::to_string(hours) + ":" + two(minutes) + ":" + two(seconds % 60)
                     : std::to_string(minutes) + ":" + two(seconds % 60);
}

} // namespace

bool progressOnTerminal(const std::ostream& err, bool wanted) {
    return wanted && &err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
}

void Progress::output(std::ostream& out) {
    out_ = &out;
    struct stat st {};
    outputOnScreen_ =
        &out == &std::cout && ::fstat(STDOUT_FILENO, &st) == 0 &&
        (::isatty(STDOUT_FILENO) == 1 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

std::string progressText(std::string_view what, std::uint64_t done, std::uint64_t total,
                         Duration elapsed) {
    std::string text = std::to_string(done) + "/" + std::to_string(total) + " ";
    text += what;
    // Whole percent, rounded down: 100% only once everything is done.
    const std::uint64_t percent =
        done >= total ? 100 : static_cast<std::uint64_t>(100.0 * double(done) / double(total));
    text += "  " + std::to_string(percent) + "%";
    if (done == 0 || elapsed < Progress::interval) return text;
    const double rate = double(done) / std::chrono::duration<double>(elapsed).count();
    text += "  " + fixedText(rate, rate < 9.95 ? 1 : 0) + "/s";
    if (done < total)
        text += "  " +
                clockText(static_cast<std::uint64_t>(std::ceil(double(total - done) / rate))) +
                " left";
    return text;
}

Progress::Progress(std::ostream& err, bool enabled, std::string what, std::uint64_t total,
                   Clock clock)
    : err_(err), enabled_(enabled), what_(std::move(what)), total_(total),
      clock_(clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now)) {
    begin();
}

Progress::~Progress() {
    clear();
}

void Progress::restart(std::string what, std::uint64_t total) {
    what_ = std::move(what);
    total_ = total;
    begin();
}

void Progress::begin() {
    done_ = lookedAt_ = 0;
    if (!enabled_) return;
    start_ = lastLook_ = clock_();
    stride_ = 1;
    nextLook_ = 1;
}

void Progress::look() {
    const auto now = clock_();
    const Duration since = now - lastLook_;
    // The next reading as many units on as took about lookEvery so far, growing at most
    // twofold a reading (a slower stretch of the work is caught at the next one).
    const double units = double(done_ - lookedAt_);
    std::uint64_t stride = stride_ * 2;
    if (since > Duration::zero())
        stride = std::min(stride, static_cast<std::uint64_t>(units * double(lookEvery.count()) /
                                                             double(since.count())));
    stride_ = std::max<std::uint64_t>(stride, 1);
    nextLook_ = done_ + stride_;
    lookedAt_ = done_;
    lastLook_ = now;
    if (!drawn_ || now - lastDraw_ >= interval) draw(now);
}

void Progress::draw(std::chrono::steady_clock::time_point now) {
    if (out_) out_->flush();
    const std::string text = progressText(what_, done_, total_, now - start_);
    // Over a longer line drawn before, the rest is blanked.
    std::string line = "\r" + text;
    if (text.size() < width_) line.append(width_ - text.size(), ' ');
    width_ = std::max(width_, text.size());
    // One insertion: a message filter on the stream passes a line that starts with a carriage
    // return as it is.
    err_ << line << std::flush;
    drawn_ = shown_ = true;
    lastDraw_ = now;
}

void Progress::erase() {
    err_ << ("\r" + std::string(width_, ' ') + "\r") << std::flush;
    shown_ = false;
    width_ = 0;
}

} // namespace duv
