// The anchor of the client's start: a bare program that opens an SDL window
// of the client's size with a compatibility GL context, clears it and swaps
// once, then ends at once. Its run from exec to its end is exec to its
// first swap. Given a third argument it clears and swaps for that many
// seconds first: the anchor of the client's frame rate.
#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const int width = argc > 2 ? SDL_atoi(argv[1]) : 640;
  const int height = argc > 2 ? SDL_atoi(argv[2]) : 480;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL);
  if (window == nullptr) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return 1;
  const Uint32 loopMs = argc > 3 ? static_cast<Uint32>(SDL_atoi(argv[3])) * 1000u : 0u;
  const Uint32 start = SDL_GetTicks();
  for (int frame = 0; SDL_GetTicks() - start < loopMs; ++frame) {
    SDL_PumpEvents();
    glClearColor(static_cast<float>(frame % 2), 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  }
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  _exit(0);
}
