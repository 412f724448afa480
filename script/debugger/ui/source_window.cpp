/*
 * Shows one script in an editor and ties it to the break engine and the running game. open() loads
 * a file when the path is new, scrolls, sets the caret and presents the window; error lines from a
 * run come back through it. The buffer holds the text while the engine holds breakpoints and the
 * stop, so repaintGutter() rebuilds the marks from the engine. load() resets the state that
 * belongs to one text, and savedByDebugger_ links save(), load() and onFileChanged(). Line indexes
 * are 0-based here, but the engine counts from 1.
 */
#include "source_window.h"

#include <algorithm>

#include "file_watch.h"
#include "gutter_marks.h"
#include "script_debugger/break_engine.h"
#include "source_file.h"
#include "source_run.h"
#include "source_text.h"

namespace orvix::script::debugger::ui {
namespace {

constexpr const char* kBreakpointMarks = "breakpoint";
constexpr const char* kStopMarks = "stop";
// The stop on a line with a breakpoint: the arrow over the dot.
constexpr const char* kStopOnBreakpointMarks = "stop on breakpoint";
// A UTF-8 character takes at most 4 bytes, so a text over 4092 bytes has more than 1023 characters
// and cannot lie within one limited line.
constexpr size_t kMaxFindBytes = kMaxLineCharacters * 4;

BreakEngine& engine() { return BreakEngine::instance(); }

// Takes over the caller's reference to picture: the attributes hold their own, and the view holds
// the attributes, so both are released here.
void addMarkKind(GtkSourceView* view, const char* category, GdkPixbuf* picture, int priority) {
  GtkSourceMarkAttributes* attributes = gtk_source_mark_attributes_new();
  gtk_source_mark_attributes_set_pixbuf(attributes, picture);
  gtk_source_view_set_mark_attributes(view, category, attributes, priority);
  g_object_unref(attributes);
  g_object_unref(picture);
}

}  // namespace

SourceWindow::SourceWindow(SourceHost& host) : host_(host) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window_, "104");
  gtk_window_set_title(GTK_WINDOW(window_), "");
  gtk_window_set_default_size(GTK_WINDOW(window_), 640, 480);
  if (GtkWidget* main = host_.mainWindow())
    gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(main));

  // This reference is kept besides the view's own and is given back in the destructor.
  buffer_ = gtk_source_buffer_new(nullptr);
  view_ = GTK_SOURCE_VIEW(gtk_source_view_new_with_buffer(buffer_));
  gtk_widget_set_name(GTK_WIDGET(view_), "1011");
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(view_), TRUE);
  gtk_source_view_set_show_line_numbers(view_, TRUE);
  gtk_source_view_set_show_line_marks(view_, TRUE);
  gtk_source_view_set_tab_width(view_, 4);
  GtkTextIter start;
  gtk_text_buffer_get_start_iter(GTK_TEXT_BUFFER(buffer_), &start);
  topMark_ = gtk_text_buffer_create_mark(GTK_TEXT_BUFFER(buffer_), nullptr, &start, TRUE);
  // Needs view_ for its font, and must come before the pictures, which are drawn at markSize_.
  measure();
  addMarkKind(view_, kBreakpointMarks, DrawBreakpointDot(markSize_), 1);
  addMarkKind(view_, kStopMarks, DrawCurrentLineArrow(markSize_), 2);
  addMarkKind(view_, kStopOnBreakpointMarks, DrawArrowOverDot(markSize_), 3);

  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(scroller), GTK_WIDGET(view_));
  gtk_container_add(GTK_CONTAINER(window_), scroller);
  gtk_widget_show_all(scroller);

  g_signal_connect(window_, "delete-event",
                   G_CALLBACK(+[](GtkWidget* window, GdkEvent*, gpointer self) -> gboolean {
                     // Closing only hides the window; TRUE stops GTK from destroying it, so the
                     // text and its undo history are still there for the next open().
                     gtk_widget_hide(window);
                     static_cast<SourceWindow*>(self)->host_.updateToggleButtons();
                     return TRUE;
                   }),
                   this);
  g_signal_connect(view_, "line-mark-activated",
                   G_CALLBACK(+[](GtkSourceView*, GtkTextIter* at, GdkEvent*, gpointer self) {
                     static_cast<SourceWindow*>(self)->gutterClicked(gtk_text_iter_get_line(at));
                   }),
                   this);
  GtkAdjustment* vertical = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view_));
  // Keeps the cached line in step with the user's scrolling, since scrollIntoView() decides from
  // the cache.
  g_signal_connect(vertical, "value-changed", G_CALLBACK(+[](GtkAdjustment*, gpointer self) {
                     auto* window = static_cast<SourceWindow*>(self);
                     window->firstVisibleLine_ = window->firstVisibleLine();
                   }),
                   this);
  watch_ = std::make_unique<FileWatch>([this] { onFileChanged(); });
}

