// Test and benchmark probe: starts a program and reports when its window first shows, the first colour it
// shows, and when it first shows a colour that is not a background (the page's first drawing), as one JSON
// line:
//   {"mapped": ms, "firstColour": "#rrggbb", "drawn": ms}
// Times are milliseconds from just before the program was started. The window is found by its exact name;
// a grid of rows is read back from the X server, so the probe sees what a user would see. Black (nothing
// drawn yet) always counts as background; the given colours do too (the window's and the page's own).
// usage: sorvia_bench_first_drawing <window name> <timeout seconds> <rrggbb,...> <program> [arguments...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

std::optional<Window> findWindow(Display* d, Window parent, const std::string& name) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, parent, &root, &up, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    XWindowAttributes attrs{};
    if (XFetchName(d, children[i], &title) && title && name == title &&
        XGetWindowAttributes(d, children[i], &attrs) && attrs.map_state == IsViewable) {
      found = children[i];
    }
    if (title) XFree(title);
  }
  if (children) XFree(children);
  return found;
}

struct Sample {
  bool ok = false;
  bool content = false;                // a colour that is no background
  std::vector<unsigned long> colours;  // distinct colours, the first few
};

// Rows every 40 px: enough to catch a bar, a box or a line of text anywhere in the window.
Sample sample(Display* d, Window w, const std::vector<unsigned long>& backgrounds) {
  XWindowAttributes attrs{};
  Sample s;
  if (!XGetWindowAttributes(d, w, &attrs) || attrs.width < 2 || attrs.height < 2) return s;
  for (int y = 10; y < attrs.height; y += 40) {
    XImage* row = XGetImage(d, w, 0, y, static_cast<unsigned>(attrs.width), 1, AllPlanes, ZPixmap);
    if (!row) return s;
    for (int x = 0; x < attrs.width; x += 2) {
      const unsigned long p = XGetPixel(row, x, 0) & 0xffffff;
      if (std::find(backgrounds.begin(), backgrounds.end(), p) == backgrounds.end()) s.content = true;
      if (s.colours.size() < 6 && std::find(s.colours.begin(), s.colours.end(), p) == s.colours.end())
        s.colours.push_back(p);
    }
    XDestroyImage(row);
  }
  s.ok = !s.colours.empty();
  return s;
}

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s <window name> <timeout seconds> <rrggbb,...> <program> [arguments...]\n",
                 argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const double timeoutMs = std::atof(argv[2]) * 1000;
  std::vector<unsigned long> backgrounds = {0};
  for (const char* c = argv[3]; *c;) {
    char* end = nullptr;
    backgrounds.push_back(std::strtoul(c, &end, 16));
    c = *end == ',' ? end + 1 : end;
    if (end == c && *c) return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignoreXErrors);

  const auto t0 = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[4], nullptr, nullptr, argv + 4, environ) != 0) {
    std::perror("posix_spawn");
    return 1;
  }
  std::optional<Window> window;
  double mapped = -1, drawn = -1;
  unsigned long firstColour = 0;
  bool haveColour = false;
  while (msSince(t0) < timeoutMs) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "the program ended before it drew (status %d)\n", status);
      return 1;
    }
    if (!window) {
      window = findWindow(d, DefaultRootWindow(d), name);
      if (window) mapped = msSince(t0);
    }
    if (window) {
      const Sample s = sample(d, *window, backgrounds);
      // The first colour drawn over the black of a fresh window is what the user sees first.
      if (s.ok && !haveColour && (s.colours.size() > 1 || s.colours[0] != 0)) {
        firstColour = s.colours[0] != 0 || s.colours.size() == 1 ? s.colours[0] : s.colours[1];
        haveColour = true;
      }
      if (s.ok && s.content) {
        drawn = msSince(t0);
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(d);
  if (drawn < 0) {
    std::fprintf(stderr, "no drawing within %s s\n", argv[2]);
    return 1;
  }
  std::printf("{\"mapped\": %.1f, \"firstColour\": \"#%06lx\", \"drawn\": %.1f}\n", mapped, firstColour,
              drawn);
  return 0;
}
