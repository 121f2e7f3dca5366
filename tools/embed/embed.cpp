// Builds the assets into the program: writes a C++ file that holds every file
// the window needs (its description, the pictures it names, the glyph sheet
// and the icon), and the picture sets and glyph sheets drawn at 2, 3 and 4
// times as the PNG files they are, as byte arrays. Before writing, it checks
// the files against the description: a missing picture, or one whose size or
// depth differs from what the description says (N times it in a set), or a
// larger glyph sheet whose boxes are not N times the 1:1 ones, stops the build.
//
//   kelda-embed [--one-to-one] OUTPUT.cpp ASSETS_DIR
//
// With --one-to-one the larger sets are left out: the web edition's module
// holds the 1:1 window alone and its page fetches a set when the factor
// asks for it; and its case comes in its light form,
// "pictures/case-ungrained.png", in place of "pictures/case.bmp".
//
// Names: "window.txt", "pictures/case.bmp", "glyphs.txt", "glyphs.bmp",
// "icon.ico", and for N = 2, 3, 4 "pictures@Nx/mouse.png" (the stem of the 1:1
// file), the case without its grain "pictures@Nx/case-ungrained.png",
// "glyphs@Nx.txt", "glyphs@Nx.png".
#include "toolkit/assets.h"
#include "toolkit/case_layers.h"
#include "toolkit/picture_file.h"
#include "toolkit/text_entries.h"
#include "toolkit/window_description.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string size_text(long w, long h) { return std::to_string(w) + " x " + std::to_string(h); }

// Each picture is decoded as the program decodes it at run time: a 1:1
// picture must be a 24-bit bitmap, one of a larger set a PNG.
kelda::Pixels decoded(const std::string& name, const std::string& bytes, bool bitmap) {
    kelda::Pixels pixels;
    std::string error;
    if (!(bitmap ? kelda::decode_bmp : kelda::decode_picture)(bytes.data(), bytes.size(), pixels, error))
        throw Failure(name + ": " + error);
    return pixels;
}

// A picture of a set drawn at `factor` is `factor` times the size that the
// description gives its component.
void check_picture(const kelda::ComponentSpec& c, const std::string& name, const kelda::Pixels& pixels, int factor) {
    if (pixels.width != c.width * factor || pixels.height != c.height * factor)
        throw Failure(c.name + " is " + size_text(c.width, c.height) + " in the window description but " + name +
                      " is " + size_text(pixels.width, pixels.height) +
                      (factor == 1 ? "" : ", not " + std::to_string(factor) + " times that"));
}

// The decoder takes PNGs of any depth and colour type: the sets are drawn as
// 8-bit files of the given colour type (0 grey, 2 RGB), as their headers say;
// the case without its grain is an 8-bit RGBA file.
kelda::Pixels decoded_png(const std::string& name, const std::string& bytes, int colour_type) {
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        throw Failure(name + " is not a PNG file");
    if (bytes[24] != 8 || bytes[25] != colour_type)
        throw Failure(name + " is not an 8-bit " + (colour_type ? "RGB" : "grey") + " PNG");
    return decoded(name, bytes, false);
}

// The box metrics of a glyph metrics file: for every size, its line height,
// ascent and each glyph's advance, keyed "size PX" and "glyph PX C".
std::map<std::string, std::vector<long>> box_metrics(const std::string& name, const std::string& text) {
    std::map<std::string, std::vector<long>> out;
    kelda::for_each_entry(text, [&](int line, const std::string& kind, kelda::Words& words) {
        std::string px, ch, key;
        int v1 = 0, v2 = 0;
        if (kind == "size" && words >> px >> key >> v1 >> key >> v2) out["size " + px] = {v1, v2};
        else if (kind == "glyph" && words >> px >> ch >> key >> v1) out["glyph " + px + " " + ch] = {v1};
        else throw Failure(name + ", line " + std::to_string(line) + ": not a size or glyph line");
    });
    return out;
}

