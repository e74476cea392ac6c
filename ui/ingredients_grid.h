// The ingredients grid: a table view on the working ingredient table's model
// with the captions "AMT", "MS", "INGREDIENT", the ix column hidden, a
// new-row line at the bottom, and deletion after a question.
#pragma once

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>

#include "engine/text_code.h"

namespace lw {

class MainWindowPort;
class SqliteIngredientTable;

// Shows the table's rows with their texts decoded for display, and one more
// empty line at the bottom: typing into it appends a row to the table.
class IngredientsGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit IngredientsGridModel(SqliteIngredientTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Rows of the table; the new-row line follows them.
  int TableRows() const;
  bool IsNewRowLine(int row) const { return row == TableRows(); }

  // Where the grid asks the code of the current posting (see
  // ui/display_text.h); Windows-1252 until one is given.
  void SetCodeSource(std::function<TextCode()> source);
  // The code a cell's text is shown and written in.
  TextCode CellCode(const QModelIndex& index) const;

 private:
  TextCode Code() const;

  SqliteIngredientTable& table_;
  QAbstractItemModel& source_;
  std::function<TextCode()> code_source_;
  bool filling_new_row_line_ = false;  // setData is adding the typed row
};

class IngredientsGrid : public QTableView {
  Q_OBJECT
 public:
  IngredientsGrid(SqliteIngredientTable& table, MainWindowPort& port, QWidget* parent = nullptr);

  // Captions, widths and the hidden ix column; they hold through re-reads.
  void SetColumns();
  // Pixels the ingredient column is wider than its first width (a larger
  // window's room).
  void SetExtraWidth(int pixels);
  // The table's current row becomes the grid's selection.
  void ShowCurrentRow();
  // Asks "Are you sure you want to delete this ingredients?" and deletes the
  // row on Yes. False when nothing was deleted.
  bool DeleteRow(int row);
  // A click on a row's selector box: the row becomes current and highlighted.
  void SelectRow(int row);

  IngredientsGridModel& GridModel() { return model_; }
  // The first character of an open cell editor's text that the cell's code
  // cannot hold: that text has not reached the table.
  std::optional<char32_t> UnwritableInEditor() const;
  // Commits a cell's open editor, as leaving the cell does, so that the
  // recipe's write sees what was typed; false when its text is refused (the
  // editor stays open and the user has been told).
  bool FinishEditing();

 protected:
  // A cell's text with a character its code cannot hold is refused at once,
  // with a message naming it; the editor stays open with the text as typed.
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  // Tab walks the cells and leaves the grid after its last cell (Shift+Tab
  // before its first); Ctrl+Tab leaves it from any cell.
  bool focusNextPrevChild(bool next) override;

 private:
  bool AtLastCell() const;
  bool AtFirstCell() const;
  int LastVisibleColumn() const;
  int FirstVisibleColumn() const;

  SqliteIngredientTable& table_;
  MainWindowPort& port_;
  IngredientsGridModel model_;
  bool following_table_ = false;      // moving the selection to the table's row
  QPointer<QWidget> refused_editor_;  // kept open: its text was refused
  QPersistentModelIndex refused_cell_;
  bool telling_ = false;
  int extra_width_ = 0;
  bool for_write_ = false;  // the commit is the recipe's write  // the refusal's message is showing
};

}  // namespace lw
