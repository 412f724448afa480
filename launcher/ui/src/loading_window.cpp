// The loading window and game frame, painted with cairo and Pango.
#include "loading_window.h"

#include <gdk/gdkx.h>

#include "launcher/core/folder_input.h"
#include "launcher/core/progress_view.h"

namespace launcher::ui {

using launcher::core::Colour;

namespace {

// Cairo takes channels from 0 to 1, so a byte of 255 becomes 1.0 and 51 becomes 0.2.
void setColour(cairo_t* cairo, const Colour& colour) {
  cairo_set_source_rgb(cairo, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

// One line of text centred in the box, in Arial of the pixel height.
void centredText(cairo_t* cairo, const std::string& text, int pixels, double left, double top,
                 double width, double height) {
  PangoLayout* layout = pango_cairo_create_layout(cairo);
  PangoFontDescription* font = pango_font_description_from_string("Arial");
  // An absolute size is in Pango units and does not depend on the font resolution: 16 pixels are
  // passed as 16 * PANGO_SCALE.
  pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), -1);
  int textWidth = 0, textHeight = 0;
  pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
  // Text 100 pixels wide in a box 800 wide starts 350 from its left edge. Text larger than the box
  // gets a negative offset and spills over equally on both sides, as nothing clips or wraps it.
  cairo_move_to(cairo, left + (width - textWidth) / 2, top + (height - textHeight) / 2);
  pango_cairo_show_layout(cairo, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
}

}  // namespace

// The painted area fills the overlay and the folder widgets lie above it in a GtkFixed, so they
// can be shown and hidden without touching the painting. The controller is held by reference and
// must outlive the window, since painting reads it.
LoadingWindow::LoadingWindow(GtkWindow* mainWindow, const launcher::core::LoadingRect& rect,
                             launcher::core::LaunchController& controller,
                             const std::string& productId)
    : mainWindow_(mainWindow), rect_(rect), controller_(controller) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, ("Client: " + productId).c_str());
  gtk_window_set_decorated(window_, FALSE);
  gtk_window_set_resizable(window_, FALSE);
  gtk_window_set_transient_for(window_, mainWindow_);
  gtk_window_set_skip_taskbar_hint(window_, TRUE);
  gtk_window_set_default_size(window_, rect.width, rect.height);
  area_ = gtk_drawing_area_new();
  // A window that cannot be resized takes its size from what its content requests, so this request
  // is what holds the loading rectangle's size.
  gtk_widget_set_size_request(area_, rect.width, rect.height);
  g_signal_connect(area_, "draw", G_CALLBACK(onDraw), this);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), area_);
  inputs_ = gtk_fixed_new();
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), inputs_);
  gtk_container_add(GTK_CONTAINER(window_), overlay);
  // Moved before it is shown, so that it is first mapped with its position already requested.
  followMainWindow();
  gtk_widget_show_all(GTK_WIDGET(window_));
  // gtk_widget_show_all has just shown the input layer too. It must be hidden again, because
  // folderInputVisible() uses its visibility as the state and showFolderInput() does nothing while
  // it is true.
  gtk_widget_hide(inputs_);
  gtk_window_present(window_);
}

// Destroying the toplevel takes its child widgets along, and with them the signal handlers that
// hold this object as their data.
LoadingWindow::~LoadingWindow() { gtk_widget_destroy(GTK_WIDGET(window_)); }

// The id exists only once the widget is realised; the constructor shows the window, which sees to
// that. Before then the answer would be 0.
uint32_t LoadingWindow::windowId() const {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_));
  return window != nullptr ? static_cast<uint32_t>(GDK_WINDOW_XID(window)) : 0;
}

void LoadingWindow::repaint() { gtk_widget_queue_draw(area_); }

// With the main window at 400,200 and a rectangle at 10,30 the window goes to 410,230. Once it is
// the game frame the call does nothing, so later moves of the main window cannot drag the frame
// along.
void LoadingWindow::followMainWindow() {
  if (gameFrame_) return;
  int x = 0, y = 0;
  gtk_window_get_position(mainWindow_, &x, &y);
  gtk_window_move(window_, x + rect_.x, y + rect_.y);
}