// A larger glyph sheet lays labels out as the 1:1 one, N times: every size of
// the 1:1 sheet at N times its pixels, with N times its line, ascent and
// advances, and nothing else.
void check_glyph_metrics(const std::string& name, const std::string& text, const std::string& one_to_one, int factor) {
    const auto base = box_metrics("glyphs.txt", one_to_one), scaled = box_metrics(name, text);
    std::map<std::string, std::vector<long>> expected;
    for (const auto& [key, values] : base) {
        std::istringstream words(key);
        std::string kind, ch;
        long px = 0;
        words >> kind >> px >> ch;
        std::vector<long> times;
        for (long v : values) times.push_back(v * factor);
        expected[kind + " " + std::to_string(px * factor) + (ch.empty() ? "" : " " + ch)] = times;
    }
    if (scaled != expected)
        throw Failure(name + " does not lay labels out as glyphs.txt does, " + std::to_string(factor) + " times");
}

// The bytes as an array's list of numbers: every compiler takes one of any
// length (a string literal of a picture's size is past what some accept).
void write_bytes(std::ostream& out, const std::string& b) {
    out << " {";
    std::string line;
    for (size_t j = 0; j < b.size(); ++j) {
        line += std::to_string(static_cast<uint8_t>(b[j]));
        line += ',';
        if (j % 32 == 31 || j + 1 == b.size()) {
            out << '\n' << line;
            line.clear();
        }
    }
    out << (b.empty() ? "0}" : "\n}");  // an empty file: one byte that nothing reads
}

// The web edition's module carries the 1:1 case in its light form, from
// which the screen rebuilds the bitmap's pixels (case_layers.h): it must give
// them all, to the bit.
std::pair<std::string, std::string> light_case(const std::string& dir, const kelda::WindowDescription& description,
                                               const kelda::ComponentSpec& backdrop, const kelda::Pixels& bitmap) {
    const std::string name = kelda::ungrained_picture_asset(backdrop.file, 1);
    std::string bytes = read_file(dir + "/" + name);
    kelda::Pixels pixels;
    std::string error;
    if (!kelda::load_case(bytes, kelda::CaseGrain(description), 1, backdrop.width, backdrop.height, pixels, error))
        throw Failure(name + " is " + error);
    if (pixels.data != bitmap.data)
        throw Failure(name + " does not give the pixels of " + kelda::picture_asset(backdrop.file, 1));
    return {name, std::move(bytes)};
}

}  // namespace

