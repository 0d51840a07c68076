// Writing the offscreen frame to a PNG file without ever leaving a partial
// file behind: the picture goes to a temporary file beside the target,
// which is renamed over it only once complete.
#pragma once

// Creates the temporary file. On failure says why on standard error
// (prefixed by who) and returns false.
bool BeginPngOutput(const char *who, const char *path);

// Writes the width x height frame of the current context into the temporary
// file and renames it to the target; false, with the temporary file gone,
// on failure.
bool FinishPngOutput(const char *who, int width, int height);

// Removes the temporary file.
void AbandonPngOutput(void);
