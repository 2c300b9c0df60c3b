/*
 * Turns fatal libjpeg errors and decompressions with too many scans into a message and a longjmp,
 * both through the caller's JpegErrors.
 */
#include "swf/codec/jpeg_errors.h"

namespace kvx {

namespace {

[[noreturn]] void OnErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnOutputMessage(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo)
{
    // Compressors have no input scan number to test. Scan 500 still passes; 501 jumps.
    if (!cinfo->is_decompressor || reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans)
        return;
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(errors->jump, 1);
}

} // namespace

jpeg_error_mgr* UseJpegErrors(JpegErrors& errors)
{
    jpeg_error_mgr* mgr = jpeg_std_error(&errors.mgr);
    // These replacements must follow jpeg_std_error, which would overwrite them with its defaults.
    mgr->error_exit = OnErrorExit;
    mgr->output_message = OnOutputMessage;
    return mgr;
}

void LimitJpegScans(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress)
{
    progress.progress_monitor = OnProgress;
    cinfo.progress = &progress;
}

} // namespace kvx
