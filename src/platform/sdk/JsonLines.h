#pragma once
// Appends records as JSON lines to a file of the app's data directory (analytics.jsonl,
// notifications.jsonl). Each record is written and flushed at once, so an abrupt end loses nothing
// already sent.
#include <filesystem>
#include <string>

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
    bool append(const nlohmann::json& record) const;

private:
    std::string file_name_;
    std::filesystem::path path_;
};

}  // namespace tf
