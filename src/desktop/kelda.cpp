// Kelda: start the application, build the window, run the loop.
#include "assets/embedded.h"
#include "main.h"
#include "toolkit/application.h"
#include "toolkit/assets.h"
#include "toolkit/press_areas.h"
#include "desktop/command_line.h"
#include "desktop/cue_advice.h"
#include "desktop/cue_folders.h"
#include "desktop/video_start.h"
#include "desktop/message_box.h"
#include "desktop/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

int fail_start(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    kelda::show_error_box(caption, text, nullptr);
    return 1;
}

// What a player can do when memory ran short at start.
constexpr const char* kMemoryAdvice = "\n\nClose other programs, then start the game again.";

// Memory that ran short, in words: what was being done when it did.
std::string no_memory(const char* doing) {
    return std::string("Not enough memory to start the game: it ran out while ") + doing + "." + kMemoryAdvice;
}

// SDL's own word for memory that ran short, in a start-up error's text, put
// as the game's other messages put it, with what to do.
std::string with_memory_in_words(std::string text) {
    static const std::string sdl = "Out of memory";
    const size_t at = text.find(sdl);
    if (at == std::string::npos) return text;
    return text.replace(at, sdl.size(), "not enough memory") + kMemoryAdvice;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kelda::kBoxArgument) == 0) return kelda::run_box_process(argv[2], argv[3]);
    kelda::remember_program(argc > 0 ? argv[0] : nullptr);
    const kelda::Assets assets = kelda::embedded_assets();
    const kelda::WindowDescription layout = kelda::parse_window_description(assets.description());
    if (const kelda::Asked asked = kelda::asked_of(argc, argv); asked != kelda::Asked::Play) {
        kelda::tell(layout.caption, kelda::answer_to(asked, KELDA_VERSION));
        return 0;
    }
    std::unique_ptr<kelda::SdlBackend> backend;
    std::unique_ptr<kelda::Application> app;
    std::unique_ptr<TForm1> form;
    const char* doing = "opening the window";
    try {
        backend = std::make_unique<kelda::SdlBackend>(layout.width, layout.height, layout.caption);
        const std::string_view icon = kelda::embedded_file("icon.ico");
        backend->set_icon(icon.data(), icon.size());
        if (const kelda::ComponentSpec* game = layout.with_role("game"))  // a pad's Start and F2 press it
            backend->set_new_game_point(game->left + game->width / 2, game->top + game->height / 2);
        backend->set_press_areas(kelda::press_areas(layout));
        doing = "loading the pictures";
        app = std::make_unique<kelda::Application>(*backend, assets);
        form = std::make_unique<TForm1>(*app);
        doing = "reading the sounds";
        // The wave files lie beside the program, whatever the current folder
        // (cue_folders.h): nothing of the install prefix is built in.
        std::string why;
        char* base = SDL_GetBasePath();
        const std::vector<std::string> folders = kelda::cue_folders(base, argc > 0 ? argv[0] : nullptr,
                                                                    SDL_getenv("PATH"), why);
        SDL_free(base);
        if (folders.empty())
            throw kelda::StartupError("Cannot open \"2.wav\" and \"1.wav\": they lie in the program's own folder, "
                                      "and " + why);
        try {
            app->open_players(folders);
        } catch (const kelda::StartupError& e) {
            const std::string advice = kelda::cue_advice();
            throw kelda::StartupError(advice.empty() ? e.what() : std::string(e.what()) + "\n\n" + advice);
        }
    } catch (const kelda::NoDisplayError& e) {
        // Nowhere to show a message box: the terminal alone hears of it.
        std::fprintf(stderr, "%s: %s\n", layout.caption.c_str(), e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        form.reset();
        app.reset();
        return fail_start(layout.caption, no_memory(doing));
    } catch (const std::exception& e) {
        form.reset();
        app.reset();
        return fail_start(layout.caption, with_memory_in_words(e.what()));
    }
    try {
        return app->run(*form);
    } catch (const std::bad_alloc&) {
        // Outside any handler (a handler's own errors are shown and the game
        // goes on): the game cannot go on, but says why rather than abort.
        std::fprintf(stderr, "%s: not enough memory to go on: the game ends\n", layout.caption.c_str());
        return 1;
    }
}
