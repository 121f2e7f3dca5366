// Kelda in a page: start the application, build the window, run the loop, as
// src/desktop/kelda.cpp does on the desktop, with the page as the platform. The wave
// files and any picture set for a larger factor lie beside the page.
#include "assets/embedded.h"
#include "main.h"
#include "toolkit/application.h"
#include "toolkit/assets.h"
#include "toolkit/virtual_keys.h"
#include "web/web_backend.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The big red buttons: a touch on one also holds its arrow key.
std::vector<kelda::WebBackend::TouchKey> touch_keys(const kelda::WindowDescription& layout) {
    struct Button {
        const char* hot_spot;
        int vk;
    };
    static constexpr Button kButtons[] = {{"Image9", kelda::vk::kRight}, {"Image11", kelda::vk::kLeft}};
    std::vector<kelda::WebBackend::TouchKey> keys;
    for (const Button& b : kButtons)
        if (const kelda::ComponentSpec* c = layout.find(b.hot_spot))
            keys.push_back({{c->left, c->top, c->width, c->height}, b.vk});
    return keys;
}

int fail_start(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    kelda::web_fail_start(caption, text);
    return 1;
}

}  // namespace

int main() {
    std::unique_ptr<kelda::WebBackend> backend;
    kelda::Assets assets;
    assets.file = [&backend](const std::string& name) {
        const std::string_view built_in = kelda::embedded_file(name);
        return built_in.empty() && backend ? backend->fetched_file(name) : built_in;
    };
    const kelda::WindowDescription layout = kelda::parse_window_description(assets.description());
    std::unique_ptr<kelda::Application> app;
    std::unique_ptr<TForm1> form;
    try {
        backend = std::make_unique<kelda::WebBackend>(layout.width, layout.height, touch_keys(layout));
        if (const kelda::ComponentSpec* game = layout.find("Image3"))  // a pad's Start and F2 are the new-game button
            backend->set_new_game_point(game->left + game->width / 2, game->top + game->height / 2);
        app = std::make_unique<kelda::Application>(*backend, assets);
        form = std::make_unique<TForm1>(*app);
        app->open_players({""});  // bare names: beside the page
    } catch (const std::exception& e) {
        form.reset();
        app.reset();
        return fail_start(layout.caption, e.what());
    }
    const int code = app->run(*form);
    backend->closed();
    return code;
}
