// Kelda in a page: start the application, build the window, run the loop, as
// src/desktop/kelda.cpp does on the desktop, with the page as the platform. The wave
// files and any picture set for a larger factor lie beside the page.
#include "assets/embedded.h"
#include "main.h"
#include "toolkit/application.h"
#include "toolkit/assets.h"
#include "toolkit/virtual_keys.h"
#include "web/game_news.h"
#include "web/web_backend.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the button of a hot spot looks like pressed: the smallest hidden
// picture that covers the hot spot (the oval or the red button drawn
// pressed), or the hot spot itself when there is none.
kelda::Area drawn_look(const kelda::WindowDescription& layout, const kelda::Area& hot) {
    kelda::Area best = hot;
    bool found = false;
    for (const kelda::ComponentSpec& c : layout.components) {
        if (c.kind != kelda::ComponentKind::Picture || c.shown) continue;
        const kelda::Area a{c.left, c.top, c.width, c.height};
        const bool covers = a.x <= hot.x && a.y <= hot.y && a.x + a.w >= hot.x + hot.w && a.y + a.h >= hot.y + hot.h;
        if (covers && (!found || a.w * a.h < best.w * best.h)) {
            best = a;
            found = true;
        }
    }
    return best;
}

// The case's controls as the page offers them, found by their roles in the
// window description: GAME, PAUSE, SOUND and EXIT also as buttons of the page
// (which index.html names by their roles), in the order that Tab takes; the
// big red buttons as the arrow keys that a touch on them also holds.
std::vector<kelda::WebBackend::Control> controls(const kelda::WindowDescription& layout) {
    struct Button {
        const char* role;
        int vk;  // a touch key's; 0: a button of the page
    };
    static constexpr Button kButtons[] = {
        {"game", 0}, {"pause", 0}, {"sound", 0}, {"exit", 0}, {"right", kelda::vk::kRight}, {"left", kelda::vk::kLeft},
    };
    std::vector<kelda::WebBackend::Control> out;
    for (const Button& b : kButtons) {
        const kelda::ComponentSpec* c = layout.with_role(b.role);
        if (!c) continue;
        const kelda::Area hot{c->left, c->top, c->width, c->height};
        out.push_back({hot, drawn_look(layout, hot), b.vk, b.vk ? "" : b.role});
    }
    return out;
}

int fail_start(const std::string& caption, const std::string& text, bool retry_may_help) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    kelda::web_fail_start(caption, text, retry_may_help);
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
        backend = std::make_unique<kelda::WebBackend>(layout.width, layout.height, controls(layout));
        if (const kelda::ComponentSpec* game = layout.with_role("game"))  // a pad's Start and F2 press it
            backend->set_new_game_point(game->left + game->width / 2, game->top + game->height / 2);
        app = std::make_unique<kelda::Application>(*backend, assets);
        form = std::make_unique<TForm1>(*app);
        app->open_players({""});  // bare names: beside the page
    } catch (const std::exception& e) {
        form.reset();
        app.reset();
        return fail_start(layout.caption, e.what(), backend && backend->retry_may_help());
    }
    // The page's live region hears of what changed each time the loop has
    // handled what came.
    kelda::GameNews news;
    backend->before_wait([&backend, &form, &news] {
        const GameState& g = form->state;
        const kelda::NewsItems said = news.take({g.playing, g.paused, g.sound, g.score, g.drops}, backend->now_ms());
        if (said.what) backend->announce(said);
    });
    const int code = app->run(*form);
    backend->closed();
    return code;
}
