#include "ui/category_list.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPushButton>

#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "store/text_codec.h"
#include "ui/display_text.h"
#include "ui/main_form.h"
#include "ui/twips.h"
#include "ui/window_port.h"

namespace lw {

namespace {

constexpr int kBytesRole = Qt::UserRole;

unsigned char FoldCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // Windows-1252: š œ ž, ÿ, and à..þ except ÷.
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
  if (c == 0xFF) return 0x9F;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  return c;
}

std::string ItemBytes(const QListWidgetItem* item) {
  QByteArray bytes = item->data(kBytesRole).toByteArray();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string TrimBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

bool CategoryLess(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = FoldCase(static_cast<unsigned char>(a[i]));
    unsigned char y = FoldCase(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

void AddCategorySorted(QListWidget& list, const std::string& name) {
  // Binary search for the first entry that sorts after the name.
  int lo = 0, hi = list.count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (CategoryLess(name, ItemBytes(list.item(mid))))
      hi = mid;
    else
      lo = mid + 1;
  }
  auto* item = new QListWidgetItem(DecodeText(name, kCategoryCode));
  item->setData(kBytesRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
  list.insertItem(lo, item);
}

std::vector<std::string> CategoryNames(const QListWidget& list) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i) names.push_back(ItemBytes(list.item(i)));
  return names;
}

void AppendSelectedCategories(QListWidget& list, WindowPort& port) {
  if (list.count() == 0) return;
  // The names are appended as characters, as if typed: the box writes them
  // in the recipe's code, whatever code the list keeps them in.
  port.FlushDisplay();
  QString added;
  bool blank = port.ShownText(Field::CategoriesBox).trimmed().isEmpty();
  for (int i = 0; i < list.count(); ++i) {
    if (!list.item(i)->isSelected()) continue;
    if (!blank) added += QLatin1Char(',');
    added += DecodeText(ItemBytes(list.item(i)), kCategoryCode);
    blank = false;
  }
  if (!added.isEmpty()) port.AppendTypedText(Field::CategoriesBox, added);
}

void DeleteSelectedCategories(QListWidget& list, MainWindowPort& port) {
  port.SetStatusText(msg::kStatusDeletingCategories);
  port.PumpEvents();
  if (port.ShowMessage(msg::kDeleteCategoryQuestion, kButtonsYesNo, kAppTitle) != kAnswerYes)
    return;
  for (int i = list.count() - 1; i >= 0; --i)
    if (list.item(i)->isSelected()) delete list.takeItem(i);
  port.SetStatusText(msg::kStatusEditRecipe);
}

NewCategory::NewCategory(QListWidget& list, MainWindowPort& port, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      list_(list),
      port_(port) {
  setWindowTitle(msg::kNewCategoryCaption);
  setModal(true);
  setFixedSize(Twips(3780), Twips(1155));
  move(Twips(4335), Twips(2955));  // its place on the screen, not centred
  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  text1_->setGeometry(TwipsRect(120, 120, 3525, 285));
  const char* captions[2] = {msg::kAddCaption, msg::kCancelCaption};
  const QRect places[2] = {TwipsRect(120, 540, 1035, 495), TwipsRect(2610, 510, 1035, 495)};
  for (int i = 0; i < 2; ++i) {
    command1_[i] = new QPushButton(captions[i], this);
    command1_[i]->setObjectName(QString("Command1_%1").arg(i));
    command1_[i]->setGeometry(places[i]);
    // Enter on a button is handled by eventFilter, not by the dialog's
    // default button.
    command1_[i]->setAutoDefault(false);
    command1_[i]->setDefault(i == 0);
    command1_[i]->installEventFilter(this);
    connect(command1_[i], &QPushButton::clicked, this, [this, i] { Command1Click(i); });
  }
  text1_->installEventFilter(this);
}

void NewCategory::OpenNewCategoryDialog() {
  text1_->clear();
  exec();
}

void NewCategory::AddCategory2() {
  EncodedText typed = FromDisplay(text1_->text(), kCategoryCode);
  if (!typed.Ok()) {
    // The dialog stays open with the name as typed, to be changed.
    port_.ShowMessage(msg::CategoryNotAdded(CharacterName(*typed.unwritable)),
                      kButtonsOkExclamation, msg::kUnwritableCharacterTitle);
    return;
  }
  const std::string& name = typed.bytes;
  if (!TrimBlanks(name).empty()) {
    if (list_.count() >= kMaxCategories) {
      port_.ShowMessage(msg::kCategoryListFull, kButtonsOkExclamation);
    } else {
      AddCategorySorted(list_, name);
      list_.update();
    }
  }
  hide();
}

void NewCategory::Command1Click(int index) {
  if (index == 0) {
    AddCategory2();  // hides the dialog unless the name is refused
    return;
  }
  hide();
}

bool NewCategory::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (watched == text1_)
        AddCategory2();
      else
        Command1Click(0);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void NewCategory::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (IsWindowPaint(*this, *event)) text1_->setFocus();
}

void NewCategory::focusInEvent(QFocusEvent* event) {
  QDialog::focusInEvent(event);
  text1_->setFocus();
}

}  // namespace lw
