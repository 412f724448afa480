// A tiny shared library for the run-time loading tests: one exported
// function and one exported counter.
extern "C" {
__attribute__((visibility("default"))) int answerLibraryCounter = 0;
__attribute__((visibility("default"))) int answerLibraryAnswer() {
  return 42 + answerLibraryCounter;
}
}