void LoadingWindow::becomeGameFrame() {
  gameFrame_ = true;
  GdkScreen* screen = gtk_window_get_screen(window_);
  GdkRectangle area{};
  gdk_monitor_get_geometry(gdk_display_get_primary_monitor(gdk_screen_get_display(screen)), &area);
  // Either dimension is enough to choose the small frame: a 1280x768 monitor gets 800x600, a
  // 1280x800 one gets 1024x768.
  const bool small = area.width <= 1024 || area.height <= 768;
  const int width = small ? 800 : 1024, height = small ? 600 : 768;
  gtk_widget_hide(GTK_WIDGET(mainWindow_));
  // The main window is hidden now, so the frame is cut loose from it and allowed into the taskbar
  // as a window in its own right.
  gtk_window_set_transient_for(window_, nullptr);
  gtk_window_set_skip_taskbar_hint(window_, FALSE);
  gtk_window_set_decorated(window_, TRUE);
  gtk_window_set_resizable(window_, TRUE);
  // Drops the fixed request from the constructor; otherwise the player could not shrink the frame
  // below the loading rectangle.
  gtk_widget_set_size_request(area_, -1, -1);
  gtk_window_resize(window_, width, height);
  // The monitor's own origin is added, since it need not be 0,0: a 1920 wide monitor starting at x
  // 1920 puts a 1024 wide frame at 1920 + 448 = 2368.
  gtk_window_move(window_, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
  gtk_window_present(window_);
}

// Measures the painted area rather than the toplevel, so the frame's title bar and borders are not
// counted.
void LoadingWindow::clientSize(int& width, int& height) const {
  width = gtk_widget_get_allocated_width(area_);
  height = gtk_widget_get_allocated_height(area_);
}

void LoadingWindow::showFolderInput(const std::string& initialText, const std::string& browseTitle,
                                    uint32_t neededMegabytes,
                                    std::function<void(const std::string&)> chosen) {
  // A call made while the input is open is dropped whole: the text, the title and the callback of
  // the first call stay in force.
  if (folderInputVisible()) return;
  browseTitle_ = browseTitle;
  neededMegabytes_ = neededMegabytes;
  chosen_ = std::move(chosen);
  // The widgets are built and placed on first use, from the size at that moment. Later calls reuse
  // them where they are and replace just the text, title, limit and callback.
  if (entry_ == nullptr) {
    int width = 0, height = 0;
    clientSize(width, height);
    const launcher::core::FolderInputLayout layout =
        launcher::core::LayOutFolderInput(width, height);
    entry_ = gtk_entry_new();
    gtk_entry_set_max_length(GTK_ENTRY(entry_), 260);
    GtkWidget* browse = gtk_button_new_with_label(launcher::core::LoadingText(109));
    GtkWidget* accept = gtk_button_new_with_label(launcher::core::LoadingText(110));
    const auto place = [this](GtkWidget* widget, const launcher::core::WidgetPlace& at) {
      gtk_widget_set_size_request(widget, at.width, at.height);
      gtk_fixed_put(GTK_FIXED(inputs_), widget, at.x, at.y);
    };
    place(entry_, layout.entry);
    place(browse, layout.browse);
    place(accept, layout.accept);
    g_signal_connect(browse, "clicked", G_CALLBACK(onBrowse), this);
    g_signal_connect(accept, "clicked", G_CALLBACK(onAccept), this);
  }
  gtk_entry_set_text(GTK_ENTRY(entry_), initialText.c_str());
  gtk_widget_show_all(inputs_);
}

bool LoadingWindow::folderInputVisible() const { return gtk_widget_get_visible(inputs_); }

// The dialog only fills in the entry. Nothing is checked or reported until the accept button is
// pressed, so the player can still edit the path.
void LoadingWindow::onBrowse(GtkButton*, gpointer self) {
  auto* window = static_cast<LoadingWindow*>(self);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      window->browseTitle_.c_str(), window->window_, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
      "_Cancel", GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(dialog), TRUE);
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    char* folder = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (folder != nullptr) gtk_entry_set_text(GTK_ENTRY(window->entry_), folder);
    // The name belongs to the caller and the entry has made its own copy; g_free accepts null.
    g_free(folder);
  }
  gtk_widget_destroy(dialog);
}

