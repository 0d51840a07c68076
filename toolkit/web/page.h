// The page's side of the web backend, in toolkit/web/library_web.js: the
// frame in the page, what the page records for the loop, the line that says
// the program has ended. Internal to the web backend.
#pragma once

extern "C" {
// When the program ends, the page says so: "<title> has ended (status N)."
void AnnounceEnd(const char *title);

// Makes the frame's canvas, width x height CSS pixels, its buffer that
// times devicePixelRatio; the frame around it, its corner at (x, y), goes
// on the page with WatchPage, once the first frame is drawn. The title bar
// moves it; the edges and the corner grip resize it.
void MakeWebFrame(const char *title, int x, int y, int width, int height);

// The largest buffer, in pixels, that the frame may be given.
void LimitWebFrame(int width, int height);

// Takes the frame off the page.
void RemoveWebFrame(void);

// The canvas's drawing buffer in pixels; 0 x 0 without a frame.
void ReadWebBufferSize(int *width, int *height);

// Puts the frame on the page and listens to it, keeping what happens as
// records in the bits given.
void WatchPage(int escape, int close, int restored);

// Stops listening, and lets a loop that waits go on.
void StopWatchingPage(void);

// The records since the last call, in WatchPage's bits, with hidden while
// the page is; a close request (close) stays recorded.
int TakePageRecords(int hidden, int close);
}
