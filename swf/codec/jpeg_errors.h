// libjpeg errors that return to the caller instead of printing or exiting.
//
// A library error formats its message and longjmps to `jump`; the function
// that calls setjmp(jump) must hold no C++ object the jump would skip, so
// the libjpeg structures and buffers live in a session object of the
// caller's frame, whose destructor releases them.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace kvx {

// Progressive images may hold any number of scans; real ones have a dozen.
inline constexpr int kMaxJpegScans = 500;

struct JpegErrors {
    jpeg_error_mgr mgr;  // first: libjpeg hands back &mgr as cinfo->err
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The error manager for a compress or decompress structure, before its
// jpeg_create_*: errors jump, warnings are dropped.
jpeg_error_mgr* UseJpegErrors(JpegErrors& errors);

// A progress monitor that fails a decompression (through the error jump)
// once it reads more than kMaxJpegScans scans.
void LimitJpegScans(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress);

} // namespace kvx
