// The GL layer's face to the web backend: the WebGL context it draws on.
// The layer keeps every piece of GL state itself, so a context that the
// browser has lost is rebuilt from it without the program's help.
#pragma once

// Makes the WebGL context on the page's canvas (Module.canvas): antialiasing
// off, a depth buffer if asked, the drawing kept between frames when
// single-buffered. False when the browser gives none; *why then says what
// it reported.
bool StartGlContext(bool depth, bool singleBuffered, char *why, int whySize);

// The largest frame the layer can draw into, in pixels a side: the
// browser's largest texture and renderbuffer.
int LargestGlFrame(void);

// After the browser's webglcontextrestored: makes the layer's WebGL objects
// again and sets the state the layer holds.
void RestoreGlContext(void);

// Lets the browser free the context (the window is gone).
void ReleaseGlContext(void);
