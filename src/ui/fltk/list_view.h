// The report list view: column headers with widths and alignments, grid lines, one selected row
// shown across the whole row (also while the control has no focus). A change of selection by the
// user reports the row that lost it, then the row that gained it, as item-changed notifications.
#pragma once

#include <FL/Fl_Table.H>

#include <string>
#include <vector>

#include "ui/fltk/controls.h"
#include "ui/fltk/dialog_units.h"

namespace kav::ui::fltk {

class ListView : public Fl_Table {
 public:
  // fitColumns: a view without scroll bars fits its columns into its width.
  ListView(int x, int y, int w, int h, ControlHook hook, const DialogMetrics& metrics,
           bool headersClickable, bool fitColumns);
  int handle(int event) override;

  void SetColumns(const std::vector<Column>& columns);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const Column& ColumnAt(int c) const { return columns_[c]; }
  void Clear();
  int AddRow(const std::vector<std::string>& cells);  // Windows-1252 cells
  int RowCount() const { return static_cast<int>(cells_.size()); }
  std::string Cell(int row, int column) const;
  int Selected() const { return selected_; }
  void Select(int row);  // the program's change: no notification
  void SetFont(Fl_Font font, int size);

 protected:
  void draw_cell(TableContext context, int R, int C, int X, int Y, int W, int H) override;

 private:
  void UserSelects(int row);
  void SizeColumns();
  void ShowRow(int row);
  int VisibleRows();
  ControlHook hook_;
  const DialogMetrics& metrics_;
  bool headersClickable_ = true;
  bool fitColumns_ = false;
  int pressedHeader_ = -1;
  std::vector<Column> columns_;                  // widths in the layout's pixels
  std::vector<std::vector<std::string>> cells_;  // Windows-1252
  std::vector<std::vector<std::string>> shown_;  // UTF-8
  int selected_ = -1;
  Fl_Font font_ = FL_HELVETICA;
  int fontSize_ = 12;
  int rowHeight_ = 19;
};

}  // namespace kav::ui::fltk
