// Stands in for the toolkit's PresentFrame in tests that draw offscreen.
#pragma once

// How many frames have been presented so far.
int PresentedFrames();
