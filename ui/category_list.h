// The user's category list (the main window's List1) and the small dialog
// that adds a name to it.
#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_code.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace lw {

class MainWindowPort;
class WindowPort;

// The list holds at most this many names (the stored list is numbered with
// one byte).
inline constexpr int kMaxCategories = 255;
// The code the list and the database keep the names in: the one the names
// have always been typed in, so that a list stored before reads the same.
inline constexpr TextCode kCategoryCode = TextCode::Windows1252;

// Order of the list: bytes compared with the letters folded to upper case
// (ASCII and the Latin letters of Windows-1252), so "apple" sorts beside
// "Apple" whatever the locale says.
bool CategoryLess(std::string_view a, std::string_view b);

// Puts `name` at its sorted place, after any entries that compare equal.
void AddCategorySorted(QListWidget& list, const std::string& name);
// The entries in list order, as bytes.
std::vector<std::string> CategoryNames(const QListWidget& list);

// "<- Add to Category": appends each selected entry to the categories field,
// a comma before it unless the field is blank.
void AppendSelectedCategories(QListWidget& list, WindowPort& port);
// The toolbar's "Delete Selected Categories", after a question.
void DeleteSelectedCategories(QListWidget& list, MainWindowPort& port);

// "Add New Category". Enter in the box, a click on Add and Enter on either
// button add the typed name; Cancel and Escape only close the dialog.
class NewCategory : public QDialog {
  Q_OBJECT
 public:
  NewCategory(QListWidget& list, MainWindowPort& port, QWidget* parent = nullptr);

  // Empties the box and shows the dialog modally.
  void OpenNewCategoryDialog();
  // Adds the typed name (unless it is blank) and hides the dialog.
  void AddCategory2();

  QLineEdit* Text1() const { return text1_; }
  QPushButton* Command1(int index) const { return command1_[index]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Command1Click(int index);

  QListWidget& list_;
  MainWindowPort& port_;
  QLineEdit* text1_;
  QPushButton* command1_[2];
};

}  // namespace lw
