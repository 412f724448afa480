#pragma once
// The debugger's source window (named "104"): one script file at a time in
// a GtkSourceView (named "1011") with a gutter of line numbers, breakpoint
// dots and the current-line arrow; the debugger's keys; the search; saving,
// compiling and executing the shown file inside the running game; and the
// offer to reload the file when another program changes it. Everything
// here runs on the debugger thread (the thread that runs GTK).
#include <gtk/gtk.h>
#include <gtksourceview/gtksource.h>

#include <map>
#include <memory>
#include <string>

namespace orvix::script::debugger::ui {

class FileWatch;

// What the source window needs of the other debugger windows.
class SourceHost {
 public:
  virtual ~SourceHost() = default;
  virtual GtkWidget* mainWindow() { return nullptr; }
  virtual void updateToggleButtons() {}
  virtual void showHelp() {}              // F1
  virtual void findAgain() {}             // F3: the find window's find-next
  virtual void showFind(int /*mode*/) {}  // 0 line, 1 find, 2 function
  virtual void setFunctions(const std::map<std::string, int>& /*functions*/) {}
  virtual void showVariable(const std::string& /*name*/) {}  // Alt+W
  virtual void terminateGame() {}                            // Shift+F5
};

class SourceWindow {
 public:
  explicit SourceWindow(SourceHost& host);
  ~SourceWindow();
  SourceWindow(const SourceWindow&) = delete;
  SourceWindow& operator=(const SourceWindow&) = delete;

  GtkWidget* window() const { return window_; }
  GtkSourceView* view() const { return view_; }

  // Shows path (empty: the shown file) with the caret at the start of the
  // 0-based line index; for a file not shown now, index 0 means the first
  // line visible when that file was last left. Shows the window too.
  void open(const std::string& path, int index);
  // Loads the shown file again, keeping the view and the selection.
  void reload();
  // Draws the breakpoints of the shown file and the stop position again.
  void repaintGutter();
  // Saves the shown file when it was edited, then compiles it (and runs it
  // when execute) in the running game.
  void compileExecute(bool execute);
  // Searches forward from the caret, wrapping once; selects the hit.
  bool findNext(const std::string& text);
  std::string wordAtCaret() const;
  // The debugger's keys, offered every key press of every debugger window
  // first; true when taken.
  bool onKey(const GdkEventKey& event);
  // Switches the breakpoint of a 0-based line index of the shown file (a
  // click in the gutter's breakpoint column, F9).
  void gutterClicked(int index);

  const std::string& currentFile() const { return currentFile_; }
  bool utf8() const { return utf8_; }
  bool savedByDebugger() const { return savedByDebugger_; }
  int lineHeight() const { return lineHeight_; }
  int markSize() const { return markSize_; }
  // How many lines the view shows (1 before it is shown).
  int visibleLines() const;
  // The first line the view shows now (0-based).
  int firstVisibleLine() const;
  // The open reload question ("File changed, do you want reload it?"),
  // null when none is asked.
  GtkWidget* reloadQuestion() const { return question_; }

 private:
  void load();
  void save();
  void scrollToTop(int index);
  void scrollIntoView(int index);
  void present();
  void onFileChanged();
  int lineCount() const;
  std::string lineText(int index) const;
  std::string text() const;
  void measure();

  SourceHost& host_;
  GtkWidget* window_ = nullptr;
  GtkSourceView* view_ = nullptr;
  GtkSourceBuffer* buffer_ = nullptr;
  GtkTextMark* topMark_ = nullptr;
  GtkWidget* question_ = nullptr;
  std::unique_ptr<FileWatch> watch_;

  std::string currentFile_;
  bool utf8_ = false;
  bool savedByDebugger_ = false;
  int lineHeight_ = 8;
  int firstVisibleLine_ = 0;  // as last read or set
  guint scrollAgain_ = 0;     // the idle that scrolls to topMark_ again
  int markSize_ = 12;         // the side of the gutter's pictures
  std::map<std::string, int> lastTopLine_;
};

}  // namespace orvix::script::debugger::ui
