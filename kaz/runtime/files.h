#pragma once
// Files and folders. Relative paths are relative to the working directory (the game's data folder).
// The save area is a per-user folder: $KAZ_SAVE_DIR, or set_save_directory, or
// $XDG_DATA_HOME/kaz (~/.local/share/kaz). The toolkit writes paths with "\", which map to "/".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <kaz/runtime/handle.h>

namespace rt {

// Both are absolute and end with "/" (a relative folder is taken from the current one). Setting
// them creates nothing.
const std::string& working_directory();
void set_working_directory(std::string_view path);
const std::string& game_save_id();
void set_save_directory(std::string_view path);

// "\" becomes "/"; a relative path is put under the working directory.
std::string resolve_path(std::string_view path);

bool file_exists(std::string_view path);
// The file's size in bytes; -1 when it is no file (missing, a folder).
std::int64_t file_size(std::string_view path);
bool file_delete(std::string_view path);
bool directory_exists(std::string_view path);
// Makes the folder and any missing parents.
bool directory_create(std::string_view path);
// The names of the entries of a folder (files and folders, without the path), in no set order; none
// when the folder is missing or cannot be read.
std::vector<std::string> directory_entry_names(std::string_view path);
// The name with its extension, after the last separator ("\" or "/").
std::string filename_name(std::string_view path);
// The extension with its dot, or "".
std::string filename_ext(std::string_view path);

// Text files, read line by line. An invalid handle when the file cannot be opened.
struct TextFileTag;
using TextFile = Handle<TextFileTag>;
TextFile file_text_open_read(std::string_view path);
// The rest of the current line, without its line break.
std::string file_text_read_string(TextFile file);
// Moves past the current line's break.
void file_text_readln(TextFile file);
bool file_text_eof(TextFile file);
void file_text_close(TextFile file);

// Reads a text file in large blocks and hands its text on in order, in pieces that each end just
// after a "\n" (the last piece may end without one): no line is cut between two pieces, and a line
// longer than a block comes whole in a larger one. A piece lives only during its call. False, with
// nothing handed on, when the file cannot be opened; a read that fails ends the text there.
bool file_text_read_blocks(std::string_view path, const std::function<void(std::string_view)>& take);

}  // namespace rt
