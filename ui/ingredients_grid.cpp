#include "ui/ingredients_grid.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "store/sqlite_ingredient_table.h"
#include "store/text_codec.h"
#include "ui/display_text.h"
#include "ui/twips.h"

namespace lw {

namespace {

constexpr int kWidths[kIngredientColumnCount] = {500, 400, 3750, 400};  // twips

std::string_view BytesOf(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

IngredientsGridModel::IngredientsGridModel(SqliteIngredientTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), source_(*table.Model()) {
  // The new-row line stays the last row, so the source's row numbers are ours.
  connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this,
          &IngredientsGridModel::beginResetModel);
  connect(&source_, &QAbstractItemModel::modelReset, this, &IngredientsGridModel::endResetModel);
  connect(&source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
          [this](const QModelIndex&, int first, int last) {
            // The row typed into the new-row line takes that line's place and
            // a fresh new-row line opens below it, so the cell being edited
            // (and the grid's current cell) stay on the row just added.
            const int shift = filling_new_row_line_ && first == TableRows() ? 1 : 0;
            beginInsertRows({}, first + shift, last + shift);
          });
  connect(&source_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
    endInsertRows();
    // The star of the row selectors moves down to the new new-row line.
    emit headerDataChanged(Qt::Vertical, first, TableRows());
  });
  connect(&source_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
  connect(&source_, &QAbstractItemModel::rowsRemoved, this, &IngredientsGridModel::endRemoveRows);
  connect(&source_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
            emit dataChanged(index(from.row(), from.column()), index(to.row(), to.column()), roles);
          });
  connect(&source_, &QAbstractItemModel::layoutAboutToBeChanged, this,
          [this] { emit layoutAboutToBeChanged(); });
  connect(&source_, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
}

int IngredientsGridModel::TableRows() const {
  return source_.rowCount();
}

int IngredientsGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : TableRows() + 1;
}

int IngredientsGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kIngredientColumnCount;
}

QVariant IngredientsGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || IsNewRowLine(index.row())) return QVariant();
  if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
  // The texts come as the bytes stored and are shown in the posting's code.
  const QVariant value = source_.data(source_.index(index.row(), index.column()), kFieldBytesRole);
  if (value.typeId() != QMetaType::QByteArray) return value;
  const QByteArray bytes = value.toByteArray();
  return ToDisplay(BytesOf(bytes), Code());
}

bool IngredientsGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  int row = index.row();
  if (IsNewRowLine(row)) {
    // Leaving the new-row line without typing anything adds no row.
    if (value.toString().isEmpty()) return false;
    filling_new_row_line_ = true;
    row = table_.AppendNewRow();
    filling_new_row_line_ = false;
    if (row < 0) return false;
  }
  const QModelIndex cell = source_.index(row, index.column());
  if (index.column() == kIxColumn || value.typeId() != QMetaType::QString)
    return source_.setData(cell, value, role);
  // Encoded in the code the cell was shown in, so that an edit keeps the
  // bytes of the characters it did not touch.
  const QByteArray before = source_.data(cell, kFieldBytesRole).toByteArray();
  const EncodedText text = FromDisplay(value.toString(), ShownCode(BytesOf(before), Code()));
  // Never another byte for a character the code cannot hold (the grid has
  // said so and kept the editor open).
  if (!text.Ok()) return false;
  return source_.setData(
      cell, QByteArray(text.bytes.data(), static_cast<qsizetype>(text.bytes.size())), role);
}

void IngredientsGridModel::SetCodeSource(std::function<TextCode()> source) {
  code_source_ = std::move(source);
}

TextCode IngredientsGridModel::CellCode(const QModelIndex& index) const {
  if (!index.isValid() || IsNewRowLine(index.row())) return Code();
  const QByteArray bytes =
      source_.data(source_.index(index.row(), index.column()), kFieldBytesRole).toByteArray();
  return ShownCode(BytesOf(bytes), Code());
}

