#include "run/posting_cuts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "engine/mealmaster_layout.h"
#include "engine/text_code.h"

namespace lw {

namespace {

// The input is read in blocks of this size.
constexpr size_t kScanBlock = 1 << 20;

bool BeginsWith(std::string_view line, std::string_view separator) {
  return !separator.empty() && line.size() >= separator.size() && line[0] == separator[0] &&
         line.compare(0, separator.size(), separator) == 0;
}

// The posting reader's way through the lines, as far as it decides where
// postings begin and end, how they count and which code they read in.
class ReaderModel {
 public:
  ReaderModel(std::string_view separator, int64_t piece_bytes,
              const std::function<bool(const ReaderState&)>& at_cut)
      : separator_(separator), piece_bytes_(piece_bytes), at_cut_(at_cut) {
    BeginPosting(std::string(), false);
  }

  // One input line from `start` to `next` (the byte after its line end);
  // `high`: it holds a byte above 127. False once the cuts are not wanted.
  bool Line(std::string_view line, bool high, int64_t start, int64_t next) {
    ++lines_;
    bytes_ += static_cast<int64_t>(line.size());
    if (!read_any_) {
      read_any_ = true;
      if (!started_at_header_) ++postings_;
    }
    if (BeginsWith(line, separator_)) {
      Decide();
      const std::string carry = line.size() > separator_.size()
                                    ? std::string(line.substr(separator_.size()))
                                    : std::string();
      if (start - last_cut_ >= piece_bytes_) {
        ReaderState state;
        state.offset = next;
        state.lines_read = lines_;
        state.bytes_read = bytes_;
        state.posting_start = start;
        state.carry_over = carry;
        state.code = code_;
        state.postings_read = postings_;
        last_cut_ = start;
        if (!at_cut_(state)) return false;
      }
      BeginPosting(carry, false);
      return true;
    }
    if (IsMealMasterHeader(line)) {
      if (holds_header_) {
        // The header starts a part of its own; its bytes are that part's.
        Decide();
        BeginPosting(std::string(line), true);
        return true;
      }
      holds_header_ = true;
    }
    if (high) Count(line);
    return true;
  }

 private:
  void BeginPosting(const std::string& first, bool at_header) {
    started_at_header_ = at_header;
    read_any_ = false;
    other_ = utf8_ = false;
    // A line 1 that is a separator line itself ends its posting at once,
    // before anything is read; such chains are rare, and the check of the
    // states catches them.
    holds_header_ = !BeginsWith(first, separator_) && IsMealMasterHeader(first);
    Count(first);
  }
  void Count(std::string_view line) {
    switch (KindOfText(line)) {
      case TextKind::Ascii:
        break;
      case TextKind::Utf8:
        utf8_ = true;
        break;
      case TextKind::Other:
        other_ = true;
        break;
    }
  }
  void Decide() {
    if (other_)
      code_ = TextCode::Windows1252;
    else if (utf8_)
      code_ = TextCode::Utf8;
  }

  std::string_view separator_;
  int64_t piece_bytes_;
  const std::function<bool(const ReaderState&)>& at_cut_;
  int64_t lines_ = 0;
  int64_t bytes_ = 0;
  int64_t postings_ = 0;
  int64_t last_cut_ = 0;
  TextCode code_ = TextCode::Windows1252;
  bool started_at_header_ = false;
  bool read_any_ = false;
  bool holds_header_ = false;
  bool other_ = false;
  bool utf8_ = false;
};

}  // namespace

bool FindPostingCuts(const std::string& path, const std::string& separator, int64_t piece_bytes,
                     const std::function<bool(const ReaderState&)>& at_cut) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  ReaderModel model(separator, piece_bytes, at_cut);
  std::vector<char> block(kScanBlock);
  std::string partial;  // a line that goes on in the next block
  bool partial_high = false;
  bool skip_one = false;  // the byte after a CR that ended the last block
  int64_t block_start = 0;
  int64_t line_start = 0;
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;
    const char* data = block.data();
    const size_t n = static_cast<size_t>(got);
    size_t at = 0;
    if (skip_one) {
      at = 1;
      skip_one = false;
    }
    while (at < n) {
      // A line ends at an LF, or at a CR that takes the byte after it along,
      // as the input file reads lines.
      size_t end = at;
      unsigned char high = 0;
      while (end < n && data[end] != '\n' && data[end] != '\r') {
        high |= static_cast<unsigned char>(data[end]);
        ++end;
      }
      if (end == n) {
        partial.append(data + at, n - at);
        partial_high = partial_high || (high & 0x80) != 0;
        break;
      }
      size_t next = end + 1;
      if (data[end] == '\r') {
        if (next < n)
          ++next;
        else
          skip_one = true;
      }
      const int64_t next_offset = block_start + static_cast<int64_t>(next) + (skip_one ? 1 : 0);
      bool go_on;
      if (partial.empty()) {
        go_on = model.Line(std::string_view(data + at, end - at), (high & 0x80) != 0, line_start,
                           next_offset);
      } else {
        partial.append(data + at, end - at);
        go_on = model.Line(partial, partial_high || (high & 0x80) != 0, line_start, next_offset);
        partial.clear();
        partial_high = false;
      }
      if (!go_on) {
        ::close(fd);
        return true;
      }
      line_start = next_offset;
      at = next;
    }
    block_start += static_cast<int64_t>(n);
  }
  ::close(fd);
  // A last line without a line end ends no posting at a separator: no cut
  // follows it, so it need not be looked at.
  return ok;
}

}  // namespace lw