SourceWindow::~SourceWindow() {
  // The watch, the idle and the adjustment's handler all lead back to this object, so they are
  // taken away before the widgets go.
  watch_.reset();
  if (scrollAgain_ != 0) g_source_remove(scrollAgain_);
  if (question_ != nullptr) gtk_widget_destroy(question_);
  GtkAdjustment* vertical = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view_));
  g_signal_handlers_disconnect_by_data(vertical, this);
  gtk_widget_destroy(window_);
  g_object_unref(buffer_);
}

void SourceWindow::measure() {
  int width = 0, height = 0;
  PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(view_), "A");
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  // A height of 0 keeps the earlier value, because visibleLines() divides by lineHeight_.
  if (height > 0) lineHeight_ = height;
  // The marks column is as wide as GtkSourceView measures a line of
  // capitals, less two pixels; pictures of that size are drawn unscaled.
  layout = gtk_widget_create_pango_layout(GTK_WIDGET(view_), "QWERTY");
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  markSize_ = std::max(kArrowSize, height - 2);
}

int SourceWindow::lineCount() const {
  return gtk_text_buffer_get_line_count(GTK_TEXT_BUFFER(buffer_));
}

std::string SourceWindow::lineText(int index) const {
  GtkTextIter start, end;
  gtk_text_buffer_get_iter_at_line(GTK_TEXT_BUFFER(buffer_), &start, index);
  end = start;
  // On an empty line the iterator already stands at the end, and moving on would run to the end of
  // the next line.
  if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
  gchar* text = gtk_text_buffer_get_text(GTK_TEXT_BUFFER(buffer_), &start, &end, TRUE);
  std::string out(text);
  g_free(text);
  return out;
}

std::string SourceWindow::text() const {
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(GTK_TEXT_BUFFER(buffer_), &start, &end);
  gchar* text = gtk_text_buffer_get_text(GTK_TEXT_BUFFER(buffer_), &start, &end, TRUE);
  std::string out(text);
  g_free(text);
  return out;
}

int SourceWindow::visibleLines() const {
  GdkRectangle visible;
  gtk_text_view_get_visible_rect(GTK_TEXT_VIEW(view_), &visible);
  return std::max(1, visible.height / lineHeight_);
}

// Asks the view itself, unlike the firstVisibleLine_ member, which scrollToTop() sets before the
// layout has caught up.
int SourceWindow::firstVisibleLine() const {
  GdkRectangle visible;
  gtk_text_view_get_visible_rect(GTK_TEXT_VIEW(view_), &visible);
  GtkTextIter at;
  gtk_text_view_get_line_at_y(GTK_TEXT_VIEW(view_), &at, visible.y, nullptr);
  return gtk_text_iter_get_line(&at);
}

