// The report list view.
#include "ui/fltk/list_view.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "ui/fltk/display_text.h"

namespace kav::ui::fltk {

namespace {

// Runs a report table on Fl_Table whose text is stored twice under the same row index: cells_ as
// it was handed in, for Cell to give back, and shown_ in UTF-8 for drawing. Mouse and keys come in
// through handle and end in UserSelects, which moves selected_ and notifies through hook_; Select
// moves it silently. draw_cell reads this state when Fl_Table repaints, so changes end in redraw.
// Column widths are worked out afresh from columns_ in SizeColumns, so one fit never builds on an
// earlier one.
const Fl_Color kGrid = fl_rgb_color(222, 222, 222);
// The selected row's background while the list lacks the focus; its text stays black on it.
const Fl_Color kQuietSelection = fl_rgb_color(214, 214, 214);
// Pixels kept free on both sides of a text: a column 100 pixels wide leaves 88 for it.
constexpr int kPadding = 6;

Fl_Align ToFlAlign(Align a) {
  switch (a) {
    case Align::Right:
      return FL_ALIGN_RIGHT;
    case Align::Center:
      return FL_ALIGN_CENTER;
    case Align::Left:
      break;
  }
  return FL_ALIGN_LEFT;
}

// Draws text within a width, cutting it with "..." when it does not fit (as report views do).
void DrawFitted(const std::string& text, int x, int y, int w, int h, Fl_Align align) {
  // A column can be narrower than its padding, as SizeColumns may shrink one to 0.
  if (w <= 0) return;
  std::string shown = text;
  // fl_width measures in the current font, so the list's font must be set before this runs.
  if (fl_width(shown.c_str()) > w) {
    const double ellipsis = fl_width("...");
    // Cut at character boundaries of the UTF-8 text.
    while (!shown.empty() && fl_width(shown.c_str()) + ellipsis > w) {
      // Bytes of the form 10xxxxxx continue a character, so the cut moves back to its first byte:
      // for a final C3 A9 it passes A9, stops at C3 and both go.
      std::size_t cut = shown.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
      shown.resize(cut);
    }
    shown += "...";
  }
  // The final 0 turns off symbol drawing, so an "@" in the text is printed as it is. Clipping
  // covers the case where even "..." is too wide.
  fl_draw(shown.c_str(), x, y, w, h, static_cast<Fl_Align>(align | FL_ALIGN_CLIP), nullptr, 0);
}

}  // namespace

ListView::ListView(int x, int y, int w, int h, ControlHook hook, const DialogMetrics& metrics,
                   bool headersClickable, bool fitColumns)
    : Fl_Table(x, y, w, h),
      hook_(hook),
      metrics_(metrics),
      headersClickable_(headersClickable),
      fitColumns_(fitColumns) {
  // Fl_Table leaves itself open as the current group; without this, widgets created next would
  // become children of the list.
  end();
  box(FL_DOWN_FRAME);
  color(FL_WHITE);
  rows(0);
  cols(0);
  col_header(1);
  row_header(0);
  col_resize(1);
  row_resize(0);
  SetFont(FL_HELVETICA, metrics.fontSize);
}

// Selects the font first, because fl_height reads the current one. A font 15 pixels high gives a
// header of 21 and rows of 19. rowHeight_ is kept for rows added later.
void ListView::SetFont(Fl_Font font, int size) {
  font_ = font;
  fontSize_ = size;
  fl_font(font_, fontSize_);
  col_header_height(fl_height() + 6);
  rowHeight_ = fl_height() + 4;
  row_height_all(rowHeight_);
  redraw();
}

// Rows already present stay: their surplus cells are dropped and missing ones become empty, in
// both stores alike.
void ListView::SetColumns(const std::vector<Column>& columns) {
  columns_ = columns;
  cols(static_cast<int>(columns_.size()));
  SizeColumns();
  for (auto& row : cells_) row.resize(columns_.size());
  for (auto& row : shown_) row.resize(columns_.size());
  redraw();
}

void ListView::SizeColumns() {
  const int n = ColumnCount();
  std::vector<int> widths;
  int total = 0;
  for (const Column& c : columns_) {
    widths.push_back(metrics_.ColumnPixels(c.width));
    total += widths.back();
  }
  if (fitColumns_ && total > 0) {
    // The room inside the frame, less a vertical scroll bar when the rows need one.
    const int inner = h() - Fl::box_dh(box()) - col_header_height();
    // Counts rows by cells_, so AddRow must store its row before it asks for a new fit.
    const bool scrolls = RowCount() * rowHeight_ > inner;
    const int room = w() - Fl::box_dw(box()) - (scrolls ? Fl::scrollbar_size() : 0);
    // Columns that do not fit give up the overflow from the widest one (the names).
    if (total > room) {
      // With widths of 200, 60 and 60 and room for 300, the first becomes 180. An overflow larger
      // than the widest column leaves that one at 0 and the others as they are.
      const auto widest = std::max_element(widths.begin(), widths.end());
      *widest = std::max(0, *widest - (total - room));
    }
  }
  for (int c = 0; c < n; ++c) col_width(c, std::max(0, widths[c]));
}

// Columns stay and nobody is notified that the selection has gone. The refit gives back the width
// that a scroll bar had taken.
void ListView::Clear() {
  cells_.clear();
  shown_.clear();
  selected_ = -1;
  rows(0);
  if (fitColumns_) SizeColumns();
  redraw();
}

// A short row is filled up with empty cells; cells beyond the last column are kept and Cell can
// still return them.
int ListView::AddRow(const std::vector<std::string>& cells) {
  std::vector<std::string> row(std::max(cells.size(), columns_.size()));
  std::copy(cells.begin(), cells.end(), row.begin());
  std::vector<std::string> shown;
  shown.reserve(row.size());
  for (const std::string& cell : row) shown.push_back(ToDisplay(cell));
  cells_.push_back(std::move(row));
  shown_.push_back(std::move(shown));
  rows(RowCount());
  // Set explicitly, since FLTK's default height for a new row does not come from this list's font.
  row_height(RowCount() - 1, rowHeight_);
  if (fitColumns_) SizeColumns();
  redraw();
  return RowCount() - 1;
}

// A position outside the table yields an empty string.
std::string ListView::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return {};
  const auto& cells = cells_[row];
  return column < static_cast<int>(cells.size()) ? cells[column] : std::string();
}

