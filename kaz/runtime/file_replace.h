#pragma once
// Whole-or-nothing file writes: every file the toolkit writes goes through file_replace. The bytes go
// to a temporary file in the target's own folder (so that the rename stays on one filesystem), and
// only when writing, flushing to the disk and closing have all succeeded does a rename put it in the
// target's place. Anyone who opens the target, even after a crash or a kill in the middle, finds the
// old file whole or the new one whole. On a failure the target stays as it was and the temporary file
// is removed (a process killed while writing leaves its hidden ".<name>.<pid>-<n>.tmp" behind).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rt {

// Why a write failed, or nothing when it succeeded.
struct WriteResult {
    std::string error;  // for the caller's report: "writing failed (No space left on device)"
    explicit operator bool() const { return error.empty(); }
};

// Paths resolve as the file functions do ("\" is "/", a relative path is under the working
// directory). A symbolic link is followed: the file it names is replaced and the link stays. A target
// that exists but is no regular file (a folder, a device) is refused and left alone.
WriteResult file_replace(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace rt
