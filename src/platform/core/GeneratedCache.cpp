/*
 * Keeps byte payloads on disk, one file for each combination of kind, generator and recipe. A hash
 * of the three texts names the file, and a header repeating them in full proves on reading that
 * the file belongs to the request. Reading and writing share one process-wide folder setting and
 * both do nothing while it is empty. Small helpers at the end pack and unpack integers inside a
 * payload.
 */
#include "platform/core/GeneratedCache.h"

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tf {
namespace {

constexpr char kMagic[4] = {'T', 'F', 'G', 'C'};

// A static inside a function is built on first use, so other files' static initialisers can call
// this in whatever order they run.
std::filesystem::path& dir() {
    static std::filesystem::path d;
    return d;
}

// Registered during static initialisation; when the reset runs, the cache is off until a folder is
// set again.
const bool reset_registered = [] {
    register_static_reset([] { dir().clear(); });
    return true;
}();

// FNV-1a: stable across runs and builds, unlike std::hash.
std::uint64_t fnv(std::uint64_t h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return (h ^ 0xff) * 1099511628211ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
}

// Each part is preceded by its length, so the boundaries are unambiguous: "ab" and "c" give
// "2:ab1:c", while "a" and "bc" give "1:a2:bc".
std::string header_of(std::string_view kind, std::string_view generator, std::string_view recipe) {
    std::string h(kMagic, sizeof kMagic);
    for (std::string_view part : {kind, generator, recipe}) {
        h += std::to_string(part.size());
        h += ':';
        h += part;
    }
    return h;
}

// The kind goes into the file name unchanged, so it must be valid there; the key follows as 16 hex
// digits, zero-padded.
std::filesystem::path file_of(std::string_view kind, std::string_view generator, std::string_view recipe) {
    const std::uint64_t key = fnv(fnv(fnv(14695981039346656037ull, kind), generator), recipe);
    return dir() / fmt::format("{}-{:016x}.bin", kind, key);
}

}  // namespace

void set_generated_cache_dir(std::filesystem::path d) { dir() = std::move(d); }
const std::filesystem::path& generated_cache_dir() { return dir(); }

std::optional<std::vector<std::uint8_t>> read_generated(std::string_view kind, std::string_view generator,
                                                        std::string_view recipe) {
    if (dir().empty()) return std::nullopt;
    std::ifstream in(file_of(kind, generator, recipe), std::ios::binary);
    if (!in) return std::nullopt;
    // The whole recipe is stored and compared, so a key collision is a miss, never a wrong asset.
    const std::string header = header_of(kind, generator, recipe);
    std::string got(header.size(), '\0');
    std::uint64_t size = 0;
    // The order matters: the header must match before the size is believed, and the size is capped
    // at 2 GiB before a buffer of that length is allocated. A file cut short fails one of the
    // reads and counts as a miss.
    if (!in.read(got.data(), static_cast<std::streamsize>(got.size())) || got != header ||
        !in.read(reinterpret_cast<char*>(&size), sizeof size) || size > (1ull << 31))
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // longer than it says: not ours
    return bytes;
}

void write_generated(std::string_view kind, std::string_view generator, std::string_view recipe,
                     const std::vector<std::uint8_t>& bytes) {
    if (dir().empty()) return;
    std::error_code ec;
    // The error is not examined here: if the folder is unusable, opening the file below fails and
    // is reported there.
    std::filesystem::create_directories(dir(), ec);
    const std::filesystem::path file = file_of(kind, generator, recipe);
    // Written aside and renamed into place, so a reader (another run) never sees half a file.
    std::filesystem::path tmp = file;
    // The process id keeps two runs that store the same recipe from writing into one temporary
    // file.
    tmp += fmt::format(".{}.tmp", static_cast<long>(::getpid()));
    {
        // The stream lives only in this block, so it is closed before the rename; closing writes
        // out what is still buffered.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const std::string header = header_of(kind, generator, recipe);
        const std::uint64_t size = bytes.size();
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(&size), sizeof size);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A stream that could not be opened ends here too, since its failed state persists through
        // the writes.
        if (!out) {
            log::debug("generated-asset cache: cannot write {}", tmp.string());
            out.close();
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        log::debug("generated-asset cache: cannot store {}: {}", file.string(), ec.message());
        std::filesystem::remove(tmp, ec);
    }
}

// Appends the value in the machine's own byte order; memcpy is used because the end of the buffer
// need not be aligned for an integer.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const std::size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}

// Testing `at` against the size first keeps the unsigned subtraction from wrapping. With 10 bytes
// and `at` 8, only 2 remain, so it returns false and leaves `at` and `v` unchanged.
bool get_u32(const std::vector<std::uint8_t>& in, std::size_t& at, std::uint32_t& v) {
    if (at > in.size() || in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

}  // namespace tf