int main(int argc, char** argv) {
    const bool one_to_one = argc == 4 && std::string(argv[1]) == "--one-to-one";
    if (argc != 3 && !one_to_one) {
        std::cerr << "usage: kelda-embed [--one-to-one] OUTPUT.cpp ASSETS_DIR\n";
        return 2;
    }
    const std::string out_path = argv[argc - 2], dir = argv[argc - 1];
    try {
        const std::string description_text = read_file(dir + "/" + kelda::kDescriptionAsset);
        const kelda::WindowDescription description = kelda::parse_window_description(description_text);
        kelda::check_roles(description);
        std::vector<std::pair<std::string, std::string>> files = {{kelda::kDescriptionAsset, description_text}};
        auto each_picture = [&](const std::string& file, auto check) {
            for (const auto& c : description.components)
                if (c.kind == kelda::ComponentKind::Picture && c.file == file) check(c);
        };
        const kelda::ComponentSpec* backdrop = kelda::case_picture(description);
        for (const std::string& file : description.picture_files()) {
            const std::string name = kelda::picture_asset(file, 1);
            std::string bytes = read_file(dir + "/" + name);
            const kelda::Pixels pixels = decoded(name, bytes, true);
            each_picture(file, [&](const kelda::ComponentSpec& c) { check_picture(c, name, pixels, 1); });
            if (one_to_one && backdrop && file == backdrop->file) {
                files.push_back(light_case(dir, description, *backdrop, pixels));
                continue;
            }
            files.emplace_back(name, std::move(bytes));
        }
        const std::string extras[] = {kelda::glyph_metrics_asset(1), kelda::glyph_sheet_asset(1), "icon.ico"};
        for (const std::string& extra : extras) files.emplace_back(extra, read_file(dir + "/" + extra));

        const std::string one_to_one_glyphs = read_file(dir + "/" + kelda::glyph_metrics_asset(1));
        const kelda::CaseGrain grain(description);
        for (const int n : kelda::kPictureScales) {
            if (one_to_one) break;
            for (const std::string& file : description.picture_files()) {
                const kelda::ComponentSpec* first = nullptr;
                each_picture(file, [&](const kelda::ComponentSpec& c) { first = first ? first : &c; });
                const bool finished = std::ifstream(dir + "/" + kelda::picture_asset(file, n)).good();
                if (backdrop && first && !first->keyed && !finished) {
                    // The case and its pressed looks without their grain (where
                    // the set has them so), finished as the screen finishes them.
                    const std::string name = kelda::ungrained_picture_asset(file, n);
                    std::string bytes = read_file(dir + "/" + name);
                    if (bytes.size() < 33 || bytes[24] != 8 || bytes[25] != 6)
                        throw Failure(name + " is not an 8-bit RGBA PNG");
                    kelda::Pixels pixels;
                    std::string error;
                    if (!kelda::load_ungrained(bytes, grain, n, {first->left, first->top, first->width, first->height},
                                               backdrop->width, backdrop->height, pixels, error))
                        throw Failure(name + " is " + error);
                    each_picture(file, [&](const kelda::ComponentSpec& c) { check_picture(c, name, pixels, n); });
                    files.emplace_back(name, std::move(bytes));
                    continue;
                }
                const std::string name = kelda::picture_asset(file, n);
                std::string bytes = read_file(dir + "/" + name);
                const kelda::Pixels pixels = decoded_png(name, bytes, 2);
                each_picture(file, [&](const kelda::ComponentSpec& c) { check_picture(c, name, pixels, n); });
                files.emplace_back(name, std::move(bytes));
            }
            const std::string metrics_name = kelda::glyph_metrics_asset(n), sheet_name = kelda::glyph_sheet_asset(n);
            std::string metrics = read_file(dir + "/" + metrics_name), sheet = read_file(dir + "/" + sheet_name);
            check_glyph_metrics(metrics_name, metrics, one_to_one_glyphs, n);
            decoded_png(sheet_name, sheet, 0);
            files.emplace_back(metrics_name, std::move(metrics));
            files.emplace_back(sheet_name, std::move(sheet));
        }

        std::ostringstream out;
        out << "// Generated by kelda-embed from assets/: do not edit.\n"
               "#include \"assets/embedded.h\"\n\nnamespace kelda {\nnamespace {\n";
        for (size_t i = 0; i < files.size(); ++i) {
            out << "alignas(4) const unsigned char file" << i << "[] =";
            write_bytes(out, files[i].second);
            out << ";\n";
        }
        out << "struct Entry {\n    const char* name;\n    const unsigned char* data;\n    unsigned long size;\n};\n"
               "const Entry entries[] = {\n";
        for (size_t i = 0; i < files.size(); ++i)
            out << "    {\"" << files[i].first << "\", file" << i << ", " << files[i].second.size() << "},\n";
        out << "};\n}  // namespace\n\nstd::string_view embedded_file(std::string_view name) {\n"
               "    for (const Entry& e : entries)\n"
               "        if (name == e.name) return {reinterpret_cast<const char*>(e.data), e.size};\n"
               "    return {};\n}\n\n}  // namespace kelda\n";
        // A file cut short (a full disk) must not pass for the assets: it is
        // written beside the output and takes its place only once whole.
        const std::string part = out_path + ".part";
        std::ofstream file(part, std::ios::binary);
        file << out.str();
        file.close();
        if (!file) {
            std::remove(part.c_str());
            throw Failure("cannot write " + out_path);
        }
        if (std::rename(part.c_str(), out_path.c_str()) != 0) {
            std::remove(part.c_str());
            throw Failure("cannot write " + out_path + ": " + std::strerror(errno));
        }
    } catch (const std::exception& e) {
        std::cerr << "kelda-embed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
