#pragma once
// Leaks that the system libraries under the window system keep until exit,
// named by library so that a leak of our own is still reported. Included by
// exactly one file of a test program that opens windows.
//
// D-Bus keeps the connection SDL opens to ask for the screen saver state.
// Programs that open multisampled contexts define
// ORVIX_MULTISAMPLED_CONTEXTS: Mesa's software rasterizer (llvmpipe,
// swrast_dri.so, Mesa 22.3.6) keeps two buffers of a destroyed
// multisampled context until exit, allocated from inside the driver.
// Programs that play video define ORVIX_GLIB_START_BLOCKS: GLib keeps a
// block from its own start-up for the whole process.
#ifdef ORVIX_MULTISAMPLED_CONTEXTS
#define ORVIX_DRIVER_LEAKS "leak:swrast_dri.so\n"
#else
#define ORVIX_DRIVER_LEAKS ""
#endif
#ifdef ORVIX_GLIB_START_BLOCKS
#define ORVIX_GLIB_LEAKS "leak:libglib-2.0.so\n"
#else
#define ORVIX_GLIB_LEAKS ""
#endif
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n" ORVIX_DRIVER_LEAKS ORVIX_GLIB_LEAKS;
}

// The GL driver's libraries are loaded at run time and use dynamic TLS;
// the leak checker's record of those blocks held a bogus range for the
// main thread (start 0xd51), and its tracer crashed reading it when it
// stopped the threads to scan them. Without that record the checker scans
// static TLS and every thread's stack, as for any thread.
extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }
