#pragma once
// A video clip made by the test with GStreamer itself (base plugins only):
// 30 frames of 64 x 48 at 30 frames a second, solid red for frames 0 to 14
// and solid blue from frame 15, Theora in Ogg, written to a file.
#include <gst/gst.h>

#include <string>

namespace orvix::test {

inline bool writeVideoClip(const std::string& path) {
  static const bool initialised = (gst_init(nullptr, nullptr), true);
  (void)initialised;
  const std::string caps = "video/x-raw,format=I420,width=64,height=48,framerate=30/1";
  const std::string description =
      "concat name=c ! videoconvert ! theoraenc ! oggmux ! filesink location=\"" + path +
      "\" videotestsrc num-buffers=15 pattern=solid-color foreground-color=0xffff0000 ! " + caps +
      " ! c. videotestsrc num-buffers=15 pattern=solid-color foreground-color=0xff0000ff ! " +
      caps + " ! c.";
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  if (error != nullptr) {
    g_error_free(error);
    if (pipeline != nullptr) gst_object_unref(pipeline);
    return false;
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus, 20 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool done = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message != nullptr) gst_message_unref(message);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return done;
}

}  // namespace orvix::test
