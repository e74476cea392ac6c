#include "cli/review_list.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/files.h"
#include "engine/port/messages.h"

namespace lw {

namespace {

std::string Reasons(const ReviewItem& item) {
  std::string reasons;
  for (const std::string& r : item.reasons) reasons += (reasons.empty() ? "" : ", ") + r;
  return reasons.empty() ? std::string(msg::kStoppedForEditing) : reasons;
}

void Say(std::FILE* err, const std::string& text) {
  std::fprintf(err, "%s: %s\n", msg::kConverterName, text.c_str());
}

}  // namespace

std::string ReviewField(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ReviewFileLine(const ReviewItem& item) {
  std::string line;
  if (!item.input.empty()) line = ReviewField(item.input) + '\t';
  return line + std::to_string(item.posting) + '\t' + std::to_string(item.line) + '\t' +
         ReviewField(item.title) + '\t' + Reasons(item) + '\n';
}

ReviewList::~ReviewList() {
  if (file_) std::fclose(file_);
}

bool ReviewList::OpenFile(const std::string& path, std::string* error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_) return true;
  *error = msg::ReviewNotWritten(path, ErrorNumberText(errno));
  return false;
}

void ReviewList::Add(ReviewItem item) {
  ++count_;
  if (file_) {
    const std::string line = ReviewFileLine(item);
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() && write_errno_ == 0)
      write_errno_ = errno != 0 ? errno : EIO;
    return;
  }
  if (shown_.size() < kReviewLinesShown) shown_.push_back(std::move(item));
}

ReviewList::Mark ReviewList::MarkNow() {
  Mark mark;
  mark.count = count_;
  mark.shown = shown_.size();
  if (file_ && std::fflush(file_) == 0) mark.file_at = std::ftell(file_);
  return mark;
}

void ReviewList::RollBack(const Mark& mark) {
  count_ = mark.count;
  if (shown_.size() > mark.shown) shown_.resize(mark.shown);
  if (!file_) return;
  std::fflush(file_);
  if (::ftruncate(::fileno(file_), mark.file_at) != 0 ||
      std::fseek(file_, mark.file_at, SEEK_SET) != 0) {
    if (write_errno_ == 0) write_errno_ = errno != 0 ? errno : EIO;
  }
}

bool ReviewList::CloseFile(std::string* error) {
  if (!file_) return true;
  // Closing writes what stdio still holds: a full disk may show only here.
  int why = write_errno_;
  if (std::fclose(file_) != 0 && why == 0) why = errno != 0 ? errno : EIO;
  file_ = nullptr;
  if (why == 0) return true;
  *error = msg::ReviewNotWritten(path_, ErrorNumberText(why));
  return false;
}

void ReviewList::Print(std::FILE* err) const {
  if (count_ == 0) return;
  if (!path_.empty()) {
    Say(err, msg::ReviewListed(static_cast<size_t>(count_), path_));
    return;
  }
  Say(err, msg::ReviewHeading(static_cast<size_t>(count_)));
  for (const ReviewItem& item : shown_)
    std::fprintf(
        err, "%s\n",
        msg::ReviewLine(item.input, item.posting, item.line, item.title, Reasons(item)).c_str());
  const int64_t more = count_ - static_cast<int64_t>(shown_.size());
  if (more > 0) std::fprintf(err, "%s\n", msg::ReviewMore(more).c_str());
}

}  // namespace lw
