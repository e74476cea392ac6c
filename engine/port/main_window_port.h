// Everything the conversion engine, the run control and the working ingredient
// table need from a user interface. The main window is the reference
// implementation; the console converter and the tests have their own.
//
// Texts cross this boundary as 8-bit bytes (std::string); an implementation
// that shows them converts for display and back without losing a byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/port/messages.h"
#include "engine/port/switches.h"
#include "engine/recipe.h"

namespace lw {

// Button sets of ShowMessage, by their numbers.
enum ButtonSet : int {
  kButtonsOk = 0,                    // OK alone
  kButtonsYesNo = 4,                 // Yes and No
  kButtonsOkExclamation = 48,        // OK with an exclamation icon
  kButtonsYesNoCancelQuestion = 291  // Yes, No, Cancel, question icon, No the default
};

// Answers of ShowMessage, by their numbers.
enum Answer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

enum class PointerKind { Default, Hourglass };

// The questions a run asks, each a message box of the message catalogue. A
// user interface answers them by what they are, never by their texts.
enum class Question {
  AppendToOutput,      // the output file exists: append to it?
  OverwriteOutput,     // ... and if not: overwrite it? (No and Cancel: choose again)
  SaveLeftover,        // the run ends before the input's end: save the rest?
  OverwriteLeftover,   // the file chosen for the rest exists: overwrite it?
  SaveLeftoverAtExit,  // the window closes before the input's end: save the rest?
};
enum class Reply { Yes, No, Cancel };

// Notices with an OK button alone that a front end may treat apart.
enum class Notice {
  OutputIsInput,       // the output chosen is the input: choose another
  LeftoverIsInput,     // the file chosen for the rest is the input
  ConversionComplete,  // the run converted its input to the end
};

// The controls addressed by SetControlEnabled.
enum class Control { TitleBox, CategoriesBox, YieldBox, DirectionBox, IngredientsBox };

// The option switches asked through OptionOn are the keys of the switch
// table (engine/port/switches.h).

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;

  // Public members of the main window that the run reads and writes.
  std::string seperator = "========";  // the posting separator in force
  bool completed = false;              // true once a run has ended, false while one runs

