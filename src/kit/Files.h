#pragma once
// File access by path relative to the working directory. Failures throw kit::FileError.
#include <string>
#include <vector>

#include "kit/Error.h"

namespace kit::Files {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
void createDirectory(const std::string& path);
// Entry names (not paths) in the order the system lists them; "." and ".." left out.
std::vector<std::string> readDirectory(const std::string& path);
// The whole file as bytes. Throws FileError when it cannot be read (missing, a directory, a pipe
// or device rather than a regular file, ...).
std::string readText(const std::string& path);
// Writes the whole text to a temporary file in the same folder, flushes it to disk and renames it
// over path, so a crash or a full disk mid-write leaves the old file whole. Throws FileError.
void writeText(const std::string& path, const std::string& text);
// Copies a file byte for byte (used to keep a damaged file aside). Throws FileError.
void copyFile(const std::string& from, const std::string& to);

}  // namespace kit::Files
