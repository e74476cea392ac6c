#include "engine/run_state.h"

#include <utility>

#include "ui/port/main_window_port.h"

namespace lw {

namespace {
const std::string kEmpty;
}

const std::string& FlaggedLines::Line(int i) const {
  if (i < 1 || i >= static_cast<int>(lines_.size())) return kEmpty;
  return lines_[i];
}

int FlaggedLines::Flags(int i) const {
  if (i < 1 || i >= static_cast<int>(flags_.size())) return 0;
  return flags_[i];
}

int64_t FlaggedLines::Origin(int i) const {
  if (i < 1 || i >= static_cast<int>(origins_.size())) return 0;
  return origins_[i];
}

void FlaggedLines::Grow(int i) {
  if (i >= static_cast<int>(lines_.size())) {
    lines_.resize(i + 1);
    flags_.resize(i + 1, 0);
    origins_.resize(i + 1, 0);
  }
}

void FlaggedLines::SetLine(int i, std::string text) {
  if (i < 1) return;
  Grow(i);
  lines_[i] = std::move(text);
}

void FlaggedLines::SetFlags(int i, int flags) {
  if (i < 1) return;
  Grow(i);
  flags_[i] = flags;
}

void FlaggedLines::SetOrigin(int i, int64_t input_line) {
  if (i < 1) return;
  Grow(i);
  origins_[i] = input_line;
}

void FlaggedLines::Clear() {
  lines_.resize(1);
  flags_.resize(1);
  origins_.resize(1);
}

void FlaggedLines::RemoveAt(int i) {
  if (i < 1 || i >= static_cast<int>(lines_.size())) return;
  lines_.erase(lines_.begin() + i);
  flags_.erase(flags_.begin() + i);
  origins_.erase(origins_.begin() + i);
}

void FlaggedLines::OpenAt(int i) {
  if (i < 1) return;
  Grow(i);
  lines_.insert(lines_.begin() + i, lines_[i]);
  flags_.insert(flags_.begin() + i, flags_[i]);
  origins_.insert(origins_.begin() + i, origins_[i]);
}

const std::string& OutputBuffer::Line(int i) const {
  if (i < 1 || i >= static_cast<int>(lines_.size())) return kEmpty;
  return lines_[i];
}

void OutputBuffer::SetLine(int i, std::string text) {
  if (i < 1) return;
  if (i >= static_cast<int>(lines_.size())) lines_.resize(i + 1);
  lines_[i] = std::move(text);
}

void OutputBuffer::Clear() {
  lines_.resize(1);
}

void DeleteLine(ConversionRun& run) {
  run.Posting.RemoveAt(run.Cursor);
  run.LineCount -= 1;
}

void InsertLineAt(ConversionRun& run) {
  run.LineCount += 1;
  run.Posting.OpenAt(run.Cursor);
}

int PostingLineLimit(const ConversionRun& run) {
  const int value = run.Port.NumberSetting(option::kMaxPostingLines);
  if (value < kLeastMaxPostingLines) return kLeastMaxPostingLines;
  if (value > kMostMaxPostingLines) return kMostMaxPostingLines;
  return value;
}

void ClearOutputBuffer(ConversionRun& run) {
  run.Output.Clear();
  run.OutputLineCount = 1;
}

}  // namespace lw