  virtual void SetStatusText(const std::string& text) = 0;   // panel "Status"
  virtual void SetLineSeeText(const std::string& text) = 0;  // panel "LineSee"
  virtual void SetProgress(int percent) = 0;                 // 0..100
  // Modal box; an empty title shows kAppTitle. Returns an Answer. Every
  // prompt and title is a text of engine/port/messages.h.
  virtual int ShowMessage(const std::string& prompt, int buttons,
                          const std::string& title = std::string()) = 0;
  // Lets the user interface handle its pending events, then returns.
  virtual void PumpEvents() = 0;
  // True once the user has ended a busy run from outside it: the main window
  // was closed while the run took events. The engine and the run control ask
  // where they take events (TakeEvents) and then return at once, step by
  // step, leaving the run as it stood; the user interface ends it when the
  // command that drove it has returned. A user interface that cannot be
  // closed during a run never sets it (RequestStop). A plain flag: it is
  // read for every line a run takes in.
  bool StopRequested() const { return stop_requested_; }
  // A question of the run, about the file at `path` where it names one. By
  // default its message box through ShowMessage.
  virtual Reply Ask(Question question, const std::string& path) {
    int answer = kAnswerNo;
    switch (question) {
      case Question::AppendToOutput:
        answer = ShowMessage(msg::AppendQuestion(path), kButtonsYesNoCancelQuestion,
                             msg::kAppendQuestionTitle);
        break;
      case Question::OverwriteOutput:
        answer = ShowMessage(msg::kOverwriteQuestion, kButtonsYesNoCancelQuestion,
                             msg::kOverwriteQuestionTitle);
        break;
      case Question::SaveLeftover:
        answer = ShowMessage(msg::kLeftoverQuestion, kButtonsYesNo);
        break;
      case Question::OverwriteLeftover:
        answer = ShowMessage(msg::LeftoverOverwriteQuestion(path), kButtonsYesNoCancelQuestion,
                             msg::kOverwriteQuestionTitle);
        break;
      case Question::SaveLeftoverAtExit:
        answer = ShowMessage(msg::kLeftoverOffer, kButtonsYesNo, msg::kLeftoverOfferTitle);
        break;
    }
    if (answer == kAnswerYes) return Reply::Yes;
    return answer == kAnswerCancel ? Reply::Cancel : Reply::No;
  }
  // By default its message box through ShowMessage.
  virtual void Tell(Notice notice) {
    switch (notice) {
      case Notice::OutputIsInput:
        ShowMessage(msg::kOutputIsInputPrompt, kButtonsOk);
        break;
      case Notice::LeftoverIsInput:
        ShowMessage(msg::kLeftoverSameFile, kButtonsOk);
        break;
      case Notice::ConversionComplete:
        ShowMessage(msg::kConversionComplete, kButtonsOk);
        break;
    }
  }
  // The recipe shown failed a check that is on in Setup (it is among the
  // recipe's failed_checks too). By default the check's message box.
  virtual void CheckFailed(RecipeCheck check) {
    ShowMessage(msg::CheckPrompt(check), kButtonsOk, msg::CheckTitle(check));
  }
  virtual void SetWindowPointer(PointerKind kind) = 0;
  virtual void SetScreenPointer(PointerKind kind) = 0;
  // Shows the recipe: its title, categories, yield and directions in their
  // boxes, its ingredient rows in the grid (a user interface without a
  // window shows nothing). Showing an empty Recipe empties them.
  virtual void ShowRecipe(const Recipe& recipe) = 0;
  // The recipe shown, as the user may have edited it while the run waited:
  // fills in `recipe`'s title, categories, yield, ingredient rows and
  // directions; its code, origin and checks stay. A user interface that
  // cannot edit leaves it as it is.
  virtual void TakeEditedRecipe(Recipe& recipe) = 0;
  virtual void SetControlEnabled(Control control, bool on) = 0;
  virtual bool IsEditRecipeChecked() = 0;
  virtual bool IsSkipEnabled() = 0;
  virtual void SetSkipEnabled(bool on) = 0;
  // Asked for every switch of the table when a run starts and whenever it
  // goes on after a pause, so a switch changed during a pause counts at once.
  virtual bool OptionOn(std::string_view key) = 0;
  // The value of a numeric setting (kNumberSettings), within its range.
  virtual int NumberSetting(const std::string& key) = 0;
  virtual void SetCaption(const std::string& text) = 0;
  // File dialogs with the filter "Text (*.txt)". The file name is emptied
  // first; no title keeps the title of the previous call. nullopt: cancelled.
  virtual std::optional<std::string> ShowOpenDialog(const std::optional<std::string>& title) = 0;
  virtual std::optional<std::string> ShowSaveDialog(const std::optional<std::string>& title) = 0;
  // The folder a recipe book is written to; a port without a dialog of its
  // own answers it as the save dialog.
  virtual std::optional<std::string> ShowFolderDialog(const std::optional<std::string>& title) {
    return ShowSaveDialog(title);
  }
  // The text of the original-posting window.
  virtual void ClearPostingView() = 0;
  virtual void AppendPostingView(const std::string& text) = 0;
  // One line read for the posting: AppendPostingView(line + "\r\n"). The
  // reader calls it for every line, so a user interface can take the line
  // without the copy.
  virtual void AppendPostingViewLine(std::string_view line) {
    std::string text;
    text.reserve(line.size() + 2);
    text.append(line).append("\r\n");
    AppendPostingView(text);
  }
  virtual std::string GetPostingViewText() = 0;
  // False when the user interface shows neither the line just read
  // (SetLineSeeText) nor the posting as it is read (AppendPostingViewLine):
  // the reader, asked once per posting, then spares two calls per line.
  virtual bool ShowsLinesRead() { return true; }
  // The enable sets; the recipe sets let pending events run afterwards.
  virtual void DisableFileCommands() = 0;
  virtual void EnableFileCommands() = 0;
  virtual void DisableRecipeCommands() = 0;
  virtual void EnableRecipeCommands() = 0;

 protected:
  void RequestStop() { stop_requested_ = true; }

 private:
  bool stop_requested_ = false;
};

}  // namespace lw
