#include "log_window.h"

#include "orvix/kernel/codepage.h"
#include "source_text.h"

namespace orvix::script::debugger::ui {
namespace {

constexpr int kMostLines = 210;  // more after a line: trimmed to kKeptLines
constexpr int kKeptLines = 200;

// The line with "\r\n" and lone "\r" as "\n".
std::string unixLineEnds(const char* line) {
  std::string out;
  for (const char* p = line; *p; ++p) {
    if (*p != '\r') {
      out += *p;
    } else if (p[1] != '\n') {
      out += '\n';
    }
  }
  return out;
}

}  // namespace

void LogWindow::create(GtkWidget* owner, std::function<void()> onClose) {
  GtkWidget* window = createWindow("109", "Log", owner, 460, 300, std::move(onClose));
  edit_ = gtk_text_view_new();
  gtk_widget_set_name(edit_, "1028");
  gtk_text_view_set_editable(GTK_TEXT_VIEW(edit_), FALSE);
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(edit_), TRUE);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(scroller), edit_);
  gtk_container_add(GTK_CONTAINER(window), scroller);
}

bool LogWindow::queue(const char* line) {
  std::lock_guard lock(queueLock_);
  pending_.emplace_back(line ? line : "");
  return pending_.size() == 1;
}

void LogWindow::flush() {
  std::deque<std::string> lines;
  {
    std::lock_guard lock(queueLock_);
    lines.swap(pending_);
  }
  if (!edit_ || lines.empty()) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(edit_));
  GtkTextIter end;
  for (const std::string& line : lines) {
    gtk_text_buffer_get_end_iter(buffer, &end);
    // Log lines are in the program's internal code page.
    std::string text = ShownText(unixLineEnds(line.c_str()), kernel::GetInternalCodePage());
    gtk_text_buffer_insert(buffer, &end, text.data(), static_cast<int>(text.size()));
    // The buffer counts the empty line after a final line end too.
    int count = gtk_text_buffer_get_line_count(buffer) - 1;
    if (count > kMostLines) {
      GtkTextIter start, cut;
      gtk_text_buffer_get_start_iter(buffer, &start);
      gtk_text_buffer_get_iter_at_line(buffer, &cut, count - kKeptLines);
      gtk_text_buffer_delete(buffer, &start, &cut);
    }
  }
  gtk_text_buffer_get_end_iter(buffer, &end);
  GtkTextMark* mark = gtk_text_buffer_create_mark(buffer, nullptr, &end, FALSE);
  gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(edit_), mark);
  gtk_text_buffer_delete_mark(buffer, mark);
}

std::string LogWindow::text() const {
  if (!edit_) return {};
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(edit_));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string out = text;
  g_free(text);
  return out;
}

void AppenderDlgLog::write(const char* line) {
  if (window_.queue(line) && wake_) wake_();
}

}  // namespace orvix::script::debugger::ui