void SourceWindow::scrollToTop(int index) {
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_line(GTK_TEXT_BUFFER(buffer_), &at, std::max(0, index));
  // A mark, not an iterator, carries the position, as the idle below runs later, when an edit may
  // have made iterators invalid.
  gtk_text_buffer_move_mark(GTK_TEXT_BUFFER(buffer_), topMark_, &at);
  gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(view_), topMark_, 0.0, TRUE, 0.0, 0.0);
  firstVisibleLine_ = gtk_text_iter_get_line(&at);
  // Before the lines are laid out (a new text, a window not shown yet) the
  // scroll ends where estimated line heights put it: it is done again once
  // GTK has laid them out, after its own idle work.
  if (scrollAgain_ != 0) return;
  // One pending idle serves several calls: it reads topMark_ only when it runs, and so scrolls to
  // the latest position.
  scrollAgain_ = g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer self) -> gboolean {
        auto* window = static_cast<SourceWindow*>(self);
        // The source ends with this call, and the destructor must not remove an id that is gone.
        window->scrollAgain_ = 0;
        gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(window->view_), window->topMark_, 0.0, TRUE, 0.0,
                                     0.0);
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void SourceWindow::scrollIntoView(int index) {
  const int shown = visibleLines();
  if (firstVisibleLine_ < index && index <= firstVisibleLine_ + shown) return;
  scrollToTop(std::max(0, index - shown / 2));
}