TextCode IngredientsGridModel::Code() const {
  return code_source_ ? code_source_() : TextCode::Windows1252;
}

QVariant IngredientsGridModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) {
    if (section >= 0 && section < kIngredientColumnCount)
      return QString(kIngredientCaptions[section]);
    return QVariant();
  }
  // Row selectors: the new-row line is marked with a star.
  return IsNewRowLine(section) ? QStringLiteral("*") : QString();
}

Qt::ItemFlags IngredientsGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

IngredientsGrid::IngredientsGrid(SqliteIngredientTable& table, MainWindowPort& port,
                                 QWidget* parent)
    : QTableView(parent), table_(table), port_(port), model_(table) {
  setObjectName("IngredientsBox");
  setModel(&model_);
  setFont(PlainFont());
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  verticalHeader()->setFixedWidth(Twips(225));
  horizontalHeader()->setFixedHeight(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  // A disabled grid (a run is busy) catches up when it is enabled again.
  auto follow = [this] {
    if (isEnabled()) ShowCurrentRow();
  };
  connect(&model_, &QAbstractItemModel::modelReset, this, follow);
  connect(&model_, &QAbstractItemModel::rowsInserted, this, follow);
  // The view's own row selection does nothing in single-cell selection, and
  // the header drops presses near a row's edges (where a resizable row would
  // have its grip), so the grid takes every press on a row selector itself.
  verticalHeader()->viewport()->installEventFilter(this);
  SetColumns();
}

void IngredientsGrid::SetColumns() {
  for (int c = 0; c < kIngredientColumnCount; ++c)
    setColumnWidth(c, Twips(kWidths[c]) + (c == kIngredientColumn ? extra_width_ : 0));
  setColumnHidden(kIxColumn, true);
}

void IngredientsGrid::SetExtraWidth(int pixels) {
  extra_width_ = pixels;
  setColumnWidth(kIngredientColumn, Twips(kWidths[kIngredientColumn]) + extra_width_);
}

void IngredientsGrid::ShowCurrentRow() {
  // A held model may not show the table's rows yet; the reset that catches
  // up brings the selection along.
  if (!table_.ModelShowsTable()) return;
  int row = table_.CurrentRowIndex();
  if (row < 0 || row >= model_.TableRows()) return;
  QModelIndex now = currentIndex();
  if (now.isValid() && now.row() == row) return;
  following_table_ = true;
  setCurrentIndex(model_.index(row, now.isValid() ? now.column() : kAmountColumn));
  following_table_ = false;
}

void IngredientsGrid::SelectRow(int row) {
  if (row < 0 || row >= model_.rowCount()) return;
  const QModelIndex now = currentIndex();
  const int column = now.isValid() ? now.column() : kAmountColumn;
  selectionModel()->setCurrentIndex(
      model_.index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool IngredientsGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton && isEnabled()) {
      // The Delete key that usually follows goes to the grid.
      setFocus(Qt::MouseFocusReason);
      SelectRow(verticalHeader()->logicalIndexAt(press->position().toPoint()));
    }
  }
  return QTableView::eventFilter(watched, event);
}

void IngredientsGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::EnabledChange && isEnabled()) ShowCurrentRow();
}

bool IngredientsGrid::DeleteRow(int row) {
  if (row < 0 || row >= model_.TableRows()) return false;
  if (port_.ShowMessage(msg::kDeleteIngredientQuestion, kButtonsYesNo, kAppTitle) != kAnswerYes)
    return false;
  return table_.RemoveRow(row);
}

void IngredientsGrid::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
      (event->modifiers() & Qt::ControlModifier)) {
    QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                !(event->modifiers() & Qt::ShiftModifier));
    return;
  }
  if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
    DeleteRow(currentIndex().row());
    return;
  }
  QTableView::keyPressEvent(event);
}

