// The few test helpers that the plain table tests use, for their native sanitizer build: test data
// is read from the checkout's tests/data folder.
#pragma once

#include "fw/cstring.h"

#include <string>

namespace vlttest {

std::string ReadFileBytes(const char* path);
// tests/data/<name>; backslashes in name become slashes.
CString TestDataPath(const char* name);
// Bytes with line breaks and bytes outside printable ASCII written as escapes.
std::string Printable(const std::string& bytes);

}  // namespace vlttest
