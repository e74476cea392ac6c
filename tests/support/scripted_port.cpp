#include "tests/support/scripted_port.h"

namespace lw::test {

ScriptedPort::ScriptedPort(const SwitchTable& table) {
  for (const SwitchInfo& s : table.switches) options[s.key] = s.default_on;
  for (const NumberSettingInfo& n : kNumberSettings) numbers[n.key] = n.default_value;
}

std::vector<std::string> ScriptedPort::MessagePrompts() const {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m.prompt);
  return out;
}

const std::string& ScriptedPort::LastStatus() const {
  static const std::string kNone;
  return status_texts.empty() ? kNone : status_texts.back();
}

void ScriptedPort::SetStatusText(const std::string& text) {
  status_texts.push_back(text);
}

void ScriptedPort::SetLineSeeText(const std::string& text) {
  line_see = text;
  ++line_see_count;
}

void ScriptedPort::SetProgress(int percent) {
  progress.push_back(percent);
}

int ScriptedPort::ShowMessage(const std::string& prompt, int buttons, const std::string& title) {
  messages.push_back({prompt, buttons, title});
  if (!answers.empty()) {
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  if (buttons == kButtonsOk || buttons == kButtonsOkExclamation) return kAnswerOk;
  return default_answer;
}

void ScriptedPort::PumpEvents() {
  ++pumps;
  if (on_pump) on_pump();
}

void ScriptedPort::SetWindowPointer(PointerKind kind) {
  window_pointer = kind;
}
void ScriptedPort::SetScreenPointer(PointerKind kind) {
  screen_pointer = kind;
}

void ScriptedPort::ShowRecipe(const Recipe& recipe) {
  shown = recipe;
  ++recipes_shown;
}

void ScriptedPort::TakeEditedRecipe(Recipe& recipe) {
  recipe.title = shown.title;
  recipe.categories = shown.categories;
  recipe.yield = shown.yield;
  recipe.ingredients = shown.ingredients;
  recipe.directions = shown.directions;
}
void ScriptedPort::SetControlEnabled(Control control, bool on) {
  enabled[control] = on;
}

void ScriptedPort::SetSkipEnabled(bool on) {
  skip_enabled = on;
  calls.push_back(on ? "SetSkipEnabled(1)" : "SetSkipEnabled(0)");
}

bool ScriptedPort::OptionOn(std::string_view key) {
  auto it = options.find(std::string(key));
  return it != options.end() && it->second;
}

int ScriptedPort::NumberSetting(const std::string& key) {
  auto it = numbers.find(key);
  if (it != numbers.end()) return it->second;
  const NumberSettingInfo* n = FindNumberSetting(key);
  return n ? n->default_value : 0;
}

void ScriptedPort::SetCaption(const std::string& text) {
  caption = text;
  calls.push_back("SetCaption");
}

std::optional<std::string> ScriptedPort::Dialog(bool save,
                                                const std::optional<std::string>& title) {
  if (title) dialog_title = *title;
  dialogs.push_back({save, dialog_title});
  if (dialog_paths.empty()) return std::nullopt;
  auto p = dialog_paths.front();
  dialog_paths.pop_front();
  return p;
}

std::optional<std::string> ScriptedPort::ShowOpenDialog(const std::optional<std::string>& title) {
  return Dialog(false, title);
}

std::optional<std::string> ScriptedPort::ShowSaveDialog(const std::optional<std::string>& title) {
  return Dialog(true, title);
}

void ScriptedPort::DisableFileCommands() {
  calls.push_back("DisableFileCommands");
}
void ScriptedPort::EnableFileCommands() {
  calls.push_back("EnableFileCommands");
}

void ScriptedPort::DisableRecipeCommands() {
  calls.push_back("DisableRecipeCommands");
  skip_enabled = false;
  enabled[Control::IngredientsBox] = false;
  PumpEvents();
}

void ScriptedPort::EnableRecipeCommands() {
  calls.push_back("EnableRecipeCommands");
  skip_enabled = true;
  enabled[Control::IngredientsBox] = true;
  PumpEvents();
}

}  // namespace lw::test