// A row out of range clears the selection.
void ListView::Select(int row) {
  selected_ = (row >= 0 && row < RowCount()) ? row : -1;
  if (selected_ >= 0) ShowRow(selected_);
  redraw();
}

// Whole rows that fit below the header: 100 pixels with rows of 19 give 5. The lower bounds
// prevent a division by zero in an empty list and keep the result at 1 or more.
int ListView::VisibleRows() {
  const int rowHeight = std::max(1, row_height(0));
  return std::max(1, tih / rowHeight);
}

// Scrolls no further than needed. With row 10 on top and 5 visible, row 14 moves nothing, while
// row 15 makes row 11 the top.
void ListView::ShowRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  const int visible = VisibleRows();
  const int top = toprow;
  if (row < top)
    row_position(row);
  else if (row >= top + visible)
    row_position(std::max(0, row - visible + 1));
}

// The new selection is stored before any notification, so a handler that asks Selected gets the
// new row. -1 clears the selection.
void ListView::UserSelects(int row) {
  if (row == selected_) return;
  const int old = selected_;
  selected_ = row;
  if (row >= 0) ShowRow(row);
  redraw();
  if (old >= 0) hook_.Notify(Notification::ItemChanged, old);
  // The first handler may have cleared the list or selected another row; then this row is no
  // longer reported.
  if (row >= 0 && row < RowCount() && selected_ == row)
    hook_.Notify(Notification::ItemChanged, row);
}

