// A file written whole or not at all: a reader finds the old one, the new one or none, never a part.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Writes `head` then `body` to a file of its own beside `path` and puts it in the place of `path`. Made
// afresh, never through whatever lies there already; false, and nothing left behind, when it fails.
bool ReplaceWhole(const std::string& path, std::string_view head, std::string_view body = {});

// `folder` is made by `make` (under the caller's rules) only when a file is first written in it, once: a
// start that ends before it writes anything has made nothing. False from `make`: nothing is written there.
void MakeFolderWhenWritten(const std::string& folder, std::function<bool()> make);

}  // namespace plat
