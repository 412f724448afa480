// The anchor of the client's start: a bare program that opens an SDL window
// of the client's size with a compatibility GL context, clears it and swaps
// once, then ends at once. Its run from exec to its end is exec to its
// first swap.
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
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  _exit(0);
}