void SourceWindow::present() {
  gtk_widget_show(window_);
  host_.updateToggleButtons();
  repaintGutter();
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void SourceWindow::open(const std::string& path, int index) {
  if (!path.empty() && path != currentFile_) {
    // Has to run before load() replaces the text, while the view still shows the file being left.
    if (!currentFile_.empty()) lastTopLine_[currentFile_] = firstVisibleLine();
    if (index == 0) {
      auto known = lastTopLine_.find(path);
      index = known == lastTopLine_.end() ? 0 : known->second;
    }
    currentFile_ = path;
    gtk_window_set_title(GTK_WINDOW(window_), path.c_str());
    load();
    watch_->follow(RealSourcePath(currentFile_));
  }
  index = std::max(0, index);
  scrollIntoView(index);
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_line(GTK_TEXT_BUFFER(buffer_), &at, index);
  gtk_text_buffer_place_cursor(GTK_TEXT_BUFFER(buffer_), &at);
  present();
}

void SourceWindow::load() {
  std::string bytes;
  if (currentFile_.empty() || !ReadSourceFile(currentFile_, bytes)) return;
  const std::string shown = DecodeSource(bytes, &utf8_);
  // Keeps the load out of the undo history, so undo cannot bring back the text of the previous
  // file.
  gtk_source_buffer_begin_not_undoable_action(buffer_);
  gtk_text_buffer_set_text(GTK_TEXT_BUFFER(buffer_), shown.data(), static_cast<gint>(shown.size()));
  gtk_source_buffer_end_not_undoable_action(buffer_);
  // Setting the text counts as an edit; without this, save() would write a file nobody had
  // touched.
  gtk_text_buffer_set_modified(GTK_TEXT_BUFFER(buffer_), FALSE);
  firstVisibleLine_ = 0;
  // From here on onFileChanged() asks again, after a save() had silenced it.
  savedByDebugger_ = false;
  host_.setFunctions(FunctionIndex(shown));
}

// Positions are kept as numbers, because replacing the text invalidates iterators. The offsets
// count characters, and one past the end of a shorter new text becomes its end. Edits not yet
// saved give way to the file's text.
void SourceWindow::reload() {
  if (currentFile_.empty()) return;
  const int top = firstVisibleLine();
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(GTK_TEXT_BUFFER(buffer_), &start, &end);
  const int from = gtk_text_iter_get_offset(&start), to = gtk_text_iter_get_offset(&end);
  load();
  scrollToTop(top);
  gtk_text_buffer_get_iter_at_offset(GTK_TEXT_BUFFER(buffer_), &start, from);
  gtk_text_buffer_get_iter_at_offset(GTK_TEXT_BUFFER(buffer_), &end, to);
  gtk_text_buffer_select_range(GTK_TEXT_BUFFER(buffer_), &start, &end);
  repaintGutter();
}

void SourceWindow::save() {
  GtkTextBuffer* buffer = GTK_TEXT_BUFFER(buffer_);
  // An emptied buffer is not written either, so the file keeps its content.
  if (!gtk_text_buffer_get_modified(buffer) || gtk_text_buffer_get_char_count(buffer) == 0) return;
  // A failed write keeps the edit marked as changed: nothing is lost
  // silently (the Error line names the file).
  if (!WriteSourceFile(currentFile_, EncodeSource(text(), utf8_))) return;
  gtk_text_buffer_set_modified(buffer, FALSE);
  // Keeps onFileChanged() quiet, as the watch may report this very write; it stays set until the
  // next load().
  savedByDebugger_ = true;
}

void SourceWindow::compileExecute(bool execute) {
  save();
  // Taken from the buffer, not the file, so a failed save does not stop the run.
  const std::string source = text();
  if (source.empty()) return;
  // The empty path makes open() keep the shown file and only go to the line.
  RunSourceText(currentFile_, source, execute, [this](int index) { open({}, index); });
}

void SourceWindow::repaintGutter() {
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(GTK_TEXT_BUFFER(buffer_), &start, &end);
  gtk_source_buffer_remove_source_marks(buffer_, &start, &end, kBreakpointMarks);
  gtk_source_buffer_remove_source_marks(buffer_, &start, &end, kStopMarks);
  gtk_source_buffer_remove_source_marks(buffer_, &start, &end, kStopOnBreakpointMarks);
  if (currentFile_.empty()) return;
  const int lines = lineCount();
  const int stop = engine().currentFile() == currentFile_ ? engine().currentLine() : -1;
  bool stopMarked = false;
  auto mark = [&](const char* category, int line) {
    // A breakpoint may lie beyond the end of this text, and a stop of -1 means the game is not
    // stopped in this file; neither draws anything.
    if (line < 1 || line > lines) return;
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_line(GTK_TEXT_BUFFER(buffer_), &at, line - 1);
    gtk_source_buffer_create_source_mark(buffer_, nullptr, category, &at);
  };
  for (const Breakpoint& point : engine().breakpoints()) {
    if (point.file != currentFile_) continue;
    const bool here = point.line == stop && !stopMarked;
    mark(here ? kStopOnBreakpointMarks : kBreakpointMarks, point.line);
    stopMarked = stopMarked || here;
  }
  if (!stopMarked) mark(kStopMarks, stop);
  gtk_widget_queue_draw(GTK_WIDGET(view_));
}

void SourceWindow::gutterClicked(int index) {
  if (currentFile_.empty() || index < 0 || index >= lineCount()) return;
  engine().toggleBreakpoint(currentFile_, index + 1);
  repaintGutter();
}

// A selection wins, even one across several lines. Without one both iterators sit at the caret,
// whose byte index is what WordAt() expects.
std::string SourceWindow::wordAtCaret() const {
  GtkTextIter start, end;
  if (gtk_text_buffer_get_selection_bounds(GTK_TEXT_BUFFER(buffer_), &start, &end)) {
    gchar* selected = gtk_text_buffer_get_text(GTK_TEXT_BUFFER(buffer_), &start, &end, TRUE);
    std::string out(selected);
    g_free(selected);
    return out;
  }
  return WordAt(lineText(gtk_text_iter_get_line(&start)), gtk_text_iter_get_line_index(&start));
}

bool SourceWindow::findNext(const std::string& wanted) {
  if (wanted.empty() || wanted.size() > kMaxFindBytes) return false;
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(GTK_TEXT_BUFFER(buffer_), &start, &end);
  const int line = gtk_text_iter_get_line(&start);
  // The search starts one character after the selection's start.
  const std::string first = lineText(line);
  size_t offset = gtk_text_iter_get_line_index(&start);
  // Steps over a whole character, so that a repeated search moves on yet still finds overlapping
  // hits: "aa" in "aaa" is found at 0, then at 1. At the line's end, size + 1 rules this line out
  // until the search wraps.
  offset = offset < first.size()
               ? static_cast<size_t>(g_utf8_next_char(first.data() + offset) - first.data())
               : first.size() + 1;
  const LineHit hit = SearchLines(
      lineCount(), [this](int i) { return lineText(i); }, line, offset, wanted);
  if (hit.line < 0) return false;
  scrollIntoView(hit.line);
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_line(GTK_TEXT_BUFFER(buffer_), &at, hit.line);
  gtk_text_buffer_place_cursor(GTK_TEXT_BUFFER(buffer_), &at);
  present();
  gtk_text_buffer_get_iter_at_line_index(GTK_TEXT_BUFFER(buffer_), &start, hit.line,
                                         static_cast<gint>(hit.offset));
  end = start;
  // The hit's offset is in bytes, but this call counts characters: two 2-byte letters move end by
  // 2, not by 4.
  gtk_text_iter_forward_chars(
      &end, static_cast<gint>(g_utf8_strlen(wanted.data(), static_cast<gssize>(wanted.size()))));
  gtk_text_buffer_select_range(GTK_TEXT_BUFFER(buffer_), &start, &end);
  return true;
}

bool SourceWindow::onKey(const GdkEventKey& event) {
  if (event.type != GDK_KEY_PRESS) return false;
  const guint modifiers = event.state & gtk_accelerator_get_default_mod_mask();
  const bool shift = (modifiers & GDK_SHIFT_MASK) != 0;
  const bool control = (modifiers & GDK_CONTROL_MASK) != 0;
  const bool alt = (modifiers & GDK_MOD1_MASK) != 0;
  switch (event.keyval) {
    case GDK_KEY_F1: host_.showHelp(); return true;
    case GDK_KEY_F3: host_.findAgain(); return true;
    case GDK_KEY_F4: reload(); return true;
    case GDK_KEY_F5:
      if (shift)
        host_.terminateGame();
      else
        engine().command(kGo);
      return true;
    // F7 alone compiles and runs the text; with Ctrl it only compiles.
    case GDK_KEY_F7: compileExecute(!control); return false;  // the key goes on to its window
    case GDK_KEY_F9: {
      GtkTextIter caret;
      gtk_text_buffer_get_iter_at_mark(GTK_TEXT_BUFFER(buffer_), &caret,
                                       gtk_text_buffer_get_insert(GTK_TEXT_BUFFER(buffer_)));
      gutterClicked(gtk_text_iter_get_line(&caret));
      return true;
    }
    case GDK_KEY_F10: engine().command(kStep); return true;
    case GDK_KEY_F11: engine().command(kStepIn); return true;
    case GDK_KEY_F12: engine().command(kStepOut); return true;
    case GDK_KEY_Tab:
      // With the focus elsewhere, Tab is left to its window; in the text it replaces the selection
      // with a tab character.
      if (!gtk_widget_is_focus(GTK_WIDGET(view_))) return false;
      gtk_text_buffer_delete_selection(GTK_TEXT_BUFFER(buffer_), TRUE, TRUE);
      gtk_text_buffer_insert_interactive_at_cursor(GTK_TEXT_BUFFER(buffer_), "\t", 1, TRUE);
      return true;
    default: break;
  }
  // Shift or Caps Lock turns the letter into a capital; lowering it lets one comparison match both
  // forms.
  const guint key = gdk_keyval_to_lower(event.keyval);
  if (control && (key == GDK_KEY_f || key == GDK_KEY_g)) {
    host_.showFind(key == GDK_KEY_f ? 1 : 0);
    return true;
  }
  if (alt && key == GDK_KEY_m) {
    host_.showFind(2);
    return true;
  }
  if (alt && key == GDK_KEY_w) {
    host_.showVariable(wordAtCaret());
    return true;
  }
  return false;
}

// The dialog is shown without waiting: the answer arrives in the response handler, and question_
// keeps a second dialog from opening meanwhile.
void SourceWindow::onFileChanged() {
  if (savedByDebugger_ || question_ != nullptr) return;
  question_ = gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                     GTK_BUTTONS_YES_NO, "File changed, do you want reload it?");
  gtk_window_set_title(GTK_WINDOW(question_), "luaDebug");
  g_signal_connect(question_, "response",
                   G_CALLBACK(+[](GtkDialog* dialog, gint answer, gpointer self) {
                     auto* window = static_cast<SourceWindow*>(self);
                     // Cleared so that a later change can ask again and the destructor does not
                     // destroy the dialog a second time.
                     window->question_ = nullptr;
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                     if (answer == GTK_RESPONSE_YES) window->reload();
                   }),
                   this);
  gtk_widget_show(question_);
}

}  // namespace orvix::script::debugger::ui