void IngredientsGrid::contextMenuEvent(QContextMenuEvent* event) {
  int row = rowAt(event->pos().y());
  if (row < 0 || row >= model_.TableRows()) return;
  QMenu menu(this);
  QAction* remove = menu.addAction(msg::kDeleteIngredientItem);
  if (menu.exec(event->globalPos()) == remove) DeleteRow(row);
}

std::optional<char32_t> IngredientsGrid::UnwritableInEditor() const {
  auto* editor = qobject_cast<QLineEdit*>(refused_editor_.data());
  if (!editor || !refused_cell_.isValid()) return std::nullopt;
  return FirstUnwritable(editor->text(), model_.CellCode(refused_cell_));
}

bool IngredientsGrid::FinishEditing() {
  if (state() != QAbstractItemView::EditingState) return true;
  QWidget* editor = nullptr;
  for (QLineEdit* edit : viewport()->findChildren<QLineEdit*>())
    if (edit->isVisible()) editor = edit;
  if (!editor) return true;
  for_write_ = true;
  commitData(editor);
  for_write_ = false;
  if (editor == refused_editor_) return false;
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void IngredientsGrid::commitData(QWidget* editor) {
  // The message box takes the focus from the editor, which would commit
  // once more.
  if (telling_) return;
  auto* line = qobject_cast<QLineEdit*>(editor);
  const QModelIndex cell = currentIndex();
  if (line && cell.isValid() && cell.column() != kIxColumn) {
    const TextCode code = model_.CellCode(cell);
    if (const std::optional<char32_t> c = FirstUnwritable(line->text(), code)) {
      refused_editor_ = editor;
      refused_cell_ = cell;
      telling_ = true;
      const std::string name = CharacterName(*c);
      port_.ShowMessage(for_write_ ? msg::RecipeNotWrittenFor(name, CodeName(code))
                                   : msg::UnwritableCharacter(name, CodeName(code)),
                        kButtonsOkExclamation, msg::kUnwritableCharacterTitle);
      telling_ = false;
      if (refused_editor_) refused_editor_->setFocus();
      return;
    }
  }
  refused_editor_ = nullptr;
  QTableView::commitData(editor);
}

void IngredientsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (telling_ || (editor == refused_editor_ && UnwritableInEditor())) return;
  refused_editor_ = nullptr;
  // Tab in a cell's editor leaves the grid where Tab on the cell would.
  const bool leave_anyway = (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
  if ((hint == QAbstractItemDelegate::EditNextItem && (leave_anyway || AtLastCell())) ||
      (hint == QAbstractItemDelegate::EditPreviousItem && (leave_anyway || AtFirstCell()))) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    QWidget::focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
    return;
  }
  QTableView::closeEditor(editor, hint);
}

int IngredientsGrid::LastVisibleColumn() const {
  for (int c = model_.columnCount() - 1; c >= 0; --c)
    if (!isColumnHidden(c)) return c;
  return 0;
}

int IngredientsGrid::FirstVisibleColumn() const {
  for (int c = 0; c < model_.columnCount(); ++c)
    if (!isColumnHidden(c)) return c;
  return 0;
}

bool IngredientsGrid::AtLastCell() const {
  const QModelIndex now = currentIndex();
  return !now.isValid() ||
         (now.row() == model_.rowCount() - 1 && now.column() >= LastVisibleColumn());
}

bool IngredientsGrid::AtFirstCell() const {
  const QModelIndex now = currentIndex();
  return !now.isValid() || (now.row() == 0 && now.column() <= FirstVisibleColumn());
}

bool IngredientsGrid::focusNextPrevChild(bool next) {
  if (next ? AtLastCell() : AtFirstCell()) return QWidget::focusNextPrevChild(next);
  return QTableView::focusNextPrevChild(next);
}

void IngredientsGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (following_table_) return;
  // The selection is the table's current row; the new-row line is none.
  int row = current.isValid() ? current.row() : -1;
  if (row >= model_.TableRows()) row = -1;
  table_.SetCurrentRow(row);
}

}  // namespace lw
