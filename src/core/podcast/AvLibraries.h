#pragma once

#include <QString>

// FFmpeg's libraries (libavformat, libavcodec, libavutil, libswresample), opened at first use
// by core/podcast/AvLoader.cpp: the program starts and runs without them, and only the media
// readers that need them say so.
namespace AvLibraries {

// Empty when all four could be opened; else the first that could not, with the loader's
// reason ("libavcodec.so.59: cannot open shared object file: ...").
QString unavailable();

} // namespace AvLibraries
