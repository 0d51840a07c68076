// The snapshot tool's command line: OUTPUT.png [WIDTHxHEIGHT] or --help.
#pragma once

enum ArgumentsResult { ARGUMENTS_OK, ARGUMENTS_HELP, ARGUMENTS_BAD };

// Reads the command line. On ARGUMENTS_BAD it has said why on standard
// error, prefixed by who.
ArgumentsResult ReadArguments(const char *who, int argc, char **argv, const char **outputPath,
                              int *width, int *height);

// Reads "WIDTHxHEIGHT" with both sides whole numbers from 1 to 1000000.
bool ParseSize(const char *text, int *width, int *height);