void LoadingWindow::onAccept(GtkButton*, gpointer self) {
  auto* window = static_cast<LoadingWindow*>(self);
  // Copied out, because the entry's buffer may change while the question below runs its own main
  // loop.
  const std::string text = gtk_entry_get_text(GTK_ENTRY(window->entry_));
  const launcher::core::ChosenFolder check =
      launcher::core::CheckChosenFolder(text, window->neededMegabytes_);
  // An ignored text leaves the input open with no message, ready for another try.
  if (check == launcher::core::ChosenFolder::kIgnore) return;
  if (check == launcher::core::ChosenFolder::kAsk) {
    GtkWidget* box = gtk_message_dialog_new(
        window->window_, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, "%s",
        launcher::core::LowSpaceQuestion(window->neededMegabytes_).c_str());
    gtk_window_set_title(GTK_WINDOW(box), "Stop");
    const int answer = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    // Closing the box counts as no, since only an explicit yes goes on. The input then stays open
    // with its text.
    if (answer != GTK_RESPONSE_YES) return;
  }
  // Hidden before the callback runs, so folderInputVisible() is already false there.
  gtk_widget_hide(window->inputs_);
  if (window->chosen_) window->chosen_(text);
}

// The size is read at every draw, so the layout follows a resized frame. TRUE stops further
// drawing of the widget.
gboolean LoadingWindow::onDraw(GtkWidget* widget, cairo_t* cairo, gpointer self) {
  static_cast<LoadingWindow*>(self)->paint(cairo, gtk_widget_get_allocated_width(widget),
                                           gtk_widget_get_allocated_height(widget));
  return TRUE;
}

void LoadingWindow::paint(cairo_t* cairo, int width, int height) {
  const launcher::core::LaunchSettings& settings = controller_.settings();
  const int state = controller_.state();
  if (state == launcher::core::kClientReady && !controller_.fullScreen())
    return;  // the client's window covers it
  setColour(cairo, settings.background);
  cairo_paint(cairo);
  setColour(cairo, settings.text);
  // Only the full-screen case gets this far. The box heights shift the two lines around the
  // middle: at a height of 600 their centres fall at 284 and 310.
  if (state == launcher::core::kClientReady) {
    centredText(cairo, launcher::core::LoadingText(116), 16, 0, 0, width, height - 32);
    centredText(cairo, launcher::core::LoadingText(111), 12, 0, 0, width, height + 20);
    return;
  }
  if (state == launcher::core::kFinished) {
    // The bottom 40 pixels, with a tenth of the width free on either side: 80 to 720 in a window
    // 800 wide.
    centredText(cairo, launcher::core::LoadingText(115), 16, width * 0.1, height - 40, width * 0.8,
                40);
    return;
  }
  // The returns above skip this call, so painting in the ready or finished state leaves a pending
  // hint waiting.
  controller_.takePendingHint();
  const launcher::core::ProgressLayout layout =
      launcher::core::LayOutProgress(width, height, controller_.animator().progress());
  const std::string line = controller_.currentHint() +
                           " [spd: " + launcher::core::FormatSpeed(controller_.speed()) + "bps]";
  // The box runs from 15 above the bar's y to 5 below it, which centres the text 5 pixels above
  // the bar.
  centredText(cairo, line, 12, layout.x1, layout.y - 15, layout.x2 - layout.x1, 20);
  setColour(cairo, settings.progress);
  const double dash[] = {1.0, 1.0};
  cairo_set_dash(cairo, dash, 2, 0);
  cairo_set_line_width(cairo, 1);
  // The half pixel puts the one-pixel line on the middle of a row; on a whole coordinate it would
  // be smeared over two.
  cairo_move_to(cairo, layout.x1, layout.y + 0.5);
  cairo_line_to(cairo, layout.x2, layout.y + 0.5);
  cairo_stroke(cairo);
  // Five rows, from y - 2 to y + 3, centred on the dotted line. The fill covers the dots up to
  // fillRight and leaves the rest showing.
  cairo_rectangle(cairo, layout.x1, layout.y - 2, layout.fillRight - layout.x1, 5);
  cairo_fill(cairo);
}

}  // namespace launcher::ui
