// The crash report window. The user describes what happened and presses
// "Send": a line "send" and the description go to the standard output,
// which is then closed; the window waits (wait cursor, button off) until a line "done" on
// its standard input says the report is saved and sent, shows "Exit" and
// adds " - sent" to its title. The second press ends it with exit code 0.
// Exit code 1: no window could be shown.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kTitle = "Crash report";
constexpr long kMaxCommentUnits = 131071;  // UTF-16 units of the description

struct Window {
  GtkWidget* window = nullptr;
  GtkWidget* comment = nullptr;  // the user's description
  GtkWidget* button = nullptr;   // "Send", then "Exit"
  bool sent = false;
  std::string reply;
};

// The description cut to its first kMaxCommentUnits UTF-16 units.
std::string commentText(GtkWidget* view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  glong units = 0;
  gunichar2* wide = g_utf8_to_utf16(text, -1, nullptr, &units, nullptr);
  std::string result = text;
  if (wide != nullptr && units > kMaxCommentUnits) {
    gchar* cut = g_utf16_to_utf8(wide, kMaxCommentUnits, nullptr, nullptr, nullptr);
    if (cut != nullptr) result = cut;
    g_free(cut);
  }
  g_free(wide);
  g_free(text);
  return result;
}

void showSent(Window* state) {
  gtk_button_set_label(GTK_BUTTON(state->button), "E_xit");
  gtk_widget_set_sensitive(state->button, TRUE);
  gdk_window_set_cursor(gtk_widget_get_window(state->window), nullptr);
  gtk_window_set_title(GTK_WINDOW(state->window), (std::string(kTitle) + " - sent").c_str());
}

gboolean onReply(GIOChannel* channel, GIOCondition condition, gpointer data) {
  auto* state = static_cast<Window*>(data);
  gchar* line = nullptr;
  const GIOStatus status = g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr);
  const bool done =
      status == G_IO_STATUS_NORMAL && line != nullptr && std::string(line) == "done\n";
  g_free(line);
  if (done || status == G_IO_STATUS_EOF || (condition & (G_IO_HUP | G_IO_ERR)) != 0) {
    showSent(state);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

void onButton(GtkButton*, gpointer data) {
  auto* state = static_cast<Window*>(data);
  if (state->sent) {
    gtk_main_quit();
    return;
  }
  state->sent = true;
  gtk_widget_set_sensitive(state->button, FALSE);
  GdkCursor* wait = gdk_cursor_new_for_display(gtk_widget_get_display(state->window), GDK_WATCH);
  gdk_window_set_cursor(gtk_widget_get_window(state->window), wait);
  g_object_unref(wait);
  const std::string text = "send\n" + commentText(state->comment);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fclose(stdout);  // the reporter reads to the end
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &onReply, state);
  g_io_channel_unref(input);
}

void build(Window& state) {
  state.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(state.window), kTitle);
  gtk_window_set_default_size(GTK_WINDOW(state.window), 480, 320);
  g_signal_connect(state.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  GtkWidget* label = gtk_label_new(
      "The program met an error and has to end. Please describe what you were doing, then press "
      "Send: "
      "a report with your description goes to the developers.");
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
  GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
  state.comment = gtk_text_view_new();
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(state.comment), GTK_WRAP_WORD_CHAR);
  gtk_container_add(GTK_CONTAINER(scroll), state.comment);
  gtk_box_pack_start(GTK_BOX(box), scroll, TRUE, TRUE, 0);
  state.button = gtk_button_new_with_mnemonic("_Send");
  g_signal_connect(state.button, "clicked", G_CALLBACK(&onButton), &state);
  gtk_box_pack_end(GTK_BOX(box), state.button, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(state.window), box);
  gtk_widget_show_all(state.window);
  gtk_widget_grab_focus(state.comment);
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
  Window state;
  build(state);
  gtk_main();
  return state.sent ? 0 : 1;
}
