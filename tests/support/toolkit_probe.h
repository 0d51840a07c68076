// What the toolkit probe (tests/toolkit_probe.cpp) shows and prints, for
// the suites and benchmarks that run it.
#pragma once

// Its window's title.
constexpr const char *kProbeTitle = "Toolkit probe";
// Its line on standard error about a double-buffered surface with its depth
// buffer: on Wayland, and where the GL offers no single-buffered surface.
constexpr const char *kDoubleBufferedSurface = "surface double-buffered, 16 depth bits";
