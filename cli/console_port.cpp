#include "cli/console_port.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/port/messages.h"

namespace lw {

namespace {

constexpr int kBarWidth = 40;

// A message box text as one or more console lines: CR LF becomes a line end,
// trailing line ends go.
std::string ConsoleText(const std::string& prompt) {
  std::string out;
  for (size_t i = 0; i < prompt.size(); ++i) {
    if (prompt[i] == '\r' && i + 1 < prompt.size() && prompt[i + 1] == '\n') {
      out += '\n';
      ++i;
    } else {
      out += prompt[i];
    }
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

ConsolePort::ConsolePort(Settings settings, std::FILE* err)
    : settings_(std::move(settings)),
      err_(err),
      switch_list_(settings_.switches.begin(), settings_.switches.end()) {}

bool ConsolePort::SwitchListed(std::string_view key) const {
  for (const auto& [name, on] : switch_list_)
    if (name == key) return on;
  return false;
}

void ConsolePort::Print(const std::string& text) {
  EndProgress();
  if (settings_.label.empty())
    std::fprintf(err_, "%s: %s\n", msg::kConverterName, ConsoleText(text).c_str());
  else
    std::fprintf(err_, "%s: %s: %s\n", msg::kConverterName, settings_.label.c_str(),
                 ConsoleText(text).c_str());
  std::fflush(err_);
}

void ConsolePort::SetProgress(int percent) {
  if (!settings_.progress) return;
  percent = std::clamp(percent, 0, 100);
  if (percent == drawn_percent_) return;
  drawn_percent_ = percent;
  int filled = percent * kBarWidth / 100;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kBarWidth - filled), '.');
  std::fprintf(err_, "\r[%s] %3d%%", bar.c_str(), percent);
  std::fflush(err_);
}

void ConsolePort::EndProgress() {
  if (drawn_percent_ < 0) return;
  std::fprintf(err_, "\r%*s\r", kBarWidth + 8, "");
  std::fflush(err_);
  drawn_percent_ = -1;
}

int ConsolePort::ShowMessage(const std::string& prompt, int buttons, const std::string& title) {
  if (title == msg::kRunEndErrorTitle) run_end_failed_ = true;
  Print(prompt);
  if (buttons == kButtonsOk || buttons == kButtonsOkExclamation) return kAnswerOk;
  return kAnswerNo;  // no other question is answered Yes without a user
}

Reply ConsolePort::Ask(Question question, const std::string&) {
  switch (question) {
    case Question::AppendToOutput:
      return settings_.append ? Reply::Yes : Reply::No;
    case Question::OverwriteOutput:
      return settings_.overwrite ? Reply::Yes : Reply::No;
    case Question::SaveLeftover:
      leftover_offered_ = true;
      if (on_leftover_offer) on_leftover_offer();
      return Reply::No;
    case Question::OverwriteLeftover:
    case Question::SaveLeftoverAtExit:
      break;
  }
  return Reply::No;
}

void ConsolePort::Tell(Notice notice) {
  if (notice == Notice::ConversionComplete && settings_.quiet) return;
  MainWindowPort::Tell(notice);  // printed as its message
}

bool ConsolePort::OptionOn(std::string_view key) {
  return SwitchListed(key);
}

int ConsolePort::NumberSetting(const std::string& key) {
  auto it = settings_.numbers.find(key);
  if (it != settings_.numbers.end()) return it->second;
  const NumberSettingInfo* n = FindNumberSetting(key);
  return n ? n->default_value : 0;
}

// Each dialog gives its path once; a second showing (the run asking again
// after a refusal) is a cancel, so no question can repeat forever.
std::optional<std::string> ConsolePort::ShowOpenDialog(const std::optional<std::string>&) {
  if (input_given_) return std::nullopt;
  input_given_ = true;
  return settings_.input;
}

std::optional<std::string> ConsolePort::ShowSaveDialog(const std::optional<std::string>&) {
  if (output_given_) return std::nullopt;
  output_given_ = true;
  return settings_.output;
}

void ConsolePort::DisableRecipeCommands() {
  skip_enabled_ = false;
}

}  // namespace lw
