// The developer library of the "dllFunction" tests: one export that counts
// its calls into a counter the test reads through the loaded library.
extern "C" {

__attribute__((visibility("default"))) int dllFixtureMarks = 0;

__attribute__((visibility("default"))) void dllFixtureMark() { ++dllFixtureMarks; }

}  // extern "C"
