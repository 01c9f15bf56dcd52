// The minimal SDL2 program the desktop game is measured against (see MinimalRound.h): it opens a window with the
// software renderer (the framebuffer hint off, as the game does without a real GPU), draws the round-like screen
// and, like the game, says "first frame drawn" on standard error.
//
//   minimal_sdl_round [--size WxH] [--frames N] [--idle SECONDS]
//
// --frames N: N frames, then it quits (default 1). --idle S: after the first frame it waits on events for S seconds,
// as the game does when nothing moves, then quits.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/desktop/MinimalRound.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    int width = 1080, height = 1920, frames = 1;
    double idle = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--idle")) idle = std::atof(argv[i + 1]);
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "minimal_sdl_round: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "minimal_sdl_round: %s\n", SDL_GetError());
        return 2;
    }
    int status = 0;
    {
        bench::MinimalRound round(renderer);
        if (!round.error().empty()) {
            std::fprintf(stderr, "minimal_sdl_round: %s\n", round.error().c_str());
            status = 1;
        }
        for (int f = 0; f < frames && status == 0; ++f) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            round.Draw(width, height);
            if (f == 0) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
                std::fprintf(stderr, "minimal_sdl_round: first frame drawn %lld ms after start\n",
                             static_cast<long long>(ms.count()));
            }
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(idle);
        bool quit = false;
        while (!quit && std::chrono::steady_clock::now() < until) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 250) && event.type == SDL_QUIT) quit = true;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return status;
}
