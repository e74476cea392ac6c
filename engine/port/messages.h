// Every text the program shows, in one place: message boxes (prompt and
// title), status texts, file dialog titles, window and control captions, the
// errors of the store and the files, and the batch converter's messages. The
// code that shows a text and the code that answers it (the batch converter's
// port) both name it here; neither writes it out again. A text that names a
// file or a number is built by one of the functions below.
//
// The captions and help lines of the option switches are rows of the switch
// table (engine/port/switches.h).
//
// Plain C++, for the engine, the run control, the store, the windows and the
// converter. Texts are bytes; CR LF inside a prompt starts a new line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/recipe.h"

namespace lw {

// The application title; a message box without a title of its own shows it.
inline constexpr const char* kAppTitle = "LadleWix Converter";
inline constexpr const char* kAppVersion = "2.00";

namespace msg {

// --- the main window's caption: at start, and once a run's files are open
inline std::string StartCaption() {
  return std::string(kAppTitle) + " V" + kAppVersion;
}
inline std::string RunCaption(const std::string& input_path) {
  return std::string(kAppTitle) + " v" + kAppVersion + " - " + input_path;
}

// --- status texts (the status bar's first panel)
inline constexpr const char* kStatusAtDesign = "Select File To Open";
inline constexpr const char* kStatusIdle = "Select a file to convert";
inline constexpr const char* kStatusOpeningFiles = "Opening Files...";
inline constexpr const char* kStatusFilesNotOpened = "Select file for Conversion...";
inline constexpr const char* kStatusSavingRest = "Saving Remaining posts....";
inline constexpr const char* kStatusNextPosting = "Getting next posting...";
inline constexpr const char* kStatusClassifying = "Categorizing lines...";
inline constexpr const char* kStatusSplittingColumns = "Convert 2 per line Ingredients...";
inline constexpr const char* kStatusGettingYield = "Getting Yield....";
inline constexpr const char* kStatusGettingCategories = "Getting Categories...";
inline constexpr const char* kStatusGettingTitle = "Getting Title....";
inline constexpr const char* kStatusConverting = "Converting posting to recipes...";
inline constexpr const char* kStatusEditRecipe = "Edit Recipe then Press the Cardfile icon...";
inline constexpr const char* kStatusCompressing = "Compressing Directions...";
inline constexpr const char* kStatusSavingHeader = "Saving header...";
inline constexpr const char* kStatusSavingIngredients = "Saving Ingredients...";
inline constexpr const char* kStatusSavingDirections = "Saving Directions...";
inline constexpr const char* kStatusInsertingIngredient = "Insert Ingredients...";
inline constexpr const char* kStatusDeletingCategories = "Deleting Categories...";

// --- file dialogs
inline constexpr const char* kDialogInputTitle = "Select the file to convert";
inline constexpr const char* kDialogOutputTitle = "Select file to save converted recipes to";
// Shown by a dialog that has had no title given yet.
inline constexpr const char* kDialogOpenTitle = "Open";
inline constexpr const char* kDialogSaveTitle = "Save As";
inline constexpr const char* kDialogFilter = "Text (*.txt)";
inline constexpr const char* kDialogBookTitle = "Select the folder to write the recipe book to";

// --- choosing and opening the files
inline constexpr const char* kEmptySeparatorPrompt =
    "The separator string is empty! Enter a separator in Setup before converting a file.";
inline constexpr const char* kEmptySeparatorTitle = "No Separator";
inline constexpr const char* kFileNotFoundPrompt = "File not found!";
inline constexpr const char* kFileNotFoundTitle = "File Open Error";
inline constexpr const char* kOutputIsInputPrompt =
    "You can not save to the file that you wish to convert! Please select another file.";
// After the output's path: whether to append to it.
inline constexpr const char* kAppendQuestionEnd =
    " already exists! Do you want to append new recipes to this file?";
inline constexpr const char* kAppendQuestionTitle = "File Exists";
inline constexpr const char* kOverwriteQuestion = "Do you want to overwrite it?";
inline constexpr const char* kOverwriteQuestionTitle = "File exists";
inline std::string AppendQuestion(const std::string& path) {
  return path + kAppendQuestionEnd;
}
// The leftover file's: path, " already exists!", CR LF, kOverwriteQuestion.
inline std::string LeftoverOverwriteQuestion(const std::string& path) {
  return path + " already exists!\r\n" + kOverwriteQuestion;
}

// --- the recipe checks (CheckPrompt, CheckTitle and CheckReason below)
inline constexpr const char* kNoCategoryPrompt = "No Category was found!\r\n";
inline constexpr const char* kNoCategoryTitle = "No Category Found";
inline constexpr const char* kNoTitlePrompt = "No Title was found!\r\n";
inline constexpr const char* kNoTitleTitle = "No Title Found";
inline constexpr const char* kInvalidAmountPrompt = "An invalid ingredient amount was found!\r\n";
inline constexpr const char* kInvalidAmountTitle = "Invalid Amount";

// --- postings refused
inline constexpr const char* kTooLongPosting =
    "This is not a valid recipe file! Check your seperator string.";
// kTooLongPosting, then which posting was refused and by which setting,
// named as Setup shows it (`setting`, without its colon) and by the batch
// converter's option.
inline std::string TooLongPosting(long long first_line, int limit, std::string_view setting,
                                  std::string_view option) {
  return std::string(kTooLongPosting) + "\r\nThe posting from input line " +
         std::to_string(first_line) + " on reaches " + std::to_string(limit) +
         " lines, the limit of the setting \"" + std::string(setting) + "\" in Setup (" +
         std::string(option) + " for the batch converter).";
}
inline constexpr const char* kPostingTooLongTitle = "Posting Too Long";
inline std::string EditedPostingTooLong(int most_lines) {
  return "The posting has too many lines to be converted! Shorten it to at most " +
         std::to_string(most_lines) + " lines.";
}

// --- characters a text code cannot hold
inline constexpr const char* kUnwritableCharacterTitle = "Character Not in the Text Code";
// `character` is named as "'Ż' (U+017B)"; `code` is "Windows-1252" or "UTF-8".
inline std::string UnwritableCharacter(const std::string& character, const std::string& code) {
  return "The character " + character + " cannot be written in " + code +
         ", the text code of this recipe. The text stays as typed; change it before the recipe "
         "is written.";
}
inline std::string RecipeNotWrittenFor(const std::string& character, const std::string& code) {
  return "The recipe is not written: the character " + character + " cannot be written in " + code +
         ", the text code of this recipe. Change it, or Skip the recipe.";
}
inline std::string CategoryNotAdded(const std::string& character) {
  return "The category is not added: the character " + character +
         " cannot be written in Windows-1252, the text code of the category list.";
}
inline std::string SeparatorNotSaved(const std::string& character) {
  return "The settings are not saved: the character " + character +
         " of the separator cannot be written in Windows-1252, the text code of the input "
         "files' separator lines.";
}
inline std::string NumberBelowRange(const std::string& setting, int least, int most) {
  return "The settings are not saved: " + setting + " takes a number from " +
         std::to_string(least) + " to " + std::to_string(most) + ".";
}

// --- the end of a run
inline constexpr const char* kConversionComplete = "Conversion Complete!";
inline constexpr const char* kUnreadableFile = "This file is can not be converted!";
inline constexpr const char* kWriteErrorTitle = "Write Error";
inline std::string RecipesNotWritten(const std::string& path, const std::string& why) {
  return "The converted recipes could not be written to " + path + "!\r\n" + why;
}
inline std::string OutputNotClosed(const std::string& path, const std::string& why) {
  return "The converted recipes could not be written to " + path + ": " + why;
}
inline std::string PostingNotWritten(const std::string& why) {
  return "The recipes of a posting could not be written to the output file: " + why;
}
inline std::string MealMasterNotCopied(const std::string& why) {
  return "A Meal-Master recipe could not be copied to the output file: " + why;
}

// --- the unconverted rest of the input
// Asked when the rest is to be saved (Question::SaveLeftover).
inline constexpr const char* kLeftoverQuestion =
    "Do you wish to save the remaining unconverted recipes to a different file?";
// Asked when the window closes or Stop is pressed before the end.
inline constexpr const char* kLeftoverOffer =
    "Would you like to save the remaining\r\nunconverted recipes to a different file?";
inline constexpr const char* kLeftoverOfferTitle = "Save Remaining Unconverted Recipes";
inline constexpr const char* kLeftoverSameFile = "You can not use the same file!";
inline constexpr const char* kSaveErrorTitle = "Save Error";
// A fault while a run was being ended: the run is closed all the same.
inline constexpr const char* kRunEndErrorTitle = "Run Error";
inline std::string RunNotEndedCleanly(const std::string& what) {
  return "The conversion was ended, but not cleanly: " + what +
         ". Please check the output file and report this.";
}
inline std::string LeftoverIsInput(const std::string& path) {
  return "The remaining posts can not be saved to " + path + ": it is the file being converted.";
}
inline std::string LeftoverNotSaved(const std::string& path, const std::string& why) {
  return "The remaining posts could not be saved to " + path + ": " + why;
}
inline std::string LeftoverIncomplete(const std::string& input, const std::string& path) {
  return "The rest of " + input + " could not be read; " + path +
         " holds only part of the remaining posts.";
}

// --- the files' own errors
inline constexpr const char* kFileNotOpen = "the file is not open";
inline constexpr const char* kNothingWritten = "nothing could be written";

// --- the ingredients grid
inline constexpr const char* kAmountCaption = "AMT";
inline constexpr const char* kMeasureCaption = "MS";
inline constexpr const char* kIngredientCaption = "INGREDIENT";
inline constexpr const char* kIxCaption = "IX";
inline constexpr const char* kDeleteIngredientQuestion =
    "Are you sure you want to delete this ingredients?";
inline constexpr const char* kDeleteIngredientItem = "&Delete Ingredient";

// --- the category list and its dialog
inline constexpr const char* kDeleteCategoryQuestion =
    "Are you sure you want to delete this category?";
inline constexpr const char* kCategoryListFull =
    "The category list is full: it holds at most 255 categories.";
inline constexpr const char* kNewCategoryCaption = "Add New Category";
inline constexpr const char* kAddCaption = "Add";
inline constexpr const char* kCancelCaption = "Cancel";

// --- the main window
inline constexpr const char* kTitleLabel = "Title:";
inline constexpr const char* kCategoriesLabel = "Categories:";
inline constexpr const char* kYieldLabel = "Yield:";
inline constexpr const char* kIngredientsLabel = "Ingredients:";
inline constexpr const char* kDirectionsLabel = "Directions:";
inline constexpr const char* kProgressLabel = "Progress:";
inline constexpr const char* kEditRecipeLabel = "Edit recipe during conversion:";
inline constexpr const char* kAddToCategoryCaption = "<- Add to Category";
inline constexpr const char* kFileMenu = "&File";
inline constexpr const char* kOpenItem = "&Open";
inline constexpr const char* kOpenBookItem = "Open to Recipe &Book...";
inline constexpr const char* kSetupItem = "&Setup";
inline constexpr const char* kExitItem = "&Exit";
inline constexpr const char* kRecipeMenu = "&Recipe";
inline constexpr const char* kHelpMenu = "&Help";
inline constexpr const char* kContentsItem = "&Contents";
// Toolbar tooltips.
inline constexpr const char* kOpenTip = "Open File for Conversion";
inline constexpr const char* kSetupTip = "Setup";
inline constexpr const char* kStopTip = "Stop Conversion";
inline constexpr const char* kEnterTip = "Enter Recipe";
inline constexpr const char* kSkipTip = "Skip Recipe";
inline constexpr const char* kViewTip = "View Original Posting";
inline constexpr const char* kInsertTip = "Insert An Ingredient";
inline constexpr const char* kCompressTip = "Compress Directions";
inline constexpr const char* kAddCategoryTip = "Add a Category";
inline constexpr const char* kDeleteCategoriesTip = "Delete Selected Categories";
inline constexpr const char* kHelpTip = "Help";

// --- the Setup dialog
inline constexpr const char* kSetupCaption = "Setup";
inline constexpr const char* kSeparatorLabel = "Seperator String:";
inline constexpr const char* kSaveCaption = "Save";
inline constexpr const char* kSettingsNotStored =
    "The settings could not be stored; they are in force until the program ends.";

// --- the original-posting window, the splash and the help
inline constexpr const char* kViewCaption = "Original Recipe View Window";
inline constexpr const char* kExitWithoutReconversion = "Exit without Reconversion";
inline constexpr const char* kReconvertCaption = "Reconvert";
inline constexpr const char* kSplashLine = "Recipe postings to Meal-Master";
inline std::string SplashVersion() {
  return std::string("32 bit V") + kAppVersion;
}
inline std::string HelpCaption() {
  return std::string(kAppTitle) + " Help";
}

// --- the database file and the working ingredient table
inline std::string DatabaseFile(const std::string& path) {
  return "The database file " + path;
}
// After DatabaseFile(path).
inline constexpr const char* kIsAFolder = " is a folder, not a database.";
inline constexpr const char* kIsEmpty = " is empty. Delete it to have a new database created.";
inline constexpr const char* kCannotBeRead = " cannot be read.";
inline constexpr const char* kIsReadOnly = " is read-only.";
inline constexpr const char* kIsNoDatabase = " is not a database.";
inline constexpr const char* kCannotBeOpened = " cannot be opened: ";
inline constexpr const char* kInUse = " is in use by another program: ";
inline constexpr const char* kCannotBeWritten = " cannot be written: ";
inline constexpr const char* kIsNoDatabaseBecause = " is not a database: ";
// A second window on a database file that a window uses; `pid` 0: unknown.
inline std::string DatabaseInUse(const std::string& path, long long pid) {
  return DatabaseFile(path) + " is in use by another " + kAppTitle + " window" +
         (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
         ". Close that window first, then start the program again.";
}
inline std::string DatabaseNotLocked(const std::string& path, const std::string& lock) {
  return DatabaseFile(path) + " cannot be kept from a second window: the lock file " + lock +
         " cannot be made.";
}
inline std::string FolderMissing(const std::string& path) {
  return "The folder of " + path + " does not exist.";
}
inline std::string FolderNotWritable(const std::string& path) {
  return "The folder of " + path + " is not writable, so the database cannot be used.";
}
inline std::string TableNotCreated(const std::string& table, const std::string& why) {
  return "The table " + table + " cannot be created: " + why;
}
inline std::string TableNotRead(const std::string& table, const std::string& path,
                                const std::string& why) {
  return "The table " + table + " of " + path + " cannot be read: " + why;
}
inline constexpr const char* kDatabaseNotOpen = "The database is not open.";
inline constexpr const char* kCategoriesNotSaved = "The categories cannot be saved: ";
inline std::string NotCompacted(const std::string& path, const std::string& why) {
  return DatabaseFile(path) + " was not compacted: " + why;
}
// Reasons of NotCompacted.
inline std::string NoCopyMade(const std::string& why) {
  return "no copy can be made beside it: " + why + ".";
}
inline constexpr const char* kNotADatabase = "it is not a database.";
inline constexpr const char* kStillInUse = "it is still in use.";
inline constexpr const char* kCopyDidNotCheck = "the compacted copy did not check out.";
inline constexpr const char* kCopyNotRenamed =
    "the compacted copy cannot take the old file's place.";
inline std::string IngredientTableUnusable(const std::string& path, const std::string& why) {
  return "The ingredient table in " + path + " cannot be used: " + why;
}
inline constexpr const char* kIngredientTableNotOpen = "The ingredient table is not open.";

// --- the shipped reference rows (data/reference-rows.txt)
inline constexpr const char* kShippedRowsMissing =
    "The reference rows are missing from the program.";
inline std::string BadKind(const std::string& word, const std::string& kind) {
  return "the kind '" + kind + "' of the keyword '" + word + "' is not a whole number";
}
inline std::string ShippedRowsLine(int number, const std::string& why) {
  return "Reference rows, line " + std::to_string(number) + ": " + why;
}
inline constexpr const char* kRowBeforeSection = "a row before the first section";
inline constexpr const char* kWordRowExpected = "expected a word, a tab and a kind";
inline constexpr const char* kKindExpected = "the kind must be 1, 2, 4 or 8";
inline constexpr const char* kMeasureRowExpected = "expected a unit word, a tab and a unit code";
inline constexpr const char* kCategoryRowExpected = "expected one category name";

// --- the command lines of both programs
inline constexpr const char* kProgramName = "ladlewix";
inline constexpr const char* kConverterName = "ladlewix-convert";
// "ladlewix (LadleWix Converter) 2.00", the answer to --version.
inline std::string VersionLine(const char* program) {
  return std::string(program) + " (" + kAppTitle + ") " + kAppVersion;
}
// Follows a usage error.
inline std::string TryHelp(const char* program) {
  return std::string("Try '") + program + " --help'.";
}
inline std::string UnknownOption(const std::string& option) {
  return "unknown option '" + option + "'";
}
inline std::string TooManyFiles(long long count) {
  return "expected one FILE at most, not " + std::to_string(count);
}
inline constexpr const char* kEmptyFile = "FILE must not be empty";
// The desktop program's --help.
inline std::string ProgramUsage() {
  return std::string(
             "Usage: ladlewix [options] [FILE]\n"
             "Starts ") +
         kAppTitle +
         ", which converts the recipe postings of a text file\n"
         "into Meal-Master recipes. With FILE, a conversion of FILE starts at once, as\n"
         "Open starts one: the program asks for the file to save the recipes to.\n"
         "\n"
         "Options:\n"
         "  --help     show this help\n"
         "  --version  show the version\n"
         "Qt's own options (such as -platform NAME) are accepted as well.\n"
         "\n"
         "Exit status:\n"
         "  0  the program ended\n"
         "  1  the database could not be used (another window may use it)\n"
         "  2  usage error (wrong options, more than one FILE)\n";
}

// --- the batch converter (each line of its own on standard error starts so)
inline constexpr const char* kNeedsAValue = " needs a value";  // after the option
inline constexpr const char* kAppendAndOverwrite = "--append and --overwrite exclude each other";
inline constexpr const char* kExpectedInputAndOutput = "expected INPUT and OUTPUT";
inline constexpr const char* kEmptyInputOrOutput = "INPUT and OUTPUT must not be empty";
inline constexpr const char* kLeftoverMustDiffer =
    "the leftover file must differ from INPUT and OUTPUT";
inline constexpr const char* kReviewMustDiffer =
    "the review file must differ from INPUT, OUTPUT and the leftover file";
inline constexpr const char* kEmptySeparator = "the separator is empty; give --separator TEXT";
inline std::string BadSet(const std::string& value) {
  return "--set needs KEY=0 or KEY=1 with one of the switch keys of --help, not '" + value + "'";
}
inline std::string BadNumber(const std::string& option, const std::string& value, int least,
                             int most) {
  return option + " needs a whole number from " + std::to_string(least) + " to " +
         std::to_string(most) + ", not '" + value + "'";
}
inline std::string CannotOpen(const std::string& path) {
  return "cannot open " + path;
}
inline std::string CannotOpenForWriting(const std::string& path) {
  return CannotOpen(path) + " for writing";
}
inline std::string OutputIsInput(const std::string& path) {
  return "OUTPUT " + path + " is the input file";
}
inline std::string OutputExists(const std::string& path) {
  return "OUTPUT " + path + " exists; give --append or --overwrite";
}
inline std::string RestNotConverted(const std::string& input) {
  return "the rest of " + input + " was not converted (give --leftover FILE to save it)";
}
inline std::string RestSaved(const std::string& path) {
  return "the unconverted rest was saved to " + path;
}
// The inputs after the one where the run stopped (and that one, when its run
// never started), which the run did not convert.
inline std::string InputsNotConverted(const std::vector<std::string>& inputs) {
  std::string list;
  for (const std::string& input : inputs) list += (list.empty() ? "" : ", ") + input;
  return "not converted: " + list;
}
inline std::string InternalError(const std::string& what) {
  return "internal error: " + what + " (please report it)";
}
inline constexpr const char* kUnknownException = "an unknown exception";
// The review list: a heading with the count, then a line a recipe.
inline constexpr const char* kReviewHeadingEnd = " to review (written as extracted):";
inline constexpr const char* kStoppedForEditing = "stopped for editing";
inline constexpr const char* kReasonNoTitle = "no title";
inline constexpr const char* kReasonNoCategories = "no categories";
inline constexpr const char* kReasonInvalidAmount = "invalid amount";

// The message box of a failed check, and its reason in the review list.
struct CheckTexts {
  const char* prompt;
  const char* title;
  const char* reason;
};
inline CheckTexts TextsOf(RecipeCheck check) {
  switch (check) {
    case RecipeCheck::NoCategories:
      return {kNoCategoryPrompt, kNoCategoryTitle, kReasonNoCategories};
    case RecipeCheck::NoTitle:
      return {kNoTitlePrompt, kNoTitleTitle, kReasonNoTitle};
    case RecipeCheck::InvalidAmount:
      return {kInvalidAmountPrompt, kInvalidAmountTitle, kReasonInvalidAmount};
  }
  return {"", "", ""};
}
inline const char* CheckPrompt(RecipeCheck check) {
  return TextsOf(check).prompt;
}
inline const char* CheckTitle(RecipeCheck check) {
  return TextsOf(check).title;
}
inline const char* CheckReason(RecipeCheck check) {
  return TextsOf(check).reason;
}
inline std::string ReviewHeading(size_t recipes) {
  return std::to_string(recipes) + (recipes == 1 ? " recipe" : " recipes") + kReviewHeadingEnd;
}
// `input` names the input file when the run has several, else it is empty.
inline std::string ReviewLine(const std::string& input, long long posting, long long line,
                              const std::string& title, const std::string& reasons) {
  return "  " + (input.empty() ? std::string() : input + ": ") + "posting " +
         std::to_string(posting) + ", line " + std::to_string(line) + ": " + title + ": " + reasons;
}
// After the lines shown, when the list is longer.
inline std::string ReviewMore(long long more) {
  return "  ... and " + std::to_string(more) + " more (give --review FILE for the whole list)";
}
// Instead of the lines, when they went to a review file.
inline std::string ReviewListed(size_t recipes, const std::string& path) {
  return std::to_string(recipes) + (recipes == 1 ? " recipe" : " recipes") +
         " to review (written as extracted), listed in " + path;
}
inline std::string ReviewNotWritten(const std::string& path, const std::string& why) {
  return "cannot write the review list to " + path + ": " + why;
}
// The closing summary: postings read, recipes written, Meal-Master recipes
// copied, recipes to review.
inline std::string Summary(long long postings, long long written, long long copied,
                           long long review) {
  auto count = [](long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return count(postings, "posting", "postings") + " read, " + count(written, "recipe", "recipes") +
         " written, " + count(copied, "Meal-Master recipe", "Meal-Master recipes") + " copied, " +
         count(review, "recipe", "recipes") + " to review";
}
// Output formats other than Meal-Master: a recipe book (a folder of pages)
// and JSON Lines.
inline std::string BookNotAFolder(const std::string& path) {
  return "OUTPUT " + path + " is a file; a recipe book is written into a folder";
}
inline std::string BookExists(const std::string& path) {
  return "OUTPUT " + path +
         " is a folder that is not empty; give --overwrite to write the book again";
}
inline std::string BookFolderNotABook(const std::string& path) {
  return "OUTPUT " + path +
         " is a folder that holds no recipe book (no index.html of one); "
         "choose an empty or a new folder";
}
inline std::string BookFileNotWritten(const std::string& path, const std::string& why) {
  return "cannot write the book's page " + path + ": " + why;
}
inline std::string BookFileNotRemoved(const std::string& path, const std::string& why) {
  return "cannot remove the earlier book's page " + path + ": " + why;
}
inline constexpr const char* kBookFolderTitle = "Recipe Book";
inline std::string BookFolderRefused(const std::string& path) {
  return "The folder " + path +
         " is not empty and holds no recipe book. Please choose an empty or a new folder.";
}
inline std::string BadFormat(const std::string& value) {
  return "--format needs mealmaster, html or jsonld, not '" + value + "'";
}
// --help: this text, then a line for each switch of the table under
// kUsageSwitches.
inline constexpr const char* kUsage =
    "Usage: ladlewix-convert [options] INPUT... OUTPUT\n"
    "Converts the recipe postings in INPUT into Meal-Master recipes in OUTPUT\n"
    "(or, with --format, into a recipe book or JSON Lines).\n"
    "Several INPUTs are converted in turn into the one OUTPUT, each as a run of its\n"
    "own that appends to what the runs before it wrote.\n"
    "Recipes that would stop for editing in the window are written as extracted\n"
    "and listed for review: on standard error (the first 20 and a count of the\n"
    "rest) or in the file of --review.\n"
    "\n"
    "Options:\n"
    "  --format FORMAT     what OUTPUT is: mealmaster (the default), html (a recipe\n"
    "                      book: a folder with a page a recipe carrying its\n"
    "                      schema.org Recipe data, an index by title and category\n"
    "                      with a search box, and recipes.jsonl) or jsonld (JSON\n"
    "                      Lines: a schema.org Recipe object a line, UTF-8). Both\n"
    "                      unpack Meal-Master recipes of INPUT.\n"
    "  --append            append to an existing OUTPUT (add to a book)\n"
    "  --overwrite         empty an existing OUTPUT first (write a book again: its\n"
    "                      old pages go; a folder that holds no book is refused)\n"
    "                      (without either, an existing OUTPUT is refused)\n"
    "  --separator TEXT    the line that separates postings (default: the stored one)\n"
    "  --set KEY=0|1       turn a switch off or on; repeatable (default: the stored\n"
    "                      settings). The switches are listed below.\n"
    "  --clean             turn on every switch of the Cleaning group for this run\n"
    "  --max-lines N       refuse a posting of N lines or more as a sign of a wrong\n"
    "                      separator (default: the stored setting, 499 at first start)\n"
    "  --database FILE     the database file (default: Ladlewix.mdb beside the program,\n"
    "                      or in the per-user data folder for an installed one)\n"
    "  --leftover FILE     when the run ends before the end of an INPUT, save the\n"
    "                      unconverted rest of that INPUT there (an existing FILE is\n"
    "                      replaced)\n"
    "  --review FILE       write the review list to FILE instead (an existing FILE is\n"
    "                      replaced): a line a recipe, TAB-separated: posting, input\n"
    "                      line, title, reasons; with several INPUTs the INPUT first.\n"
    "                      A backslash, TAB, CR or LF in a column is written \\\\, \\t,\n"
    "                      \\r or \\n. Standard error then gives only the count.\n"
    "  --jobs N            convert with N jobs at once (default: one a core): the\n"
    "                      INPUTs side by side, and each in pieces cut at separator\n"
    "                      lines; everything written is what --jobs 1 (one INPUT\n"
    "                      after the other, front to back) writes. A book (--format\n"
    "                      html) is written with one job\n"
    "  --quiet             only errors: no progress bar, review list or summary\n"
    "  --help              show this help\n"
    "  --version           show the version\n"
    "\n"
    "Exit status:\n"
    "  0  every INPUT was converted to its end\n"
    "  1  the database or the settings could not be used\n"
    "  2  usage error (wrong options, OUTPUT exists or is an INPUT, empty separator)\n"
    "  3  an INPUT could not be opened or read to its end\n"
    "  4  a posting was refused (too long: check the separator); the run ended early\n"
    "  5  OUTPUT (or the leftover or the review file) could not be written\n"
    "  6  internal error: a fault of the program (the message says what)\n"
    "  The INPUTs after the one where a run ended early are not converted; the\n"
    "  message names them.\n"
    "\n";
inline constexpr const char* kUsageSwitches =
    "Switches (KEY=its value on first start: what it does when on):\n";

}  // namespace msg
}  // namespace lw
