// Kelda: start the application, build the window, run the loop.
#include "assets/embedded.h"
#include "main.h"
#include "toolkit/application.h"
#include "toolkit/assets.h"
#include "desktop/command_line.h"
#include "desktop/video_start.h"
#include "desktop/message_box.h"
#include "desktop/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The wave files lie beside the program: in the folder of the running
// executable's resolved path (SDL reads /proc/self/exe; on Windows it asks
// GetModuleFileNameW), so the launcher link in bin/ and any install prefix or
// unpacked copy find them in the game's own folder, whatever the current one.
// Nothing of the install prefix is built in.
std::vector<std::string> sound_directories() {
    std::vector<std::string> dirs;
    if (char* base = SDL_GetBasePath()) {
        std::string dir(base);
        SDL_free(base);
        if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
        dirs.push_back(dir);
    }
    return dirs;
}

int fail_start(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    kelda::show_error_box(caption, text, nullptr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const kelda::Assets assets = kelda::embedded_assets();
    const kelda::WindowDescription layout = kelda::parse_window_description(assets.description());
    if (const kelda::Asked asked = kelda::asked_of(argc, argv); asked != kelda::Asked::Play) {
        kelda::tell(layout.caption, kelda::answer_to(asked, KELDA_VERSION));
        return 0;
    }
    std::unique_ptr<kelda::SdlBackend> backend;
    std::unique_ptr<kelda::Application> app;
    std::unique_ptr<TForm1> form;
    try {
        backend = std::make_unique<kelda::SdlBackend>(layout.width, layout.height, layout.caption);
        const std::string_view icon = kelda::embedded_file("icon.ico");
        backend->set_icon(icon.data(), icon.size());
        if (const kelda::ComponentSpec* game = layout.find("Image3"))  // a pad's Start is the new-game button
            backend->set_pad_start_point(game->left + game->width / 2, game->top + game->height / 2);
        app = std::make_unique<kelda::Application>(*backend, assets);
        form = std::make_unique<TForm1>(*app);
        app->open_players(sound_directories());
    } catch (const kelda::NoDisplayError& e) {
        // Nowhere to show a message box: the terminal alone hears of it.
        std::fprintf(stderr, "%s: %s\n", layout.caption.c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        form.reset();
        app.reset();
        return fail_start(layout.caption, e.what());
    }
    return app->run(*form);
}
