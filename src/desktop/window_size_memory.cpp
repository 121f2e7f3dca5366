#include "desktop/window_size_memory.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kelda {

namespace {

constexpr const char* kFileName = "window-size";
constexpr int kMaxFactor = 16;

std::filesystem::path file_in(const std::string& folder) { return std::filesystem::u8path(folder) / kFileName; }

}  // namespace

int remembered_factor(const std::string& folder) {
    if (folder.empty()) return 0;
    std::ifstream in(file_in(folder));
    std::string line;
    if (!in || !std::getline(in, line) || line.size() > 16) return 0;
    std::istringstream words(line);
    std::string word;
    int factor = 0;
    char extra;
    if (!(words >> word >> factor) || word != "factor" || words >> extra) return 0;
    return factor >= 1 && factor <= kMaxFactor ? factor : 0;
}

// Written whole to a file beside it and then put in its place, so that a
// start never reads half of it.
std::string remember_factor(const std::string& folder, int factor) {
    if (folder.empty()) return {};
    std::error_code made, ec;
    std::filesystem::create_directories(std::filesystem::u8path(folder), made);
    const std::filesystem::path file = file_in(folder);
    std::filesystem::path fresh = file;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << "factor " << factor << "\n";
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(fresh, ec);
            // The folder that could not be made is the likely reason.
            return "cannot write " + fresh.u8string() + (made ? ": " + made.message() : "");
        }
    }
    std::filesystem::rename(fresh, file, ec);
    if (!ec) return {};
    std::error_code removed;
    std::filesystem::remove(fresh, removed);
    return "cannot write " + file.u8string() + ": " + ec.message();
}

}  // namespace kelda
