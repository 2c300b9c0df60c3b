/*
 * Finds the FFmpeg functions at run time and fills a table of pointers to them. The table is of
 * use only as a whole: LoadAv succeeds when every function is found, and callers reach it through
 * LoadedAvLibrary, testing for null first.
 */
#include "model/video/av_library.h"

#include "util/loaded_library.h"

extern "C" {
#include <libavutil/macros.h>
}

namespace kvx {

namespace {

// AV_STRINGIFY expands the version macro before quoting it, so a major version of 58 gives
// "libavutil.so.58". The major version must match the headers built against, because callers touch
// fields of structures such as AVCodecContext directly and their layout may change between major
// versions.
constexpr const char* kAvUtil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvCodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kSwScale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

bool LoadAv(AvLibrary& av)
{
    void* util = OpenSharedLibrary(kAvUtil);
    void* codec = OpenSharedLibrary(kAvCodec);
    void* scale = OpenSharedLibrary(kSwScale);
    // The chain stops at the first function not found, leaving the later pointers null. A function
    // added to AvLibrary needs a line here too, with the handle of the library that exports it, or
    // its pointer stays null while loading still succeeds.
    const bool found = FindFunction(util, "av_log_set_level", av.av_log_set_level) &&
                       FindFunction(util, "av_frame_alloc", av.av_frame_alloc) &&
                       FindFunction(util, "av_frame_free", av.av_frame_free) &&
                       FindFunction(util, "av_mallocz", av.av_mallocz) &&
                       FindFunction(codec, "avcodec_find_decoder", av.avcodec_find_decoder) &&
                       FindFunction(codec, "avcodec_alloc_context3", av.avcodec_alloc_context3) &&
                       FindFunction(codec, "avcodec_open2", av.avcodec_open2) &&
                       FindFunction(codec, "avcodec_free_context", av.avcodec_free_context) &&
                       FindFunction(codec, "avcodec_flush_buffers", av.avcodec_flush_buffers) &&
                       FindFunction(codec, "avcodec_send_packet", av.avcodec_send_packet) &&
                       FindFunction(codec, "avcodec_receive_frame", av.avcodec_receive_frame) &&
                       FindFunction(codec, "av_packet_alloc", av.av_packet_alloc) &&
                       FindFunction(codec, "av_packet_free", av.av_packet_free) &&
                       FindFunction(codec, "av_new_packet", av.av_new_packet) &&
                       FindFunction(codec, "av_packet_unref", av.av_packet_unref) &&
                       FindFunction(scale, "sws_getCachedContext", av.sws_getCachedContext) &&
                       FindFunction(scale, "sws_scale", av.sws_scale) &&
                       FindFunction(scale, "sws_freeContext", av.sws_freeContext);
    // Damaged frames are the movie's business: the decoder's complaints would only fill the terminal.
    if (found) av.av_log_set_level(AV_LOG_QUIET);
    return found;
}

} // namespace

const AvLibrary* LoadedAvLibrary() { return LoadedOnce<AvLibrary, LoadAv>(); }

} // namespace kvx