int ListView::handle(int event) {
  switch (event) {
    case FL_PUSH: {
      int R = -1, C = -1;
      ResizeFlag resize = RESIZE_NONE;
      const TableContext where = cursor2rowcol(R, C, resize);
      if (where == CONTEXT_CELL) {
        if (Fl::visible_focus()) take_focus();
        UserSelects(R);
        return 1;
      }
      if (where == CONTEXT_TABLE) {
        // Below the last row: the selection goes.
        if (Fl::visible_focus()) take_focus();
        UserSelects(-1);
        return 1;
      }
      // A press on a column border is left to Fl_Table, which drags the width.
      if (where == CONTEXT_COL_HEADER && resize == RESIZE_NONE) {
        if (headersClickable_) {
          pressedHeader_ = C;
          redraw();
        }
        return 1;
      }
      break;
    }
    case FL_RELEASE:
      // The header pops up again wherever the button is let go.
      if (pressedHeader_ >= 0) {
        pressedHeader_ = -1;
        redraw();
        return 1;
      }
      break;
    case FL_KEYBOARD: {
      // The empty list must leave here, because the clamp below needs an upper bound of at least
      // 0.
      if (Fl::event_state(FL_ALT | FL_CTRL | FL_META) || RowCount() == 0) break;
      // One row less than a full page, so a row of the old view stays in sight.
      const int page = std::max(1, VisibleRows() - 1);
      int row = selected_;
      switch (Fl::event_key()) {
        case FL_Up:
          row = row < 0 ? 0 : row - 1;
          break;
        case FL_Down:
          row = row + 1;
          break;
        case FL_Page_Up:
          row = row - page;
          break;
        case FL_Page_Down:
          row = row < 0 ? page : row + page;
          break;
        case FL_Home:
          row = 0;
          break;
        case FL_End:
          row = RowCount() - 1;
          break;
        default:
          // Other keys are reported as unused, which lets FLTK offer them to the parent windows.
          return 0;
      }
      // At either end the clamped row equals the selected one, so the key is used up without a
      // notification.
      UserSelects(std::clamp(row, 0, RowCount() - 1));
      return 1;
    }
    case FL_FOCUS:
      NoteFocus(this);
      redraw();
      return 1;
    case FL_UNFOCUS:
      // The selected row changes colour with the focus.
      redraw();
      return 1;
    default:
      break;
  }
  return Fl_Table::handle(event);
}

void ListView::draw_cell(TableContext context, int R, int C, int X, int Y, int W, int H) {
  switch (context) {
    case CONTEXT_STARTPAGE:
      // Sets the font ahead of the cells, so that DrawFitted measures with the one it draws in.
      fl_font(font_, fontSize_);
      return;
    case CONTEXT_COL_HEADER: {
      if (C < 0 || C >= ColumnCount()) return;
      fl_push_clip(X, Y, W, H);
      fl_draw_box(C == pressedHeader_ ? FL_THIN_DOWN_BOX : FL_THIN_UP_BOX, X, Y, W, H,
                  FL_BACKGROUND_COLOR);
      fl_color(FL_BLACK);
      DrawFitted(ToDisplay(columns_[C].text), X + kPadding, Y, W - 2 * kPadding, H,
                 ToFlAlign(columns_[C].align));
      fl_pop_clip();
      return;
    }
    case CONTEXT_CELL: {
      if (R < 0 || R >= RowCount()) return;
      fl_push_clip(X, Y, W, H);
      const bool selected = R == selected_;
      const bool focused = Fl::focus() == this;
      const Fl_Color background = !selected ? FL_WHITE
                                  : focused ? FL_SELECTION_COLOR
                                            : kQuietSelection;
      fl_color(background);
      fl_rectf(X, Y, W, H);
      fl_color(kGrid);
      // Only the bottom and right edges are drawn, so neighbouring cells do not double their
      // lines. They come after the fill, which would cover them.
      fl_xyline(X, Y + H - 1, X + W - 1);
      fl_yxline(X + W - 1, Y, Y + H - 1);
      fl_color(selected && focused ? FL_WHITE : FL_BLACK);
      if (C < static_cast<int>(shown_[R].size()))
        DrawFitted(shown_[R][C], X + kPadding, Y, W - 2 * kPadding, H,
                   C < ColumnCount() ? ToFlAlign(columns_[C].align) : FL_ALIGN_LEFT);
      fl_pop_clip();
      return;
    }
    default:
      return;
  }
}

}  // namespace kav::ui::fltk
