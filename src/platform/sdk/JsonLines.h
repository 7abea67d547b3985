#pragma once
// Appends records as JSON lines to a file of the app's data directory (analytics.jsonl,
// notifications.jsonl). Each record is written straight to the file at once (no buffer of ours),
// so an abrupt end loses nothing already sent. A line that is already text (the analytics
// stand-in formats its records itself) goes out without touching the heap: the file's path is
// kept until the data directory changes, and the file is opened, written and closed with system
// calls, so that a file moved or deleted while the app runs is made again as before.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tf {

class JsonLines {
public:
    explicit JsonLines(std::string file_name) : file_name_(std::move(file_name)) {}
    // A fixed path (tests); empty: the running app's data directory.
    void set_path(std::filesystem::path p) { path_ = std::move(p); }
    // Where the next record goes; empty when no app runs and no path was set.
    std::filesystem::path path() const;
    // False (with one log line per failure) when the file cannot be written; no file is no failure.
    bool append(const nlohmann::json& record);
    // The same for a record already formatted as one line of JSON, without its newline.
    bool append_line(std::string_view line);

private:
    const std::filesystem::path& current_path();

    std::string file_name_;
    std::filesystem::path path_;
    // The data directory the app had when `joined_` was made, and the file's path in it.
    std::filesystem::path joined_dir_, joined_;
};

}  // namespace tf
