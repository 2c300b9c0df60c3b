#!/usr/bin/env bash
# Regenerates testsrc-flv1.swf: two seconds of ffmpeg's test pattern at
# 160x120 and 12 frames a second, as Sorenson H.263 video in a SWF movie.
# The movie is committed, so the tests never need ffmpeg.
set -euo pipefail
cd "$(dirname "$0")"
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=12:duration=2 -c:v flv1 -bitexact \
  testsrc-flv1.swf
