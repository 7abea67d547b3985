#pragma once
// Generated assets (procedural textures, synthesised sounds) cost a good part of a scene's first
// load and come out the same every run, so they are kept on disk under their recipe: the app points
// the cache at a folder of its data directory, and a later run reads the bytes back instead of
// making them again. A file that is missing, damaged or made by another build is simply a miss.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tf {

// Where the cache lives; empty (the default) turns it off.
void set_generated_cache_dir(std::filesystem::path dir);
const std::filesystem::path& generated_cache_dir();

// The bytes stored for `recipe` by a generator whose code is `generator` (a text that changes when
// the generator does, e.g. its build stamp), or nothing.
std::optional<std::vector<std::uint8_t>> read_generated(std::string_view kind, std::string_view generator,
                                                        std::string_view recipe);
// Stores them; failures (a read-only folder, a full disk) only cost the next run the time.
void write_generated(std::string_view kind, std::string_view generator, std::string_view recipe,
                     const std::vector<std::uint8_t>& bytes);

// Little helpers for the generators' payloads.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v);
bool get_u32(const std::vector<std::uint8_t>& in, std::size_t& at, std::uint32_t& v);

}  // namespace tf
