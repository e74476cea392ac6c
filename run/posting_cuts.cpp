#include "run/posting_cuts.h"

#include <string_view>

#include "engine/files.h"
#include "engine/mealmaster_layout.h"
#include "engine/text_code.h"

namespace lw {

namespace {

bool BeginsWith(std::string_view line, std::string_view separator) {
  return !separator.empty() && line.size() >= separator.size() && line[0] == separator[0] &&
         line.compare(0, separator.size(), separator) == 0;
}

// The posting reader's way through the lines, as far as it decides where
// postings begin and end, how they count and which code they read in.
class ReaderModel {
 public:
  ReaderModel(std::string_view separator, int64_t piece_bytes, bool header_part_owes,
              const std::function<bool(const ReaderState&)>& at_cut)
      : separator_(separator),
        piece_bytes_(piece_bytes),
        header_part_owes_(header_part_owes),
        at_cut_(at_cut) {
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
      if (!MaybeCut(carry, false, start, next)) return false;
      BeginPosting(carry, false);
      return true;
    }
    if (IsMealMasterHeader(line)) {
      if (holds_header_) {
        // The header starts a part of its own (an archive of Meal-Master
        // recipes without separator lines is cut there too); its bytes are
        // that part's.
        Decide();
        const std::string header(line);
        if (!MaybeCut(header, true, start, next)) return false;
        BeginPosting(header, true);
        return true;
      }
      holds_header_ = true;
    }
    if (high) Count(line);
    return true;
  }

 private:
  // A cut before the posting that begins at `start` with line 1 `first`,
  // once the piece holds piece_bytes_.
  bool MaybeCut(const std::string& first, bool at_header, int64_t start, int64_t next) {
    if (start - last_cut_ < piece_bytes_) return true;
    ReaderState state;
    state.offset = next;
    state.lines_read = lines_;
    state.bytes_read = bytes_;
    state.posting_start = start;
    state.carry_over = first;
    state.ended_at_header = at_header;
    state.posting_end_owed = at_header && header_part_owes_;
    state.code = code_;
    state.postings_read = postings_;
    last_cut_ = start;
    return at_cut_(state);
  }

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
  bool header_part_owes_;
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
                     bool header_part_owes, const std::function<bool(const ReaderState&)>& at_cut) {
  // Read as the runs read it, line end for line end.
  InputFile in;
  if (!in.Open(path)) return false;
  ReaderModel model(separator, piece_bytes, header_part_owes, at_cut);
  std::string line;
  int64_t start = 0;
  while (!in.AtEnd()) {
    line.clear();
    if (!in.ReadLine(line)) return false;
    const int64_t next = in.Offset();
    if (!model.Line(line, in.LastLineHasHighBytes(), start, next)) return true;
    start = next;
  }
  return !in.Failed();
}

}  // namespace lw
