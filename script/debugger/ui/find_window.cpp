#include "find_window.h"

#include <gdk/gdkkeysyms.h>

#include <climits>
#include <cstdlib>

#include "debugger_ui.h"
#include "input_checks.h"

namespace orvix::script::debugger::ui {
namespace {

constexpr size_t kMaxFieldText = 255;

void filterChanged(GtkEditable*, gpointer self) { static_cast<FindWindow*>(self)->refill(); }

GtkWidget* labelled(GtkWidget* box, const char* label, GtkWidget* field) {
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  gtk_box_pack_start(GTK_BOX(row), gtk_label_new(label), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), field, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
  return field;
}

// The number at the start of text as atoi reads it, held within int.
long leadingNumber(const std::string& text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value;
}

}  // namespace

void FindWindow::create(GtkWidget* owner, std::function<SourcePane*()> source,
                        std::function<void(int)> openAt) {
  source_ = std::move(source);
  openAt_ = std::move(openAt);
  functionList_.create();
  GtkWidget* window = createWindow("110", "Find", owner, 300, 260, nullptr);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  lineField_ = labelled(box, "Line", NamedEntry("1031", 11));
  findField_ = labelled(box, "Find", NamedEntry("1033", static_cast<int>(kMaxFieldText)));
  functionFilter_ = labelled(box, "Function", NamedEntry("1032", static_cast<int>(kMaxFieldText)));
  gtk_box_pack_start(GTK_BOX(box), functionList_.widget(), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  g_signal_connect(functionFilter_, "changed", G_CALLBACK(filterChanged), this);
  functionList_.onActivate([this] { goToSelectedFunction(); });
}

void FindWindow::show(int mode) {
  GtkWidget* field = mode == 0   ? lineField_
                     : mode == 1 ? findField_
                     : mode == 2 ? functionFilter_
                                 : nullptr;
  if (!field) return;
  if (mode == 1 && source_ && source_()) {
    std::string word = BoundedText(source_()->wordAtCaret(), kMaxFieldText);
    if (!word.empty()) gtk_entry_set_text(GTK_ENTRY(findField_), word.c_str());
  }
  ToolWindow::show(true);
  gtk_window_present(GTK_WINDOW(window()));
  gtk_widget_grab_focus(field);
  gtk_editable_select_region(GTK_EDITABLE(field), 0, -1);
}

void FindWindow::setFunctions(const std::map<std::string, int>& functions) {
  functions_ = functions;
  refill();
}

void FindWindow::refill() {
  std::string filter = AsciiLower(EntryText(functionFilter_, kMaxFieldText));
  functionList_.clear();
  for (const auto& [text, line] : functions_)
    if (AsciiLower(text).find(filter) != std::string::npos) functionList_.add(text, line);
  functionList_.select(0);
}

bool FindWindow::findNext() {
  SourcePane* source = source_ ? source_() : nullptr;
  return source && source->findNext(EntryText(findField_, kMaxFieldText));
}

void FindWindow::gotoLine() {
  long line = leadingNumber(EntryText(lineField_, kMaxFieldText));
  if (openAt_) openAt_(static_cast<int>(line > INT_MIN ? line - 1 : line));
}

void FindWindow::goToSelectedFunction() {
  int row = functionList_.selected();
  if (row >= 0 && openAt_) openAt_(functionList_.data(row));
}

bool FindWindow::onKey(const GdkEventKey& event, GtkWidget* focus) {
  if (event.type != GDK_KEY_PRESS || !focus) return false;
  bool inFunctions = focus == functionList_.view() || focus == functionFilter_;
  bool enter = event.keyval == GDK_KEY_Return || event.keyval == GDK_KEY_KP_Enter;
  if (enter) {
    if (inFunctions) {
      goToSelectedFunction();
      ToolWindow::show(false);
      return true;
    }
    if (focus == findField_) {
      if (findNext()) ToolWindow::show(false);
      return true;
    }
    if (focus == lineField_) {
      gotoLine();
      ToolWindow::show(false);
      return true;
    }
    return false;
  }
  if (event.keyval == GDK_KEY_Escape &&
      (inFunctions || focus == findField_ || focus == lineField_)) {
    ToolWindow::show(false);
    return true;
  }
  return inFunctions && MoveListSelection(event.keyval, functionList_);
}

}  // namespace orvix::script::debugger::ui
